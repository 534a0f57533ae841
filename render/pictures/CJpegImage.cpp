/*
 * Decodes a JPEG file into a CArr2D of RGB24 pixels with libjpeg. Load wraps the path in a
 * CJpegStream, and LoadFromStream opens it, frees the old picture and runs Decode. Decode installs
 * a longjmp error handler, a scan-count monitor and a memory cap. It reads the header, refuses
 * sizes past PictureLimits and outputs other than RGB, grayscale or CMYK, then converts each
 * scanline into its row. After any decode failure both size fields are zero and GetPixels returns
 * null.
 */
#include "render/pictures/CJpegImage.h"

#include <csetjmp>
#include <cstdio>
#include <new>

#include <jpeglib.h>
#include <jerror.h>

#include "render/pictures/CJpegStream.h"
#include "render/pictures/JpegSource.h"
#include "render/pictures/PictureLimits.h"

namespace {

// A progressive file may hold any number of scans; past this many it is refused so a
// hostile file can't keep the decoder busy for minutes.
constexpr int kMaxScans = 500;
// Work memory libjpeg may take besides the picture itself.
constexpr long kMaxDecoderMemory = 512L * 1024 * 1024;

// Pairs libjpeg's error manager with the jump target; ErrorExit gets from cinfo->err back to jump
// by a cast that works only while pub is the first member.
struct JpegErrorMgr
{
    jpeg_error_mgr pub;  // must come first
    std::jmp_buf jump;
};

// libjpeg calls this monitor as it works; once the scan being read passes kMaxScans, ERREXIT
// raises an error that ErrorExit turns into a jump to Decode's setjmp.
void JpegProgress(j_common_ptr cinfo)
{
    if (!cinfo->is_decompressor)
        return;
    auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (dinfo->input_scan_number > kMaxScans)
        ERREXIT(cinfo, JERR_NOT_COMPILED);
}

void ConvertRow(J_COLOR_SPACE space, const JSAMPLE* src, RGB24* dst, int width)
{
    switch (space) {
    case JCS_RGB:
        for (int x = 0; x < width; ++x, src += 3)
            dst[x] = RGB24{src[0], src[1], src[2]};
        break;
    case JCS_GRAYSCALE:
        for (int x = 0; x < width; ++x)
            dst[x] = RGB24{src[x], src[x], src[x]};
        break;
    // Each ink channel becomes max(0, v + k - 255): v = 200 and k = 100 give 45, while v = 100 and
    // k = 100 give 0.
    case JCS_CMYK:
        for (int x = 0; x < width; ++x, src += 4) {
            const int k = src[3];
            auto ink = [k](int v) {
                int c = v + k - 255;
                return static_cast<unsigned char>(c < 0 ? 0 : c);
            };
            dst[x] = RGB24{ink(src[0]), ink(src[1]), ink(src[2])};
        }
        break;
    default:
        break;
    }
}

// Only these pairs are decoded, so ConvertRow's step of 3, 1 or 4 samples a pixel always matches
// the row buffer.
bool OutputReadable(J_COLOR_SPACE space, int components)
{
    return (space == JCS_RGB && components == 3) || (space == JCS_GRAYSCALE && components == 1) ||
           (space == JCS_CMYK && components == 4);
}

}  // namespace

CJpegImage::~CJpegImage()
{
    Clear();
}

int CJpegImage::Load(const char* path)
{
    CJpegStream stream(path);
    return LoadFromStream(stream);
}

int CJpegImage::LoadFromStream(CJpegStream& stream)
{
    if (!stream.Open())
        return 0;
    Clear();
    // Set before decoding, so the flag is true even after Decode fails, and a later Clear still
    // runs Forget.
    m_bLoaded = true;
    int result = Decode(stream);
    stream.Close();
    return result;
}

void CJpegImage::Clear()
{
    if (!m_bLoaded)
        return;
    Forget();
    m_bLoaded = false;
}

const unsigned char* CJpegImage::GetPixels() const
{
    if (m_nWidth <= 0 || m_nHeight <= 0)
        return nullptr;
    return &m_arrPixels.At(0, 0).r;
}

void CJpegImage::Forget()
{
    m_nWidth = 0;
    m_nHeight = 0;
    m_arrPixels.SetSize(0, 0);
}

void CJpegImage::ErrorExit(jpeg_common_struct* cinfo)
{
    auto* err = reinterpret_cast<JpegErrorMgr*>(cinfo->err);
    std::longjmp(err->jump, 1);
}

// Every libjpeg call below may leave through ErrorExit back to the setjmp; the frames
// it skips are libjpeg's and the source callbacks', which own nothing.
int CJpegImage::Decode(CJpegStream& stream)
{
    Forget();

    jpeg_decompress_struct cinfo;
    JpegErrorMgr jerr;
    jpeg_progress_mgr progress;
    cinfo.err = jpeg_std_error(&jerr.pub);
    // With error_exit replaced, a fatal libjpeg error jumps back here instead of ending the
    // program through libjpeg's default handler.
    jerr.pub.error_exit = &CJpegImage::ErrorExit;
    progress.progress_monitor = JpegProgress;

    // setjmp returns 0 on the way in and nonzero when ErrorExit jumps back; that path destroys the
    // decoder, freeing its pools, and empties the picture.
    if (setjmp(jerr.jump)) {
        jpeg_destroy_decompress(&cinfo);
        Forget();
        return 0;
    }

    jpeg_create_decompress(&cinfo);
    cinfo.progress = &progress;
    cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
    JpegStreamSource(&cinfo, &stream);
    jpeg_read_header(&cinfo, TRUE);
    if (!PictureSizeFits(cinfo.image_width, cinfo.image_height)) {
        jpeg_destroy_decompress(&cinfo);
        return 0;
    }
    jpeg_start_decompress(&cinfo);

    const int width = static_cast<int>(cinfo.output_width);
    const int height = static_cast<int>(cinfo.output_height);
    const J_COLOR_SPACE space = cinfo.out_color_space;
    if (!PictureSizeFits(width, height) || !OutputReadable(space, cinfo.output_components)) {
        jpeg_destroy_decompress(&cinfo);
        return 0;
    }

    // One scanline of width x components samples (300 for a 100-pixel RGB row), taken from the
    // image pool and freed by jpeg_destroy_decompress.
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                 static_cast<JDIMENSION>(width * cinfo.output_components), 1);
    bool allocated = true;
    try {
        m_arrPixels.SetSize(width, height);
    } catch (const std::bad_alloc&) {
        allocated = false;
    }
    if (!allocated || m_arrPixels.GetWidth() != width || m_arrPixels.GetHeight() != height) {
        jpeg_destroy_decompress(&cinfo);
        Forget();
        return 0;
    }
    m_nWidth = width;
    m_nHeight = height;

    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = static_cast<int>(cinfo.output_scanline);
        if (jpeg_read_scanlines(&cinfo, row, 1) != 1)
            break;  // a source that never suspends always delivers a row
        ConvertRow(space, row[0], &m_arrPixels.At(0, y), width);
    }

    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return 1;
}
