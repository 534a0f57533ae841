/*
 * Draws a line of text into an Image. A font file is found through fontconfig, the string is
 * rasterised with FreeType into a floating-point coverage mask, and the mask is blended over the
 * picture: first a softened, offset copy as the shadow, then the mask itself in the text colour.
 * RenderMask measures the string in one pass and draws it in a second, so the mask is sized before
 * any glyph is placed. DrawTextCentred places the mask from its width and from the ascent that
 * RenderMask reports. Each call loads the configuration, the library and the face afresh and
 * releases them before returning.
 */
#include "Text.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

// Returns the file of the best fontconfig match for the pattern, or an empty string when the
// configuration can't be loaded or the match names no file. The path is copied into the
// std::string before the match that owns it is destroyed.
std::string FindFont(const std::string& pattern)
{
    std::string file;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        return file;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (pat) {
        FcConfigSubstitute(config, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult result;
        FcPattern* match = FcFontMatch(config, pat, &result);
        if (match) {
            FcChar8* path = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
                file = reinterpret_cast<const char*>(path);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pat);
    }
    FcConfigDestroy(config);
    return file;
}

// Row-major coverage per pixel in [0, 1]; a holds width * height values.
struct Coverage
{
    int width = 0, height = 0;
    std::vector<double> a;
};

// Renders the text into a coverage mask; origin: baseline at row `ascent`.
bool RenderMask(const std::string& text, const TextStyle& style, Coverage& mask, int& ascent)
{
    std::string file = FindFont(style.font);
    if (file.empty())
        return false;
    FT_Library lib;
    if (FT_Init_FreeType(&lib))
        return false;
    FT_Face face;
    bool ok = false;
    if (!FT_New_Face(lib, file.c_str(), 0, &face)) {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::lround(style.pixelSize)));
        // Size metrics are 26.6 fixed point, so >> 6 gives whole pixels. The 2 extra rows above
        // and below leave room for bitmaps that reach past the nominal ascender and descender.
        ascent = static_cast<int>(face->size->metrics.ascender >> 6) + 2;
        // The descender is negative, so negating it gives the depth below the baseline.
        int descent = static_cast<int>(-(face->size->metrics.descender >> 6)) + 2;
        // First pass: the width.
        long pen = 0;
        FT_UInt prev = 0;
        // Each byte is looked up as its own character code, so a multi-byte UTF-8 character
        // becomes several lookups.
        for (unsigned char ch : text) {
            FT_UInt g = FT_Get_Char_Index(face, ch);
            // Kerning applies only between the last glyph that loaded and this one; prev is 0
            // before the first glyph.
            if (prev && FT_HAS_KERNING(face)) {
                FT_Vector k;
                FT_Get_Kerning(face, prev, g, FT_KERNING_DEFAULT, &k);
                pen += k.x;
            }
            // A glyph that fails to load adds no advance and leaves prev unchanged.
            if (FT_Load_Glyph(face, g, FT_LOAD_DEFAULT))
                continue;
            pen += face->glyph->advance.x;
            prev = g;
        }
        // The 8 spare pixels cover the 2-pixel left start of the second pass and bitmaps reaching
        // past the last advance. For example, a pen of 6400 (100 px) gives a mask 108 wide.
        mask.width = static_cast<int>(pen >> 6) + 8;
        mask.height = ascent + descent;
        mask.a.assign(static_cast<size_t>(mask.width) * mask.height, 0.0);
        // 2 << 6 is 2 pixels in 26.6, the left margin already counted in the width.
        pen = 2 << 6;
        prev = 0;
        for (unsigned char ch : text) {
            FT_UInt g = FT_Get_Char_Index(face, ch);
            if (prev && FT_HAS_KERNING(face)) {
                FT_Vector k;
                FT_Get_Kerning(face, prev, g, FT_KERNING_DEFAULT, &k);
                pen += k.x;
            }
            // The same kerning and advances as in the first pass place each glyph where the width
            // was measured.
            if (FT_Load_Glyph(face, g, FT_LOAD_DEFAULT) || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL))
                continue;
            const FT_Bitmap& bm = face->glyph->bitmap;
            int ox = static_cast<int>(pen >> 6) + face->glyph->bitmap_left;
            // bitmap_top is the height of the bitmap's top row above the baseline, so the mask's
            // baseline falls on row ascent.
            int oy = ascent - face->glyph->bitmap_top;
            for (unsigned r = 0; r < bm.rows; ++r)
                for (unsigned cidx = 0; cidx < bm.width; ++cidx) {
                    int x = ox + static_cast<int>(cidx), y = oy + static_cast<int>(r);
                    // Bitmap pixels that fall outside the mask are dropped.
                    if (x < 0 || y < 0 || x >= mask.width || y >= mask.height)
                        continue;
                    // Rows are addressed by pitch, the bitmap's row stride, and 8-bit grey is
                    // scaled to 0..1.
                    double v = bm.buffer[r * bm.pitch + cidx] / 255.0;
                    double& dst = mask.a[static_cast<size_t>(y) * mask.width + x];
                    // Where glyphs overlap, the larger coverage is kept rather than the sum, so no
                    // value exceeds 1.
                    dst = std::max(dst, v);
                }
            pen += face->glyph->advance.x;
            prev = g;
        }
        FT_Done_Face(face);
        ok = true;
    }
    FT_Done_FreeType(lib);
    return ok;
}

