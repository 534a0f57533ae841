// The shapes of a figure and of its shadow: constant vertex and triangle tables, made
// once when the program starts.
//
// The figure is a disc-shaped piece standing on z = 0 and centred on the z axis: radius
// 0.335, height 0.23, a plain side wall, a flat rim on top and a recessed middle with a
// raised ring and a small domed centre. Texture coordinates are projected from above.
// The shadow is a flat patch a little below z = 0, shifted towards +x and -y, built of
// stacked layers so that it is darker in its middle than at its edge.
#pragma once

#include <array>

#include "foundation/VectorMath.h"

constexpr int kFigureVertexCount = 434;
constexpr int kFigureTriangleCount = 864;
constexpr int kShadowVertexCount = 99;
constexpr int kShadowTriangleCount = 128;

constexpr float kFigureRadius = 0.335f;
constexpr float kFigureHeight = 0.23f;
constexpr float kShadowZ = -0.000145f;

// Triangles run counter-clockwise seen from outside.
extern const std::array<Vert24, kFigureVertexCount> g_FigureVertices;
extern const std::array<MeshTriangle, kFigureTriangleCount> g_FigureTriangles;
// Only x, y and z of the shadow's vertices are used.
extern const std::array<Vert24, kShadowVertexCount> g_ShadowVertices;
extern const std::array<MeshTriangle, kShadowTriangleCount> g_ShadowTriangles;
