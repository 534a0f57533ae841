/*
 * Connects libjpeg's source interface to a CJpegStream. JpegStreamSource takes the manager and its
 * kJpegSourceBufferBytes buffer from the decompressor's permanent pool and installs the callbacks.
 * libjpeg then calls the fill callback whenever its buffer runs dry and the skip callback to step
 * over data. The fill callback always returns TRUE, with either new bytes or an end-of-image
 * marker, so the source never suspends.
 */
#include "render/pictures/JpegSource.h"

#include <jerror.h>

#include "render/pictures/CJpegStream.h"

namespace {

void JpegInitSource(j_decompress_ptr cinfo)
{
    auto* src = reinterpret_cast<JpegSourceMgr*>(cinfo->src);
    src->startOfFile = TRUE;
}

boolean JpegFillInputBuffer(j_decompress_ptr cinfo)
{
    auto* src = reinterpret_cast<JpegSourceMgr*>(cinfo->src);
    size_t got = src->stream->Read(src->buffer, kJpegSourceBufferBytes);
    if (got == 0) {
        // No bytes before anything was read means an empty file; ERREXIT then leaves through the
        // decoder's error_exit instead of returning.
        if (src->startOfFile)
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        // The data ended early: hand over an end-of-image marker so that decoding
        // ends in order (and again on every further call).
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        got = 2;
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = got;
    src->startOfFile = FALSE;
    return TRUE;
}

void JpegSkipInputData(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    auto* src = reinterpret_cast<JpegSourceMgr*>(cinfo->src);
    size_t n = static_cast<size_t>(count);
    // With 10 bytes buffered and count 5000, the loop uses the 10, refills 4096 (4990 left),
    // refills again (894 left), then steps 894 into the buffer.
    while (n > src->pub.bytes_in_buffer) {
        n -= src->pub.bytes_in_buffer;
        JpegFillInputBuffer(cinfo);  // never suspends: at the end it supplies FF D9
    }
    src->pub.next_input_byte += n;
    src->pub.bytes_in_buffer -= n;
}

void JpegTermSource(j_decompress_ptr) {}

}  // namespace

void JpegStreamSource(j_decompress_ptr cinfo, CJpegStream* stream)
{
    j_common_ptr common = reinterpret_cast<j_common_ptr>(cinfo);
    auto* src = static_cast<JpegSourceMgr*>((*cinfo->mem->alloc_small)(common, JPOOL_PERMANENT, sizeof(JpegSourceMgr)));
    src->buffer = static_cast<JOCTET*>(
        (*cinfo->mem->alloc_small)(common, JPOOL_PERMANENT, kJpegSourceBufferBytes * sizeof(JOCTET)));
    src->stream = stream;
    src->startOfFile = TRUE;
    src->pub.init_source = JpegInitSource;
    src->pub.fill_input_buffer = JpegFillInputBuffer;
    src->pub.skip_input_data = JpegSkipInputData;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = JpegTermSource;
    // An empty buffer makes libjpeg call the fill callback before its first read.
    src->pub.bytes_in_buffer = 0;
    src->pub.next_input_byte = nullptr;
    cinfo->src = &src->pub;
}
