// Without an audio device (the test's environment names an output that cannot open: an ALSA
// device that does not exist, or an audio driver that does not exist), many sounds in a row:
// the device is asked to open once, the results say no sound was started, and nothing is
// written to standard error.
#include "TempFolder.h"

#include "platform/sound/SdlMixerBackend.h"
#include "platform/sound/cSound.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

const std::filesystem::path kSounds = KC_SOUNDS_DIR;

// Sends this process's standard error into a file while it lives.
class StderrToFile
{
public:
    explicit StderrToFile(const std::filesystem::path& file)
    {
        std::fflush(stderr);
        m_nSaved = dup(STDERR_FILENO);
        const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0)
        {
            dup2(fd, STDERR_FILENO);
            close(fd);
        }
    }
    ~StderrToFile()
    {
        std::fflush(stderr);
        if (m_nSaved >= 0)
        {
            dup2(m_nSaved, STDERR_FILENO);
            close(m_nSaved);
        }
    }

private:
    int m_nSaved = -1;
};

TEST(NoAudioDevice, SoundsFailQuietlyAndTheDeviceIsAskedOnce)
{
    TempFolder dir;
    const std::filesystem::path log = dir.Path() / "stderr.txt";
    const std::string strWave = (kSounds / "step.wav").string();
    const std::string strTune = (kSounds / "1.mid").string();
    SdlMixerBackend backend("unused.sf2");  // music is asked for the device too; no font is loaded
    cSound sound(backend);
    {
        StderrToFile redirect(log);
        for (int i = 0; i < 50; ++i)
        {
            EXPECT_EQ(sound.Play(strWave), cSound::kWaveFailed);
            EXPECT_EQ(sound.Play(strTune), cSound::kNoMidiDevice);
            EXPECT_EQ(backend.PlayWave(strWave, true), SoundStatus::NoDevice);
            sound.Stop();
        }
        // Files that cannot be played still say so.
        EXPECT_EQ(sound.Play((kSounds / "none.wav").string()), cSound::kFileNotFound);
        EXPECT_EQ(sound.Play(dir.Write("bad.mid", "MThd no music")), cSound::kMidiInvalidFile);
    }
    EXPECT_FALSE(backend.IsDeviceOpen());
    EXPECT_EQ(backend.DeviceOpenAttempts(), 1);
    const std::vector<uint8_t> arrWritten = ReadBytes(log);
    const std::string strWritten(arrWritten.begin(), arrWritten.end());
    EXPECT_EQ(strWritten, "") << "written to standard error:\n" << strWritten;
}

} // namespace
