// The camera of the scene as plain computation over the controller's data: the window
// size, the right-drag, the mapping of window pixels to points in the world, and a
// left click handed to the move list or the board. Nothing here needs a GL context;
// where the camera changes, the controller's ApplyCamera passes it on to the drawing.
#pragma once

#include "foundation/VectorMath.h"

class CScene;

namespace kcscene {

// Limits of the camera's tilt (radians) accumulated since Reset Camera.
constexpr float kMaxYAngle = 0.7479983f;
constexpr float kMinYAngle = -0.5235988f;
// Half the vertical field of view (45 degrees).
constexpr double kHalfFieldOfView = 0.3926991;

// What the window-to-world mapping reads.
struct Viewport
{
    Vec3 eye{0, 8, 8};
    Vec3 center{0, 0, 0};
    int nWidth = 0;
    int nHeight = 0;
    float fAspect = 1.0f;
};
Viewport ViewportOf(const CScene& scene);

// The client area is now width x height pixels: size and aspect. A width or height of
// 0 or less (a minimised window) keeps the size and aspect from before, so that nothing
// is ever divided by zero.
void Resize(CScene& scene, int nWidth, int nHeight);

// A right-drag by (dx, dy) pixels: the board and the sky turn about the vertical by
// dx / 100 radians, the eye tilts about the world x axis by dy / 100 within the limits
// (not with m_bView2DMode); nothing at all with m_b3DRich. Then the camera is applied.
void RotateCamera(CScene& scene, int dx, int dy);

// The world point that window pixel (x, y) (origin top left, y down) shows on the plane
// through the look-at point at right angles to the view. A viewport without size, or an
// eye on the look-at point, gives the look-at point.
Vec3 ScreenToWorld(const Viewport& view, int x, int y);
Vec3 ScreenToWorld(const CScene& scene, int x, int y);

// A left click at window pixel (x, y): the move list's arrows first (when the list is
// shown and drew its arrows), then the board.
void OnClick(CScene& scene, int x, int y);

}  // namespace kcscene
