/*
 * Tests the free vector and matrix helpers on small cases whose results can be worked out by hand:
 * lengths and normalising, dot and cross products, in-place sums, planes, rotation that keeps
 * scale and translation, point transforms, multiply order, ray-plane cuts, point-in-triangle and
 * per-vertex normals. Most checks use zero tolerance because the inputs give exact float results.
 */
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "foundation/VectorMath.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

void ExpectVec(const Vec3& v, float x, float y, float z, float tol = 1e-6f)
{
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}

TEST(VectorMath, LengthsAndNormalize)
{
    const Vec3 zero{0, 0, 0}, tiny{1e-9f, 0, 0}, v345{0, 3, 4};
    // SafeLength returns 1.0 for the zero vector and for a length of 1e-9, but the true 5 for (0,
    // 3, 4). VectorLength returns 0 for zero.
    EXPECT_EQ(SafeLength(&zero), 1.0);
    EXPECT_EQ(SafeLength(&tiny), 1.0);
    EXPECT_EQ(SafeLength(&v345), 5.0);
    EXPECT_EQ(VectorLength(&v345), 5.0f);
    EXPECT_EQ(VectorLength(&zero), 0.0f);

    Vec3 v{3, 0, 4};
    Normalize(&v);
    ExpectVec(v, 0.6f, 0.0f, 0.8f, 0.0f);
    // Normalize leaves the zero vector and a vector of length 5e-8 as they were.
    const Vec3 unchanged[] = {{0, 0, 0}, {5e-8f, 0, 0}};
    for (Vec3 u : unchanged) {
        const Vec3 before = u;
        Normalize(&u);
        EXPECT_EQ(u.x, before.x);
    }
}

TEST(VectorMath, ProductsAndSums)
{
    const Vec3 x{1, 0, 0}, y{0, 1, 0};
    Vec3 out;
    CrossProduct(&out, &x, &y);
    ExpectVec(out, 0, 0, 1, 0);
    EXPECT_EQ(DotProduct(&x, &y), 0.0);
    Vec3 a{1, 2, 3};
    const Vec3 b{4, 5, 6};
    EXPECT_EQ(DotProduct(&a, &b), 32.0);
    AddVectors(&a, &a, &b);  // output may be an input
    ExpectVec(a, 5, 7, 9, 0);
    SubVectors(&a, &a, &b);
    ExpectVec(a, 1, 2, 3, 0);
    MulVector(&out, &a, 2.0);
    ExpectVec(out, 2, 4, 6, 0);
    ScaleVector(&out, -0.5);
    ExpectVec(out, -1, -2, -3, 0);

    Plane p;
    const Vec3 point{0, 0, 2}, normal{0, 0, 1};
    // d is the negated dot of normal and point: -(0*0 + 0*0 + 1*2) = -2.
    PlaneFromPointNormal(&p, &point, &normal);
    EXPECT_EQ(p.c, 1.0f);
    EXPECT_EQ(p.d, -2.0f);
}

TEST(VectorMath, RotationKeepsScaleAndTranslation)
{
    float m[16];
    MatrixIdentity(m);
    // With all angles zero the matrix is identity, whose ones sit at indices 0, 5, 10 and 15,
    // exactly where i % 5 == 0.
    MatrixSetRotation(m, 0, 0, 0);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m[i], i % 5 == 0 ? 1.0f : 0.0f) << i;

    MatrixIdentity(m);
    // Half a right angle twice over in the first angle turns (0, 1, 0) into (0, 0, 1).
    MatrixSetRotation(m, kPi / 2, 0, 0);
    const Vec3 p{0, 1, 0};
    Vec3 out;
    TransformPoint4x4(&out, &p, m);
    ExpectVec(out, 0, 0, 1);

    // Diagonal scales 2, 3 and 5 and translation 7, 8, 9 in elements 12 to 14 must survive a zero
    // rotation; 7 + 8 + 9 = 24.
    float d[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 5, 0, 7, 8, 9, 1};
    MatrixSetRotation(d, 0, 0, 0);
    EXPECT_EQ(d[0], 2.0f);
    EXPECT_EQ(d[5], 3.0f);
    EXPECT_EQ(d[10], 5.0f);
    EXPECT_EQ(d[15], 1.0f);
    EXPECT_EQ(d[12] + d[13] + d[14], 24.0f);

    // The figures' mirror: angles (pi, 0, pi/2) map (x, y, z) to (-y, -x, -z).
    MatrixIdentity(m);
    MatrixSetRotation(m, kPi, 0, kPi / 2);
    const Vec3 q{1, 2, 3};
    TransformPoint4x4(&out, &q, m);
    ExpectVec(out, -2, -1, -3, 1e-6f);
}

