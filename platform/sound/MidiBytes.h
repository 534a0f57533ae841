#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Checks on the bytes of a MIDI file before they go to the synthesizer.

// The standard MIDI file inside the bytes: the bytes themselves for a plain file ("MThd"),
// the "data" chunk for a RIFF MIDI file ("RIFF" ... "RMID"); empty when there is none.
std::span<const uint8_t> FindStandardMidi(std::span<const uint8_t> bytes);

// True when the bytes are a standard MIDI file whose chunks all lie inside it: a header of
// format 0, 1 or 2 with at least one track and a non-zero division, and as many track chunks
// as the header names.
bool IsStandardMidi(std::span<const uint8_t> bytes);
