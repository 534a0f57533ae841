// Calm piano music in F major: a broken-chord left hand under a singing right hand, in the
// form intro, A, A', B, A'' and a plagal close.
#include "Songs.h"

using namespace music;

Song ComposeQuietEvening()
{
    Song song;
    song.strTitle = "Quiet Evening";
    song.nBeatsPerBar = 4;
    song.nKeySharps = -1;
    song.arrTempo = {{0, 72.0}};
    song.nTailTicks = kPpq;
    const int64_t nBar = song.BarTicks();

    Harmony harmony;
    harmony.AddBars("F", nBar);                           // 0 intro
    harmony.AddBars("F | Dm | Bb | C", nBar);             // 1-4 A
    harmony.AddBars("F | Dm | Gm C7 | F", nBar);          // 5-8 A'
    harmony.AddBars("Dm | Am | Bb F/A | Gm7 C", nBar);    // 9-12 B
    harmony.AddBars("F/A | Bb | Gm7 C7 | F", nBar);       // 13-16 A''
    harmony.AddBars("Bb Bbm | F", nBar);                  // 17-18 close
    const Scale scale{5, false};
    const int64_t nLastBar = 18 * nBar;
    const int64_t nEnd = nLastBar + nBar + 2 * kPpq;

    Rng rng(0x51E7E5u);

    // Right hand: the melody, from bar 1.
    const std::vector<MelodyBar> arrBars = {
        {"q. e q q", 69},      {"h q q", 72},          {"q. e q q", 74},   {"h. -q", 72, 7},
        {"", 69, -1, 0},       {"", 72, -1, 1},        {"q q e e q", 70},  {"h. -q", 65, 5},
        {"e e q q q", 74},     {"h q q", 76},          {"e e q q q", 77},  {"q q h", 74, 4},
        {"", 72, -1, 0},       {"", 74, -1, 1},        {"q q e e q", 70},  {"h. -q", 67, 5},
        {"h h", 74, 1},        {"w", 72, 0},
    };
    MelodyStyle style;
    style.nLo = 62;
    style.nHi = 81;
    style.nVelocity = 86;
    style.fLeapChance = 0.15;
    style.fLegato = 1.0;
    Instrument rh;
    rh.strName = "Piano right hand";
    rh.nChannel = 0;
    rh.nProgram = 0;
    rh.nVolume = 120;
    rh.nPan = 72;
    rh.nReverb = 64;
    rh.arrNotes = MakeMelody(arrBars, nBar, nBar, harmony, scale, style, 69, rng);
    Shape(rh.arrNotes, 4 * nBar, 12, 3, rng);

    // In B and A'' a second voice sings a third to a sixth under each note on the beat.
    std::vector<Note> arrInner;
    for (const Note& n : rh.arrNotes)
    {
        if (n.nStart < 9 * nBar || n.nStart >= nLastBar || n.nStart % kPpq != 0)
            continue;
        const Chord& chord = harmony.At(n.nStart);
        for (int p = n.nPitch - 3; p >= n.nPitch - 9; --p)
            if (chord.Has(p))
            {
                arrInner.push_back(Note{n.nStart, n.nLength, p, n.nVelocity - 14});
                break;
            }
    }
    rh.arrNotes.insert(rh.arrNotes.end(), arrInner.begin(), arrInner.end());
    // The last chord under the melody's final note.
    for (int p : {65, 69})
        rh.Add(nLastBar + kPpq / 6, nBar, p, 64);

    // Left hand: bass, fifth, tenth, fifth in eighths for each chord.
    Instrument lh;
    lh.strName = "Piano left hand";
    lh.nChannel = 1;
    lh.nProgram = 0;
    lh.nVolume = 112;
    lh.nPan = 56;
    lh.nReverb = 64;
    int nBass = 41;
    for (const ChordSpan& span : harmony.Spans())
    {
        const Chord& chord = span.chord;
        nBass = BassNote(chord, 38, 50, nBass);
        int nFifth = nBass + 7;
        while (!chord.Has(nFifth))
            ++nFifth;
        // Above them the third, or the next chord tone that doubles neither.
        int nTenthPc = chord.Tone(0);
        for (size_t k : {1u, 2u, 3u, 0u})
        {
            const int pc = chord.Tone(k);
            if (pc != chord.BassPc() && pc != nFifth % 12)
            {
                nTenthPc = pc;
                break;
            }
        }
        int nTenth = nFifth + 3;
        while (nTenth % 12 != nTenthPc)
            ++nTenth;
        if (span.nStart >= nLastBar)
        {
            // The last chord rolled upwards and held.
            const int arrRoll[] = {nBass - 12 >= 29 ? nBass - 12 : nBass, nBass, nFifth, nTenth};
            for (int i = 0; i < 4; ++i)
                lh.Add(span.nStart + i * kPpq / 12, nBar, arrRoll[i], 62 - 3 * i);
            continue;
        }
        const int arrPattern[4] = {nBass, nFifth, nTenth, nFifth};
        int i = 0;
        for (int64_t t = span.nStart; t < span.nEnd; t += kPpq / 2, ++i)
            lh.Add(t, kPpq / 2, arrPattern[i % 4], i % 4 == 0 ? 68 : 58 + rng.Range(-3, 3));
    }
    Shape(lh.arrNotes, 4 * nBar, 8, 0, rng);

    HoldFrom(rh, nLastBar, nEnd);
    HoldFrom(lh, nLastBar, nEnd);
    PedalByHarmony(rh, harmony, 0, nEnd);
    PedalByHarmony(lh, harmony, 0, nEnd);

    song.arrInstruments = {rh, lh};
    song.Ritardando(17 * nBar, nLastBar + 2 * kPpq, 0.7);
    song.FitLength(kSongSeconds);
    return song;
}
