/*
 * Checks BMP_File against files that MakeBmp writes from a BmpSpec, each into its own TempDir.
 * Good specs must load pixel for pixel as PatternPixel. Bad specs, each edited from the default 3
 * x 2 spec by one lambda, must return 0 and keep the picture loaded before them. Plain tests cover
 * unreadable paths and Create.
 */
#include <gtest/gtest.h>

#include "PictureFixtures.h"
#include "render/pictures/BMP_File.h"

namespace {

// An ASSERT in this void helper returns only from the helper, so callers go on after a size
// mismatch.
void ExpectPattern(BMP_File& bmp, int w, int h)
{
    ASSERT_EQ(bmp.GetWidth(), w);
    ASSERT_EQ(bmp.GetHeight(), h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            RGB24 want = PatternPixel(x, y);
            const RGB24& got = bmp.GetPixel(x, y);
            EXPECT_EQ(got.r, want.r) << x << "," << y;
            EXPECT_EQ(got.g, want.g) << x << "," << y;
            EXPECT_EQ(got.b, want.b) << x << "," << y;
        }
    }
}

struct GoodBmp
{
    const char* name;
    BmpSpec spec;
};

class BmpGood : public testing::TestWithParam<GoodBmp>
{};

// Pictures that load whole: row order and colour order come out right.
TEST_P(BmpGood, LoadsEveryPixel)
{
    TempDir dir;
    const BmpSpec& spec = GetParam().spec;
    WriteBytes(dir.Path("p.bmp"), MakeBmp(spec));
    BMP_File bmp;
    // Load reports success as the int 1, not as a bool.
    ASSERT_EQ(bmp.Load(dir.Path("p.bmp").c_str()), 1);
    ExpectPattern(bmp, spec.width, spec.height);
    // The packed rows start at pixel (0, 0), top row first.
    const unsigned char* bits = bmp.GetBits();
    ASSERT_NE(bits, nullptr);
    RGB24 first = PatternPixel(0, 0);
    // The bits hold red before blue, byte 0 then byte 2, though BMP files store each pixel blue
    // first.
    EXPECT_EQ(bits[0], first.r);
    EXPECT_EQ(bits[2], first.b);
}

// Defaults give the plain case, so each named case changes only the arguments it lists.
GoodBmp MakeGood(const char* name, int w, int h, uint32_t infoSize = 40, int64_t offset = -1, bool pad = true,
                 int64_t endDelta = 0)
{
    BmpSpec s;
    s.width = w;
    s.height = h;
    s.infoSize = infoSize;
    s.dataOffset = offset;
    s.padLastRow = pad;
    s.endDelta = endDelta;
    return GoodBmp{name, s};
}

// The name lambda names runs like Cases/BmpGood.LoadsEveryPixel/long_row. long_row's 37 pixels
// take 111 bytes, rounded up to 112-byte rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, BmpGood,
    testing::Values(MakeGood("three_by_two", 3, 2), MakeGood("width_one_stride_four", 1, 5),
                    MakeGood("width_four_no_padding", 4, 3), MakeGood("long_row", 37, 3),
                    // a longer information header: the pixels start at the stored offset
                    MakeGood("v5_header", 5, 4, 124), MakeGood("gap_before_pixels", 2, 2, 40, 70),
                    // the last row in the file (the top row) lacks its padding bytes
                    MakeGood("last_row_unpadded", 3, 3, 40, -1, false),
                    MakeGood("trailing_bytes", 3, 2, 40, -1, true, 9)),
    [](const testing::TestParamInfo<GoodBmp>& info) { return std::string(info.param.name); });

struct BadBmp
{
    const char* name;
    BmpSpec spec;
};

class BmpBad : public testing::TestWithParam<BadBmp>
{};

// Refused pictures return 0 and leave the picture loaded before untouched.
TEST_P(BmpBad, RefusedAndPictureKept)
{
    TempDir dir;
    // Loading a good file first shows that a refused Load keeps the earlier size and pixels rather
    // than clearing them.
    WriteBytes(dir.Path("good.bmp"), MakeBmp(BmpSpec{}));
    WriteBytes(dir.Path("bad.bmp"), MakeBmp(GetParam().spec));
    BMP_File bmp;
    ASSERT_EQ(bmp.Load(dir.Path("good.bmp").c_str()), 1);
    EXPECT_EQ(bmp.Load(dir.Path("bad.bmp").c_str()), 0);
    ExpectPattern(bmp, 3, 2);
}

// A captureless lambda converts to this function pointer, so each case reads as one edit of the
// default spec.
BadBmp MakeBad(const char* name, void (*edit)(BmpSpec&))
{
    BmpSpec s;
    edit(s);
    return BadBmp{name, s};
}

