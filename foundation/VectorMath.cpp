/*
 * Vector, plane and 16-float matrix helpers on float Vec3 values, with most sums and products done
 * in double and rounded to float when stored. TransformPoint4x4 and MatrixSetRotation treat a
 * matrix as column-major, while TransformPoint3x4 and MatrixMultiply read it row by row.
 * SafeLength and Normalize keep near-zero vectors from being divided by their length, and
 * PointInTriangle and ComputeVertexNormals build on them.
 */
#include "foundation/VectorMath.h"

#include <cmath>
#include <limits>

double DotProduct(const Vec3* a, const Vec3* b)
{
    return static_cast<double>(a->x) * b->x + static_cast<double>(a->y) * b->y +
           static_cast<double>(a->z) * b->z;
}

void CrossProduct(Vec3* out, const Vec3* a, const Vec3* b)
{
    out->x = static_cast<float>(static_cast<double>(a->y) * b->z - static_cast<double>(a->z) * b->y);
    out->y = static_cast<float>(static_cast<double>(a->z) * b->x - static_cast<double>(a->x) * b->z);
    out->z = static_cast<float>(static_cast<double>(a->x) * b->y - static_cast<double>(a->y) * b->x);
}

float VectorLength(const Vec3* v)
{
    // The squared length is rounded to float before the square root.
    const float sum = static_cast<float>(DotProduct(v, v));
    return std::sqrt(sum);
}

double SafeLength(const Vec3* v)
{
    const double len = VectorLength(v);
    // Lengths up to 1e-8 count as 1, so dividing by the result never divides by zero.
    return len <= 1e-8 ? 1.0 : len;
}

void Normalize(Vec3* v)
{
    double len = SafeLength(v);
    // Lengths between 1e-8 and 1e-7, which SafeLength passes through, are also taken as 1, so a
    // near-zero vector is left as it is.
    if (len < 1e-7)
        len = 1.0;
    v->x = static_cast<float>(v->x / len);
    v->y = static_cast<float>(v->y / len);
    v->z = static_cast<float>(v->z / len);
}

void ScaleVector(Vec3* v, double s)
{
    v->x = static_cast<float>(v->x * s);
    v->y = static_cast<float>(v->y * s);
    v->z = static_cast<float>(v->z * s);
}

void MulVector(Vec3* out, const Vec3* v, double s)
{
    out->x = static_cast<float>(v->x * s);
    out->y = static_cast<float>(v->y * s);
    out->z = static_cast<float>(v->z * s);
}

void AddVectors(Vec3* out, const Vec3* a, const Vec3* b)
{
    out->x = static_cast<float>(static_cast<double>(a->x) + b->x);
    out->y = static_cast<float>(static_cast<double>(a->y) + b->y);
    out->z = static_cast<float>(static_cast<double>(a->z) + b->z);
}

void SubVectors(Vec3* out, const Vec3* a, const Vec3* b)
{
    out->x = static_cast<float>(static_cast<double>(a->x) - b->x);
    out->y = static_cast<float>(static_cast<double>(a->y) - b->y);
    out->z = static_cast<float>(static_cast<double>(a->z) - b->z);
}

void PlaneFromPointNormal(Plane* plane, const Vec3* point, const Vec3* normal)
{
    plane->a = normal->x;
    plane->b = normal->y;
    plane->c = normal->z;
    // d = -(point · normal), so a*x + b*y + c*z + d is 0 on the plane. For example, normal (0,0,1)
    // through (0,0,5) gives d = -5.
    plane->d = static_cast<float>(-DotProduct(point, normal));
}

void MatrixIdentity(float* m)
{
    // Indexes 0, 5, 10 and 15, the only multiples of 5 below 16, are the diagonal.
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void MatrixSetRotation(float* m, double a, double b, double c)
{
    // The current diagonal values scale the rows of the new rotation, so an identity matrix yields
    // a pure rotation. Entries outside the upper 3×3 block are untouched.
    const double s[3] = {m[0], m[5], m[10]};
    const double sa = static_cast<float>(std::sin(a)), ca = static_cast<float>(std::cos(a));
    const double sb = static_cast<float>(std::sin(b)), cb = static_cast<float>(std::cos(b));
    const double sc = static_cast<float>(std::sin(c)), cc = static_cast<float>(std::cos(c));
    const double r[3][3] = {
        {cc * cb, -sc * cb, sb},
        {sb * cc * sa + sc * ca, cc * ca - sc * sb * sa, -sa * cb},
        {sc * sa - sb * cc * ca, sc * sb * ca + cc * sa, cb * ca},
    };
    // r[row][col] goes to m[4*col+row], storing r in column-major order.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            m[4 * col + row] = static_cast<float>(s[row] * r[row][col]);
}

void TransformPoint3x4(Vec3* out, const Vec3* p, const float* m)
{
    const double x = p->x, y = p->y, z = p->z;
    // m[3], m[7] and m[11] are the translation here.
    out->x = static_cast<float>(x * m[0] + y * m[1] + z * m[2] + m[3]);
    out->y = static_cast<float>(x * m[4] + y * m[5] + z * m[6] + m[7]);
    out->z = static_cast<float>(x * m[8] + y * m[9] + z * m[10] + m[11]);
}

void TransformPoint4x4(Vec3* out, const Vec3* p, const float* m)
{
    const double x = p->x, y = p->y, z = p->z;
    // m[12], m[13] and m[14] are the translation; the fourth row is not used, so there is no
    // perspective divide.
    out->x = static_cast<float>(x * m[0] + y * m[4] + z * m[8] + m[12]);
    out->y = static_cast<float>(x * m[1] + y * m[5] + z * m[9] + m[13]);
    out->z = static_cast<float>(x * m[2] + y * m[6] + z * m[10] + m[14]);
}

void MatrixMultiply(float* out, const float* a, const float* b)
{
    // out must not overlap a or b, since it is written while they are still being read.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out[4 * i + j] = static_cast<float>(
                static_cast<double>(a[4 * i]) * b[j] + static_cast<double>(a[4 * i + 1]) * b[4 + j] +
                static_cast<double>(a[4 * i + 2]) * b[8 + j] + static_cast<double>(a[4 * i + 3]) * b[12 + j]);
}

