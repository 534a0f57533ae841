// The MIDI library behind the music dialog's keyboard control: a tune bound to a control,
// its length, its start position, and playing it through an opened MIDI output. The
// control's state lives in a MidiControl; each function takes the control it acts on.
#pragma once

#include <cstdint>
#include <string>

#include "platform/midi/MidiOut.h"
#include "platform/midi/MidiSong.h"

// The playing-status record, handed over by value: eight words.
struct MidiPlayingStatus
{
    uint32_t dwTick = 0;       // 0: tick count at the call
    uint32_t dwReserved1 = 0;  // 1
    uint32_t dwLength = 0;     // 2: the tune's length when starting, else 0
    uint32_t dwReserved3 = 0;  // 3
    uint32_t dwPlay = 0;       // 4: 1 starts, 0 stops
    uint32_t dwReserved5 = 0;  // 5
    uint32_t dwReserved6 = 0;  // 6
    MidiOutHandle* phMidiOut = nullptr;  // 7: where the output's handle is kept; none when stopping
};

struct MidiControl
{
    MidiSong song;
    std::string path;              // the bound file; empty when none
    bool bBound = false;
    uint32_t dwPositionMs = 0;     // where the next start begins
    bool bPlaying = false;
    uint32_t dwStartTick = 0;      // tick count when playing started
    MidiOutHandle* phMidiOut = nullptr;  // the output being played through
};

// Binds the MIDI file to the control: 0, or a negative code of MidiSong.h (the control then
// has no tune).
int ConnectDataFile(MidiControl& control, const char* path);

// Sets where the next start begins; 0.
int SetStartPosition(MidiControl& control, uint32_t positionMs);

// The bound tune's length in milliseconds; 0 without a tune.
uint32_t GetTimeLength(const MidiControl& control);

// Starts (dwPlay 1) or stops (dwPlay 0) the tune through the output that phMidiOut points
// to (starting with no output only marks the control as playing); 0.
int SetPlayingStatus(MidiControl& control, MidiPlayingStatus status);

// Where the tune stands now, in milliseconds from its beginning, while it plays.
uint32_t PlayingPositionMs(const MidiControl& control, uint32_t nowTick);
