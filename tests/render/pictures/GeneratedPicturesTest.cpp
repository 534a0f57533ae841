// The pictures the build makes load through the game's own loaders at their sizes.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "render/pictures/BMP_File.h"
#include "render/pictures/CJpegImage.h"

namespace {

const std::string kProgramDir = KC_PROGRAM_DIR;

void ExpectBmp(const std::string& name, int w, int h)
{
    BMP_File bmp;
    ASSERT_EQ(bmp.Load((kProgramDir + "/" + name).c_str()), 1) << name;
    EXPECT_EQ(bmp.GetWidth(), w) << name;
    EXPECT_EQ(bmp.GetHeight(), h) << name;
}

TEST(GeneratedPictures, LoadAtTheirSizes)
{
    if (!std::filesystem::exists(kProgramDir + "/Textures/wood.bmp"))
        GTEST_SKIP() << "the pictures are not built";
    ExpectBmp("Textures/wood.bmp", 512, 512);
    ExpectBmp("Textures/board.bmp", 256, 256);
    ExpectBmp("Images/logo.bmp", 400, 300);
    ExpectBmp("Images/splash.bmp", 520, 312);
    ExpectBmp("Images/result.bmp", 100, 100);
    ExpectBmp("Images/toolbar.bmp", 15 * 16, 15);
    ExpectBmp("Images/icon32.bmp", 32, 32);
    ExpectBmp("Images/icon48.bmp", 48, 48);

    // Every sky: six faces and a thumbnail.
    int skies = 0;
    for (const char* sky : {"Azure Bay", "Evening Hills", "Starry Night"}) {
        std::string dir = kProgramDir + "/Environment/" + sky;
        for (const char* face : {"lf", "rt", "up", "dn", "bk", "ft"}) {
            CJpegImage img;
            ASSERT_EQ(img.Load((dir + "/Sky_" + face + ".jpg").c_str()), 1) << sky << " " << face;
            EXPECT_EQ(img.GetWidth(), 512);
            EXPECT_EQ(img.GetHeight(), 512);
        }
        CJpegImage thumb;
        ASSERT_EQ(thumb.Load((dir + "/Sky.jpg").c_str()), 1) << sky;
        EXPECT_EQ(thumb.GetWidth(), 128);
        EXPECT_EQ(thumb.GetHeight(), 128);
        ++skies;
    }
    EXPECT_EQ(skies, 3);
}

// The toolbar and icon pictures mark their transparent pixels with magenta.
TEST(GeneratedPictures, IconsCarryTheTransparentKey)
{
    if (!std::filesystem::exists(kProgramDir + "/Images/toolbar.bmp"))
        GTEST_SKIP() << "the pictures are not built";
    for (const char* name : {"Images/toolbar.bmp", "Images/icon32.bmp", "Images/icon48.bmp"}) {
        BMP_File bmp;
        ASSERT_EQ(bmp.Load((kProgramDir + "/" + name).c_str()), 1);
        int key = 0, other = 0;
        for (int y = 0; y < bmp.GetHeight(); ++y)
            for (int x = 0; x < bmp.GetWidth(); ++x) {
                const RGB24& p = bmp.GetPixel(x, y);
                (p.r == 255 && p.g == 0 && p.b == 255 ? key : other)++;
            }
        EXPECT_GT(key, 0) << name;
        EXPECT_GT(other, key / 4) << name;
    }
}

}  // namespace
