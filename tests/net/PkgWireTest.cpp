// The bytes of each package on the wire, and reading them back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/CPkg.h"
#include "net/PkgReader.h"

namespace {

using Bytes = std::vector<uint8_t>;

CPkg Make(uint8_t nType, const std::string& strText, Bytes data = {0xFF, 0xFF, 0xFF, 0xFF})
{
    CPkg pkg;
    pkg.m_byType = nType;
    pkg.m_strText = strText;
    for (int i = 0; i < 4; ++i)
        pkg.m_byData[i] = data[size_t(i)];
    return pkg;
}

Bytes Join(const Bytes& head, const std::string& text, const Bytes& tail)
{
    Bytes out = head;
    out.insert(out.end(), text.begin(), text.end());
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

// Reads one package from a complete buffer; the whole buffer must be that package.
CPkg ReadOne(const Bytes& bytes)
{
    CPkgReader reader;
    reader.Feed(bytes.data(), bytes.size());
    CPkg pkg;
    EXPECT_EQ(reader.Next(pkg), CPkgReader::Result::Package) << reader.GetError();
    EXPECT_EQ(reader.Buffered(), 0u);
    return pkg;
}

TEST(PkgWire, EachPackageTypeHasItsBytes)
{
    const std::string hello = std::string("Player") + kHelloTail;
    ASSERT_EQ(hello.size(), 36u);
    struct Case
    {
        const char* pszName;
        CPkg pkg;
        Bytes bytes;
    };
    const Case cases[] = {
        {"no move", CPkg(), {0x00, 0x02, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"move C3 - D4", Make(PKG_MOVE, "", {2, 2, 3, 3}), {0x00, 0x02, 0x02, 0x02, 0x03, 0x03}},
        {"new game", Make(PKG_NEWGAME, ""), {0x00, 0x05, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"closing", Make(PKG_CLOSE, ""), {0x00, 0x09, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"chat", Make(PKG_CHAT, "Player : hi"), Join({0x0B}, "Player : hi", {0x01, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"hello", Make(PKG_HELLO, hello), Join({0x24}, hello, {0x03, 0xFF, 0xFF, 0xFF, 0xFF})},
        // The colour answer keeps the move bytes of the hello it answers.
        {"colour", Make(PKG_COLOR, "WHITE", {1, 2, 3, 4}), Join({0x05}, "WHITE", {0x04, 0x01, 0x02, 0x03, 0x04})},
        {"8-bit text", Make(PKG_CHAT, "\xE9\x80"), {0x02, 0xE9, 0x80, 0x01, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(c.pkg.ToBytes(), c.bytes);
        const CPkg back = ReadOne(c.bytes);
        EXPECT_EQ(back.m_strText, c.pkg.m_strText);
        EXPECT_EQ(back.m_byType, c.pkg.m_byType);
        EXPECT_TRUE(back.IsSameMove(c.pkg));
    }
}

TEST(PkgWire, TextLengthPrefixes)
{
    struct Case
    {
        uint32_t nLength;
        Bytes prefix;
    };
    const Case cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nLength);
        Bytes prefix;
        WriteTextLength(prefix, c.nLength);
        EXPECT_EQ(prefix, c.prefix);

        const CPkg pkg = Make(PKG_CHAT, std::string(c.nLength, 'x'));
        const Bytes bytes = pkg.ToBytes();
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.nLength + 5);
        EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), bytes.begin()));
        EXPECT_EQ(ReadOne(bytes).m_strText.size(), c.nLength);
    }
}

TEST(PkgWire, ReaderTakesTheOtherStringForms)
{
    // 16-bit text of three characters: 'A', U+00E9 and U+20AC, read as 8-bit text.
    const CPkg wide = ReadOne({0xFF, 0xFE, 0xFF, 0x03, 'A', 0x00, 0xE9, 0x00, 0xAC, 0x20, 0x01, 1, 2, 3, 4});
    EXPECT_EQ(wide.m_strText, "A\xE9\x80");
    EXPECT_EQ(wide.m_byType, PKG_CHAT);
    EXPECT_EQ(wide.m_byData[3], 4);

    // 16-bit text with a 16-bit length (0xFFFE there is an ordinary length; here 2).
    const CPkg wideShort = ReadOne({0xFF, 0xFE, 0xFF, 0xFF, 0x02, 0x00, 'h', 0, 'i', 0, 0x01, 0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(wideShort.m_strText, "hi");

    // The 16-bit length form for a short text.
    EXPECT_EQ(ReadOne(Join({0xFF, 0x05, 0x00}, "abcde", {0x01, 0xFF, 0xFF, 0xFF, 0xFF})).m_strText, "abcde");
    // The 32-bit and the 64-bit forms.
    EXPECT_EQ(ReadOne(Join({0xFF, 0xFF, 0xFF, 0x03, 0x00, 0x00, 0x00}, "abc", {0x01, 0, 0, 0, 0})).m_strText, "abc");
    const Bytes longForm = Join({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0, 0, 0, 0, 0, 0, 0}, "ab",
                                {0x01, 0, 0, 0, 0});
    EXPECT_EQ(ReadOne(longForm).m_strText, "ab");
}

// 16-bit text beyond Windows-1252 is kept as UTF-8; the longest such text is cut between
// characters to what this reader takes as 8-bit text, so it can be written on unchanged.
TEST(PkgWire, WideTextBeyondWindows1252BecomesUtf8)
{
    // Ж and an emoji (a surrogate pair).
    const CPkg wide = ReadOne({0xFF, 0xFE, 0xFF, 0x03, 0x16, 0x04, 0x3D, 0xD8, 0x00, 0xDE, 0x01, 1, 2, 3, 4});
    EXPECT_EQ(wide.m_strText, "\xD0\x96\xF0\x9F\x98\x80");

    // 65535 units of Ж: the marks, then the 16-bit escape to a 32-bit length.
    Bytes longest = {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00};
    for (uint32_t i = 0; i < kMaxPkgTextLength; ++i) {
        longest.push_back(0x16);
        longest.push_back(0x04);
    }
    longest.insert(longest.end(), {0x01, 0xFF, 0xFF, 0xFF, 0xFF});
    const CPkg cut = ReadOne(longest);
    ASSERT_EQ(cut.m_strText.size(), 65534u);  // 32767 whole letters
    EXPECT_EQ(cut.m_strText.substr(65532), "\xD0\x96");
    EXPECT_EQ(ReadOne(cut.ToBytes()).m_strText, cut.m_strText);
}

TEST(PkgWire, IsSameMoveComparesTypeAndMoveBytesOnly)
{
    EXPECT_TRUE(Make(PKG_MOVE, "one", {1, 2, 3, 4}).IsSameMove(Make(PKG_MOVE, "two", {1, 2, 3, 4})));
    EXPECT_FALSE(Make(PKG_MOVE, "", {1, 2, 3, 4}).IsSameMove(Make(PKG_MOVE, "", {1, 2, 3, 5})));
    EXPECT_FALSE(Make(PKG_MOVE, "", {1, 2, 3, 4}).IsSameMove(Make(PKG_CHAT, "", {1, 2, 3, 4})));

    CPkg pkg = Make(PKG_COLOR, "WHITE", {1, 2, 3, 4});
    pkg.Init();
    EXPECT_EQ(pkg.m_strText, "");
    EXPECT_EQ(pkg.m_byType, PKG_COLOR);
    EXPECT_EQ(pkg.m_byData[0], 1);
    // Compared as signed bytes: 0xFF is a negative from x, no move.
    EXPECT_LT(CPkg().Data(0), 0);
}

} // namespace
