// Whole frames of the scene drawn offscreen, checked by the colours at known pixels: the
// opening position, the selection and its destinations, the last move, the clocks, the
// background colour and picture, the move list, the hop's frames, missing pictures.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SceneRig.h"
#include "TestBmp.h"
#include "render/pictures/BMP_File.h"
#include "render/scene/SceneCamera.h"

namespace fs = std::filesystem;

namespace {

constexpr int kW = 800;
constexpr int kH = 600;
const Rgb kBlue{0, 0, 255};

// Three quarters of a square's colour over the blue behind the board (the mirror is on).
Rgb OverBlue(int r, int g, int b)
{
    return Rgb{static_cast<uint8_t>(r * 3 / 4), static_cast<uint8_t>(g * 3 / 4), static_cast<uint8_t>(b * 3 / 4 + 64)};
}

// Whether some pixel within one pixel of p satisfies the test.
template <typename Test>
bool AnyAround(SceneRig& rig, const WindowPoint& p, Test test)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (test(rig.Gl().PixelAt(p.x + dx, p.y + dy)))
                return true;
    return false;
}

class SceneRender : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_rig.Gl().IsValid());
        m_rig.Start();
        ASSERT_TRUE(m_rig.Scene().IsEngineBound());
        m_rig.Scene().m_bSky = 0;  // the clear colour shows behind the board
    }

    CScene& S() { return m_rig.Scene(); }

    SceneRig m_rig{kW, kH};
};

}  // namespace

TEST_F(SceneRender, OpeningPosition)
{
    m_rig.Render();
    EXPECT_EQ(m_rig.m_nSwaps, 1);
    EXPECT_TRUE(m_rig.m_messages.empty());

    // The clear colour around the board, no clocks and no move list before a game runs.
    EXPECT_EQ(m_rig.Gl().PixelAt(5, 5), kBlue);
    EXPECT_EQ(m_rig.Gl().PixelAt(kW - 5, 20), kBlue);
    EXPECT_EQ(m_rig.Gl().PixelAt(400, 20), kBlue);

    // Empty squares: a light one plain, a dark one in the board picture (128, 255, 255)
    // modulated by its colour.
    const Rgb light = m_rig.BoardPixel(-0.5f, 0.5f);     // (3, 4)
    const Rgb dark = m_rig.BoardPixel(-0.5f, -0.5f);     // (3, 3)
    EXPECT_TRUE(Near(light, OverBlue(214, 171, 123), 3)) << ToString(light);
    EXPECT_TRUE(Near(dark, OverBlue(70, 123, 129), 3)) << ToString(dark);

    // The figures' flat rims: white men white, black men grey, both lit (not textured).
    // White's home rows lie next to the viewer, on the board's -y side.
    for (auto [x, y] : {std::pair{0, 0}, {2, 2}, {7, 1}}) {
        const Rgb top = m_rig.BoardPixel(x - 3.5f, y - 3.5f - 0.25f, 0.23f);
        EXPECT_EQ(top.r, top.g);
        EXPECT_EQ(top.g, top.b);
        EXPECT_GT(top.r, 150) << x << "," << y << " " << ToString(top);
    }
    for (auto [x, y] : {std::pair{1, 5}, {7, 7}}) {
        const Rgb top = m_rig.BoardPixel(x - 3.5f, y - 3.5f - 0.25f, 0.23f);
        EXPECT_EQ(top.r, top.g);
        EXPECT_EQ(top.g, top.b);
        EXPECT_GT(top.r, 60) << ToString(top);
        EXPECT_LT(top.r, 140) << ToString(top);
    }

    // White's view: the viewer looks at white's side, so A1 shows at the bottom left.
    const WindowPoint a1 = m_rig.SquareCentre(0, 0);
    EXPECT_LT(a1.x, kW / 2);
    EXPECT_GT(a1.y, kH / 2);
}

