/*
 * Finds the General MIDI sound font used for music. The SDL_SOUNDFONTS environment variable is
 * used first; otherwise a fixed system folder is searched for the preferred file name, then for
 * any ".sf2" file.
 */
#include "platform/sound/SoundFont.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <vector>

std::string FindSoundFont(const std::filesystem::path& dir)
{
    std::error_code ec;
    const std::filesystem::path preferred = dir / "default-GM.sf2";
    if (std::filesystem::is_regular_file(preferred, ec))
        return preferred.string();

    std::vector<std::string> arrFound;
    // Errors go into error codes instead of exceptions, so a missing or unreadable folder ends the
    // loop and gives an empty result.
    std::filesystem::directory_iterator it(dir, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
    {
        const std::filesystem::path& p = it->path();
        std::error_code ecFile;
        if (p.extension() == ".sf2" && std::filesystem::is_regular_file(p, ecFile))
            arrFound.push_back(p.string());
    }
    if (arrFound.empty())
        return {};
    // Sorting by path makes the choice independent of directory order: "b.sf2" and "a.sf2" give
    // "a.sf2".
    std::sort(arrFound.begin(), arrFound.end());
    return arrFound.front();
}

std::string FindSystemSoundFont()
{
    const char* szUser = std::getenv("SDL_SOUNDFONTS");
    if (szUser != nullptr && szUser[0] != '\0')
        return szUser;
    return FindSoundFont("/usr/share/sounds/sf2");
}