// Since top_down refuses a negative height, height_min must fail too. pixels_short_by_one drops
// the top row's padding plus one byte, one byte shorter than the loadable last_row_unpadded.
INSTANTIATE_TEST_SUITE_P(
    Cases, BmpBad,
    testing::Values(
        MakeBad("not_bm", [](BmpSpec& s) { s.type = 0x4142; }),
        MakeBad("bits_32", [](BmpSpec& s) { s.bitCount = 32; }),
        MakeBad("bits_8", [](BmpSpec& s) { s.bitCount = 8; }),
        MakeBad("compressed", [](BmpSpec& s) { s.compression = 1; }),
        MakeBad("core_header", [](BmpSpec& s) { s.infoSize = 12; s.dataOffset = 54; }),
        MakeBad("width_zero", [](BmpSpec& s) { s.width = 0; }),
        MakeBad("width_negative", [](BmpSpec& s) { s.width = -3; }),
        MakeBad("height_zero", [](BmpSpec& s) { s.height = 0; }),
        MakeBad("top_down", [](BmpSpec& s) { s.height = -2; }),
        MakeBad("header_only_positive_size", [](BmpSpec& s) { s.endDelta = -24; }),
        MakeBad("pixels_short_by_one", [](BmpSpec& s) { s.padLastRow = false; s.endDelta = -1; }),
        MakeBad("header_cut", [](BmpSpec& s) { s.width = 1; s.height = 1; s.endDelta = -5; }),
        MakeBad("offset_inside_header", [](BmpSpec& s) { s.claimOffset = 20; }),
        MakeBad("offset_past_end", [](BmpSpec& s) { s.claimOffset = 4000; }),
        MakeBad("offset_max", [](BmpSpec& s) { s.claimOffset = 0xFFFFFFFF; }),
        MakeBad("info_size_past_offset", [](BmpSpec& s) { s.claimInfoSize = 124; }),
        MakeBad("info_size_max", [](BmpSpec& s) { s.claimInfoSize = 0xFFFFFFFF; }),
        MakeBad("width_overflows_row", [](BmpSpec& s) { s.claimWidth = 0x7FFFFFFF; s.claimHeight = 1; }),
        MakeBad("height_max", [](BmpSpec& s) { s.claimHeight = 0x7FFFFFFF; }),
        MakeBad("height_min", [](BmpSpec& s) { s.claimHeight = INT32_MIN; }),
        MakeBad("size_beyond_file", [](BmpSpec& s) { s.claimWidth = 4000; s.claimHeight = 4000; }),
        MakeBad("side_too_large", [](BmpSpec& s) { s.width = 20000; s.height = 1; }),
        MakeBad("pixels_too_many", [](BmpSpec& s) { s.claimWidth = 8192; s.claimHeight = 8192; })),
    [](const testing::TestParamInfo<BadBmp>& info) { return std::string(info.param.name); });

TEST(BmpFile, MissingFileAndFolderAreRefused)
{
    TempDir dir;
    BMP_File bmp;
    // A missing file, a folder, an empty path, null and a zero-byte file all return 0, and the
    // picture stays at width 0.
    EXPECT_EQ(bmp.Load(dir.Path("none.bmp").c_str()), 0);
    EXPECT_EQ(bmp.Load(dir.Root().c_str()), 0);
    EXPECT_EQ(bmp.Load(""), 0);
    EXPECT_EQ(bmp.Load(nullptr), 0);
    WriteBytes(dir.Path("empty.bmp"), {});
    EXPECT_EQ(bmp.Load(dir.Path("empty.bmp").c_str()), 0);
    EXPECT_EQ(bmp.GetWidth(), 0);
}

TEST(BmpFile, CreateMakesABlackPictureAndOutsideIsTheSpare)
{
    BMP_File bmp;
    ASSERT_TRUE(bmp.Create(4, 3));
    EXPECT_EQ(bmp.GetWidth(), 4);
    EXPECT_EQ(bmp.GetHeight(), 3);
    // GetPixel returns a reference, so pixels are written through it.
    bmp.GetPixel(3, 2) = RGB24{1, 2, 3};
    EXPECT_EQ(bmp.GetPixel(0, 0).r, 0);
    bmp.GetPixel(4, 0) = RGB24{9, 9, 9};  // outside: lands in the spare pixel
    // (-1, 0) reads the same spare pixel that (4, 0) wrote.
    EXPECT_EQ(bmp.GetPixel(-1, 0).g, 9);
    EXPECT_EQ(bmp.GetPixel(3, 2).b, 3);
    // Pixel (3, 2) is 3 * (4 * 2 + 3) = 33 bytes in: rows of 4 pixels at 3 bytes each, with no
    // padding.
    EXPECT_EQ(bmp.GetBits() + 3 * (4 * 2 + 3), &bmp.GetPixel(3, 2).r);

    // A refused Create leaves an empty picture, with width 0 and null bits.
    EXPECT_FALSE(bmp.Create(-1, 2));
    EXPECT_EQ(bmp.GetWidth(), 0);
    EXPECT_EQ(bmp.GetBits(), nullptr);
    // 100000 x 100000 is refused, yet a later Create(2, 2) still works and starts black.
    EXPECT_FALSE(bmp.Create(100000, 100000));
    EXPECT_TRUE(bmp.Create(2, 2));
    EXPECT_EQ(bmp.GetPixel(1, 1).r, 0);
}

}  // namespace
