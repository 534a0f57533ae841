// The real audio path writes samples: SDL's "disk" driver (set by the test's environment, with
// SDL_DISKAUDIOFILE naming the file) records what would have been heard.
#include "TempFolder.h"

#include "platform/sound/SdlMixerBackend.h"
#include "platform/sound/cSound.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

const std::filesystem::path kSounds = KC_SOUNDS_DIR;

// Stereo 16-bit frames whose left or right sample is clearly above silence.
size_t LoudFrames(const std::vector<uint8_t>& arr, size_t nFromByte, size_t nToByte)
{
    size_t nLoud = 0;
    for (size_t i = nFromByte; i + 4 <= nToByte && i + 4 <= arr.size(); i += 4)
    {
        const int16_t l = int16_t(arr[i] | (arr[i + 1] << 8));
        const int16_t r = int16_t(arr[i + 2] | (arr[i + 3] << 8));
        if (std::abs(int(l)) > 200 || std::abs(int(r)) > 200)
            ++nLoud;
    }
    return nLoud;
}

TEST(SdlMixerDisk, EffectsAndMusicProduceSamples)
{
    if (FindSystemSoundFont().empty())
        GTEST_SKIP() << "no General MIDI sound font installed";
    const char* szFile = std::getenv("SDL_DISKAUDIOFILE");
    ASSERT_NE(szFile, nullptr);
    std::filesystem::remove(szFile);

    size_t nAfterWave = 0;
    size_t nMusicFrom = 0;
    {
        SdlMixerBackend backend;
        ASSERT_EQ(backend.PlayWave((kSounds / "step.wav").string(), true), SoundStatus::Ok);
        ASSERT_EQ(SDL_GetCurrentAudioDriver(), std::string("disk"));
        SDL_Delay(100);
        nAfterWave = std::filesystem::file_size(szFile);

        cSound sound(backend);
        ASSERT_EQ(sound.Play((kSounds / "3.mid").string()), cSound::kStarted);
        // Silence is written while the tune loads; the music starts from here.
        ASSERT_TRUE(backend.WaitForMidiLoaded(20000));
        nMusicFrom = std::filesystem::file_size(szFile);
        // Wait for about a second of music to be written (bounded).
        for (int i = 0; i < 300 && std::filesystem::file_size(szFile) < nMusicFrom + 44100 * 4; ++i)
            SDL_Delay(10);
    }

    const std::vector<uint8_t> arr = ReadBytes(szFile);
    ASSERT_GT(nAfterWave, 0u);
    ASSERT_GT(arr.size(), nMusicFrom + 44100 * 2);
    // The knock: a few milliseconds at least of clearly audible samples.
    EXPECT_GT(LoudFrames(arr, 0, nAfterWave), 200u);
    // The music: much of what followed.
    EXPECT_GT(LoudFrames(arr, nMusicFrom, arr.size()), 4410u);
}

} // namespace
