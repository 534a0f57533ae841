/*
 * Checks CArr<char>::LoadFile. It replaces the contents with a regular file's exact bytes. It
 * keeps the old contents when the path cannot be opened or is not a regular file. It leaves the
 * array empty for an empty file, for a file over the caller's limit and for a file over
 * kMaxLoadFileBytes. TempDir supplies the scratch files.
 */
#include <chrono>
#include <cstring>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TempDir.h"
#include "foundation/CArr.h"

namespace {

// Fills an array with the text but not its NUL, so GetSize equals strlen.
CArr<char> Holding(const char* text)
{
    CArr<char> a;
    a.SetSize(static_cast<int>(std::strlen(text)));
    std::memcpy(a.GetData(), text, std::strlen(text));
    return a;
}

TEST(LoadFile, ReadsExactlyTheBytes)
{
    TempDir dir;
    const std::string path = dir.Write("five", std::string("a\0b\nc", 5));
    CArr<char> a = Holding("old contents");
    ASSERT_TRUE(a.LoadFile(path.c_str()));
    ASSERT_EQ(a.GetSize(), 5);
    EXPECT_EQ(std::string(a.GetData(), 5), std::string("a\0b\nc", 5));
    EXPECT_EQ(a[5], 0);  // no NUL appended: index 5 is the spare
}

TEST(LoadFile, UnopenableOrNonRegularKeepsContents)
{
    TempDir dir;
    const std::string fifo = dir.Path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A missing file, a directory, a FIFO and a character device; opening a FIFO for reading can
    // block until a writer appears, hence the five-second bound below.
    const std::string paths[] = {dir.Path("missing"), dir.Dir().string(), fifo, "/dev/null"};
    for (const std::string& p : paths) {
        CArr<char> a = Holding("keep");
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(a.LoadFile(p.c_str())) << p;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << p;  // no hang on a FIFO
        EXPECT_EQ(std::string(a.GetData(), static_cast<size_t>(a.GetSize())), "keep") << p;
    }
    CArr<char> a = Holding("keep");
    EXPECT_FALSE(a.LoadFile(nullptr));
    EXPECT_EQ(a.GetSize(), 4);
}

TEST(LoadFile, EmptyOrOversizedLeavesEmpty)
{
    TempDir dir;
    const std::string empty = dir.Write("empty", "");
    const std::string ten = dir.Write("ten", "0123456789");
    CArr<char> a = Holding("x");
    // Unlike an unopenable path, an empty file both fails and empties the array.
    EXPECT_FALSE(a.LoadFile(empty.c_str()));
    EXPECT_EQ(a.GetSize(), 0);
    a = Holding("x");
    // The limit is inclusive: the 10-byte file fails with 9 and loads with 10.
    EXPECT_FALSE(a.LoadFile(ten.c_str(), 9));
    EXPECT_EQ(a.GetSize(), 0);
    EXPECT_TRUE(a.LoadFile(ten.c_str(), 10));
    EXPECT_EQ(a.GetSize(), 10);
    // A kernel file that reports size 0 reads as empty.
    EXPECT_FALSE(a.LoadFile("/proc/self/status"));
    EXPECT_EQ(a.GetSize(), 0);
}

TEST(LoadFile, SparseFileAboveLimitIsRefused)
{
    TempDir dir;
    const std::string big = dir.Path("big");
    { std::ofstream(big, std::ios::binary) << ""; }
    // truncate extends the file sparsely, so the size check is tested without writing that many
    // bytes.
    ASSERT_EQ(truncate(big.c_str(), CArr<char>::kMaxLoadFileBytes + 1), 0);
    CArr<char> a = Holding("x");
    EXPECT_FALSE(a.LoadFile(big.c_str()));
    EXPECT_EQ(a.GetSize(), 0);
}

}  // namespace
