/*
 * Checks the MIDI library's control layer. This covers binding a file to a MidiControl, opening
 * outputs through a replaceable factory, starting and stopping play with MidiPlayingStatus, and
 * reading the play position from a tick count. RecordingOut stands in for a real output and counts
 * plays, stops and destructions in a shared Log that outlives it. The fixture installs a factory
 * that makes these outputs and restores the previous factory in TearDown. A last test swaps and
 * restores the MidiClock tick source.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "MidiBuilder.h"
#include "TempDir.h"
#include "platform/midi/MidiClock.h"
#include "platform/midi/MidiLibrary.h"

namespace {

// An output that records what it was asked to play.
struct RecordingOut : IMidiOut
{
    // Shared through a shared_ptr so the test can still read the counts after the output is
    // destroyed, which is when `closed` is counted.
    struct Log
    {
        int plays = 0;
        int stops = 0;
        int closed = 0;
        uint32_t lastFrom = 0;
        size_t lastEvents = 0;
    };
    explicit RecordingOut(std::shared_ptr<Log> log) : log(std::move(log)) {}
    ~RecordingOut() override { ++log->closed; }
    void Play(const MidiSong& song, uint32_t fromMs) override
    {
        ++log->plays;
        log->lastFrom = fromMs;
        log->lastEvents = song.events.size();
    }
    void Stop() override { ++log->stops; }
    std::shared_ptr<Log> log;
};

struct LibraryFixture : testing::Test
{
    void SetUp() override
    {
        // 960 ticks at 480 a quarter and the standard default of 500000 µs a quarter last 1000 ms.
        const auto bytes = MidiBuilder().Event(0, {0x90, 60, 100}).Event(480, {0x80, 60, 0}).End(480).File();
        std::ofstream(dir / "tune.mid", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        // The old factory is kept so TearDown can put it back.
        oldFactory = SetMidiOutFactory([this] { return std::make_unique<RecordingOut>(log); });
    }
    void TearDown() override { SetMidiOutFactory(oldFactory); }

    TempDir dir;
    std::shared_ptr<RecordingOut::Log> log = std::make_shared<RecordingOut::Log>();
    MidiOutFactory oldFactory;
    MidiControl control;
};

TEST_F(LibraryFixture, BindingGivesTheLengthAndAFailedBindLeavesNoPiece)
{
    EXPECT_EQ(ConnectDataFile(control, (dir / "tune.mid").c_str()), 0);
    EXPECT_EQ(GetTimeLength(control), 1000u);
    // A failed bind returns a negative code and resets the length to 0, so nothing of the earlier
    // piece remains.
    EXPECT_LT(ConnectDataFile(control, (dir / "none.mid").c_str()), 0);
    EXPECT_EQ(GetTimeLength(control), 0u);
    EXPECT_LT(ConnectDataFile(control, nullptr), 0);
}

TEST_F(LibraryFixture, StartingAndStoppingPlayThroughTheOutputTheRecordPointsTo)
{
    ASSERT_EQ(ConnectDataFile(control, (dir / "tune.mid").c_str()), 0);
    MidiOutHandle out = nullptr;
    ASSERT_EQ(MidiOutOpen(&out), 0);
    ASSERT_NE(out, nullptr);

    SetStartPosition(control, 0);
    MidiPlayingStatus start;
    // dwTick is the tick count at the start, so at 5250 the position is 5250 - 5000 = 250 ms.
    start.dwTick = 5000;
    start.dwLength = GetTimeLength(control);
    start.dwPlay = 1;
    start.phMidiOut = &out;
    SetPlayingStatus(control, start);
    EXPECT_EQ(log->plays, 1);
    EXPECT_EQ(log->lastFrom, 0u);
    // The two events are the note-on and the note-off; the end-of-track event is not among them.
    EXPECT_EQ(log->lastEvents, 2u);
    EXPECT_TRUE(control.bPlaying);
    EXPECT_EQ(PlayingPositionMs(control, 5250), 250u);

    MidiPlayingStatus stop;  // carries no output: the one started with is stopped
    SetPlayingStatus(control, stop);
    EXPECT_EQ(log->stops, 1);
    EXPECT_FALSE(control.bPlaying);
    // Closing the handle destroys the output, which counts once in the log.
    MidiOutClose(out);
    EXPECT_EQ(log->closed, 1);
}

TEST_F(LibraryFixture, StartingWithoutAnOutputOnlyMarksThePieceAsPlaying)
{
    ASSERT_EQ(ConnectDataFile(control, (dir / "tune.mid").c_str()), 0);
    MidiOutHandle none = nullptr;
    MidiPlayingStatus start;
    start.dwPlay = 1;
    start.dwTick = 0xFFFFFF00u;  // the tick count wraps while it plays
    start.phMidiOut = &none;
    SetPlayingStatus(control, start);
    EXPECT_TRUE(control.bPlaying);
    // In unsigned 32-bit arithmetic, 0x100 - 0xFFFFFF00 wraps to 0x200.
    EXPECT_EQ(PlayingPositionMs(control, 0x100), 0x200u);
    SetPlayingStatus(control, MidiPlayingStatus{});
    // With a null output handle, nothing is played or stopped.
    EXPECT_EQ(log->plays + log->stops, 0);
}

TEST_F(LibraryFixture, AFactoryThatCannotOpenGivesAnErrorAndNoHandle)
{
    SetMidiOutFactory([] { return std::unique_ptr<IMidiOut>(); });
    // The handle is set non-null beforehand to show that a failed open resets it to nullptr.
    MidiOutHandle out = reinterpret_cast<MidiOutHandle>(0x1);
    EXPECT_NE(MidiOutOpen(&out), 0);
    EXPECT_EQ(out, nullptr);
}

TEST(MidiClock, TheTickSourceCanBeReplacedAndRestored)
{
    const uint32_t before = MidiTickCount();
    const MidiTickSource old = SetMidiTickSource([] { return 42u; });
    EXPECT_EQ(MidiTickCount(), 42u);
    SetMidiTickSource(old);
    // Once the old source is restored, the real clock is back and has advanced by less than 10
    // seconds.
    EXPECT_GE(MidiTickCount() - before, 0u);
    EXPECT_LT(MidiTickCount() - before, 10000u);
}

} // namespace
