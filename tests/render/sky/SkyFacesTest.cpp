// The sky box's face tables: the shape of each face, closed sides, winding, picture layout.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "render/sky/SkyFaces.h"

namespace {

double Radius(const Vert24& v)
{
    return std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
}

bool OnBorder(int index)
{
    const int i = index % 9, j = index / 9;
    return i == 0 || i == 8 || j == 0 || j == 8;
}

TEST(SkyFaces, EachFaceIsABulgedPatchBetweenTheCubeAndItsMiddle)
{
    for (int f = 0; f < kSkyFaceCount; ++f) {
        const Vert24* v = g_SkyFaceVertices[f];
        for (int k = 0; k < kSkyFaceVertexCount; ++k) {
            EXPECT_GE(Radius(v[k]), 47.447 - 1e-3) << g_SkyFaceNames[f] << " " << k;
            EXPECT_LE(Radius(v[k]), 50.0 + 1e-3) << g_SkyFaceNames[f] << " " << k;
        }
        for (int corner : {0, 8, 72, 80}) {
            EXPECT_NEAR(Radius(v[corner]), 50.0, 1e-3);
            for (float c : {v[corner].x, v[corner].y, v[corner].z})
                EXPECT_NEAR(std::fabs(c), 28.8675, 1e-3);
        }
        for (int middle : {4, 36, 44, 76})
            EXPECT_NEAR(Radius(v[middle]), 49.285, 1e-3);
        EXPECT_NEAR(Radius(v[40]), 47.447, 1e-3);
    }
    // "lf" lies at -x of the tables' frame, "up" at +y, "bk" at +z.
    EXPECT_NEAR(g_SkyFaceVertices[0][40].x, -47.447, 1e-3);
    EXPECT_NEAR(g_SkyFaceVertices[2][40].y, 47.447, 1e-3);
    EXPECT_NEAR(g_SkyFaceVertices[4][40].z, 47.447, 1e-3);
    EXPECT_NEAR(g_SkyFaceVertices[5][40].z, -47.447, 1e-3);
}

TEST(SkyFaces, NeighboursShareTheirSidesExactlySoTheBoxIsClosed)
{
    // 12 sides of 7 inner points and 8 corners: 92 distinct border points, each shared
    // by two faces (three at a corner); inner points belong to one face only.
    std::set<std::tuple<float, float, float>> border, inner;
    std::multiset<std::tuple<float, float, float>> all;
    for (int f = 0; f < kSkyFaceCount; ++f)
        for (int k = 0; k < kSkyFaceVertexCount; ++k) {
            const Vert24& v = g_SkyFaceVertices[f][k];
            (OnBorder(k) ? border : inner).insert({v.x, v.y, v.z});
            all.insert({v.x, v.y, v.z});
        }
    EXPECT_EQ(border.size(), 92u);
    for (const auto& p : inner)
        EXPECT_EQ(all.count(p), 1u);
    for (const auto& p : border)
        EXPECT_GE(all.count(p), 2u);
}

TEST(SkyFaces, TrianglesRunCounterClockwiseSeenFromOutside)
{
    for (int f = 0; f < kSkyFaceCount; ++f) {
        const Vert24* v = g_SkyFaceVertices[f];
        for (int t = 0; t < kSkyFaceTriangleCount; ++t) {
            const MeshTriangle& tri = g_SkyFaceTriangles[f][t];
            ASSERT_LT(tri.i0, 81u);
            ASSERT_LT(tri.i1, 81u);
            ASSERT_LT(tri.i2, 81u);
            const Vert24 &a = v[tri.i0], &b = v[tri.i1], &c = v[tri.i2];
            const double e1[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
            const double e2[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
            const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                 e1[0] * e2[1] - e1[1] * e2[0]};
            const double outward = n[0] * (a.x + b.x + c.x) + n[1] * (a.y + b.y + c.y) + n[2] * (a.z + b.z + c.z);
            EXPECT_GT(outward, 0.0) << g_SkyFaceNames[f] << " triangle " << t;
        }
    }
}

TEST(SkyFaces, PictureCoordinatesFollowTheDocumentedLayout)
{
    for (int f = 0; f < kSkyFaceCount; ++f) {
        for (int k = 0; k < kSkyFaceVertexCount; ++k) {
            const int i = k % 9, j = k / 9;
            const Vert24& v = g_SkyFaceVertices[f][k];
            // u runs left to right, v from the bottom row (0.001) to the top row (0.999).
            EXPECT_NEAR(v.u, 0.001 + 0.998 * i / 8, 1e-6);
            EXPECT_NEAR(v.v, 0.001 + 0.998 * (8 - j) / 8, 1e-6);
            EXPECT_FLOAT_EQ(v.w, 0.001f);
            // The vertex lies in the world direction the picture point shows; the tables'
            // (x, y, z) is drawn at (x, -z, y).
            double d[3];
            SkyFaceDirection(f, i / 8.0, j / 8.0, d);
            const double w[3] = {v.x, -double(v.z), v.y};
            const double dl = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            const double wl = Radius(v);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(w[c] / wl, d[c] / dl, 1e-5) << g_SkyFaceNames[f] << " " << k;
        }
    }
    double d[3];
    SkyFaceDirection(5, 0.5, 0.5, d);  // the middle of "ft" lies straight ahead along +y
    EXPECT_EQ(d[0], 0.0);
    EXPECT_EQ(d[1], 1.0);
    EXPECT_EQ(d[2], 0.0);
    SkyFaceDirection(6, 0.5, 0.5, d);
    EXPECT_EQ(d[1], 0.0);
}

}  // namespace
