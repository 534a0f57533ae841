// The millisecond tick count that the music dialog and its keyboard measure time with.
#pragma once

#include <cstdint>
#include <functional>

using MidiTickSource = std::function<uint32_t()>;

// Milliseconds of a steady clock, wrapping at 32 bits like a system tick count.
uint32_t MidiTickCount();

// Replaces the clock (tests); an empty source restores the steady clock. Returns the old one.
MidiTickSource SetMidiTickSource(MidiTickSource source);
