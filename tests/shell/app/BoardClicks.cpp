#include "BoardClicks.h"

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include "GuiTest.h"
#include "game/CScene.h"
#include "render/scene/SceneCamera.h"

namespace {

// The toolkit's defaults (GTK: 400 ms and 5 pixels), with a margin.
constexpr int kDoubleClickMs = 600;
constexpr int kDoubleClickDistance = 8;
// Two presses at most this far apart, in each direction, make a double click (GTK: 5 pixels).
constexpr int kDoubleClickNear = 4;

struct V {
    double x, y, z;
};
V operator+(V a, V b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V operator-(V a, V b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V operator*(V a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(V a, V b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V Cross(V a, V b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
V Unit(V a) { return a * (1.0 / std::sqrt(Dot(a, a))); }
V FromVec3(const Vec3& v) { return {v.x, v.y, v.z}; }

// A corner of the square grid in the world: the board's grid through the board matrix.
V GridCorner(const CScene& scene, int i, int j)
{
    Vec3 corner = scene.m_Board.m_gridVertices.At(i, j);
    TransformPoint4x4(&corner, &corner, scene.m_mtBoard);
    return FromVec3(corner);
}

// The window pixel of a world point: the inverse of kcscene::ScreenToWorld (the point is
// first carried along the line of sight onto the picture plane through the look-at point).
bool ProjectToWindow(const kcscene::Viewport& view, V world, double& px, double& py)
{
    const V eye = FromVec3(view.eye);
    const V center = FromVec3(view.center);
    const V v = eye - center;
    const double half = std::tan(kcscene::kHalfFieldOfView) * std::sqrt(Dot(v, v));
    const V n = Unit(v);
    const V r = Unit(Cross(V{0, 1, 0}, n));
    const V s = Cross(n, r);

    const double along = Dot(world - eye, n);
    if (std::fabs(along) < 1e-9)
        return false;
    const V onPlane = eye + (world - eye) * (Dot(center - eye, n) / along);
    const double u = Dot(onPlane - center, r);
    const double t = Dot(onPlane - center, s);
    px = view.nWidth / 2 - u * (view.nWidth * 0.5) / (half * view.fAspect);
    py = view.nHeight / 2 + t * (view.nHeight * 0.5) / half;
    return true;
}

// A function of the toolkit's GTK, looked up in the running program (the tests build
// without GTK's headers).
template <typename Fn>
Fn Gtk(const char* name)
{
    return reinterpret_cast<Fn>(::dlsym(RTLD_DEFAULT, name));
}

} // namespace

bool PickedSquare(const CScene& scene, wxPoint p, int& x, int& y)
{
    const Vec3 point = kcscene::ScreenToWorld(scene, p.x, p.y);
    return scene.m_Board.PickSquare(point, scene.m_ptEye, x, y);
}

wxPoint SquarePixel(const CScene& scene, int x, int y)
{
    const V c0 = GridCorner(scene, x, y);
    const V c1 = GridCorner(scene, x + 1, y);
    const V c2 = GridCorner(scene, x + 1, y + 1);
    const V c3 = GridCorner(scene, x, y + 1);
    const V centre = (c0 + c1 + c2 + c3) * 0.25;
    // A quarter of the way from the centre towards the middle of one edge.
    const V aim = centre + ((c0 + c1) * 0.5 - centre) * 0.25;

    double px = 0;
    double py = 0;
    if (!ProjectToWindow(kcscene::ViewportOf(scene), aim, px, py))
        return wxPoint(-1, -1);
    const wxPoint guess(static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)));
    for (int radius = 0; radius <= 3; ++radius)
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                const wxPoint p(guess.x + dx, guess.y + dy);
                int sx = -1;
                int sy = -1;
                if (PickedSquare(scene, p, sx, sy) && sx == x && sy == y)
                    return p;
            }
    return wxPoint(-1, -1);
}

void ClickCanvas(wxWindow* canvas, wxPoint p)
{
    // A second press near the first one within the double-click time arrives as a double
    // click; these clicks stay plain presses: give such a click a pause first.
    static wxPoint s_last(-100, -100);
    static auto s_lastTime = std::chrono::steady_clock::time_point();
    const wxPoint screen = canvas->ClientToScreen(p);
    const auto sinceLast = std::chrono::steady_clock::now() - s_lastTime;
    if (std::abs(screen.x - s_last.x) <= kDoubleClickDistance && std::abs(screen.y - s_last.y) <= kDoubleClickDistance &&
        sinceLast < std::chrono::milliseconds(kDoubleClickMs))
        Pump(kDoubleClickMs - static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceLast).count()));

