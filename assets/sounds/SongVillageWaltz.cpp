// A folk waltz in A minor: oom-pah-pah of bass and guitar, the tune on the accordion, a middle
// section in C major on the violin, the tune again on both, and a short tag.
#include "Songs.h"

using namespace music;

Song ComposeVillageWaltz()
{
    Song song;
    song.strTitle = "Village Waltz";
    song.nBeatsPerBar = 3;
    song.nKeySharps = 0;
    song.bMinor = true;
    song.arrTempo = {{0, 138.0}};
    // In three time the final notes ring on one and a half beats.
    song.nTailTicks = kPpq * 3 / 2;
    // A bar is three beats here.
    const int64_t nBar = song.BarTicks();

    Harmony harmony;
    harmony.AddBars("Am | E7", nBar);                                                      // 0-1 intro
    harmony.AddBars("Am | Am | Dm | Dm | G | G | C | E7 | Am | Am | Dm | Dm | E7 | E7 | Am | Am", nBar);  // 2-17
    harmony.AddBars("C | C | F | F | G7 | G7 | C | C | F | G | Em | Am | Dm | G7 | C | E7", nBar);      // 18-33
    harmony.AddBars("Am | Am | Dm | Dm | F | E7 | Am | Am", nBar);                         // 34-41
    // Bars 0 to 44 in all; the tag's last bar is the closing Am.
    harmony.AddBars("Dm | E7 | Am", nBar);                                                 // 42-44 tag
    const Scale scale{9, true};
    const int64_t nLastBar = 44 * nBar;
    // The held end: the close of bar 44 plus three beats.
    const int64_t nEnd = nLastBar + nBar + 3 * kPpq;

    Rng rng(0x3A1742u);

    // The tune from bar 2 (index 0 here is bar 2).
    const std::vector<MelodyBar> arrBars = {
        // A (bars 2-17)
        {"h q", 76}, {"q. e q", 77}, {"q q q", 74}, {"h.", 74, 2},
        {"h q", 74}, {"q. e q", 71}, {"q q q", 72}, {"h.", 70, 8},
        {"", 76, -1, 0}, {"", 77, -1, 1}, {"", 74, -1, 2}, {"q q q", 72},
        {"q. e q", 71}, {"q q q", 74}, {"h.", 69, 9}, {"-h q", 72},
        // B in C major (bars 18-33)
        {"h q", 76}, {"q. e q", 79}, {"q q q", 81}, {"h.", 81, 9},
        {"h q", 79}, {"q. e q", 77}, {"q q q", 76}, {"h.", 72, 0},
        {"q. e q", 77}, {"q q q", 79}, {"h q", 79}, {"q. e q", 76},
        {"q q q", 77}, {"q q q", 74}, {"h.", 72, 0}, {"-h q", 76},
        // A again (bars 34-41)
        {"", 76, -1, 0}, {"", 77, -1, 1}, {"", 74, -1, 2}, {"", 74, 2, 3},
        {"q q q", 77}, {"q. e q", 76}, {"h.", 69, 9}, {"-h q", 72},
        // tag (bars 42-44)
        {"h q", 74}, {"q q q", 71}, {"h.", 69, 9},
    };
    MelodyStyle style;
    style.nLo = 64;
    style.nHi = 86;
    style.nVelocity = 80;
    style.fLeapChance = 0.25;
    style.fLegato = 0.92;
    // A strong beat every three beats, once per waltz bar.
    style.nStrongEvery = 3;
    // One tune for the whole song, starting at bar 2; the accordion and violin each take parts of
    // it below.
    std::vector<Note> arrTune = MakeMelody(arrBars, 2 * nBar, nBar, harmony, scale, style, 76, rng);
    Shape(arrTune, 4 * nBar, 12, 4, rng);

    Instrument accordion;
    accordion.strName = "Accordion";
    accordion.nChannel = 0;
    accordion.nProgram = 21;
    accordion.nVolume = 82;
    accordion.nPan = 56;
    accordion.nReverb = 40;
    // The accordion plays A (its notes start at bar 2) and from bar 34 to the end; the violin
    // takes the C major middle, bars 18 to 33.
    accordion.arrNotes = Slice(arrTune, 0, 18 * nBar);
    for (const Note& n : Slice(arrTune, 34 * nBar, nEnd))
        accordion.arrNotes.push_back(n);

    Instrument violin;
    violin.strName = "Violin";
    violin.nChannel = 1;
    violin.nProgram = 40;
    violin.nVolume = 90;
    violin.nPan = 76;
    violin.nReverb = 56;
    violin.arrNotes = Slice(arrTune, 18 * nBar, 34 * nBar);
    // In the return the violin joins an octave lower, under the accordion.
    for (Note n : Slice(arrTune, 34 * nBar, nEnd))
    {
        // The octave drop happens only if the note stays at or above 55; otherwise it doubles the
        // accordion at the same pitch.
        if (n.nPitch - 12 >= 55)
            n.nPitch -= 12;
        n.nVelocity -= 10;
        violin.arrNotes.push_back(n);
    }

    // Oom: the bass on beat one, root and fifth by turns; pah-pah: short guitar chords.
    Instrument bass;
    bass.strName = "Bass";
    bass.nChannel = 2;
    bass.nProgram = 32;
    bass.nVolume = 96;
    bass.nPan = 64;
    bass.nReverb = 30;
    Instrument guitar;
    guitar.strName = "Guitar";
    guitar.nChannel = 3;
    guitar.nProgram = 24;
    guitar.nVolume = 80;
    guitar.nPan = 88;
    guitar.nReverb = 40;
    int nBass = 45;
    std::vector<int> arrChord;
    // Uses <= so that the final bar is reached and handled by the branch that breaks.
    for (int64_t nBarStart = 0; nBarStart <= nLastBar; nBarStart += nBar)
    {
        const Chord& chord = harmony.At(nBarStart);
        const int64_t nIndex = nBarStart / nBar;
        // Chords are compared by pitch classes, so a repeated chord counts as the same even when
        // the next bar's harmony object differs.
        const bool bSameAsBefore = nBarStart > 0 && harmony.At(nBarStart - nBar).PitchClasses() == chord.PitchClasses();
        int p = BassNote(chord, 33, 47, nBass);
        // The second bar of a repeated chord, on an odd index, plays the fifth instead: for Am at
        // bars 2 and 3 with nBass 45, the search starts at 52 (E), which is a chord tone, and
        // drops to 40 because 52 is above 47.
        if (bSameAsBefore && nIndex % 2 == 1)
        {
            p = nBass + 7;
            while (!chord.Has(p))
                --p;
            if (p > 47)
                p -= 12;
        }
        else
            nBass = p;
        // Three guitar notes between 55 and 67, voiced from the previous bar's chord.
        arrChord = Voice(chord, 3, 55, 67, arrChord, 61);
        if (nBarStart == nLastBar)
        {
            // The final chord: bass held a bar and the guitar rolled upwards, 30 ticks per string.
            bass.Add(nBarStart, nBar, p, 80);
            for (size_t k = 0; k < arrChord.size(); ++k)
                guitar.Add(nBarStart + int64_t(k) * 30, nBar, arrChord[k], 64);
            break;
        }
        // The "oom" lasts 0.9 of a beat on beat one.
        bass.Add(nBarStart, kPpq * 9 / 10, p, 82 + rng.Range(-4, 4));
        // The "pah-pah" on beats two and three: each chord is strummed 8 ticks per note, half a
        // beat long, the first a little louder.
        for (int nBeat = 1; nBeat < 3; ++nBeat)
            for (size_t k = 0; k < arrChord.size(); ++k)
                guitar.Add(nBarStart + nBeat * kPpq + int64_t(k) * 8, kPpq / 2, arrChord[k],
                           (nBeat == 1 ? 62 : 54) + rng.Range(-3, 3));
    }

    for (Instrument* inst : {&accordion, &violin, &bass, &guitar})
        HoldFrom(*inst, nLastBar, nEnd);

    song.arrInstruments = {accordion, violin, bass, guitar};
    // Slows from bar 42, the start of the tag, to one beat into the final bar.
    song.Ritardando(42 * nBar, nLastBar + kPpq, 0.7);
    song.FitLength(kSongSeconds);
    return song;
}
