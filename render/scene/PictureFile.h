// Loading a picture file of any kind the program offers into an RGB pixel buffer: the
// background picture. The render library reads 24-bit BMP and JPEG files itself; the
// application adds a loader for the other types (PNG, GIF, other BMP depths) through
// its GUI toolkit, so that the drawing stays free of it.
#pragma once

#include <functional>
#include <string>

class BMP_File;

// Fills `picture` (top row first) from the file at `path`; false when the file can't be
// read as a picture, and then the picture's contents are undefined.
using PictureFileLoader = std::function<bool(const std::string& path, BMP_File& picture)>;

// The project's own readers, chosen by the file's first bytes: "BM" a 24-bit BMP,
// FF D8 a JPEG. False for anything else.
bool LoadPictureFile(const std::string& path, BMP_File& picture);
