/*
 * Checks GradientBands, which splits a span of pixels, given as a start and a length, into 255
 * bands in order, each with a colour stepped from the start colour toward the end colour. The
 * tests check that the bands are contiguous and cover the span, that channel values are truncated,
 * that rising channels work, and that an empty span gives only empty bands.
 */
#include <gtest/gtest.h>

#include "shell/widgets/GradientBands.h"

namespace {

const BandColour kWhite{255, 255, 255};
const BandColour kBluishGrey{200, 200, 216};

TEST(GradientBands, A23PixelFaceGetsBandsOfZeroOrOnePixelCoveringItInOrder)
{
    // 23 pixels over 255 bands is about 0.09 pixel per band, so most bands are empty and about 23
    // hold one pixel.
    const auto bands = GradientBands(1, 23, kWhite, kBluishGrey);
    ASSERT_EQ(bands.size(), 255u);
    int covered = 0;
    int expectedFrom = 1;
    for (const GradientBand& band : bands) {
        EXPECT_EQ(band.from, expectedFrom);
        EXPECT_GE(band.to - band.from, 0);
        EXPECT_LE(band.to - band.from, 1);
        covered += band.to - band.from;
        expectedFrom = band.to;
    }
    // Single-precision steps: 255 * (23 / 255) lands on 23 or just below it.
    EXPECT_GE(covered, 22);
    EXPECT_LE(covered, 23);
}

TEST(GradientBands, ColoursStepFromTheStartTowardTheEndWithoutReachingIt)
{
    const auto bands = GradientBands(0, 255, kWhite, kBluishGrey);
    EXPECT_EQ(bands.front().colour, kWhite);
    // Band 254 is 254/255 of the way, each step truncated toward the start:
    // 255 - 55 * 254 / 255 = 201 and 255 - 39 * 254 / 255 = 217.
    EXPECT_EQ(bands.back().colour, (BandColour{201, 201, 217}));
    EXPECT_NE(bands.back().colour, kBluishGrey);
    for (size_t i = 1; i < bands.size(); ++i) {
        EXPECT_LE(bands[i].colour.r, bands[i - 1].colour.r);
        // The blue step is 216 − 255 = −39; for i = 128, 39·128 / 255 = 19.6 truncates to 19, so
        // blue is 236.
        EXPECT_EQ(bands[i].colour.b, 255 - (39 * static_cast<int>(i)) / 255);
    }
    // With 255 pixels every band is exactly one pixel.
    for (size_t i = 0; i < bands.size(); ++i) {
        EXPECT_EQ(bands[i].from, static_cast<int>(i));
        EXPECT_EQ(bands[i].to, static_cast<int>(i) + 1);
    }
}

TEST(GradientBands, RisingChannelsAndAnEmptyExtent)
{
    const auto rising = GradientBands(10, 510, BandColour{0, 0, 0}, BandColour{255, 100, 0});
    // Green: 100·128 / 255 = 50.2 truncates to 50.
    EXPECT_EQ(rising[128].colour, (BandColour{128, 50, 0}));
    // 510 pixels over 255 bands is 2 pixels each, so band 128 starts 256 past the start of 10.
    EXPECT_EQ(rising[128].from, 10 + 256);

    // A zero length leaves every band empty at the start position.
    for (const GradientBand& band : GradientBands(5, 0, kWhite, kBluishGrey)) {
        EXPECT_EQ(band.from, 5);
        EXPECT_EQ(band.to, 5);
    }
}

} // namespace
