#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes standard MIDI files of format 1: one track of tempo, metre and key, then one track per
// instrument. Events of one tick are written in the order: meta, program, controllers,
// note-offs, note-ons, late controllers.
class MidiTrack
{
public:
    void Name(const std::string& strName);
    void Tempo(int64_t nTick, uint32_t nMicrosPerQuarter);
    void TimeSignature(int64_t nTick, int nNumerator, int nDenominator);
    void KeySignature(int64_t nTick, int nSharps, bool bMinor);
    void Program(int64_t nTick, int nChannel, int nProgram);
    // bLate puts the controller after the notes of its tick (a pedal pressed after a chord).
    void Control(int64_t nTick, int nChannel, int nController, int nValue, bool bLate = false);
    void Note(int64_t nStart, int64_t nLength, int nChannel, int nPitch, int nVelocity);

    // The track chunk ("MTrk" and its body) with its end at nEndTick (or its last event when later).
    std::vector<uint8_t> Encode(int64_t nEndTick) const;

private:
    struct Event
    {
        int64_t nTick;
        int nOrder;
        size_t nSeq;
        std::vector<uint8_t> arrBytes;
    };
    void Add(int64_t nTick, int nOrder, std::vector<uint8_t> arrBytes);
    std::vector<Event> m_arrEvents;
};

std::vector<uint8_t> EncodeMidiFile(int nTicksPerQuarter, const std::vector<MidiTrack>& arrTracks, int64_t nEndTick);
