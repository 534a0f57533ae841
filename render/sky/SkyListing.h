// The skies under the program's "Environment" folder. The sky box and the sky selection
// dialog both index the skies through this one listing, so a sky number means the same
// entry to both of them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

enum class SkyListStatus
{
    Ok,          // the folder was listed (it may hold no entry at all)
    NoFolder,    // the folder does not exist or is not a folder
    CannotList,  // the folder exists but its entries cannot be read
};

struct SkyEntry
{
    std::string name;            // the entry's own name
    std::filesystem::path path;  // the Environment folder joined with the name
};

// "Environment" under the program folder.
std::filesystem::path SkyEnvironmentDir(const std::filesystem::path& programDir);

// Every entry of the folder but "." and "..", folders and plain files alike, sorted by
// name in byte order; entry k is sky number k. On any status but Ok the list is empty.
SkyListStatus ListSkyEntries(const std::filesystem::path& environmentDir, std::vector<SkyEntry>& entries);
