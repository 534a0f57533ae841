#include "render/sky/SkyFaces.h"

#include <array>

namespace {

// Face geometry in the tables' units: the corners lie on a cube of half-edge 28.8675,
// 50 from the centre; the patch bulges out so that the middles of the sides lie 49.285
// from the centre and the middle of the face 47.447.
constexpr double kMiddleRadius = 47.447;
constexpr double kSideGrowth = 49.285 - kMiddleRadius;          // reached at a side middle
constexpr double kCornerCut = kMiddleRadius + 2 * kSideGrowth - 50.0;  // brings the corners to 50
constexpr double kTexMin = 0.001;
constexpr double kTexSpan = 0.998;
constexpr int kGrid = 9;

struct Frame
{
    double c[3], r[3], d[3];
};

// Centre, picture right and picture down of each face, world frame (z up).
constexpr Frame kFrames[kSkyFaceCount] = {
    {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},   // lf
    {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}},   // rt
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},     // up
    {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}},   // dn
    {{0, -1, 0}, {-1, 0, 0}, {0, 0, -1}},  // bk
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},    // ft
};

constexpr double ConstSqrt(double x)
{
    if (x <= 0)
        return 0;
    double g = x > 1 ? x : 1;
    for (int i = 0; i < 200; ++i) {
        const double next = 0.5 * (g + x / g);
        if (next >= g)
            break;
        g = next;
    }
    return g;
}

// The vertex over the cube point p (one component +-1, the others in -1..1). Neighbouring
// faces reach a shared point with the same components, so they compute the same vertex.
constexpr Vert24 VertexAt(const double p[3], double u, double v)
{
    const double xx = p[0] * p[0], yy = p[1] * p[1], zz = p[2] * p[2];
    const double s1 = xx + yy + zz - 1.0;             // a^2 + b^2 over the face's own axes
    const double s2 = xx * yy + yy * zz + zz * xx - s1;  // a^2 b^2
    const double radius = kMiddleRadius + kSideGrowth * s1 - kCornerCut * s2;
    const double scale = radius / ConstSqrt(xx + yy + zz);
    // World (x, y, z) into the tables' frame (x, z, -y).
    return Vert24{static_cast<float>(p[0] * scale), static_cast<float>(p[2] * scale),
                  static_cast<float>(-p[1] * scale), static_cast<float>(u), static_cast<float>(v),
                  static_cast<float>(kTexMin)};
}

using FaceVertices = std::array<Vert24, kSkyFaceVertexCount>;
using FaceTriangles = std::array<MeshTriangle, kSkyFaceTriangleCount>;

constexpr FaceVertices MakeVertices(int face)
{
    FaceVertices out{};
    const Frame& f = kFrames[face];
    for (int j = 0; j < kGrid; ++j) {
        for (int i = 0; i < kGrid; ++i) {
            const double a = i * 0.25 - 1.0;  // exact quarters: shared sides match bit for bit
            const double b = j * 0.25 - 1.0;
            double p[3] = {};
            for (int k = 0; k < 3; ++k)
                p[k] = f.c[k] + a * f.r[k] + b * f.d[k];
            const double u = kTexMin + kTexSpan * i / 8.0;
            const double v = kTexMin + kTexSpan * (8 - j) / 8.0;  // the picture's top row at t = 1
            out[static_cast<size_t>(j * kGrid + i)] = VertexAt(p, u, v);
        }
    }
    return out;
}

constexpr FaceTriangles MakeTriangles()
{
    FaceTriangles out{};
    size_t n = 0;
    for (uint32_t j = 0; j + 1 < kGrid; ++j) {
        for (uint32_t i = 0; i + 1 < kGrid; ++i) {
            const uint32_t v00 = j * kGrid + i, v10 = v00 + 1, v01 = v00 + kGrid, v11 = v01 + 1;
            // Right x down points outwards on every face: counter-clockwise from outside.
            out[n++] = MeshTriangle{v00, v10, v01};
            out[n++] = MeshTriangle{v10, v11, v01};
        }
    }
    return out;
}

constexpr FaceVertices kVertices[kSkyFaceCount] = {MakeVertices(0), MakeVertices(1), MakeVertices(2),
                                                   MakeVertices(3), MakeVertices(4), MakeVertices(5)};
constexpr FaceTriangles kTriangles = MakeTriangles();

}  // namespace

const char* const g_SkyFaceNames[kSkyFaceCount] = {"lf", "rt", "up", "dn", "bk", "ft"};

const Vert24* const g_SkyFaceVertices[kSkyFaceCount] = {
    kVertices[0].data(), kVertices[1].data(), kVertices[2].data(),
    kVertices[3].data(), kVertices[4].data(), kVertices[5].data(),
};

// Every face uses the same grid of triangles over its own vertices.
const MeshTriangle* const g_SkyFaceTriangles[kSkyFaceCount] = {
    kTriangles.data(), kTriangles.data(), kTriangles.data(),
    kTriangles.data(), kTriangles.data(), kTriangles.data(),
};

void SkyFaceDirection(int face, double px, double py, double out[3])
{
    if (face < 0 || face >= kSkyFaceCount) {
        out[0] = out[1] = out[2] = 0;
        return;
    }
    const Frame& f = kFrames[face];
    for (int k = 0; k < 3; ++k)
        out[k] = f.c[k] + (2 * px - 1) * f.r[k] + (2 * py - 1) * f.d[k];
}
