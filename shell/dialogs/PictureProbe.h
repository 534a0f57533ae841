// Reads the kind and the size of a PNG, JPEG, BMP or GIF picture from its bytes without
// decoding it, so an oversized picture is refused before anything is allocated for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

enum class PictureKind
{
    Unknown,
    Png,
    Jpeg,
    Bmp,
    Gif,
};

struct PictureProbe
{
    PictureKind kind = PictureKind::Unknown;
    int64_t width = 0;
    int64_t height = 0;
    int64_t pixels = 0;  // summed over every frame of a GIF, else width * height
};

// The kind and size, or Unknown when the bytes are none of the four kinds or their header
// is cut short or malformed.
PictureProbe ProbePicture(std::span<const uint8_t> bytes);

// Largest picture file that the dialogs read.
constexpr uint64_t kMaxPictureFileBytes = uint64_t{64} << 20;
