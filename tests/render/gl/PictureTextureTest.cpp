// The texture settings every picture goes through, drawn offscreen.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

#include "OffscreenGL.h"
#include "render/gl/PictureTexture.h"

#ifndef GL_CLAMP_TO_EDGE
// Defined only where the GL header lacks it, so the wrap-mode checks below still compile.
#define GL_CLAMP_TO_EDGE 0x812F
#endif

namespace {

// Window side in pixels: a 2 x 2 texture stretched over it gives each texel a 32 x 32 quarter.
constexpr int kSide = 64;

// Red and green in the first row, blue and white in the second.
const std::vector<unsigned char> kQuad = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};

// Each test gets its own kSide x kSide offscreen context, and SetUp stops the test if it could not
// be made.
class PictureTextureTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_gl.IsValid()); }

    // The texture over the whole window, texture coordinate (0, 0) at the bottom left.
    void DrawFullWindow(GLuint texture)
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // A unit-square projection, so the quad from (0, 0) to (1, 1) fills the window exactly.
        glOrtho(0, 1, 0, 1, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // A mid-grey clear makes any uncovered pixel differ from all four texel colours.
        glClearColor(0.5f, 0.5f, 0.5f, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_TEXTURE_2D);
        // Decal mode shows the texel colours as they are, unmodulated by the current colour.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2f(0, 0);
        glTexCoord2f(1, 0);
        glVertex2f(1, 0);
        glTexCoord2f(1, 1);
        glVertex2f(1, 1);
        glTexCoord2f(0, 1);
        glVertex2f(0, 1);
        glEnd();
        glDisable(GL_TEXTURE_2D);
    }

    // Reads from whichever texture is bound to GL_TEXTURE_2D, so callers bind theirs first.
    GLint Param(GLenum name)
    {
        GLint v = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, name, &v);
        return v;
    }

    OffscreenGL m_gl{kSide, kSide};
};

