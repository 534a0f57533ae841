// The package reader on streams as they arrive: split, merged, cut short and hostile.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "net/CPkg.h"
#include "net/PkgReader.h"

// The largest single allocation while tracking is on, to show that a hostile length
// allocates nothing of its size.
namespace {
bool g_bTrack = false;
size_t g_nLargest = 0;
} // namespace

// Counts the largest request only while tracking is on. A request for zero bytes asks malloc for
// one byte, so success always returns a distinct non-null pointer, and a failed malloc throws
// bad_alloc as a replacement operator new must.
void* operator new(size_t n)
{
    if (g_bTrack && n > g_nLargest)
        g_nLargest = n;
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
// The replacement pair allocates with malloc and frees with free, as it should.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept
{
    std::free(p);
}
// The sized form ignores the size and frees like the unsized one.
void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

using Bytes = std::vector<uint8_t>;
using Result = CPkgReader::Result;

// Every move byte gets nData; the default 0xFF is the no-move value.
CPkg Make(uint8_t nType, const std::string& strText, uint8_t nData = 0xFF)
{
    CPkg pkg;
    pkg.m_byType = nType;
    pkg.m_strText = strText;
    for (uint8_t& d : pkg.m_byData)
        d = nData;
    return pkg;
}

// The text lengths cover the one-byte length form (0 and short texts), the three-byte form (300)
// and the longer escape that 65534 needs. A type with no known name must still come through as a
// package.
std::vector<CPkg> SamplePackages()
{
    return {
        Make(PKG_HELLO, std::string("Server") + kHelloTail),
        Make(PKG_MOVE, "", 3),
        Make(PKG_CHAT, std::string(300, 'c')),
        Make(PKG_NEWGAME, ""),
        Make(PKG_CHAT, std::string(65534, 'w')),
        Make(PKG_CLOSE, ""),
        Make(77, "an unknown type is still a package"),
    };
}

Bytes Stream(const std::vector<CPkg>& pkgs)
{
    Bytes out;
    for (const CPkg& p : pkgs)
        p.Serialize(out);
    return out;
}

// Feeds the stream in chunks of the given sizes (cycled) and takes out every package.
std::vector<CPkg> ReadInChunks(const Bytes& stream, const std::vector<size_t>& sizes, CPkgReader& reader)
{
    std::vector<CPkg> out;
    size_t pos = 0;
    for (size_t k = 0; pos < stream.size(); ++k) {
        // Chunk sizes repeat in turn, and the last chunk is clipped to what remains: a 20-byte
        // stream fed as {5, 6, 7} goes in as 5, 6, 7 and 2 bytes.
        const size_t n = std::min(sizes[k % sizes.size()], stream.size() - pos);
        EXPECT_TRUE(reader.Feed(stream.data() + pos, n));
        pos += n;
        CPkg pkg;
        Result r;
        // Each feed is followed by draining every complete package. What stops the loop must then
        // be NeedMore; an Error here fails the test.
        while ((r = reader.Next(pkg)) == Result::Package)
            out.push_back(pkg);
        EXPECT_EQ(r, Result::NeedMore);
    }
    return out;
}

void ExpectSame(const std::vector<CPkg>& got, const std::vector<CPkg>& want)
{
    // ASSERT rather than EXPECT, so a count mismatch stops before the loop indexes past the
    // shorter vector.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].m_strText, want[i].m_strText) << i;
        EXPECT_TRUE(got[i].IsSameMove(want[i])) << i;
    }
}

TEST(PkgReader, SplitAndMergedStreamsGiveTheSamePackages)
{
    const std::vector<CPkg> pkgs = SamplePackages();
    const Bytes stream = Stream(pkgs);

    std::mt19937 random(12345);
    std::vector<size_t> randomSizes;
    for (int i = 0; i < 200; ++i)
        randomSizes.push_back(1 + random() % 9000);
    const std::vector<std::vector<size_t>> chunkSizes = {
        {stream.size()},  // everything at once
        {1},              // byte by byte
        {5, 6, 7},        // cutting through prefixes and move bytes
        {4096},
        randomSizes,
    };
    for (const auto& sizes : chunkSizes) {
        // Single-size lists are traced by their size; the random and cycled lists all show 0.
        SCOPED_TRACE(sizes.size() == 1 ? sizes[0] : 0);
        CPkgReader reader;
        ExpectSame(ReadInChunks(stream, sizes, reader), pkgs);
        // Once the whole stream is read, no stray bytes may stay behind in the reader.
        EXPECT_EQ(reader.Buffered(), 0u);
    }
}