TEST_F(SceneRender, SelectedSquareYellowAndItsDestinationsWhite)
{
    S().m_bTexturedBoard = 0;
    const WindowPoint c3 = m_rig.SquareCentre(2, 2);
    kcscene::OnClick(S(), c3.x, c3.y);
    ASSERT_EQ(S().m_Board.m_bSelected, 1);
    ASSERT_EQ(S().m_Board.m_nSelX, 2);
    ASSERT_EQ(S().m_Board.m_nSelY, 2);
    m_rig.Render();

    // The selected square beside its figure, on the viewer's side; both destinations
    // (B4 and D4); a dark square that is no destination.
    const Rgb yellow = m_rig.BoardPixel(-1.5f - 0.4f, -1.5f - 0.4f);
    EXPECT_TRUE(Near(yellow, OverBlue(255, 255, 0), 3)) << ToString(yellow);
    for (auto [x, y] : {std::pair{1, 3}, {3, 3}}) {
        const Rgb white = m_rig.PixelAt(m_rig.SquareCentre(x, y));
        EXPECT_TRUE(Near(white, OverBlue(255, 255, 255), 3)) << x << "," << y << " " << ToString(white);
    }
    EXPECT_TRUE(Near(m_rig.PixelAt(m_rig.SquareCentre(5, 3)), OverBlue(140, 123, 129), 3));

    // Without a selection the destinations aren't marked, whatever the list holds.
    S().m_Board.m_bSelected = 0;
    m_rig.Render();
    EXPECT_TRUE(Near(m_rig.PixelAt(m_rig.SquareCentre(3, 3)), OverBlue(140, 123, 129), 3));
}

TEST_F(SceneRender, LastMoveOutlinedInRed)
{
    // Plain squares: the outlines take the squares' texturing state.
    S().m_bTexturedBoard = 0;
    auto reddish = [](const Rgb& c) { return c.r > 150 && c.g < 90; };
    auto greenish = [](const Rgb& c) { return c.g > 120 && c.r < 80; };
    // The near edges of the two squares, where the outlines run.
    const WindowPoint fromEdge = m_rig.Project(-1.5f, -2.0f, 0.05f);  // (2, 2)
    const WindowPoint toEdge = m_rig.Project(-0.5f, -1.0f, 0.05f);    // (3, 3)
    const WindowPoint otherEdge = m_rig.Project(1.5f, -1.0f, 0.0f);   // (5, 3)

    m_rig.Render();
    EXPECT_FALSE(AnyAround(m_rig, toEdge, reddish));
    EXPECT_TRUE(AnyAround(m_rig, toEdge, greenish));

    const int last[4] = {2, 2, 3, 3};
    std::copy(last, last + 4, S().m_Board.m_nLastMove);
    m_rig.Render();
    EXPECT_TRUE(AnyAround(m_rig, fromEdge, reddish));
    EXPECT_TRUE(AnyAround(m_rig, toEdge, reddish));
    EXPECT_FALSE(AnyAround(m_rig, otherEdge, reddish));
    EXPECT_TRUE(AnyAround(m_rig, otherEdge, greenish));
}

TEST_F(SceneRender, ClocksWhileAGameRuns)
{
    const PixelRect white{10, 4, 180, 32};
    const PixelRect black{kW - 180, 4, 180, 32};
    S().m_bGameRunning = 1;
    S().m_stWhite = {1, 2, 3};
    m_rig.Render();

    // The translucent band across the top, the white clock's text white, the black one's black.
    EXPECT_TRUE(Near(m_rig.Gl().PixelAt(400, 20), (Rgb{64, 64, 255}), 2)) << ToString(m_rig.Gl().PixelAt(400, 20));
    EXPECT_EQ(m_rig.Gl().PixelAt(400, 5), kBlue);
    EXPECT_GT(m_rig.Gl().CountNear(white, Rgb{255, 255, 255}, 10), 150);
    EXPECT_GT(m_rig.Gl().CountNear(black, Rgb{0, 0, 0}, 10), 150);
    // The black clock's text ends before the right edge: its last digit is whole.
    const PixelRect rightEdge{kW - 4, 4, 4, 32};
    EXPECT_EQ(m_rig.Gl().CountNear(rightEdge, Rgb{0, 0, 0}, 60), 0);

    // With the timer off the clocks go on counting but nothing is drawn.
    S().m_bTimer = 0;
    const int nSeconds = S().m_stWhite.wSecond;
    m_rig.m_nNowMs += 5000;
    m_rig.Render();
    EXPECT_EQ(S().m_stWhite.wSecond, nSeconds + 1);
    EXPECT_EQ(m_rig.Gl().PixelAt(400, 20), kBlue);

    // After the result, nothing.
    S().m_bTimer = 1;
    S().m_Board.m_bGameOver = 1;
    m_rig.Render();
    EXPECT_EQ(m_rig.Gl().PixelAt(400, 20), kBlue);
    EXPECT_EQ(m_rig.Gl().CountNear(white, Rgb{255, 255, 255}, 10), 0);
}