TEST_F(PictureTextureTest, SettingsOfEveryPicture)
{
    GLuint texture = 0;
    ASSERT_TRUE(SetPictureTexture(texture, kQuad.data(), 2, 2));
    ASSERT_NE(texture, 0u);
    glBindTexture(GL_TEXTURE_2D, texture);
    EXPECT_EQ(Param(GL_TEXTURE_WRAP_S), GL_CLAMP);
    EXPECT_EQ(Param(GL_TEXTURE_WRAP_T), GL_CLAMP);
    EXPECT_EQ(Param(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(Param(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    GLint w = 0, w1 = 0, format = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &w1);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(w1, 1);  // the mipmaps are there
    // Accepts the legacy component count 3 as well as the RGB enums, since an implementation may
    // report either.
    EXPECT_TRUE(format == 3 || format == GL_RGB || format == GL_RGB8) << format;

    GLuint edge = 0;
    ASSERT_TRUE(SetPictureTexture(edge, kQuad.data(), 2, 2, TextureEdge::ClampToEdge));
    glBindTexture(GL_TEXTURE_2D, edge);
    EXPECT_EQ(Param(GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(Param(GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
    // Deleting through the reference zeroes the caller's handle, as the check on texture shows.
    DeletePictureTexture(texture);
    DeletePictureTexture(edge);
    EXPECT_EQ(texture, 0u);
}

TEST_F(PictureTextureTest, FirstRowLiesAtTexCoordZeroAndEdgesClampAsAsked)
{
    GLuint texture = 0;
    ASSERT_TRUE(SetPictureTexture(texture, kQuad.data(), 2, 2));
    DrawFullWindow(texture);
    m_gl.SavePng("texture_quad_clamp.png");
    // Near the texel centres each quarter of the window shows its texel's own colour.
    const int q = kSide / 4;
    // With q = 16, PixelAt counts rows from the top, so (16, 47) sits in the bottom-left quarter,
    // where the first texel row (red, then green) lands.
    EXPECT_TRUE(Near(m_gl.PixelAt(q, kSide - 1 - q), Rgb{255, 0, 0}, 12)) << ToString(m_gl.PixelAt(q, kSide - 1 - q));
    EXPECT_TRUE(Near(m_gl.PixelAt(3 * q, kSide - 1 - q), Rgb{0, 255, 0}, 12));
    EXPECT_TRUE(Near(m_gl.PixelAt(q, q), Rgb{0, 0, 255}, 12));
    EXPECT_TRUE(Near(m_gl.PixelAt(3 * q, q), Rgb{255, 255, 255}, 12));
    // With the plain clamp the outermost pixels blend with the black border.
    const Rgb rim = m_gl.PixelAt(0, q);
    // Pixel (0, 16) lies in the blue quarter, and a blue channel under 180 shows the border's
    // black mixed in.
    EXPECT_LT(rim.b, 180) << ToString(rim);

    GLuint edge = 0;
    ASSERT_TRUE(SetPictureTexture(edge, kQuad.data(), 2, 2, TextureEdge::ClampToEdge));
    DrawFullWindow(edge);
    m_gl.SavePng("texture_quad_clamp_to_edge.png");
    // Clamped to the edge, the rim keeps the texel's colour: no dark seam.
    EXPECT_TRUE(Near(m_gl.PixelAt(0, q), Rgb{0, 0, 255}, 12)) << ToString(m_gl.PixelAt(0, q));
    // (63, 0) is the top-right corner, the white texel.
    EXPECT_TRUE(Near(m_gl.PixelAt(kSide - 1, 0), Rgb{255, 255, 255}, 12));
    DeletePictureTexture(texture);
    DeletePictureTexture(edge);
}

TEST_F(PictureTextureTest, OddSizesAndTheCallersUnpackStateAreHandled)
{
    // A 3 x 5 picture with packed rows of 9 bytes, while the caller's unpack alignment
    // is 4: the GLU builder scales it and reads the rows tightly.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // 3 x 5 pixels x 3 bytes makes 45 bytes in rows of 9, where alignment 4 would expect rows of
    // 12.
    std::vector<unsigned char> picture(3 * 5 * 3);
    for (size_t i = 0; i < picture.size(); i += 3) {
        picture[i] = 200;
        picture[i + 1] = 40;
        picture[i + 2] = 90;
    }
    GLuint texture = 0;
    ASSERT_TRUE(SetPictureTexture(texture, picture.data(), 3, 5, TextureEdge::ClampToEdge));
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    // w & (w - 1) is zero only for a power of two (4 & 3 = 0, but 3 & 2 = 2), so the 3 x 5 picture
    // must have been rescaled.
    EXPECT_EQ(w & (w - 1), 0);
    EXPECT_EQ(h & (h - 1), 0);
    DrawFullWindow(texture);
    // A uniform colour survives scaling, so the corners and centre of the diagonal all match
    // within 2.
    for (int p : {0, kSide / 2, kSide - 1})
        EXPECT_TRUE(Near(m_gl.PixelAt(p, p), Rgb{200, 40, 90}, 2)) << ToString(m_gl.PixelAt(p, p));
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // The upload must give back the caller's alignment.
    EXPECT_EQ(alignment, 4);
    DeletePictureTexture(texture);
}

TEST_F(PictureTextureTest, LoadingAgainReplacesAndBadPicturesLeaveNone)
{
    GLuint texture = 0;
    ASSERT_TRUE(SetPictureTexture(texture, kQuad.data(), 2, 2));
    const GLuint first = texture;
    ASSERT_TRUE(SetPictureTexture(texture, kQuad.data(), 2, 2));
    // Passes if the old name is no longer a texture, or if it was reused for the new one.
    EXPECT_FALSE(glIsTexture(first) && first != texture) << "the old texture is deleted";

    struct Case
    {
        const unsigned char* rgb;
        int w, h;
    };
    // Covers null pixels, zero and negative sides, and a side one past kMaxTextureSide.
    const Case bad[] = {
        {nullptr, 2, 2}, {kQuad.data(), 0, 2}, {kQuad.data(), 2, -1}, {kQuad.data(), kMaxTextureSide + 1, 1},
    };
    for (const Case& c : bad) {
        const GLuint before = texture;
        EXPECT_FALSE(SetPictureTexture(texture, c.rgb, c.w, c.h));
        // A refused call leaves the handle zero and frees the texture it held, so before must no
        // longer be a texture.
        EXPECT_EQ(texture, 0u);
        EXPECT_FALSE(before != 0 && glIsTexture(before));
        // A good texture is set again so that each bad case starts from a live one.
        ASSERT_TRUE(SetPictureTexture(texture, kQuad.data(), 2, 2));
    }
    DeletePictureTexture(texture);
}

}  // namespace
