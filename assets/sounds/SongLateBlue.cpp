// A soft, swinging jazz song in B flat major: ii-V-I changes, electric piano comping,
// a walking bass, brushed-soft ride cymbal, a warm pad, and a lazy vibraphone melody.
#include "Songs.h"

#include <cmath>
#include <cstdlib>

using namespace music;

Song ComposeLateBlue()
{
    Song song;
    song.strTitle = "Late Blue";
    song.nBeatsPerBar = 4;
    song.nKeySharps = -2;
    song.arrTempo = {{0, 84.0}};
    // The final bar's notes ring on one beat past the end.
    song.nTailTicks = kPpq;
    const int64_t nBar = song.BarTicks();

    Harmony harmony;
    harmony.AddBars("Cm7 | F7", nBar);                                             // 0-1 intro
    harmony.AddBars("Bbmaj7 | Gm7 | Cm7 | F7 | Dm7 | G7 | Cm7 | F7", nBar);       // 2-9 A
    harmony.AddBars("Ebmaj7 | Ab7 | Dm7 | G7 | Cm7 | F7 | Bbmaj7 | Dm7 G7", nBar); // 10-17 B
    harmony.AddBars("Cm7 | F7 | Bb69", nBar);                                      // 18-20 close
    // Tonic pitch class 10, not minor, so B flat major.
    const Scale scale{10, false};
    // Bars 0 to 20 are laid down above, so bar 20 (Bb69) is the last chord.
    const int64_t nLastBar = 20 * nBar;
    // The held end: the close of bar 20 plus two beats, which HoldFrom stretches the final notes
    // to.
    const int64_t nEnd = nLastBar + nBar + 2 * kPpq;
    // Swung offbeats land at 0.64 of the beat instead of 0.5, as nLate below shows for the ride.
    const double fSwing = 0.64;

    // A fixed seed gives the same random touches, and so the same song, on every run.
    Rng rng(0x1A7EB1u);

    // The vibraphone's tune from bar 2, in two-bar breaths.
    const std::vector<MelodyBar> arrBars = {
        {"-q q e e q", 77}, {"h. -q", 74}, {"-e e e e q q", 75}, {"h -h", 72, 9},
        {"", 77, -1, 0}, {"", 74, -1, 1}, {"-q e e e e q", 79}, {"h. -q", 77, 0},
        {"q. e h", 79}, {"-q q q q", 77}, {"h. -q", 77}, {"-e e e e q q", 74},
        {"q. e h", 75}, {"-q q q q", 72}, {"w", 74, 2}, {"-h e e q", 77},
        {"q. e q q", 79}, {"h h", 77}, {"w", 72, 0},
    };
    MelodyStyle style;
    style.nLo = 65;
    style.nHi = 84;
    style.nVelocity = 70;
    style.fLeapChance = 0.3;
    style.fNeighbourChance = 0.4;
    style.fLegato = 0.9;
    Instrument vibes;
    vibes.strName = "Vibraphone";
    vibes.nChannel = 0;
    vibes.nProgram = 11;
    vibes.nVolume = 92;
    vibes.nPan = 76;
    vibes.nReverb = 70;
    // The tune starts at bar 2, just after the two-bar intro, beginning near pitch 77.
    vibes.arrNotes = MakeMelody(arrBars, 2 * nBar, nBar, harmony, scale, style, 77, rng);
    Swing(vibes.arrNotes, fSwing);
    Shape(vibes.arrNotes, 2 * nBar, 10, 4, rng);

    // Electric piano: a chord on each change and a short push on the "and" of two.
    Instrument piano;
    piano.strName = "Electric piano";
    piano.nChannel = 1;
    piano.nProgram = 4;
    piano.nVolume = 80;
    piano.nPan = 48;
    piano.nReverb = 60;
    piano.nChorus = 40;
    std::vector<int> arrVoicing;
    for (const ChordSpan& span : harmony.Spans())
    {
        // Each chord is voiced with the previous voicing passed in (empty for the first), so the
        // piano's voices move from chord to chord; four notes between 53 and 72.
        arrVoicing = Voice(span.chord, 4, 53, 72, arrVoicing, 63);
        const int64_t nLen = span.nEnd - span.nStart;
        // The final Bb69 is rolled upwards, each note 36 ticks after the one below, and held a
        // bar.
        if (span.nStart >= nLastBar)
        {
            for (size_t k = 0; k < arrVoicing.size(); ++k)
                piano.Add(span.nStart + int64_t(k) * 36, nBar, arrVoicing[k], 50);
            continue;
        }
        for (int p : arrVoicing)
            piano.Add(span.nStart, std::min<int64_t>(nLen, kPpq * 3 / 2), p, 52 + rng.Range(-3, 3));
        // The push comes only on changes a bar or longer that start on an even bar: bar 2 (Bbmaj7)
        // gets one, bar 3 (Gm7) does not, and the half-bar chords of bar 17 never do.
        if (nLen >= nBar && (span.nStart / nBar) % 2 == 0)
            for (int p : arrVoicing)
                piano.Add(span.nStart + kPpq * 3 / 2, kPpq / 2, p, 44 + rng.Range(-3, 3));
    }
    Swing(piano.arrNotes, fSwing);

    // Walking bass: the root on each change, then up through third and fifth or down through
    // seventh and fifth, whichever way the next root lies, and a half-step approach into it.
    Instrument bass;
    bass.strName = "Bass";
    bass.nChannel = 2;
    bass.nProgram = 32;
    bass.nVolume = 100;
    bass.nPan = 64;
    bass.nReverb = 36;
    const int nBassLo = 33;
    const int nBassHi = 52;
    int nPrev = 46;
    for (const ChordSpan& span : harmony.Spans())
    {
        const Chord& chord = span.chord;
        // The root is taken close to the previous bass note, within 33 to 52.
        const int nRoot = BassNote(chord, nBassLo, nBassHi, nPrev);
        // The last span is the final chord: a root no higher than 45, held a bar, and the loop
        // ends.
        if (span.nStart >= nLastBar)
        {
            bass.Add(span.nStart, nBar, BassNote(chord, nBassLo, 45, nRoot), 84);
            break;
        }
        // Four for a whole-bar chord, two for each chord of bar 17.
        const int nBeats = int((span.nEnd - span.nStart) / kPpq);
        // The chord at this span's end, which the line walks towards; for bar 19 it is the final
        // Bb69.
        const Chord& next = harmony.At(span.nEnd);
        const int nNext = BassNote(next, nBassLo, nBassHi, nRoot);
        std::vector<int> arrLine{nRoot};
        if (nBeats >= 4)
        {
            const int nThird = nRoot + chord.arrTones[1];
            const int nFifth = nRoot + chord.arrTones[2];
            // A chord of only three tones has no seventh, so the root an octave down takes its
            // place.
            const int nSeventhBelow = nRoot - 12 + (chord.arrTones.size() > 3 ? chord.arrTones[3] : 12);
            const int nFifthBelow = nRoot - 12 + chord.arrTones[2];
            // The line goes up when the next root is not lower and the fifth stays at or under 52,
            // and always when the fifth below would fall under 33.
            const bool bUp = (nNext >= nRoot && nFifth <= nBassHi) || nFifthBelow < nBassLo;
            arrLine.push_back(bUp ? nThird : nSeventhBelow);
            arrLine.push_back(bUp ? nFifth : nFifthBelow);
        }
        // For the two and four beat chords here this adds nothing; it only fills spans of three or
        // more than four beats.
        while (int(arrLine.size()) < nBeats - 1)
            arrLine.push_back(arrLine.back());
        if (nBeats >= 2)
        {
            const int nFrom = arrLine.back();
            const int nInto = BassNote(next, nBassLo, nBassHi, nFrom);
            // The half step next to the target that is nearer the last line note, below on a tie:
            // from 41 into 43, 44 is 3 away and 42 is 1, so 42.
            int nApproach = std::abs(nInto + 1 - nFrom) < std::abs(nInto - 1 - nFrom) ? nInto + 1 : nInto - 1;
            // An approach equal to the note before it would repeat that note, so it is mirrored to
            // the other side: from 44 into 43 gives 44, which becomes 42.
            if (nApproach == nFrom)
                nApproach = 2 * nInto - nApproach;
            arrLine.push_back(nApproach);
        }
        for (size_t k = 0; k < arrLine.size(); ++k)
            bass.Add(span.nStart + int64_t(k) * kPpq, kPpq * 9 / 10, arrLine[k], (k == 0 ? 80 : 72) + rng.Range(-4, 4));
        // The approach note becomes the reference for choosing the next root, so the line lands
        // near where it walked.
        nPrev = arrLine.back();
    }

    // A warm pad holds each chord very softly.
    Instrument pad;
    pad.strName = "Pad";
    pad.nChannel = 3;
    pad.nProgram = 89;
    pad.nVolume = 56;
    pad.nPan = 64;
    pad.nReverb = 90;
    pad.nChorus = 60;
    std::vector<int> arrPad;
    for (const ChordSpan& span : harmony.Spans())
    {
        // Three voices between 58 and 74, again led from the previous chord.
        arrPad = Voice(span.chord, 3, 58, 74, arrPad, 65);
        for (int p : arrPad)
            pad.Add(span.nStart, span.nEnd - span.nStart, p, 38);
    }

    // Drums, kept soft: ride "ding, ding-a" swing, hi-hat foot on two and four, a light kick.
    Instrument drums;
    drums.strName = "Drums";
    drums.nChannel = 9;
    drums.nProgram = 0;
    drums.nVolume = 70;
    drums.nPan = 64;
    drums.nReverb = 50;
    const int64_t nLate = std::llround(kPpq * fSwing);
    // Bars 0 to 19 get the pattern; the final bar gets only the held ride and kick below.
    for (int64_t nBarStart = 0; nBarStart < nLastBar; nBarStart += nBar)
    {
        for (int nBeat = 0; nBeat < 4; ++nBeat)
        {
            const int64_t t = nBarStart + nBeat * kPpq;
            // General MIDI note 51, the ride, on every beat, louder on two and four (beats 1 and 3
            // counting from zero).
            drums.Add(t, kPpq / 4, 51, (nBeat % 2 == 1 ? 50 : 42) + rng.Range(-4, 4));
            if (nBeat % 2 == 1)
            {
                // The swung "a" after two and four on the ride, with the pedal hi-hat (44) on the
                // beat itself.
                drums.Add(t + nLate, kPpq / 4, 51, 34 + rng.Range(-3, 3));
                drums.Add(t, kPpq / 4, 44, 40 + rng.Range(-3, 3));
            }
        }
        // The bass drum (35) only on beat one of even-numbered bars.
        if ((nBarStart / nBar) % 2 == 0)
            drums.Add(nBarStart, kPpq / 4, 35, 36);
        // In bars 3, 7, 11 and so on, a side stick (37) on the swung offbeat of beat four.
        if ((nBarStart / nBar) % 4 == 3)
            drums.Add(nBarStart + 3 * kPpq + nLate, kPpq / 4, 37, 30);
    }
    drums.Add(nLastBar, nBar, 51, 46);
    drums.Add(nLastBar, kPpq, 35, 40);

    // Drums are left out, so only the final ride and kick keep their own lengths.
    for (Instrument* inst : {&vibes, &piano, &bass, &pad})
        HoldFrom(*inst, nLastBar, nEnd);

    song.arrInstruments = {vibes, piano, bass, pad, drums};
    song.Ritardando(18 * nBar, nLastBar + kPpq, 0.72);
    // Scales the timing so that the last note of the song ends at kSongSeconds.
    song.FitLength(kSongSeconds);
    return song;
}
