/*
 * Loads a picture file into a wxImage only after several checks pass. The path must be a regular
 * file whose size is nonzero and at most kMaxPictureFileBytes. The whole file is read into memory,
 * and its header is probed for kind and dimensions. The decoder then reads from that memory
 * buffer, so the file is opened only once. LoadPictureSafely calls EnsurePictureHandlers itself
 * right before decoding, so callers need not register the decoders first.
 */
#include "shell/dialogs/SafePicture.h"

#include <wx/log.h>
#include <wx/mstream.h>

#include <fstream>
#include <system_error>
#include <vector>

#include "render/pictures/PictureLimits.h"

// Each handler is added only when it is not already registered, so repeated calls never register a
// duplicate.
void EnsurePictureHandlers()
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
        wxImage::AddHandler(new wxJPEGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_GIF))
        wxImage::AddHandler(new wxGIFHandler);
}

bool LoadPictureSafely(const std::filesystem::path& path, wxImage& image, PictureProbe* probeOut)
{
    // Both outputs are reset first, so every early return of false leaves an invalid image and an
    // empty probe.
    image = wxImage();
    if (probeOut)
        *probeOut = PictureProbe{};
    std::error_code ec;
    // Errors go into ec instead of throwing, so a missing path or a directory simply yields false.
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size == 0 || size > kMaxPictureFileBytes)
        return false;

    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    std::ifstream in(path, std::ios::binary);
    // The whole file is read in one call; a short read fails the stream and the load.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return false;

    const PictureProbe probe = ProbePicture(bytes);
    // The probe is handed out before the limits are checked, so a caller sees the kind and size
    // even of a rejected picture.
    if (probeOut)
        *probeOut = probe;
    if (probe.kind == PictureKind::Unknown || !PictureSizeFits(probe.width, probe.height) ||
        probe.pixels > kMaxPicturePixels)
        return false;

    // BMP is the fallback for any kind other than PNG, JPEG and GIF; Unknown was already rejected
    // above.
    wxBitmapType type = wxBITMAP_TYPE_BMP;
    switch (probe.kind) {
    case PictureKind::Png: type = wxBITMAP_TYPE_PNG; break;
    case PictureKind::Jpeg: type = wxBITMAP_TYPE_JPEG; break;
    case PictureKind::Gif: type = wxBITMAP_TYPE_GIF; break;
    default: break;
    }
    EnsurePictureHandlers();
    wxLogNull quiet;
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    if (!image.LoadFile(stream, type) || !image.IsOk() || image.GetWidth() <= 0 || image.GetHeight() <= 0) {
        image = wxImage();
        return false;
    }
    return true;
}
