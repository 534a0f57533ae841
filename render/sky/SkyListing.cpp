/*
 * Lists the entries of the Environment folder into a sorted vector and reports whether the folder
 * was missing, unreadable or listed.
 */
#include "render/sky/SkyListing.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

fs::path SkyEnvironmentDir(const fs::path& programDir)
{
    return programDir / "Environment";
}

SkyListStatus ListSkyEntries(const fs::path& environmentDir, std::vector<SkyEntry>& entries)
{
    entries.clear();
    std::error_code ec;
    // An error while checking also counts as a missing folder.
    if (!fs::is_directory(environmentDir, ec))
        return SkyListStatus::NoFolder;

    fs::directory_iterator it(environmentDir, ec);
    if (ec)
        return SkyListStatus::CannotList;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            break;
        std::string name = it->path().filename().string();
        if (name == "." || name == "..")
            continue;
        entries.push_back({name, environmentDir / name});
    }
    // A failure partway drops what was already collected, so callers never number skies from a
    // partial list.
    if (ec) {
        entries.clear();
        return SkyListStatus::CannotList;
    }
    // std::string compares through char_traits<char>, which orders bytes as unsigned values.
    std::sort(entries.begin(), entries.end(),
              [](const SkyEntry& a, const SkyEntry& b) { return a.name < b.name; });
    return SkyListStatus::Ok;
}
