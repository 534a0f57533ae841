// The checks on a MIDI file's bytes before they reach the synthesizer.
#include "TempFolder.h"

#include "platform/sound/MidiBytes.h"
#include "platform/sound/SoundFont.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;

// Appends the bytes of strText as they are, with no terminator; an embedded null byte is kept.
void Put(Bytes& arr, const std::string& strText)
{
    for (char c : strText)
        arr.push_back(uint8_t(c));
}

// Little-endian, low byte first: 3 becomes 03 00 00 00.
void PutLe32(Bytes& arr, uint32_t n)
{
    for (int i = 0; i < 4; ++i)
        arr.push_back(uint8_t(n >> (8 * i)));
}

// Builds a RIFF file of form RMID holding the SMF in a chunk named strChunk; the RIFF size counts
// everything after its own 8 bytes, "RMID" included.
Bytes WrapRiff(const Bytes& arrSmf, const std::string& strChunk = "data")
{
    Bytes arrBody;
    Put(arrBody, "RMID");
    // An unrelated chunk of odd length (padded) first, then the music.
    Put(arrBody, "INFO");
    PutLe32(arrBody, 3);
    // Three bytes of data plus one pad byte, since RIFF chunks of odd length are padded to even,
    // so a reader has to skip 4 bytes here, not 3.
    Put(arrBody, std::string("abc\0", 4));
    Put(arrBody, strChunk);
    PutLe32(arrBody, uint32_t(arrSmf.size()));
    arrBody.insert(arrBody.end(), arrSmf.begin(), arrSmf.end());
    Bytes arr;
    Put(arr, "RIFF");
    PutLe32(arr, uint32_t(arrBody.size()));
    arr.insert(arr.end(), arrBody.begin(), arrBody.end());
    return arr;
}

// The offsets follow the standard MIDI header: "MThd" at 0, its big-endian length at 4..7, format
// at 8..9, track count at 10..11, division at 12..13, then "MTrk" at 14 with its length at 18..21;
// each byte changed is the low byte of its field.
TEST(MidiBytes, StandardFileChecks)
{
    const Bytes arrGood = TinyMidi();
    struct Case
    {
        const char* szWhat;
        Bytes arr;
        bool bGood;
    };
    std::vector<Case> arrCases;
    arrCases.push_back({"valid", arrGood, true});
    arrCases.push_back({"empty", {}, false});
    // The first 14 bytes are the header chunk alone, with no track after it.
    arrCases.push_back({"header only", Bytes(arrGood.begin(), arrGood.begin() + 14), false});
    arrCases.push_back({"cut inside the track", Bytes(arrGood.begin(), arrGood.end() - 3), false});
    Bytes arr = arrGood;
    arr[21] = 0xFF;  // track length far past the end
    arrCases.push_back({"track past the end", arr, false});
    arr = arrGood;
    arr[7] = 0xFF;  // header length past the end
    arrCases.push_back({"header past the end", arr, false});
    arr = arrGood;
    arr[11] = 0;  // no tracks
    arrCases.push_back({"no tracks", arr, false});
    arr = arrGood;
    arr[11] = 2;  // names a second track that is not there
    arrCases.push_back({"missing track", arr, false});
    arr = arrGood;
    arr[9] = 3;
    arrCases.push_back({"format 3", arr, false});
    arr = arrGood;
    arr[13] = 0;
    arrCases.push_back({"no division", arr, false});
    arr = arrGood;
    arr[0] = 'X';
    arrCases.push_back({"not a MIDI file", arr, false});

    for (const Case& c : arrCases)
        EXPECT_EQ(IsStandardMidi(c.arr), c.bGood) << c.szWhat;
}

TEST(MidiBytes, FindsTheMusicInsideRiffFiles)
{
    const Bytes arrSmf = TinyMidi();
    // A plain SMF is found whole, from its first byte.
    EXPECT_EQ(FindStandardMidi(arrSmf).size(), arrSmf.size());

    const Bytes arrRiff = WrapRiff(arrSmf);
    const std::span<const uint8_t> found = FindStandardMidi(arrRiff);
    ASSERT_EQ(found.size(), arrSmf.size());
    EXPECT_TRUE(std::equal(found.begin(), found.end(), arrSmf.begin()));
    EXPECT_TRUE(IsStandardMidi(found));

    // A music chunk under any name other than "data" is not found.
    EXPECT_TRUE(FindStandardMidi(WrapRiff(arrSmf, "junk")).empty());
    Bytes arrCut = arrRiff;
    arrCut.resize(arrCut.size() - 5);
    // Five bytes short, the data chunk runs past the end of the file.
    EXPECT_TRUE(FindStandardMidi(arrCut).empty());
    Bytes arrWave = arrRiff;
    // The form type at offset 8 becomes "WAVE" instead of "RMID".
    std::copy_n("WAVE", 4, arrWave.begin() + 8);
    EXPECT_TRUE(FindStandardMidi(arrWave).empty());
}

// The search gives "" for an empty or missing folder; otherwise the first .sf2 by name, passing
// over other files, unless default-GM.sf2 leads to an existing file, in which case the link's own
// path is returned.
TEST(SoundFontSearch, PrefersTheSystemDefaultThenTheFirstByName)
{
    TempFolder dir;
    EXPECT_EQ(FindSoundFont(dir.Path()), "");
    EXPECT_EQ(FindSoundFont(dir.Path() / "absent"), "");

    dir.Write("readme.txt", "x");
    dir.Write("Zeta.sf2", "x");
    const std::string strAlpha = dir.Write("Alpha.sf2", "x");
    EXPECT_EQ(FindSoundFont(dir.Path()), strAlpha);

    // A default link that leads nowhere is passed over.
    std::filesystem::create_symlink(dir.Path() / "gone.sf2", dir.Path() / "default-GM.sf2");
    EXPECT_EQ(FindSoundFont(dir.Path()), strAlpha);
    std::filesystem::remove(dir.Path() / "default-GM.sf2");
    std::filesystem::create_symlink(dir.Path() / "Zeta.sf2", dir.Path() / "default-GM.sf2");
    EXPECT_EQ(FindSoundFont(dir.Path()), (dir.Path() / "default-GM.sf2").string());
}

} // namespace
