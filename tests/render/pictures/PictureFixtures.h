// Small picture files made by the tests themselves: BMP bytes with any header, JPEG
// bytes from libjpeg's encoder, and a temporary folder to put them in.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "render/pictures/RGB24.h"

using Bytes = std::vector<unsigned char>;

// The colour the fixtures give pixel (x, y) of a picture, top row 0.
RGB24 PatternPixel(int x, int y);

struct BmpSpec
{
    int32_t width = 3;
    int32_t height = 2;
    uint16_t type = 0x4D42;  // "BM"
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    uint32_t infoSize = 40;
    int64_t dataOffset = -1;   // -1: right after the headers
    int64_t endDelta = 0;      // bytes cut from (< 0) or zeros added to (> 0) the end
    bool padLastRow = true;    // false: the last row in the file lacks its padding
    // Header fields that claim something other than what the file holds.
    std::optional<int32_t> claimWidth, claimHeight;
    std::optional<uint32_t> claimOffset, claimInfoSize;
};

// A BMP file as the spec says; its rows hold PatternPixel, bottom row first.
Bytes MakeBmp(const BmpSpec& spec);

struct JpegSpec
{
    int width = 16;
    int height = 8;
    int components = 3;   // 1 gray, 3 RGB, 4 CMYK, other: an unknown colour space
    bool progressive = false;
    bool manyScans = false;  // a progressive script of hundreds of tiny scans
    // Sample c of pixel (x, y); default: PatternPixel for RGB, its red for gray.
    std::function<unsigned char(int x, int y, int c)> sample;
};

Bytes MakeJpeg(const JpegSpec& spec);

void WriteBytes(const std::string& path, const Bytes& bytes);

class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string Path(const std::string& name) const { return m_path + "/" + name; }
    const std::string& Root() const { return m_path; }

private:
    std::string m_path;
};
