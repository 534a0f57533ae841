// Any bytes given as a MIDI or RIFF MIDI file: the checks never read outside them.
#include "platform/sound/MidiBytes.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const std::span<const uint8_t> bytes(pData, nSize);
    const std::span<const uint8_t> smf = FindStandardMidi(bytes);
    if (!smf.empty())
        (void)IsStandardMidi(smf);
    (void)IsStandardMidi(bytes);
    return 0;
}