TEST(ClockText, HoursMinutesSeconds)
{
    EXPECT_EQ(CSceneRenderer::ClockText("White", SceneClock{1, 2, 3}), "White 01:02:03");
    EXPECT_EQ(CSceneRenderer::ClockText("Black", SceneClock{100, 0, 59}), "Black 100:00:59");
    EXPECT_EQ(CSceneRenderer::ClockText("Black", SceneClock{65535, 59, 59}), "Black 65535:59:59");
}

TEST_F(SceneRender, BackgroundColourAndPicture)
{
    S().m_cBackground = CColor24(10, 200, 30);
    m_rig.Render();
    EXPECT_EQ(m_rig.Gl().PixelAt(5, 5), (Rgb{10, 200, 30}));

    // The picture fills the window, its first row at the top, in its own colours.
    const std::string path = (m_rig.Dir() / "background.bmp").string();
    ASSERT_TRUE(
        WriteTestBmp(path, 64, 64, [](int, int y) { return y < 32 ? TestRgb{255, 0, 0} : TestRgb{0, 255, 0}; }));
    ASSERT_TRUE(S().SetBackgroundImage(path.c_str()));
    EXPECT_NE(S().m_nBackgroundTex, 0u);
    EXPECT_EQ(std::string(S().m_strBackground.c_str()), path);
    m_rig.Render();
    EXPECT_EQ(m_rig.Gl().PixelAt(20, 20), (Rgb{255, 0, 0}));
    EXPECT_EQ(m_rig.Gl().PixelAt(kW - 20, 20), (Rgb{255, 0, 0}));
    EXPECT_EQ(m_rig.Gl().PixelAt(20, kH - 20), (Rgb{0, 255, 0}));
    // It hides nothing of the scene: the figures stand in front of it, the squares
    // are blended over it.
    const Rgb top = m_rig.BoardPixel(-1.5f, -1.75f, 0.23f);
    EXPECT_EQ(top.r, top.b);
    EXPECT_GT(top.r, 150);
    const Rgb light = m_rig.BoardPixel(-0.5f, 0.5f);
    EXPECT_FALSE(Near(light, (Rgb{255, 0, 0}), 60)) << ToString(light);
    EXPECT_FALSE(Near(light, (Rgb{0, 255, 0}), 60)) << ToString(light);

    // Removed: the clear colour again.
    EXPECT_FALSE(S().SetBackgroundImage(""));
    EXPECT_EQ(S().m_nBackgroundTex, 0u);
    EXPECT_STREQ(S().m_strBackground.c_str(), "");
    m_rig.Render();
    EXPECT_EQ(m_rig.Gl().PixelAt(20, 20), (Rgb{10, 200, 30}));
}

TEST_F(SceneRender, BackgroundPicturesThatCannotBeLoaded)
{
    const std::string bad = (m_rig.Dir() / "bad.bmp").string();
    std::ofstream(bad, std::ios::binary) << "BM not a picture at all";
    const std::string png = (m_rig.Dir() / "picture.png").string();
    std::ofstream(png, std::ios::binary) << "\x89PNG\r\n\x1a\n....";
    for (const std::string& path : {bad, png, (m_rig.Dir() / "missing.jpg").string()}) {
        EXPECT_FALSE(S().SetBackgroundImage(path.c_str())) << path;
        EXPECT_EQ(S().m_nBackgroundTex, 0u);
        EXPECT_STREQ(S().m_strBackground.c_str(), "");
    }

    // The application's loader takes the types the project doesn't read.
    std::vector<std::string> asked;
    m_rig.Renderer().SetExtraPictureLoader([&](const std::string& path, BMP_File& picture) {
        asked.push_back(path);
        if (path != png || !picture.Create(32, 32))
            return false;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                picture.GetPixel(x, y) = RGB24{255, 0, 255};
        return true;
    });
    EXPECT_FALSE(S().SetBackgroundImage(bad.c_str()));
    ASSERT_TRUE(S().SetBackgroundImage(png.c_str()));
    EXPECT_EQ(asked, (std::vector<std::string>{bad, png}));
    m_rig.Render();
    EXPECT_EQ(m_rig.Gl().PixelAt(20, 20), (Rgb{255, 0, 255}));
}

