// The six faces of the sky box: names, vertex and triangle tables, and how each face's
// picture is laid out.
//
// Picture layout, in the world with z up as the sky is drawn (before the board's turn
// about z): seen from the centre, face F shows the direction
//     C + (2 px - 1) R + (2 py - 1) D
// at the picture point (px, py), px from 0 at the left edge to 1 at the right, py from 0
// at the top row to 1 at the bottom row:
//     face  C            R            D
//     lf    (-1, 0, 0)   (0, 1, 0)    (0, 0, -1)
//     rt    (1, 0, 0)    (0, -1, 0)   (0, 0, -1)
//     up    (0, 0, 1)    (1, 0, 0)    (0, 1, 0)
//     dn    (0, 0, -1)   (1, 0, 0)    (0, -1, 0)
//     bk    (0, -1, 0)   (-1, 0, 0)   (0, 0, -1)
//     ft    (0, 1, 0)    (1, 0, 0)    (0, 0, -1)
// So the four side faces stand upright (top row up) and are seen unmirrored from inside,
// ft straight ahead along +y with rt on the right; the bottom row of "up" meets the top
// row of "ft", and the top row of "dn" meets the bottom row of "ft". A picture made by
// sampling the sky in these directions meets its neighbours without a seam.
//
// The tables themselves are in the sky's own frame, which the drawing turns by pi/2
// about x into the world: a table point (x, y, z) is drawn at (x, -z, y).
#pragma once

#include "foundation/VectorMath.h"

constexpr int kSkyFaceCount = 6;
constexpr int kSkyFaceVertexCount = 81;     // a 9 x 9 grid, row by row from the top row
constexpr int kSkyFaceTriangleCount = 128;  // two per cell, counter-clockwise from outside

extern const char* const g_SkyFaceNames[kSkyFaceCount];  // "lf", "rt", "up", "dn", "bk", "ft"
extern const Vert24* const g_SkyFaceVertices[kSkyFaceCount];
extern const MeshTriangle* const g_SkyFaceTriangles[kSkyFaceCount];

// The world direction (not normalised) that face `face` shows at the picture point
// (px, py), as in the table above. out: x, y, z. A face outside 0..5 gives (0, 0, 0).
void SkyFaceDirection(int face, double px, double py, double out[3]);
