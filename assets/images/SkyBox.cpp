/*
 * Renders skies to pictures. RenderFace maps each pixel of a cube face to a direction through the
 * face table, and RenderView maps it through a perspective camera. Both average several sub-pixel
 * samples of Sky::Radiance, and each sample is tone-mapped with the sky's exposure before
 * averaging. SampleOffsets supplies the sample pattern, and the footprint passed with each
 * direction tells the sky how much detail one pixel can hold.
 */
#include "SkyBox.h"

#include <cmath>

namespace {

// Indexed by face number in the game's order, so RenderFace and SkyFace take the same 0 to 5
// index.
const FaceBasis kFaces[kSkyFaces] = {
    {"lf", {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {"rt", {1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
    {"up", {0, 0, 1}, {1, 0, 0}, {0, -1, 0}},  {"dn", {0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    {"bk", {0, -1, 0}, {-1, 0, 0}, {0, 0, 1}}, {"ft", {0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
};

// Sample offsets within a pixel: a rotated grid for 4, the centre for 1.
void SampleOffsets(int samples, std::vector<std::pair<double, double>>& out)
{
    out.clear();
    // Counts of 4 to 7 get four samples, 8 or more get eight, and anything below 4 gets the centre
    // only.
    if (samples >= 4) {
        out = {{-0.375, -0.125}, {0.125, -0.375}, {0.375, 0.125}, {-0.125, 0.375}};
        // The loop iterates over a copy of the four points because push_back on out would
        // invalidate iterators into it. Each extra point is the original rotated 90 degrees and
        // scaled by 0.9.
        if (samples >= 8)
            for (auto [x, y] : std::vector<std::pair<double, double>>(out))
                out.push_back({y * 0.9, -x * 0.9});
    } else {
        out = {{0.0, 0.0}};
    }
}

}  // namespace

const FaceBasis& SkyFace(int i)
{
    return kFaces[i];
}

V3 ToneMap(V3 c, double exposure)
{
    // Negative light clamps to 0. For example, a value of 1 at exposure 1.15 maps to 1 - e^-1.15,
    // about 0.68, and the result never reaches 1.
    auto t = [exposure](double v) { return 1.0 - std::exp(-std::max(v, 0.0) * exposure); };
    return {t(c.x), t(c.y), t(c.z)};
}

Image RenderFace(const Sky& sky, int face, int size, int samples)
{
    const FaceBasis& f = kFaces[face];
    Image img(size, size);
    std::vector<std::pair<double, double>> offsets;
    SampleOffsets(samples, offsets);
    const double exposure = sky.Exposure();
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i) {
            V3 sum;
            for (auto [ox, oy] : offsets) {
                double a = 2.0 * (i + 0.5 + ox) / size - 1.0;
                double b = 1.0 - 2.0 * (j + 0.5 + oy) / size;
                V3 d = Normalize(f.centre + f.right * a + f.up * b);
                double r2 = 1.0 + a * a + b * b;
                // This works out to 2/size/sqrt(r2). At size 512 it gives about 0.0039 rad at the
                // centre and 0.0023 rad in a corner where r2 = 3.
                double footprint = 2.0 / size / r2 * std::sqrt(r2);  // pixel angle shrinks off-centre
                sum += ToneMap(sky.Radiance(d, footprint), exposure);
            }
            // The average is taken after tone mapping, so a very bright sun sample cannot swamp
            // its neighbours in the pixel.
            img.At(i, j) = sum / static_cast<double>(offsets.size());
        }
    return img;
}

Image RenderView(const Sky& sky, V3 forward, double fovDegrees, int width, int height, int samples)
{
    V3 fwd = Normalize(forward);
    // right and up are built from world z, so the horizon stays level in the view.
    V3 right = Normalize(Cross(fwd, V3{0, 0, 1}));
    V3 up = Cross(right, fwd);
    // half is tan(fov/2), the image-plane extent at unit distance.
    const double half = std::tan(fovDegrees * M_PI / 360.0);
    Image img(width, height);
    std::vector<std::pair<double, double>> offsets;
    SampleOffsets(samples, offsets);
    const double exposure = sky.Exposure();
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            V3 sum;
            for (auto [ox, oy] : offsets) {
                double a = (2.0 * (i + 0.5 + ox) / width - 1.0) * half;
                // Vertical extent is scaled by height/width so pixels stay square.
                double b = (1.0 - 2.0 * (j + 0.5 + oy) / height) * half * height / width;
                V3 d = Normalize(fwd + right * a + up * b);
                // One footprint is used for the whole view: the pixel angle at the centre.
                sum += ToneMap(sky.Radiance(d, 2.0 * half / width), exposure);
            }
            img.At(i, j) = sum / static_cast<double>(offsets.size());
        }
    return img;
}
