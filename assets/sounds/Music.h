#pragma once

#include "Random.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A small toolkit for writing music: a song of instruments over a tempo map, chords and
// harmony, scales, voicings, and melodies grown from rhythms, chords and a contour.
namespace music
{

constexpr int kPpq = 480;  // ticks per quarter note

struct Note
{
    int64_t nStart = 0;
    int64_t nLength = 0;
    int nPitch = 60;
    int nVelocity = 80;
};

struct Control
{
    int64_t nTick = 0;
    int nNumber = 0;
    int nValue = 0;
    bool bLate = false;  // after the notes of its tick
};

struct Instrument
{
    std::string strName;
    int nChannel = 0;
    int nProgram = 0;  // General MIDI program, 0 based
    int nVolume = 100;
    int nPan = 64;
    int nReverb = 40;
    int nChorus = 0;
    std::vector<Note> arrNotes;
    std::vector<Control> arrControls;
    std::vector<std::pair<int64_t, int>> arrPrograms;  // later program changes (tick, program)

    void Add(int64_t nStart, int64_t nLength, int nPitch, int nVelocity)
    {
        arrNotes.push_back(Note{nStart, nLength, nPitch, nVelocity});
    }
};

struct TempoPoint
{
    int64_t nTick;
    double fBpm;
};

struct Song
{
    std::string strTitle;
    int nBeatsPerBar = 4;
    int nKeySharps = 0;  // negative for flats
    bool bMinor = false;
    std::vector<TempoPoint> arrTempo{{0, 100.0}};
    std::vector<Instrument> arrInstruments;
    int64_t nTailTicks = kPpq;  // silence after the last note, for the sound to die away

    int64_t BarTicks() const { return int64_t(nBeatsPerBar) * kPpq; }
    int64_t LastNoteEnd() const;
    int64_t EndTick() const { return LastNoteEnd() + nTailTicks; }
    double SecondsAt(int64_t nTick) const;
    // Slows down beat by beat from nFrom to nTo, reaching fFactor of the tempo at nFrom.
    void Ritardando(int64_t nFrom, int64_t nTo, double fFactor);
    // Scales every tempo so that the last note ends fSeconds after the start.
    void FitLength(double fSeconds);
};

std::vector<uint8_t> EncodeSong(const Song& song);

// Pitch classes: C = 0 ... B = 11.
struct Chord
{
    int nRoot = 0;
    std::vector<int> arrTones{0, 4, 7};  // semitones above the root, ascending, the first 0
    int nBass = -1;                      // pitch class of the bass when it is not the root

    bool Has(int nPc) const;
    int BassPc() const { return nBass >= 0 ? nBass : nRoot; }
    int Tone(size_t i) const { return (nRoot + arrTones[i % arrTones.size()]) % 12; }
    std::vector<int> PitchClasses() const;
};

// "F", "Dm", "Bb7", "Gm7", "Fmaj7", "Am7b5", "Bdim", "Csus4", "C6", "Ebmaj9", "C/E" ...
Chord ParseChord(std::string_view str);

struct ChordSpan
{
    int64_t nStart;
    int64_t nEnd;
    Chord chord;
};

class Harmony
{
public:
    // Appends bars written as "F | Dm | Bb C | F": the chords of one bar share it evenly, and
    // "." holds the chord before it for one more share ("Bb . . C": three beats and one).
    void AddBars(std::string_view strBars, int64_t nBarTicks);
    const Chord& At(int64_t nTick) const;
    const std::vector<ChordSpan>& Spans() const { return m_arrSpans; }
    int64_t End() const { return m_nEnd; }

private:
    std::vector<ChordSpan> m_arrSpans;
    int64_t m_nEnd = 0;
};

struct Scale
{
    int nTonic = 0;
    bool bMinor = false;
    std::vector<int> PitchClasses() const;
};

// The pitch classes a melody walks on over the chord: the scale, where a chord tone outside it
// replaces its scale neighbours a semitone away.
std::vector<int> ChordScale(const Scale& scale, const Chord& chord);

// The pitch of class nPc nearest nNear inside [nLo, nHi] (nNear's own class when none fits).
int NearestPitch(int nPc, int nNear, int nLo, int nHi);

// nCount notes of the chord in close position inside [nLo, nHi]: the one nearest arrPrev
// (same count) when given, else the one whose middle is nearest nCentre.
std::vector<int> Voice(const Chord& chord, int nCount, int nLo, int nHi, const std::vector<int>& arrPrev, int nCentre);

// A bass note of the chord (its bass pitch class) in [nLo, nHi] nearest nPrev.
int BassNote(const Chord& chord, int nLo, int nHi, int nPrev);

struct Beat
{
    double fAt;   // in beats from the bar's start
    double fLen;  // in beats
    bool bRest;
};

// Rhythms as note values: "w" 4 beats, "h" 2, "q" 1, "e" 1/2, "s" 1/4, "t" 1/3; a "." after
// one adds half; a "-" before one makes it a rest. "q. e -q q".
std::vector<Beat> ParseRhythm(std::string_view str);

struct MelodyBar
{
    std::string strRhythm;
    int nTarget = 72;      // the pitch the line leans towards in this bar
    int nCadencePc = -1;   // the bar's last note lands on this pitch class
    int nCopyOf = -1;      // an earlier bar (index) whose line is repeated, fitted to this bar's chords
    int nShift = 0;        // the copy moved by this many steps of the chord scale
};

struct MelodyStyle
{
    int nLo = 60;
    int nHi = 81;
    int nMaxLeap = 7;
    double fLeapChance = 0.2;     // a weak note leaps to a chord tone instead of stepping
    double fNeighbourChance = 0.35;
    int nVelocity = 80;
    double fLegato = 0.95;        // sounding share of each note's value
    int nStrongEvery = 2;         // beats between the notes that must be chord tones
};

// The melody of the bars, the first starting at nStart; nFirst is the pitch it starts near.
std::vector<Note> MakeMelody(const std::vector<MelodyBar>& arrBars, int64_t nStart, int64_t nBarTicks,
                             const Harmony& harmony, const Scale& scale, const MelodyStyle& style, int nFirst,
                             Rng& rng);

// Moves notes on the off-beat eighths later (fRatio 2/3 for a triplet swing) and fits the
// lengths of the notes before them.
void Swing(std::vector<Note>& arrNotes, double fRatio);

// A gentle rise and fall of loudness over each phrase of nPhraseTicks, and small variations.
void Shape(std::vector<Note>& arrNotes, int64_t nPhraseTicks, int nSwell, int nJitter, Rng& rng);

} // namespace music
