/*
 * Wraps an OSMesa software context that draws into a CPU-side RGBA buffer owned by OffscreenGL, so
 * tests can render without a display and read pixels straight from memory. The constructor checks
 * that gl* symbols resolve to OSMesa, sizes the buffer and binds it with MakeCurrent. Every reader
 * calls glFinish first so that pending drawing has landed in m_buffer. Readers turn the buffer's
 * bottom-up rows into the top-down window coordinates that tests use, and SavePng passes ReadRgb's
 * rows to WritePng at an ArtifactPath.
 */
#include "OffscreenGL.h"

#include <GL/osmesa.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "PngWriter.h"

#ifndef KC_ARTIFACT_DIR
#define KC_ARTIFACT_DIR "artifacts"
#endif

bool Near(const Rgb& a, const Rgb& b, int tolerance)
{
    // Channels promote to int, so a difference such as 10 - 250 is -240 before abs rather than a
    // wrapped byte.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

std::string ToString(const Rgb& c)
{
    // Gives e.g. (255, 0, 10) for r 255, g 0, b 10; the channels reach to_string as ints, not as
    // characters.
    std::string text = "(";
    text += std::to_string(c.r);
    text += ", ";
    text += std::to_string(c.g);
    text += ", ";
    text += std::to_string(c.b);
    text += ")";
    return text;
}

namespace {

// Every gl* call of the process, GLU's included, must reach OSMesa: a libGL loaded
// ahead of it would take the calls and draw nothing without a window.
bool GlCallsReachOSMesa()
{
    Dl_info info{};
    // Looks the symbol up across every loaded object, then asks which file defines it; the test
    // only checks whether that file's path contains OSMesa.
    void* symbol = dlsym(RTLD_DEFAULT, "glTexImage2D");
    if (symbol && dladdr(symbol, &info) && info.dli_fname && std::strstr(info.dli_fname, "OSMesa"))
        return true;
    std::fprintf(stderr, "OffscreenGL: gl* resolves to %s, not OSMesa; link OSMesa and not libGL\n",
                 info.dli_fname ? info.dli_fname : "nothing");
    return false;
}

}  // namespace

OffscreenGL::OffscreenGL(int width, int height) : m_width(width), m_height(height)
{
    // On a bad size or a foreign GL the context stays null, IsValid reports false, and the buffer
    // stays empty.
    if (width <= 0 || height <= 0 || !GlCallsReachOSMesa())
        return;
    // The buffer must exist before MakeCurrent because OSMesa draws straight into its memory;
    // resizing it afterwards would leave OSMesa pointing at freed storage.
    m_buffer.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    m_context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 8, 0, nullptr);
    if (m_context && MakeCurrent()) {
        glViewport(0, 0, width, height);
    } else if (m_context) {
        OSMesaDestroyContext(static_cast<OSMesaContext>(m_context));
        m_context = nullptr;
    }
}

OffscreenGL::~OffscreenGL()
{
    if (m_context)
        OSMesaDestroyContext(static_cast<OSMesaContext>(m_context));
}

bool OffscreenGL::MakeCurrent()
{
    return m_context && OSMesaMakeCurrent(static_cast<OSMesaContext>(m_context), m_buffer.data(),
                                          GL_UNSIGNED_BYTE, m_width, m_height);
}

Rgb OffscreenGL::PixelAt(int x, int y)
{
    glFinish();
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return {};
    // Example: with a height of 4, window row 0 is buffer row 3.
    const size_t row = static_cast<size_t>(m_height - 1 - y);  // the buffer's first row is the bottom
    const uint8_t* p = &m_buffer[(row * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2]};
}

std::vector<uint8_t> OffscreenGL::ReadRgb()
{
    glFinish();
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 3);
    for (int y = 0; y < m_height; ++y) {
        const size_t row = static_cast<size_t>(m_height - 1 - y);
        for (int x = 0; x < m_width; ++x) {
            const uint8_t* p = &m_buffer[(row * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4];
            rgb.insert(rgb.end(), p, p + 3);
        }
    }
    return rgb;
}

PixelRect OffscreenGL::BoundsOfNot(const Rgb& background, int tolerance)
{
    glFinish();
    // x1 at -1 marks that no pixel has differed yet; the minimums start past the buffer so the
    // first differing pixel sets them.
    int x0 = m_width, y0 = m_height, x1 = -1, y1 = -1;
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            if (!Near(PixelAt(x, y), background, tolerance)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0)
        return {};
    // Example: differing pixels at (2,3) and (5,1) give x 2, y 1, w 4, h 3.
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

int OffscreenGL::CountNear(const PixelRect& rect, const Rgb& colour, int tolerance)
{
    glFinish();
    int n = 0;
    // Parts of rect outside the buffer are skipped, so they add nothing to the count.
    for (int y = rect.y; y < rect.y + rect.h; ++y)
        for (int x = rect.x; x < rect.x + rect.w; ++x)
            if (x >= 0 && y >= 0 && x < m_width && y < m_height && Near(PixelAt(x, y), colour, tolerance))
                ++n;
    return n;
}

bool OffscreenGL::SavePng(const std::string& name)
{
    return WritePng(ArtifactPath(name), ReadRgb(), m_width, m_height);
}

std::string ArtifactPath(const std::string& name)
{
    std::error_code ec;
    // Errors are swallowed here; a folder that cannot be made shows up later as a failed write in
    // the caller.
    std::filesystem::create_directories(KC_ARTIFACT_DIR, ec);
    return (std::filesystem::path(KC_ARTIFACT_DIR) / name).string();
}
