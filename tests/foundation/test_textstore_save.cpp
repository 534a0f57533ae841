/*
 * Tests that CFileStorage writes the Settings bound to it as a fixed text layout and reads it back
 * into a fresh Settings. The fixture binds `src` to `out` once, and each test saves through `out`.
 * Round trips load into a separate `dst` bound to its own `in`, so nothing read back can come from
 * `src` itself. Other cases check that values cannot break lines, that a failed save keeps the old
 * file, that symlinks and file mode survive, and that numbers ignore a comma-decimal locale.
 */
#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstring>
#include <string>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TempDir.h"
#include "TextStoreSchema.h"

namespace {

// Values are picked to hit edge cases: a negative int, a six-digit float, both INT32 extremes,
// leading blanks, one colour channel at each end, a matrix running from -2 to 5.5 in steps of 0.5,
// and board text with a trailing blank.
void Fill(Settings& v)
{
    v.music = -12;
    v.speed = 0.333333f;
    v.four[0] = 1, v.four[1] = -2, v.four[2] = INT32_MAX, v.four[3] = INT32_MIN;
    v.nickname = "  Player One";
    v.background = CColor24(0, 128, 255);
    for (int i = 0; i < 16; ++i)
        v.matrix[i] = static_cast<float>(i) * 0.5f - 2.0f;
    v.eye = Vec3{0.0f, 8.25f, -8.0f};
    v.board.written = "24 1 0 0 0 \n";
}

// The matrix is written in column order, m[0], m[4], m[8], m[12], m[1] and so on. With m[i] =
// i*0.5-2 that gives -2, 0, 2, 4, then -1.5. The Unknown and Odd items write an error text instead
// of a value.
const char* const kExpected =
    "Test header\nsecond header line\n"
    "\n[Settings]\n"
    "Music=-12\n"
    "Speed=0.333333\n"
    "Four=1 -2 2147483647 -2147483648\n"
    "Nickname=  Player One\n"
    "m_cBackground=0 128 255\n"
    "Unknown=ERR: UNKNOWN TYPE\n"
    "Matrix=-2.000000 0.000000 2.000000 4.000000 -1.500000 0.500000 2.500000 4.500000 "
    "-1.000000 1.000000 3.000000 5.000000 -0.500000 1.500000 3.500000 5.500000 \n"
    "Eye=0.000000 8.250000 -8.000000\n"
    "Odd=ERR: UNKNOWN TYPE\n"
    "\n[Board]\n"
    "Figures=24 1 0 0 0 \n";

class TextStoreSave : public ::testing::Test
{
protected:
    // Binding in the constructor lets every test call Save on `out` without further setup.
    TextStoreSave() { src.Bind(out); }

