/*
 * Identifies a picture from its bytes by trying the PNG, JPEG, BMP and GIF readers in turn; the
 * first that recognises the data wins. Each reader checks the format's signature and the bounds
 * before its reads, and returns an Unknown probe on data cut short or malformed. Sized then
 * rejects sides that are zero, negative or too large. For GIF the whole block stream is walked, so
 * the pixels of every frame are counted.
 */
#include "shell/dialogs/PictureProbe.h"

#include <algorithm>
#include <cstring>

namespace {

uint32_t BE32(const uint8_t* p)
{
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

uint16_t BE16(const uint8_t* p)
{
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

uint16_t LE16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t LE32(const uint8_t* p)
{
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// Sides beyond 2^31 - 1 are malformed in every one of the four formats.
constexpr int64_t kMaxSide = 0x7FFFFFFF;

PictureProbe Sized(PictureKind kind, int64_t w, int64_t h)
{
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide)
        return {};
    // Both sides are at most 2^31 - 1, so the product stays below 2^62 and fits in int64_t.
    return {kind, w, h, w * h};
}

PictureProbe ProbePng(std::span<const uint8_t> b)
{
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (b.size() < 24 || std::memcmp(b.data(), kSignature, 8) != 0 || std::memcmp(b.data() + 12, "IHDR", 4) != 0)
        return {};
    // IHDR must be the first chunk. Its big-endian width and height sit at offsets 16 and 20,
    // hence the 24-byte minimum.
    return Sized(PictureKind::Png, BE32(b.data() + 16), BE32(b.data() + 20));
}

PictureProbe ProbeBmp(std::span<const uint8_t> b)
{
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M')
        return {};
    const uint32_t headerSize = LE32(b.data() + 14);
    // A 12-byte header stores 16-bit sides, and larger ones store signed 32-bit sides. A negative
    // height marks rows stored top-down, so its magnitude is taken.
    if (headerSize == 12)
        return Sized(PictureKind::Bmp, LE16(b.data() + 18), LE16(b.data() + 20));
    if (headerSize < 40)
        return {};
    const int64_t w = static_cast<int32_t>(LE32(b.data() + 18));
    const int64_t h = static_cast<int32_t>(LE32(b.data() + 22));
    return Sized(PictureKind::Bmp, w, h < 0 ? -h : h);
}

PictureProbe ProbeJpeg(std::span<const uint8_t> b)
{
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8)
        return {};
    size_t pos = 2;
    // A segment's length counts its own two bytes, so pos + length lands on the next marker.
    while (pos + 1 < b.size()) {
        if (b[pos] != 0xFF)
            return {};
        uint8_t marker = b[pos + 1];
        pos += 2;
        if (marker == 0xFF) {  // fill byte
            --pos;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue;  // markers without a length
        if (marker == 0xD9 || marker == 0xDA)
            return {};  // end of picture or scan data before any frame header
        if (pos + 2 > b.size())
            return {};
        const size_t length = BE16(b.data() + pos);
        if (length < 2 || pos + length > b.size())
            return {};
        const bool frameHeader = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frameHeader) {
            if (length < 7)
                return {};
            // In a frame header the height is at offset 3 and the width at offset 5, after the
            // length and the precision byte.
            return Sized(PictureKind::Jpeg, BE16(b.data() + pos + 5), BE16(b.data() + pos + 3));
        }
        pos += length;
    }
    return {};
}

// Skips a chain of GIF data sub-blocks; false when it runs past the end.
bool SkipSubBlocks(std::span<const uint8_t> b, size_t& pos)
{
    while (pos < b.size()) {
        const uint8_t n = b[pos++];
        if (n == 0)
            return true;
        pos += n;
    }
    return false;
}

PictureProbe ProbeGif(std::span<const uint8_t> b)
{
    if (b.size() < 13 || (std::memcmp(b.data(), "GIF87a", 6) != 0 && std::memcmp(b.data(), "GIF89a", 6) != 0))
        return {};
    PictureProbe probe = Sized(PictureKind::Gif, LE16(b.data() + 6), LE16(b.data() + 8));
    if (probe.kind == PictureKind::Unknown)
        return {};
    // The whole screen is made once, and every frame is decoded at its own size.
    probe.pixels = probe.width * probe.height;
    size_t pos = 13;
    if (b[10] & 0x80)
        pos += size_t{3} << ((b[10] & 7) + 1);
    int frames = 0;
    while (pos < b.size()) {
        const uint8_t block = b[pos++];
        if (block == 0x3B)
            break;
        if (block == 0x21) {
            if (pos >= b.size())
                return {};
            ++pos;  // label
            if (!SkipSubBlocks(b, pos))
                return {};
        } else if (block == 0x2C) {
            if (pos + 9 > b.size())
                return {};
            const int64_t w = LE16(b.data() + pos + 4), h = LE16(b.data() + pos + 6);
            const uint8_t flags = b[pos + 8];
            pos += 9;
            if (flags & 0x80)
                pos += size_t{3} << ((flags & 7) + 1);
            ++pos;  // code size
            if (pos > b.size() || !SkipSubBlocks(b, pos))
                return {};
            // The reported size grows to the largest frame, and each frame's area is added to the
            // screen area counted above.
            probe.width = std::max(probe.width, w);
            probe.height = std::max(probe.height, h);
            probe.pixels += w * h;
            ++frames;
        } else {
            return {};
        }
    }
    // A GIF with no image descriptor is refused even when its header is sound.
    if (frames == 0)
        return {};
    return probe;
}

} // namespace

PictureProbe ProbePicture(std::span<const uint8_t> bytes)
{
    for (auto probe : {ProbePng, ProbeJpeg, ProbeBmp, ProbeGif}) {
        const PictureProbe result = probe(bytes);
        if (result.kind != PictureKind::Unknown)
            return result;
    }
    return {};
}
