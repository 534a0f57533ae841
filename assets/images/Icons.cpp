/*
 * Draws the toolbar's button pictures and the program icon with Canvas. Each button is a function
 * that paints onto a 16 x 15 canvas in pixel coordinates. kButtons lists these functions in the
 * order of the strip. MakeToolbarStrip runs each one on a fresh canvas, keys the result against a
 * light grey with magenta as the key, and copies it into its slot of one wide strip. MakeAppIcon
 * draws in a 32-unit design space that is scaled by size / 32, so the icon can be made at any
 * size.
 */
#include "Icons.h"

#include <cmath>

#include "Canvas.h"

namespace {

// Each colour has a darker partner that serves as its rim in FillOutlined.
const V3 kInk = Rgb(40, 44, 56);
const V3 kBlue = Rgb(52, 110, 200);
const V3 kDarkBlue = Rgb(24, 60, 130);
const V3 kGreen = Rgb(48, 160, 72);
const V3 kDarkGreen = Rgb(20, 90, 40);
const V3 kRed = Rgb(210, 44, 40);
const V3 kDarkRed = Rgb(120, 20, 20);
const V3 kGold = Rgb(240, 190, 60);
// What partly covered pixels are blended with: a light toolbar.
const V3 kToolbarGrey = Rgb(236, 236, 236);

using Draw = void (*)(Canvas&);

void NewGame(Canvas& c)
{
    // The page has its top-right corner cut off; the next call fills that corner as a separate
    // folded triangle with a thinner rim.
    Shape page = Polygon({{2.5, 0.5}, {9.5, 0.5}, {13.5, 4.5}, {13.5, 14.5}, {2.5, 14.5}});
    c.FillOutlined(page, Rgb(252, 252, 252), kInk);
    c.FillOutlined(Polygon({{9.5, 0.5}, {9.5, 4.5}, {13.5, 4.5}}), Rgb(210, 214, 222), kInk, 0.7);
    c.FillOutlined(Circle(8, 9.5, 3.2), kRed, kDarkRed, 0.8);
}

void OpenGame(Canvas& c)
{
    c.FillOutlined(Polygon({{0.5, 2.5}, {5.5, 2.5}, {7, 4}, {13.5, 4}, {13.5, 13.5}, {0.5, 13.5}}), Rgb(220, 170, 60),
                   Rgb(120, 80, 20));
    // The lower, wider polygon is painted after the back, so it covers it as the front flap.
    c.FillOutlined(Polygon({{3, 7}, {15.5, 7}, {13.5, 13.5}, {0.5, 13.5}}), Rgb(250, 210, 100), Rgb(120, 80, 20));
}

void SaveGame(Canvas& c)
{
    // A rounded blue body with a light label at the top and a grey shutter below, plus a dark slot
    // in the shutter.
    c.FillOutlined(Box(1, 1, 15, 14.5, 1.2), kBlue, kDarkBlue);
    c.Fill(Box(4, 1.8, 12, 6.5), Rgb(245, 245, 250));
    c.Fill(Box(5, 9, 11, 14), Rgb(170, 180, 195));
    c.Fill(Box(9, 10, 10.3, 13), kDarkBlue);
}

// The tip is at (x0, cy) and the base is the vertical line at x1, running from cy - h to cy + h.
// With x0 < x1 the triangle points left, and with x0 > x1 it points right.
void Triangle(Canvas& c, double x0, double x1, double cy, double h, V3 fill, V3 rim)
{
    c.FillOutlined(Polygon({{x0, cy}, {x1, cy - h}, {x1, cy + h}}), fill, rim, 0.8);
}

void GoToStart(Canvas& c)
{
    // A bar at the left with two left-pointing triangles; GoToEnd below is the same picture
    // mirrored.
    c.FillOutlined(Box(1.5, 2.5, 4, 12.5), kBlue, kDarkBlue, 0.8);
    Triangle(c, 3.5, 9.5, 7.5, 5, kBlue, kDarkBlue);
    Triangle(c, 8.5, 14.5, 7.5, 5, kBlue, kDarkBlue);
}

void GoToEnd(Canvas& c)
{
    c.FillOutlined(Box(12, 2.5, 14.5, 12.5), kBlue, kDarkBlue, 0.8);
    Triangle(c, 12.5, 6.5, 7.5, 5, kBlue, kDarkBlue);
    Triangle(c, 7.5, 1.5, 7.5, 5, kBlue, kDarkBlue);
}

// A bent arrow; mirrored for Redo.
void BentArrow(Canvas& c, bool mirror)
{
    // Mirrors about x = 8, the middle of the 16-pixel-wide button.
    auto X = [mirror](double x) { return mirror ? 16.0 - x : x; };
    // The Arc has centre y 9.25 and radius 3.75, so its ends are at y 5.5 and y 13, where the two
    // straight segments join it. From -pi/2 to pi/2 it bends through angle 0, on the right; the
    // mirrored sweep from pi/2 to 3 pi/2 bends through pi, on the left.
    Shape shaft = Union(Segment(X(5), 5.5, X(9), 5.5, 1.4),
                        Union(Arc(X(9), 9.25, 3.75, 1.4, mirror ? M_PI / 2 : -M_PI / 2, mirror ? 3 * M_PI / 2 : M_PI / 2),
                              Segment(X(9), 13, X(5.5), 13, 1.4)));
    // The head's tip is at x 0.8, or at x 15.2 when mirrored.
    Shape head = Polygon({{X(0.8), 5.5}, {X(6.2), 0.6}, {X(6.2), 10.4}});
    Shape arrow = Union(shaft, head);
    // The parts are joined before outlining, so one rim goes round the whole arrow and none runs
    // between the shaft and the head.
    c.FillOutlined(arrow, kBlue, kDarkBlue, 0.8);
}

void Undo(Canvas& c) { BentArrow(c, false); }
void Redo(Canvas& c) { BentArrow(c, true); }

void Play(Canvas& c)
{
    c.FillOutlined(Polygon({{3.5, 1.5}, {13.5, 7.5}, {3.5, 13.5}}), kGreen, kDarkGreen);
}

void StopThinking(Canvas& c)
{
    std::vector<std::pair<double, double>> oct;
    for (int i = 0; i < 8; ++i) {
        // Offsetting the vertices by pi/8 puts flat edges at the top, bottom and sides.
        double a = M_PI / 8 + i * M_PI / 4;
        oct.push_back({8 + 7.2 * std::cos(a), 7.5 + 7.2 * std::sin(a)});
    }
    c.FillOutlined(Polygon(oct), kRed, kDarkRed);
    // A white bar across the middle of the octagon.
    c.Fill(Box(3.8, 6.2, 12.2, 8.8, 0.5), Rgb(255, 255, 255));
}

// A capsule of radius 2.9 minus a capsule of radius 1.2 on the same core segment, which makes a
// slot with a hole. With angle -pi/4 and y pointing down, dx is positive and dy is negative, so
// the link runs from lower left to upper right.
Shape Link(double cx, double cy, double angle)
{
    // A chain link: a rounded slot with a hole.
    double dx = std::cos(angle) * 2.6, dy = std::sin(angle) * 2.6;
    Shape outer = Segment(cx - dx, cy - dy, cx + dx, cy + dy, 2.9);
    Shape inner = Segment(cx - dx, cy - dy, cx + dx, cy + dy, 1.2);
    return Subtract(outer, inner);
}

void Connect(Canvas& c)
{
    // The two links sit on the same diagonal so that their ends overlap.
    c.FillOutlined(Link(5.2, 10, -M_PI / 4), kGreen, kDarkGreen, 0.8);
    c.FillOutlined(Link(10.8, 5, -M_PI / 4), kGreen, kDarkGreen, 0.8);
}

void CloseConnection(Canvas& c)
{
    c.FillOutlined(Link(4.3, 10.8, -M_PI / 4), Rgb(150, 150, 150), Rgb(80, 80, 80), 0.8);
    c.FillOutlined(Link(11.7, 4.2, -M_PI / 4), Rgb(150, 150, 150), Rgb(80, 80, 80), 0.8);
    Shape cross = Union(Segment(6, 5, 10.5, 10, 1.3), Segment(10.5, 5, 6, 10, 1.3));
    // Each arm has half width 1.3 plus the 0.5 growth, 1.8 in all. The cross is drawn last so it
    // lies over the links.
    c.FillOutlined(Grow(cross, 0.5), kRed, kDarkRed, 0.6);
}

void Chat(Canvas& c)
{
    // The rounded box and the tail are joined first so that they share one outline.
    Shape bubble = Union(Box(0.5, 1, 15.5, 11, 3), Polygon({{3.5, 9}, {8, 9}, {2.5, 14.5}}));
    c.FillOutlined(bubble, Rgb(252, 252, 252), kInk);
    for (double x : {4.8, 8.0, 11.2})
        c.Fill(Circle(x, 6, 1.1), kBlue);
}

// A checker piece seen from above at an angle: the lower ellipse at cy + height together with the
// box makes the side, then the top ellipse and a darker inner ellipse are painted over it. The
// order matters, since each layer covers part of the one before.
void Figure(Canvas& c, double cx, double cy, double rx, double ry, double height, V3 top, V3 side, V3 rim)
{
    Shape body = Union(Ellipse(cx, cy + height, rx, ry), Box(cx - rx, cy, cx + rx, cy + height));
    c.FillOutlined(body, side, rim, 0.7);
    c.FillOutlined(Ellipse(cx, cy, rx, ry), top, rim, 0.7);
    c.Fill(Ellipse(cx, cy, rx * 0.55, ry * 0.55), top * 0.8);
}

void StartGame(Canvas& c)
{
    // Scaling kDarkRed by 1.4 gives the side a shade between the rim and the top.
    Figure(c, 6.5, 5, 5.8, 2.8, 3.2, kRed, kDarkRed * 1.4, kDarkRed);
    c.FillOutlined(Polygon({{9, 7.5}, {15.5, 11}, {9, 14.5}}), kGreen, kDarkGreen, 0.8);
}

void RotateBoard(Canvas& c)
{
    // A small board turned on its corner...
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            // For i, j in 0..1 the centres are (8, 5.5), (10, 7.5), (6, 7.5) and (8, 9.5). Each
            // diamond reaches 2 from its centre, so the four touch edge to edge.
            double cx = 8 + (i - j) * 2.0, cy = 7.5 + (i + j - 1) * 2.0;
            Shape sq = Polygon({{cx, cy - 2}, {cx + 2, cy}, {cx, cy + 2}, {cx - 2, cy}});
            c.Fill(sq, (i + j) % 2 ? Rgb(214, 171, 123) : Rgb(120, 100, 110));
        }
    // ...and an arrow going round it.
    c.FillOutlined(Arc(8, 7.5, 6.2, 1.1, -M_PI * 0.15, M_PI * 1.35), kBlue, kDarkBlue, 0.6);
    double a = -M_PI * 0.15;
    // The arrowhead sits at the a0 end of the arc and points down.
    double hx = 8 + 6.2 * std::cos(a), hy = 7.5 + 6.2 * std::sin(a);
    c.FillOutlined(Polygon({{hx - 3, hy - 0.4}, {hx + 3, hy - 0.4}, {hx + 0.2, hy + 3.4}}), kBlue, kDarkBlue, 0.6);
}

