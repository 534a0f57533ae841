/*
 * Checks ParseMidiFile and LoadMidiFile, which turn standard MIDI file bytes into a MidiSong of
 * time-ordered channel events in milliseconds with a total length, and NotesSoundingAt. Every file
 * is built with MidiBuilder. The tests cover tempo changes, running status, merging the tracks of
 * format 1, SMPTE division, the codes for refused files and notes held across channels.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "MidiBuilder.h"
#include "TempDir.h"
#include "platform/midi/MidiSong.h"

namespace {

TEST(MidiSong, TicksBecomeMillisecondsThroughTheTempoMap)
{
    // 480 ticks a quarter at 120 bpm (500 ms), then 60 bpm (1000 ms a quarter).
    const auto bytes = MidiBuilder()
                           .Event(0, {0x90, 60, 100})
                           .Event(480, {0x80, 60, 0})
                           .Tempo(0, 1000000)
                           .Event(0, {0x91, 64, 90})
                           .Event(240, {64, 0})  // running status: a note-on of velocity 0
                           .End(480)
                           .File();
    MidiSong song;
    ASSERT_EQ(ParseMidiFile(bytes, song), 0);
    // The tempo meta event is not among the four events.
    ASSERT_EQ(song.events.size(), 4u);
    EXPECT_EQ(song.events[0].timeMs, 0u);
    // 480 ticks at 500 ms a quarter give 500 ms.
    EXPECT_EQ(song.events[1].timeMs, 500u);
    EXPECT_EQ(song.events[2].timeMs, 500u);
    // After the tempo change, 240 ticks at 1000 ms a quarter add 500 ms. Running status keeps
    // 0x91, and the velocity is 0.
    EXPECT_EQ(song.events[3].timeMs, 1000u);
    EXPECT_EQ(song.events[3].status, 0x91);
    EXPECT_EQ(song.events[3].data2, 0);
    // End(480) adds one more quarter at 1000 ms: 1000 + 1000 = 2000.
    EXPECT_EQ(song.lengthMs, 2000u);
}

TEST(MidiSong, TracksOfAFormat1FileMergeByTimeAndSysExIsSkipped)
{
    // At 250000 µs a quarter, 480 ticks last 250 ms. The SysEx event is dropped, which leaves four
    // channel events.
    const auto bytes = MidiBuilder()
                           .Tempo(0, 250000)  // the conductor track: 240 bpm
                           .End(960)
                           .NextTrack()
                           .Event(0, {0xF0, 3, 0x7E, 0x7F, 0xF7})
                           .Event(480, {0xC0, 5})
                           .Event(0, {0x90, 72, 80})
                           .End(480)
                           .NextTrack()
                           .Event(240, {0x99, 36, 100})
                           .Event(240, {0xB9, 123, 0})
                           .End()
                           .File(1);
    MidiSong song;
    ASSERT_EQ(ParseMidiFile(bytes, song), 0);
    ASSERT_EQ(song.events.size(), 4u);
    EXPECT_EQ(song.events[0].status, 0x99);
    // 240 ticks are half a quarter: 125 ms.
    EXPECT_EQ(song.events[0].timeMs, 125u);
    EXPECT_EQ(song.events[1].status, 0xC0);  // track order decides at the same tick
    EXPECT_EQ(song.events[1].data1, 5);
    EXPECT_EQ(song.events[2].status, 0x90);
    EXPECT_EQ(song.events[3].status, 0xB9);
    // Tracks 2 and 3 both have events at 480 ticks (250 ms). Track 2's events come first, then
    // track 3's 0xB9.
    EXPECT_EQ(song.events[3].timeMs, 250u);
    // Each track ends at 960 ticks: 500 ms.
    EXPECT_EQ(song.lengthMs, 500u);
}

TEST(MidiSong, SmpteDivisionCountsFrames)
{
    // 25 frames a second, 40 ticks a frame: one tick is one millisecond.
    const auto bytes = MidiBuilder().Event(750, {0x90, 60, 1}).End(250).File(0, 0xE728);
    MidiSong song;
    ASSERT_EQ(ParseMidiFile(bytes, song), 0);
    EXPECT_EQ(song.events[0].timeMs, 750u);
    EXPECT_EQ(song.lengthMs, 1000u);
}

TEST(MidiSong, BrokenFilesAreRefusedWithTheirCode)
{
    struct Case
    {
        MidiBuilder::Bytes bytes;
        int code;
    };
    // The lambda builds files without an End event, so only the broken event decides the outcome.
    auto file = [](MidiBuilder b) { return b.File(); };
    std::vector<Case> cases = {
        {{}, kMidiErrFormat},
        {{'R', 'I', 'F', 'F', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, kMidiErrFormat},
        {MidiBuilder().End().File(0, 0), kMidiErrFormat},     // division 0
        {MidiBuilder().End().File(3), kMidiErrFormat},        // no such format
        {file(MidiBuilder().Event(0, {60, 100})), kMidiErrDamaged},  // data without status
        {file(MidiBuilder().Event(0, {0x90, 60, 200})), kMidiErrDamaged},
        {file(MidiBuilder().Event(0, {0xF2, 1, 2})), kMidiErrDamaged},
        {file(MidiBuilder().Event(0, {0xFF, 0x01, 10, 'a'})), kMidiErrDamaged},  // text past the chunk
    };
    // A delta time of five bytes.
    auto longDelta = MidiBuilder().End().File();
    // The 14-byte header, "MTrk" and a four-byte length put the track data at byte 22. Four 0x81
    // bytes placed before the zero delta make a five-byte delta, and adding 4 to the length's low
    // byte keeps the chunk length matching.
    longDelta.insert(longDelta.begin() + 22, {0x81, 0x81, 0x81, 0x81});
    longDelta[21] += 4;
    cases.push_back({longDelta, kMidiErrDamaged});
    // A track chunk longer than the file.
    auto cut = MidiBuilder().Event(0, {0x90, 60, 100}).End(100).File();
    // Dropping two bytes leaves the chunk length claiming more bytes than the file holds.
    cut.resize(cut.size() - 2);
    cases.push_back({cut, kMidiErrDamaged});

    for (size_t i = 0; i < cases.size(); ++i) {
        MidiSong song;
        // Presetting 77 shows that a refused file resets the length to 0 and leaves no events.
        song.lengthMs = 77;
        EXPECT_EQ(ParseMidiFile(cases[i].bytes, song), cases[i].code) << "case " << i;
        EXPECT_TRUE(song.events.empty());
        EXPECT_EQ(song.lengthMs, 0u);
    }
}

TEST(MidiSong, LoadingReadsRegularFilesOnly)
{
    TempDir dir;
    const auto bytes = MidiBuilder().Event(0, {0x90, 60, 100}).End(480).File();
    std::ofstream(dir / "tune.mid", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    MidiSong song;
    EXPECT_EQ(LoadMidiFile(dir / "tune.mid", song), 0);
    // 480 ticks at the default tempo give 500 ms.
    EXPECT_EQ(song.lengthMs, 500u);
    EXPECT_EQ(LoadMidiFile(dir / "missing.mid", song), kMidiErrOpen);
    std::filesystem::create_directory(dir / "folder.mid");
    // A folder with a .mid name is refused with the same code as a missing file.
    EXPECT_EQ(LoadMidiFile(dir / "folder.mid", song), kMidiErrOpen);
}

TEST(MidiSong, KeysSoundingAtAMoment)
{
    // Key 60 sounds on channels 0 and 1 from 0 ms. Channel 0 releases it and starts 67 at 500 ms,
    // and at 1000 ms channel 1 gets all notes off.
    const auto bytes = MidiBuilder()
                           .Event(0, {0x90, 60, 100})
                           .Event(0, {0x91, 60, 100})  // the same key on a second channel
                           .Event(480, {0x80, 60, 0})
                           .Event(0, {0x90, 67, 100})
                           .Event(480, {0xB1, 123, 0})  // all notes off on channel 1
                           .End()
                           .File();
    MidiSong song;
    ASSERT_EQ(ParseMidiFile(bytes, song), 0);
    EXPECT_TRUE(NotesSoundingAt(song, 0).test(60));
    // Key 60 is tracked per channel: the release on channel 0 leaves channel 1's note sounding.
    EXPECT_TRUE(NotesSoundingAt(song, 600).test(60));  // channel 1 still holds it
    EXPECT_TRUE(NotesSoundingAt(song, 600).test(67));
    // At exactly 1000 ms, channel 1's all-notes-off has already taken effect, while 67 on channel
    // 0 is untouched.
    EXPECT_FALSE(NotesSoundingAt(song, 1000).test(60));
    EXPECT_TRUE(NotesSoundingAt(song, 1000).test(67));
}

} // namespace