bool RayPlaneIntersection(const Vec3* dir, const Plane* plane, const Vec3* origin, Vec3* out)
{
    const double denom = static_cast<double>(plane->a) * dir->x + static_cast<double>(plane->b) * dir->y +
                         static_cast<double>(plane->c) * dir->z;
    // A direction exactly parallel to the plane has no single hit: out becomes NaN and the result
    // is false.
    if (denom == 0.0) {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        *out = Vec3{nan, nan, nan};
        return false;
    }
    const double num = static_cast<double>(plane->a) * origin->x + static_cast<double>(plane->b) * origin->y +
                       static_cast<double>(plane->c) * origin->z + plane->d;
    // For origin (0,0,10), dir (0,0,-1) and plane c=1, d=0: num = 10, denom = -1, t = 10, hit
    // (0,0,0). A negative t, a hit behind the origin, is still returned.
    const double t = static_cast<float>(-num / denom);
    const Vec3 o = *origin, d = *dir;  // out may be origin or dir
    out->x = static_cast<float>(o.x + d.x * t);
    out->y = static_cast<float>(o.y + d.y * t);
    out->z = static_cast<float>(o.z + d.z * t);
    return true;
}

bool PointInTriangle(const Vec3* a, const Vec3* b, const Vec3* c, const Vec3* p)
{
    Vec3 ab, ac, n;
    SubVectors(&ab, b, a);
    SubVectors(&ac, c, a);
    CrossProduct(&n, &ab, &ac);
    // p is inside when the areas of the three triangles it forms with the edges add up to the
    // whole triangle's area. A near-zero area becomes 1 through SafeLength.
    const double area = SafeLength(&n);

    Vec3 d0, d1, d2;
    SubVectors(&d0, a, p);
    SubVectors(&d1, b, p);
    SubVectors(&d2, c, p);

    CrossProduct(&n, &d0, &d1);
    double sum = SafeLength(&n);
    // Stops as soon as the partial sum already exceeds the whole.
    if (area < sum)
        return false;
    CrossProduct(&n, &d1, &d2);
    sum += SafeLength(&n);
    if (area < sum)
        return false;
    CrossProduct(&n, &d0, &d2);
    sum += SafeLength(&n);
    // A relative tolerance of 0.02% absorbs rounding; an area of 2 admits sums up to 2.0004.
    return sum <= area + area * 0.0002;
}

void ComputeVertexNormals(const CArr<MeshTriangle>& faces, const CArr<Vert24>& vertices,
                          CArr<Vec3>& normals)
{
    const int nFaces = faces.GetSize();
    const int nVertices = vertices.GetSize();

    CArr<Vec3> faceNormals;
    faceNormals.SetSize(nFaces);
    CArr<CArr<int>> facesOfVertex;
    facesOfVertex.SetSize(nVertices);

    auto position = [&](uint32_t index) {
        const Vert24& v = vertices[index > 0x7FFFFFFFu ? -1 : static_cast<int>(index)];
        return Vec3{v.x, v.y, v.z};
    };
    // Corners outside the vertex list are not recorded for any vertex.
    auto listOf = [&](uint32_t index) -> CArr<int>* {
        return index < static_cast<uint32_t>(nVertices) ? &facesOfVertex[static_cast<int>(index)] : nullptr;
    };

    for (int i = 0; i < nFaces; ++i) {
        const MeshTriangle& f = faces[i];
        for (uint32_t corner : {f.i0, f.i1, f.i2})
            if (CArr<int>* list = listOf(corner))
                list->Add(i);
        const Vec3 p0 = position(f.i0), p1 = position(f.i1), p2 = position(f.i2);
        Vec3 d1, d2;
        SubVectors(&d1, &p1, &p0);
        SubVectors(&d2, &p2, &p0);
        // The edges are normalised first so the face's size does not weigh in. d2 × d1 points
        // opposite to d1 × d2 for corners in order 0, 1, 2.
        Normalize(&d1);
        Normalize(&d2);
        CrossProduct(&faceNormals[i], &d2, &d1);
        Normalize(&faceNormals[i]);
    }

    normals.SetSize(nVertices);
    for (int v = 0; v < nVertices; ++v) {
        // A face naming the same vertex twice counts twice. A vertex that no face uses stays zero,
        // since Normalize leaves it unchanged.
        Vec3 s{0.0f, 0.0f, 0.0f};
        const CArr<int>& list = facesOfVertex[v];
        for (int k = 0; k < list.GetSize(); ++k)
            AddVectors(&s, &s, &faceNormals[list[k]]);
        Normalize(&s);
        // Each stored normal points opposite to the face-normal sum and is three quarters of unit
        // length.
        ScaleVector(&s, -0.75);
        normals[v] = s;
    }
}
