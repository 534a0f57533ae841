#pragma once

#include <cstdint>

// A small deterministic generator (SplitMix64): the same seed gives the same sounds and music
// on every build.
class Rng
{
public:
    explicit Rng(uint64_t nSeed) : m_nState(nSeed) {}

    uint64_t Next()
    {
        uint64_t z = (m_nState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // In [0, 1).
    double Uniform() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
    // In [nLo, nHi].
    int Range(int nLo, int nHi) { return nLo + int(Next() % uint64_t(nHi - nLo + 1)); }
    bool Chance(double fP) { return Uniform() < fP; }

private:
    uint64_t m_nState;
};
