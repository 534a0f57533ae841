/*
 * Builds standard MIDI file bytes. MidiTrack collects timed events, each tagged with a rank from
 * Order and an insertion sequence number. Encode sorts the events by tick, rank and then sequence,
 * writes each with a variable-length delta time, and closes the chunk with end-of-track.
 * EncodeMidiFile writes the format-1 header and appends each track's chunk, so events may be added
 * in any order and only Encode fixes it.
 */
#include "MidiWriter.h"

#include <algorithm>
#include <stdexcept>

namespace
{

// Rank of an event within one tick, lower first. Note-offs before note-ons let a key released and
// struck on the same tick sound again instead of being cut.
enum Order
{
    kMeta = 0,
    kProgram = 1,
    kControl = 2,
    kNoteOff = 3,
    kNoteOn = 4,
    kLateControl = 5
};

// MIDI data bytes carry 7 bits, so values are held to 0..127.
uint8_t Clamp7(int n)
{
    return uint8_t(std::clamp(n, 0, 127));
}

// Seven bits per byte, most significant group first, with the high bit set on every byte but the
// last. For example, 200 (0xC8) is written as 0x81 0x48. Five bytes cover any 32-bit value.
void PutVarLen(std::vector<uint8_t>& arr, uint32_t n)
{
    uint8_t buf[5];
    int i = 0;
    buf[i++] = uint8_t(n & 0x7F);
    while ((n >>= 7) != 0)
        buf[i++] = uint8_t(0x80 | (n & 0x7F));
    while (i > 0)
        arr.push_back(buf[--i]);
}

void PutBe32(std::vector<uint8_t>& arr, uint32_t n)
{
    for (int s = 24; s >= 0; s -= 8)
        arr.push_back(uint8_t(n >> s));
}

void PutBe16(std::vector<uint8_t>& arr, uint16_t n)
{
    arr.push_back(uint8_t(n >> 8));
    arr.push_back(uint8_t(n));
}

std::vector<uint8_t> Meta(uint8_t nType, const std::vector<uint8_t>& arrData)
{
    std::vector<uint8_t> arr{0xFF, nType};
    PutVarLen(arr, uint32_t(arrData.size()));
    arr.insert(arr.end(), arrData.begin(), arrData.end());
    return arr;
}

} // namespace

void MidiTrack::Add(int64_t nTick, int nOrder, std::vector<uint8_t> arrBytes)
{
    if (nTick < 0)
        throw std::invalid_argument("MIDI event before the start");
    // nSeq is the number of events added so far, which keeps insertion order among events of equal
    // tick and rank.
    m_arrEvents.push_back(Event{nTick, nOrder, m_arrEvents.size(), std::move(arrBytes)});
}

void MidiTrack::Name(const std::string& strName)
{
    Add(0, kMeta, Meta(0x03, std::vector<uint8_t>(strName.begin(), strName.end())));
}

void MidiTrack::Tempo(int64_t nTick, uint32_t nMicrosPerQuarter)
{
    // The tempo is stored as 3 big-endian bytes; bits above 24 are dropped.
    Add(nTick, kMeta,
        Meta(0x51, {uint8_t(nMicrosPerQuarter >> 16), uint8_t(nMicrosPerQuarter >> 8), uint8_t(nMicrosPerQuarter)}));
}

void MidiTrack::TimeSignature(int64_t nTick, int nNumerator, int nDenominator)
{
    // The denominator is stored as a power of two, so 4 gives 2 and 8 gives 3; a value that is not
    // a power of two rounds up. The 24 and 8 are MIDI clocks per click and 32nds per quarter.
    uint8_t nPow = 0;
    while ((1 << nPow) < nDenominator)
        ++nPow;
    Add(nTick, kMeta, Meta(0x58, {uint8_t(nNumerator), nPow, 24, 8}));
}

