/*
 * Helpers that edit note and control lists in place or copy part of one: they stretch the notes
 * starting in a window so that all end together, add sustain-pedal events around each chord
 * change, and copy the notes that start inside a time window.
 */
#include "Songs.h"

namespace music
{

void HoldFrom(Instrument& inst, int64_t nFrom, int64_t nUntil)
{
    // Only notes starting in [nFrom, nUntil) are stretched; a note that already ends later is
    // shortened to nUntil.
    for (Note& n : inst.arrNotes)
        if (n.nStart >= nFrom && n.nStart < nUntil)
            n.nLength = nUntil - n.nStart;
}

void PedalByHarmony(Instrument& inst, const Harmony& harmony, int64_t nFrom, int64_t nTo)
{
    for (const ChordSpan& span : harmony.Spans())
    {
        if (span.nStart < nFrom || span.nStart >= nTo)
            continue;
        // Controller 64 goes to 0 at each change that starts inside [nFrom, nTo), then to 127 an
        // eighth of a beat later, and a last 0 at nTo follows the loop.
        inst.arrControls.push_back(Control{span.nStart, 64, 0, false});
        inst.arrControls.push_back(Control{span.nStart + kPpq / 8, 64, 127, true});
    }
    inst.arrControls.push_back(Control{nTo, 64, 0, true});
}

std::vector<Note> Slice(const std::vector<Note>& arrNotes, int64_t nFrom, int64_t nTo)
{
    std::vector<Note> arr;
    for (const Note& n : arrNotes)
        if (n.nStart >= nFrom && n.nStart < nTo)
            arr.push_back(n);
    return arr;
}

} // namespace music
