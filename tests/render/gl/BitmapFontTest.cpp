// Bitmap fonts drawn offscreen: where the ink lands, how big it is, the code page.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "OffscreenGL.h"
#include "render/gl/CodePage.h"
#include "render/gl/FontMatch.h"
#include "render/gl/GlBitmapFont.h"

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 120;
const Rgb kBlack{0, 0, 0};
const Rgb kWhite{255, 255, 255};

class BitmapFontTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.IsValid());
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kWidth, 0, kHeight, -1, 1);  // window pixels, y up
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // Draws the text with its baseline origin at the window point (x, y from the bottom).
    void DrawAt(const GlBitmapFont& font, int x, int y, const char* text, const Rgb& colour = kWhite)
    {
        glColor3ub(colour.r, colour.g, colour.b);
        glRasterPos2i(x, y);
        font.Draw(text);
    }

    OffscreenGL m_gl{kWidth, kHeight};
};

TEST(FontMatch, ArialResolvesToItsMetricCompatibleFamily)
{
    struct Case
    {
        int weight;
        const char* file;
    };
    for (const Case& c : {Case{700, "LiberationSans-Bold.ttf"}, Case{400, "LiberationSans-Regular.ttf"},
                          Case{0, "LiberationSans-Regular.ttf"}}) {
        FontFileMatch match;
        ASSERT_TRUE(MatchFontFile("Arial", c.weight, match));
        EXPECT_NE(match.path.find(c.file), std::string::npos) << c.weight << ": " << match.path;
        EXPECT_FALSE(match.embolden);
    }
}

TEST_F(BitmapFontTest, ClockTextLandsOnItsBaselineWithTheCellHeightAsked)
{
    GlBitmapFont font;
    ASSERT_TRUE(font.Create("Arial", 30, 700));
    EXPECT_NE(font.GetListBase(), 0u);
    // A positive height is the cell height: ascent and descent add up to it.
    EXPECT_NEAR(font.GetMetrics().ascent + font.GetMetrics().descent, 30, 1);

    const char* text = "White 01:02:03";
    DrawAt(font, 10, 40, text);
    const PixelRect ink = m_gl.BoundsOfNot(kBlack);
    m_gl.SavePng("font_clock_text.png");
    ASSERT_FALSE(ink.Empty());

    // The text has no descenders: its lowest ink row is the baseline row, window row 40
    // from the bottom, that is row kHeight - 1 - 40 from the top.
    EXPECT_EQ(ink.y + ink.h - 1, kHeight - 1 - 40);
    // Capitals and digits of a 30-pixel cell stand about 19 pixels high.
    EXPECT_GE(ink.h, 17);
    EXPECT_LE(ink.h, 23);
    // The ink starts at the origin and ends within the advances of the text.
    EXPECT_GE(ink.x, 10);
    EXPECT_LE(ink.x, 12);
    const int width = font.GetTextWidth(text);
    EXPECT_LE(ink.x + ink.w, 10 + width + 1);
    EXPECT_GE(ink.x + ink.w, 10 + width - 6);
    // The ink is drawn in the current colour, untouched by anything else.
    EXPECT_GT(m_gl.CountNear(ink, kWhite, 0), 100);

    // The raster position moved on by exactly the text's advance.
    GLfloat raster[4];
    glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
    EXPECT_FLOAT_EQ(raster[0], static_cast<float>(10 + width));
    EXPECT_FLOAT_EQ(raster[1], 40.0f);
    font.Delete();
}

TEST_F(BitmapFontTest, HeightAndWeightScaleTheGlyphsAsWindowsFontsDo)
{
    GlBitmapFont small, large, regular;
    ASSERT_TRUE(small.Create("Arial", 20, 700));
    ASSERT_TRUE(large.Create("Arial", 30, 700));
    ASSERT_TRUE(regular.Create("Arial", 30, 400));
    // Three fonts, three separate ranges of lists.
    EXPECT_NE(small.GetListBase(), large.GetListBase());
    EXPECT_GE(large.GetListBase() > small.GetListBase() ? large.GetListBase() - small.GetListBase()
                                                         : small.GetListBase() - large.GetListBase(),
              256u);

    const char* text = "1. C3 - D4 : F6 - E5";
    const double ratio = static_cast<double>(large.GetTextWidth(text)) / small.GetTextWidth(text);
    EXPECT_NEAR(ratio, 1.5, 0.12);
    EXPECT_GT(large.GetTextWidth(text), regular.GetTextWidth(text));  // bold runs wider

    // A negative height is the em height: larger glyphs than the same cell height.
    GlBitmapFont em;
    ASSERT_TRUE(em.Create("Arial", -30, 700));
    EXPECT_GT(em.GetTextWidth(text), large.GetTextWidth(text));

    DrawAt(small, 5, 20, "Black 00:00:07");
    const PixelRect ink = m_gl.BoundsOfNot(kBlack);
    ASSERT_FALSE(ink.Empty());
    EXPECT_GE(ink.h, 11);
    EXPECT_LE(ink.h, 16);
    for (GlBitmapFont* f : {&small, &large, &regular, &em})
        f->Delete();
}