void MidiTrack::KeySignature(int64_t nTick, int nSharps, bool bMinor)
{
    // Signed count of sharps, negative for flats, stored as a two's-complement byte.
    Add(nTick, kMeta, Meta(0x59, {uint8_t(int8_t(nSharps)), uint8_t(bMinor ? 1 : 0)}));
}

void MidiTrack::Program(int64_t nTick, int nChannel, int nProgram)
{
    Add(nTick, kProgram, {uint8_t(0xC0 | (nChannel & 0x0F)), Clamp7(nProgram)});
}

void MidiTrack::Control(int64_t nTick, int nChannel, int nController, int nValue, bool bLate)
{
    Add(nTick, bLate ? kLateControl : kControl, {uint8_t(0xB0 | (nChannel & 0x0F)), Clamp7(nController), Clamp7(nValue)});
}

void MidiTrack::Note(int64_t nStart, int64_t nLength, int nChannel, int nPitch, int nVelocity)
{
    const uint8_t nStatus = uint8_t(nChannel & 0x0F);
    const uint8_t nKey = Clamp7(nPitch);
    // Velocity is at least 1 because a note-on of velocity 0 means note-off.
    Add(nStart, kNoteOn, {uint8_t(0x90 | nStatus), nKey, uint8_t(std::clamp(nVelocity, 1, 127))});
    // A length of at least one tick keeps the off after its on.
    Add(nStart + std::max<int64_t>(nLength, 1), kNoteOff, {uint8_t(0x80 | nStatus), nKey, 64});
}

std::vector<uint8_t> MidiTrack::Encode(int64_t nEndTick) const
{
    std::vector<const Event*> arrSorted;
    arrSorted.reserve(m_arrEvents.size());
    for (const Event& e : m_arrEvents)
        arrSorted.push_back(&e);
    std::sort(arrSorted.begin(), arrSorted.end(), [](const Event* a, const Event* b) {
        if (a->nTick != b->nTick)
            return a->nTick < b->nTick;
        if (a->nOrder != b->nOrder)
            return a->nOrder < b->nOrder;
        return a->nSeq < b->nSeq;
    });

    std::vector<uint8_t> arrBody;
    int64_t nNow = 0;
    for (const Event* e : arrSorted)
    {
        // Delta time from the previous event; the first is measured from tick 0.
        PutVarLen(arrBody, uint32_t(e->nTick - nNow));
        arrBody.insert(arrBody.end(), e->arrBytes.begin(), e->arrBytes.end());
        nNow = e->nTick;
    }
    // End-of-track lands at nEndTick, or with delta 0 right after the last event when that event
    // is later.
    PutVarLen(arrBody, uint32_t(std::max<int64_t>(nEndTick - nNow, 0)));
    arrBody.insert(arrBody.end(), {0xFF, 0x2F, 0x00});

    std::vector<uint8_t> arrChunk{'M', 'T', 'r', 'k'};
    PutBe32(arrChunk, uint32_t(arrBody.size()));
    arrChunk.insert(arrChunk.end(), arrBody.begin(), arrBody.end());
    return arrChunk;
}

std::vector<uint8_t> EncodeMidiFile(int nTicksPerQuarter, const std::vector<MidiTrack>& arrTracks, int64_t nEndTick)
{
    std::vector<uint8_t> arrFile{'M', 'T', 'h', 'd'};
    PutBe32(arrFile, 6);
    PutBe16(arrFile, 1);
    // Track count and ticks per quarter each fill 16 bits; the header length is always 6 and the
    // format 1.
    PutBe16(arrFile, uint16_t(arrTracks.size()));
    PutBe16(arrFile, uint16_t(nTicksPerQuarter));
    for (const MidiTrack& track : arrTracks)
    {
        const std::vector<uint8_t> arrChunk = track.Encode(nEndTick);
        arrFile.insert(arrFile.end(), arrChunk.begin(), arrChunk.end());
    }
    return arrFile;
}
