/*
 * Rasterises shapes given as signed distance functions onto a canvas that keeps an unpremultiplied
 * colour and a separate coverage per pixel. Fill counts how many of 16 subpixel samples fall
 * inside a shape and composites that coverage over what is already there, so calls paint in order,
 * later ones on top. Over and Keyed read the result out: Over blends it onto a plain background,
 * and Keyed then turns weakly covered pixels into an exact key colour. The free functions return
 * shapes as closures, and Union, Subtract, Intersect and Grow combine or offset them by taking a
 * min or max of distances or by shifting them.
 */
#include "Canvas.h"

#include <cmath>

namespace {

// Samples per axis, so coverage moves in sixteenths.
constexpr int kSub = 4;  // 4 x 4 samples a pixel

}  // namespace

void Canvas::Fill(const Shape& shape, const std::function<V3(double, double)>& colour, double opacity)
{
    for (int y = 0; y < Height(); ++y)
        for (int x = 0; x < Width(); ++x) {
            int inside = 0;
            // Samples sit at subcell centres: sx 0 is at x + 0.125 and sx 3 is at x + 0.875.
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx)
                    if (shape(x + (sx + 0.5) / kSub, y + (sy + 0.5) / kSub) < 0)
                        ++inside;
            // A pixel with no sample inside keeps both its colour and its alpha exactly.
            if (!inside)
                continue;
            // For example, 12 of 16 samples at opacity 1 give a = 0.75.
            double a = opacity * inside / double(kSub * kSub);
            // The colour function is evaluated once, at the pixel centre, and not once per sample.
            V3 c = colour(x + 0.5, y + 0.5);
            size_t k = static_cast<size_t>(y) * Width() + x;
            double aOld = m_alpha[k];
            // The over rule: a = 0.75 over aOld = 0.5 gives 0.75 + 0.5 * 0.25 = 0.875.
            double aNew = a + aOld * (1 - a);
            // Colour is stored unpremultiplied, so new and old colours are weighted by their
            // shares of aNew and then divided by it. aNew is zero only when a and aOld are both
            // zero, and then the colour is simply c.
            m_colour.pixels[k] = aNew > 0 ? (c * a + m_colour.pixels[k] * (aOld * (1 - a))) / aNew : c;
            m_alpha[k] = aNew;
        }
}

void Canvas::Fill(const Shape& shape, V3 colour, double opacity)
{
    Fill(shape, [colour](double, double) { return colour; }, opacity);
}

void Canvas::FillOutlined(const Shape& shape, V3 fill, V3 rim, double rimWidth)
{
    // The rim colour covers the whole shape first, and the shape shrunk by rimWidth is painted
    // over it, which leaves a band rimWidth wide in the rim colour. Swapping the two calls would
    // hide the fill.
    Fill(shape, rim);
    Fill(Grow(shape, -rimWidth), fill);
}

Image Canvas::Over(V3 background) const
{
    Image out(Width(), Height());
    for (size_t k = 0; k < out.pixels.size(); ++k)
        out.pixels[k] = Mix(background, m_colour.pixels[k], m_alpha[k]);
    return out;
}

Bytes8 Canvas::Keyed(V3 background, uint8_t keyR, uint8_t keyG, uint8_t keyB, double threshold) const
{
    // Built without dither, so a colour always maps to the same bytes here.
    Bytes8 out = ToBytes(Over(background), false);
    for (int y = 0; y < Height(); ++y)
        for (int x = 0; x < Width(); ++x) {
            uint8_t* p = &out.rgb[(static_cast<size_t>(y) * Width() + x) * 3];
            // The test is on coverage and not on colour, so a pixel painted in the key colour is
            // kept unless its coverage is low.
            if (Alpha(x, y) < threshold) {
                p[0] = keyR;
                p[1] = keyG;
                p[2] = keyB;
            } else if (p[0] == keyR && p[1] == keyG && p[2] == keyB) {
                // When keyG is 255 the sum wraps to 0, which still differs from the key.
                p[1] = static_cast<uint8_t>(keyG + 1);  // never the key by accident
            }
        }
    return out;
}

Shape Circle(double cx, double cy, double r)
{
    // The exact distance to the circle, negative inside.
    return [=](double x, double y) { return std::hypot(x - cx, y - cy) - r; };
}

