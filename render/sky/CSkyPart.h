// CSkyPart: one face of the sky box, a bulged square patch with its own picture.
#pragma once

#include <GL/gl.h>

#include "foundation/CArr.h"
#include "foundation/VectorMath.h"

class CSkyPart
{
public:
    CSkyPart() = default;
    CSkyPart(const CSkyPart&) = default;
    CSkyPart& operator=(const CSkyPart&) = default;
    // The texture is not deleted: it belongs to the GL context and the next load.
    virtual ~CSkyPart() = default;

    // Takes the face's geometry: nVertices vertices of the table (positions times 0.02)
    // and the triangle table itself, which must outlive the face.
    void Create(int nVertices, const Vert24* pVertices, int nTriangles, const MeshTriangle* pTriangles);
    // Every drawn position becomes the base position times fScale.
    void SetScale(float fScale);
    // Sets the drawn positions to the source positions moved by the 3 x 4 matrix (read
    // row by row as TransformPoint3x4 does).
    void Transform(const float* m);

    // Loads a JPEG picture as the face's texture, replacing the one before. 1 on
    // success; 0 when the picture can't be read, and the face is then without texture.
    int LoadTexture(const char* path);
    // Draws the triangles with the face's texture; the caller sets the GL state.
    void Draw() const;

    GLuint m_nTexture = 0;
    CArr<Vec3> m_arrPositions;
    CArr<Vert24> m_arrSource;
    CArr<Vec3> m_arrBase;
    const MeshTriangle* m_pTriangles = nullptr;
    int m_nVertices = 0;
    int m_nTriangles = 0;
};
