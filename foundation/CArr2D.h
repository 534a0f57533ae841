// CArr2D<T>: a rectangular, row-major array; a position outside it yields the spare cell.
#pragma once

#include <cstdint>

#include "foundation/CArr.h"

template <typename T>
class CArr2D
{
public:
    // Largest number of cells an array may hold.
    static constexpr int64_t kMaxCells = 1LL << 28;

    // Discards the old cells; every cell becomes zero. A negative or too large size
    // leaves the array empty with width and height 0.
    void SetSize(int w, int h)
    {
        int64_t cells = static_cast<int64_t>(w) * static_cast<int64_t>(h);
        if (w < 0 || h < 0 || cells > kMaxCells) {
            width = 0;
            height = 0;
            cells = 0;
        } else {
            width = w;
            height = h;
        }
        m_cells.SetSize(static_cast<int>(cells));
    }

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }

    T& At(int x, int y)
    {
        if (x >= 0 && x < width && y >= 0 && y < height)
            return m_cells[width * y + x];
        return m_cells[-1];
    }
    const T& At(int x, int y) const
    {
        if (x >= 0 && x < width && y >= 0 && y < height)
            return m_cells[width * y + x];
        return m_cells[-1];
    }

    void Zero() { m_cells.Zero(); }

    CArr<T>& Cells() { return m_cells; }
    const CArr<T>& Cells() const { return m_cells; }

private:
    int32_t width = 0;
    int32_t height = 0;
    CArr<T> m_cells;
};