TEST_F(SceneRender, MoveListRowsAndArrows)
{
    CMoveTable& table = S().m_MoveTable;
    const PixelRect row0{kW - 200, 80, 200, 25};
    const PixelRect row1{kW - 200, 100, 200, 25};
    table.AddLine("C3 - D4", 2, 2, 3, 3);
    table.AddLine("F6 - E5", 5, 5, 4, 4);
    table.AddLine("D4 - F6", 3, 3, 5, 5);
    S().m_Board.m_nMoveCount = 3;
    m_rig.Render();
    const Rgb green{77, 242, 77};
    const Rgb red{242, 77, 77};
    EXPECT_GT(m_rig.Gl().CountNear(row0, green, 6), 30);
    EXPECT_EQ(m_rig.Gl().CountNear(row0, red, 6), 0);
    EXPECT_GT(m_rig.Gl().CountNear(row1, red, 6), 30);
    EXPECT_EQ(table.m_bOverflow, 0);

    // The list is off: nothing drawn.
    S().m_bMoveList = 0;
    m_rig.Render();
    EXPECT_EQ(m_rig.Gl().CountNear(row0, green, 6), 0);
    S().m_bMoveList = 1;

    // (600 - 70) / 20 = 26 rows fit: the arrows come with the 52nd line.
    while (table.GetCount() < 51)
        table.AddLine("A1 - B2", 0, 0, 1, 1);
    m_rig.Render();
    EXPECT_EQ(table.m_bOverflow, 0);
    table.AddLine("A1 - B2", 0, 0, 1, 1);
    m_rig.Render();
    EXPECT_EQ(table.m_bOverflow, 1);
    const Rgb yellow{255, 255, 77};
    EXPECT_TRUE(Near(m_rig.Gl().PixelAt(kW - 12, 92), yellow, 2)) << ToString(m_rig.Gl().PixelAt(kW - 12, 92));
    EXPECT_TRUE(Near(m_rig.Gl().PixelAt(kW - 12, kH - 10), yellow, 2));

    // A click in an arrow pages the list and goes no further.
    table.m_nFirst = 4;
    kcscene::OnClick(S(), kW - 12, 92);
    EXPECT_EQ(table.m_nFirst, 2);
    kcscene::OnClick(S(), kW - 12, kH - 10);
    EXPECT_EQ(table.m_nFirst, 4);
    // With the list off, the same click goes to the board.
    S().m_bMoveList = 0;
    kcscene::OnClick(S(), kW - 12, 92);
    EXPECT_EQ(table.m_nFirst, 4);
}

// The first two rows drawn from an even and from an odd first line, with the current line on
// either half of a row. From an odd first line row 0 holds that line alone (" : F6 - E5")
// and row 1 the next whole move. Within a row the odd line covers the even one, so a row
// shows the colour of its last line.
TEST_F(SceneRender, MoveListRowsHoldOneMoveFromAnyFirstLine)
{
    CMoveTable& table = S().m_MoveTable;
    for (const char* text : {"C3 - D4", "F6 - E5", "D4 - F6", "G7 - H6", "E3 - F4", "H6 - G5"})
        table.AddLine(text, 0, 0, 1, 1);
    const PixelRect rows[2] = {{kW - 200, 80, 200, 22}, {kW - 200, 102, 200, 20}};
    const Rgb green{77, 242, 77};
    const Rgb red{242, 77, 77};
    enum Shows { kGreen, kRed };
    struct Case {
        int nFirst;
        int nCurrent;  // the line of the position shown
        Shows row0, row1;
    };
    const Case cases[] = {
        {1, 1, kRed, kGreen},    // odd first line, current in the row it has alone
        {1, 2, kGreen, kGreen},  // current on the first half of the next row, covered
        {1, 3, kGreen, kRed},    // current on the second half of the next row
        {0, 0, kGreen, kGreen},  // even first line, current on the first half: covered
        {0, 1, kRed, kGreen},    // even first line, current on the second half
        {0, 2, kGreen, kGreen},
        {0, 3, kGreen, kRed},
    };
    for (const Case& c : cases) {
        table.m_nFirst = c.nFirst;
        S().m_Board.m_nMoveCount = c.nCurrent + 1;
        m_rig.Render();
        for (int r = 0; r < 2; ++r) {
            const int nRed = m_rig.Gl().CountNear(rows[r], red, 6);
            const int nGreen = m_rig.Gl().CountNear(rows[r], green, 6);
            const Shows shows = r == 0 ? c.row0 : c.row1;
            // The colour that shows covers more than a few pixels; the other, none.
            const int nShown = shows == kRed ? nRed : nGreen;
            const int nHidden = shows == kRed ? nGreen : nRed;
            EXPECT_GT(nShown, 20) << "first " << c.nFirst << ", current " << c.nCurrent << ", row " << r;
            EXPECT_EQ(nHidden, 0) << "first " << c.nFirst << ", current " << c.nCurrent << ", row " << r;
        }
        if (c.nFirst == 1 && c.nCurrent == 3)
            m_rig.Gl().SavePng("movelist_odd_first_line.png");
    }
}

