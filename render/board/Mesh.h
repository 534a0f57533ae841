// Mesh: one figure shape as the drawing uses it: vertices, triangles and one lighting
// normal per vertex.
#pragma once

#include "foundation/CArr.h"
#include "foundation/VectorMath.h"

struct Mesh
{
    CArr<Vert24> m_arrVertices;
    CArr<MeshTriangle> m_arrTriangles;
    CArr<Vec3> m_arrNormals;

    // Copies the tables and computes the normals from them.
    void Build(const Vert24* pVertices, int nVertices, const MeshTriangle* pTriangles, int nTriangles)
    {
        m_arrVertices.SetSize(nVertices);
        for (int i = 0; i < nVertices; ++i)
            m_arrVertices[i] = pVertices[i];
        m_arrTriangles.SetSize(nTriangles);
        for (int i = 0; i < nTriangles; ++i)
            m_arrTriangles[i] = pTriangles[i];
        ComputeVertexNormals(m_arrTriangles, m_arrVertices, m_arrNormals);
    }
};