void About(Canvas& c)
{
    // A blue disc with a white dot and a white bar.
    c.FillOutlined(Circle(8, 7.5, 7.1), kBlue, kDarkBlue);
    c.Fill(Circle(8, 4, 1.3), Rgb(255, 255, 255));
    c.Fill(Box(6.8, 6.2, 9.2, 12.2, 0.4), Rgb(255, 255, 255));
}

// The order must match the strip order given in the header, and the array must hold exactly
// kToolbarButtons entries.
const Draw kButtons[kToolbarButtons] = {NewGame, OpenGame,        SaveGame, GoToStart, Undo,      Play,
                                        Redo,    GoToEnd,         StopThinking, Connect, CloseConnection, Chat,
                                        StartGame, RotateBoard, About};

}  // namespace

Bytes8 MakeToolbarStrip()
{
    Bytes8 strip;
    strip.width = kButtonWidth * kToolbarButtons;
    strip.height = kButtonHeight;
    strip.rgb.resize(static_cast<size_t>(strip.width) * strip.height * 3);
    for (int b = 0; b < kToolbarButtons; ++b) {
        // A new canvas for each button, so no coverage carries over from the previous button.
        Canvas c(kButtonWidth, kButtonHeight);
        kButtons[b](c);
        // Keyed uses its default coverage threshold of 0.4.
        Bytes8 one = c.Keyed(kToolbarGrey, 255, 0, 255);
        // Byte (y, x) of button b goes to pixel y * strip.width + b * 16 + x. For b = 2, y = 1, x
        // = 0 that is pixel 240 + 32 = 272.
        for (int y = 0; y < kButtonHeight; ++y)
            for (int x = 0; x < kButtonWidth; ++x)
                for (int k = 0; k < 3; ++k)
                    strip.rgb[(static_cast<size_t>(y) * strip.width + b * kButtonWidth + x) * 3 + k] =
                        one.rgb[(static_cast<size_t>(y) * kButtonWidth + x) * 3 + k];
    }
    return strip;
}

