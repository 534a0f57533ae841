/*
 * Turns standard MIDI file bytes into a MidiSong whose channel events carry millisecond times.
 * ParseMidiFile checks the header and hands each MTrk chunk to ParseTrack. ParseTrack follows
 * delta times and running status and collects channel messages and tempo changes, tagging each
 * with its track and its order in that track. ParseMidiFile then chains format 2 tracks one after
 * another, sorts both lists by time, and converts ticks to milliseconds through the tempo map or a
 * fixed SMPTE rate. LoadMidiFile reads a file into memory and parses it, and NotesSoundingAt
 * replays events up to a moment to find the held keys.
 */
#include "platform/midi/MidiSong.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <system_error>

namespace {

// Caps the tick a track may reach. Even 65535 chained format 2 tracks then stay below 2^56, and
// every tick converts to double exactly.
constexpr uint64_t kMaxTick = uint64_t{1} << 40;
constexpr uint32_t kDefaultTempo = 500000;  // microseconds per quarter note

uint32_t ReadBE32(const uint8_t* p)
{
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

uint16_t ReadBE16(const uint8_t* p)
{
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

// One channel message with its absolute tick, its track and its order within that track; together
// these three keep the sort deterministic.
struct RawEvent
{
    uint64_t tick;
    uint32_t track;
    uint32_t seq;
    uint8_t status, data1, data2;
};

// Ordered the same way as RawEvent, so one comparison sorts both lists; seq counts tempo and
// channel events of a track together.
struct TempoChange
{
    uint64_t tick;
    uint32_t track;
    uint32_t seq;
    uint32_t usPerQuarter;
};

class TrackReader
{
public:
    TrackReader(const uint8_t* data, size_t size) : m_p(data), m_end(data + size) {}

    bool AtEnd() const { return m_p >= m_end; }

    bool Byte(uint8_t& b)
    {
        if (m_p >= m_end)
            return false;
        b = *m_p++;
        return true;
    }

    // A variable-length number of at most four bytes.
    bool VarLen(uint32_t& value)
    {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b;
            if (!Byte(b))
                return false;
            // Each byte adds seven low bits: 0x81 0x00 gives (1 << 7) | 0 = 128.
            value = (value << 7) | (b & 0x7F);
            if (!(b & 0x80))
                return true;
        }
        // A fourth byte that still has its continuation bit set makes the number too long.
        return false;
    }

    // Advances only when n bytes remain; comparing sizes avoids forming a pointer past the end.
    bool Skip(uint32_t n, const uint8_t** start = nullptr)
    {
        if (static_cast<size_t>(m_end - m_p) < n)
            return false;
        if (start)
            *start = m_p;
        m_p += n;
        return true;
    }

private:
    const uint8_t* m_p;
    const uint8_t* m_end;
};

// Appends one track's channel events and tempo changes with absolute ticks, stopping at
// end-of-track or at the end of the chunk. endTick receives the last tick reached, including the
// delta before end-of-track. On a failure the lists may hold part of the track; ParseMidiFile then
// returns without using them.
int ParseTrack(const uint8_t* data, size_t size, uint32_t track, std::vector<RawEvent>& events,
               std::vector<TempoChange>& tempos, uint64_t& endTick)
{
    TrackReader r(data, size);
    uint64_t tick = 0;
    // The last channel status, reused when a message begins with a data byte; 0 means there is
    // none yet.
    uint8_t running = 0;
    uint32_t seq = 0;
    while (!r.AtEnd()) {
        uint32_t delta;
        if (!r.VarLen(delta))
            return kMidiErrDamaged;
        tick += delta;
        if (tick > kMaxTick)
            return kMidiErrTooLarge;
        uint8_t b;
        if (!r.Byte(b))
            return kMidiErrDamaged;
        if (b == 0xFF) {
            uint8_t type;
            uint32_t len;
            const uint8_t* meta = nullptr;
            if (!r.Byte(type) || !r.VarLen(len) || !r.Skip(len, &meta))
                return kMidiErrDamaged;
            // Only a three-byte tempo is taken. It gives microseconds per quarter note,
            // big-endian: 07 A1 20 is 500000.
            if (type == 0x51 && len == 3)
                tempos.push_back({tick, track, seq++, (uint32_t{meta[0]} << 16) | (uint32_t{meta[1]} << 8) | meta[2]});
            // End of track stops reading even when bytes follow it in the chunk.
            if (type == 0x2F)
                break;
            continue;
        }
        if (b == 0xF0 || b == 0xF7) {
            uint32_t len;
            if (!r.VarLen(len) || !r.Skip(len))
                return kMidiErrDamaged;
            // System exclusive cancels running status, so a bare data byte after it counts as
            // damage.
            running = 0;
            continue;
        }
        if (b > 0xF0)
            return kMidiErrDamaged;  // system common and real-time bytes have no place in a file

        uint8_t status = running;
        uint8_t first;
        if (b & 0x80) {
            status = b;
            running = b;
            if (!r.Byte(first))
                return kMidiErrDamaged;
        } else {
            if (!status)
                return kMidiErrDamaged;  // a data byte without any status before it
            first = b;
        }
        uint8_t second = 0;
        // Program change and channel pressure carry one data byte; every other kind reads a
        // second.
        const uint8_t kind = status & 0xF0;
        if (kind != 0xC0 && kind != 0xD0 && !r.Byte(second))
            return kMidiErrDamaged;
        // Data bytes must have the high bit clear; a status byte in their place counts as damage.
        if ((first | second) & 0x80)
            return kMidiErrDamaged;
        // The limit counts events over all tracks, since every track appends to the same list.
        if (events.size() >= kMaxMidiEvents)
            return kMidiErrTooLarge;
        events.push_back({tick, track, seq++, status, first, second});
    }
    endTick = tick;
    return 0;
}

} // namespace

int ParseMidiFile(std::span<const uint8_t> bytes, MidiSong& song)
{
    // The song is reset first, so every early return leaves it empty.
    song = MidiSong{};
    if (bytes.size() > kMaxMidiFileBytes)
        return kMidiErrTooLarge;
    // The header needs 14 bytes: the tag, the length and three 16-bit fields.
    if (bytes.size() < 14 || std::equal(bytes.begin(), bytes.begin() + 4, "MThd") == false)
        return kMidiErrFormat;
    const uint32_t headerLen = ReadBE32(bytes.data() + 4);
    // Header bytes beyond six are skipped but must lie inside the file; the size is at least 14
    // here, so the subtraction cannot wrap.
    if (headerLen < 6 || headerLen > bytes.size() - 8)
        return kMidiErrFormat;
    const uint16_t format = ReadBE16(bytes.data() + 8);
    const uint16_t trackCount = ReadBE16(bytes.data() + 10);
    const uint16_t division = ReadBE16(bytes.data() + 12);
    if (format > 2 || trackCount == 0 || division == 0)
        return kMidiErrFormat;

    // Microseconds per tick come from the tempo (ticks per quarter note) or from the SMPTE
    // frame rate and the ticks per frame.
    double usPerTickFixed = 0.0;
    // A set high bit means SMPTE timing. For example, 0xE728 has a high byte of -25, so 25 fps,
    // and 40 ticks per frame, which gives 1e6 / 1000 = 1000 µs per tick.
    if (division & 0x8000) {
        const int fps = -static_cast<int8_t>(division >> 8);
        const int ticksPerFrame = division & 0xFF;
        if (fps <= 0 || ticksPerFrame == 0)
            return kMidiErrFormat;
        // A rate of 29 stands for drop-frame 29.97.
        usPerTickFixed = 1e6 / ((fps == 29 ? 29.97 : fps) * ticksPerFrame);
    }

    std::vector<RawEvent> raw;
    std::vector<TempoChange> tempos;
    uint64_t endTick = 0;
    std::vector<uint64_t> trackEnds;
    size_t pos = 8 + size_t{headerLen};
    uint32_t tracksRead = 0;
    // The walk goes on until the header's track count is met or fewer than 8 bytes remain. A file
    // with fewer tracks than declared is accepted as long as it has at least one.
    while (tracksRead < trackCount && bytes.size() - pos >= 8) {
        const uint8_t* chunk = bytes.data() + pos;
        const uint32_t len = ReadBE32(chunk + 4);
        // pos never passes the end here, so this subtraction cannot wrap either; a chunk that
        // reaches past the file counts as damage.
        if (len > bytes.size() - pos - 8)
            return kMidiErrDamaged;
        if (std::equal(chunk, chunk + 4, "MTrk")) {
            uint64_t trackEnd = 0;
            // Only MTrk chunks are numbered, so the track index matches its place in trackEnds and
            // in offset.
            const int rc = ParseTrack(chunk + 8, len, tracksRead, raw, tempos, trackEnd);
            if (rc != 0)
                return rc;
            endTick = std::max(endTick, trackEnd);
            trackEnds.push_back(trackEnd);
            ++tracksRead;
        }
        pos += 8 + size_t{len};
    }
    if (tracksRead == 0)
        return kMidiErrFormat;

    // Format 2 tracks are independent sequences; they play one after the other.
    if (format == 2 && tracksRead > 1) {
        // Each track starts where the one before it ended.
        std::vector<uint64_t> offset(tracksRead, 0);
        // For example, with track ends of 100 and 50 ticks, track 1 is moved by 100 and the song
        // ends at 150.
        for (uint32_t t = 1; t < tracksRead; ++t)
            offset[t] = offset[t - 1] + trackEnds[t - 1];
        for (RawEvent& e : raw)
            e.tick += offset[e.track];
        for (TempoChange& t : tempos)
            t.tick += offset[t.track];
        endTick = offset[tracksRead - 1] + trackEnds[tracksRead - 1];
    }

    // Events on the same tick go by track and then by their order in the track, so their order
    // comes from the file; std::sort alone is not stable.
    auto byTime = [](const auto& a, const auto& b) {
        if (a.tick != b.tick)
            return a.tick < b.tick;
        if (a.track != b.track)
            return a.track < b.track;
        return a.seq < b.seq;
    };
    std::sort(raw.begin(), raw.end(), byTime);
    std::sort(tempos.begin(), tempos.end(), byTime);

    // Tick to milliseconds through the tempo map.
    size_t nextTempo = 0;
    // The tempo-map state only moves forward, so toMs must get ticks that never decrease. That
    // holds here: the events are sorted, and the final call uses a tick at least as large as the
    // last event's.
    uint64_t segmentTick = 0;
    double segmentUs = 0.0;
    uint32_t tempo = kDefaultTempo;
    auto toMs = [&](uint64_t tick, uint32_t& ms) {
        double us;
        if (usPerTickFixed > 0.0) {
            us = static_cast<double>(tick) * usPerTickFixed;
        } else {
            while (nextTempo < tempos.size() && tempos[nextTempo].tick <= tick) {
                // Adds the time up to each tempo change at the tempo before it; a change on the
                // event's own tick already applies. For example, with division 480 and a change to
                // 250000 at tick 960, the first segment is 1,000,000 µs, and tick 1440 lands at
                // 1,250,000 µs, which is 1250 ms.
                segmentUs += static_cast<double>(tempos[nextTempo].tick - segmentTick) * tempo / division;
                segmentTick = tempos[nextTempo].tick;
                tempo = tempos[nextTempo].usPerQuarter;
                ++nextTempo;
            }
            us = segmentUs + static_cast<double>(tick - segmentTick) * tempo / division;
        }
        // The time is rounded down to whole milliseconds. Anything past 32 bits of milliseconds,
        // about 49.7 days, fails the song as too large.
        const double msValue = std::floor(us / 1000.0);
        if (!(msValue <= std::numeric_limits<uint32_t>::max()))
            return false;
        ms = static_cast<uint32_t>(msValue);
        return true;
    };

    MidiSong out;
    out.events.reserve(raw.size());
    for (const RawEvent& e : raw) {
        MidiEvent m;
        if (!toMs(e.tick, m.timeMs))
            return kMidiErrTooLarge;
        m.status = e.status;
        m.data1 = e.data1;
        m.data2 = e.data2;
        out.events.push_back(m);
    }
    // lengthMs is the time of the latest track end, and never earlier than the last event.
    if (!toMs(std::max(endTick, raw.empty() ? uint64_t{0} : raw.back().tick), out.lengthMs))
        return kMidiErrTooLarge;
    // The song is assigned only after every time has converted, so a late failure still leaves it
    // empty.
    song = std::move(out);
    return 0;
}

int LoadMidiFile(const std::filesystem::path& path, MidiSong& song)
{
    // The song is reset here too, because the open failures return before ParseMidiFile would
    // reset it.
    song = MidiSong{};
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return kMidiErrOpen;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec)
        return kMidiErrOpen;
    // The size is checked before anything is read, so an oversized file is refused without
    // allocating its bytes.
    if (size > kMaxMidiFileBytes)
        return kMidiErrTooLarge;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return kMidiErrOpen;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // An empty file skips the read and then fails in ParseMidiFile as too short for a header.
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return kMidiErrOpen;
    return ParseMidiFile(bytes, song);
}

