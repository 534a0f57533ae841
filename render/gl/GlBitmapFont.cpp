/*
 * Turns a font file chosen by fontconfig into OpenGL display lists through FreeType.
 * UseFontBitmaps matches the file, opens a FontFace and sizes it by the Windows height rule. It
 * then renders each code's glyph as a one-bit bitmap that CompileGlyph compiles into a list, and
 * records each advance in the metrics. GlBitmapFont wraps one set of 256 lists, fills the last one
 * itself, and measures text from the recorded advances without touching GL.
 */
#include "render/gl/GlBitmapFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstring>
#include <vector>

#include "render/gl/CodePage.h"
#include "render/gl/FontMatch.h"

namespace {

constexpr double kDefaultCellHeight = 16.0;
// Sides beyond this are not a text font; refuse them rather than allocate for them.
constexpr double kMaxEmPixels = 1024.0;

// A FreeType library and one face, released together.
class FontFace
{
public:
    // The face is released before the library that owns it; a failed Open leaves its pointer null,
    // so nothing is freed that was never made.
    ~FontFace()
    {
        if (m_face)
            FT_Done_Face(m_face);
        if (m_library)
            FT_Done_FreeType(m_library);
    }

    bool Open(const FontFileMatch& file)
    {
        if (FT_Init_FreeType(&m_library) != 0) {
            m_library = nullptr;
            return false;
        }
        if (FT_New_Face(m_library, file.path.c_str(), file.index, &m_face) != 0) {
            m_face = nullptr;
            return false;
        }
        m_embolden = file.embolden;
        // A face is kept only if it is scalable and has a Unicode charmap, because Render looks
        // glyphs up by Unicode character.
        return FT_IS_SCALABLE(m_face) && FT_Select_Charmap(m_face, FT_ENCODING_UNICODE) == 0;
    }

    // Sizes the face by the Windows meaning of a font height; fills ascent and descent.
    bool SetHeight(int height, GlFontMetrics& metrics)
    {
        // A face that reports no units per em is treated as having 2048.
        const double upem = m_face->units_per_EM > 0 ? m_face->units_per_EM : 2048.0;
        double cellAscent = m_face->ascender;
        double cellDescent = -static_cast<double>(m_face->descender);
        // The OS/2 table's Windows ascent and descent define the cell when the table is present
        // and their sum is above zero; otherwise the face's ascender and descender do.
        if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_OS2));
            os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
            cellAscent = os2->usWinAscent;
            cellDescent = os2->usWinDescent;
        }
        const double cell = cellAscent + cellDescent;
        if (cell <= 0)
            return false;

        double em;
        // Example: height 20 with a cell of 2300 units on 2048 units per em gives an em of 20 ×
        // 2048 / 2300 ≈ 17.8 pixels, while height -20 gives 20 pixels directly.
        if (height > 0)
            em = height * upem / cell;
        else if (height < 0)
            em = -static_cast<double>(height);
        else
            em = kDefaultCellHeight * upem / cell;
        if (!(em > 0) || em > kMaxEmPixels)
            return false;

        // The size is given in 26.6 fixed point at 72 dpi, so points equal pixels: 17.8 pixels
        // becomes 1140.
        if (FT_Set_Char_Size(m_face, 0, static_cast<FT_F26Dot6>(std::lround(em * 64.0)), 72, 72) != 0)
            return false;
        // Ascent and descent are scaled and rounded separately, so their sum can differ from the
        // cell height by one pixel.
        metrics.ascent = static_cast<int>(std::lround(cellAscent * em / upem));
        metrics.descent = static_cast<int>(std::lround(cellDescent * em / upem));
        return true;
    }

    // Renders the character as a one-bit bitmap; the slot holds it afterwards.
    FT_GlyphSlot Render(char32_t ch)
    {
        // A character the face lacks gets glyph index 0, the face's missing-glyph shape.
        const FT_UInt index = FT_Get_Char_Index(m_face, ch);
        if (FT_Load_Glyph(m_face, index, FT_LOAD_TARGET_MONO) != 0)
            return nullptr;
        // Emboldening comes between loading and rendering, so the widened outline is what becomes
        // the bitmap.
        if (m_embolden)
            FT_GlyphSlot_Embolden(m_face->glyph);
        if (FT_Render_Glyph(m_face->glyph, FT_RENDER_MODE_MONO) != 0)
            return nullptr;
        // Only a one-bit bitmap matches the byte packing that CompileGlyph copies, so any other
        // mode is refused.
        if (m_face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
            return nullptr;
        return m_face->glyph;
    }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
    bool m_embolden = false;
};

