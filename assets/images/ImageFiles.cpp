/*
 * Turns linear-light images into 8-bit sRGB bytes and writes them as 24-bit BMP or JPEG files.
 * ToBytes converts each channel with LinearToSrgb and can add a small ordered dither before it
 * rounds. Both writers go through AtomicFile, which writes to a ".part" file beside the target and
 * renames it only in Commit. If Commit is never reached, the destructor closes and deletes the
 * temporary file.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include <jpeglib.h>

#include "Image.h"

namespace {

// 4 x 4 Bayer matrix, thresholds in (-0.5, 0.5) of one step.
double Bayer(int x, int y)
{
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // (m + 0.5) / 16 - 0.5 maps an entry of 0 to -0.46875 and an entry of 15 to 0.46875. x & 3 and
    // y & 3 repeat the pattern every 4 pixels.
    return (m[y & 3][x & 3] + 0.5) / 16.0 - 0.5;
}

uint8_t Quantise(double srgb, double dither)
{
    // For example, srgb 0.5 gives 127.5 plus the dither. Values outside [0, 1] are clamped to 0 or
    // 255 after rounding.
    double v = srgb * 255.0 + dither;
    long q = std::lround(v);
    return static_cast<uint8_t>(std::clamp(q, 0L, 255L));
}

class AtomicFile
{
public:
    explicit AtomicFile(const std::string& path) : m_path(path), m_temp(path + ".part")
    {
        // Creates missing parent directories before the temporary file is opened.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        m_file = std::fopen(m_temp.c_str(), "wb");
        if (!m_file)
            throw std::runtime_error("can't write " + m_temp + ": " + std::strerror(errno));
    }
    ~AtomicFile()
    {
        // m_file is still set only when Commit did not run, for example after an exception.
        if (m_file) {
            std::fclose(m_file);
            std::remove(m_temp.c_str());
        }
    }
    std::FILE* Get() { return m_file; }
    void Commit()
    {
        // The flush and error check catch write errors that are still buffered. fclose runs even
        // when those checks fail, and m_file is cleared so the destructor does not close the file
        // again.
        bool ok = std::fflush(m_file) == 0 && !std::ferror(m_file);
        ok = std::fclose(m_file) == 0 && ok;
        m_file = nullptr;
        // The rename happens only after a clean close. On any failure the temporary file is
        // removed before the throw.
        if (!ok || std::rename(m_temp.c_str(), m_path.c_str()) != 0) {
            std::remove(m_temp.c_str());
            throw std::runtime_error("can't write " + m_path);
        }
    }

private:
    std::string m_path;
    std::string m_temp;
    std::FILE* m_file = nullptr;
};

// Little-endian, as the BMP format requires.
void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

Bytes8 ToBytes(const Image& img, bool dither)
{
    Bytes8 out;
    out.width = img.width;
    out.height = img.height;
    out.rgb.resize(static_cast<size_t>(img.width) * img.height * 3);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const V3& c = img.At(x, y);
            double d = dither ? Bayer(x, y) : 0.0;
            uint8_t* p = &out.rgb[(static_cast<size_t>(y) * img.width + x) * 3];
            p[0] = Quantise(LinearToSrgb(c.x), d);
            p[1] = Quantise(LinearToSrgb(c.y), d);
            p[2] = Quantise(LinearToSrgb(c.z), d);
        }
    return out;
}

// The plain layout: 14-byte file header, 40-byte information header, pixels from
// byte 54, rows bottom-up in blue, green, red, each padded to 4 bytes.
void WriteBmp24(const std::string& path, const Bytes8& px)
{
    // Rows are padded to a multiple of 4 bytes: width 16 gives 48, and width 5 gives 15, rounded
    // up to 16.
    const uint32_t stride = (static_cast<uint32_t>(px.width) * 3 + 3) & ~3u;
    const uint32_t dataBytes = stride * static_cast<uint32_t>(px.height);
    // The buffer is zero-filled, so padding bytes and every header field not set below stay zero.
    std::vector<uint8_t> b(54 + dataBytes, 0);
    Put16(b, 0, 0x4D42);
    Put32(b, 2, static_cast<uint32_t>(b.size()));
    Put32(b, 10, 54);
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<uint32_t>(px.width));
    Put32(b, 22, static_cast<uint32_t>(px.height));
    Put16(b, 26, 1);
    Put16(b, 28, 24);
    Put32(b, 34, dataBytes);
    Put32(b, 38, 2835);  // 72 dpi
    Put32(b, 42, 2835);
    for (int row = 0; row < px.height; ++row) {
        // A positive height in the header means rows are stored bottom-up, so output row 0 takes
        // the last source row.
        const uint8_t* src = &px.rgb[static_cast<size_t>(px.height - 1 - row) * px.width * 3];
        uint8_t* dst = &b[54 + static_cast<size_t>(row) * stride];
        for (int x = 0; x < px.width; ++x) {
            // BMP stores blue, green, red, so red and blue swap places.
            dst[3 * x] = src[3 * x + 2];
            dst[3 * x + 1] = src[3 * x + 1];
            dst[3 * x + 2] = src[3 * x];
        }
    }
    // The file is opened only once the whole image is in memory, so a failure before this point
    // leaves nothing on disk.
    AtomicFile f(path);
    if (std::fwrite(b.data(), 1, b.size(), f.Get()) != b.size())
        throw std::runtime_error("can't write " + path);
    f.Commit();
}

void WriteJpeg(const std::string& path, const Bytes8& px, int quality)
{
    AtomicFile f(path);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);  // a fatal encoder error ends the program
    jpeg_create_compress(&cinfo);
    // The encoder writes into the temporary file; the target appears only at Commit.
    jpeg_stdio_dest(&cinfo, f.Get());
    cinfo.image_width = static_cast<JDIMENSION>(px.width);
    cinfo.image_height = static_cast<JDIMENSION>(px.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // TRUE keeps the quantisation tables within baseline limits.
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.optimize_coding = TRUE;
    cinfo.dct_method = JDCT_ISLOW;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // Rows go top first. The const_cast is there because libjpeg takes non-const row pointers.
        JSAMPROW row = const_cast<JSAMPROW>(&px.rgb[static_cast<size_t>(cinfo.next_scanline) * px.width * 3]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    // finish_compress writes the remaining data and the end marker. It must come before Commit
    // flushes and renames the file.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    f.Commit();
}