TEST_F(BitmapFontTest, CodePageBytesDrawTheirLatinCharacters)
{
    // Bytes of the 8-bit code page and the characters they stand for.
    EXPECT_EQ(CodePageToUnicode('A'), U'A');
    EXPECT_EQ(CodePageToUnicode(0x80), U'\u20AC');
    EXPECT_EQ(CodePageToUnicode(0x96), U'\u2013');
    EXPECT_EQ(CodePageToUnicode(0xE9), U'\u00E9');
    EXPECT_EQ(CodePageToUnicode(0x01), 0u);
    EXPECT_EQ(CodePageToUnicode(0x81), 0u);

    GlBitmapFont font;
    ASSERT_TRUE(font.Create("Arial", 30, 700));
    struct Case
    {
        const char* text;
        bool ink;
    };
    const Case cases[] = {
        {"\xE9", true},   // e acute
        {"\x80", true},   // euro sign
        {"\x96", true},   // en dash
        {"\x01", false},  // a control code: nothing drawn, no advance
        {"\x81", false},  // a byte the code page leaves free
        {"\xFF", false},  // byte 255: beyond the 255 glyphs, an empty list
        {" ", false},     // a space moves on but draws nothing
    };
    for (const Case& c : cases) {
        glClear(GL_COLOR_BUFFER_BIT);
        DrawAt(font, 20, 40, c.text);
        EXPECT_EQ(!m_gl.BoundsOfNot(kBlack).Empty(), c.ink) << "byte " << int(static_cast<unsigned char>(c.text[0]));
    }
    EXPECT_EQ(font.GetTextWidth("\x01\x81\xFF"), 0);
    EXPECT_GT(font.GetTextWidth(" "), 0);
    font.Delete();
}

TEST_F(BitmapFontTest, ListsDrawTheSameWhateverUnpackStateTheCallerLeaves)
{
    // The glyph bitmaps are captured when the lists are compiled; a caller's pixel
    // store settings at that moment must not shear them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_TRUE);
    GlBitmapFont odd;
    ASSERT_TRUE(odd.Create("Arial", 20, 700));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    GlBitmapFont plain;
    ASSERT_TRUE(plain.Create("Arial", 20, 700));
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4);  // the caller's state is given back

    DrawAt(odd, 10, 40, "Kq7");
    const std::vector<uint8_t> first = m_gl.ReadRgb();
    glClear(GL_COLOR_BUFFER_BIT);
    DrawAt(plain, 10, 40, "Kq7");
    EXPECT_EQ(m_gl.ReadRgb(), first);
    odd.Delete();
    plain.Delete();
}

TEST_F(BitmapFontTest, DeletedOrEmptyFontDrawsNothing)
{
    GlBitmapFont font;
    font.Draw("nothing yet");
    EXPECT_EQ(font.GetTextWidth("abc"), 0);
    ASSERT_TRUE(font.Create("Arial", 20, 700));
    const GLuint base = font.GetListBase();
    EXPECT_TRUE(glIsList(base + 'A'));
    EXPECT_TRUE(glIsList(base + 255));
    font.Delete();
    EXPECT_FALSE(glIsList(base + 'A'));
    EXPECT_EQ(font.GetListBase(), 0u);
    DrawAt(font, 10, 40, "gone");
    font.Draw(nullptr);
    EXPECT_TRUE(m_gl.BoundsOfNot(kBlack).Empty());

    // Out-of-range requests of the low-level call make nothing.
    GlFontDesc desc;
    desc.height = 20;
    EXPECT_FALSE(UseFontBitmaps(desc, 200, 100, 5000));
    EXPECT_FALSE(UseFontBitmaps(desc, 0, 0, 5000));
    EXPECT_FALSE(UseFontBitmaps(desc, 0, 10, 0));
    desc.height = 100000;  // no text font is that large
    EXPECT_FALSE(UseFontBitmaps(desc, 0, 10, 5000));
    EXPECT_FALSE(glIsList(5000));
}

}  // namespace
