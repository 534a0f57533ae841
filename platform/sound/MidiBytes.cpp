/*
 * Finds the standard MIDI data inside a plain or RIFF-wrapped file and checks its chunk layout
 * without reading any events. Both walks refuse a chunk whose length reaches past the end of the
 * span, so a returned span and every chunk counted lie inside the given bytes.
 */
#include "platform/sound/MidiBytes.h"

#include <cstring>

namespace
{

uint32_t Be32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

uint16_t Be16(const uint8_t* p)
{
    return uint16_t((p[0] << 8) | p[1]);
}

uint32_t Le32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

bool HasTag(std::span<const uint8_t> bytes, size_t nAt, const char* szTag)
{
    // The size test comes first so that bytes.size() - 4 cannot wrap for spans shorter than four
    // bytes.
    return bytes.size() >= 4 && nAt <= bytes.size() - 4 && std::memcmp(bytes.data() + nAt, szTag, 4) == 0;
}

} // namespace

std::span<const uint8_t> FindStandardMidi(std::span<const uint8_t> bytes)
{
    if (HasTag(bytes, 0, "MThd"))
        return bytes;
    if (!HasTag(bytes, 0, "RIFF") || !HasTag(bytes, 8, "RMID"))
        return {};
    size_t nAt = 12;
    while (bytes.size() - nAt >= 8)
    {
        const uint32_t nLen = Le32(bytes.data() + nAt + 4);
        const size_t nBody = nAt + 8;
        if (nLen > bytes.size() - nBody)
            return {};
        if (HasTag(bytes, nAt, "data"))
            return bytes.subspan(nBody, nLen);
        // Chunks are padded to an even length.
        const size_t nNext = nBody + nLen + (nLen & 1u);
        if (nNext > bytes.size())
            return {};
        nAt = nNext;
    }
    return {};
}

bool IsStandardMidi(std::span<const uint8_t> bytes)
{
    if (bytes.size() < 14 || !HasTag(bytes, 0, "MThd"))
        return false;
    const uint32_t nHeaderLen = Be32(bytes.data() + 4);
    if (nHeaderLen < 6 || nHeaderLen > bytes.size() - 8)
        return false;
    const uint16_t nFormat = Be16(bytes.data() + 8);
    const uint16_t nTracks = Be16(bytes.data() + 10);
    const uint16_t nDivision = Be16(bytes.data() + 12);
    if (nFormat > 2 || nTracks == 0 || nDivision == 0)
        return false;

    size_t nAt = 8 + size_t(nHeaderLen);
    unsigned nFound = 0;
    // Chunks of other types are stepped over. The walk stops once as many MTrk chunks as the
    // header names have been found, so bytes after them are never examined.
    while (nFound < nTracks)
    {
        if (bytes.size() - nAt < 8)
            return false;
        const uint32_t nLen = Be32(bytes.data() + nAt + 4);
        if (nLen > bytes.size() - nAt - 8)
            return false;
        if (HasTag(bytes, nAt, "MTrk"))
            ++nFound;
        nAt += 8 + size_t(nLen);
    }
    return true;
}
