#include "Effects.h"

#include "Random.h"

#include <cmath>

namespace
{

constexpr double kPi = 3.14159265358979323846;

double MidiToHz(double fPitch)
{
    return 440.0 * std::pow(2.0, (fPitch - 69.0) / 12.0);
}

// A soft reed-like tone: odd harmonics stronger, each fading with its number, a slow vibrato
// that grows in, and a smooth attack and release.
void AddReed(std::vector<float>& arr, double fStart, double fLen, double fPitch, double fGain, double fVibrato)
{
    const size_t nFrom = size_t(fStart * kEffectRate);
    const double fRelease = 0.12;
    const size_t nCount = size_t((fLen + fRelease) * kEffectRate);
    if (arr.size() < nFrom + nCount)
        arr.resize(nFrom + nCount, 0.0f);
    const double fHz = MidiToHz(fPitch);
    double fPhase = 0.0;
    for (size_t i = 0; i < nCount; ++i)
    {
        const double t = double(i) / kEffectRate;
        const double fDepth = fVibrato * std::min(1.0, std::max(0.0, (t - 0.12) / 0.25));
        const double fNow = fHz * (1.0 + fDepth * std::sin(2.0 * kPi * 5.2 * t));
        fPhase += 2.0 * kPi * fNow / kEffectRate;
        double s = 0.0;
        for (int h = 1; h <= 9; ++h)
        {
            const double fAmp = (h % 2 == 1 ? 1.0 : 0.45) / std::pow(double(h), 1.4);
            s += fAmp * std::sin(h * fPhase);
        }
        double fEnv = std::min(1.0, t / 0.035);
        fEnv *= 0.85 + 0.15 * std::exp(-t / 0.08);
        if (t > fLen)
            fEnv *= std::max(0.0, 1.0 - (t - fLen) / fRelease);
        arr[nFrom + i] += float(fGain * fEnv * s);
    }
}

} // namespace

std::vector<float> MakeStepSound()
{
    const double fLen = 0.16;
    std::vector<float> arr(size_t(fLen * kEffectRate), 0.0f);
    Rng rng(0x57E9u);

    // Wooden resonances: inharmonic and quickly damped, the higher ones faster.
    struct Mode
    {
        double fHz, fAmp, fDecay;
    };
    const Mode arrModes[] = {
        {165.0, 0.55, 0.020}, {410.0, 1.00, 0.032}, {1090.0, 0.55, 0.020},
        {1870.0, 0.32, 0.013}, {2760.0, 0.18, 0.009}, {3950.0, 0.08, 0.006},
    };
    double fNoise = 0.0;
    for (size_t i = 0; i < arr.size(); ++i)
    {
        const double t = double(i) / kEffectRate;
        double s = 0.0;
        for (const Mode& m : arrModes)
            s += m.fAmp * std::exp(-t / m.fDecay) * std::sin(2.0 * kPi * m.fHz * t);
        // The knock itself: a burst of softened noise over the first milliseconds.
        fNoise = 0.6 * fNoise + 0.4 * (rng.Uniform() * 2.0 - 1.0);
        s += 0.9 * fNoise * std::exp(-t / 0.0018);
        const double fAttack = std::min(1.0, t / 0.0004);
        const double fTail = std::min(1.0, (fLen - t) / 0.02);
        arr[i] = float(s * fAttack * fTail);
    }
    return arr;
}

std::vector<float> MakeLossSound()
{
    std::vector<float> arr;
    // D5, B flat 4, A4, then G4 held: falling to the tonic of G minor.
    AddReed(arr, 0.00, 0.26, 74, 0.9, 0.002);
    AddReed(arr, 0.30, 0.26, 70, 0.9, 0.002);
    AddReed(arr, 0.60, 0.30, 69, 0.9, 0.003);
    AddReed(arr, 0.94, 1.05, 67, 1.0, 0.006);
    // A quiet G minor chord below the last note.
    AddReed(arr, 0.94, 1.05, 55, 0.28, 0.0);
    AddReed(arr, 0.94, 1.05, 58, 0.22, 0.0);
    AddReed(arr, 0.94, 1.05, 62, 0.20, 0.0);
    // A gentle fade over the last half second.
    const size_t nFade = size_t(0.5 * kEffectRate);
    for (size_t i = 0; i < nFade && i < arr.size(); ++i)
        arr[arr.size() - 1 - i] *= float(double(i) / double(nFade));
    return arr;
}
