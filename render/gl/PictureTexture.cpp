/*
 * Uploads a packed RGB picture as a mipmapped 2D texture through gluBuild2DMipmaps, and frees
 * texture names. The caller's name variable ends at 0 unless a new texture is built.
 */
#include "render/gl/PictureTexture.h"

#include <GL/glu.h>

#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif

void DeletePictureTexture(GLuint& texture)
{
    if (texture != 0)
        glDeleteTextures(1, &texture);
    texture = 0;
}

bool SetPictureTexture(GLuint& texture, const unsigned char* rgb, int width, int height, TextureEdge edge)
{
    // The old texture goes first, so any failure below leaves the name at 0 rather than at the old
    // picture.
    DeletePictureTexture(texture);
    if (!rgb || width < 1 || height < 1 || width > kMaxTextureSide || height > kMaxTextureSide)
        return false;

    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0)
        return false;
    glBindTexture(GL_TEXTURE_2D, name);

    // The edge mode picks the wrap in both directions.
    const GLint wrap = edge == TextureEdge::ClampToEdge ? GL_CLAMP_TO_EDGE : GL_CLAMP;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    // The rows are packed tightly whatever the caller's unpack state is.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    const GLint built = gluBuild2DMipmaps(GL_TEXTURE_2D, 3, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    glPopClientAttrib();

    // GLU returns 0 on success; on an error the fresh name is released so that it does not stay
    // allocated.
    if (built != 0) {
        glDeleteTextures(1, &name);
        return false;
    }
    texture = name;
    return true;
}
