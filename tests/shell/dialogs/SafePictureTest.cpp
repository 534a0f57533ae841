/*
 * Checks LoadPictureSafely, which probes a file's header before decoding it, and LoadSkyThumbnail,
 * which loads a sky folder's Sky.jpg at kSkyThumbnailSide on each side. The fixture registers the
 * image handlers and writes one-colour pictures into a temporary folder. The tests then load these
 * pictures and check their sizes, the probe's report and which files are refused.
 */
#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/init.h>

#include <fstream>

#include "TempDir.h"
#include "shell/dialogs/SafePicture.h"
#include "shell/dialogs/SkyThumbnail.h"

namespace fs = std::filesystem;

namespace {

struct PictureFixture : testing::Test
{
    // The handlers must be registered before Write, because wxImage::SaveFile needs the handler of
    // each format.
    void SetUp() override { EnsurePictureHandlers(); }

    // A picture of w x h in one colour, saved in the given format.
    fs::path Write(const std::string& name, int w, int h, wxBitmapType type)
    {
        wxImage image(w, h);
        // The green value of 200 is what the thumbnail test later finds at the centre.
        image.SetRGB(wxRect(0, 0, w, h), 10, 200, 30);
        const fs::path path = dir / name;
        // Creating the parent folders lets names such as "Exact/Sky.jpg" be written directly.
        fs::create_directories(path.parent_path());
        EXPECT_TRUE(image.SaveFile(path.string(), type));
        return path;
    }

    wxInitializer init;
    TempDir dir;
};

TEST_F(PictureFixture, LoadsEachFormatByItsContentNotItsName)
{
    // really_png.jpg holds PNG data under a .jpg name, so a load that succeeds shows that the
    // content, not the name, picks the decoder.
    for (auto [name, type] : {std::pair{"a.png", wxBITMAP_TYPE_PNG}, {"b.jpg", wxBITMAP_TYPE_JPEG},
                              {"c.bmp", wxBITMAP_TYPE_BMP}, {"really_png.jpg", wxBITMAP_TYPE_PNG}}) {
        const fs::path path = Write(name, 40, 30, type);
        wxImage image;
        PictureProbe probe;
        ASSERT_TRUE(LoadPictureSafely(path, image, &probe)) << name;
        EXPECT_EQ(image.GetWidth(), 40);
        EXPECT_EQ(image.GetHeight(), 30);
        // The probe reports the width read from the header.
        EXPECT_EQ(probe.width, 40);
    }
    // The smallest GIF there is: one pixel.
    const unsigned char gif[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0,
                                 0x21, 0xF9, 4, 1, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0,
                                 0x3B};
    // Binary mode writes the bytes unchanged.
    std::ofstream(dir / "d.gif", std::ios::binary).write(reinterpret_cast<const char*>(gif), sizeof gif);
    wxImage image;
    ASSERT_TRUE(LoadPictureSafely(dir / "d.gif", image));
    EXPECT_EQ(image.GetWidth(), 1);
}

TEST_F(PictureFixture, RefusesWhatIsNoPictureOrTooLargeWithoutDecodingIt)
{
    wxImage image;
    // A missing file, a folder, an empty file and a text file with a picture name are all refused.
    EXPECT_FALSE(LoadPictureSafely(dir / "missing.png", image));
    fs::create_directory(dir / "folder.png");
    EXPECT_FALSE(LoadPictureSafely(dir / "folder.png", image));
    std::ofstream(dir / "empty.png").close();
    EXPECT_FALSE(LoadPictureSafely(dir / "empty.png", image));
    std::ofstream(dir / "text.jpg") << "just some words";
    EXPECT_FALSE(LoadPictureSafely(dir / "text.jpg", image));

    // A PNG header claiming 60000 x 60000: refused from its header alone.
    const unsigned char huge[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                  0, 0, 0xEA, 0x60, 0, 0, 0xEA, 0x60, 8, 2, 0, 0, 0, 0, 0, 0, 0};
    std::ofstream(dir / "huge.png", std::ios::binary).write(reinterpret_cast<const char*>(huge), sizeof huge);
    PictureProbe probe;
    // The load is refused, yet the probe still reports the header's width and the image stays not
    // ok, so decoding was never attempted.
    EXPECT_FALSE(LoadPictureSafely(dir / "huge.png", image, &probe));
    EXPECT_EQ(probe.width, 60000);
    EXPECT_FALSE(image.IsOk());

    // A good header over damaged data: the decoder fails quietly.
    const fs::path good = Write("cut.jpg", 64, 64, wxBITMAP_TYPE_JPEG);
    // Cutting the file to 200 bytes keeps its header but drops most of its data.
    fs::resize_file(good, 200);
    // The check fails only on a reported success with the wrong width. A failure, or a full
    // 64-wide image, both pass.
    EXPECT_FALSE(LoadPictureSafely(good, image) && image.GetWidth() != 64);
}

TEST_F(PictureFixture, ThumbnailsOfOtherSizesAreScaledTo128AndUnreadableOnesRefused)
{
    // These cover the exact size, a wide non-square picture and a single pixel, all expected to
    // come out at the same square size.
    Write("Exact/Sky.jpg", 128, 128, wxBITMAP_TYPE_JPEG);
    Write("Wide/Sky.jpg", 300, 60, wxBITMAP_TYPE_JPEG);
    Write("Tiny/Sky.jpg", 1, 1, wxBITMAP_TYPE_JPEG);
    for (const char* sky : {"Exact", "Wide", "Tiny"}) {
        wxImage thumb;
        ASSERT_TRUE(LoadSkyThumbnail(dir / sky, thumb)) << sky;
        EXPECT_EQ(thumb.GetWidth(), kSkyThumbnailSide) << sky;
        EXPECT_EQ(thumb.GetHeight(), kSkyThumbnailSide) << sky;
        // A green near 200 at the centre, within JPEG tolerance, shows that the content was scaled
        // rather than replaced.
        EXPECT_NEAR(thumb.GetGreen(64, 64), 200, 8) << sky;
    }
    fs::create_directory(dir / "NoThumb");
    std::ofstream(dir / "stray.txt") << "x";
    fs::create_directories(dir / "Broken");
    std::ofstream(dir / "Broken" / "Sky.jpg") << "garbage";
    // No Sky.jpg, a plain file, an undecodable Sky.jpg and a missing folder each give false and
    // leave the thumbnail not ok.
    for (const char* sky : {"NoThumb", "stray.txt", "Broken", "missing"}) {
        wxImage thumb;
        EXPECT_FALSE(LoadSkyThumbnail(dir / sky, thumb)) << sky;
        EXPECT_FALSE(thumb.IsOk()) << sky;
    }
}

} // namespace
