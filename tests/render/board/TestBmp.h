// Writes small 24-bit BMP files for the drawing tests.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

struct TestRgb
{
    uint8_t r, g, b;
};

// A width x height picture whose pixel (x, y), y counted from the top, is colour(x, y).
inline bool WriteTestBmp(const std::string& path, int width, int height,
                         const std::function<TestRgb(int, int)>& colour)
{
    const int stride = (width * 3 + 3) & ~3;
    const uint32_t dataSize = static_cast<uint32_t>(stride * height);
    std::vector<uint8_t> bytes(54 + dataSize, 0);
    auto put16 = [&](size_t at, uint32_t v) {
        bytes[at] = static_cast<uint8_t>(v);
        bytes[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    auto put32 = [&](size_t at, uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, static_cast<uint32_t>(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    put16(26, 1);
    put16(28, 24);
    put32(34, dataSize);
    for (int row = 0; row < height; ++row) {
        const int y = height - 1 - row;  // the file's rows run from the bottom up
        uint8_t* p = &bytes[54 + static_cast<size_t>(row) * static_cast<size_t>(stride)];
        for (int x = 0; x < width; ++x) {
            const TestRgb c = colour(x, y);
            p[x * 3] = c.b;
            p[x * 3 + 1] = c.g;
            p[x * 3 + 2] = c.r;
        }
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

inline bool WriteUniformBmp(const std::string& path, TestRgb c, int side = 8)
{
    return WriteTestBmp(path, side, side, [c](int, int) { return c; });
}
