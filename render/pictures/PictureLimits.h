// Size limits shared by the picture loaders. A picture larger than these is refused
// before anything is allocated for it.
#pragma once

#include <cstdint>

constexpr int64_t kMaxPictureSide = 16384;
constexpr int64_t kMaxPicturePixels = int64_t{1} << 25;  // 32 Mpx, 96 MB of RGB

// True when a picture of w x h pixels may be held in memory.
constexpr bool PictureSizeFits(int64_t w, int64_t h)
{
    return w > 0 && h > 0 && w <= kMaxPictureSide && h <= kMaxPictureSide && w * h <= kMaxPicturePixels;
}
