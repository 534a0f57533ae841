// Loading a picture file that may come from anywhere (the user's files, the program's own
// assets): regular files of a bounded size only, of a kind and size read from the header
// before decoding, with the decoders' messages kept quiet.
#pragma once

#include <filesystem>

#include <wx/image.h>

#include "shell/dialogs/PictureProbe.h"

// Registers the PNG, JPEG and GIF decoders once (BMP is always there).
void EnsurePictureHandlers();

// True with the picture in image; on any failure image is invalid and nothing is reported.
bool LoadPictureSafely(const std::filesystem::path& path, wxImage& image, PictureProbe* probe = nullptr);
