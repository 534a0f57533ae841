// The wire's texts (Windows-1252 or UTF-8), the chat chunks and the port text.
#include <gtest/gtest.h>

#include "net/ChatText.h"
#include "net/WireText.h"

namespace {

TEST(WireText, EveryByteSurvivesTheWayToUtf8AndBack)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    EXPECT_EQ(Utf8ToWire(WireToUtf8(all)), all);
}

// Typed texts (UTF-8) and their wire bytes: Windows-1252 where it holds the text, else
// UTF-8; read back, each gives what was typed.
TEST(WireText, TextsGoAsWindows1252WhereItHoldsThemElseAsUtf8)
{
    struct Case
    {
        const char* pszTyped;
        std::string wire;
    };
    const Case cases[] = {
        {"Player", "Player"},
        {"\xC3\xBC \xC3\xA9 \xE2\x82\xAC", "\xFC \xE9 \x80"},                          // ü é €, byte for byte
        {"\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D", "\x81\x8D\x8F\x90\x9D"},          // the five undefined
        {"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},  // Привет
        {"\xCE\x93\xCE\xB5\xCE\xB9\xCE\xAC", "\xCE\x93\xCE\xB5\xCE\xB9\xCE\xAC"},      // Γειά
        {"gg \xF0\x9F\x98\x80", "gg \xF0\x9F\x98\x80"},                                // an emoji
        {"\xC3\xBC \xD0\x96", "\xC3\xBC \xD0\x96"},                                    // ü beside Ж: all UTF-8
        {"\xC2\x85", "\xC2\x85"},                                                      // a control 1252 lacks
        // Windows-1252 holds "Ã©", but its bytes C3 A9 would read back as "é".
        {"\xC3\x83\xC2\xA9", "\xC3\x83\xC2\xA9"},
        {"\xC3\x83\xC2\xA9!\xC3\xBF", "\xC3\xA9!\xFF"},  // "Ã©!ÿ": C3 A9 21 FF is no UTF-8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszTyped);
        EXPECT_EQ(Utf8ToWire(c.pszTyped), c.wire);
        EXPECT_EQ(WireToUtf8(c.wire), c.pszTyped);
    }
    // Malformed UTF-8: '?' for each broken sequence.
    EXPECT_EQ(Utf8ToWire("a\xC3"), "a?");                   // cut short
    EXPECT_EQ(Utf8ToWire("\xFF\x80z"), "??z");              // no UTF-8 at all
    EXPECT_EQ(Utf8ToWire("\xC0\xAF\xE0\x80\xAF/"), "??" "?/");  // overlong forms
    EXPECT_EQ(Utf8ToWire("\xED\xA0\x80\xD0\x96"), "?\xD0\x96"); // a surrogate beside Ж
}

// Every text of two characters from the Windows-1252 set and a few others reads back as
// it was written: the writer never sends bytes the reader takes for something else.
TEST(WireText, EveryPairOfCharactersReadsBackAsWritten)
{
    std::vector<std::string> chars;
    for (int b = 0; b < 256; ++b)
        chars.push_back(WireToUtf8(std::string(1, char(b))));
    for (const char* other : {"\xD0\x96", "\xCE\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xC2\x85", "\xE2\x80\xA8"})
        chars.push_back(other);
    int nFailed = 0;
    for (const std::string& a : chars) {
        for (const std::string& b : chars) {
            const std::string typed = a + b;
            if (WireToUtf8(Utf8ToWire(typed)) != typed && ++nFailed <= 5)
                ADD_FAILURE() << "does not read back: " << testing::PrintToString(typed);
        }
    }
    EXPECT_EQ(nFailed, 0);
}

TEST(WireText, ALimitCutsBetweenCharacters)
{
    const std::string zh = "\xD0\x96";  // Ж, two bytes in UTF-8
    EXPECT_EQ(Utf8ToWire(zh + zh + zh, 5), zh + zh);
    EXPECT_EQ(Utf8ToWire("\xC3\xA9\xC3\xA9\xC3\xA9", 2), "\xE9\xE9");  // ééé
    EXPECT_EQ(Utf8ToWire("ab\xF0\x9F\x98\x80", 5), "ab");               // the emoji does not fit
    EXPECT_EQ(Utf8ToWire("\xC3\xA9" + zh, 3), "\xC3\xA9");                // é Ж: é alone, as UTF-8
    EXPECT_EQ(WireToUtf8("\xC3\xA9"), "\xC3\xA9");
}

// 16-bit text from the other string form of the reader goes the same way.
TEST(WireText, Utf16TextGoesTheSameWay)
{
    const uint8_t held[] = {'A', 0, 0xAC, 0x20, 0xFC, 0x00};               // A € ü
    EXPECT_EQ(Utf16LeToWire(held, 3), "A\x80\xFC");
    const uint8_t other[] = {0x16, 0x04, 0x3D, 0xD8, 0x00, 0xDE, 0xFC, 0x00};  // Ж 😀 ü
    EXPECT_EQ(Utf16LeToWire(other, 4), "\xD0\x96\xF0\x9F\x98\x80\xC3\xBC");
    EXPECT_EQ(Utf16LeToWire(other, 4, 7), "\xD0\x96\xF0\x9F\x98\x80");
    const uint8_t lone[] = {'A', 0, 0x00, 0xDC, 0x3D, 0xD8};                // A, a lone low, a lone high
    EXPECT_EQ(Utf16LeToWire(lone, 3), "A??");
}

TEST(WireText, AReceivedTextShowsWithoutControlCharacters)
{
    // Every byte: the control ones (below 0x20, 0x7F, and those that stand for the control
    // code points 0x80 to 0x9F) become U+FFFD, every other one converts as usual.
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const std::string one(1, char(b));
        const std::string utf8 = WireToUtf8(one);
        const bool bC1 = utf8.size() == 2 && uint8_t(utf8[0]) == 0xC2 && uint8_t(utf8[1]) < 0xA0;
        const bool bControl = b < 0x20 || b == 0x7F || bC1;
        EXPECT_EQ(WireToShownLine(one), bControl ? std::string(kShownControl) : utf8);
    }
    EXPECT_EQ(WireToShownLine(std::string("a\0b\r\nc", 6)), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD" "c");
}

// Received bytes: valid UTF-8 with a multi-byte sequence is UTF-8, anything else is
// Windows-1252; control characters show as U+FFFD either way.
TEST(WireText, AReceivedTextIsReadAsUtf8OnlyWhereItIsValidUtf8)
{
    const std::string s = kShownControl;
    struct Case
    {
        std::string wire;
        std::string shown;
    };
    const Case cases[] = {
        {"\xD0\x9F\xD1\x80\xD0\xB8", "\xD0\x9F\xD1\x80\xD0\xB8"},           // UTF-8 При
        {"\xCF\xF0\xE8", "\xC3\x8F\xC3\xB0\xC3\xA8"},                       // Windows-1251 При: Ïðè
        {"caf\xE9 \x80", "caf\xC3\xA9 \xE2\x82\xAC"},                       // café €
        {"\xD0\x9F\xD1", "\xC3\x90\xC5\xB8\xC3\x91"},                       // UTF-8 cut short: ÐŸÑ
        {"\xC0\xAF", "\xC3\x80\xC2\xAF"},                                  // overlong: À¯
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},                   // a surrogate: í €
        {"\xF4\x90\x80\x80", "\xC3\xB4" + s + "\xE2\x82\xAC\xE2\x82\xAC"},       // beyond U+10FFFF
        {"\xD0\x96\t\xC2\x85\xC2\x9D\r\n", "\xD0\x96" + s + s + s + s + s},  // UTF-8 controls
        {"\xD0\x96\xE2\x80\xA8\xE2\x80\xA9!", "\xD0\x96" + s + s + "!"},      // line breaks in UTF-8
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.wire));
        EXPECT_EQ(WireToShownLine(c.wire), c.shown);
    }
}

