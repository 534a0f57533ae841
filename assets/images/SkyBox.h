// Sky boxes: a sky is a continuous function of the 3D viewing direction; each of the
// six face pictures is made by turning every pixel into its cube direction, so the
// faces meet without seams.
//
// Directions are in the sky's frame as the game draws it: z up, and the faces
// centred on -x "lf", +x "rt", +z "up", -z "dn", -y "bk", +y "ft". Each face is the
// view from the box's centre towards the face, its top row first:
//   face  centre  image right  image up
//   lf     -x        +y          +z
//   rt     +x        -y          +z
//   bk     -y        -x          +z
//   ft     +y        +x          +z
//   up     +z        +x          -y   (top edge meets bk)
//   dn     -z        +x          +y   (top edge meets ft)
// Pixel (i, j) of an N x N face looks along centre + a * right + b * up with
// a = 2 (i + 0.5) / N - 1 and b = 1 - 2 (j + 0.5) / N.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Image.h"
#include "Vec.h"

struct FaceBasis
{
    const char* name;
    V3 centre;
    V3 right;
    V3 up;
};

// The six faces in the game's order: lf, rt, up, dn, bk, ft.
const FaceBasis& SkyFace(int i);
constexpr int kSkyFaces = 6;

class Sky
{
public:
    virtual ~Sky() = default;
    // The folder name under "Environment".
    virtual std::string Name() const = 0;
    // Light arriving from direction dir (unit), linear, not yet tone-mapped.
    // footprint: the angular size of one pixel there, in radians.
    virtual V3 Radiance(V3 dir, double footprint) const = 0;
    // Where the thumbnail looks.
    virtual V3 ThumbnailForward() const = 0;
    virtual double Exposure() const { return 1.0; }
};

// The skies the game ships, in the order of their folder names.
std::vector<std::unique_ptr<Sky>> MakeSkies();

// Tone maps light into displayable linear values in [0, 1).
V3 ToneMap(V3 c, double exposure);

Image RenderFace(const Sky& sky, int face, int size, int samples);
// A perspective view from the box's centre, z up; fov is the horizontal field of view.
Image RenderView(const Sky& sky, V3 forward, double fovDegrees, int width, int height, int samples);
