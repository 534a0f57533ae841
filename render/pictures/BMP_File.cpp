/*
 * Reads 24-bit uncompressed BMP files into the pixel array and makes blank pictures of a given
 * size. Load checks the headers against the file's size before allocating, then converts the
 * file's bottom-up BGR rows into RGB24 pixels. GetBits gives the first pixel's red byte as the
 * start of the pixel buffer, or null for an empty picture.
 */
#include "render/pictures/BMP_File.h"

#include <cstdint>
#include <new>
#include <vector>

#include <sys/stat.h>

#include "render/pictures/File.h"
#include "render/pictures/PictureLimits.h"

namespace {

constexpr int kFileHeaderBytes = 14;
constexpr int kInfoHeaderBytes = 40;
constexpr uint16_t kTypeBM = 19778;  // "BM"

// Little-endian reads of two and four bytes, independent of the host's byte order.
uint16_t U16(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t U32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

int BMP_File::Load(const char* path)
{
    File file;
    if (!file.Open(path, "rb"))
        return 0;
    std::FILE* f = file.m_pFile;

    struct stat st;
    if (fstat(fileno(f), &st) != 0)
        return 0;
    const int64_t fileSize = st.st_size;

    unsigned char header[kFileHeaderBytes + kInfoHeaderBytes];
    if (std::fread(header, 1, kFileHeaderBytes, f) != kFileHeaderBytes)
        return 0;
    if (std::fread(header + kFileHeaderBytes, 1, kInfoHeaderBytes, f) != kInfoHeaderBytes)
        return 0;

    const unsigned char* info = header + kFileHeaderBytes;
    const uint16_t type = U16(header);
    const int64_t dataOffset = U32(header + 10);
    const int64_t infoSize = U32(info + 0);
    // Width and height are read as signed 32-bit values, so a field with its top bit set becomes
    // negative rather than huge.
    const int64_t width = static_cast<int32_t>(U32(info + 4));
    const int64_t height = static_cast<int32_t>(U32(info + 8));
    const uint16_t bitCount = U16(info + 14);
    const uint32_t compression = U32(info + 16);

    if (type != kTypeBM || bitCount != 24)
        return 0;
    // Only the plain information header layout (or a longer one that starts the same
    // way) and uncompressed bottom-up rows are read.
    if (infoSize < kInfoHeaderBytes || compression != 0)
        return 0;
    if (!PictureSizeFits(width, height))
        return 0;

    // Every row but the last must be whole in the file; the last may lack its padding.
    const int64_t rowBytes = width * 3;
    // Rows are padded to four bytes: a width of 5 gives 15 bytes of pixels and a stride of 16.
    const int64_t stride = (rowBytes + 3) & ~int64_t{3};
    // The pixel data may not start inside the headers.
    if (dataOffset < kFileHeaderBytes + infoSize)
        return 0;
    // Example: width 5, height 2 and offset 54 need 54 + 16 + 15 = 85 bytes of file.
    if (dataOffset + stride * (height - 1) + rowBytes > fileSize)
        return 0;
    if (std::fseek(f, static_cast<long>(dataOffset), SEEK_SET) != 0)
        return 0;

    std::vector<unsigned char> row;
    // Either allocation can throw; the picture is then emptied, so no array of the wrong size
    // remains.
    try {
        row.resize(static_cast<size_t>(stride));
        m_arrPixels.SetSize(static_cast<int>(width), static_cast<int>(height));
    } catch (const std::bad_alloc&) {
        m_arrPixels.SetSize(0, 0);
        return 0;
    }
    // Confirms that SetSize gave the asked size before any row is written through At.
    if (m_arrPixels.GetWidth() != width || m_arrPixels.GetHeight() != height) {
        m_arrPixels.SetSize(0, 0);
        return 0;
    }

    // The file's rows run from the picture's bottom to its top. A row that can't be
    // read whole (the file shrank meanwhile) ends the reading; later rows stay black.
    for (int64_t i = 0; i < height; ++i) {
        size_t got = std::fread(row.data(), 1, static_cast<size_t>(stride), f);
        if (got < static_cast<size_t>(rowBytes))
            break;
        // File row i goes to array row height - 1 - i, so the first row read fills the last array
        // row.
        RGB24* dst = &m_arrPixels.At(0, static_cast<int>(height - 1 - i));
        const unsigned char* src = row.data();
        for (int64_t x = 0; x < width; ++x, src += 3) {
            // The file stores each pixel as blue, green, red; the bytes are swapped into RGB24's
            // order.
            dst[x].r = src[2];
            dst[x].g = src[1];
            dst[x].b = src[0];
        }
        // A read that got the pixels but not the whole padding means the file ends here.
        if (got < static_cast<size_t>(stride))
            break;
    }
    // Success is reported even when reading stopped early.
    return 1;
}

bool BMP_File::Create(int width, int height)
{
    // Zero sides are allowed and give an empty picture; the product is taken in 64 bits, so two
    // large sides can't overflow it.
    if (width < 0 || height < 0 || width > kMaxPictureSide || height > kMaxPictureSide ||
        int64_t{width} * height > kMaxPicturePixels) {
        m_arrPixels.SetSize(0, 0);
        return false;
    }
    try {
        m_arrPixels.SetSize(width, height);
    } catch (const std::bad_alloc&) {
        m_arrPixels.SetSize(0, 0);
        return false;
    }
    m_arrPixels.Zero();
    return m_arrPixels.GetWidth() == width && m_arrPixels.GetHeight() == height;
}

unsigned char* BMP_File::GetBits()
{
    // An empty picture has no buffer to point into.
    if (m_arrPixels.GetWidth() <= 0 || m_arrPixels.GetHeight() <= 0)
        return nullptr;
    return &m_arrPixels.At(0, 0).r;
}