    TempDir dir;
    Settings src;
    CFileStorage out;
};

TEST_F(TextStoreSave, WritesTheFormatAndReadsBack)
{
    Fill(src);
    const std::string path = dir.Path("KreloCheckers.INI");
    ASSERT_EQ(out.Save(path.c_str()), 1);
    EXPECT_EQ(TempDir::Read(path), kExpected);
    EXPECT_EQ(dir.List(), std::vector<std::string>{"KreloCheckers.INI"});  // no temporary left

    Settings dst;
    CFileStorage in;
    dst.Bind(in);
    ASSERT_EQ(in.Load(path.c_str()), 1);
    EXPECT_EQ(dst.music, src.music);
    EXPECT_EQ(dst.speed, src.speed);
    EXPECT_TRUE(std::equal(dst.four, dst.four + 4, src.four));
    EXPECT_STREQ(dst.nickname.c_str(), src.nickname.c_str());
    EXPECT_EQ(dst.background.red, 0);
    EXPECT_EQ(dst.background.green, 128);
    EXPECT_EQ(dst.background.blue, 255);
    EXPECT_TRUE(std::equal(dst.matrix, dst.matrix + 16, src.matrix));
    EXPECT_EQ(dst.eye.y, 8.25f);
    // The saved text "24 1 0 0 0 \n" loses its trailing blank on load.
    EXPECT_EQ(dst.board.text, "24 1 0 0 0");  // the trailing blank is trimmed
    // The Unknown line holds only the error text, so the loaded field ends up -1.
    EXPECT_EQ(dst.unknown, -1);
}

TEST_F(TextStoreSave, FileNameIsKept)
{
    const std::string path = dir.Path("a.ini");
    out.SetFileName(path.c_str());
    // A null name does not clear the remembered one, so the argument-less Save and Load still use
    // `path`.
    out.SetFileName(nullptr);
    ASSERT_EQ(out.Save(), 1);
    EXPECT_EQ(out.Load(), 1);
    EXPECT_STREQ(out.GetFileName(), path.c_str());
}

TEST_F(TextStoreSave, ValuesCannotInjectLines)
{
    src.nickname = "evil\r\n[Settings]\nMusic=99";
    src.board.written = "1 2\n[Settings]\nMusic=98\n";
    src.music = 5;
    const std::string path = dir.Path("s.ini");
    ASSERT_EQ(out.Save(path.c_str()), 1);
    const std::string text = TempDir::Read(path);
    // Each value is cut at its first line break, CR included. The injected section headers never
    // reach the file, so only the two real '[' remain and Music loads back as 5.
    EXPECT_NE(text.find("Nickname=evil\n"), std::string::npos);
    EXPECT_NE(text.find("Figures=1 2\n"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '['), 2);

    Settings dst;
    CFileStorage in;
    dst.Bind(in);
    ASSERT_EQ(in.Load(path.c_str()), 1);
    EXPECT_EQ(dst.music, 5);
    EXPECT_STREQ(dst.nickname.c_str(), "evil");
}

TEST_F(TextStoreSave, FailedSaveLeavesOldFileAlone)
{
    const std::string path = dir.Write("s.ini", "old file\n");
    src.board.written = "x\n";

    // The object's writer fails half-way.
    struct Failing : CIniObject
    {
        // The reader does nothing and the writer emits part of a value before throwing. Save must
        // report 0 and leave no stray file beside `s.ini`.
        void ReadValue(char*) override {}
        void WriteValue(FILE* f) override
        {
            std::fputs("partial", f);
            throw std::runtime_error("disk on fire");
        }
    } failing;
    out.GetPartition(1)->AddItem("Broken", &failing);
    EXPECT_EQ(out.Save(path.c_str()), 0);
    EXPECT_EQ(TempDir::Read(path), "old file\n");
    EXPECT_EQ(dir.List(), std::vector<std::string>{"s.ini"});

    // A target that cannot be created or replaced.
    EXPECT_EQ(out.Save(dir.Path("no/such/folder/s.ini").c_str()), 0);
    // A directory and an empty path cannot take the file, so Save returns 0.
    EXPECT_EQ(out.Save(dir.Dir().c_str()), 0);
    EXPECT_EQ(out.Save(""), 0);
}

TEST_F(TextStoreSave, WriteErrorIsDetected)
{
    const std::string path = dir.Write("s.ini", "old file\n");
    // A 100000-character value cannot fit under the 4096-byte file size limit set below, so the
    // write itself fails.
    src.nickname = std::string(100000, 'n').c_str();
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 4096;
    // SIGXFSZ is ignored so that exceeding the limit makes the write return an error rather than
    // end the process.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int result = out.Save(path.c_str());
    // Limit and handler are restored before any expectation, so a failing check cannot leave them
    // in force.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(TempDir::Read(path), "old file\n");
    EXPECT_EQ(dir.List(), std::vector<std::string>{"s.ini"});
}

TEST_F(TextStoreSave, KeepsModeAndFollowsLinks)
{
    const std::string real = dir.Write("real.ini", "old\n");
    ASSERT_EQ(chmod(real.c_str(), 0640), 0);
    const std::string link = dir.Path("link.ini");
    // The link target is relative and resolves inside the same temp directory. After saving, the
    // link is still a link and the real file has the new text with mode 0640.
    ASSERT_EQ(symlink("real.ini", link.c_str()), 0);
    Fill(src);
    ASSERT_EQ(out.Save(link.c_str()), 1);
    struct stat st;
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(TempDir::Read(real), kExpected);
}

// Numbers must not follow LC_NUMERIC: a GUI toolkit may switch the process to a locale
// whose decimal separator is a comma.
class CommaLocale
{
public:
    // Tries each name in turn and keeps the first whose decimal point is a comma. If none
    // qualifies, it falls back to "C" and `active` stays false. The destructor always puts "C"
    // back.
    CommaLocale()
    {
        const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8", "nl_NL.UTF-8"};
        for (const char* n : names) {
            if (std::setlocale(LC_NUMERIC, n) && std::localeconv()->decimal_point[0] == ',') {
                active = true;
                return;
            }
        }
        std::setlocale(LC_NUMERIC, "C");
    }
    ~CommaLocale() { std::setlocale(LC_NUMERIC, "C"); }
    bool active = false;
};

TEST_F(TextStoreSave, CommaDecimalLocaleReadsBackTheSame)
{
    CommaLocale locale;
    if (!locale.active)
        GTEST_SKIP() << "no comma-decimal locale installed (e.g. de_DE.UTF-8 via locale-gen)";
    char probe[32];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5");  // the locale really is in force

    Fill(src);
    const std::string path = dir.Path("s.ini");
    ASSERT_EQ(out.Save(path.c_str()), 1);
    EXPECT_EQ(TempDir::Read(path), kExpected);

    Settings dst;
    CFileStorage in;
    dst.Bind(in);
    ASSERT_EQ(in.Load(path.c_str()), 1);
    EXPECT_EQ(dst.speed, src.speed);
    EXPECT_TRUE(std::equal(dst.matrix, dst.matrix + 16, src.matrix));
    EXPECT_EQ(dst.eye.y, 8.25f);

    // A comma is no decimal separator there either.
    ASSERT_EQ(in.Load(dir.Write("comma.ini", "[Settings]\nSpeed=2,5\nEye=1,5 2 3\n").c_str()), 1);
    EXPECT_EQ(dst.speed, src.speed);
    EXPECT_EQ(dst.eye.y, 8.25f);
    EXPECT_EQ(in.GetRefusals().size(), 2u);
}

}  // namespace
