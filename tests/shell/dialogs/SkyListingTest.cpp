/*
 * Checks ListSkyEntries, which fills a vector with the name and path of each entry in a folder and
 * returns a status, and SkyEnvironmentDir. The tests cover byte-order sorting with files included,
 * clearing of earlier entries, and the statuses for missing, non-folder and unreadable folders.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "TempDir.h"
#include "render/sky/SkyListing.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Names(const std::vector<SkyEntry>& entries)
{
    std::vector<std::string> names;
    for (const SkyEntry& e : entries)
        names.push_back(e.name);
    return names;
}

TEST(SkyListing, EntriesSortedByNameBytesFoldersAndFilesAlike)
{
    TempDir dir;
    // The last name starts with a non-ASCII UTF-8 byte (0xC3), which is above any ASCII byte.
    for (const char* name : {"C", "A", "B", "alpha", "\xC3\x84rger", "Zeta"})
        fs::create_directory(dir / name);
    std::ofstream(dir / "0stray.txt") << "not a sky";
    const fs::path cwd = fs::current_path();

    std::vector<SkyEntry> entries;
    ASSERT_EQ(ListSkyEntries(dir.path(), entries), SkyListStatus::Ok);
    // The order is plain byte order: digits, then capitals, then lower case, then bytes from 0x80
    // up. The stray file sorts among the folders.
    EXPECT_EQ(Names(entries),
              (std::vector<std::string>{"0stray.txt", "A", "B", "C", "Zeta", "alpha", "\xC3\x84rger"}));
    EXPECT_EQ(entries[1].path, dir.path() / "A");
    // Listing leaves the working directory unchanged.
    EXPECT_EQ(fs::current_path(), cwd);
}

TEST(SkyListing, EmptyMissingAndUnreadableFolders)
{
    TempDir dir;
    // A stale entry is cleared even when the folder is empty.
    std::vector<SkyEntry> entries{{"old", "old"}};
    EXPECT_EQ(ListSkyEntries(dir.path(), entries), SkyListStatus::Ok);
    EXPECT_TRUE(entries.empty());

    EXPECT_EQ(ListSkyEntries(dir / "missing", entries), SkyListStatus::NoFolder);
    std::ofstream(dir / "file") << "x";
    // A regular file gives NoFolder, the same as a missing path.
    EXPECT_EQ(ListSkyEntries(dir / "file", entries), SkyListStatus::NoFolder);

    fs::create_directory(dir / "locked");
    fs::create_directory(dir / "locked" / "A");
    // Removing all permissions makes the listing fail. The last line of the test gives the owner
    // full access again.
    fs::permissions(dir / "locked", fs::perms::none);
    if (geteuid() != 0) {  // the superuser reads it all the same
        EXPECT_EQ(ListSkyEntries(dir / "locked", entries), SkyListStatus::CannotList);
        EXPECT_TRUE(entries.empty());
    }
    fs::permissions(dir / "locked", fs::perms::owner_all);
}

TEST(SkyListing, TheEnvironmentFolderLiesInTheProgramFolder)
{
    EXPECT_EQ(SkyEnvironmentDir("/opt/krelo"), fs::path("/opt/krelo/Environment"));
}

} // namespace