// Replays events up to and including timeMs, counting overlapping note-ons per channel and key. A
// key stays down until as many releases have come, and the result merges all sixteen channels.
std::bitset<128> NotesSoundingAt(const MidiSong& song, uint32_t timeMs)
{
    // Count the holds of each key over the sixteen channels.
    uint8_t held[16][128] = {};
    for (const MidiEvent& e : song.events) {
        // The events are in time order, so the first later one ends the scan.
        if (e.timeMs > timeMs)
            break;
        const uint8_t kind = e.status & 0xF0;
        uint8_t& count = held[e.status & 0x0F][e.data1];
        // A note-on with velocity 0 counts as a release; counts stop at 255 and never drop below
        // 0.
        if (kind == 0x90 && e.data2 > 0) {
            if (count < 255)
                ++count;
        } else if (kind == 0x80 || kind == 0x90) {
            if (count > 0)
                --count;
        } else if (kind == 0xB0 && (e.data1 == 120 || e.data1 == 123)) {
            // Controllers 120 and 123, all sound off and all notes off, release every key of the
            // channel.
            std::fill(std::begin(held[e.status & 0x0F]), std::end(held[e.status & 0x0F]), uint8_t{0});
        }
    }
    std::bitset<128> keys;
    for (int ch = 0; ch < 16; ++ch)
        for (int k = 0; k < 128; ++k)
            if (held[ch][k])
                keys.set(static_cast<size_t>(k));
    return keys;
}
