// The camera as computation: the window size, window pixels mapped into the world, the
// right-drag's limits. No GL context.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "game/CScene.h"
#include "render/scene/SceneCamera.h"
#include "sound/RecordingSoundBackend.h"

namespace {

class SceneCamera : public ::testing::Test
{
protected:
    SceneCamera()
    {
        SceneEnv env;
        env.programDir = std::filesystem::temp_directory_path();
        env.settingsPath = "";  // never written: Init isn't run
        env.enginePath = "/nonexistent/libEngine.so";
        env.pSoundBackend = &m_sound;
        m_pScene = std::make_unique<CScene>(env);
        m_pScene->ResetCamera();
    }

    CScene& Scene() { return *m_pScene; }

    RecordingSoundBackend m_sound;
    std::unique_ptr<CScene> m_pScene;
};

void ExpectVec(const Vec3& v, float x, float y, float z, float tol = 2e-3f)
{
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}

}  // namespace

TEST_F(SceneCamera, ScreenToWorldOfTheDefaultCamera)
{
    kcscene::Resize(Scene(), 800, 600);
    EXPECT_FLOAT_EQ(Scene().m_fAspect, 800.0f / 600.0f);
    ExpectVec(kcscene::ScreenToWorld(Scene(), 400, 300), 0, 0, 0);
    ExpectVec(kcscene::ScreenToWorld(Scene(), 400, 0), 0, -3.314f, 3.314f);
    ExpectVec(kcscene::ScreenToWorld(Scene(), 800, 300), -6.248f, 0, 0);
    // Right of the centre is -x (the viewer's right), below it towards the viewer and down.
    const Vec3 below = kcscene::ScreenToWorld(Scene(), 400, 450);
    EXPECT_GT(below.y, 0.0f);
    EXPECT_LT(below.z, 0.0f);
    // The halves of an odd size are taken in whole pixels.
    kcscene::Resize(Scene(), 801, 601);
    ExpectVec(kcscene::ScreenToWorld(Scene(), 400, 300), 0, 0, 0, 1e-6f);
}

TEST_F(SceneCamera, AZeroSizeWindowKeepsTheSizeBeforeAndNeverDividesByZero)
{
    kcscene::Resize(Scene(), 800, 600);
    for (auto [w, h] : {std::pair{0, 0}, {800, 0}, {0, 600}, {-5, 10}}) {
        kcscene::Resize(Scene(), w, h);
        EXPECT_EQ(Scene().m_nWidth, 800);
        EXPECT_EQ(Scene().m_nHeight, 600);
        EXPECT_FLOAT_EQ(Scene().m_fAspect, 800.0f / 600.0f);
    }

    // Before any size at all, and with the eye on the look-at point, every pixel maps to
    // the look-at point; nothing turns into NaN.
    kcscene::Viewport view;
    view.nWidth = 0;
    view.nHeight = 0;
    ExpectVec(kcscene::ScreenToWorld(view, 10, 10), 0, 0, 0, 0);
    view.nWidth = 800;
    view.nHeight = 600;
    view.eye = view.center = Vec3{1, 2, 3};
    const Vec3 p = kcscene::ScreenToWorld(view, 0, 0);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    ExpectVec(p, 1, 2, 3, 1e-6f);
}

TEST_F(SceneCamera, DragTiltsTheEyeWithinItsLimits)
{
    CScene& s = Scene();
    kcscene::RotateCamera(s, 0, 100);  // down: the eye rises and stops at the upper limit
    EXPECT_FLOAT_EQ(s.m_fYAngle, 0.7479983f);
    ExpectVec(s.m_ptEye, 0, 0.423f, 11.306f);
    kcscene::RotateCamera(s, 0, 50);
    EXPECT_FLOAT_EQ(s.m_fYAngle, 0.7479983f);
    ExpectVec(s.m_ptEye, 0, 0.423f, 11.306f);
    kcscene::RotateCamera(s, 0, -50);  // up again: lowers the eye
    EXPECT_NEAR(s.m_fYAngle, 0.2479983f, 1e-6f);
    EXPECT_LT(s.m_ptEye.z, 11.306f);

    s.ResetCamera();
    kcscene::RotateCamera(s, 0, -100);  // stops 15 degrees above the board plane
    EXPECT_FLOAT_EQ(s.m_fYAngle, -0.5235988f);
    const float d = std::hypot(s.m_ptEye.y, s.m_ptEye.z);
    EXPECT_NEAR(d, std::sqrt(128.0f), 1e-3f);
    EXPECT_NEAR(std::atan2(s.m_ptEye.z, s.m_ptEye.y), 15.0 * M_PI / 180.0, 1e-5);
}

TEST_F(SceneCamera, DragTurnsTheBoardAboutTheVertical)
{
    CScene& s = Scene();
    s.m_bView2DMode = 1;  // turns the board only
    kcscene::RotateCamera(s, 157, 80);
    EXPECT_FLOAT_EQ(s.m_fYAngle, 0.0f);
    ExpectVec(s.m_ptEye, 0, 8, 8, 0);
    // White's view (a half turn), then 1.57 more counter-clockwise seen from above.
    Vec3 xAxis{1, 0, 0};
    Vec3 turned;
    TransformPoint4x4(&turned, &xAxis, s.m_mtBoard);
    ExpectVec(turned, std::cos(M_PI + 1.57), std::sin(M_PI + 1.57), 0, 1e-5f);

    // With m_b3DRich nothing moves at all.
    s.ResetCamera();
    s.m_b3DRich = 1;
    float board[16];
    std::copy(s.m_mtBoard, s.m_mtBoard + 16, board);
    kcscene::RotateCamera(s, 157, 80);
    EXPECT_TRUE(std::equal(board, board + 16, s.m_mtBoard));
    ExpectVec(s.m_ptEye, 0, 8, 8, 0);
    EXPECT_FLOAT_EQ(s.m_fYAngle, 0.0f);
}
