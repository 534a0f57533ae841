// The sound player's choice of route, its result codes and the calls it makes, through the
// recording backend.
#include "TempFolder.h"

#include "platform/sound/RecordingSoundBackend.h"
#include "platform/sound/cSound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using Calls = std::vector<std::string>;

// Each test gets a fresh folder, a backend that records its calls as text, and a cSound wired to
// it. m_Backend is declared before m_Sound, so it is built first and outlives the player.
class SoundPlayer : public ::testing::Test
{
protected:
    TempFolder m_Dir;
    RecordingSoundBackend m_Backend;
    cSound m_Sound{m_Backend};
};

TEST_F(SoundPlayer, RefusesWithoutTouchingTheBackend)
{
    // A folder whose name looks like a MIDI file is not a file, so it counts as not found rather
    // than unknown.
    const std::string strFolderMid = m_Dir.Folder("songs.mid");
    const std::string strNoDot = m_Dir.Write("tune", "x");
    // The dot is in the folder's name, not the file's, so only the file name's extension decides
    // the type.
    const std::string strDotInFolder = m_Dir.Write("Music.old/tune", "x");
    const std::string strText = m_Dir.Write("notes.txt", "x");
    // A trailing dot leaves an empty extension, which is no known type.
    const std::string strTrailingDot = m_Dir.Write("tune.", "x");
    struct Case
    {
        std::string strPath;
        uint32_t nCode;
    };
    const Case arrCases[] = {
        {(m_Dir.Path() / "missing.wav").string(), cSound::kFileNotFound},
        {(m_Dir.Path() / "missing.mid").string(), cSound::kFileNotFound},
        {strFolderMid, cSound::kFileNotFound},
        {"", cSound::kFileNotFound},
        {strNoDot, cSound::kUnknownType},
        {strDotInFolder, cSound::kUnknownType},
        {strText, cSound::kUnknownType},
        {strTrailingDot, cSound::kUnknownType},
    };
    for (const Case& c : arrCases)
        EXPECT_EQ(m_Sound.Play(c.strPath), c.nCode) << c.strPath;
    // The cast selects the const char* overload. A null pointer is treated as a missing file.
    EXPECT_EQ(m_Sound.Play(static_cast<const char*>(nullptr)), cSound::kFileNotFound);
    // None of these refusals reaches the backend.
    EXPECT_TRUE(m_Backend.m_arrCalls.empty());
}

TEST_F(SoundPlayer, ExtensionsIgnoreLetterCase)
{
    struct Case
    {
        std::string strName;
        bool bWave;
    };
    // .midi and .rmi also take the MIDI route, in any letter case.
    const Case arrCases[] = {{"a.WAV", true}, {"b.Wav", true}, {"c.MID", false},
                             {"d.Midi", false}, {"e.RMI", false}, {"f.rmi", false}};
    for (const Case& c : arrCases)
    {
        const std::string strPath = m_Dir.Write(c.strName, "x");
        // The calls are cleared per case, so the search finds only this case's call.
        m_Backend.m_arrCalls.clear();
        EXPECT_EQ(m_Sound.Play(strPath), cSound::kStarted) << c.strName;
        // The wave route shows up as a "wave" call and the MIDI route as an "open" call.
        const std::string strExpected = (c.bWave ? "wave " : "open ") + strPath;
        EXPECT_NE(std::find(m_Backend.m_arrCalls.begin(), m_Backend.m_arrCalls.end(), strExpected),
                  m_Backend.m_arrCalls.end())
            << c.strName;
    }
}

TEST_F(SoundPlayer, WaveStopsEverythingThenPlaysWithoutWaiting)
{
    const std::string strPath = m_Dir.Write("step.wav", "x");
    EXPECT_EQ(m_Sound.Play(strPath), cSound::kStarted);
    // Both kinds of sound are stopped before the wave starts.
    EXPECT_EQ(m_Backend.m_arrCalls, (Calls{"stop-wave", "stop-midi", "wave " + strPath}));

    // Every non-Ok wave result, whether a bad file or no device, collapses into the single code
    // kWaveFailed.
    m_Backend.m_WaveResult = SoundStatus::BadFile;
    EXPECT_EQ(m_Sound.Play(strPath), cSound::kWaveFailed);
    m_Backend.m_WaveResult = SoundStatus::NoDevice;
    EXPECT_EQ(m_Sound.Play(strPath), cSound::kWaveFailed);
}

TEST_F(SoundPlayer, SameTuneAgainRestartsWithoutReopening)
{
    const std::string strPath = m_Dir.Write("1.mid", TinyMidi());
    EXPECT_EQ(m_Sound.Play(strPath), cSound::kStarted);
    // A tune not played before closes whatever was open, opens the file and plays it.
    EXPECT_EQ(m_Backend.m_arrCalls, (Calls{"stop-wave", "stop-midi", "close", "open " + strPath, "play"}));

    m_Backend.m_arrCalls.clear();
    EXPECT_EQ(m_Sound.Play(strPath), cSound::kStarted);
    // The same path again skips close and open and only plays, while the backend still reports the
    // tune as playing.
    EXPECT_EQ(m_Backend.m_arrCalls, (Calls{"stop-wave", "stop-midi", "play"}));
    EXPECT_TRUE(m_Backend.m_bMidiPlaying);
}

