/*
 * Loads Sky.jpg from a sky folder through the bounded loader. A picture that is not 128 x 128 is
 * rescaled to that size, and any alpha channel is dropped.
 */
#include "shell/dialogs/SkyThumbnail.h"

#include "shell/dialogs/SafePicture.h"

bool LoadSkyThumbnail(const std::filesystem::path& skyDir, wxImage& thumbnail)
{
    if (!LoadPictureSafely(skyDir / "Sky.jpg", thumbnail))
        return false;
    if (thumbnail.GetWidth() != kSkyThumbnailSide || thumbnail.GetHeight() != kSkyThumbnailSide)
        thumbnail.Rescale(kSkyThumbnailSide, kSkyThumbnailSide, wxIMAGE_QUALITY_HIGH);
    if (thumbnail.HasAlpha())
        thumbnail.ClearAlpha();
    return true;
}
