/*
 * Feeds ProbePicture hand-built headers of PNG, JPEG, BMP and GIF files and checks the kind,
 * width, height and, for GIF, the pixel count it reads. The builders write only as many bytes as
 * each header needs. Multi-byte fields go in each format's order: big-endian for PNG,
 * little-endian for BMP and GIF, and high byte first for the JPEG size. Large sizes are reported
 * as read, while cut, zero-sized or malformed headers must come back as Unknown.
 */
#include <gtest/gtest.h>

#include <vector>

#include "shell/dialogs/PictureProbe.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Appends v most significant byte first, so 13 becomes 00 00 00 0D.
void PutBE32(Bytes& b, uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        b.push_back(static_cast<uint8_t>(v >> s));
}

void PutLE16(Bytes& b, uint16_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

// Appends least significant byte first, so 54 becomes 36 00 00 00.
void PutLE32(Bytes& b, uint32_t v)
{
    for (int s = 0; s < 32; s += 8)
        b.push_back(static_cast<uint8_t>(v >> s));
}

// The header stops right after the size fields with no checksum, so the probe must read the size
// from these bytes alone.
Bytes Png(uint32_t w, uint32_t h)
{
    Bytes b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    PutBE32(b, 13);
    b.insert(b.end(), {'I', 'H', 'D', 'R'});
    PutBE32(b, w);
    PutBE32(b, h);
    b.insert(b.end(), {8, 2, 0, 0, 0});
    return b;
}

// After a run of fixed bytes, the height is written before the width, each high byte first.
Bytes Jpeg(uint16_t w, uint16_t h)
{
    Bytes b = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x06, 'J', 'F', 'I', 'F', 0xFF, 0xFF, 0xC2, 0x00, 0x0B, 8};
    b.push_back(static_cast<uint8_t>(h >> 8));
    b.push_back(static_cast<uint8_t>(h));
    b.push_back(static_cast<uint8_t>(w >> 8));
    b.push_back(static_cast<uint8_t>(w));
    b.insert(b.end(), {1, 1, 0x11, 0});
    return b;
}

// Writes the headers only up to the height. A negative height is stored as its two's complement,
// as a top-down bitmap keeps it.
Bytes Bmp(int32_t w, int32_t h)
{
    Bytes b = {'B', 'M'};
    PutLE32(b, 54);
    PutLE32(b, 0);
    PutLE32(b, 54);
    PutLE32(b, 40);
    PutLE32(b, static_cast<uint32_t>(w));
    PutLE32(b, static_cast<uint32_t>(h));
    return b;
}

// A GIF with the given frames (w, h each) and no colour tables.
Bytes Gif(uint16_t w, uint16_t h, std::vector<std::pair<uint16_t, uint16_t>> frames)
{
    Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
    PutLE16(b, w);
    PutLE16(b, h);
    b.insert(b.end(), {0x00, 0, 0});
    b.insert(b.end(), {0x21, 0xF9, 4, 0, 0, 0, 0, 0});  // graphic control extension
    // Each frame's width and height follow its left and top position, which are both zero.
    for (auto [fw, fh] : frames) {
        b.push_back(0x2C);
        PutLE16(b, 0);
        PutLE16(b, 0);
        PutLE16(b, fw);
        PutLE16(b, fh);
        b.push_back(0);
        b.insert(b.end(), {2, 2, 0x4C, 0x01, 0});  // code size, one sub-block, end
    }
    b.push_back(0x3B);
    return b;
}

TEST(PictureProbe, ReadsTheKindAndSizeOfEachFormat)
{
    struct Case
    {
        Bytes bytes;
        PictureKind kind;
        int64_t w, h;
    };
    const Case cases[] = {
        {Png(400, 200), PictureKind::Png, 400, 200},
        {Jpeg(128, 96), PictureKind::Jpeg, 128, 96},
        {Bmp(64, -32), PictureKind::Bmp, 64, 32},  // top-down
        {Gif(30, 20, {{30, 20}}), PictureKind::Gif, 30, 20},
        {Png(100000, 100000), PictureKind::Png, 100000, 100000},  // the caller judges the size
    };
    for (const Case& c : cases) {
        const PictureProbe probe = ProbePicture(c.bytes);
        EXPECT_EQ(probe.kind, c.kind);
        EXPECT_EQ(probe.width, c.w);
        EXPECT_EQ(probe.height, c.h);
    }
}

TEST(PictureProbe, EveryFrameOfAGifCountsAndAFrameMayBeLargerThanTheScreen)
{
    // The widest frame gives 5000 by 4000. The pixels add the 10 by 10 screen and each frame's
    // area: 100 + 100 + 20,000,000 + 100.
    const PictureProbe probe = ProbePicture(Gif(10, 10, {{10, 10}, {5000, 4000}, {10, 10}}));
    ASSERT_EQ(probe.kind, PictureKind::Gif);
    EXPECT_EQ(probe.width, 5000);
    EXPECT_EQ(probe.height, 4000);
    EXPECT_EQ(probe.pixels, 100 + 100 + int64_t{5000} * 4000 + 100);
}

TEST(PictureProbe, CutOrMalformedHeadersAreUnknown)
{
    // Empty input, a PNG cut after four bytes, a zero or the largest 32-bit dimension, a
    // zero-width BMP and a GIF without frames must all give Unknown.
    std::vector<Bytes> bad = {{}, {0x89, 'P', 'N', 'G'}, Png(0, 10), Png(0xFFFFFFFF, 0xFFFFFFFF), Bmp(0, 5),
                              Gif(10, 10, {})};
    Bytes cut = Jpeg(10, 10);
    // Cut to 14 bytes, the JPEG ends before its size bytes.
    cut.resize(14);
    bad.push_back(cut);
    // A scan comes before any frame header, so there is no size to read.
    Bytes scanFirst = {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02};
    bad.push_back(scanFirst);
    // The segment's length field claims far more bytes than follow.
    Bytes longSegment = {0xFF, 0xD8, 0xFF, 0xE1, 0xFF, 0xFF, 1, 2, 3};
    bad.push_back(longSegment);
    Bytes gifCut = Gif(10, 10, {{10, 10}});
    // Dropping the last four bytes cuts into the frame's data block and removes the closing byte.
    gifCut.resize(gifCut.size() - 4);
    bad.push_back(gifCut);
    for (const Bytes& b : bad)
        EXPECT_EQ(ProbePicture(b).kind, PictureKind::Unknown) << b.size();
}

} // namespace
