// The real audio path, SDL2_mixer with the synthesizer, run headless (SDL_AUDIODRIVER=dummy is
// set by the test's environment).
#include "TempFolder.h"
#include "ThreadCount.h"

#include "platform/sound/SdlMixerBackend.h"
#include "platform/sound/cSound.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace
{

using namespace std::string_literals;

const std::filesystem::path kSounds = KC_SOUNDS_DIR;
// A bound on the wait for a tune to load (it takes well under a second).
constexpr int kLoadMs = 20000;

// Full path of a bundled sound file.
std::string Sound(const std::string& strName)
{
    return (kSounds / strName).string();
}

class SdlMixer : public ::testing::Test
{
protected:
    // Every test here needs a system General MIDI sound font and is skipped without one; m_Dir
    // holds the files the tests write.
    void SetUp() override
    {
        if (FindSystemSoundFont().empty())
            GTEST_SKIP() << "no General MIDI sound font installed";
    }
    TempFolder m_Dir;
};

TEST_F(SdlMixer, PlaysEffectsAndEverySong)
{
    SdlMixerBackend backend;
    cSound sound(backend);

    // The first sound opens the device.
    EXPECT_EQ(sound.Play(Sound("mat.wav")), cSound::kStarted);
    EXPECT_TRUE(backend.IsDeviceOpen());
    EXPECT_TRUE(backend.IsWavePlaying());

    for (const char* szSong : {"1.mid", "2.mid", "3.mid", "4.mid"})
    {
        // Each new song replaces the one before and stops the effect that was playing.
        EXPECT_EQ(sound.Play(Sound(szSong)), cSound::kStarted) << szSong;
        // Play returns before the tune is loaded, so the test waits, bounded by kLoadMs, before
        // asking whether it plays.
        ASSERT_TRUE(backend.WaitForMidiLoaded(kLoadMs)) << szSong;
        EXPECT_TRUE(backend.IsMidiPlaying()) << szSong;
        EXPECT_FALSE(backend.IsWavePlaying()) << szSong;
    }
    // The same tune again restarts it.
    EXPECT_EQ(sound.Play(Sound("4.mid")), cSound::kStarted);
    EXPECT_TRUE(backend.IsMidiPlaying());

    sound.Stop();
    EXPECT_FALSE(backend.IsMidiPlaying());
    // Stop leaves the tune open, so its path is still known.
    EXPECT_EQ(backend.OpenMidiPath(), Sound("4.mid"));
}

TEST_F(SdlMixer, WaitingForAnEffectReturnsWhenItHasEnded)
{
    SdlMixerBackend backend;
    // With true, PlayWave returns once the effect has ended, so nothing is playing afterwards.
    ASSERT_EQ(backend.PlayWave(Sound("step.wav"), true), SoundStatus::Ok);
    EXPECT_FALSE(backend.IsWavePlaying());
    // Music goes on under an effect.
    ASSERT_EQ(backend.OpenMidi(Sound("1.mid")), SoundStatus::Ok);
    ASSERT_EQ(backend.PlayMidi(), SoundStatus::Ok);
    ASSERT_TRUE(backend.WaitForMidiLoaded(kLoadMs));
    // With false it returns at once, and the effect plays on over the music.
    ASSERT_EQ(backend.PlayWave(Sound("mat.wav"), false), SoundStatus::Ok);
    EXPECT_TRUE(backend.IsMidiPlaying());
    EXPECT_TRUE(backend.IsWavePlaying());
}

TEST_F(SdlMixer, DamagedAndStrangeFilesAreRefused)
{
    SdlMixerBackend backend;
    cSound sound(backend);
    const std::string strBadMid = m_Dir.Write("bad.mid", "MThd this is not music");
    // The s suffix keeps the embedded null bytes, at which a plain string literal would end.
    const std::string strBadRmi = m_Dir.Write("bad.rmi", "RIFF\x10\0\0\0RMIDjunk"s);
    const std::string strBadWav = m_Dir.Write("bad.wav", "RIFF\x24\0\0\0WAVEfmt nothing"s);
    const std::string strEmptyWav = m_Dir.Write("empty.wav", "");
    const std::string strFifo = (m_Dir.Path() / "pipe.wav").string();
    // Opening a FIFO for reading waits for a writer and none comes, so the calls below show these
    // files are refused rather than waited on.
    ASSERT_EQ(mkfifo(strFifo.c_str(), 0600), 0);
    const std::string strFifoMid = (m_Dir.Path() / "pipe.mid").string();
    ASSERT_EQ(mkfifo(strFifoMid.c_str(), 0600), 0);

    EXPECT_EQ(sound.Play(strBadMid), cSound::kMidiInvalidFile);
    EXPECT_EQ(sound.Play(strBadRmi), cSound::kMidiInvalidFile);
    EXPECT_EQ(sound.Play(strFifoMid), cSound::kMidiInvalidFile);
    EXPECT_EQ(sound.Play(strBadWav), cSound::kWaveFailed);
    EXPECT_EQ(sound.Play(strEmptyWav), cSound::kWaveFailed);
    EXPECT_EQ(sound.Play(strFifo), cSound::kWaveFailed);
    // None of the refused files was left open as a tune.
    EXPECT_TRUE(backend.OpenMidiPath().empty());

    // A good tune plays after all that, and a bad one closes it.
    EXPECT_EQ(sound.Play(Sound("2.mid")), cSound::kStarted);
    // A refused tune also closes the good one that was playing.
    EXPECT_EQ(sound.Play(strBadMid), cSound::kMidiInvalidFile);
    EXPECT_FALSE(backend.IsMidiPlaying());
    EXPECT_TRUE(backend.OpenMidiPath().empty());
}

TEST_F(SdlMixer, TunesLoadBehindTheCallerAndStartWhenReady)
{
    SdlMixerBackend backend;
    cSound sound(backend);

    // Started, then stopped before or after it has loaded: it stays silent.
    EXPECT_EQ(sound.Play(Sound("1.mid")), cSound::kStarted);
    EXPECT_EQ(backend.OpenMidiPath(), Sound("1.mid"));
    sound.Stop();
    ASSERT_TRUE(backend.WaitForMidiLoaded(kLoadMs));
    EXPECT_FALSE(backend.IsMidiPlaying());
    EXPECT_EQ(backend.OpenMidiPath(), Sound("1.mid"));

    // One tune after another without waiting: the last one plays.
    for (const char* szSong : {"2.mid", "3.mid", "4.mid", "3.mid"})
        EXPECT_EQ(sound.Play(Sound(szSong)), cSound::kStarted) << szSong;
    ASSERT_TRUE(backend.WaitForMidiLoaded(kLoadMs));
    EXPECT_TRUE(backend.IsMidiPlaying());
    EXPECT_EQ(backend.OpenMidiPath(), Sound("3.mid"));

    // An effect cuts the music off, also one that is still loading.
    EXPECT_EQ(sound.Play(Sound("2.mid")), cSound::kStarted);
    // The effect starts while 2.mid may still be loading; once loaded, the tune does not start.
    EXPECT_EQ(sound.Play(Sound("step.wav")), cSound::kStarted);
    ASSERT_TRUE(backend.WaitForMidiLoaded(kLoadMs));
    EXPECT_FALSE(backend.IsMidiPlaying());
}

TEST_F(SdlMixer, HeldLoadingKeepsTheTuneUntilLetGo)
{
    SdlMixerBackend backend;
    cSound sound(backend);
    // While held, no tune loads; each Play still replaces the open path, so 3.mid is named though
    // nothing plays.
    backend.HoldLoading(true);
    EXPECT_EQ(sound.Play(Sound("2.mid")), cSound::kStarted);
    EXPECT_EQ(sound.Play(Sound("3.mid")), cSound::kStarted);
    EXPECT_EQ(backend.OpenMidiPath(), Sound("3.mid"));
    EXPECT_FALSE(backend.IsMidiPlaying());
    // Effects are not held.
    EXPECT_EQ(backend.PlayWave(Sound("step.wav"), false), SoundStatus::Ok);
    backend.HoldLoading(false);
    ASSERT_TRUE(backend.WaitForMidiLoaded(kLoadMs));
    EXPECT_TRUE(backend.IsMidiPlaying());
    EXPECT_EQ(backend.OpenMidiPath(), Sound("3.mid"));

    // Closed while held: nothing is loaded when let go.
    backend.HoldLoading(true);
    EXPECT_EQ(sound.Play(Sound("4.mid")), cSound::kStarted);
    // Closed during the hold, the path is cleared and letting go loads nothing; the wait still
    // returns true as nothing is pending.
    backend.CloseMidi();
    backend.HoldLoading(false);
    EXPECT_TRUE(backend.WaitForMidiLoaded(kLoadMs));
    EXPECT_FALSE(backend.IsMidiPlaying());
    EXPECT_TRUE(backend.OpenMidiPath().empty());
}

TEST_F(SdlMixer, ClosingWhileATuneLoadsEndsCleanly)
{
    // Each backend is destroyed right after Play, with its load running or, the third time, held;
    // afterwards a new backend must open the device and play.
    for (int i = 0; i < 3; ++i)
    {
        SdlMixerBackend backend;
        cSound sound(backend);
        backend.HoldLoading(i == 2);  // the last one is still waiting to load
        EXPECT_EQ(sound.Play(Sound("4.mid")), cSound::kStarted);
    }
    // And the device opens again afterwards.
    SdlMixerBackend backend;
    cSound sound(backend);
    EXPECT_EQ(sound.Play(Sound("1.mid")), cSound::kStarted);
    ASSERT_TRUE(backend.WaitForMidiLoaded(kLoadMs));
    EXPECT_TRUE(backend.IsMidiPlaying());
}

TEST_F(SdlMixer, ALoadedTuneLeavesNoThreadsBehind)
{
    SdlMixerBackend backend;
    // Opening the device first starts its thread, so the count taken next includes it.
    ASSERT_EQ(backend.PlayWave(Sound("step.wav"), false), SoundStatus::Ok);  // the device's own thread
    const int nBefore = ThreadCount();
    cSound sound(backend);
    for (const char* szSong : {"1.mid", "2.mid"})
    {
        ASSERT_EQ(sound.Play(Sound(szSong)), cSound::kStarted);
        ASSERT_TRUE(backend.WaitForMidiLoaded(kLoadMs));
        EXPECT_TRUE(backend.IsMidiPlaying());
        // The tune plays on the device's thread; whatever loaded it has ended.
        EXPECT_TRUE(WaitForThreadCount(nBefore, 5000)) << ThreadCount() << " threads, " << nBefore << " before";
    }
}

TEST_F(SdlMixer, RiffMidiFilesPlay)
{
    // Builds an RMID file by hand: "RIFF", a size filled in below, "RMID", then a "data" chunk
    // with the little-endian length of the SMF and its bytes.
    const std::vector<uint8_t> arrSmf = ReadBytes(kSounds / "3.mid");
    std::vector<uint8_t> arrRiff{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'R', 'M', 'I', 'D', 'd', 'a', 't', 'a'};
    const uint32_t n = uint32_t(arrSmf.size());
    arrRiff.insert(arrRiff.end(), {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)});
    arrRiff.insert(arrRiff.end(), arrSmf.begin(), arrSmf.end());
    // The RIFF size leaves out the tag and the size field, the first 8 bytes: for an SMF of N
    // bytes the file is 20 + N and the size 12 + N.
    const uint32_t nAll = uint32_t(arrRiff.size() - 8);
    for (int i = 0; i < 4; ++i)
        arrRiff[size_t(4 + i)] = uint8_t(nAll >> (8 * i));

    SdlMixerBackend backend;
    cSound sound(backend);
    // Written under an .rmi name and played like any tune.
    EXPECT_EQ(sound.Play(m_Dir.Write("three.rmi", arrRiff)), cSound::kStarted);
    ASSERT_TRUE(backend.WaitForMidiLoaded(kLoadMs));
    EXPECT_TRUE(backend.IsMidiPlaying());
}

TEST_F(SdlMixer, LeavesTheStopSignalsToTheProgram)
{
    // SDL can install its own handlers for these signals when it starts; after the device is open,
    // SIGINT and SIGTERM must still have their default handling.
    SdlMixerBackend backend;
    ASSERT_EQ(backend.PlayWave(Sound("step.wav"), false), SoundStatus::Ok);
    for (int nSignal : {SIGINT, SIGTERM})
    {
        struct sigaction action = {};
        ASSERT_EQ(sigaction(nSignal, nullptr, &action), 0);
        EXPECT_EQ(action.sa_handler, SIG_DFL) << nSignal;
    }
}

TEST_F(SdlMixer, MusicWithoutSoundFontHasNoDevice)
{
    // An empty sound font path leaves music with no device; effects do not need one.
    SdlMixerBackend backend("");
    cSound sound(backend);
    EXPECT_EQ(sound.Play(Sound("1.mid")), cSound::kNoMidiDevice);
    // Effects still play.
    EXPECT_EQ(sound.Play(Sound("step.wav")), cSound::kStarted);
}

} // namespace
