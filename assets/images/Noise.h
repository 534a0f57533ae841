// Deterministic noise for the picture generator: a seeded gradient noise in 3D,
// sums of its octaves that fade out the octaves finer than a pixel, and integer
// hashes. No clock or random device is involved anywhere.
#pragma once

#include <array>
#include <cstdint>

#include "Vec.h"

uint32_t Hash(uint32_t a, uint32_t b = 0, uint32_t c = 0, uint32_t d = 0);
// A hash turned into [0, 1).
double Hash01(uint32_t a, uint32_t b = 0, uint32_t c = 0, uint32_t d = 0);

class Noise3
{
public:
    explicit Noise3(uint32_t seed);
    // Gradient noise in about [-1, 1], 0 at lattice points.
    double operator()(double x, double y, double z) const;
    double operator()(V3 p) const { return (*this)(p.x, p.y, p.z); }

    // Sum of octaves (frequency doubling, amplitude halving); octaves whose wavelength
    // falls below about two footprints fade out. Result roughly in [-1, 1].
    double Fbm(V3 p, int octaves, double footprint = 0.0, double gain = 0.5) const;
    // Sharp-crested ridges in [0, 1].
    double Ridged(V3 p, int octaves, double footprint = 0.0) const;

private:
    std::array<uint8_t, 512> m_perm;
};

// Weight of a detail of the given frequency seen through a footprint: 1 while it is
// well resolved, 0 once it is finer than the footprint.
inline double DetailWeight(double frequency, double footprint)
{
    return 1.0 - Smooth(0.25, 0.6, frequency * footprint);
}
