// A MIDI output that plays a song: the synthesizer behind the music dialog. Opening goes
// through a replaceable factory, so tests can record what is played without sound.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/midi/MidiSong.h"

class IMidiOut
{
public:
    virtual ~IMidiOut() = default;
    // Plays the song from the given position on; whatever played before is stopped first.
    virtual void Play(const MidiSong& song, uint32_t fromMs) = 0;
    // Stops playing and silences every voice at once.
    virtual void Stop() = 0;
};

// An opened output; closing it ends its sound.
using MidiOutHandle = IMidiOut*;

using MidiOutFactory = std::function<std::unique_ptr<IMidiOut>()>;

// Opens the system's MIDI output (the factory's, by default the General MIDI synthesizer).
// Returns 0 and the handle, or a non-zero code with the handle cleared.
int MidiOutOpen(MidiOutHandle* handle);
void MidiOutClose(MidiOutHandle handle);

// Replaces the factory (an empty one restores the synthesizer); returns the previous one.
MidiOutFactory SetMidiOutFactory(MidiOutFactory factory);