    wxUIActionSimulator mouse;
    mouse.MouseMove(screen);
    Pump(30);
    mouse.MouseClick(wxMOUSE_BTN_LEFT);
    s_last = screen;
    s_lastTime = std::chrono::steady_clock::now();
    Pump(30);
}

void ClickToolButton(wxToolBar* bar, int wxId)
{
    ASSERT_NE(bar, nullptr);
    const int pos = bar->GetToolPos(wxId);
    ASSERT_GE(pos, 0) << "no button " << wxId;
    using NthItem = void* (*)(void*, int);
    using Translate = int (*)(void*, void*, int, int, int*, int*);
    using Size = int (*)(void*);
    using Toplevel = void* (*)(void*);
    using Window = void* (*)(void*);
    using Origin = int (*)(void*, int*, int*);
    const auto nthItem = Gtk<NthItem>("gtk_toolbar_get_nth_item");
    const auto translate = Gtk<Translate>("gtk_widget_translate_coordinates");
    const auto width = Gtk<Size>("gtk_widget_get_allocated_width");
    const auto height = Gtk<Size>("gtk_widget_get_allocated_height");
    const auto toplevel = Gtk<Toplevel>("gtk_widget_get_toplevel");
    const auto window = Gtk<Window>("gtk_widget_get_window");
    const auto origin = Gtk<Origin>("gdk_window_get_origin");
    ASSERT_TRUE(nthItem && translate && width && height && toplevel && window && origin);

    // The button's centre in its top-level window, and that window on the screen.
    void* item = nthItem(bar->GTKGetToolbar(), pos);
    ASSERT_NE(item, nullptr);
    void* top = toplevel(item);
    int x = 0;
    int y = 0;
    ASSERT_TRUE(translate(item, top, width(item) / 2, height(item) / 2, &x, &y));
    int ox = 0;
    int oy = 0;
    origin(window(top), &ox, &oy);

    wxUIActionSimulator mouse;
    mouse.MouseMove(wxPoint(ox + x, oy + y));
    Pump(30);
    mouse.MouseClick(wxMOUSE_BTN_LEFT);
    Pump(30);
}

bool PixelsAcrossCorner(const CScene& scene, int ax, int ay, int bx, int by, wxPoint& pa, wxPoint& pb)
{
    if (std::abs(ax - bx) != 1 || std::abs(ay - by) != 1)
        return false;
    double px = 0;
    double py = 0;
    if (!ProjectToWindow(kcscene::ViewportOf(scene), GridCorner(scene, std::max(ax, bx), std::max(ay, by)), px, py))
        return false;
    const wxPoint corner(static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)));
    constexpr int kReach = 3;
    int best = kDoubleClickDistance;
    for (int ay2 = -kReach; ay2 <= kReach; ++ay2)
        for (int ax2 = -kReach; ax2 <= kReach; ++ax2) {
            const wxPoint a(corner.x + ax2, corner.y + ay2);
            int sx = -1;
            int sy = -1;
            if (!PickedSquare(scene, a, sx, sy) || sx != ax || sy != ay)
                continue;
            for (int by2 = -kReach; by2 <= kReach; ++by2)
                for (int bx2 = -kReach; bx2 <= kReach; ++bx2) {
                    const wxPoint b(corner.x + bx2, corner.y + by2);
                    const int apart = std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
                    if (apart >= best || !PickedSquare(scene, b, sx, sy) || sx != bx || sy != by)
                        continue;
                    best = apart;
                    pa = a;
                    pb = b;
                }
        }
    return best <= kDoubleClickNear;
}

void PressQuickly(wxWindow* canvas, const std::vector<wxPoint>& points)
{
    wxUIActionSimulator mouse;
    for (const wxPoint& p : points) {
        mouse.MouseMove(canvas->ClientToScreen(p));
        mouse.MouseClick(wxMOUSE_BTN_LEFT);
    }
}
