#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Reads a standard MIDI file whole, every event checked against the file's bounds; for tests.
struct SmfEvent
{
    uint64_t nTick = 0;
    uint8_t nStatus = 0;         // 0xFF for meta events, 0xF0/0xF7 for system exclusive
    uint8_t nMetaType = 0;
    std::vector<uint8_t> arrData;  // the channel event's data bytes, or the meta/sysex body
};

struct SmfTrack
{
    std::vector<SmfEvent> arrEvents;
    bool bEndsWithEndOfTrack = false;
};

struct SmfFile
{
    int nFormat = 0;
    int nDivision = 0;
    std::vector<SmfTrack> arrTracks;

    uint64_t EndTick() const;
    // Seconds from the start to nTick under the tempo map (meta 0x51 events of every track).
    double SecondsAt(uint64_t nTick) const;
};

// The file, or nothing with a reason in strError.
std::optional<SmfFile> ReadSmf(const std::vector<uint8_t>& arrBytes, std::string& strError);
