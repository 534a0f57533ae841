/*
 * Loads settings files through CFileStorage into a Settings object bound to it and checks the
 * reading rules. These cover section heads, key matching, line ends, trimming, per-type number
 * parsing, item ranges, and the refusal list that names each rejected key. The TextStoreRead
 * fixture's LoadText gives a fresh Settings and a freshly bound store for every file, so one
 * case's values never reach the next. Settings' defaults show which fields a load left untouched;
 * for example, music is -1, the four values sum to -4 and the background sums to 27.
 */
#include <algorithm>
#include <cmath>
#include <iterator>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "TextStoreSchema.h"

namespace {

class TextStoreRead : public ::testing::Test
{
protected:
    // Loads the given file text into fresh settings; returns Load's result.
    int LoadText(const std::string& text)
    {
        // RemoveAll drops the earlier bindings before Bind registers the fields again; Load
        // returns 1 on success and 0 on failure.
        store.RemoveAll();
        s = Settings();
        s.Bind(store);
        return store.Load(dir.Write("settings.ini", text).c_str());
    }

    TempDir dir;
    CFileStorage store;
    Settings s;
};

TEST_F(TextStoreRead, FailedLoadChangesNothing)
{
    // An empty file fails just like a missing file or a directory, and none of them touch the
    // bound fields.
    EXPECT_EQ(LoadText(""), 0);
    EXPECT_EQ(s.music, -1);
    EXPECT_EQ(store.Load(dir.Path("missing.ini").c_str()), 0);
    EXPECT_EQ(store.Load(dir.Dir().c_str()), 0);
    EXPECT_EQ(s.music, -1);
}

TEST_F(TextStoreRead, LineEndsAndLastLine)
{
    // The last line reads whether or not a line end follows it.
    const std::string texts[] = {"[Settings]\nMusic=3\nSpeed=2\nunknown=1",
                                 "[Settings]\r\nMusic=3\r\nSpeed=2\r\n",
                                 "[Settings]\r\nMusic=3\nSpeed=9\r\nSpeed=2",
                                 "[Settings]\nMusic=3\nSpeed=2",
                                 "[Settings]\r\nMusic=3\r\nSpeed=2 \t",
                                 "[Settings]\r\nMusic=3\r\nSpeed=2\r"};
    // The texts cover LF, CR LF, mixed ends, a trailing CR, trailing blanks and a tab after the
    // value, and an unknown key. They also cover a repeated key, where the later Speed=2 wins over
    // Speed=9.
    for (const std::string& t : texts) {
        SCOPED_TRACE(t);
        ASSERT_EQ(LoadText(t), 1);
        EXPECT_EQ(s.music, 3);
        EXPECT_EQ(s.speed, 2.0f);
        // Unknown keys are skipped silently and produce no refusal.
        EXPECT_TRUE(store.GetRefusals().empty());
    }
    // A file of one line and no line end holds that line.
    ASSERT_EQ(LoadText("[Settings]"), 1);
    EXPECT_EQ(s.music, -1);
}

struct HeadCase
{
    const char* head;
    bool heads;
};

TEST_F(TextStoreRead, SectionHeads)
{
    // Heads match without case and may have trailing blanks, but not a leading blank, other text
    // after the bracket or another name.
    const HeadCase cases[] = {
        {"[Settings]", true},      {"[Settings] \t ", true}, {"[SETTINGS]", true},
        {"[settings}", true},      {" [Settings]", false},   {"[Settings]x", false},
        {"[Setting]", false},      {"Settings", false},      {"[Settings", false},
    };
    for (const HeadCase& c : cases) {
        // The "header" line puts the head on the second line, and before the head the file has no
        // section.
        ASSERT_EQ(LoadText(std::string("header\n") + c.head + "\nMusic=5\n"), 1);
        EXPECT_EQ(s.music, c.heads ? 5 : -1) << '"' << c.head << '"';
    }
}

TEST_F(TextStoreRead, SectionsAndKeys)
{
    // Lines before the first section and in unknown sections are ignored; a repeated
    // section and a repeated key let the later value win; keys match without case but
    // with their blanks.
    ASSERT_EQ(LoadText("Music=1\n[Other]\nMusic=2\n[Settings]\nmusic=3\nMusic = 4\nSPEED=1.5\n"
                       "[Board]\nFigures=1 2 3\n[Settings]\nSpeed=2.5\nSpeed=3.5\n[Unknown]\nMusic=9\n"),
              1);
    // "Music = 4" is a different key, with a blank in it, so music keeps 3 from "music=3"; speed
    // takes the last value, 3.5, from the second [Settings] section.
    EXPECT_EQ(s.music, 3);
    EXPECT_EQ(s.speed, 3.5f);
    EXPECT_EQ(s.board.text, "1 2 3");
}

TEST_F(TextStoreRead, OnlyFirstSectionOfANameIsFilled)
{
    s.Bind(store);
    int32_t second = -1;
    // Two partitions now match [Settings] without case; only the one added first, by Bind,
    // receives Music=7.
    store.AddPartition("settings")->AddItem("Music", &second, INI_INT);
    ASSERT_EQ(store.Load(dir.Write("s.ini", "[Settings]\nMusic=7\n").c_str()), 1);
    EXPECT_EQ(s.music, 7);
    EXPECT_EQ(second, -1);
}

TEST_F(TextStoreRead, StringsAndLinesWithoutEquals)
{
    // Everything after the first '=' is the value, blanks and further '=' signs included, except
    // trailing blanks and tabs.
    ASSERT_EQ(LoadText("[Settings]\nNickname=  two words = x \t \n"), 1);
    EXPECT_STREQ(s.nickname.c_str(), "  two words = x");  // leading blanks stay, trailing go
    // A line without '=' still fills Nickname, with the whole line as its text.
    ASSERT_EQ(LoadText("[Settings]\nNickname\n"), 1);
    EXPECT_STREQ(s.nickname.c_str(), "Nickname");
    ASSERT_EQ(LoadText("[Settings]\nNickname=\n"), 1);
    EXPECT_STREQ(s.nickname.c_str(), "");
}

struct ValueCase
{
    const char* line;
    std::function<void(const Settings&)> check;
};

TEST_F(TextStoreRead, ValuesByType)
{
    const float inf = std::numeric_limits<float>::infinity();
    // -3.5e38 exceeds the float range and reads as -inf, as 1e999 reads as +inf. The cases also
    // show that blanks and tabs before and between numbers are accepted, and that the fields
    // unknown and odd stay at -1.
    const ValueCase cases[] = {
        {"Music=42", [](const Settings& v) { EXPECT_EQ(v.music, 42); }},
        {"Music=+007", [](const Settings& v) { EXPECT_EQ(v.music, 7); }},
        {"Music=2147483647", [](const Settings& v) { EXPECT_EQ(v.music, INT32_MAX); }},
        {"Music=-2147483648", [](const Settings& v) { EXPECT_EQ(v.music, INT32_MIN); }},
        {"Speed=1.25", [](const Settings& v) { EXPECT_EQ(v.speed, 1.25f); }},
        {"Speed=-2", [](const Settings& v) { EXPECT_EQ(v.speed, -2.0f); }},
        {"Speed=1e999", [inf](const Settings& v) { EXPECT_EQ(v.speed, inf); }},
        {"Speed=-3.5e38", [inf](const Settings& v) { EXPECT_EQ(v.speed, -inf); }},
        {"Speed=nan", [](const Settings& v) { EXPECT_TRUE(std::isnan(v.speed)); }},
        {"Four=1\t2  3 -4", [](const Settings& v) {
             // Four reads 1, 2, 3 and -4, so 1000 + 200 + 30 - 4 = 1226.
             EXPECT_EQ(v.four[0] * 1000 + v.four[1] * 100 + v.four[2] * 10 + v.four[3], 1226);
         }},
        {"Four=2147483647 -2147483648 0 4", [](const Settings& v) {
             EXPECT_EQ(v.four[0], INT32_MAX);
             EXPECT_EQ(v.four[1], INT32_MIN);
             EXPECT_EQ(v.four[2], 0);
             EXPECT_EQ(v.four[3], 4);
         }},
        {"m_cBackground=0 0  255", [](const Settings& v) {
             EXPECT_EQ(v.background.red + v.background.green, 0);
             EXPECT_EQ(v.background.blue, 255);
         }},
        {"Eye=1 2 3", [](const Settings& v) { EXPECT_EQ(v.eye.x + 10 * v.eye.y + 100 * v.eye.z, 321.0f); }},
        {"Eye=1  2\t \t3", [](const Settings& v) { EXPECT_EQ(v.eye.x + 10 * v.eye.y + 100 * v.eye.z, 321.0f); }},
        {"Eye=1.5e1 -2.000000 +0.25", [](const Settings& v) {
             EXPECT_EQ(v.eye.x, 15.0f);
             EXPECT_EQ(v.eye.y, -2.0f);
             EXPECT_EQ(v.eye.z, 0.25f);
         }},
        {"Eye=-inf 0.000000 -nan", [inf](const Settings& v) {
             EXPECT_EQ(v.eye.x, -inf);
             EXPECT_TRUE(std::isnan(v.eye.z));
         }},
        // Blanks and tabs around the numbers are taken.
        {"Music= 2", [](const Settings& v) { EXPECT_EQ(v.music, 2); }},
        {"Music=\t \t-7 \t", [](const Settings& v) { EXPECT_EQ(v.music, -7); }},
        {"Four= \t1 2 3 4", [](const Settings& v) { EXPECT_EQ(v.four[0] + v.four[3], 5); }},
        {"m_cBackground=\t1 2 3", [](const Settings& v) { EXPECT_EQ(v.background.blue, 3); }},
        {"Speed= 1.5", [](const Settings& v) { EXPECT_EQ(v.speed, 1.5f); }},
        {"Eye=  1 2 3", [](const Settings& v) { EXPECT_EQ(v.eye.x + 10 * v.eye.y + 100 * v.eye.z, 321.0f); }},
        {"Matrix=\t1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 2", [](const Settings& v) { EXPECT_EQ(v.matrix[15], 2.0f); }},
        {"Unknown=5", [](const Settings& v) { EXPECT_EQ(v.unknown, -1); }},
        {"Odd=5", [](const Settings& v) { EXPECT_EQ(v.odd, -1); }},
    };
    for (const ValueCase& c : cases) {
        ASSERT_EQ(LoadText(std::string("[Settings]\n") + c.line + "\n"), 1);
        SCOPED_TRACE(c.line);
        c.check(s);
    }
}

// An integer value is taken only where it is a whole number, a float only where it is a
// decimal number, a list only where it is all its numbers: anything else leaves the line
// unread, and the store names its key.
TEST_F(TextStoreRead, NumbersAreTakenOnlyWhole)
{
    // Each list holds texts the key refuses: overflow, a trailing character, a comma, too many or
    // too few numbers, hex, a lone sign, an empty value and stray bytes.
    const char* const notAnInt[] = {
        "xyz", "3abc", "", " ", "+", "-", "1.5", "99999999999", "-2147483649", "3 4", " 3 x", "0x1F", "+-1",
        "\x01\xfe\x80", "3\x7f",
    };
    const char* const notFour[] = {
        "1 2 3", "1 2 3 4 5", "1 2 x 4", "1 2 3 4x", "1,2,3,4", "1 2 3 99999999999", "",
    };
    const char* const notAColour[] = {
        "0 0", "0 0 255 0", "256 0 0", "-1 0 0", "0 0 255x", "0 0 2.5", "0\x01 0 255", "",
    };
    const char* const notAFloat[] = {
        "x", "1.5abc", "1,5", "", "1 2", ".5", "3.", "1e", "0x10", "INF", "infinity", "nan(1)", "--1",
        "1\xc2\xa0",
    };
    const char* const notThree[] = {
        "x y z", "1 2", "1 2 3 4", "1,0 2,0 3,0", "1 2 3x", "1 x 3", "1 2 0x3", "",
    };
    const char* const notSixteen[] = {
        "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0", "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 0", "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1,5",
        "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 x", "",
    };
    struct Item
    {
        const char* key;
        const char* const* texts;
        size_t count;
    } items[] = {
        {"Music", notAnInt, std::size(notAnInt)},
        {"Four", notFour, std::size(notFour)},
        {"m_cBackground", notAColour, std::size(notAColour)},
        {"Speed", notAFloat, std::size(notAFloat)},
        {"Eye", notThree, std::size(notThree)},
        {"Matrix", notSixteen, std::size(notSixteen)},
    };
    for (const Item& item : items) {
        for (size_t i = 0; i < item.count; ++i) {
            const std::string line = std::string(item.key) + "=" + item.texts[i];
            SCOPED_TRACE(line);
            // The line before and the line after still read.
            ASSERT_EQ(LoadText("[Settings]\nSpeed=2\n" + line + "\nNickname=after\n"), 1);
            // Every field but speed and nickname must keep its default: music -1, four summing to
            // -4, a background summing to 27, an eye summing to -3 and a zero matrix.
            EXPECT_EQ(s.music, -1);
            EXPECT_EQ(s.four[0] + s.four[1] + s.four[2] + s.four[3], -4);
            EXPECT_EQ(s.background.red + s.background.green + s.background.blue, 27);
            EXPECT_EQ(s.speed, 2.0f);
            EXPECT_EQ(s.eye.x + s.eye.y + s.eye.z, -3.0f);
            EXPECT_EQ(std::count(std::begin(s.matrix), std::end(s.matrix), 0.0f), 16);
            EXPECT_STREQ(s.nickname.c_str(), "after");
            // Exactly one refusal is recorded, keyed as bound and with a reason starting "is not
            // "; rfind at position 0 is a prefix test.
            ASSERT_EQ(store.GetRefusals().size(), 1u);
            EXPECT_EQ(store.GetRefusals()[0].key, item.key);
            EXPECT_EQ(store.GetRefusals()[0].why.rfind("is not ", 0), 0u) << store.GetRefusals()[0].why;
        }
    }

    // Refusals come in the order of the file, the key as bound; a good line of the key still
    // reads before or after a refused one; the next load starts afresh.
    ASSERT_EQ(LoadText("[Settings]\nMUSIC=5\nmusic=5x\n[Board]\nFigures=throw\n"
                       "[Settings]\nm_cbackground=1 2 300\nSpeed=1,5\nEye=x y z\nMatrix=1 0\n"),
              1);
    // MUSIC=5 reads, and the later music=5x is refused without undoing it.
    EXPECT_EQ(s.music, 5);
    ASSERT_EQ(store.GetRefusals().size(), 6u);
    // The refusal names "Music" as bound, not "music" as written in the file.
    EXPECT_EQ(store.GetRefusals()[0].key, "Music");
    EXPECT_EQ(store.GetRefusals()[0].why, "is not a whole number from -2147483648 to 2147483647");
    // A reader that throws gives "could not be read" instead of a range text.
    EXPECT_EQ(store.GetRefusals()[1].key, "Figures");
    EXPECT_EQ(store.GetRefusals()[1].why, "could not be read");
    EXPECT_EQ(store.GetRefusals()[2].key, "m_cBackground");
    EXPECT_EQ(store.GetRefusals()[2].why, "is not three whole numbers from 0 to 255");
    EXPECT_EQ(store.GetRefusals()[3].why, "is not a number");
    EXPECT_EQ(store.GetRefusals()[4].why, "is not three numbers");
    EXPECT_EQ(store.GetRefusals()[5].why, "is not sixteen numbers");
    ASSERT_EQ(LoadText("[Settings]\nMusic=6\n"), 1);
    EXPECT_EQ(s.music, 6);
    EXPECT_TRUE(store.GetRefusals().empty());
}

// An item with a range of its own takes its numbers only within it, and a refusal names that
// range: "0 or 1" for a flag, "from -5 to 5" for a level, "between -1000 and 1000" (both left
// out) for floats with a limit.
TEST_F(TextStoreRead, ItemRangesAreKeptAndNamed)
{
    int32_t flag = -1;
    int32_t level = -1;
    float tilt = -1.0f;
    Vec3 eye{-1.0f, -1.0f, -1.0f};
    float matrix[16] = {};
    CFileStorage ranged;
    CIniPartition* p = ranged.AddPartition("Settings");
    // SetRange bounds are inclusive, so 1 and -5 pass; SetMagnitudeBelow(1000) keeps values
    // strictly between -1000 and 1000, so -999.5 and 999.9 pass while 1000 fails.
    p->AddItem("Flag", &flag, INI_INT)->SetRange(0, 1);
    p->AddItem("Level", &level, INI_INT)->SetRange(-5, 5);
    p->AddItem("Tilt", &tilt, INI_FLOAT)->SetMagnitudeBelow(1000);
    p->AddItem("Eye", &eye, INI_VEC3)->SetMagnitudeBelow(1000);
    p->AddItem("Matrix", matrix, INI_MATRIX)->SetMagnitudeBelow(1000);

    ASSERT_EQ(ranged.Load(dir.Write("in.ini", "[Settings]\nFlag=1\nLevel=-5\nTilt=-999.5\nEye=1 999.9 -2\n"
                                              "Matrix=1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 -999\n")
                              .c_str()),
              1);
    EXPECT_TRUE(ranged.GetRefusals().empty());
    // flag 1 plus level -5 gives -4.
    EXPECT_EQ(flag + level, -4);
    EXPECT_EQ(tilt, -999.5f);
    EXPECT_EQ(eye.y, 999.9f);
    EXPECT_EQ(matrix[15], -999.0f);

    // Each range text covers every failure of its item: no number at all, an overflow such as
    // 99999999999, nan and inf all fail with the item's own range text.
    const struct
    {
        const char* line;
        const char* why;
    } cases[] = {
        {"Flag=2", "is not 0 or 1"},
        {"Flag=-1", "is not 0 or 1"},
        {"Flag=x", "is not 0 or 1"},
        {"Level=6", "is not a whole number from -5 to 5"},
        {"Level=-2147483648", "is not a whole number from -5 to 5"},
        {"Level=99999999999", "is not a whole number from -5 to 5"},
        {"Tilt=1000", "is not a number between -1000 and 1000"},
        {"Tilt=-1e4", "is not a number between -1000 and 1000"},
        {"Tilt=nan", "is not a number between -1000 and 1000"},
        {"Tilt=inf", "is not a number between -1000 and 1000"},
        {"Eye=0 0 1000.5", "is not three numbers between -1000 and 1000"},
        {"Matrix=1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1e9", "is not sixteen numbers between -1000 and 1000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The same store loads each file, so after every refusal the values of the first load must
        // remain, as the checks after the loop confirm.
        ASSERT_EQ(ranged.Load(dir.Write("out.ini", std::string("[Settings]\n") + c.line + "\n").c_str()), 1);
        ASSERT_EQ(ranged.GetRefusals().size(), 1u);
        EXPECT_EQ(ranged.GetRefusals()[0].why, c.why);
    }
    EXPECT_EQ(flag + level, -4);
    EXPECT_EQ(tilt, -999.5f);
    EXPECT_EQ(eye.z, -2.0f);
    EXPECT_EQ(matrix[15], -999.0f);
}

TEST_F(TextStoreRead, MatrixIsReadRowByRow)
{
    // Written order: m[0], m[4], m[8], m[12], m[1], ..., each number followed by a blank; runs
    // of blanks and tabs part numbers as one blank does.
    const char* const texts[] = {"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 ",
                                 "1  2\t3 4 5 6 7 8 9 10 11 12 13 14 \t 15 16"};
    for (const char* text : texts) {
        ASSERT_EQ(LoadText(std::string("[Settings]\nMatrix=") + text + "\n"), 1);
        // The k-th number of the text (from 0) goes to index (k % 4) * 4 + k / 4: the second
        // number, 2, lands at index 4, and the fifth, 5, at index 1.
        const float rowwise[16] = {1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16};
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(s.matrix[i], rowwise[i]) << text << ' ' << i;
    }
}

TEST_F(TextStoreRead, ThrowingReaderSkipsOnlyItsLine)
{
    // Figures=throw makes its reader throw, yet the load still succeeds, the earlier "ok" stays,
    // and Music in the later section reads.
    ASSERT_EQ(LoadText("[Board]\nFigures=ok\nFigures=throw\n[Settings]\nMusic=2\n"), 1);
    EXPECT_EQ(s.board.text, "ok");
    EXPECT_EQ(s.music, 2);
}

}  // namespace