// Mixes colour into the image with weight coverage × opacity, with the mask's top-left at (left,
// top). Pixels off the image and pixels with zero coverage are left as they are.
void Blend(Image& img, const Coverage& mask, int left, int top, V3 colour, double opacity)
{
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) {
            int ix = left + x, iy = top + y;
            if (ix < 0 || iy < 0 || ix >= img.width || iy >= img.height)
                continue;
            double a = mask.a[static_cast<size_t>(y) * mask.width + x] * opacity;
            if (a > 0)
                img.At(ix, iy) = Mix(img.At(ix, iy), colour, a);
        }
}

}  // namespace

bool DrawTextCentred(Image& img, const std::string& text, double x, double y, const TextStyle& style)
{
    Coverage mask;
    int ascent = 0;
    if (!RenderMask(text, style, mask, ascent)) {
        std::fprintf(stderr, "warning: no font for \"%s\"; the title is left out\n", style.font.c_str());
        return false;
    }
    // The whole mask box is centred, margins included. For example, x = 200 with a mask 108 wide
    // gives left = 146.
    int left = static_cast<int>(std::lround(x - mask.width / 2.0));
    // y is the baseline, so subtracting ascent puts the mask's baseline row on y.
    int top = static_cast<int>(std::lround(y)) - ascent;
    if (style.shadowOffset > 0) {
        // A soft shadow: the mask spread a little.
        Coverage soft = mask;
        // Two passes of a 3×3 box average, scaled by 1.6 and capped at 1, spread and soften the
        // mask. The outermost rows and columns are never written, so they keep the mask's values.
        for (int pass = 0; pass < 2; ++pass) {
            // Reading from soft and writing to a copy keeps each pass working only on the previous
            // pass's values.
            Coverage next = soft;
            for (int yy = 1; yy + 1 < soft.height; ++yy)
                for (int xx = 1; xx + 1 < soft.width; ++xx) {
                    double s = 0;
                    for (int j = -1; j <= 1; ++j)
                        for (int i = -1; i <= 1; ++i)
                            s += soft.a[static_cast<size_t>(yy + j) * soft.width + xx + i];
                    // For example, a lone pixel of coverage 1 gives each of its neighbours 1/9 ×
                    // 1.6 ≈ 0.18 after one pass, while the inside of a full block stays at 1.
                    next.a[static_cast<size_t>(yy) * soft.width + xx] = std::min(1.0, s / 9.0 * 1.6);
                }
            soft = next;
        }
        int off = static_cast<int>(std::lround(style.shadowOffset));
        Blend(img, soft, left + off, top + off, style.shadow, style.shadowOpacity);
    }
    // The text is blended after the shadow so that it lies on top.
    Blend(img, mask, left, top, style.colour, 1.0);
    return true;
}
