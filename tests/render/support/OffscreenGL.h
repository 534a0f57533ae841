// An offscreen OpenGL context for tests (OSMesa, Mesa's software renderer): no display
// needed. A test executable that uses it links OSMesa for every gl* call and must not
// link libGL as well.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rgb
{
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// Whether every channel of a lies within tolerance of b's.
bool Near(const Rgb& a, const Rgb& b, int tolerance);
std::string ToString(const Rgb& c);

// A rectangle of window pixels, y counted from the top; empty when w or h is 0.
struct PixelRect
{
    int x = 0, y = 0, w = 0, h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
};

class OffscreenGL
{
public:
    // Makes an RGBA context of the given size with a 24-bit depth and an 8-bit stencil
    // buffer, and makes it current with the viewport over the whole buffer.
    OffscreenGL(int width, int height);
    ~OffscreenGL();
    OffscreenGL(const OffscreenGL&) = delete;
    OffscreenGL& operator=(const OffscreenGL&) = delete;

    bool IsValid() const { return m_context != nullptr; }
    bool MakeCurrent();
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Finishes drawing, then reads the pixel at the window point (x, y), y counted from
    // the top as in window coordinates. Outside the buffer: black.
    Rgb PixelAt(int x, int y);
    // The whole buffer as RGB rows, top row first.
    std::vector<uint8_t> ReadRgb();
    // The smallest rectangle holding every pixel that differs from `background` by
    // more than tolerance; empty when there is none.
    PixelRect BoundsOfNot(const Rgb& background, int tolerance = 0);
    // How many pixels of the rectangle lie within tolerance of the colour.
    int CountNear(const PixelRect& rect, const Rgb& colour, int tolerance);

    // Saves the buffer as a PNG under the artifact folder (see ArtifactPath).
    bool SavePng(const std::string& name);

private:
    void* m_context = nullptr;
    std::vector<uint8_t> m_buffer;  // RGBA, bottom row first
    int m_width = 0;
    int m_height = 0;
};

// The path of a test artifact: <build folder>/artifacts/<name>; the folder is made.
std::string ArtifactPath(const std::string& name);
