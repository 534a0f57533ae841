// The JPEG decoder's data source: feeds libjpeg from a CJpegStream in blocks.
#pragma once

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

class CJpegStream;

constexpr size_t kJpegSourceBufferBytes = 4096;

struct JpegSourceMgr
{
    jpeg_source_mgr pub;  // libjpeg's public fields; must come first
    CJpegStream* stream;
    JOCTET* buffer;
    boolean startOfFile;
};

// Installs the source on a decompression object; its record and buffer come from
// the object's permanent pool and go with it.
void JpegStreamSource(j_decompress_ptr cinfo, CJpegStream* stream);
