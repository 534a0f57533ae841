// CJpegImage: decodes one JPEG file into RGB pixels (3 bytes a pixel, top row first).
#pragma once

#include "foundation/CArr2D.h"
#include "render/pictures/RGB24.h"

class CJpegStream;
struct jpeg_common_struct;

class CJpegImage
{
public:
    CJpegImage() = default;
    virtual ~CJpegImage();

    CJpegImage(const CJpegImage&) = delete;
    CJpegImage& operator=(const CJpegImage&) = delete;

    // Decodes the file at path. Nonzero on success; 0 when the file can't be opened
    // (the picture is then untouched) or isn't a JPEG picture that can be read.
    int Load(const char* path);
    // Opens the stream and decodes from it; on an open failure returns 0 and leaves the
    // picture as it was, otherwise the old picture is freed first.
    int LoadFromStream(CJpegStream& stream);
    // Frees the picture if one was loaded.
    void Clear();
    bool IsLoaded() const { return m_bLoaded; }

    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    // The packed rows (3 bytes a pixel, red, green, blue, top row first); null when
    // there is no picture.
    const unsigned char* GetPixels() const;

    int m_nWidth = 0;
    int m_nHeight = 0;
    CArr2D<RGB24> m_arrPixels;
    bool m_bLoaded = false;

private:
    int Decode(CJpegStream& stream);
    void Forget();
    [[noreturn]] static void ErrorExit(jpeg_common_struct* cinfo);
};
