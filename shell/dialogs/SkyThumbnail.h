// The 128 x 128 thumbnail of a sky: "Sky.jpg" in the sky's folder.
#pragma once

#include <filesystem>

#include <wx/image.h>

constexpr int kSkyThumbnailSide = 128;

// The thumbnail, scaled to 128 x 128 when the picture has another size. False, with an
// invalid image, when there is no readable picture.
bool LoadSkyThumbnail(const std::filesystem::path& skyDir, wxImage& thumbnail);
