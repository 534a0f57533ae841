// MIDI files from any bytes: parsed or refused, never read outside, always in order.
#include <cstddef>
#include <cstdint>

#include "platform/midi/MidiSong.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MidiSong song;
    const int rc = ParseMidiFile({data, size}, song);
    if (rc != 0 && !song.events.empty())
        __builtin_trap();
    for (size_t i = 1; i < song.events.size(); ++i)
        if (song.events[i].timeMs < song.events[i - 1].timeMs || song.events[i].timeMs > song.lengthMs)
            __builtin_trap();
    if (!song.events.empty())
        NotesSoundingAt(song, song.lengthMs / 2);
    return 0;
}
