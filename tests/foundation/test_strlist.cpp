/*
 * Checks how CStrList splits a byte buffer or a file into lines. LF or CR LF ends a line, a lone
 * CR or a NUL ends the text, and a last line without a line end still counts. ReadFile reports why
 * it failed through GetFault, and lines outside the list read as empty.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "TempDir.h"
#include "foundation/CStrList.h"

namespace {

std::vector<std::string> Lines(const std::string& bytes)
{
    CStrList list;
    if (!list.ReadBuffer(bytes.data(), static_cast<int>(bytes.size())))
        return {"<none>"};
    std::vector<std::string> out;
    for (int i = 0; i < list.GetCount(); ++i) {
        EXPECT_STREQ(list.GetAt(i).c_str(), list.GetLine(i));
        out.emplace_back(list.GetLine(i));
    }
    return out;
}

using V = std::vector<std::string>;

TEST(CStrList, SplitsOnLineFeeds)
{
    EXPECT_EQ(Lines("a\nb\n"), (V{"a", "b"}));
    EXPECT_EQ(Lines("a\r\nb\r\n"), (V{"a", "b"}));
    EXPECT_EQ(Lines("a\r\nb\n"), (V{"a", "b"}));      // mixed line ends
    EXPECT_EQ(Lines("x\ry\n"), (V{"x"}));             // a CR ends the text early
    EXPECT_EQ(Lines("\n\n"), (V{"", ""}));
    EXPECT_EQ(Lines(std::string("a\0b\n", 4)), (V{"a"}));
    EXPECT_EQ(Lines(""), (V{"<none>"}));
}

// The last line is a line whether or not a line end follows it; a line end after it adds
// no empty line.
TEST(CStrList, LastLineWithoutLineEnd)
{
    EXPECT_EQ(Lines("a\nb\nlast"), (V{"a", "b", "last"}));
    EXPECT_EQ(Lines("a\r\nb\r\nlast"), (V{"a", "b", "last"}));
    EXPECT_EQ(Lines("a\r\nlast\r"), (V{"a", "last"}));
    EXPECT_EQ(Lines("no line end"), (V{"no line end"}));
    EXPECT_EQ(Lines("a\n"), (V{"a"}));
    EXPECT_EQ(Lines("a\r\n"), (V{"a"}));
    EXPECT_EQ(Lines(std::string("a\nb\0c", 5)), (V{"a", "b"}));
}

TEST(CStrList, MissingLinesAreEmpty)
{
    CStrList list;
    const std::string text = "one\n";
    // ReadBuffer returns 1 on success; the trailing LF adds no second line.
    ASSERT_EQ(list.ReadBuffer(text.data(), 4), 1);
    EXPECT_STREQ(list.GetAt(1).c_str(), "");
    EXPECT_STREQ(list.GetAt(-1).c_str(), "");
    char* none = list.GetLine(7);
    EXPECT_STREQ(none, "");
    none[0] = 'x';  // writable, and reset on the next call
    EXPECT_STREQ(list.GetLine(-2), "");
}

TEST(CStrList, ReadFileAndItsLimits)
{
    TempDir dir;
    CStrList list;
    EXPECT_EQ(list.ReadFile(dir.Write("ok", "[S]\nk=v\n").c_str()), 1);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetFault(), CStrList::Fault::None);
    EXPECT_EQ(list.ReadFile(dir.Path("missing").c_str()), 0);
    // A failed read empties the list as well.
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetFault(), CStrList::Fault::Unreadable);
    EXPECT_EQ(list.ReadFile(dir.Dir().c_str()), 0);
    EXPECT_EQ(list.GetFault(), CStrList::Fault::Unreadable);
    EXPECT_EQ(list.ReadFile(dir.Write("empty", "").c_str()), 0);
    EXPECT_EQ(list.GetFault(), CStrList::Fault::Empty);
    // A file with no line end at all still gives one line.
    EXPECT_EQ(list.ReadFile(dir.Write("nolf", "abc").c_str()), 1);
    EXPECT_EQ(list.GetCount(), 1);
    const std::string big = dir.Write("big", "\n");
    // truncate pads with zero bytes, so the file is a line end followed by NULs. One byte over
    // kMaxFileBytes is refused with TooLarge, and exactly the limit reads.
    ASSERT_EQ(truncate(big.c_str(), CStrList::kMaxFileBytes + 1), 0);
    EXPECT_EQ(list.ReadFile(big.c_str()), 0);
    EXPECT_EQ(list.GetFault(), CStrList::Fault::TooLarge);
    ASSERT_EQ(truncate(big.c_str(), CStrList::kMaxFileBytes), 0);
    EXPECT_EQ(list.ReadFile(big.c_str()), 1);
}

}  // namespace
