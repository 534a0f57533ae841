// The generated sounds and music: well-formed files of the right kind and length, made the
// same way on every run.
#include "SmfReader.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace
{

// Folder holding the generated sounds, taken from the KC_SOUNDS_DIR macro.
const std::filesystem::path kSounds = KC_SOUNDS_DIR;

// Little-endian reads. Callers check that the bytes exist.
uint32_t Le32(const std::vector<uint8_t>& a, size_t i)
{
    return uint32_t(a[i]) | (uint32_t(a[i + 1]) << 8) | (uint32_t(a[i + 2]) << 16) | (uint32_t(a[i + 3]) << 24);
}

uint16_t Le16(const std::vector<uint8_t>& a, size_t i)
{
    return uint16_t(a[i] | (a[i + 1] << 8));
}

struct Wave
{
    int nChannels = 0;
    int nRate = 0;
    int nBits = 0;
    std::vector<int16_t> arrSamples;
};

// A plain PCM RIFF WAVE file, its chunks walked with every length checked.
bool ReadWave(const std::vector<uint8_t>& arr, Wave& wave)
{
    // The RIFF size field must equal the file size less its 8-byte header, so a truncated or
    // padded file fails.
    if (arr.size() < 12 || std::string(arr.begin(), arr.begin() + 4) != "RIFF" ||
        std::string(arr.begin() + 8, arr.begin() + 12) != "WAVE" || Le32(arr, 4) != arr.size() - 8)
        return false;
    bool bFormat = false;
    bool bData = false;
    size_t nAt = 12;
    // Loops while a whole chunk header remains.
    while (arr.size() - nAt >= 8)
    {
        const std::string strId(arr.begin() + std::ptrdiff_t(nAt), arr.begin() + std::ptrdiff_t(nAt + 4));
        const uint32_t nLen = Le32(arr, nAt + 4);
        if (nLen > arr.size() - nAt - 8)
            return false;
        const size_t nBody = nAt + 8;
        // In the format chunk, audio format 1 means PCM. Channels are at +2, the rate at +4 and
        // the bits per sample at +14.
        if (strId == "fmt " && nLen >= 16)
        {
            if (Le16(arr, nBody) != 1)
                return false;
            wave.nChannels = Le16(arr, nBody + 2);
            wave.nRate = int(Le32(arr, nBody + 4));
            wave.nBits = Le16(arr, nBody + 14);
            bFormat = true;
        }
        else if (strId == "data" && bFormat && wave.nBits == 16)
        {
            for (size_t i = 0; i + 1 < nLen; i += 2)
                wave.arrSamples.push_back(int16_t(Le16(arr, nBody + i)));
            bData = true;
        }
        // Each chunk is padded to an even length.
        nAt = nBody + nLen + (nLen & 1u);
    }
    // Leftover bytes too short for a chunk header fail the read.
    return bFormat && bData && nAt == arr.size();
}

TEST(SoundAssets, EffectsAreShortAudibleWaves)
{
    struct Case
    {
        const char* szName;
        double fMinSeconds, fMaxSeconds;
    };
    // The game waits for each effect, so they are short.
    for (const Case& c : {Case{"step.wav", 0.05, 0.25}, Case{"mat.wav", 1.0, 3.0}})
    {
        Wave wave;
        ASSERT_TRUE(ReadWave(ReadBytes(kSounds / c.szName), wave)) << c.szName;
        EXPECT_EQ(wave.nChannels, 1) << c.szName;
        EXPECT_EQ(wave.nRate, 44100) << c.szName;
        // Dividing the sample count by the rate gives seconds only for a mono file, which the test
        // checked just above. For example, 4410 samples at 44100 is 0.1 s.
        const double fSeconds = double(wave.arrSamples.size()) / wave.nRate;
        EXPECT_GE(fSeconds, c.fMinSeconds) << c.szName;
        EXPECT_LE(fSeconds, c.fMaxSeconds) << c.szName;
        int nPeak = 0;
        for (int16_t s : wave.arrSamples)
            nPeak = std::max(nPeak, std::abs(int(s)));
        // Loud enough to hear, but below the 16-bit maximum, so not clipped.
        EXPECT_GT(nPeak, 8000) << c.szName;
        EXPECT_LT(nPeak, 32767) << c.szName;
        // It starts and ends quietly: no click.
        EXPECT_LT(std::abs(int(wave.arrSamples.front())), 2000) << c.szName;
        EXPECT_LT(std::abs(int(wave.arrSamples.back())), 200) << c.szName;
    }
}

TEST(SoundAssets, SongsAreMusicOfAboutAMinute)
{
    // Each song's program changes are kept in order. Four entries after the loop means all four
    // songs differ.
    std::set<std::vector<int>> setInstruments;
    for (int n = 1; n <= 4; ++n)
    {
        const std::string strName = std::to_string(n) + ".mid";
        std::string strError;
        const std::optional<SmfFile> file = ReadSmf(ReadBytes(kSounds / strName), strError);
        ASSERT_TRUE(file.has_value()) << strName << ": " << strError;
        EXPECT_EQ(file->nFormat, 1) << strName;
        ASSERT_GE(file->arrTracks.size(), 3u) << strName;

        // The song's length runs up to the latest event in any of its tracks.
        const double fSeconds = file->SecondsAt(file->EndTick());
        // Over a minute, and ended before the music timer starts the next tune (63 s).
        EXPECT_GT(fSeconds, 60.0) << strName;
        EXPECT_LT(fSeconds, 63.0) << strName;

        std::vector<int> arrPrograms;
        std::set<int> setChannels;
        size_t nNotes = 0;
        uint64_t nLastNoteOn = 0;
        for (const SmfTrack& track : file->arrTracks)
        {
            EXPECT_TRUE(track.bEndsWithEndOfTrack) << strName;
            int nOpen = 0;
            for (const SmfEvent& e : track.arrEvents)
            {
                const int nKind = e.nStatus >> 4;
                if (nKind == 0xC)
                    arrPrograms.push_back((e.nStatus & 0x0F) == 9 ? 128 : e.arrData[0]);
                // A note-on with velocity 0 is a note-off, so it closes a note rather than opening
                // one.
                if (nKind == 0x9 && e.arrData[1] > 0)
                {
                    ++nOpen;
                    ++nNotes;
                    setChannels.insert(e.nStatus & 0x0F);
                    nLastNoteOn = std::max(nLastNoteOn, e.nTick);
                }
                if (nKind == 0x8 || (nKind == 0x9 && e.arrData[1] == 0))
                    --nOpen;
            }
            // Notes are balanced per track, so every note that starts is also ended in the same
            // track.
            EXPECT_EQ(nOpen, 0) << strName << ": every note is let go";
        }
        EXPECT_GE(setChannels.size(), 2u) << strName;
        EXPECT_GT(nNotes, 150u) << strName;
        // Music all the way: the last note starts in the final few seconds.
        EXPECT_GT(file->SecondsAt(nLastNoteOn), fSeconds - 8.0) << strName;
        setInstruments.insert(arrPrograms);
    }
    // Four different sets of instruments.
    EXPECT_EQ(setInstruments.size(), 4u);
}

TEST(SoundAssets, MadeTheSameOnEveryRun)
{
    TempFolder dir;
    // Both paths are quoted so spaces survive the shell. A nonzero exit fails the test before any
    // comparison.
    const std::string strCommand = std::string("\"") + KC_SOUND_MAKER + "\" \"" + dir.Path().string() + "\"";
    ASSERT_EQ(std::system(strCommand.c_str()), 0);
    for (const char* szName : {"step.wav", "mat.wav", "1.mid", "2.mid", "3.mid", "4.mid"})
        EXPECT_EQ(ReadBytes(dir.Path() / szName), ReadBytes(kSounds / szName)) << szName;
    // Nothing but the six files, no temporary leftovers.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 6);
}

} // namespace
