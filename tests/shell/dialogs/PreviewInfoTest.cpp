/*
 * Checks the window-free helpers behind the preview: fitting a picture into the 100-pixel box and
 * centring it, the extension filter, the size, date and dimension lines, the creation-date lookup,
 * and the case-blind rewriting of wildcard patterns. Each test calls the helpers directly and
 * compares the results with worked values.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <ctime>
#include <fstream>

#include "TempDir.h"
#include "shell/dialogs/PreviewInfo.h"

namespace {

TEST(PreviewInfo, PicturesFitTheBoxAndAreCentredInIt)
{
    struct Case
    {
        int w, h;
        PreviewSize size, offset;
    };
    // For 3 x 2, the height is 2*100/3 = 66.67, truncated to 66, and the offset is (100-66)/2 =
    // 17. For 100000 x 7, the height would be 0.007 but is kept at 1, and the offset is (100-1)/2
    // = 49 by integer division.
    const Case cases[] = {
        {400, 200, {100, 50}, {0, 25}},
        {200, 400, {50, 100}, {25, 0}},
        {300, 300, {100, 100}, {0, 0}},
        {3, 2, {100, 66}, {0, 17}},
        {100000, 7, {100, 1}, {0, 49}},  // a sliver keeps one pixel
        {1, 100000, {1, 100}, {49, 0}},
    };
    for (const Case& c : cases) {
        const PreviewSize size = FitPreview(c.w, c.h);
        EXPECT_EQ(size, c.size) << c.w << " x " << c.h;
        EXPECT_EQ(PreviewOffset(size), c.offset) << c.w << " x " << c.h;
    }
}

TEST(PreviewInfo, AnEmptyPictureHasNoPreviewSize)
{
    // Zero or negative sides give an empty size, so a caller can test Empty() before drawing.
    for (auto [w, h] : {std::pair{0, 0}, {0, 50}, {50, 0}, {-4, 10}})
        EXPECT_TRUE(FitPreview(w, h).Empty()) << w << " x " << h;
}

TEST(PreviewInfo, OnlyTheFourPictureExtensionsInAnyCase)
{
    // Only the final extension counts: a dot in a folder name does not, "jpeg" is refused, and a
    // bare ".png" is accepted.
    for (const char* name : {"sky.jpg", "SKY.JPG", "a.Png", "b.bmp", "c.GiF", "/x/y.z/pic.png", ".png"})
        EXPECT_TRUE(IsPreviewExtension(name)) << name;
    for (const char* name : {"photo.jpeg", "notes.png.txt", "/pics.png/readme", "noext", "", "trailing.", "x.pn"})
        EXPECT_FALSE(IsPreviewExtension(name)) << name;
}

TEST(PreviewInfo, FileSizeLineInKbAndMbWithAPointWhateverTheLocale)
{
    // The numeric locale is saved and restored so the change does not reach later tests. If de_DE
    // is not installed, setlocale fails and the test runs in the current locale.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // a comma locale where installed
    // 1536/1024 = 1.50. Sizes below one MiB are shown in Kb.
    EXPECT_EQ(FormatPreviewFileSize(1536), "Size: 1.50 Kb");
    EXPECT_EQ(FormatPreviewFileSize(1048576), "Size: 1.00 Mb");
    EXPECT_EQ(FormatPreviewFileSize(0), "Size: 0.00 Kb");
    // 1000/1024 = 0.977, which rounds to 0.98.
    EXPECT_EQ(FormatPreviewFileSize(1000), "Size: 0.98 Kb");
    EXPECT_EQ(FormatPreviewFileSize(5u << 20), "Size: 5.00 Mb");
    // There is no larger unit, so 6 GiB reads 6144.00 Mb. The uint64_t shift keeps 6 << 30 from
    // overflowing an int.
    EXPECT_EQ(FormatPreviewFileSize(uint64_t{6} << 30), "Size: 6144.00 Mb");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(PreviewInfo, DateAndDimensionLines)
{
    // The date is day first, and day and month are not zero-padded.
    EXPECT_EQ(FormatPreviewCreated(7, 3, 2024), "Create: 7.3.2024");
    EXPECT_EQ(FormatPreviewCreated(31, 12, 1999), "Create: 31.12.1999");
    EXPECT_EQ(FormatPreviewDimensions(400, 200), "400 x 200");
}

TEST(PreviewInfo, ANewFileWasCreatedTodayAndAMissingOneHasNoDate)
{
    TempDir dir;
    std::ofstream(dir / "new.png") << "x";
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    int day = 0, month = 0, year = 0;
    ASSERT_TRUE(FileCreationDate(dir / "new.png", day, month, year));
    EXPECT_EQ(year, local.tm_year + 1900);
    EXPECT_EQ(month, local.tm_mon + 1);
    // The day may differ by one, which allows for midnight passing between writing the file and
    // reading the clock.
    EXPECT_NEAR(day, local.tm_mday, 1);
    EXPECT_FALSE(FileCreationDate(dir / "missing.png", day, month, year));
}

} // namespace

namespace {

TEST(PreviewInfo, WildcardPatternsMatchEitherCaseButDescriptionsStay)
{
    // Only the pattern parts are rewritten. Each letter becomes a bracket with both cases, while
    // '*', '.', "*.*" and the descriptions stay as they are.
    EXPECT_EQ(CaseBlindWildcard("PNG, BMP, GIF, JPG Files|*.png;*.bmp;*.jpg;*gif|All Files|*.*"),
              "PNG, BMP, GIF, JPG Files|*.[pP][nN][gG];*.[bB][mM][pP];*.[jJ][pP][gG];*[gG][iI][fF]|All Files|*.*");
    // An existing class such as [0-9] passes through untouched.
    EXPECT_EQ(CaseBlindWildcard("Pictures|pic[0-9].Png"), "Pictures|[pP][iI][cC][0-9].[pP][nN][gG]");
    EXPECT_EQ(CaseBlindWildcard(""), "");
}

} // namespace
