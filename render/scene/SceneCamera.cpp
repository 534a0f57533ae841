/*
 * Computes camera state on the controller's CScene: window size, right-drag rotation, and the
 * mapping of window pixels to world points. ScreenToWorld reads only a Viewport copied from the
 * scene. OnClick offers its point to the move list first, then to the board. RotateCamera changes
 * the board matrix and the eye, then calls ApplyCamera so that the drawing picks them up.
 */
#include "render/scene/SceneCamera.h"

#include <cmath>

#include "game/CScene.h"

namespace kcscene {

Viewport ViewportOf(const CScene& scene)
{
    Viewport view;
    view.eye = scene.m_ptEye;
    view.center = scene.m_ptCenter;
    view.nWidth = scene.m_nWidth;
    view.nHeight = scene.m_nHeight;
    view.fAspect = scene.m_fAspect;
    return view;
}

void Resize(CScene& scene, int nWidth, int nHeight)
{
    if (nWidth <= 0 || nHeight <= 0)
        return;
    scene.m_fAspect = static_cast<float>(static_cast<double>(nWidth) / static_cast<double>(nHeight));
    scene.m_nWidth = nWidth;
    scene.m_nHeight = nHeight;
}

void RotateCamera(CScene& scene, int dx, int dy)
{
    if (scene.m_b3DRich == 1)
        return;
    float t = static_cast<float>(dy) / 100.0f;
    if (scene.m_bView2DMode == 1)
        t = 0.0f;
    scene.m_fYAngle += t;
    // The overshoot is taken back from this step, so the eye turns only as far as the limit. At
    // 0.7 with dy = 10, t = 0.1 would give 0.8, so t drops to about 0.048.
    if (scene.m_fYAngle > kMaxYAngle) {
        t -= scene.m_fYAngle - kMaxYAngle;
        scene.m_fYAngle = kMaxYAngle;
    }
    if (scene.m_fYAngle < kMinYAngle) {
        t -= scene.m_fYAngle - kMinYAngle;
        scene.m_fYAngle = kMinYAngle;
    }

    // The board turns about z: the new turn applied after the old one.
    float turn[16];
    float board[16];
    MatrixIdentity(turn);
    MatrixSetRotation(turn, 0.0, 0.0, static_cast<float>(dx) / 100.0f);
    MatrixMultiply(board, scene.m_mtBoard, turn);
    for (int i = 0; i < 16; ++i)
        scene.m_mtBoard[i] = board[i];

    // The eye tilts about the world x axis.
    const double c = std::cos(t);
    const double s = std::sin(t);
    const Vec3 eye = scene.m_ptEye;
    scene.m_ptEye.y = static_cast<float>(eye.y * c - eye.z * s);
    scene.m_ptEye.z = static_cast<float>(eye.y * s + eye.z * c);

    scene.ApplyCamera();
}

Vec3 ScreenToWorld(const Viewport& view, int x, int y)
{
    if (view.nWidth <= 0 || view.nHeight <= 0)
        return view.center;
    Vec3 v;
    SubVectors(&v, &view.eye, &view.center);
    const double d = VectorLength(&v);
    // half is the half-height of the view on the plane through the look-at point, d away from the
    // eye.
    const double half = std::tan(kHalfFieldOfView) * d;
    const int dx = x - view.nWidth / 2;
    const int dy = y - view.nHeight / 2;
    // The horizontal offset is scaled by the aspect because half measures height: in an 800 x 600
    // view, x = 800 gives u = -half x 1.333.
    const double u = -half * dx / (view.nWidth * 0.5) * view.fAspect;
    const double t = dy * half / (view.nHeight * 0.5);

    Vec3 n = v;
    Normalize(&n);
    const Vec3 up{0.0f, 1.0f, 0.0f};
    Vec3 r;
    CrossProduct(&r, &up, &n);
    Normalize(&r);
    Vec3 s;
    CrossProduct(&s, &n, &r);

    Vec3 out = view.center;
    Vec3 step;
    MulVector(&step, &s, t);
    AddVectors(&out, &out, &step);
    MulVector(&step, &r, u);
    AddVectors(&out, &out, &step);
    return out;
}

Vec3 ScreenToWorld(const CScene& scene, int x, int y)
{
    return ScreenToWorld(ViewportOf(scene), x, y);
}

void OnClick(CScene& scene, int x, int y)
{
    const Vec3 point = ScreenToWorld(scene, x, y);
    // Only a shown list that drew its arrows can take the click; when the list handles it, the
    // board never sees it.
    if (scene.m_bMoveList == 1 && scene.m_MoveTable.m_bOverflow == 1 && scene.m_MoveTable.OnClick(point))
        return;
    scene.m_Board.OnClick(point, scene.m_ptEye);
}

}  // namespace kcscene
