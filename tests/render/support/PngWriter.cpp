/*
 * Builds a complete PNG file in memory and writes it in one go. Each RGB row gets a leading filter
 * byte, the rows are wrapped in uncompressed deflate stored blocks inside a zlib stream, and that
 * stream becomes an IDAT chunk between IHDR and IEND. PutChunk and PutU32 give every chunk its
 * big-endian length, type, body and CRC. WritePpm shares the size check and the file writer.
 */
#include "PngWriter.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>

namespace {

uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc = 0)
{
    // The lookup table is built once, on the first call, from the CRC-32 polynomial that PNG
    // chunks use.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Inverting before and after lets the default argument of 0 start a fresh CRC, while passing
    // an earlier result continues it.
    crc = ~crc;
    for (size_t i = 0; i < n; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body)
{
    PutU32(out, static_cast<uint32_t>(body.size()));
    // The CRC covers the type and the body but not the length, so it starts after the length word.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    PutU32(out, Crc32(out.data() + start, out.size() - start));
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The file is closed even when the write fell short, and a failed close also counts as
    // failure.
    return std::fclose(f) == 0 && ok;
}

bool SizesFit(const std::vector<uint8_t>& rgb, int width, int height)
{
    // Example: 2 by 3 pixels need exactly 18 bytes; a zero width or height fails, so the stream
    // built below always has data.
    return width > 0 && height > 0 &&
           rgb.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
}

}  // namespace

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height)
{
    if (!SizesFit(rgb, width, height))
        return false;

    // Every row starts with filter type 0.
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> raw;
    raw.reserve((rowBytes + 1) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        // Example: a width of 100 gives raw rows of 301 bytes.
        raw.push_back(0);
        const uint8_t* row = rgb.data() + rowBytes * static_cast<size_t>(y);
        raw.insert(raw.end(), row, row + rowBytes);
    }

    // A zlib stream of stored blocks.
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t pos = 0;
    do {
        // A stored block holds at most 65535 bytes; 300 rows of 301 bytes, 90300 in all, become
        // blocks of 65535 and 24765.
        const size_t n = std::min<size_t>(raw.size() - pos, 65535);
        const bool last = pos + n == raw.size();
        // This byte sets the final-block flag only on the last block, with the block type left as
        // stored.
        z.push_back(last ? 1 : 0);
        // LEN goes out little-endian, followed by its ones' complement NLEN.
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<ptrdiff_t>(pos), raw.begin() + static_cast<ptrdiff_t>(pos + n));
        pos += n;
    } while (pos < raw.size());
    // An Adler-32 of the uncompressed data, written big-endian, ends the zlib stream.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutU32(z, (b << 16) | a);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutU32(header, static_cast<uint32_t>(width));
    PutU32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, no filter set, no interlace
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", z);
    PutChunk(png, "IEND", {});
    return WriteFile(path, png);
}

bool WritePpm(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height)
{
    if (!SizesFit(rgb, width, height))
        return false;
    const std::string head = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    std::vector<uint8_t> bytes(head.begin(), head.end());
    bytes.insert(bytes.end(), rgb.begin(), rgb.end());
    return WriteFile(path, bytes);
}
