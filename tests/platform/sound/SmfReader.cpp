/*
 * Parses a standard MIDI file held in a byte vector into an SmfFile, checking every read against
 * the file's bounds. ReadSmf checks the 14-byte MThd header and then walks each MTrk chunk. For
 * each chunk it hands ReadTrack a Cursor that is limited to that chunk's body. ReadTrack turns the
 * delta-timed stream into events with absolute ticks, covering meta, system exclusive and channel
 * events with running status. EndTick and SecondsAt then work over the parsed events. On any
 * failure a reason is written into strError.
 */
#include "SmfReader.h"

#include <algorithm>
#include <map>

namespace
{

// A read position into arr that is limited by nEnd rather than by arr's size, so that a track
// cannot read into the next chunk. arr must outlive the cursor.
struct Cursor
{
    const std::vector<uint8_t>& arr;
    size_t nAt;
    size_t nEnd;

    bool Byte(uint8_t& n)
    {
        if (nAt >= nEnd)
            return false;
        n = arr[nAt++];
        return true;
    }
    // Reads a MIDI variable-length number: seven bits per byte, most significant first, and a set
    // top bit means another byte follows. For example, 0x81 0x00 gives (1 << 7) | 0 = 128.
    bool VarLen(uint32_t& n)
    {
        n = 0;
        for (int i = 0; i < 4; ++i)
        {
            uint8_t b = 0;
            if (!Byte(b))
                return false;
            n = (n << 7) | (b & 0x7F);
            if ((b & 0x80) == 0)
                return true;
        }
        // A fourth byte that still has its top bit set is refused, so the result always fits in 28
        // bits.
        return false;
    }
    bool Bytes(size_t nCount, std::vector<uint8_t>& out)
    {
        // The remaining count is compared instead of nAt + nCount, so a huge length cannot
        // overflow. nAt never passes nEnd.
        if (nEnd - nAt < nCount)
            return false;
        out.assign(arr.begin() + std::ptrdiff_t(nAt), arr.begin() + std::ptrdiff_t(nAt + nCount));
        nAt += nCount;
        return true;
    }
};

// Big-endian read. The caller must make sure that a[i + 3] exists.
uint32_t Be32(const std::vector<uint8_t>& a, size_t i)
{
    return (uint32_t(a[i]) << 24) | (uint32_t(a[i + 1]) << 16) | (uint32_t(a[i + 2]) << 8) | a[i + 3];
}

bool ReadTrack(Cursor c, SmfTrack& track, std::string& strError)
{
    uint64_t nTick = 0;
    // Zero means no status has been seen yet. Every real status byte has its top bit set, so zero
    // can never be one.
    uint8_t nRunning = 0;
    while (c.nAt < c.nEnd)
    {
        uint32_t nDelta = 0;
        uint8_t nFirst = 0;
        if (!c.VarLen(nDelta) || !c.Byte(nFirst))
            return strError = "truncated event", false;
        // Deltas add up into an absolute tick. The 64-bit total cannot wrap, since each delta fits
        // in 28 bits.
        nTick += nDelta;
        SmfEvent e;
        e.nTick = nTick;
        if (nFirst == 0xFF)
        {
            uint32_t nLen = 0;
            if (!c.Byte(e.nMetaType) || !c.VarLen(nLen) || !c.Bytes(nLen, e.arrData))
                return strError = "truncated meta event", false;
            e.nStatus = 0xFF;
            track.arrEvents.push_back(e);
            if (e.nMetaType == 0x2F)
            {
                // End of track must be the chunk's last byte.
                track.bEndsWithEndOfTrack = c.nAt == c.nEnd;
                // The comma expression sets the error and yields false when bytes remain.
                return track.bEndsWithEndOfTrack || (strError = "events after the end of track", false);
            }
            continue;
        }
        // For system exclusive, nStatus keeps whether the event was F0 or F7, so callers can tell
        // them apart.
        if (nFirst == 0xF0 || nFirst == 0xF7)
        {
            uint32_t nLen = 0;
            if (!c.VarLen(nLen) || !c.Bytes(nLen, e.arrData))
                return strError = "truncated system exclusive", false;
            e.nStatus = nFirst;
            track.arrEvents.push_back(e);
            continue;
        }
        size_t nDataCount = 0;
        if (nFirst & 0x80)
        {
            // FF, F0 and F7 are already handled, so any other system status is refused here.
            if (nFirst >= 0xF0)
                return strError = "system message in a file", false;
            nRunning = nFirst;
        }
        else
        {
            if (nRunning == 0)
                return strError = "running status without a status", false;
            // With running status, the byte just read is the first data byte. Stepping back lets
            // Bytes read it again.
            --c.nAt;  // the byte is data
        }
        e.nStatus = nRunning;
        const uint8_t nKind = nRunning >> 4;
        // Program change and channel pressure carry one data byte; every other channel kind
        // carries two. For example, 0xC5 has kind 0xC and reads 1 byte.
        nDataCount = (nKind == 0xC || nKind == 0xD) ? 1 : 2;
        if (!c.Bytes(nDataCount, e.arrData))
            return strError = "truncated channel event", false;
        // A data byte with its top bit set means a status byte turned up where data belonged.
        if (std::any_of(e.arrData.begin(), e.arrData.end(), [](uint8_t b) { return b & 0x80; }))
            return strError = "data byte with the top bit set", false;
        track.arrEvents.push_back(e);
    }
    // Reached only if the chunk runs out before an end-of-track event.
    return strError = "track without an end", false;
}

} // namespace

