// Builds standard MIDI files byte by byte for the tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

class MidiBuilder
{
public:
    using Bytes = std::vector<uint8_t>;

    // Adds an event after `delta` ticks: raw bytes as they stand in the track.
    MidiBuilder& Event(uint32_t delta, std::initializer_list<uint8_t> bytes)
    {
        VarLen(delta);
        m_track.insert(m_track.end(), bytes);
        return *this;
    }
    MidiBuilder& Tempo(uint32_t delta, uint32_t usPerQuarter)
    {
        return Event(delta, {0xFF, 0x51, 3, uint8_t(usPerQuarter >> 16), uint8_t(usPerQuarter >> 8), uint8_t(usPerQuarter)});
    }
    MidiBuilder& End(uint32_t delta = 0) { return Event(delta, {0xFF, 0x2F, 0}); }

    // Closes the track under construction and starts the next.
    MidiBuilder& NextTrack()
    {
        m_tracks.push_back(m_track);
        m_track.clear();
        return *this;
    }

    Bytes File(uint16_t format = 0, uint16_t division = 480)
    {
        if (!m_track.empty())
            NextTrack();
        Bytes b = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, uint8_t(format), uint8_t(m_tracks.size() >> 8),
                   uint8_t(m_tracks.size()), uint8_t(division >> 8), uint8_t(division)};
        for (const Bytes& t : m_tracks) {
            b.insert(b.end(), {'M', 'T', 'r', 'k'});
            for (int s = 24; s >= 0; s -= 8)
                b.push_back(uint8_t(t.size() >> s));
            b.insert(b.end(), t.begin(), t.end());
        }
        return b;
    }

private:
    void VarLen(uint32_t v)
    {
        uint8_t buf[5];
        int n = 0;
        buf[n++] = v & 0x7F;
        while (v >>= 7)
            buf[n++] = uint8_t(0x80 | (v & 0x7F));
        while (n)
            m_track.push_back(buf[--n]);
    }

    Bytes m_track;
    std::vector<Bytes> m_tracks;
};
