#include "render/board/FigureShapes.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int kSegments = 18;  // around the figure's axis
constexpr int kRings = 24;     // points of the profile, each turned into a ring

struct ProfilePoint
{
    float r;
    float z;
};

// The figure's outline in the (radius, height) plane, from the middle of its underside
// out to the edge, up the side wall and across the top to the middle. A point given
// twice makes a sharp edge there: the strip between the two rings has no area and adds
// nothing to the lighting normals of either ring.
constexpr ProfilePoint kProfile[kRings] = {
    {0.301f, 0.0f},     // underside
    {0.335f, 0.0f},     // bottom edge
    {0.335f, 0.0f},
    {0.335f, 0.046f},   // side wall: five bands
    {0.329f, 0.092f},
    {0.329f, 0.138f},
    {0.335f, 0.184f},
    {0.335f, 0.23f},    // top edge
    {0.335f, 0.23f},
    {0.167f, 0.23f},    // the flat rim on top
    {0.167f, 0.23f},
    {0.150f, 0.1065f},  // down into the outer groove
    {0.150f, 0.1065f},
    {0.128f, 0.1065f},
    {0.128f, 0.1065f},
    {0.116f, 0.185f},   // the raised ring
    {0.103f, 0.198f},
    {0.090f, 0.185f},
    {0.078f, 0.1065f},  // the inner groove
    {0.078f, 0.1065f},
    {0.062f, 0.1065f},
    {0.062f, 0.1065f},
    {0.056f, 0.158f},   // the domed centre
    {0.034f, 0.170f},
};
constexpr float kBottomCentreZ = 0.0f;
constexpr float kTopCentreZ = 0.176f;

// Texture coordinates: the picture laid on the figure from above.
Vert24 FigureVertex(float x, float y, float z)
{
    return {x, y, z, 0.5f + x * 1.4316f, 0.5f + y * 1.6024f, 0.0f};
}

std::array<Vert24, kFigureVertexCount> MakeFigureVertices()
{
    static_assert(kFigureVertexCount == kRings * kSegments + 2);
    std::array<Vert24, kFigureVertexCount> v{};
    v[0] = FigureVertex(0.0f, 0.0f, kBottomCentreZ);
    for (int k = 0; k < kRings; ++k) {
        for (int s = 0; s < kSegments; ++s) {
            const double a = 2.0 * std::numbers::pi * s / kSegments;
            const float x = static_cast<float>(kProfile[k].r * std::cos(a));
            const float y = static_cast<float>(kProfile[k].r * std::sin(a));
            v[static_cast<size_t>(1 + k * kSegments + s)] = FigureVertex(x, y, kProfile[k].z);
        }
    }
    v[kFigureVertexCount - 1] = FigureVertex(0.0f, 0.0f, kTopCentreZ);
    return v;
}

std::array<MeshTriangle, kFigureTriangleCount> MakeFigureTriangles()
{
    static_assert(kFigureTriangleCount == 2 * kSegments + 2 * kSegments * (kRings - 1));
    std::array<MeshTriangle, kFigureTriangleCount> t{};
    auto ring = [](int k, int s) { return static_cast<uint32_t>(1 + k * kSegments + (s % kSegments)); };
    const uint32_t bottom = 0;
    const uint32_t top = kFigureVertexCount - 1;
    size_t n = 0;
    for (int s = 0; s < kSegments; ++s)
        t[n++] = {bottom, ring(0, s + 1), ring(0, s)};
    for (int k = 0; k + 1 < kRings; ++k) {
        for (int s = 0; s < kSegments; ++s) {
            const uint32_t a = ring(k, s), b = ring(k, s + 1), c = ring(k + 1, s + 1), d = ring(k + 1, s);
            t[n++] = {a, b, c};
            t[n++] = {a, c, d};
        }
    }
    for (int s = 0; s < kSegments; ++s)
        t[n++] = {ring(kRings - 1, s), ring(kRings - 1, s + 1), top};
    return t;
}

// The shadow: three fans of 32 triangles around one shifted middle, each a slightly
// irregular oval; the innermost is given twice. Drawn translucent in one go, the layers
// add up to a patch that darkens towards its middle.
constexpr int kShadowSegments = 32;
constexpr int kShadowLayers = 3;
constexpr float kShadowCentreX = 0.09f;
constexpr float kShadowCentreY = -0.08f;
constexpr float kShadowRadius[kShadowLayers] = {0.335f, 0.29f, 0.245f};

std::array<Vert24, kShadowVertexCount> MakeShadowVertices()
{
    static_assert(kShadowVertexCount == kShadowLayers * (kShadowSegments + 1));
    std::array<Vert24, kShadowVertexCount> v{};
    size_t n = 0;
    for (int layer = 0; layer < kShadowLayers; ++layer) {
        v[n++] = {kShadowCentreX, kShadowCentreY, kShadowZ, 0, 0, 0};
        for (int s = 0; s < kShadowSegments; ++s) {
            const double a = 2.0 * std::numbers::pi * s / kShadowSegments;
            const double r = kShadowRadius[layer] * (1.0 + 0.035 * std::sin(3.0 * a + layer));
            v[n++] = {static_cast<float>(kShadowCentreX + r * 0.97 * std::cos(a)),
                      static_cast<float>(kShadowCentreY + r * std::sin(a)), kShadowZ, 0, 0, 0};
        }
    }
    return v;
}

std::array<MeshTriangle, kShadowTriangleCount> MakeShadowTriangles()
{
    static_assert(kShadowTriangleCount == (kShadowLayers + 1) * kShadowSegments);
    std::array<MeshTriangle, kShadowTriangleCount> t{};
    size_t n = 0;
    auto fan = [&](int layer) {
        const uint32_t centre = static_cast<uint32_t>(layer * (kShadowSegments + 1));
        for (int s = 0; s < kShadowSegments; ++s)
            t[n++] = {centre, centre + 1 + static_cast<uint32_t>(s),
                      centre + 1 + static_cast<uint32_t>((s + 1) % kShadowSegments)};
    };
    for (int layer = 0; layer < kShadowLayers; ++layer)
        fan(layer);
    fan(kShadowLayers - 1);
    return t;
}

}  // namespace

const std::array<Vert24, kFigureVertexCount> g_FigureVertices = MakeFigureVertices();
const std::array<MeshTriangle, kFigureTriangleCount> g_FigureTriangles = MakeFigureTriangles();
const std::array<Vert24, kShadowVertexCount> g_ShadowVertices = MakeShadowVertices();
const std::array<MeshTriangle, kShadowTriangleCount> g_ShadowTriangles = MakeShadowTriangles();
