// The one way every picture of the program becomes an OpenGL texture.
#pragma once

#include <GL/gl.h>

// How a picture texture treats coordinates at and beyond its edges.
enum class TextureEdge
{
    Clamp,        // GL_CLAMP: the outer texels blend with the (black) border colour
    ClampToEdge,  // GL_CLAMP_TO_EDGE: the outer texels repeat; no dark rim. Sky faces use
                  // it so that neighbouring faces meet without a seam.
};

// Largest picture side taken.
constexpr int kMaxTextureSide = 16384;

// Makes `texture` a new 2D texture of three components from packed RGB rows (3 bytes a
// pixel, red, green, blue, no padding between rows; the first row given becomes t = 0):
// wrap as `edge` in both directions, minification linear-mipmap-linear, magnification
// linear, mipmaps built from the full picture by the GLU builder (which also scales a
// picture whose sides are not powers of two). A texture already in `texture` is
// deleted first, so loading a picture again replaces it. Needs a current GL context.
// Returns false, with `texture` 0, for a null buffer, a side outside 1..kMaxTextureSide
// or a failed build. The texture is left bound on success.
bool SetPictureTexture(GLuint& texture, const unsigned char* rgb, int width, int height,
                       TextureEdge edge = TextureEdge::Clamp);

// Deletes the texture if there is one and sets the name to 0.
void DeletePictureTexture(GLuint& texture);
