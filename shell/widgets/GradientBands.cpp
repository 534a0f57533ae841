/*
 * Splits an extent into 255 solid colour bands for a banded two-colour gradient. Each band's pixel
 * span comes from a single-precision step, and its colour comes from integer interpolation per
 * channel.
 */
#include "shell/widgets/GradientBands.h"

namespace {

uint8_t Channel(int first, int last, int i)
{
    // Integer division truncates, so with first 0, last 255 and i 254 the channel is 254.
    return static_cast<uint8_t>(first + (last - first) * i / kGradientBandCount);
}

} // namespace

std::vector<GradientBand> GradientBands(int start, int extent, BandColour first, BandColour last)
{
    std::vector<GradientBand> bands;
    bands.reserve(kGradientBandCount);
    const float step = static_cast<float>(extent) / static_cast<float>(kGradientBandCount);
    for (int i = 0; i < kGradientBandCount; ++i) {
        GradientBand band;
        // With extent 100 the step is about 0.39, so band 0 covers 0 to 0 and is empty.
        band.from = start + static_cast<int>(static_cast<float>(i) * step);
        band.to = start + static_cast<int>(static_cast<float>(i + 1) * step);
        band.colour = {Channel(first.r, last.r, i), Channel(first.g, last.g, i), Channel(first.b, last.b, i)};
        bands.push_back(band);
    }
    return bands;
}
