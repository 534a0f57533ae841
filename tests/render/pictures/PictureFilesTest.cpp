/*
 * Checks how the picture loaders and the File holder treat paths that aren't ordinary: a named
 * pipe with no writer, paths of several hundred characters and a file that doesn't exist. It also
 * checks that FlipRows reverses the row order of a CArr2D in place. The pipe comes from POSIX
 * mkfifo, and the picture bytes come from the test fixtures.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "PictureFixtures.h"
#include "render/pictures/BMP_File.h"
#include "render/pictures/CJpegImage.h"
#include "render/pictures/File.h"
#include "render/pictures/PictureRows.h"

namespace {

// A pipe without a writer is refused at once instead of blocking the open.
TEST(PictureFiles, PipeIsRefusedWithoutBlocking)
{
    TempDir dir;
    std::string fifo = dir.Path("pipe.jpg");
    // Opening a pipe with no writer for reading would normally wait for a writer, so a loader that
    // did so would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    BMP_File bmp;
    EXPECT_EQ(bmp.Load(fifo.c_str()), 0);
    CJpegImage jpeg;
    EXPECT_EQ(jpeg.Load(fifo.c_str()), 0);
    File f;
    EXPECT_FALSE(f.Open(fifo.c_str(), "rb"));
}

// Paths far longer than 255 characters load like any other.
TEST(PictureFiles, LongPathsLoad)
{
    TempDir dir;
    std::filesystem::path deep = dir.Root();
    // Four folders of 200 letters each make the path longer than 800 characters, which the ASSERT
    // below confirms.
    for (int i = 0; i < 4; ++i)
        deep /= std::string(200, static_cast<char>('a' + i));
    std::filesystem::create_directories(deep);
    std::string bmpPath = (deep / "wood.bmp").string();
    std::string jpgPath = (deep / "Sky_lf.jpg").string();
    ASSERT_GT(jpgPath.size(), 800u);
    // The default specs give a 3 x 2 BMP and a 16 x 8 JPEG, the widths checked below.
    WriteBytes(bmpPath, MakeBmp(BmpSpec{}));
    WriteBytes(jpgPath, MakeJpeg(JpegSpec{}));

    BMP_File bmp;
    EXPECT_EQ(bmp.Load(bmpPath.c_str()), 1);
    EXPECT_EQ(bmp.GetWidth(), 3);
    CJpegImage jpeg;
    EXPECT_EQ(jpeg.Load(jpgPath.c_str()), 1);
    EXPECT_EQ(jpeg.GetWidth(), 16);
}

TEST(PictureFiles, FileHolderClosesAndWrites)
{
    TempDir dir;
    File f;
    EXPECT_FALSE(f.Open(dir.Path("none").c_str(), "rb"));
    ASSERT_TRUE(f.Open(dir.Path("out").c_str(), "wb"));
    ASSERT_NE(f.m_pFile, nullptr);
    f.Close();
    EXPECT_EQ(f.m_pFile, nullptr);
    // "wb" created the file, so after Close the same File can open it again for reading.
    EXPECT_TRUE(f.Open(dir.Path("out").c_str(), "rb"));
}

TEST(PictureFiles, FlipRowsTurnsThePictureUpsideDown)
{
    // Heights 1, 2 and 5 cover a single row, an even count and an odd count whose middle row stays
    // where it is. Red holds the row and green the column, so after the flip red must read h - 1 -
    // y while green is unchanged.
    for (int h : {1, 2, 5}) {
        CArr2D<RGB24> p;
        p.SetSize(2, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < 2; ++x)
                p.At(x, y) = RGB24{static_cast<unsigned char>(y), static_cast<unsigned char>(x), 0};
        FlipRows(p);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < 2; ++x) {
                EXPECT_EQ(p.At(x, y).r, h - 1 - y);
                EXPECT_EQ(p.At(x, y).g, x);
            }
    }
    CArr2D<RGB24> empty;
    // An empty array must come through the flip without change.
    FlipRows(empty);
    EXPECT_EQ(empty.GetWidth(), 0);
}

}  // namespace
