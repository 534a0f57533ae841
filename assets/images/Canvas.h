// A small vector canvas: shapes given as signed distance functions (negative inside),
// filled with supersampled coverage into colour plus coverage (alpha).
#pragma once

#include <functional>
#include <vector>

#include "Image.h"

using Shape = std::function<double(double x, double y)>;

class Canvas
{
public:
    Canvas(int w, int h) : m_colour(w, h), m_alpha(static_cast<size_t>(w) * h, 0.0) {}

    // Paints colour over what is there, where the shape covers.
    void Fill(const Shape& shape, V3 colour, double opacity = 1.0);
    // The same with a colour that varies over the picture.
    void Fill(const Shape& shape, const std::function<V3(double x, double y)>& colour, double opacity = 1.0);
    // A filled shape with a darker rim of the given width.
    void FillOutlined(const Shape& shape, V3 fill, V3 rim, double rimWidth = 0.9);

    int Width() const { return m_colour.width; }
    int Height() const { return m_colour.height; }
    const Image& Colour() const { return m_colour; }
    double Alpha(int x, int y) const { return m_alpha[static_cast<size_t>(y) * m_colour.width + x]; }

    // The picture over a plain background.
    Image Over(V3 background) const;
    // For a colour-keyed bitmap: pixels covered less than the threshold become the key
    // colour exactly; the others are the picture over the given background.
    Bytes8 Keyed(V3 background, uint8_t keyR, uint8_t keyG, uint8_t keyB, double threshold = 0.4) const;

private:
    Image m_colour;  // not premultiplied
    std::vector<double> m_alpha;
};

// Shapes, in pixel units with (0, 0) the top-left corner of the picture.
Shape Circle(double cx, double cy, double r);
Shape Ellipse(double cx, double cy, double rx, double ry);
Shape Box(double x0, double y0, double x1, double y1, double radius = 0.0);
Shape Segment(double x0, double y0, double x1, double y1, double halfWidth);
Shape Polygon(std::vector<std::pair<double, double>> points);
// A ring between radii r - halfWidth and r + halfWidth, from angle a0 to a1 (radians,
// y down, so positive angles turn clockwise on screen).
Shape Arc(double cx, double cy, double r, double halfWidth, double a0, double a1);
Shape Union(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
Shape Grow(Shape a, double by);