TEST_F(SceneRender, HopDrawsTwentyFramesOfTheFigureInFlight)
{
    Figure* f = S().m_Board.GetFigureAt(2, 2);
    ASSERT_NE(f, nullptr);
    std::vector<Rgb> rims;
    m_rig.Renderer().SetSwapBuffers([&] {
        const float* p = S().m_Board.m_ptAnimPos;
        rims.push_back(m_rig.BoardPixel(p[0], p[1] - 0.25f, p[2] + 0.23f));
    });
    const long nBefore = m_rig.Renderer().GetFrameCount();
    S().AnimateMove(f, nullptr, 3, 3);
    EXPECT_EQ(m_rig.Renderer().GetFrameCount() - nBefore, 20);
    ASSERT_EQ(rims.size(), 20u);
    for (size_t i = 0; i < rims.size(); ++i) {
        EXPECT_EQ(rims[i].r, rims[i].b) << i;
        EXPECT_GT(rims[i].r, 150) << i << " " << ToString(rims[i]);
    }
    // The figure itself hasn't moved.
    EXPECT_EQ(S().m_Board.GetFigureAt(2, 2), f);
    EXPECT_EQ(S().m_Board.m_bAnimating, 0);

    // No figure: no frame.
    S().AnimateMove(nullptr, nullptr, 3, 3);
    EXPECT_EQ(m_rig.Renderer().GetFrameCount() - nBefore, 20);
}

TEST(SceneRenderPictures, MissingBoardPicturesLeaveTheFiguresAndSquaresPlain)
{
    SceneRig rig(kW, kH, /*bPictures=*/false);
    ASSERT_TRUE(rig.Gl().IsValid());
    rig.Start();
    EXPECT_EQ(rig.m_messages, std::vector<std::string>{"Board: Can't load image"});
    EXPECT_EQ(rig.Scene().m_Board.m_nWoodTex, 0u);
    EXPECT_EQ(rig.Scene().m_Board.m_nBoardTex, 0u);

    // The view's creation runs the set-up a second time: the message comes again.
    rig.Renderer().InitGL();
    EXPECT_EQ(rig.m_messages.size(), 2u);

    rig.Scene().m_bSky = 0;
    rig.Scene().m_bTexturedFigures = 1;
    rig.Render();
    EXPECT_TRUE(Near(rig.BoardPixel(-0.5f, -0.5f), OverBlue(140, 123, 129), 3)) << ToString(rig.BoardPixel(-0.5f, -0.5f));
    const Rgb top = rig.BoardPixel(-1.5f, -1.5f - 0.25f, 0.23f);
    EXPECT_EQ(top.r, top.b);
    EXPECT_GT(top.r, 150);
}

TEST(SceneRenderPictures, TexturedFiguresTakeTheWoodPicture)
{
    SceneRig rig(kW, kH);
    rig.Start();
    rig.Scene().m_bSky = 0;
    rig.Scene().m_bTexturedFigures = 1;
    rig.Render();
    // The wood picture (200, 150, 100) modulates the white man's lit colour.
    const Rgb top = rig.BoardPixel(-1.5f, -1.5f - 0.25f, 0.23f);
    EXPECT_GT(top.r, top.g + 20) << ToString(top);
    EXPECT_GT(top.g, top.b + 20) << ToString(top);
}

TEST(SceneRenderSky, SkyIsChosenForTheSceneAndDrawnBehindTheBoard)
{
    SceneRig rig(kW, kH);
    ASSERT_TRUE(rig.Gl().IsValid());
    fs::create_directories(rig.Dir() / "Environment" / "Only");
    rig.Start();
    CScene& s = rig.Scene();

    // A number beyond the last sky, or a negative one, takes the last one and is corrected
    // in the scene.
    for (int n : {4, -3}) {
        s.m_nSkyNumber = n;
        rig.Renderer().SelectSky(n);
        EXPECT_EQ(s.m_nSkyNumber, 0) << n;
        EXPECT_EQ(fs::path(rig.Renderer().GetSky().GetDir()).filename(), "Only") << n;
    }

    // Its faces have no pictures: the sky is black all around the board, hiding the
    // clear colour; with the sky off the clear colour shows.
    rig.Render();
    EXPECT_EQ(rig.Gl().PixelAt(5, 5), (Rgb{0, 0, 0}));
    EXPECT_EQ(rig.Gl().PixelAt(kW - 5, kH / 3), (Rgb{0, 0, 0}));
    s.m_bSky = 0;
    rig.Render();
    EXPECT_EQ(rig.Gl().PixelAt(5, 5), kBlue);
}