TEST(ChatText, LinesAreCutIntoChunksOfFortyCharacters)
{
    EXPECT_EQ(ChatChunks("Player : hi"), (std::vector<std::string>{"Player : hi"}));
    const std::string line81 = "Player : " + std::string(72, 'm');
    struct Case
    {
        size_t nLength;
        std::vector<size_t> chunks;
    };
    for (const Case& c : {Case{40, {40}}, Case{41, {40, 1}}, Case{80, {40, 40}}, Case{81, {40, 40, 1}}}) {
        SCOPED_TRACE(c.nLength);
        const auto chunks = ChatChunks(line81.substr(0, c.nLength));
        ASSERT_EQ(chunks.size(), c.chunks.size());
        std::string joined;
        for (size_t i = 0; i < chunks.size(); ++i) {
            EXPECT_EQ(chunks[i].size(), c.chunks[i]);
            joined += chunks[i];
        }
        EXPECT_EQ(joined, line81.substr(0, c.nLength));
    }
    // Counted in characters, never cut inside one, in either form on the wire: 41 letters
    // of two, three or four UTF-8 bytes give chunks of 40 and 1.
    struct Letter
    {
        const char* psz;
        size_t nWireFirst;  // the first chunk's wire bytes
    };
    for (const Letter& l : {Letter{"\xC3\xA9", 40}, Letter{"\xD0\x96", 80}, Letter{"\xE2\x82\xAC", 40},
                            Letter{"\xE2\x88\x9E", 120}, Letter{"\xF0\x9F\x98\x80", 160}}) {
        SCOPED_TRACE(l.psz);
        std::string line;
        for (int i = 0; i < 41; ++i)
            line += l.psz;
        const auto chunks = ChatChunks(line);
        ASSERT_EQ(chunks.size(), 2u);
        EXPECT_EQ(chunks[0], line.substr(0, line.size() - chunks[1].size()));
        EXPECT_EQ(chunks[1], l.psz);
        EXPECT_EQ(Utf8ToWire(chunks[0]).size(), l.nWireFirst);
    }
}

TEST(ChatText, PortText)
{
    struct Case
    {
        const char* pszText;
        int nPort;
    };
    for (const Case& c : {Case{"5555", 5555}, Case{"", 0}, Case{"port", 0}, Case{"12ab", 12}, Case{" 80", 80},
                          Case{"65535", 65535}, Case{"65536", 0}, Case{"70000", 4464},
                          // Only the low 16 bits count, without overflow on the way.
                          Case{"123456789012", 6676}, Case{"100000000000000000000", 0}})
        EXPECT_EQ(ParsePortText(c.pszText), c.nPort) << c.pszText;
}

} // namespace