// Compiles one list: the glyph's rows turned bottom row first, tightly packed.
void CompileGlyph(GLuint list, const FT_GlyphSlot slot, std::vector<GLubyte>& rows, int& advance)
{
    const FT_Bitmap& bitmap = slot->bitmap;
    const int width = static_cast<int>(bitmap.width);
    const int height = static_cast<int>(bitmap.rows);
    // rowBytes is the packed width (a 10-pixel row needs 2 bytes), whereas pitch may be larger
    // through FreeType's row padding.
    const int rowBytes = (width + 7) / 8;
    const int pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
    // The advance is in 26.6 fixed point; adding 32 before the shift rounds to the nearest pixel,
    // so 9.5 pixels (608) becomes 10.
    advance = static_cast<int>((slot->advance.x + 32) >> 6);

    rows.assign(static_cast<size_t>(rowBytes) * static_cast<size_t>(height), 0);
    // glBitmap takes its rows bottom first, so FreeType's top row lands at height - 1; with a null
    // buffer the rows stay zero.
    for (int r = 0; r < height && bitmap.buffer; ++r) {
        // FreeType's row 0 is the top; a negative pitch stores the rows bottom-up.
        const int source = bitmap.pitch < 0 ? height - 1 - r : r;
        std::memcpy(&rows[static_cast<size_t>(height - 1 - r) * static_cast<size_t>(rowBytes)],
                    bitmap.buffer + static_cast<ptrdiff_t>(source) * pitch, static_cast<size_t>(rowBytes));
    }

    glNewList(list, GL_COMPILE);
    // An empty glyph such as a space still gets a zero-sized glBitmap, so its list moves the
    // raster position by the advance.
    if (width > 0 && height > 0) {
        // The raster position is the glyph's origin on the baseline.
        glBitmap(width, height, static_cast<GLfloat>(-slot->bitmap_left),
                 static_cast<GLfloat>(height - slot->bitmap_top), static_cast<GLfloat>(advance), 0.0f,
                 rows.data());
    } else {
        glBitmap(0, 0, 0.0f, 0.0f, static_cast<GLfloat>(advance), 0.0f, nullptr);
    }
    glEndList();
}

// Used for codes with no character or no rendered glyph; their advance entry stays 0.
void CompileEmpty(GLuint list)
{
    glNewList(list, GL_COMPILE);
    glEndList();
}

}  // namespace

bool UseFontBitmaps(const GlFontDesc& font, int first, int count, GLuint listBase, GlFontMetrics* metrics)
{
    // Codes must lie within 0 to 255, and 0 is never a valid list base.
    if (first < 0 || count <= 0 || first + count > 256 || listBase == 0)
        return false;

    FontFileMatch file;
    if (!MatchFontFile(font.face, font.weight, file))
        return false;
    FontFace face;
    GlFontMetrics found;
    if (!face.Open(file) || !face.SetHeight(font.height, found))
        return false;

    // The unpack state is saved and set to tightly packed, most significant bit first, so the rows
    // built by CompileGlyph are read as laid out; glPopClientAttrib restores the caller's state.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);

    std::vector<GLubyte> rows;
    for (int i = 0; i < count; ++i) {
        const int code = first + i;
        const GLuint list = listBase + static_cast<GLuint>(i);
        const char32_t ch = CodePageToUnicode(static_cast<unsigned char>(code));
        // A code the code page leaves without a character is never rendered.
        FT_GlyphSlot slot = ch ? face.Render(ch) : nullptr;
        // The advance is stored under the code, not the list offset, so the metrics line up with
        // the bytes of a text.
        if (slot)
            CompileGlyph(list, slot, rows, found.advance[code]);
        else
            CompileEmpty(list);
    }

    glPopClientAttrib();
    // The metrics are copied out only after every list has been compiled.
    if (metrics)
        *metrics = found;
    return true;
}

bool GlBitmapFont::Create(const char* face, int height, int weight)
{
    Delete();
    // glGenLists returns 0 when it cannot reserve 256 consecutive names.
    const GLuint base = glGenLists(kListCount);
    if (base == 0)
        return false;
    GlFontDesc desc;
    desc.face = face;
    desc.height = height;
    desc.weight = weight;
    // On failure the whole range is freed and the metrics are reset, so the object is left empty
    // rather than half-built.
    if (!UseFontBitmaps(desc, 0, kGlyphCount, base, &m_metrics)) {
        glDeleteLists(base, kListCount);
        m_metrics = GlFontMetrics();
        return false;
    }
    // Byte 255 has no glyph of its own: its list exists and draws nothing.
    glNewList(base + kGlyphCount, GL_COMPILE);
    glEndList();
    // m_nBase is set last, so IsCreated stays false on every failure path above.
    m_nBase = base;
    return true;
}

void GlBitmapFont::Delete()
{
    // Deleting an empty font only resets the metrics.
    if (m_nBase != 0)
        glDeleteLists(m_nBase, kListCount);
    m_nBase = 0;
    m_metrics = GlFontMetrics();
}

void GlBitmapFont::Draw(const char* text) const
{
    if (m_nBase == 0 || !text)
        return;
    const size_t length = std::strlen(text);
    if (length == 0)
        return;
    // glCallLists adds the list base to each byte, so byte 65 calls list m_nBase + 65.
    glListBase(m_nBase);
    glCallLists(static_cast<GLsizei>(length), GL_UNSIGNED_BYTE, text);
}

int GlBitmapFont::GetTextWidth(const char* text) const
{
    int width = 0;
    // A null text gives 0; bytes are taken as unsigned, so codes above 127 index the table rather
    // than going negative.
    for (const char* p = text; p && *p; ++p)
        width += m_metrics.advance[static_cast<unsigned char>(*p)];
    return width;
}