TEST_F(SoundPlayer, AnotherLetterCaseIsAnotherSong)
{
    const std::string strLower = m_Dir.Write("tune.mid", TinyMidi());
    const std::string strUpper = m_Dir.Write("TUNE.mid", TinyMidi());
    EXPECT_EQ(m_Sound.Play(strLower), cSound::kStarted);
    m_Backend.m_arrCalls.clear();
    EXPECT_EQ(m_Sound.Play(strUpper), cSound::kStarted);
    // Paths are compared with letter case, so the upper-case name counts as another tune and is
    // opened.
    EXPECT_EQ(m_Backend.m_arrCalls, (Calls{"stop-wave", "stop-midi", "close", "open " + strUpper, "play"}));
}

TEST_F(SoundPlayer, MusicFailuresGiveTheirCodes)
{
    const std::string strPath = m_Dir.Write("2.mid", TinyMidi());
    struct Case
    {
        SoundStatus open, play;
        uint32_t nCode;
    };
    // Open failures map by their kind. A play failure maps to no device or to an internal error.
    const Case arrCases[] = {
        {SoundStatus::NoDevice, SoundStatus::Ok, cSound::kNoMidiDevice},
        {SoundStatus::BadFile, SoundStatus::Ok, cSound::kMidiInvalidFile},
        {SoundStatus::Failed, SoundStatus::Ok, cSound::kMidiInternalError},
        {SoundStatus::Ok, SoundStatus::NoDevice, cSound::kNoMidiDevice},
        {SoundStatus::Ok, SoundStatus::Failed, cSound::kMidiInternalError},
    };
    for (const Case& c : arrCases)
    {
        // The backend is closed between cases, so each case opens again instead of only replaying
        // the open tune.
        m_Backend.CloseMidi();
        m_Backend.m_OpenResult = c.open;
        m_Backend.m_PlayResult = c.play;
        EXPECT_EQ(m_Sound.Play(strPath), c.nCode);
    }
}

TEST_F(SoundPlayer, FailedOpenIsTriedAgainNextTime)
{
    const std::string strPath = m_Dir.Write("3.mid", TinyMidi());
    m_Backend.m_OpenResult = SoundStatus::Failed;
    EXPECT_EQ(m_Sound.Play(strPath), cSound::kMidiInternalError);
    // After a failed open there is no play call.
    EXPECT_EQ(m_Backend.m_arrCalls, (Calls{"stop-wave", "stop-midi", "close", "open " + strPath}));

    // Once the tune can be opened it plays: a failure never keeps it silent for the rest of the run.
    m_Backend.m_OpenResult = SoundStatus::Ok;
    m_Backend.m_arrCalls.clear();
    EXPECT_EQ(m_Sound.Play(strPath), cSound::kStarted);
    // A failed open does not leave the path recorded as open, so the next call opens it again.
    EXPECT_EQ(m_Backend.m_arrCalls, (Calls{"stop-wave", "stop-midi", "close", "open " + strPath, "play"}));
}

TEST_F(SoundPlayer, WaveCutsOffMusicAndMusicCutsOffWave)
{
    const std::string strMid = m_Dir.Write("4.mid", TinyMidi());
    const std::string strWav = m_Dir.Write("mat.wav", "x");
    ASSERT_EQ(m_Sound.Play(strMid), cSound::kStarted);
    ASSERT_EQ(m_Sound.Play(strWav), cSound::kStarted);
    // The wave stopped the music, but the tune stays open, so playing it again needs no new open.
    EXPECT_FALSE(m_Backend.m_bMidiPlaying);
    m_Backend.m_arrCalls.clear();
    ASSERT_EQ(m_Sound.Play(strMid), cSound::kStarted);
    EXPECT_EQ(m_Backend.m_arrCalls, (Calls{"stop-wave", "stop-midi", "play"}));
}

TEST_F(SoundPlayer, StopWithNothingOpenIsHarmless)
{
    m_Sound.Stop();
    // Stop always stops both kinds of sound, even when nothing has played.
    EXPECT_EQ(m_Backend.m_arrCalls, (Calls{"stop-wave", "stop-midi"}));
    EXPECT_TRUE(m_Backend.OpenMidiPath().empty());
}

TEST_F(SoundPlayer, LongPathsAreNotCut)
{
    std::string strName;
    // Six folders of 60 letters each plus separators add 366 characters on top of the temporary
    // folder's path.
    for (int i = 0; i < 6; ++i)
        strName += std::string(60, char('a' + i)) + "/";
    const std::string strPath = m_Dir.Write(strName + "tune.mid", TinyMidi());
    ASSERT_GT(strPath.size(), 300u);
    EXPECT_EQ(m_Sound.Play(strPath), cSound::kStarted);
    // The whole path reaches the backend.
    EXPECT_EQ(m_Backend.OpenMidiPath(), strPath);
}

} // namespace
