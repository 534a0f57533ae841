/*
 * Builds the picture bytes the tests load: BMP files are written field by field from a BmpSpec, so
 * any header value can be set, and JPEG files come from libjpeg's compressor writing into memory.
 * PatternPixel gives both makers the same default colours, so tests can compare decoded pixels
 * against it. WriteBytes puts the bytes on disk, and TempDir owns a fresh folder for them and
 * deletes it with everything in it.
 */
#include "PictureFixtures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include <jpeglib.h>

RGB24 PatternPixel(int x, int y)
{
    // Each part wraps modulo 256 through the cast; pixel (1, 2) is (47, 131, 173).
    return RGB24{static_cast<unsigned char>(40 * x + 7), static_cast<unsigned char>(60 * y + 11),
                 static_cast<unsigned char>(200 - 9 * (x + y))};
}

namespace {

// BMP header fields are little-endian: the low byte goes first.
void Put16(Bytes& b, size_t at, uint32_t v)
{
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}

void Put32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

}  // namespace

Bytes MakeBmp(const BmpSpec& s)
{
    // The 14-byte file header comes before the info header, so with the default infoSize of 40 the
    // pixel data starts at byte 54.
    const int64_t headerEnd = 14 + static_cast<int64_t>(s.infoSize);
    const int64_t offset = s.dataOffset < 0 ? headerEnd : s.dataOffset;
    const int w = s.width > 0 ? s.width : 0;
    // A negative height counts by its size here, but the rows below are still written bottom row
    // first.
    const int h = s.height > 0 ? s.height : (s.height < 0 ? -s.height : 0);
    // Rows are padded to a multiple of 4 bytes: a width of 3 gives 9 bytes, rounded up to 12.
    const int64_t stride = (int64_t{w} * 3 + 3) & ~int64_t{3};
    // The last row is either a full stride or only its w * 3 pixel bytes; for 3 x 2 that is 12 +
    // 12 = 24 or 12 + 9 = 21.
    const int64_t dataBytes = h > 0 ? stride * (h - 1) + (s.padLastRow ? stride : int64_t{w} * 3) : 0;

    // The buffer is at least 54 bytes so the fixed header fields fit even when infoSize is small,
    // and it grows to hold the data at its offset; the default spec gives 54 + 24 = 78.
    Bytes b(static_cast<size_t>(std::max<int64_t>(std::max(headerEnd, int64_t{54}), offset + dataBytes)), 0);
    Put16(b, 0, s.type);
    // The size field records the length before endDelta is applied, so a nonzero endDelta leaves
    // the header and the real length disagreeing.
    Put32(b, 2, static_cast<uint32_t>(b.size()));
    // The claim fields change only what the header says; the rows are still laid out from the real
    // offset, width and height.
    Put32(b, 10, s.claimOffset.value_or(static_cast<uint32_t>(offset)));
    Put32(b, 14, s.claimInfoSize.value_or(s.infoSize));
    Put32(b, 18, static_cast<uint32_t>(s.claimWidth.value_or(s.width)));
    Put32(b, 22, static_cast<uint32_t>(s.claimHeight.value_or(s.height)));
    Put16(b, 26, 1);
    Put16(b, 28, s.bitCount);
    Put32(b, 30, s.compression);
    for (int i = 0; i < h; ++i) {  // file row i is picture row h - 1 - i
        for (int x = 0; x < w; ++x) {
            RGB24 p = PatternPixel(x, h - 1 - i);
            size_t at = static_cast<size_t>(offset + stride * i + 3 * x);
            // BMP stores each pixel as blue, green, red.
            b[at] = p.b;
            b[at + 1] = p.g;
            b[at + 2] = p.r;
        }
    }
    const int64_t newSize = static_cast<int64_t>(b.size()) + s.endDelta;
    // A cut larger than the file leaves it empty rather than making the size negative.
    b.resize(static_cast<size_t>(std::max<int64_t>(newSize, 0)), 0);
    return b;
}

Bytes MakeJpeg(const JpegSpec& s)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // With libjpeg's standard error manager an encoder error ends the process, so a bad spec stops
    // the whole test run rather than returning.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    // jpeg_mem_dest allocates the output buffer and sets out and outSize when compression
    // finishes.
    jpeg_mem_dest(&cinfo, &out, &outSize);

    cinfo.image_width = static_cast<JDIMENSION>(s.width);
    cinfo.image_height = static_cast<JDIMENSION>(s.height);
    cinfo.input_components = s.components;
    // Any count other than 1, 3 or 4 is given to libjpeg as an unknown colour space, which is how
    // the refused two-component file is made.
    cinfo.in_color_space = s.components == 1   ? JCS_GRAYSCALE
                           : s.components == 3 ? JCS_RGB
                           : s.components == 4 ? JCS_CMYK
                                               : JCS_UNKNOWN;
    jpeg_set_defaults(&cinfo);
    if (s.components == 3)
        jpeg_set_colorspace(&cinfo, JCS_YCbCr);
    // Quality 100 gives the smallest quantisation steps, so the flat test colours come back within
    // a few levels.
    jpeg_set_quality(&cinfo, 100, TRUE);
    for (int c = 0; c < cinfo.num_components; ++c) {  // no subsampling: flat colours stay exact
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    std::vector<jpeg_scan_info> scans;
    if (s.manyScans) {
        // Three successive-approximation passes, each one DC scan and then one scan per
        // component and AC coefficient: a valid file of 570 scans.
        const int passes[3][2] = {{0, 2}, {2, 1}, {1, 0}};
        for (const auto& pass : passes) {
            // The DC scan lists all components; only the first num_components entries of the index
            // list are read. The scans vector stays alive until the function returns, because
            // cinfo.scan_info points into it while compressing.
            scans.push_back(jpeg_scan_info{cinfo.num_components, {0, 1, 2, 3}, 0, 0, pass[0], pass[1]});
            for (int k = 1; k <= 63; ++k)
                for (int c = 0; c < cinfo.num_components; ++c)
                    scans.push_back(jpeg_scan_info{1, {c, 0, 0, 0}, k, k, pass[0], pass[1]});
        }
        cinfo.scan_info = scans.data();
        cinfo.num_scans = static_cast<int>(scans.size());
    } else if (s.progressive) {
        jpeg_simple_progression(&cinfo);
    }

    jpeg_start_compress(&cinfo, TRUE);
    // One interleaved scanline of width * components samples is filled and written on each pass of
    // the loop.
    std::vector<JSAMPLE> row(static_cast<size_t>(s.width * s.components));
    while (cinfo.next_scanline < cinfo.image_height) {
        int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < s.width; ++x) {
            for (int c = 0; c < s.components; ++c) {
                unsigned char v;
                if (s.sample) {
                    v = s.sample(x, y, c);
                } else {
                    RGB24 p = PatternPixel(x, y);
                    // Without a sample callback the pattern is used: gray takes its red, and a
                    // fourth component is always 255.
                    v = c == 0 ? p.r : c == 1 ? p.g : c == 2 ? p.b : 255;
                }
                row[static_cast<size_t>(x * s.components + c)] = v;
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    // The bytes are copied out before the encoder is destroyed and the buffer from jpeg_mem_dest
    // is freed with std::free.
    Bytes bytes(out, out + outSize);
    jpeg_destroy_compress(&cinfo);
    std::free(out);
    return bytes;
}

void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        throw std::runtime_error("can't write " + path);
    // An empty Bytes still creates the file, with zero length.
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kc-pictures-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so the string's buffer ends up holding the name of the
    // folder it made.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("can't make a temporary folder");
    m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_path, ec);
}