Shape Ellipse(double cx, double cy, double rx, double ry)
{
    return [=](double x, double y) {
        double k = std::hypot((x - cx) / rx, (y - cy) / ry);
        // Scaling by the smaller radius keeps the sign right everywhere, but the magnitude is
        // exact only when rx equals ry.
        return (k - 1.0) * std::min(rx, ry);
    };
}

Shape Box(double x0, double y0, double x1, double y1, double radius)
{
    return [=](double x, double y) {
        double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        // Half extents are shrunk by the radius, and the radius is subtracted again at the end,
        // which rounds the corners.
        double hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
        double dx = std::fabs(x - cx) - hx, dy = std::fabs(y - cy) - hy;
        double outside = std::hypot(std::max(dx, 0.0), std::max(dy, 0.0));
        // Outside, the hypot term gives the distance; inside it is zero and the max of dx and dy
        // gives the negative depth.
        return outside + std::min(std::max(dx, dy), 0.0) - radius;
    };
}

Shape Segment(double x0, double y0, double x1, double y1, double halfWidth)
{
    return [=](double x, double y) {
        double vx = x1 - x0, vy = y1 - y0;
        // Projects the point onto the segment and clamps the result to its ends, so the shape is a
        // capsule of the given half width.
        double t = std::clamp(((x - x0) * vx + (y - y0) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
        return std::hypot(x - (x0 + t * vx), y - (y0 + t * vy)) - halfWidth;
    };
}

Shape Polygon(std::vector<std::pair<double, double>> pts)
{
    return [pts](double x, double y) {
        double best = 1e9;
        bool inside = false;
        // j trails i, so the first pass handles the closing edge from the last point back to the
        // first.
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            auto [xi, yi] = pts[i];
            auto [xj, yj] = pts[j];
            // An even-odd crossing test that counts edges crossed by a ray from the point towards
            // +x.
            if (((yi > y) != (yj > y)) && (x < (xj - xi) * (y - yi) / (yj - yi) + xi))
                inside = !inside;
            double vx = xj - xi, vy = yj - yi;
            double t = std::clamp(((x - xi) * vx + (y - yi) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
            best = std::min(best, std::hypot(x - (xi + t * vx), y - (yi + t * vy)));
        }
        // The sign comes from the crossing parity and the magnitude from the nearest edge.
        return inside ? -best : best;
    };
}

Shape Arc(double cx, double cy, double r, double halfWidth, double a0, double a1)
{
    return [=](double x, double y) {
        // atan2 returns an angle in (-pi, pi].
        double a = std::atan2(y - cy, x - cx);
        // Bring the angle into [a0, a0 + 2 pi).
        while (a < a0)
            a += 2 * M_PI;
        while (a >= a0 + 2 * M_PI)
            a -= 2 * M_PI;
        // This treats the sweep as running from a0 up to a1. For example, with a0 = -pi/2 and a1 =
        // pi/2, a point at angle pi stays at pi, which is beyond a1, so it is measured to the end
        // caps.
        if (a <= a1)
            return std::fabs(std::hypot(x - cx, y - cy) - r) - halfWidth;
        // Outside the sweep: distance to the nearer end cap.
        double e0 = std::hypot(x - (cx + r * std::cos(a0)), y - (cy + r * std::sin(a0)));
        double e1 = std::hypot(x - (cx + r * std::cos(a1)), y - (cy + r * std::sin(a1)));
        return std::min(e0, e1) - halfWidth;
    };
}

Shape Union(Shape a, Shape b)
{
    // The min of the two distances: inside either shape means inside the union. Subtract and
    // Intersect use max the same way, so signs are right but distances away from the boundary are
    // only approximate.
    return [=](double x, double y) { return std::min(a(x, y), b(x, y)); };
}

Shape Subtract(Shape a, Shape b)
{
    return [=](double x, double y) { return std::max(a(x, y), -b(x, y)); };
}

Shape Intersect(Shape a, Shape b)
{
    return [=](double x, double y) { return std::max(a(x, y), b(x, y)); };
}

Shape Grow(Shape a, double by)
{
    // A positive by grows the shape outward and a negative one shrinks it.
    return [=](double x, double y) { return a(x, y) - by; };
}
