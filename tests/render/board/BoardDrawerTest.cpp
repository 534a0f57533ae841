// The board's drawing side: the figure and shadow shapes, the places of captured figures,
// the hop's frames, the board pictures, and a frame of the board drawn offscreen.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "OffscreenGL.h"
#include "TestBmp.h"
#include "game/BoardHost.h"
#include "game/CBoard.h"
#include "game/CMoveTable.h"
#include "render/board/CBoardDrawer.h"
#include "render/board/FigureShapes.h"

namespace fs = std::filesystem;

namespace {

// Every host callback does nothing, so the board runs without a window, sound or opponent.
class StubHost : public BoardHost
{
public:
    void Render() override {}
    void OnGameState(int, bool, bool, bool) override {}
    void SetWhiteView() override {}
    void SetBlackView() override {}
    void PlaySoundEffect(int) override {}
    void SendMove(int, int, int, int) override {}
    void AnimateMove(Figure*, Figure*, int, int) override {}
};

// A board laid out for a new game, its matrix the identity.
struct BoardRig
{
    StubHost host;
    CBoard board;
    CMoveTable table;
    float matrix[16];

    BoardRig()
    {
        // The matrix is set to identity before Init receives it.
        MatrixIdentity(matrix);
        board.Init(matrix, &host, &table, nullptr);
    }

