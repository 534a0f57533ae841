// A picture being made: linear-light colour per pixel, row 0 at the top.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Vec.h"

struct Image
{
    int width = 0;
    int height = 0;
    std::vector<V3> pixels;

    Image() = default;
    Image(int w, int h, V3 fill = {}) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
    V3& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const V3& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// 8-bit sRGB rows, 3 bytes a pixel, top row first.
struct Bytes8
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

// Encodes linear light as sRGB bytes with a small ordered dither against banding.
Bytes8 ToBytes(const Image& img, bool dither = true);

// Writes the file whole or not at all (a temporary beside it, then a rename); throws on failure.
void WriteBmp24(const std::string& path, const Bytes8& px);
void WriteJpeg(const std::string& path, const Bytes8& px, int quality);
