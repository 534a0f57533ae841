/*
 * One sky face: geometry scaled from shared tables, a drawn-position array and a JPEG texture.
 * Create fills m_arrSource and m_arrBase with the scaled table. Transform and SetScale both
 * rewrite m_arrPositions from these, and the last call wins. Draw feeds the positions and the
 * source's texture coordinates to GL.
 */
#include "render/sky/CSkyPart.h"

#include <algorithm>
#include <cstddef>

#include "render/gl/PictureTexture.h"
#include "render/pictures/CJpegImage.h"

namespace {

constexpr float kTableScale = 0.02f;

}  // namespace

void CSkyPart::Create(int nVertices, const Vert24* pVertices, int nTriangles, const MeshTriangle* pTriangles)
{
    // Bad counts or null tables become an empty face, which Draw then skips.
    if (nVertices < 0 || !pVertices)
        nVertices = 0;
    if (nTriangles < 0 || !pTriangles)
        nTriangles = 0;
    // A triangle naming a vertex the face doesn't have would be drawn from outside the arrays.
    for (int i = 0; i < nTriangles; ++i) {
        const MeshTriangle& t = pTriangles[i];
        const auto n = static_cast<uint32_t>(nVertices);
        // One bad index drops every triangle of the face, not just that one.
        if (t.i0 >= n || t.i1 >= n || t.i2 >= n) {
            nTriangles = 0;
            break;
        }
    }
    m_nVertices = nVertices;
    m_nTriangles = nTriangles;
    m_pTriangles = pTriangles;
    m_arrSource.SetSize(nVertices);
    m_arrBase.SetSize(nVertices);
    m_arrPositions.SetSize(nVertices);
    for (int i = 0; i < nVertices; ++i) {
        const Vert24& t = pVertices[i];
        Vert24& s = m_arrSource[i];
        // A table point 50 from the centre ends up 1 from it.
        s.x = t.x * kTableScale;
        s.y = t.y * kTableScale;
        s.z = t.z * kTableScale;
        s.u = t.u;
        s.v = t.v;
        s.w = t.w;
        m_arrBase[i] = Vec3{s.x, s.y, s.z};
    }
    float identity[16];
    MatrixIdentity(identity);
    // Starts the drawn positions equal to the scaled table, so the face draws before any SetScale.
    Transform(identity);
}

void CSkyPart::Transform(const float* m)
{
    for (int i = 0; i < m_nVertices; ++i) {
        const Vec3 p{m_arrSource[i].x, m_arrSource[i].y, m_arrSource[i].z};
        TransformPoint3x4(&m_arrPositions[i], &p, m);
    }
}

void CSkyPart::SetScale(float fScale)
{
    for (int i = 0; i < m_nVertices; ++i)
        MulVector(&m_arrPositions[i], &m_arrBase[i], fScale);
}

int CSkyPart::LoadTexture(const char* path)
{
    // Done first, so every early return below leaves the face without the previous picture.
    DeletePictureTexture(m_nTexture);

    CJpegImage image;
    if (!path || !image.Load(path))
        return 0;
    const int width = image.m_arrPixels.GetWidth();
    const int height = image.m_arrPixels.GetHeight();
    // The pixel grid must match the decoded size, or the row swap below would run past the buffer.
    if (width <= 0 || height <= 0 || width != image.m_nWidth || height != image.m_nHeight)
        return 0;

    // Bottom row first, so that t = 0 lies at the picture's bottom.
    RGB24* rows = image.m_arrPixels.Cells().GetData();
    // With 5 rows, rows 0 and 4 swap, rows 1 and 3 swap, and row 2 stays.
    for (int r = 0; r < height / 2; ++r)
        std::swap_ranges(rows + static_cast<ptrdiff_t>(r) * width, rows + static_cast<ptrdiff_t>(r + 1) * width,
                         rows + static_cast<ptrdiff_t>(height - 1 - r) * width);

    // Clamped to the edge: the neighbouring faces meet without a dark seam.
    return SetPictureTexture(m_nTexture, reinterpret_cast<const unsigned char*>(rows), width, height,
                             TextureEdge::ClampToEdge)
               ? 1
               : 0;
}

void CSkyPart::Draw() const
{
    if (m_nTriangles <= 0 || !m_pTriangles || m_nVertices <= 0)
        return;
    glBindTexture(GL_TEXTURE_2D, m_nTexture);
    glVertexPointer(3, GL_FLOAT, sizeof(Vec3), m_arrPositions.GetData());
    // The texture coordinates are u and v of each source vertex, stepping by a whole Vert24; w is
    // not passed.
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vert24), &m_arrSource.GetData()->u);
    glDrawElements(GL_TRIANGLES, 3 * m_nTriangles, GL_UNSIGNED_INT, m_pTriangles);
}
