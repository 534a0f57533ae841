// The wire's 8-bit texts, the chat chunks and the port text.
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

TEST(WireText, ConvertsWhatTheWireCanCarry)
{
    EXPECT_EQ(Utf8ToWire("Player"), "Player");
    EXPECT_EQ(Utf8ToWire("caf\xC3\xA9 \xE2\x82\xAC"), "caf\xE9 \x80");       // é and €
    EXPECT_EQ(WireToUtf8("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(Utf8ToWire("\xD0\xB6-\xF0\x9F\x98\x80"), "?-?");                 // Cyrillic, an emoji
    EXPECT_EQ(Utf8ToWire("a\xC3"), "a?");                                     // cut short
    EXPECT_EQ(Utf8ToWire("\xFF\x80z"), "??z");                                // no UTF-8 at all
    const uint8_t units[] = {'A', 0, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE, 0x00, 0xDC};  // A € 😀 lone low
    EXPECT_EQ(Utf16LeToWire(units, 5), "A\x80??");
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
    // Counted in wire characters: 40 two-byte UTF-8 letters are one chunk.
    std::string accents;
    for (int i = 0; i < 41; ++i)
        accents += "\xC3\xA9";
    const auto chunks = ChatChunks(accents);
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(Utf8ToWire(chunks[0]).size(), 40u);
    EXPECT_EQ(chunks[1], "\xC3\xA9");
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