    // Appends a new figure to list and overwrites it with the given type, colour and square.
    Figure* Add(CPtrArr<Figure>& list, int nType, int nColor, int x = 0, int y = 0)
    {
        Figure* f = list.AddNew();
        *f = Figure{nType, nColor, x, y};
        return f;
    }
};

float Length(const Vec3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

class ScratchDir
{
public:
    ScratchDir()
    {
        std::string tmpl = (fs::temp_directory_path() / "kc-board-XXXXXX").string();
        if (mkdtemp(tmpl.data()))
            m_path = tmpl;
    }
    ~ScratchDir()
    {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    const fs::path& Dir() const { return m_path; }

private:
    fs::path m_path;
};

}  // namespace

// ---- Shapes ------------------------------------------------------------------------------

TEST(FigureShapes, MeshesHoldTheFigureTablesWithOutwardNormals)
{
    CBoardDrawer drawer;
    // One mesh each for types 1 and 2.
    ASSERT_EQ(drawer.m_arrMeshes.GetCount(), 2);
    for (int type = 1; type <= 2; ++type) {
        const Mesh* mesh = drawer.GetMesh(type);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->m_arrVertices.GetSize(), 434);
        EXPECT_EQ(mesh->m_arrTriangles.GetSize(), 864);
        EXPECT_EQ(mesh->m_arrNormals.GetSize(), 434);
        // Every triangle must index inside the 434 vertices.
        for (int i = 0; i < mesh->m_arrTriangles.GetSize(); ++i) {
            const MeshTriangle& t = mesh->m_arrTriangles[i];
            ASSERT_LT(t.i0, 434u);
            ASSERT_LT(t.i1, 434u);
            ASSERT_LT(t.i2, 434u);
        }
        // The normals have length 0.75, not 1, and the test holds them to that.
        for (int i = 0; i < 434; ++i)
            EXPECT_NEAR(Length(mesh->m_arrNormals[i]), 0.75f, 1e-3f) << "vertex " << i;
    }

    // Size: a disc of radius 0.335 and height 0.23, standing on z = 0; texture
    // coordinates projected from above inside the picture's margins.
    float rMax = 0, zMin = 1, zMax = -1, uMin = 2, uMax = -2, vMin = 2, vMax = -2;
    for (const Vert24& v : g_FigureVertices) {
        rMax = std::max(rMax, std::hypot(v.x, v.y));
        zMin = std::min(zMin, v.z);
        zMax = std::max(zMax, v.z);
        uMin = std::min(uMin, v.u);
        uMax = std::max(uMax, v.u);
        vMin = std::min(vMin, v.v);
        vMax = std::max(vMax, v.v);
    }
    EXPECT_NEAR(rMax, 0.335f, 1e-4f);
    EXPECT_FLOAT_EQ(zMin, 0.0f);
    EXPECT_FLOAT_EQ(zMax, 0.23f);
    // u stays inside 0 to 1 with a margin, while v spills slightly past both ends.
    EXPECT_NEAR(uMin, 0.0205f, 1e-3f);
    EXPECT_NEAR(uMax, 0.9795f, 1e-3f);
    EXPECT_NEAR(vMin, -0.0283f, 2e-3f);
    EXPECT_NEAR(vMax, 1.0283f, 2e-3f);

    // The normals point out of the figure: up at the top middle, down under it, outwards
    // on the side wall.
    const Mesh& mesh = *drawer.GetMesh(1);
    // Vertex 433 is the top middle and vertex 0 the bottom.
    EXPECT_GT(mesh.m_arrNormals[433].z, 0.74f);
    EXPECT_LT(mesh.m_arrNormals[0].z, -0.74f);
    for (int i = 0; i < 434; ++i) {
        const Vert24& v = mesh.m_arrVertices[i];
        // Picks side-wall vertices: near the rim radius and away from the top and bottom edges.
        // Their outward part must exceed 0.7 of the 0.75 length.
        if (std::hypot(v.x, v.y) > 0.32f && v.z > 0.03f && v.z < 0.2f) {
            const Vec3& n = mesh.m_arrNormals[i];
            EXPECT_GT((n.x * v.x + n.y * v.y) / std::hypot(v.x, v.y), 0.7f) << "wall vertex " << i;
        }
    }
}

TEST(FigureShapes, ShadowIsAFlatPatchShiftedTowardsPlusXMinusY)
{
    float xMin = 1, xMax = -1, yMin = 1, yMax = -1;
    for (const Vert24& v : g_ShadowVertices) {
        // Every shadow vertex lies at the same z, just under the board plane.
        EXPECT_FLOAT_EQ(v.z, -0.000145f);
        xMin = std::min(xMin, v.x);
        xMax = std::max(xMax, v.x);
        yMin = std::min(yMin, v.y);
        yMax = std::max(yMax, v.y);
    }
    for (const MeshTriangle& t : g_ShadowTriangles) {
        ASSERT_LT(t.i0, 99u);
        ASSERT_LT(t.i1, 99u);
        ASSERT_LT(t.i2, 99u);
    }
    // The patch's centre is shifted more than 0.05 towards +x and towards -y.
    EXPECT_GT((xMin + xMax) / 2, 0.05f);
    EXPECT_LT((yMin + yMax) / 2, -0.05f);
    EXPECT_GT(xMax, kFigureRadius);   // it shows beyond the figure's edge on that side
    EXPECT_LT(yMin, -kFigureRadius);
    EXPECT_LT(xMax - xMin, 0.8f);
}

TEST(FigureShapes, OnlyMenAndKingsHaveAMesh)
{
    CBoardDrawer drawer;
    // Types outside 1 and 2 get no mesh.
    for (int type : {-1, 0, 3, 7, 1000})
        EXPECT_EQ(drawer.GetMesh(type), nullptr) << type;
    EXPECT_EQ(drawer.GetMesh(1), drawer.m_arrMeshes.GetAt(0));
    EXPECT_EQ(drawer.GetMesh(2), drawer.m_arrMeshes.GetAt(1));
}

// ---- Captured figures --------------------------------------------------------------------

TEST(CapturedFigures, LineUpBesideTheBoardMenAndKingsInTwoColumns)
{
    BoardRig rig;
    // Types 1, 1, 9, 1 and 2 give three men and one king. The type-9 figure is skipped, leaving
    // four black places.
    for (int type : {1, 1, 9, 1, 2})  // a figure of an unknown type gets no place
        rig.Add(rig.board.m_arrDeletedBlack, type, 1);
    rig.Add(rig.board.m_arrDeletedWhite, 1, 0);
    rig.Add(rig.board.m_arrDeletedWhite, 2, 0);  // captured kings are drawn in their side's man colour
    rig.Add(rig.board.m_arrDeletedWhite, 1, 0);

    std::vector<CapturedPlace> places;
    CBoardDrawer::PlaceCapturedFigures(rig.board, places);
    struct Expected
    {
        float x, y, shade;
    };
    // Black men stand at x 4.5 from y -3.5 upwards, one unit apart, and the black king is at 4.9.
    // White men stand at -4.6 from 3.5 downwards and the white king at -5.0. Each column counts
    // its own figures, and the shade is 0.5 for black and 1.0 for white.
    const Expected expected[] = {{4.5f, -3.5f, 0.5f}, {4.5f, -2.5f, 0.5f}, {4.5f, -1.5f, 0.5f},
                                 {4.9f, -3.5f, 0.5f}, {-4.6f, 3.5f, 1.0f}, {-5.0f, 3.5f, 1.0f},
                                 {-4.6f, 2.5f, 1.0f}};
    ASSERT_EQ(places.size(), std::size(expected));
    for (size_t i = 0; i < places.size(); ++i) {
        EXPECT_FLOAT_EQ(places[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(places[i].y, expected[i].y) << i;
        for (float c : places[i].colour)
            EXPECT_FLOAT_EQ(c, expected[i].shade) << i;
    }
}

TEST(CapturedFigures, FigureColoursByColourAndType)
{
    float c[3];
    const struct
    {
        Figure f;
        float rgb[3];
    } cases[] = {{{1, 0, 0, 0}, {1, 1, 1}}, {{2, 0, 0, 0}, {1, 0, 0.5f}}, {{1, 1, 0, 0}, {0.5f, 0.5f, 0.5f}},
                 {{2, 1, 0, 0}, {0.5f, 0.5f, 0}}};
    for (const auto& k : cases) {
        CBoardDrawer::FigureColour(k.f, c);
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(c[i], k.rgb[i]);
    }
}

// ---- The hop -----------------------------------------------------------------------------

TEST(AnimateMove, TwentyFramesOnAStraightLineWithAHop)
{
    BoardRig rig;
    CBoardDrawer drawer;
    // The white man on (2, 2) hops one square diagonally to (3, 3).
    Figure* f = rig.board.GetFigureAt(2, 2);
    ASSERT_NE(f, nullptr);
    Figure* pEarlier = rig.board.GetFigureAt(0, 0);
    // An earlier selection, so the test can check that it is put back afterwards.
    rig.board.m_pSelFigure = pEarlier;

    struct Frame
    {
        float x, y, z;
        int animating;
        Figure* sel;
    };
    std::vector<Frame> frames;
    // The callback runs once per frame and samples the board's animation state.
    drawer.AnimateMove(rig.board, f, nullptr, 3, 3, [&] {
        frames.push_back({rig.board.m_ptAnimPos[0], rig.board.m_ptAnimPos[1], rig.board.m_ptAnimPos[2],
                          rig.board.m_bAnimating, rig.board.m_pSelFigure});
    });

    // The height rises by 0.05 more each frame, 0.05 then 0.1 and so on up to 0.45, reaching 2.25.
    // It holds for one frame, then falls by 0.05 more each frame back to 0.
    const float heights[20] = {0,    0.05f, 0.15f, 0.3f, 0.5f, 0.75f, 1.05f, 1.4f,  1.8f,  2.25f,
                               2.25f, 2.2f, 2.1f,  1.95f, 1.75f, 1.5f, 1.2f,  0.85f, 0.45f, 0};
    ASSERT_EQ(frames.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        // Square n's centre is at n - 3.5, so square 2 is at -1.5. One square over 20 frames is
        // 0.05 per frame, and frame 19 ends at -0.5, the centre of square 3.
        EXPECT_NEAR(frames[i].x, -1.5f + 0.05f * (i + 1), 1e-5f) << i;
        EXPECT_NEAR(frames[i].y, -1.5f + 0.05f * (i + 1), 1e-5f) << i;
        EXPECT_NEAR(frames[i].z, heights[i], 1e-5f) << i;
        EXPECT_EQ(frames[i].animating, 1);
        // During the hop the moving figure is the selected one.
        EXPECT_EQ(frames[i].sel, f);
    }
    EXPECT_NEAR(frames[9].x, -1.0f, 1e-5f);
    EXPECT_NEAR(frames[19].x, -0.5f, 1e-5f);

    // The hop moves nothing in the game.
    EXPECT_EQ(rig.board.m_bAnimating, 0);
    EXPECT_EQ(rig.board.m_pSelFigure, pEarlier);
    EXPECT_EQ(f->m_nX, 2);
    EXPECT_EQ(f->m_nY, 2);
}

TEST(AnimateMove, CapturedFigureRisesAndSpins)
{
    BoardRig rig;
    CBoardDrawer drawer;
    Figure* f = rig.board.GetFigureAt(2, 2);
    Figure* captured = rig.board.GetFigureAt(3, 5);
    ASSERT_TRUE(f && captured);
    int nFrames = 0;
    drawer.AnimateMove(rig.board, f, captured, 4, 4, [&] { ++nFrames; });
    EXPECT_EQ(nFrames, 20);
    // The captured figure on (3, 5) rises in place at (-0.5, 1.5) to a height of 4.75.
    EXPECT_FLOAT_EQ(rig.board.m_ptAnimPos2[0], -0.5f);
    EXPECT_FLOAT_EQ(rig.board.m_ptAnimPos2[1], 1.5f);
    EXPECT_NEAR(rig.board.m_ptAnimPos2[2], 4.75f, 1e-4f);

    // Tilted by pi/4 about x, then turned through 4.75 pi about z in all.
    float tilt[16], spin[16], expected[16];
    MatrixIdentity(tilt);
    MatrixSetRotation(tilt, std::numbers::pi / 4, 0, 0);
    MatrixIdentity(spin);
    MatrixSetRotation(spin, 0, 0, 4.75 * std::numbers::pi);
    // The expected orientation is the tilt matrix multiplied by the spin matrix.
    MatrixMultiply(expected, tilt, spin);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(rig.board.m_mtAnimRot[i], expected[i], 1e-4f) << i;
}

TEST(AnimateMove, NoFigureDrawsNothingAndChangesNothing)
{
    BoardRig rig;
    CBoardDrawer drawer;
    // A marker value, to show that no position gets written.
    rig.board.m_ptAnimPos[0] = 7.0f;
    int nFrames = 0;
    drawer.AnimateMove(rig.board, nullptr, nullptr, 3, 3, [&] { ++nFrames; });
    EXPECT_EQ(nFrames, 0);
    EXPECT_EQ(rig.board.m_bAnimating, 0);
    EXPECT_FLOAT_EQ(rig.board.m_ptAnimPos[0], 7.0f);
}

// ---- Drawn offscreen ---------------------------------------------------------------------

namespace {

constexpr int kW = 400;
constexpr int kH = 300;

class BoardDrawing : public ::testing::Test
{
protected:
    // The camera sits at (0, 8, 8) looking at the origin with z up, so the viewer is on the +y
    // side. The light is placed with the same view.
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.IsValid());
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_COLOR_MATERIAL);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(45.0, double(kW) / kH, 0.1, 30.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(0, 8, 8, 0, 0, 0, 0, 0, 1);
        const float light[4] = {100, 100, 100, 1};
        glLightfv(GL_LIGHT0, GL_POSITION, light);
        glEnable(GL_LIGHT0);
    }

    // A frame of the board with the clear colour black.
    void DrawFrame()
    {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_drawer.Draw(m_rig.board, m_settings);
        glFinish();
    }

    // The window pixel (y from the top) of a board-space point.
    Rgb At(float x, float y, float z = 0.0f)
    {
        GLdouble mv[16], pr[16], wx, wy, wz;
        GLint vp[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, mv);
        glGetDoublev(GL_PROJECTION_MATRIX, pr);
        glGetIntegerv(GL_VIEWPORT, vp);
        gluProject(x, y, z, mv, pr, vp, &wx, &wy, &wz);
        return m_gl.PixelAt(static_cast<int>(wx), kH - 1 - static_cast<int>(wy));
    }

    OffscreenGL m_gl{kW, kH};
    BoardRig m_rig;
    CBoardDrawer m_drawer;
    BoardDrawSettings m_settings;
};

// Colours of the untextured light and dark squares drawn without the mirror.
const Rgb kLight{214, 171, 123};
const Rgb kDark{140, 123, 129};

}  // namespace

TEST_F(BoardDrawing, SquaresAreOpaqueWithoutTheMirrorAndTranslucentWithIt)
{
    m_settings.bMirror = 0;
    DrawFrame();
    // (3, 4) is a light square, (3, 3) a dark one; both empty in the opening position.
    EXPECT_TRUE(Near(At(-0.5f, 0.5f), kLight, 2)) << ToString(At(-0.5f, 0.5f));
    EXPECT_TRUE(Near(At(-0.5f, -0.5f), kDark, 2)) << ToString(At(-0.5f, -0.5f));

    m_settings.bMirror = 1;
    DrawFrame();
    // 0.75 × (214, 171, 123) gives (160.5, 128.25, 92.25), which rounds to the value shown.
    const Rgb light75{161, 128, 92};  // three quarters of the square over the black behind
    EXPECT_TRUE(Near(At(-0.5f, 0.5f), light75, 2)) << ToString(At(-0.5f, 0.5f));
}

TEST_F(BoardDrawing, ReflectionsShowThroughTheSquaresOnlyWithTheMirror)
{
    // In front of the white man on (2, 2) (the viewer stands on the +y side), on its
    // own square beyond its edge, the reflection hangs below the board plane.
    const float x = -1.5f, y = -1.5f + 0.45f;
    m_settings.bMirror = 1;
    DrawFrame();
    const Rgb withMirror = At(x, y);
    m_settings.bMirror = 0;
    DrawFrame();
    const Rgb without = At(x, y);
    EXPECT_TRUE(Near(without, kDark, 2)) << ToString(without);
    // Three quarters of the dark square: 0.75 × (140, 123, 129). The reflection must push the red
    // channel at least 10 above it.
    const Rgb dark75{105, 92, 97};
    EXPECT_GT(withMirror.r, dark75.r + 10) << ToString(withMirror);
}

TEST_F(BoardDrawing, ShadowsDarkenTheSquareBesideTheFigure)
{
    m_settings.bMirror = 0;
    // Beside the man on (2, 2) on its +x side, where the shifted shadow shows beyond
    // the figure's edge.
    const float x = -1.5f + 0.38f, y = -1.5f - 0.08f;
    m_settings.bShadows = 0;
    DrawFrame();
    const Rgb plain = At(x, y);
    m_settings.bShadows = 1;
    DrawFrame();
    const Rgb shaded = At(x, y);
    EXPECT_TRUE(Near(plain, kDark, 2)) << ToString(plain);
    EXPECT_LT(shaded.r + 10, plain.r) << ToString(shaded);
    // The shadow darkens the square but never to below a third of its red.
    EXPECT_GT(shaded.r, plain.r / 3) << ToString(shaded);
}

TEST_F(BoardDrawing, AFigureOfUnknownTypeIsNotDrawn)
{
    m_settings.bMirror = 0;
    // Neither a type-7 figure on (3, 3) nor a captured type-0 figure is drawn, so (3, 3) stays
    // dark.
    m_rig.Add(m_rig.board.m_arrFigures, 7, 0, 3, 3);
    m_rig.Add(m_rig.board.m_arrDeletedBlack, 0, 1);
    DrawFrame();
    EXPECT_TRUE(Near(At(-0.5f, -0.5f, 0.0f), kDark, 2)) << ToString(At(-0.5f, -0.5f));
}

TEST_F(BoardDrawing, CapturedFiguresStandBesideTheBoardOnlyWhenAsked)
{
    m_settings.bMirror = 0;
    m_rig.Add(m_rig.board.m_arrDeletedWhite, 1, 0);  // stands at (-4.6, 3.5)
    m_settings.bDeleteFigures = 0;
    DrawFrame();
    // With captured figures off, the spot beside the board shows only the black background.
    EXPECT_EQ(At(-4.6f, 3.5f, 0.23f), (Rgb{0, 0, 0}));
    m_settings.bDeleteFigures = 1;
    DrawFrame();
    // Sampled near the figure's top at its 0.23 height. Equal red and green fit the grey-white
    // shade of a captured white figure.
    const Rgb top = At(-4.6f, 3.5f + 0.25f, 0.23f);
    EXPECT_GT(top.r, 100) << ToString(top);
    EXPECT_EQ(top.r, top.g);
}

// ---- Board pictures ----------------------------------------------------------------------

TEST_F(BoardDrawing, LoadTexturesReportsAMissingPictureOnceAndMakesNoTexture)
{
    ScratchDir dir;
    std::vector<std::string> messages;
    auto message = [&](const std::string& text, const std::string& caption) {
        messages.push_back(caption + ": " + text);
    };

    // No pictures at all: one message, the board picture isn't tried.
    EXPECT_EQ(m_drawer.LoadTextures(m_rig.board, dir.Dir(), message), 0);
    EXPECT_EQ(messages, std::vector<std::string>{"Board: Can't load image"});
    EXPECT_EQ(m_rig.board.m_nWoodTex, 0u);
    EXPECT_EQ(m_rig.board.m_nBoardTex, 0u);

    // The wood alone.
    fs::create_directories(dir.Dir() / "Textures");
    ASSERT_TRUE(WriteUniformBmp((dir.Dir() / "Textures" / "wood.bmp").string(), {200, 150, 100}));
    messages.clear();
    EXPECT_EQ(m_drawer.LoadTextures(m_rig.board, dir.Dir(), message), 1);
    // board.bmp is still missing, so its message is the only one.
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_NE(m_rig.board.m_nWoodTex, 0u);
    EXPECT_EQ(m_rig.board.m_nBoardTex, 0u);

    // Both: the textures made before are replaced.
    ASSERT_TRUE(WriteUniformBmp((dir.Dir() / "Textures" / "board.bmp").string(), {128, 255, 255}));
    messages.clear();
    EXPECT_EQ(m_drawer.LoadTextures(m_rig.board, dir.Dir(), message), 2);
    EXPECT_TRUE(messages.empty());
    EXPECT_NE(m_rig.board.m_nWoodTex, 0u);
    EXPECT_NE(m_rig.board.m_nBoardTex, 0u);

    // The dark squares take the board picture, modulated by their colour; the light
    // ones stay plain.
    m_settings.bMirror = 0;
    DrawFrame();
    // The board picture (128, 255, 255) modulates the dark square (140, 123, 129) into about (70,
    // 123, 129), since 140 × 128 / 255 ≈ 70.
    EXPECT_TRUE(Near(At(-0.5f, -0.5f), (Rgb{70, 123, 129}), 3)) << ToString(At(-0.5f, -0.5f));
    EXPECT_TRUE(Near(At(-0.5f, 0.5f), kLight, 2));
    m_settings.bTexturedBoard = 0;
    DrawFrame();
    EXPECT_TRUE(Near(At(-0.5f, -0.5f), kDark, 2));
}
