// BMP_File: an RGB picture in memory, read from an uncompressed 24-bit BMP file or
// made empty for the caller to fill. Row 0 is the picture's top row.
#pragma once

#include "foundation/CArr2D.h"
#include "render/pictures/RGB24.h"

class BMP_File
{
public:
    BMP_File() = default;
    virtual ~BMP_File() = default;

    // Reads a 24-bit uncompressed BMP file (bottom-up rows). Returns 1 on success,
    // 0 when the file can't be opened or isn't such a picture; then the picture keeps
    // what it held. A picture whose header doesn't fit the file is refused.
    int Load(const char* path);

    // Sizes the picture to width x height, every pixel black. False (and an empty
    // picture) when the size is negative, beyond the picture limits or can't be held.
    bool Create(int width, int height);

    int GetWidth() const { return m_arrPixels.GetWidth(); }
    int GetHeight() const { return m_arrPixels.GetHeight(); }

    // Pixel (x, y); outside the picture, the array's spare pixel.
    RGB24& GetPixel(int x, int y) { return m_arrPixels.At(x, y); }

    // The packed rows (3 bytes a pixel, top row first); null for an empty picture.
    unsigned char* GetBits();

    CArr2D<RGB24> m_arrPixels;
};
