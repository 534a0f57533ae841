// The banded two-colour gradient: 255 solid bands along one axis, each a step closer to
// the end colour. The buttons paint with it where a smooth gradient is not wanted.
#pragma once

#include <cstdint>
#include <vector>

struct BandColour
{
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const BandColour&) const = default;
};

struct GradientBand
{
    int from = 0;  // first pixel along the axis
    int to = 0;    // one past the last pixel; equal to from for an empty band
    BandColour colour;
};

constexpr int kGradientBandCount = 255;

// Bands over [start, start + extent): band i covers start + trunc(i * step) up to
// start + trunc((i + 1) * step) with step = extent / 255 in single precision, and each
// channel is first + (last - first) * i / 255 in integers; band 254 stops short of last.
std::vector<GradientBand> GradientBands(int start, int extent, BandColour first, BandColour last);