TEST(PkgReader, CutShortPackageIsNotHandedOut)
{
    const Bytes whole = Make(PKG_HELLO, "Player : Connected! Start to play...").ToBytes();
    // Every strict prefix of the package, from empty to one byte short, must give NeedMore and
    // keep exactly the bytes fed so far.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        CPkgReader reader;
        reader.Feed(whole.data(), cut);
        CPkg pkg;
        EXPECT_EQ(reader.Next(pkg), Result::NeedMore);
        EXPECT_EQ(reader.Buffered(), cut);
        // The rest completes it.
        reader.Feed(whole.data() + cut, whole.size() - cut);
        EXPECT_EQ(reader.Next(pkg), Result::Package);
        EXPECT_EQ(pkg.m_strText, "Player : Connected! Start to play...");
    }

    // A stream that stops after the text and the type.
    const Bytes cut = {0x02, 'h', 'i', 0x01};
    CPkg pkg;
    size_t nUsed = 0;
    std::string error;
    // This calls the parser without a reader: text length 2, the text, and the type, but none of
    // the four move bytes. That must still count as incomplete, not malformed.
    EXPECT_EQ(ParsePackage(cut.data(), cut.size(), pkg, nUsed, error), Result::NeedMore);
}

TEST(PkgReader, HostileLengthsAreRefusedBeforeAnythingIsAllocated)
{
    struct Case
    {
        const char* pszName;
        Bytes prefix;
    };
    // Each prefix announces a text length past the limit in one of the length forms, as its name
    // gives. None is followed by any text.
    const Case cases[] = {
        {"64-bit 0x80000000", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80, 0, 0, 0, 0}},
        {"64-bit 0x7FFFFFFF", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0}},
        {"64-bit all ones", Bytes(15, 0xFF)},
        {"32-bit 0xFFFFFFFE", {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF}},
        {"32-bit one over the limit", {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
        {"16-bit text, 32-bit length", {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CPkgReader reader;
        CPkg pkg;
        // Tracking starts only now, so allocations by the test framework and by earlier cases are
        // not counted.
        g_nLargest = 0;
        g_bTrack = true;
        reader.Feed(c.prefix.data(), c.prefix.size());
        const Result r = reader.Next(pkg);
        g_bTrack = false;
        // Refused at once, from the prefix alone, without waiting for the text.
        EXPECT_EQ(r, Result::Error);
        EXPECT_FALSE(reader.GetError().empty());
        // A buffer sized from the hostile length would be far above this bound; only small
        // bookkeeping allocations may happen.
        EXPECT_LT(g_nLargest, 4096u);
        // Nothing more is taken.
        EXPECT_FALSE(reader.Feed(c.prefix.data(), 1));
        EXPECT_EQ(reader.Next(pkg), Result::Error);
    }

    // The limit itself is a length like any other.
    const Bytes atLimit = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00};
    CPkgReader reader;
    reader.Feed(atLimit.data(), atLimit.size());
    CPkg pkg;
    // NeedMore here, not Error: a length equal to the limit only waits for its text.
    EXPECT_EQ(reader.Next(pkg), Result::NeedMore);
}

TEST(PkgReader, PackagesBeforeAMalformedOneAreHandedOut)
{
    Bytes stream = Stream({Make(PKG_CHAT, "first"), Make(PKG_MOVE, "", 1)});
    const Bytes bad = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    stream.insert(stream.end(), bad.begin(), bad.end());
    CPkgReader reader;
    reader.Feed(stream.data(), stream.size());
    CPkg pkg;
    // The malformed tail does not hide the complete packages in front of it. They come out in
    // order, then Error, after which HasPackage is false.
    EXPECT_TRUE(reader.HasPackage());
    ASSERT_EQ(reader.Next(pkg), Result::Package);
    EXPECT_EQ(pkg.m_strText, "first");
    ASSERT_EQ(reader.Next(pkg), Result::Package);
    EXPECT_EQ(pkg.m_byType, PKG_MOVE);
    EXPECT_EQ(reader.Next(pkg), Result::Error);
    EXPECT_FALSE(reader.HasPackage());
}

} // namespace
