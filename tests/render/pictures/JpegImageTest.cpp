/*
 * Each test here encodes a small JPEG with the fixtures, writes it to a new numbered file in a
 * temporary folder and loads it through CJpegImage, then checks the result code, the size and
 * sampled pixels. The fixture keeps one CJpegImage for the whole test, so refused loads, failed
 * opens and second loads all act on the same object and show what each leaves behind. Colour, gray
 * and CMYK input, baseline and progressive coding, cut-off files and broken headers are covered,
 * and a last test reads a plain file through CJpegStream.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "PictureFixtures.h"
#include "render/pictures/CJpegImage.h"
#include "render/pictures/CJpegStream.h"

namespace {

// Flat 4 x 4 blocks of four colours: quality 100 without subsampling keeps them
// within a step or two of the input.
RGB24 BlockColour(int x, int y)
{
    static const RGB24 colours[4] = {{250, 10, 10}, {10, 240, 20}, {20, 30, 230}, {200, 200, 60}};
    // The colour index comes from 8-pixel cells: for (10, 3) it is (1 + 2 * 0) % 4 = 1, the green
    // entry; one row of cells further down, the index moves on by 2.
    return colours[((x / 8) + 2 * (y / 8)) % 4];
}

// Adapts BlockColour to the sample callback of JpegSpec: component 0 is red, 1 is green and any
// other is blue.
unsigned char BlockSample(int x, int y, int c)
{
    RGB24 p = BlockColour(x, y);
    return c == 0 ? p.r : c == 1 ? p.g : p.b;
}

void ExpectNear(const RGB24& got, int r, int g, int b, int tol)
{
    EXPECT_NEAR(got.r, r, tol);
    EXPECT_NEAR(got.g, g, tol);
    EXPECT_NEAR(got.b, b, tol);
}

struct Decoded
{
    int result;
    int width;
    int height;
};

class JpegImageTest : public testing::Test
{
protected:
    // Each call writes a new file (0.jpg, 1.jpg, ...) so no load reads a file an earlier load
    // wrote. Width and height are read after Load whatever it returned, so they show what a
    // refused load leaves in the image.
    Decoded LoadBytes(const Bytes& bytes)
    {
        std::string name = std::to_string(m_files++);
        name += ".jpg";
        std::string path = m_dir.Path(name);
        WriteBytes(path, bytes);
        int r = m_image.Load(path.c_str());
        return Decoded{r, m_image.GetWidth(), m_image.GetHeight()};
    }

    TempDir m_dir;
    CJpegImage m_image;
    // Numbers the files LoadBytes writes; it only grows for the life of the test.
    int m_files = 0;
};

TEST_F(JpegImageTest, ColourPictureComesOutTopRowFirst)
{
    JpegSpec spec;
    spec.width = 24;
    spec.height = 16;
    spec.sample = BlockSample;
    // Both codings must decode to the same pixels.
    for (bool progressive : {false, true}) {
        spec.progressive = progressive;
        Decoded d = LoadBytes(MakeJpeg(spec));
        ASSERT_EQ(d.result, 1) << progressive;
        EXPECT_TRUE(m_image.IsLoaded());
        ASSERT_EQ(d.width, 24);
        ASSERT_EQ(d.height, 16);
        // The points x = 2, 10, 18 and y = 2, 10 lie 2 pixels inside each 8-pixel cell, so each
        // reads one flat colour.
        for (int y = 2; y < 16; y += 8)
            for (int x = 2; x < 24; x += 8) {
                RGB24 want = BlockColour(x, y);
                ExpectNear(m_image.m_arrPixels.At(x, y), want.r, want.g, want.b, 4);
            }
        // The packed rows are the pixels, 3 bytes each.
        const unsigned char* bits = m_image.GetPixels();
        ASSERT_NE(bits, nullptr);
        // The pixel array is held top row first with no row padding, so pixel (5, 10) of a 24-wide
        // picture starts at byte 3 * (24 * 10 + 5) = 735 of GetPixels.
        EXPECT_EQ(bits + 3 * (24 * 10 + 5), &m_image.m_arrPixels.At(5, 10).r);
    }
}

TEST_F(JpegImageTest, GrayPixelsHaveThreeEqualParts)
{
    JpegSpec spec;
    spec.components = 1;
    spec.width = 9;  // not a multiple of the block size
    spec.height = 5;
    // Columns 0 to 4 are dark and 5 to 8 light; (1, 2) sits inside the dark part and (8, 2) is the
    // last column, which lies in the partial second block.
    spec.sample = [](int x, int, int) { return static_cast<unsigned char>(x < 5 ? 30 : 220); };
    Decoded d = LoadBytes(MakeJpeg(spec));
    ASSERT_EQ(d.result, 1);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 9; ++x) {
            const RGB24& p = m_image.m_arrPixels.At(x, y);
            EXPECT_EQ(p.r, p.g);
            EXPECT_EQ(p.g, p.b);
        }
    EXPECT_NEAR(m_image.m_arrPixels.At(1, 2).r, 30, 6);
    EXPECT_NEAR(m_image.m_arrPixels.At(8, 2).r, 220, 6);
}

TEST_F(JpegImageTest, CmykPixelsBecomeRgb)
{
    JpegSpec spec;
    spec.components = 4;
    spec.width = 16;
    spec.height = 8;
    // Left half (255, 0, 0, 255): red; right half k = 0: black.
    spec.sample = [](int x, int, int c) -> unsigned char {
        if (x < 8)
            return c == 0 || c == 3 ? 255 : 0;
        // As the expected values show, a stored k of 255 keeps the colour and a stored k of 0
        // gives black whatever the other three hold.
        return c == 3 ? 0 : 180;
    };
    Decoded d = LoadBytes(MakeJpeg(spec));
    ASSERT_EQ(d.result, 1);
    ExpectNear(m_image.m_arrPixels.At(3, 4), 255, 0, 0, 4);
    ExpectNear(m_image.m_arrPixels.At(12, 4), 0, 0, 0, 4);
}

TEST_F(JpegImageTest, CutOffPictureLoadsAtFullSize)
{
    JpegSpec spec;
    spec.width = 64;
    spec.height = 64;
    Bytes bytes = MakeJpeg(spec);
    // Half the bytes drop most of the coded data but keep the headers, and the load still succeeds
    // at the size the header gives.
    bytes.resize(bytes.size() / 2);
    Decoded d = LoadBytes(bytes);
    EXPECT_EQ(d.result, 1);
    EXPECT_EQ(d.width, 64);
    EXPECT_EQ(d.height, 64);
}

// Files that are refused: the result is 0 and no picture is left behind.
TEST_F(JpegImageTest, MalformedFilesAreRefused)
{
    JpegSpec base;
    Bytes good = MakeJpeg(base);

    // Offset of the frame header's height field (after FF C0/C2, length and precision).
    auto sofSize = [&good]() -> size_t {
        // The first FF C0 or FF C2 marker is taken; past it come two marker bytes, two length
        // bytes and one precision byte, so the height field starts at i + 5 and the width at i +
        // 7. The bound i + 8 keeps all four size bytes inside the file, and 0 means no frame
        // header was found.
        for (size_t i = 0; i + 8 < good.size(); ++i)
            if (good[i] == 0xFF && (good[i + 1] == 0xC0 || good[i + 1] == 0xC2))
                return i + 5;
        return 0;
    };
    const size_t at = sofSize();
    ASSERT_NE(at, 0u);
    // The frame header holds height then width, each as two big-endian bytes.
    auto withSize = [&](int w, int h) {
        Bytes b = good;
        b[at] = static_cast<unsigned char>(h >> 8);
        b[at + 1] = static_cast<unsigned char>(h);
        b[at + 2] = static_cast<unsigned char>(w >> 8);
        b[at + 3] = static_cast<unsigned char>(w);
        return b;
    };
    JpegSpec twoComponents;
    twoComponents.components = 2;
    JpegSpec manyScans;
    manyScans.manyScans = true;

    struct Case
    {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"one_byte", {0xFF}},
        {"not_jpeg", Bytes(200, 0x42)},
        {"header_only", Bytes(good.begin(), good.begin() + 20)},
        {"width_zero", withSize(0, 8)},
        {"side_too_large", withSize(20000, 8)},
        {"pixels_too_many", withSize(65000, 65000)},
        {"unknown_colour_space", MakeJpeg(twoComponents)},
        {"too_many_scans", MakeJpeg(manyScans)},
    };
    // Every case goes into the same m_image and must report 0 with width 0 and no pixel buffer.
    for (const Case& c : cases) {
        Decoded d = LoadBytes(c.bytes);
        EXPECT_EQ(d.result, 0) << c.name;
        EXPECT_EQ(d.width, 0) << c.name;
        EXPECT_EQ(m_image.GetPixels(), nullptr) << c.name;
    }
}

TEST_F(JpegImageTest, SecondLoadReplacesOrKeepsThePicture)
{
    JpegSpec big;
    big.width = 32;
    big.height = 16;
    ASSERT_EQ(LoadBytes(MakeJpeg(big)).result, 1);

    // A file that doesn't open leaves the first picture in place.
    EXPECT_EQ(m_image.Load(m_dir.Path("missing.jpg").c_str()), 0);
    // The temporary folder itself is a path that exists but is not a file.
    EXPECT_EQ(m_image.Load(m_dir.Root().c_str()), 0);
    EXPECT_EQ(m_image.Load(nullptr), 0);
    EXPECT_EQ(m_image.GetWidth(), 32);
    EXPECT_NE(m_image.GetPixels(), nullptr);

    JpegSpec small;
    small.width = 8;
    small.height = 4;
    // A smaller second picture replaces the first, and the pixel array shrinks to its width.
    Decoded d = LoadBytes(MakeJpeg(small));
    EXPECT_EQ(d.result, 1);
    EXPECT_EQ(d.width, 8);
    EXPECT_EQ(m_image.m_arrPixels.GetWidth(), 8);

    m_image.Clear();
    EXPECT_FALSE(m_image.IsLoaded());
    EXPECT_EQ(m_image.GetPixels(), nullptr);
}

TEST(JpegStream, ReadsThroughTheNamedFile)
{
    TempDir dir;
    WriteBytes(dir.Path("s.bin"), Bytes{1, 2, 3, 4, 5});
    CJpegStream none;
    // A stream built with no file name can't open.
    EXPECT_FALSE(none.Open());
    CJpegStream s(dir.Path("s.bin").c_str());
    unsigned char buf[8] = {};
    EXPECT_EQ(s.Read(buf, 8), 0u);  // not open yet
    ASSERT_TRUE(s.Open());
    EXPECT_EQ(s.Read(buf, 0), 0u);
    EXPECT_EQ(s.Read(buf, 3), 3u);
    // The 5-byte file has 2 bytes left after the first 3, so Read returns the count it got: buf
    // becomes {4, 5, ...}, and the next Read at the end returns 0.
    EXPECT_EQ(s.Read(buf, 8), 2u);
    EXPECT_EQ(buf[1], 5);
    EXPECT_EQ(s.Read(buf, 8), 0u);
    s.Close();
    EXPECT_EQ(s.m_pFile, nullptr);
}

}  // namespace
