/*
 * Reverses the row order of an RGB picture in place; the middle row of an odd height stays put.
 */
#include "render/pictures/PictureRows.h"

#include <algorithm>

void FlipRows(CArr2D<RGB24>& pixels)
{
    const int w = pixels.GetWidth();
    const int h = pixels.GetHeight();
    if (w <= 0 || h <= 1)
        return;
    for (int r = 0; r < h / 2; ++r) {
        RGB24* a = &pixels.At(0, r);
        RGB24* b = &pixels.At(0, h - 1 - r);
        std::swap_ranges(a, a + w, b);
    }
}
