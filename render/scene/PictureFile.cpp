/*
 * Reads a picture into a BMP_File by checking the file's first two bytes and handing the path to
 * the matching reader; a JPEG is decoded on its own and its pixels copied in.
 */
#include "render/scene/PictureFile.h"

#include <cstdio>
#include <cstring>

#include "render/pictures/BMP_File.h"
#include "render/pictures/CJpegImage.h"
#include "render/pictures/File.h"

bool LoadPictureFile(const std::string& path, BMP_File& picture)
{
    unsigned char magic[2] = {0, 0};
    {
        File file;
        if (!file.Open(path.c_str(), "rb") || std::fread(magic, 1, 2, file.m_pFile) != 2)
            return false;
    }
    if (magic[0] == 'B' && magic[1] == 'M')
        return picture.Load(path.c_str()) == 1 && picture.GetWidth() > 0 && picture.GetHeight() > 0;
    if (magic[0] == 0xFF && magic[1] == 0xD8) {
        CJpegImage jpeg;
        if (!jpeg.Load(path.c_str()) || !jpeg.GetPixels())
            return false;
        if (!picture.Create(jpeg.GetWidth(), jpeg.GetHeight()) || !picture.GetBits())
            return false;
        // Three bytes per pixel, rows back to back: a 640 x 480 JPEG copies 921,600 bytes.
        std::memcpy(picture.GetBits(), jpeg.GetPixels(),
                    static_cast<size_t>(jpeg.GetWidth()) * static_cast<size_t>(jpeg.GetHeight()) * 3);
        return true;
    }
    return false;
}
