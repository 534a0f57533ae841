/*
 * Helpers for the preview dialog: the picture-extension test, a case-blind form of a wx wildcard,
 * the fit of a picture into the kPreviewBox square, the text of the info lines, and a file's date
 * from statx.
 */
#include "shell/dialogs/PreviewInfo.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ctime>

bool IsPreviewExtension(std::string_view fileName)
{
    // Only the name after the last slash is tested, so a dot in a folder name doesn't count;
    // "photo.JPG" passes and "README" doesn't.
    const size_t slash = fileName.find_last_of('/');
    if (slash != std::string_view::npos)
        fileName.remove_prefix(slash + 1);
    const size_t dot = fileName.find_last_of('.');
    if (dot == std::string_view::npos)
        return false;
    std::string ext(fileName.substr(dot + 1));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == "jpg" || ext == "bmp" || ext == "gif" || ext == "png";
}

std::string CaseBlindWildcard(std::string_view wildcard)
{
    std::string out;
    bool pattern = false;  // the parts alternate: description|pattern|description|pattern
    bool inClass = false;
    for (const char c : wildcard) {
        if (c == '|') {
            pattern = !pattern;
            inClass = false;
            out += c;
            continue;
        }
        const unsigned char u = static_cast<unsigned char>(c);
        if (pattern && c == '[')
            inClass = true;
        else if (pattern && c == ']')
            inClass = false;
        // For example, "PNG|*.png" becomes "PNG|*.[pP][nN][gG]". Descriptions, non-ASCII bytes and
        // letters already inside brackets are copied as they are.
        if (pattern && !inClass && std::isalpha(u) && u < 0x80) {
            out += '[';
            out += static_cast<char>(std::tolower(u));
            out += static_cast<char>(std::toupper(u));
            out += ']';
        } else {
            out += c;
        }
    }
    return out;
}

PreviewSize FitPreview(int64_t width, int64_t height)
{
    if (width <= 0 || height <= 0)
        return {};
    if (width == height)
        return {kPreviewBox, kPreviewBox};
    // For example, 400 x 300 gives kPreviewBox by 300 * kPreviewBox / 400, which is 100 by 75 for
    // a box of 100. The shorter side never drops below 1.
    if (width > height)
        return {kPreviewBox, static_cast<int>(std::max<int64_t>(1, height * kPreviewBox / width))};
    return {static_cast<int>(std::max<int64_t>(1, width * kPreviewBox / height)), kPreviewBox};
}

std::string FormatPreviewFileSize(uint64_t bytes)
{
    // Single precision, as the size line always was.
    float size = static_cast<float>(bytes) / 1024.0f;
    const char* unit = " Kb";
    // For example, 1536 bytes reads "Size: 1.50 Kb", and 3145728 bytes is 3072 Kb and so reads
    // "Size: 3.00 Mb".
    if (!(size < 1024.0f)) {
        size /= 1024.0f;
        unit = " Mb";
    }
    char number[64];
    const auto result = std::to_chars(number, number + sizeof number, static_cast<double>(size),
                                      std::chars_format::fixed, 2);
    return "Size: " + std::string(number, result.ptr) + unit;
}

std::string FormatPreviewCreated(int day, int month, int year)
{
    return "Create: " + std::to_string(day) + "." + std::to_string(month) + "." + std::to_string(year);
}

std::string FormatPreviewDimensions(int width, int height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

bool FileCreationDate(const std::filesystem::path& path, int& day, int& month, int& year)
{
    struct statx sx {};
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &sx) != 0)
        return false;
    // The birth time is used when the file system reports one, else the modification time.
    const std::time_t when = static_cast<std::time_t>((sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec
                                                                                    : sx.stx_mtime.tv_sec);
    std::tm local {};
    if (!localtime_r(&when, &local))
        return false;
    day = local.tm_mday;
    month = local.tm_mon + 1;
    year = local.tm_year + 1900;
    return true;
}
