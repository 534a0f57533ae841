// Free functions over 3D vectors, planes and 4 x 4 matrices. Matrices are 16 floats in
// OpenGL order: row r, column c is m[4 * c + r]; m[12..14] hold the translation.
// Angles are radians. Products and sums are formed in double and stored as float.
// Outputs come first (except RayPlaneIntersection); an output may alias an input only
// where noted.
#pragma once

#include <cstdint>

#include "foundation/CArr.h"

struct Vec3
{
    float x, y, z;
};

// One vertex of a mesh table: position x, y, z, texture coordinates u, v and a w that
// is carried along.
struct Vert24
{
    float x, y, z, u, v, w;
};

// Three indices into a vertex table.
struct MeshTriangle
{
    uint32_t i0, i1, i2;
};

// The points with a*x + b*y + c*z + d = 0; (a, b, c) is the normal.
struct Plane
{
    float a, b, c, d;
};

static_assert(sizeof(Vec3) == 12 && sizeof(Vert24) == 24 && sizeof(MeshTriangle) == 12);

double DotProduct(const Vec3* a, const Vec3* b);
// out must differ from a and b.
void CrossProduct(Vec3* out, const Vec3* a, const Vec3* b);
float VectorLength(const Vec3* v);
// The length, but 1.0 when it is 1e-8 or less.
double SafeLength(const Vec3* v);
// Divides by SafeLength; a vector shorter than 1e-7 stays unchanged.
void Normalize(Vec3* v);
void ScaleVector(Vec3* v, double s);
void MulVector(Vec3* out, const Vec3* v, double s);
// out may be a or b.
void AddVectors(Vec3* out, const Vec3* a, const Vec3* b);
void SubVectors(Vec3* out, const Vec3* a, const Vec3* b);
void PlaneFromPointNormal(Plane* plane, const Vec3* point, const Vec3* normal);

void MatrixIdentity(float* m);
// Sets the upper 3 x 3 block to the rotation Rx(a) * Ry(b) * Rz(c), each row scaled by
// the block's diagonal element as passed; the other seven elements stay.
void MatrixSetRotation(float* m, double a, double b, double c);
// Reads m row by row (rows m[0..3], m[4..7], m[8..11], translation last): on an OpenGL
// matrix with a zero m[3], m[7], m[11] this applies the transposed 3 x 3 block. out may be p.
void TransformPoint3x4(Vec3* out, const Vec3* p, const float* m);
// The OpenGL transform of the point, without the division by w. out may be p.
void TransformPoint4x4(Vec3* out, const Vec3* p, const float* m);
// out[4i + j] = sum_k a[4i + k] * b[4k + j], in OpenGL order the product b * a.
// out must differ from a and b.
void MatrixMultiply(float* out, const float* a, const float* b);

// Cuts the line origin + t * dir with the plane (t may be negative). A line parallel to
// the plane meets it nowhere: out becomes NaN in every component, so that no bounds test
// on it succeeds, and the result is false.
bool RayPlaneIntersection(const Vec3* dir, const Plane* plane, const Vec3* origin, Vec3* out);

// The area test: the three partial areas (each a SafeLength) add up to at most the whole
// area plus 0.02 %.
bool PointInTriangle(const Vec3* a, const Vec3* b, const Vec3* c, const Vec3* p);

// One lighting normal per vertex, of length 0.75, averaged over the faces that use it.
// The output is resized to the vertex count; a vertex in no face gets (0, 0, 0).
void ComputeVertexNormals(const CArr<MeshTriangle>& faces, const CArr<Vert24>& vertices,
                          CArr<Vec3>& normals);
