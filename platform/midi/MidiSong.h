// A standard MIDI file turned into a timed list of channel messages.
#pragma once

#include <bitset>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

struct MidiEvent
{
    uint32_t timeMs = 0;  // from the start of the tune
    uint8_t status = 0;   // channel message: 0x80 to 0xEF
    uint8_t data1 = 0;
    uint8_t data2 = 0;    // 0 for the one-byte messages (program change, channel pressure)
};

struct MidiSong
{
    std::vector<MidiEvent> events;  // in playing order
    uint32_t lengthMs = 0;          // the end of the last track
};

// Result codes of the loaders: 0, or one of these negative values.
constexpr int kMidiErrOpen = -1;      // the file cannot be read
constexpr int kMidiErrFormat = -2;    // not a standard MIDI file
constexpr int kMidiErrDamaged = -3;   // a track runs past its chunk or holds a broken message
constexpr int kMidiErrTooLarge = -4;  // more bytes, events or time than a tune may have

constexpr size_t kMaxMidiFileBytes = size_t{16} << 20;
constexpr size_t kMaxMidiEvents = 2'000'000;

// Reads a standard MIDI file (format 0, 1 or 2; tempo changes and SMPTE time honoured;
// system exclusive and meta events other than tempo and end of track skipped). Tracks are
// merged by time; on a failure the song is left empty.
int ParseMidiFile(std::span<const uint8_t> bytes, MidiSong& song);
int LoadMidiFile(const std::filesystem::path& path, MidiSong& song);

// The keys held down at a moment of the tune, over all channels.
std::bitset<128> NotesSoundingAt(const MidiSong& song, uint32_t timeMs);
