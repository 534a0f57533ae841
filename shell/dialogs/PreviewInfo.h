// The pure parts of the picture file dialog's preview: which files are previewed, the
// size at which a picture fits the 100 x 100 box, and the texts of the information lines.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

constexpr int kPreviewBox = 100;

struct PreviewSize
{
    int width = 0;
    int height = 0;
    bool operator==(const PreviewSize&) const = default;
    bool Empty() const { return width <= 0 || height <= 0; }
};

// True when the file name's extension (after its last dot) is jpg, bmp, gif or png in any
// letter case.
bool IsPreviewExtension(std::string_view fileName);

// The picture's size scaled into the box: the longer side becomes 100, the other side
// shrinks in proportion, truncated, but never below one pixel. Empty for an empty picture.
PreviewSize FitPreview(int64_t width, int64_t height);

// Where the picture stands in the box: its top-left corner.
inline PreviewSize PreviewOffset(PreviewSize size)
{
    return {(kPreviewBox - size.width) / 2, (kPreviewBox - size.height) / 2};
}

// The wildcard with every letter of its patterns matching either case ("*.png" becomes
// "*.[pP][nN][gG]"), so the file list shows PICTURE.JPG under "*.jpg" as the system's
// case-blind file dialogs always did. Descriptions stay as they are.
std::string CaseBlindWildcard(std::string_view wildcard);

// "Size: 1.50 Kb" below 1024 Kb, else "Size: 1.00 Mb".
std::string FormatPreviewFileSize(uint64_t bytes);

// "Create: 7.3.2024" (day, month, year without leading zeros).
std::string FormatPreviewCreated(int day, int month, int year);

// "400 x 200".
std::string FormatPreviewDimensions(int width, int height);

// The file's creation date in local time: its birth time where the file system records
// one, else its last modification. False when the file cannot be looked at.
bool FileCreationDate(const std::filesystem::path& path, int& day, int& month, int& year);