// Ticks only grow within a track, so each track's last event is its latest. The answer is 0 when
// there are no events.
uint64_t SmfFile::EndTick() const
{
    uint64_t n = 0;
    for (const SmfTrack& t : arrTracks)
        if (!t.arrEvents.empty())
            n = std::max(n, t.arrEvents.back().nTick);
    return n;
}

double SmfFile::SecondsAt(uint64_t nTick) const
{
    // Until a tempo event says otherwise, a quarter note lasts 500000 microseconds. A tempo event
    // at the same tick overwrites the entry, and the last one found wins.
    std::map<uint64_t, uint32_t> mapTempo{{0, 500000}};
    for (const SmfTrack& t : arrTracks)
        for (const SmfEvent& e : t.arrEvents)
            if (e.nStatus == 0xFF && e.nMetaType == 0x51 && e.arrData.size() == 3)
                mapTempo[e.nTick] = (uint32_t(e.arrData[0]) << 16) | (uint32_t(e.arrData[1]) << 8) | e.arrData[2];
    double fSeconds = 0.0;
    // Each tempo holds from its tick to the next change, or to nTick if that comes first. For
    // example, with division 96 and the default tempo, tick 192 gives 192 / 96 * 500000 / 1e6 =
    // 1.0 s.
    for (auto it = mapTempo.begin(); it != mapTempo.end() && it->first < nTick; ++it)
    {
        auto next = std::next(it);
        const uint64_t nTo = next == mapTempo.end() ? nTick : std::min(next->first, nTick);
        fSeconds += double(nTo - it->first) / nDivision * it->second / 1e6;
    }
    return fSeconds;
}

std::optional<SmfFile> ReadSmf(const std::vector<uint8_t>& arr, std::string& strError)
{
    // The size is checked before any header byte is read.
    if (arr.size() < 14 || std::string(arr.begin(), arr.begin() + 4) != "MThd" || Be32(arr, 4) != 6)
        return strError = "no header", std::nullopt;
    SmfFile file;
    file.nFormat = (arr[8] << 8) | arr[9];
    const int nTracks = (arr[10] << 8) | arr[11];
    file.nDivision = (arr[12] << 8) | arr[13];
    // A set top bit means SMPTE timing, which is not ticks per quarter. Zero would divide by zero
    // in SecondsAt.
    if (file.nDivision == 0 || (file.nDivision & 0x8000))
        return strError = "division not in ticks per quarter", std::nullopt;
    size_t nAt = 14;
    for (int i = 0; i < nTracks; ++i)
    {
        if (arr.size() - nAt < 8 || std::string(arr.begin() + std::ptrdiff_t(nAt), arr.begin() + std::ptrdiff_t(nAt + 4)) != "MTrk")
            return strError = "missing track chunk", std::nullopt;
        const uint32_t nLen = Be32(arr, nAt + 4);
        // Compared against the remaining bytes, so nAt + 8 + nLen stays within arr and the
        // subtraction at the next chunk cannot underflow.
        if (nLen > arr.size() - nAt - 8)
            return strError = "track chunk past the end", std::nullopt;
        SmfTrack track;
        if (!ReadTrack(Cursor{arr, nAt + 8, nAt + 8 + nLen}, track, strError))
            return std::nullopt;
        file.arrTracks.push_back(std::move(track));
        nAt += 8 + nLen;
    }
    // Also catches chunks beyond the header's track count.
    if (nAt != arr.size())
        return strError = "bytes after the last track", std::nullopt;
    return file;
}
