/*
 * Composes music on a grid of kPpq ticks per quarter and encodes it as MIDI. Song holds
 * instruments, notes and tempo points; its tempo methods reshape the tempo map, and EncodeSong
 * writes a conductor track plus one track per instrument. Harmony parses bar strings of chord
 * symbols into timed spans, while Scale and ChordScale give the pitch-class sets that melodies may
 * use. MakeMelody walks a list of bar descriptions and picks each pitch from the current chord and
 * scale by cost, drawing on the Rng, so its output depends on the seed and on the order of calls.
 * Swing and Shape then adjust the timing and velocities of finished notes.
 */
#include "Music.h"

#include "MidiWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <stdexcept>

namespace music
{

namespace
{

// For example, 120 bpm gives 500000 microseconds per quarter.
uint32_t MicrosPerQuarter(double fBpm)
{
    return uint32_t(std::lround(60000000.0 / fBpm));
}

// Every separator ends a field, so empty fields are kept: "a||b" gives a, an empty field and b,
// and an empty string gives one empty field. Looping while nAt <= size emits the field after a
// final separator.
std::vector<std::string_view> Split(std::string_view str, char cSep)
{
    std::vector<std::string_view> arr;
    size_t nAt = 0;
    while (nAt <= str.size())
    {
        const size_t nEnd = std::min(str.find(cSep, nAt), str.size());
        arr.push_back(str.substr(nAt, nEnd - nAt));
        nAt = nEnd + 1;
    }
    return arr;
}

std::vector<std::string_view> Words(std::string_view str)
{
    std::vector<std::string_view> arr;
    for (std::string_view w : Split(str, ' '))
        if (!w.empty())
            arr.push_back(w);
    return arr;
}

// Keeps the result in 0..11 for negative n as well; for example, -1 gives 11.
int Mod12(int n)
{
    return ((n % 12) + 12) % 12;
}

bool InSet(const std::vector<int>& arrPcs, int nPitch)
{
    return std::find(arrPcs.begin(), arrPcs.end(), Mod12(nPitch)) != arrPcs.end();
}

// nSteps pitches of the set up (positive) or down from nPitch.
int StepInSet(int nPitch, const std::vector<int>& arrPcs, int nSteps)
{
    // Each step moves to the next pitch whose class is in the set. For example, with C major, two
    // steps up from 60 reach 64.
    const int nDir = nSteps >= 0 ? 1 : -1;
    for (int i = 0; i < std::abs(nSteps); ++i)
    {
        int p = nPitch + nDir;
        while (!InSet(arrPcs, p))
            p += nDir;
        nPitch = p;
    }
    return nPitch;
}

// Takes, for each class, its nearest pitch in range, and keeps the closest of those; a tie goes to
// the higher pitch. For example, with {0, 4} and pitch 62, both 60 and 64 are 2 away, so 64 is
// returned.
int NearestInSet(const std::vector<int>& arrPcs, int nPitch, int nLo, int nHi)
{
    int nBest = nPitch;
    int nBestDist = 1000;
    for (int pc : arrPcs)
    {
        const int p = NearestPitch(pc, nPitch, nLo, nHi);
        const int d = std::abs(p - nPitch);
        if (d < nBestDist || (d == nBestDist && p > nBest))
        {
            nBest = p;
            nBestDist = d;
        }
    }
    return nBest;
}

// How much a melody step of nInterval semitones costs: steps and thirds are cheap, a repeated
// note and wide leaps are dear.
double MotionCost(int nInterval)
{
    switch (std::abs(nInterval))
    {
    // A repeated note costs as much as a tritone.
    case 0: return 6.0;
    case 1: case 2: return 0.5;
    case 3: case 4: return 1.5;
    case 5: return 3.0;
    case 6: return 6.0;
    case 7: return 4.0;
    // Each semitone past a fifth adds 1; an octave costs 9.
    default: return 4.0 + std::abs(nInterval) - 7;
    }
}

// Notes on the main beats (every nStrongEvery beats from the bar's start) and long notes bear
// the harmony; the rest may pass between chord tones.
bool IsStrong(double fAt, double fLen, int nStrongEvery)
{
    // fAt is in beats from the bar's start. With nStrongEvery 2, beats 0 and 2 are strong and beat
    // 1 is not; a note of two beats or more is always strong.
    const double fBeats = fAt / nStrongEvery;
    return std::fabs(fBeats - std::round(fBeats)) < 1e-6 || fLen >= 2.0;
}

} // namespace

// 0 when there are no notes.
int64_t Song::LastNoteEnd() const
{
    int64_t nEnd = 0;
    for (const Instrument& inst : arrInstruments)
        for (const Note& n : inst.arrNotes)
            nEnd = std::max(nEnd, n.nStart + n.nLength);
    return nEnd;
}

// Sums the time of each tempo segment up to nTick, using the same rounded microseconds per quarter
// that go into the file. Ticks before the first tempo point add nothing, and arrTempo must be
// sorted by tick. For example, four quarters at 120 bpm take 2 seconds.
double Song::SecondsAt(int64_t nTick) const
{
    double fSeconds = 0.0;
    for (size_t i = 0; i < arrTempo.size(); ++i)
    {
        const int64_t nFrom = arrTempo[i].nTick;
        if (nFrom >= nTick)
            break;
        const int64_t nTo = i + 1 < arrTempo.size() ? std::min(arrTempo[i + 1].nTick, nTick) : nTick;
        fSeconds += double(nTo - nFrom) / kPpq * MicrosPerQuarter(arrTempo[i].fBpm) / 1e6;
    }
    return fSeconds;
}

// Replaces the tempo points in [nFrom, nTo] with one per quarter, ramping linearly from the tempo
// in force at nFrom towards fFactor times that tempo. For example, base 100 and factor 0.8 over
// four quarters give 100, 95, 90, 85, 80; the final value is reached only when the span is a whole
// number of quarters. arrTempo must not be empty.
void Song::Ritardando(int64_t nFrom, int64_t nTo, double fFactor)
{
    double fBase = arrTempo.front().fBpm;
    for (const TempoPoint& t : arrTempo)
        if (t.nTick <= nFrom)
            fBase = t.fBpm;
    // Erasing comes after fBase is read, since the point that sets the base may itself lie at
    // nFrom.
    std::erase_if(arrTempo, [&](const TempoPoint& t) { return t.nTick >= nFrom && t.nTick <= nTo; });
    for (int64_t nTick = nFrom; nTick <= nTo; nTick += kPpq)
    {
        const double f = double(nTick - nFrom) / double(std::max<int64_t>(nTo - nFrom, 1));
        arrTempo.push_back(TempoPoint{nTick, fBase * (1.0 + (fFactor - 1.0) * f)});
    }
    // The new points were appended, so sorting restores tick order for SecondsAt and the encoder.
    std::sort(arrTempo.begin(), arrTempo.end(), [](const TempoPoint& a, const TempoPoint& b) { return a.nTick < b.nTick; });
}

// Scaling every tempo by now/target stretches time evenly so that the last note ends at fSeconds.
// The rounding in MicrosPerQuarter keeps one round from being exact, hence three rounds.
void Song::FitLength(double fSeconds)
{
    for (int nRound = 0; nRound < 3; ++nRound)
    {
        const double fNow = SecondsAt(LastNoteEnd());
        for (TempoPoint& t : arrTempo)
            t.fBpm *= fNow / fSeconds;
    }
}

std::vector<uint8_t> EncodeSong(const Song& song)
{
    const int64_t nEnd = song.EndTick();
    std::vector<MidiTrack> arrTracks;

    MidiTrack conductor;
    conductor.Name(song.strTitle);
    conductor.TimeSignature(0, song.nBeatsPerBar, 4);
    conductor.KeySignature(0, song.nKeySharps, song.bMinor);
    for (const TempoPoint& t : song.arrTempo)
        conductor.Tempo(t.nTick, MicrosPerQuarter(t.fBpm));
    arrTracks.push_back(std::move(conductor));

    for (const Instrument& inst : song.arrInstruments)
    {
        MidiTrack track;
        const int ch = inst.nChannel;
        track.Name(inst.strName);
        // At tick 0 the program change outranks every controller and is written first. The
        // controllers keep this insertion order, so the reset comes before volume, pan, reverb and
        // chorus.
        track.Control(0, ch, 121, 0);  // all controllers to their defaults
        track.Program(0, ch, inst.nProgram);
        track.Control(0, ch, 7, inst.nVolume);
        track.Control(0, ch, 10, inst.nPan);
        track.Control(0, ch, 91, inst.nReverb);
        track.Control(0, ch, 93, inst.nChorus);
        for (const auto& [nTick, nProgram] : inst.arrPrograms)
            track.Program(nTick, ch, nProgram);
        for (const Control& c : inst.arrControls)
            track.Control(c.nTick, ch, c.nNumber, c.nValue, c.bLate);

        // A key struck again before it was let go is let go first.
        std::vector<Note> arrNotes = inst.arrNotes;
        // The stable sort keeps the listed order among notes of equal start, so a merge keeps the
        // first of them.
        std::stable_sort(arrNotes.begin(), arrNotes.end(), [](const Note& a, const Note& b) { return a.nStart < b.nStart; });
        std::map<int, size_t> mapLast;
        std::vector<bool> arrDrop(arrNotes.size(), false);
        for (size_t i = 0; i < arrNotes.size(); ++i)
        {
            auto it = mapLast.find(arrNotes[i].nPitch);
            if (it != mapLast.end())
            {
                Note& prev = arrNotes[it->second];
                // The same pitch struck twice at once becomes one note with the louder velocity
                // and the longer length.
                if (prev.nStart == arrNotes[i].nStart)
                {
                    prev.nVelocity = std::max(prev.nVelocity, arrNotes[i].nVelocity);
                    prev.nLength = std::max(prev.nLength, arrNotes[i].nLength);
                    arrDrop[i] = true;
                    continue;
                }
                // An earlier note of this pitch still sounding is cut where the new one starts.
                // For example, a note at 0 of length 480 followed by one at 240 ends up 240 long.
                if (prev.nStart + prev.nLength > arrNotes[i].nStart)
                    prev.nLength = arrNotes[i].nStart - prev.nStart;
            }
            mapLast[arrNotes[i].nPitch] = i;
        }
        for (size_t i = 0; i < arrNotes.size(); ++i)
            if (!arrDrop[i])
                track.Note(arrNotes[i].nStart, arrNotes[i].nLength, ch, arrNotes[i].nPitch, arrNotes[i].nVelocity);
        arrTracks.push_back(std::move(track));
    }
    return EncodeMidiFile(kPpq, arrTracks, nEnd);
}

// nPc is reduced to 0..11 before it is compared with each Tone(i).
bool Chord::Has(int nPc) const
{
    for (size_t i = 0; i < arrTones.size(); ++i)
        if (Tone(i) == Mod12(nPc))
            return true;
    return false;
}

// Distinct classes, in the order of arrTones.
std::vector<int> Chord::PitchClasses() const
{
    std::vector<int> arr;
    for (size_t i = 0; i < arrTones.size(); ++i)
        if (std::find(arr.begin(), arr.end(), Tone(i)) == arr.end())
            arr.push_back(Tone(i));
    return arr;
}

namespace
{

int ParsePitchClass(std::string_view& str)
{
    // Indexed by letter − 'A', so A is 9, B 11, C 0, and so on up to G 7.
    static const int s_arrLetters[7] = {9, 11, 0, 2, 4, 5, 7};  // A to G
    if (str.empty() || str[0] < 'A' || str[0] > 'G')
        throw std::invalid_argument("chord without a root: " + std::string(str));
    int nPc = s_arrLetters[str[0] - 'A'];
    str.remove_prefix(1);
    // At most one accidental is read; Cb wraps to 11 through Mod12.
    if (!str.empty() && (str[0] == 'b' || str[0] == '#'))
    {
        nPc += str[0] == 'b' ? -1 : 1;
        str.remove_prefix(1);
    }
    return Mod12(nPc);
}

} // namespace

Chord ParseChord(std::string_view str)
{
    static const std::map<std::string_view, std::vector<int>> s_mapQualities = {
        {"", {0, 4, 7}},           {"m", {0, 3, 7}},           {"7", {0, 4, 7, 10}},
        {"maj7", {0, 4, 7, 11}},   {"m7", {0, 3, 7, 10}},      {"m7b5", {0, 3, 6, 10}},
        {"dim", {0, 3, 6}},        {"dim7", {0, 3, 6, 9}},     {"sus4", {0, 5, 7}},
        {"7sus4", {0, 5, 7, 10}},  {"6", {0, 4, 7, 9}},        {"m6", {0, 3, 7, 9}},
        {"9", {0, 4, 7, 10, 14}},  {"maj9", {0, 4, 7, 11, 14}}, {"m9", {0, 3, 7, 10, 14}},
        {"add9", {0, 4, 7, 14}},   {"aug", {0, 4, 8}},         {"69", {0, 4, 7, 9, 14}},
    };
    const std::string_view strAll = str;
    Chord chord;
    chord.nRoot = ParsePitchClass(str);
    const size_t nSlash = str.find('/');
    // The quality is the text between the root and any '/'. For example, "Bbm7/F" gives root 10,
    // quality "m7" and bass 5; without a slash the whole rest is the quality.
    std::string_view strQuality = str.substr(0, nSlash);
    auto it = s_mapQualities.find(strQuality);
    if (it == s_mapQualities.end())
        throw std::invalid_argument("unknown chord: " + std::string(strAll));
    chord.arrTones = it->second;
    if (nSlash != std::string_view::npos)
    {
        std::string_view strBass = str.substr(nSlash + 1);
        chord.nBass = ParsePitchClass(strBass);
    }
    return chord;
}

// Bars are separated by '|', and each bar's ticks are divided evenly among its words, with integer
// division spreading any remainder. A "." extends the previous chord. A bar with no words is
// skipped and takes no time. For example, "C G7" over one bar gives C for its first half and G7
// for its second.
void Harmony::AddBars(std::string_view strBars, int64_t nBarTicks)
{
    for (std::string_view strBar : Split(strBars, '|'))
    {
        const std::vector<std::string_view> arrWords = Words(strBar);
        if (arrWords.empty())
            continue;
        const int64_t nBarStart = m_nEnd;
        const int64_t nCount = int64_t(arrWords.size());
        for (int64_t i = 0; i < nCount; ++i)
        {
            const int64_t nFrom = nBarStart + nBarTicks * i / nCount;
            const int64_t nTo = nBarStart + nBarTicks * (i + 1) / nCount;
            if (arrWords[size_t(i)] == ".")
            {
                if (m_arrSpans.empty())
                    throw std::invalid_argument("harmony starts with a hold");
                m_arrSpans.back().nEnd = nTo;
            }
            else
                m_arrSpans.push_back(ChordSpan{nFrom, nTo, ParseChord(arrWords[size_t(i)])});
        }
        // m_nEnd moves on by a full bar, whatever the bar held.
        m_nEnd = nBarStart + nBarTicks;
    }
}

// Returns the chord of the first span that ends after nTick; past the end, the last chord holds.
const Chord& Harmony::At(int64_t nTick) const
{
    for (const ChordSpan& span : m_arrSpans)
        if (nTick < span.nEnd)
            return span.chord;
    return m_arrSpans.back().chord;
}

// Natural minor when bMinor is set.
std::vector<int> Scale::PitchClasses() const
{
    static const int s_arrMajor[7] = {0, 2, 4, 5, 7, 9, 11};
    static const int s_arrMinor[7] = {0, 2, 3, 5, 7, 8, 10};
    std::vector<int> arr;
    for (int i = 0; i < 7; ++i)
        arr.push_back(Mod12(nTonic + (bMinor ? s_arrMinor[i] : s_arrMajor[i])));
    return arr;
}

// Adds each chord tone missing from the scale and drops the scale notes a semitone either side of
// it, unless the chord has them. For example, C natural minor {0,2,3,5,7,8,10} with a chord
// containing 11 loses 10 and 0 (when the chord lacks them) and gains 11.
std::vector<int> ChordScale(const Scale& scale, const Chord& chord)
{
    std::vector<int> arr = scale.PitchClasses();
    for (int pc : chord.PitchClasses())
    {
        if (InSet(arr, pc))
            continue;
        std::erase_if(arr, [&](int s) { return !chord.Has(s) && (s == Mod12(pc + 1) || s == Mod12(pc - 1)); });
        arr.push_back(pc);
    }
    std::sort(arr.begin(), arr.end());
    return arr;
}

// Finds the in-range pitch of class nPc nearest nNear; a tie goes to the lower one, since only a
// strictly closer pitch replaces the first found. For example, class 0 near 65 within 60..72 gives
// 60. When no pitch in range fits, the range is ignored.
int NearestPitch(int nPc, int nNear, int nLo, int nHi)
{
    int nBest = -1;
    for (int p = nLo; p <= nHi; ++p)
        if (Mod12(p) == Mod12(nPc) && (nBest < 0 || std::abs(p - nNear) < std::abs(nBest - nNear)))
            nBest = p;
    if (nBest >= 0)
        return nBest;
    // nUp is the first pitch of that class at or above nNear; it is used when it lies at most 6
    // semitones up, otherwise the pitch an octave lower.
    const int nUp = nNear + Mod12(nPc - nNear);
    return nUp - nNear <= 6 ? nUp : nUp - 12;
}

// Tries every chord tone as the lowest note at every fitting pitch in range and stacks the
// following tones closely above it, cycling through the tones when nCount exceeds their number. A
// stack whose top passes nHi is rejected. The score is the total movement from arrPrev when the
// sizes match, otherwise the distance of the stack's middle from nCentre; the lowest score wins,
// and on a tie the first one found.
std::vector<int> Voice(const Chord& chord, int nCount, int nLo, int nHi, const std::vector<int>& arrPrev, int nCentre)
{
    const std::vector<int> arrPcs = chord.PitchClasses();
    const int n = int(arrPcs.size());
    std::vector<int> arrBest;
    double fBest = 1e9;
    for (int nInv = 0; nInv < n; ++nInv)
    {
        for (int p0 = nLo; p0 <= nHi; ++p0)
        {
            if (Mod12(p0) != arrPcs[size_t(nInv)])
                continue;
            std::vector<int> v{p0};
            for (int k = 1; k < nCount; ++k)
            {
                const int pc = arrPcs[size_t((nInv + k) % n)];
                // The next pitch of class pc strictly above the last note. For example, after 60,
                // class 4 gives 64 and class 0 gives 72.
                v.push_back(v.back() + 1 + Mod12(pc - v.back() - 1));
            }
            if (v.back() > nHi)
                continue;
            double fScore = 0.0;
            if (arrPrev.size() == v.size())
                for (size_t k = 0; k < v.size(); ++k)
                    fScore += std::abs(v[k] - arrPrev[k]);
            else
                fScore = std::fabs((v.front() + v.back()) / 2.0 - nCentre);
            if (fScore < fBest)
            {
                fBest = fScore;
                arrBest = v;
            }
        }
    }
    if (arrBest.empty())
        throw std::invalid_argument("no voicing fits the range");
    return arrBest;
}

int BassNote(const Chord& chord, int nLo, int nHi, int nPrev)
{
    return NearestPitch(chord.BassPc(), nPrev, nLo, nHi);
}

// Note values are given in beats: w 4, h 2, q 1, e 1/2, s 1/4, t 1/3. A leading '-' makes a rest
// and a following '.' multiplies the length by 1.5. Rests still advance time, so "q. e -h" gives
// beats at 0 (1.5 long) and 1.5 (0.5 long), then a rest at 2.
std::vector<Beat> ParseRhythm(std::string_view str)
{
    std::vector<Beat> arr;
    double fAt = 0.0;
    for (std::string_view w : Words(str))
    {
        bool bRest = false;
        if (w.front() == '-')
        {
            bRest = true;
            w.remove_prefix(1);
        }
        if (w.empty())
            throw std::invalid_argument("empty note value");
        double fLen = 0.0;
        switch (w.front())
        {
        case 'w': fLen = 4.0; break;
        case 'h': fLen = 2.0; break;
        case 'q': fLen = 1.0; break;
        case 'e': fLen = 0.5; break;
        case 's': fLen = 0.25; break;
        case 't': fLen = 1.0 / 3.0; break;
        default: throw std::invalid_argument("unknown note value: " + std::string(w));
        }
        if (w.size() > 1 && w[1] == '.')
            fLen *= 1.5;
        arr.push_back(Beat{fAt, fLen, bRest});
        fAt += fLen;
    }
    return arr;
}

std::vector<Note> MakeMelody(const std::vector<MelodyBar>& arrBars, int64_t nStart, int64_t nBarTicks,
                             const Harmony& harmony, const Scale& scale, const MelodyStyle& style, int nFirst,
                             Rng& rng)
{
    const int nLo = style.nLo;
    const int nHi = style.nHi;
    const double fBarBeats = double(nBarTicks) / kPpq;
    std::vector<std::vector<Note>> arrByBar(arrBars.size());
    std::vector<int> arrHistory{nFirst};

    // A look-back past the oldest entry returns the oldest pitch, which starts as nFirst.
    auto Prev = [&](size_t nBack) { return arrHistory[arrHistory.size() - 1 - std::min(nBack, arrHistory.size() - 1)]; };
    auto LastMove = [&]() { return arrHistory.size() >= 2 ? Prev(0) - Prev(1) : 0; };
    // True when p would make the line swing back and forth between two notes a third time.
    auto Swings = [&](int p) { return arrHistory.size() >= 3 && p == Prev(1) && Prev(0) == Prev(2); };

    for (size_t b = 0; b < arrBars.size(); ++b)
    {
        const MelodyBar& bar = arrBars[b];
        const int64_t nBarStart = nStart + int64_t(b) * nBarTicks;
        std::vector<Note>& arrOut = arrByBar[b];

        // Only an earlier bar can be copied; any other nCopyOf generates the bar afresh.
        if (bar.nCopyOf >= 0 && size_t(bar.nCopyOf) < b)
        {
            // The earlier bar's line, moved and fitted to this bar's chords.
            const std::vector<Note>& arrSource = arrByBar[size_t(bar.nCopyOf)];
            // The copied notes move forward by the whole number of bars between the source and
            // this bar.
            const int64_t nOffset = int64_t(b - size_t(bar.nCopyOf)) * nBarTicks;
            for (size_t i = 0; i < arrSource.size(); ++i)
            {
                Note n = arrSource[i];
                n.nStart += nOffset;
                const Chord& chord = harmony.At(n.nStart);
                const std::vector<int> arrCs = ChordScale(scale, chord);
                int p = NearestInSet(arrCs, n.nPitch, nLo, nHi);
                if (bar.nShift != 0)
                    p = StepInSet(p, arrCs, bar.nShift);
                const double fAt = double(n.nStart - nBarStart) / kPpq;
                const bool bStrong = IsStrong(fAt, double(n.nLength) / kPpq, style.nStrongEvery);
                // The last copied note is pulled to the cadence class, even on a weak beat.
                if (bar.nCadencePc >= 0 && i + 1 == arrSource.size())
                    p = NearestPitch(bar.nCadencePc, p, nLo, nHi);
                else if (bStrong && !chord.Has(p))
                    p = NearestInSet(chord.PitchClasses(), p, nLo, nHi);
                p = std::clamp(p, nLo, nHi);
                n.nPitch = p;
                arrOut.push_back(n);
                arrHistory.push_back(p);
            }
            continue;
        }

        const std::vector<Beat> arrRhythm = ParseRhythm(bar.strRhythm);
        // The target moves linearly towards the next bar's target; the last bar keeps its own.
        const int nNextTarget = b + 1 < arrBars.size() ? arrBars[b + 1].nTarget : bar.nTarget;
        int nLastSounding = -1;
        for (size_t i = 0; i < arrRhythm.size(); ++i)
            if (!arrRhythm[i].bRest)
                nLastSounding = int(i);

        for (size_t i = 0; i < arrRhythm.size(); ++i)
        {
            const Beat& beat = arrRhythm[i];
            if (beat.bRest)
                continue;
            const int64_t nTick = nBarStart + std::llround(beat.fAt * kPpq);
            const int64_t nLen = std::llround(beat.fLen * kPpq);
            const Chord& chord = harmony.At(nTick);
            const std::vector<int> arrCs = ChordScale(scale, chord);
            // For example, target 60, next target 67, at beat 2 of a 4-beat bar gives 63.5.
            const double fTarget = bar.nTarget + (nNextTarget - bar.nTarget) * (beat.fAt / fBarBeats);
            const bool bStrong = IsStrong(beat.fAt, beat.fLen, style.nStrongEvery);
            const bool bCadence = int(i) == nLastSounding && bar.nCadencePc >= 0;
            const int nPrev = Prev(0);
            const int nLastMove = LastMove();

            int p = nPrev;
            if (bCadence)
            {
                double fBest = 1e9;
                for (int c = nLo; c <= nHi; ++c)
                {
                    if (Mod12(c) != Mod12(bar.nCadencePc))
                        continue;
                    // The cadence pitch stays near the previous note, with half weight on the
                    // target.
                    const double f = std::abs(c - nPrev) + 0.5 * std::fabs(c - fTarget);
                    if (f < fBest)
                    {
                        fBest = f;
                        p = c;
                    }
                }
            }
            else if (bStrong)
            {
                // A chord tone: near the last note, leaning to the target, turning after a leap.
                double fBest = 1e9;
                // The second pass drops the leap limit, and it runs only when no chord tone lay
                // within nMaxLeap.
                for (int pass = 0; pass < 2 && fBest >= 1e9; ++pass)
                {
                    for (int c = nLo; c <= nHi; ++c)
                    {
                        if (!chord.Has(c) || (pass == 0 && std::abs(c - nPrev) > style.nMaxLeap))
                            continue;
                        // The random term of up to 2 varies the choice between close candidates.
                        double f = MotionCost(c - nPrev) + 0.5 * std::fabs(c - fTarget) + 2.0 * rng.Uniform();
                        // After a leap of more than 4 semitones, going on in the same direction
                        // costs 2.5 more.
                        if (std::abs(nLastMove) > 4 && (c - nPrev) * nLastMove > 0)
                            f += 2.5;
                        if (Swings(c))
                            f += 3.0;
                        if (f < fBest)
                        {
                            fBest = f;
                            p = c;
                        }
                    }
                }
            }
            else
            {
                // A passing or neighbour note by step, or now and then a leap to a chord tone:
                // towards the target; near it the line goes on the way it went, sometimes
                // turning; after a leap it turns back.
                int nDir = 0;
                if (std::abs(nLastMove) > 4)
                    nDir = nLastMove > 0 ? -1 : 1;
                else if (std::fabs(fTarget - nPrev) > 2.0)
                    nDir = fTarget > nPrev ? 1 : -1;
                else
                {
                    nDir = nLastMove != 0 ? (nLastMove > 0 ? 1 : -1) : (rng.Chance(0.5) ? 1 : -1);
                    if (rng.Chance(style.fNeighbourChance))
                        nDir = -nDir;
                }
                if (Swings(StepInSet(nPrev, arrCs, nDir)))
                    nDir = -nDir;
                if (rng.Chance(style.fLeapChance))
                {
                    // The leap starts three semitones away and moves on until a chord tone is
                    // found; if that is beyond nMaxLeap, a step is taken instead.
                    p = nPrev + nDir * 3;
                    while (!chord.Has(p))
                        p += nDir;
                    if (std::abs(p - nPrev) > style.nMaxLeap)
                        p = StepInSet(nPrev, arrCs, nDir);
                }
                else
                    p = StepInSet(nPrev, arrCs, nDir);
                // A pitch outside the range is replaced by a step the other way, and the clamp
                // below holds it in range.
                if (p < nLo || p > nHi)
                    p = StepInSet(nPrev, arrCs, -nDir);
            }
            p = std::clamp(p, nLo, nHi);

            // Strong notes gain 5 velocity and the bar's first beat 4 more.
            const int nVel = style.nVelocity + (bStrong ? 5 : 0) + (beat.fAt < 1e-6 ? 4 : 0);
            // A cadence note sounds its full value; other notes are shortened by fLegato, to at
            // least 1 tick.
            const int64_t nSound = bCadence ? nLen : std::max<int64_t>(1, std::llround(nLen * style.fLegato));
            arrOut.push_back(Note{nTick, nSound, p, nVel});
            arrHistory.push_back(p);
        }
    }

    // The bars are joined in bar order, so copies and generated bars interleave correctly.
    std::vector<Note> arrAll;
    for (const std::vector<Note>& arr : arrByBar)
        arrAll.insert(arrAll.end(), arr.begin(), arr.end());
    return arrAll;
}

// Delays notes that start on the off-beat eighth to fRatio of the beat, keeping their end, with a
// length of at least 1/8 beat. An on-beat note shorter than a beat that ends between 3/8 and 1/2
// of a beat is lengthened to meet the delayed off-beat. For example, with fRatio 2/3 the off-beat
// moves from 1/2 to 2/3 of the beat.
void Swing(std::vector<Note>& arrNotes, double fRatio)
{
    const int64_t nHalf = kPpq / 2;
    const int64_t nLate = std::llround(kPpq * fRatio);
    for (Note& n : arrNotes)
    {
        const int64_t nEnd = n.nStart + n.nLength;
        if (n.nStart % kPpq == nHalf)
        {
            const int64_t nBeat = n.nStart - nHalf;
            n.nStart = nBeat + nLate;
            n.nLength = std::max<int64_t>(nEnd - n.nStart, kPpq / 8);
        }
        else if (nEnd % kPpq >= nHalf - kPpq / 8 && nEnd % kPpq <= nHalf && n.nStart % kPpq == 0 && n.nLength < kPpq)
            n.nLength += nLate - nHalf;
    }
}

// Adds a half-sine swell over each phrase, from −nSwell/2 at its start to about +nSwell/2 in its
// middle, plus random jitter in ±nJitter, and clamps the result to 1..127. For example, with
// nSwell 10 a phrase starts at −5 and peaks at +5.
void Shape(std::vector<Note>& arrNotes, int64_t nPhraseTicks, int nSwell, int nJitter, Rng& rng)
{
    for (Note& n : arrNotes)
    {
        const double fPos = double(n.nStart % nPhraseTicks) / double(nPhraseTicks);
        const int nAdd = int(std::lround(nSwell * std::sin(3.14159265358979 * fPos))) - nSwell / 2;
        n.nVelocity = std::clamp(n.nVelocity + nAdd + rng.Range(-nJitter, nJitter), 1, 127);
    }
}

} // namespace music