TEST(VectorMath, TransformsAndMultiply)
{
    float t[16];
    MatrixIdentity(t);
    // TransformPoint4x4 reads translation from elements 12 to 14, while TransformPoint3x4 below
    // reads it from 3, 7 and 11. Both take (10, 20, 30) to (11, 22, 33).
    t[12] = 1, t[13] = 2, t[14] = 3;
    const Vec3 p{10, 20, 30};
    Vec3 out = p;
    TransformPoint4x4(&out, &out, t);  // in place
    ExpectVec(out, 11, 22, 33, 0);

    float r[16];
    MatrixIdentity(r);
    r[3] = 1, r[7] = 2, r[11] = 3;
    TransformPoint3x4(&out, &p, r);
    ExpectVec(out, 11, 22, 33, 0);

    float a[16], id[16], prod[16];
    for (int i = 0; i < 16; ++i)
        a[i] = static_cast<float>(i * 3 - 7);
    MatrixIdentity(id);
    MatrixMultiply(prod, a, id);
    EXPECT_TRUE(std::equal(prod, prod + 16, a));
    MatrixMultiply(prod, id, a);
    EXPECT_TRUE(std::equal(prod, prod + 16, a));

    // In OpenGL order the product is b * a: translate after rotating.
    float rot[16];
    MatrixIdentity(rot);
    MatrixSetRotation(rot, 0, 0, kPi / 2);
    // Worked through: (1, 0, 0) turned a quarter about z gives (0, 1, 0), and adding (1, 2, 3)
    // gives (1, 3, 3).
    MatrixMultiply(prod, rot, t);
    const Vec3 x{1, 0, 0};
    TransformPoint4x4(&out, &x, prod);
    ExpectVec(out, 1, 3, 3);
}

TEST(VectorMath, RayPlaneIntersection)
{
    const Plane ground{0, 0, 1, 0};
    const Vec3 origin{0, 0, 5};
    const Vec3 down{0, 0, -1}, up{0, 0, 1}, along{1, 0, 0};
    Vec3 out{9, 9, 9};
    EXPECT_TRUE(RayPlaneIntersection(&down, &ground, &origin, &out));
    ExpectVec(out, 0, 0, 0, 0);
    // The whole line is cut, not only the forward half, so pointing away from the plane still
    // yields the origin.
    EXPECT_TRUE(RayPlaneIntersection(&up, &ground, &origin, &out));  // behind the origin
    ExpectVec(out, 0, 0, 0, 0);
    const Vec3 slant{1, 2, -1};
    // From (0, 0, 5) along (1, 2, -1) the plane z = 0 is reached at t = 5, giving (5, 10, 0).
    EXPECT_TRUE(RayPlaneIntersection(&slant, &ground, &origin, &out));
    ExpectVec(out, 5, 10, 0, 0);
    // A parallel ray meets nothing: no bounds test passes on the result.
    EXPECT_FALSE(RayPlaneIntersection(&along, &ground, &origin, &out));
    EXPECT_FALSE(out.x >= -4.0f && out.x <= 4.0f);
    // All three coordinates come back NaN, which makes every range comparison false.
    EXPECT_TRUE(std::isnan(out.x) && std::isnan(out.y) && std::isnan(out.z));
}

struct TriangleCase
{
    Vec3 p;
    bool inside;
};

TEST(VectorMath, PointInTriangle)
{
    const Vec3 a{0, 0, 0}, b{2, 0, 0}, c{0, 2, 0};
    // Points on an edge or corner count as outside: (1, 0, 0) lies on edge a-b and (0, 0, 0) is a
    // corner. (1.5, 1.5) is beyond the hypotenuse x + y = 2, while (0.9, 0.9) sums to 1.8 and is
    // inside.
    const TriangleCase cases[] = {
        {{0.5f, 0.5f, 0}, true}, {{1.5f, 1.5f, 0}, false}, {{0, 0, 0}, false},
        {{1, 0, 0}, false},      {{-0.1f, 0.5f, 0}, false}, {{0.9f, 0.9f, 0}, true},
    };
    for (const TriangleCase& t : cases)
        EXPECT_EQ(PointInTriangle(&a, &b, &c, &t.p), t.inside) << t.p.x << "," << t.p.y;

    // A big triangle takes its edge points: the extra 1.0 lies within 0.02 % of 25600.
    const Vec3 A{0, 0, 0}, B{160, 0, 0}, C{0, 160, 0}, edge{80, 0, 0};
    EXPECT_TRUE(PointInTriangle(&A, &B, &C, &edge));
}

TEST(VectorMath, VertexNormals)
{
    CArr<Vert24> verts;
    verts.SetSize(4);
    verts[1].x = 1;
    verts[2].y = 1;
    CArr<MeshTriangle> faces;
    faces.Add(MeshTriangle{0, 1, 2});
    CArr<Vec3> normals;
    // Output sized to 9 comes back sized to the 4 vertices. Each corner of the unit right triangle
    // gets (0, 0, 0.75), so normals have length 0.75, not 1.
    normals.SetSize(9);
    ComputeVertexNormals(faces, verts, normals);
    ASSERT_EQ(normals.GetSize(), 4);
    for (int i = 0; i < 3; ++i)
        ExpectVec(normals[i], 0, 0, 0.75f);
    ExpectVec(normals[3], 0, 0, 0);  // in no face

    // Two faces averaged; a face with an index outside the table does no harm.
    verts.SetSize(4);
    verts[1].x = 1;
    verts[2].y = 1;
    verts[3].z = 1;
    faces.RemoveAll();
    faces.Add(MeshTriangle{0, 1, 2});  // normal (0, 0, -1)
    faces.Add(MeshTriangle{0, 3, 1});  // corners in the xz plane
    // Indices 7 and 4000000000 lie outside the four vertices; this face adds nothing and causes no
    // out-of-range access.
    faces.Add(MeshTriangle{0, 7, 4000000000u});
    ComputeVertexNormals(faces, verts, normals);
    const float len = std::sqrt(normals[0].x * normals[0].x + normals[0].y * normals[0].y +
                                normals[0].z * normals[0].z);
    // Vertex 0 is shared by two faces, yet its combined normal still has length 0.75.
    EXPECT_NEAR(len, 0.75f, 1e-6f);
    ExpectVec(normals[2], 0, 0, 0.75f);
}

}  // namespace