Bytes8 MakeAppIcon(int size)
{
    // For example, size 48 gives s = 1.5, and every design coordinate below is multiplied by it.
    const double s = size / 32.0;
    Canvas c(size, size);
    // A tile of the board, four squares by four...
    Shape tile = Box(1 * s, 5 * s, 31 * s, 31 * s, 3 * s);
    c.Fill(tile, Rgb(90, 60, 40));
    // Four squares of 6.75 span 27 units, from 2.5 to 29.5. Intersecting them with the tile shrunk
    // by 1.2 units rounds the outer corners and leaves a brown border.
    const double x0 = 2.5 * s, y0 = 6.5 * s, q = 6.75 * s;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            c.Fill(Intersect(Box(x0 + i * q, y0 + j * q, x0 + (i + 1) * q, y0 + (j + 1) * q), Grow(tile, -1.2 * s)),
                   (i + j) % 2 ? Rgb(214, 171, 123) : Rgb(140, 123, 129));
    // ...with a crowned red king standing on it.
    auto figure = [&](double cy, V3 top, V3 side) {
        Shape body = Union(Ellipse(16 * s, cy + 4.5 * s, 10.5 * s, 4.2 * s), Box(5.5 * s, cy, 26.5 * s, cy + 4.5 * s));
        c.FillOutlined(body, side, kDarkRed, 0.9 * s);
        c.FillOutlined(Ellipse(16 * s, cy, 10.5 * s, 4.2 * s), top, kDarkRed, 0.9 * s);
        c.Fill(Ellipse(16 * s, cy, 6.5 * s, 2.6 * s), top * 0.78);
    };
    figure(17 * s, Rgb(225, 60, 50), Rgb(160, 30, 28));
    // The upper disc is drawn after the lower one, so it covers the lower disc's top.
    figure(11 * s, Rgb(235, 70, 56), Rgb(170, 34, 30));
    Shape crown = Polygon({{10 * s, 10.5 * s}, {10 * s, 3 * s}, {13 * s, 6.5 * s}, {16 * s, 1.5 * s}, {19 * s, 6.5 * s},
                           {22 * s, 3 * s}, {22 * s, 10.5 * s}});
    // The crown is drawn last so that it sits over the top disc.
    c.FillOutlined(crown, kGold, Rgb(140, 90, 20), 0.9 * s);
    return c.Keyed(kToolbarGrey, 255, 0, 255);
}
