// A baroque-like air in D major: a stately descending bass, the tune first on the harpsichord,
// then on the violin over running harpsichord figures and held strings, a falling sequence
// through the circle of fifths, and a close with a cadential trill.
#include "Songs.h"

#include <algorithm>

using namespace music;

Song ComposeCourtyardAir()
{
    Song song;
    song.strTitle = "Courtyard Air";
    song.nBeatsPerBar = 4;
    song.nKeySharps = 2;
    song.arrTempo = {{0, 104.0}};
    song.nTailTicks = kPpq;
    const int64_t nBar = song.BarTicks();

    const char* szGround = "D | A/C# | Bm | F#m/A | G | D/F# | Em A | D";
    Harmony harmony;
    harmony.AddBars(szGround, nBar);                                   // 0-7 A
    harmony.AddBars(szGround, nBar);                                   // 8-15 A'
    harmony.AddBars("Bm | Em | A | D | G | C#dim | F#7 | Bm", nBar);  // 16-23 sequence
    harmony.AddBars("G A | D/A A7 | D", nBar);                         // 24-26 close
    const Scale scale{2, false};
    const int64_t nLastBar = 26 * nBar;
    const int64_t nEnd = nLastBar + nBar + 2 * kPpq;

    Rng rng(0xC0A7A1u);

    // The tune over all 27 bars; the harpsichord plays bars 0-7, the violin the rest.
    const std::vector<MelodyBar> arrBars = {
        // A
        {"q e e q q", 74}, {"e e e e h", 76}, {"q e e q q", 78}, {"e e e e h", 76},
        {"q. e e e q", 79}, {"q e e h", 74}, {"e e e e q q", 76}, {"h. -q", 74, 2},
        // A': the opening again, then new turns
        {"", 74, -1, 0}, {"", 76, -1, 1}, {"e e q e e q", 79}, {"q. e h", 78},
        {"e e e e q q", 81}, {"q e e h", 78}, {"q q e e q", 76}, {"h. -q", 74, 2},
        // the falling sequence: one figure, a step lower each bar
        {"q e e e e q", 78}, {"", 76, -1, 16, -1}, {"", 74, -1, 16, -2}, {"q e e h", 74},
        {"e e e e q q", 76}, {"q e e q q", 79}, {"e e e e h", 81}, {"h. -q", 78, 11},
        // close
        {"q q q q", 76}, {"h h", 74}, {"w", 74, 2},
    };
    MelodyStyle style;
    style.nLo = 62;
    style.nHi = 84;
    style.nVelocity = 78;
    style.fLeapChance = 0.2;
    style.fLegato = 0.9;
    std::vector<Note> arrTune = MakeMelody(arrBars, 0, nBar, harmony, scale, style, 74, rng);
    Shape(arrTune, 4 * nBar, 10, 3, rng);

    // A cadential trill on the last note over the dominant: upper note first, in sixteenths.
    for (size_t i = 0; i < arrTune.size(); ++i)
    {
        const Note n = arrTune[i];
        if (n.nStart != 25 * nBar + 2 * kPpq)
            continue;
        const std::vector<int> arrCs = ChordScale(scale, harmony.At(n.nStart));
        int nUpper = n.nPitch + 1;
        while (std::find(arrCs.begin(), arrCs.end(), nUpper % 12) == arrCs.end())
            ++nUpper;
        arrTune.erase(arrTune.begin() + std::ptrdiff_t(i));
        const int64_t nStep = kPpq / 4;
        for (int k = 0; k < 8; ++k)
        {
            const bool bLast = k >= 6;
            const int p = bLast ? n.nPitch : (k % 2 == 0 ? nUpper : n.nPitch);
            arrTune.push_back(Note{n.nStart + k * nStep, nStep, p, n.nVelocity - (k % 2) * 6});
        }
        break;
    }

    Instrument harpsichord;
    harpsichord.strName = "Harpsichord";
    harpsichord.nChannel = 0;
    harpsichord.nProgram = 6;
    harpsichord.nVolume = 72;
    harpsichord.nPan = 48;
    harpsichord.nReverb = 50;
    harpsichord.arrNotes = Slice(arrTune, 0, 8 * nBar);

    Instrument violin;
    violin.strName = "Violin";
    violin.nChannel = 1;
    violin.nProgram = 40;
    violin.nVolume = 86;
    violin.nPan = 80;
    violin.nReverb = 60;
    violin.arrNotes = Slice(arrTune, 8 * nBar, nEnd);
    for (Note& n : violin.arrNotes)
        n.nLength = std::max<int64_t>(n.nLength, n.nLength * 105 / 90);

    // Harpsichord accompaniment: chords on beats one and three under its own tune, then running
    // sixteenths (low, middle, high, middle) under the violin.
    std::vector<int> arrVoicing;
    for (const ChordSpan& span : harmony.Spans())
    {
        arrVoicing = Voice(span.chord, 3, 50, 69, arrVoicing, 60);
        if (span.nStart < 8 * nBar)
        {
            for (int64_t t = span.nStart; t < span.nEnd; t += 2 * kPpq)
                for (size_t k = 0; k < 3; ++k)
                    harpsichord.Add(t + int64_t(k) * 12, kPpq, arrVoicing[k], 58 - int(k) * 2);
        }
        else if (span.nStart < nLastBar)
        {
            const int arrFigure[4] = {arrVoicing[0], arrVoicing[1], arrVoicing[2], arrVoicing[1]};
            int i = 0;
            for (int64_t t = span.nStart; t < span.nEnd; t += kPpq / 4, ++i)
                harpsichord.Add(t, kPpq / 4, arrFigure[i % 4], (i % 4 == 0 ? 54 : 46) + rng.Range(-3, 3));
        }
        else
        {
            for (size_t k = 0; k < 3; ++k)
                harpsichord.Add(span.nStart + int64_t(k) * 40, nBar, arrVoicing[k], 60);
        }
    }

    // Cello: half notes in A, then walking quarters (bass, fifth above), half notes in the close.
    Instrument cello;
    cello.strName = "Cello";
    cello.nChannel = 2;
    cello.nProgram = 42;
    cello.nVolume = 88;
    cello.nPan = 40;
    cello.nReverb = 50;
    int nBass = 50;
    for (int64_t t = 0; t < nLastBar + nBar; t += kPpq)
    {
        const Chord& chord = harmony.At(t);
        const bool bWalking = t >= 8 * nBar && t < 24 * nBar;
        const int64_t nBeat = (t % nBar) / kPpq;
        if (!bWalking && nBeat % 2 != 0)
            continue;
        int p = BassNote(chord, 38, 52, nBass);
        if (bWalking && nBeat % 2 == 1)
        {
            p = nBass + 7;
            while (!chord.Has(p))
                --p;
        }
        else
            nBass = p;
        const int64_t nLen = t >= nLastBar ? nBar : (bWalking ? kPpq * 9 / 10 : 2 * kPpq - 30);
        cello.Add(t, nLen, p, (nBeat == 0 ? 74 : 66) + rng.Range(-3, 3));
        if (t >= nLastBar)
            break;
    }

    // Strings hold the harmony softly under the violin.
    Instrument strings;
    strings.strName = "Strings";
    strings.nChannel = 3;
    strings.nProgram = 48;
    strings.nVolume = 50;
    strings.nPan = 64;
    strings.nReverb = 80;
    std::vector<int> arrPad;
    for (const ChordSpan& span : harmony.Spans())
    {
        if (span.nStart < 8 * nBar)
            continue;
        arrPad = Voice(span.chord, 3, 55, 72, arrPad, 64);
        for (int p : arrPad)
            strings.Add(span.nStart, span.nEnd - span.nStart, p, 44);
    }

    for (Instrument* inst : {&harpsichord, &violin, &cello, &strings})
        HoldFrom(*inst, nLastBar, nEnd);

    song.arrInstruments = {harpsichord, violin, cello, strings};
    song.Ritardando(24 * nBar, nLastBar + 2 * kPpq, 0.72);
    song.FitLength(kSongSeconds);
    return song;
}
