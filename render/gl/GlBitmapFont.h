// Bitmap fonts for OpenGL: one display list per character code, each drawing its glyph
// with glBitmap and moving the raster position on by the glyph's advance. A text is
// drawn by setting the raster position on the baseline and calling the lists of its
// bytes (glListBase + glCallLists with GL_UNSIGNED_BYTE).
//
// Glyphs come from FreeType; the font file is found through fontconfig, so a face
// named "Arial" resolves to its metric-compatible family. Bytes are characters of the
// program's code page (render/gl/CodePage.h). Everything works in any current GL
// context, offscreen ones included; no window system is asked.
#pragma once

#include <GL/gl.h>

// A font as the Windows font interface describes one.
//  height > 0: the cell height in pixels (ascent + descent, as the font's Windows
//              metrics give them); height < 0: the character (em) height |height|;
//              height 0: a default of 16 pixels cell height.
//  weight:     0 to 1000, 0 meaning normal (400); 700 is bold.
struct GlFontDesc
{
    const char* face = "Arial";
    int height = 0;
    int weight = 0;
};

// Pixel metrics of a font made by UseFontBitmaps.
struct GlFontMetrics
{
    int ascent = 0;      // baseline to the top of the cell
    int descent = 0;     // baseline to the bottom of the cell
    int advance[256] = {};  // raster advance of each code's list (0 where none was made)
};

// Compiles the display lists listBase .. listBase + count - 1 with the glyphs of the
// codes first .. first + count - 1 (codes 0 to 255). A code that names no printable
// character gets an empty list that does not move the raster position. Needs a current
// GL context. False, with no list made, when the arguments are out of range or no
// usable font is found. metrics, when given, receives the font's metrics.
bool UseFontBitmaps(const GlFontDesc& font, int first, int count, GLuint listBase,
                    GlFontMetrics* metrics = nullptr);

// One font of the glyphs 0 to 254 on display lists of its own. The lists belong to the
// GL context that was current at Create; the object never deletes them by itself
// (they go with the context): Delete does, in that context.
class GlBitmapFont
{
public:
    static constexpr int kGlyphCount = 255;

    // Takes fresh lists from glGenLists and fills them (256 lists: the glyphs 0 to
    // 254 and an empty one for byte 255). A font made before is deleted first. False
    // when no list or no font could be had; the font is then empty and draws nothing.
    bool Create(const char* face, int height, int weight);
    bool Create(const GlFontDesc& desc) { return Create(desc.face, desc.height, desc.weight); }
    void Delete();

    bool IsCreated() const { return m_nBase != 0; }
    // The list base that makes byte c call glyph c's list; 0 when there is no font.
    GLuint GetListBase() const { return m_nBase; }

    // Sets the list base and calls the lists of the text's bytes at the current
    // raster position. An empty font or a null text draws nothing.
    void Draw(const char* text) const;

    // Sum of the advances of the text's bytes, in pixels.
    int GetTextWidth(const char* text) const;
    const GlFontMetrics& GetMetrics() const { return m_metrics; }

private:
    static constexpr int kListCount = 256;
    GLuint m_nBase = 0;
    GlFontMetrics m_metrics;
};
