// Window points picked onto squares: the point a square's centre shows at on the window,
// mapped back into the world and followed from the eye onto the board, names that square
// again, for the default camera, after Rotate Board and after right-drags.
#include <gtest/gtest.h>

#include <numbers>
#include <string>

#include "SceneRig.h"
#include "render/scene/SceneCamera.h"

namespace {

class Picking : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_rig.Gl().IsValid());
        m_rig.Start();
    }

    CScene& S() { return m_rig.Scene(); }

    // Every square, through the window pixel of its centre and of a point near its corner.
    void ExpectEverySquarePicksItself(const std::string& label)
    {
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                for (auto [dx, dy] : {std::pair{0.0f, 0.0f}, {0.38f, -0.38f}, {-0.38f, 0.38f}}) {
                    const WindowPoint p = m_rig.Project(x - 3.5f + dx, y - 3.5f + dy);
                    const Vec3 world = kcscene::ScreenToWorld(S(), p.x, p.y);
                    int px = -1, py = -1;
                    ASSERT_TRUE(S().m_Board.PickSquare(world, S().m_ptEye, px, py))
                        << label << ": " << x << "," << y << " at " << p.x << "," << p.y;
                    EXPECT_EQ(px, x) << label << ": square " << x << "," << y << " offset " << dx;
                    EXPECT_EQ(py, y) << label << ": square " << x << "," << y << " offset " << dx;
                }
            }
        }
    }

    // The view's Rotate Board: a half turn about z after the board matrix.
    void RotateBoard()
    {
        float turn[16];
        float board[16];
        MatrixIdentity(turn);
        MatrixSetRotation(turn, 0.0, 0.0, std::numbers::pi);
        MatrixMultiply(board, S().m_mtBoard, turn);
        std::copy(board, board + 16, S().m_mtBoard);
    }

    SceneRig m_rig{1024, 768};
};

}  // namespace

TEST_F(Picking, DefaultCamera)
{
    ExpectEverySquarePicksItself("default camera");
    // Above the board's far edge and beside it nothing is picked.
    const Vec3 sky = kcscene::ScreenToWorld(S(), 512, 5);
    int x = 0, y = 0;
    EXPECT_FALSE(S().m_Board.PickSquare(sky, S().m_ptEye, x, y));
    const Vec3 side = kcscene::ScreenToWorld(S(), 3, 700);
    EXPECT_FALSE(S().m_Board.PickSquare(side, S().m_ptEye, x, y));
}

TEST_F(Picking, AfterRotateBoard)
{
    RotateBoard();
    ExpectEverySquarePicksItself("rotated board");
    // Black's side is now next to the viewer: A1 shows in the upper half.
    EXPECT_LT(m_rig.SquareCentre(0, 0).y, 768 / 2);
}

TEST_F(Picking, AfterCameraDrags)
{
    kcscene::RotateCamera(S(), 37, 45);
    ExpectEverySquarePicksItself("drag 37, 45");
    kcscene::RotateCamera(S(), -120, -90);
    ExpectEverySquarePicksItself("drag -120, -90");
    kcscene::Resize(S(), 1024, 768);
    S().ResetCamera();
    ExpectEverySquarePicksItself("reset");
}

TEST_F(Picking, AClickSelectsTheFigureUnderTheMouse)
{
    RotateBoard();
    kcscene::RotateCamera(S(), 60, 30);
    const WindowPoint e3 = m_rig.SquareCentre(4, 2);
    kcscene::OnClick(S(), e3.x, e3.y);
    EXPECT_EQ(S().m_Board.m_bSelected, 1);
    EXPECT_EQ(S().m_Board.m_nSelX, 4);
    EXPECT_EQ(S().m_Board.m_nSelY, 2);
}
