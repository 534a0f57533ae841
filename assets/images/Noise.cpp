/*
 * Deterministic hashing and gradient noise for generated pictures. Hash mixes up to four words,
 * and Hash01 keeps 24 of the result's bits as a fraction. Noise3 shuffles a 256-entry permutation
 * from its seed and evaluates lattice gradient noise with it. Fbm and Ridged sum octaves of that
 * noise, and each octave is weighted by DetailWeight so that detail finer than the footprint fades
 * away.
 */
#include "Noise.h"

#include <cmath>

uint32_t Hash(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    uint32_t h = 0x9E3779B9u;
    for (uint32_t v : {a, b, c, d}) {
        h ^= v + 0x7F4A7C15u + (h << 6) + (h >> 2);
        h ^= h >> 16;
        h *= 0x85EBCA6Bu;
        h ^= h >> 13;
        h *= 0xC2B2AE35u;
        h ^= h >> 16;
    }
    return h;
}

double Hash01(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    // Shifting by 8 leaves 24 bits; multiplying by 2^-24 maps them into [0, 1).
    return (Hash(a, b, c, d) >> 8) * (1.0 / 16777216.0);
}

Noise3::Noise3(uint32_t seed)
{
    for (int i = 0; i < 256; ++i)
        m_perm[i] = static_cast<uint8_t>(i);
    // A Fisher-Yates shuffle that draws j from Hash(seed, i) mod (i + 1), so equal seeds give
    // equal tables.
    for (int i = 255; i > 0; --i) {  // a seeded shuffle
        int j = static_cast<int>(Hash(seed, static_cast<uint32_t>(i)) % static_cast<uint32_t>(i + 1));
        std::swap(m_perm[i], m_perm[j]);
    }
    // The copy lets indices up to 511 work without wrapping: X + 1 reaches 256, and B + 1 or BB +
    // 1 reach 511.
    for (int i = 0; i < 256; ++i)
        m_perm[256 + i] = m_perm[i];
}

namespace {

inline double Fade(double t)
{
    // 6t^5 - 15t^4 + 10t^3 has zero first and second derivatives at 0 and 1, so cells join
    // smoothly.
    return t * t * t * (t * (t * 6 - 15) + 10);
}

inline double Grad(int hash, double x, double y, double z)
{
    // The low four bits pick a gradient direction made of two of the three offsets with signs.
    int h = hash & 15;
    double u = h < 8 ? x : y;
    double v = h < 4 ? y : (h == 12 || h == 14 ? x : z);
    return ((h & 1) ? -u : u) + ((h & 2) ? -v : v);
}

}  // namespace

double Noise3::operator()(double x, double y, double z) const
{
    double fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    // & 255 on the integer wraps negative cells as well; a cell index of -1 becomes 255.
    int X = static_cast<int>(static_cast<long long>(fx) & 255);
    int Y = static_cast<int>(static_cast<long long>(fy) & 255);
    int Z = static_cast<int>(static_cast<long long>(fz) & 255);
    x -= fx;
    y -= fy;
    z -= fz;
    double u = Fade(x), v = Fade(y), w = Fade(z);
    const auto& p = m_perm;
    int A = p[X] + Y, AA = p[A] + Z, AB = p[A + 1] + Z;
    int B = p[X + 1] + Y, BA = p[B] + Z, BB = p[B + 1] + Z;
    double r = Mix(Mix(Mix(Grad(p[AA], x, y, z), Grad(p[BA], x - 1, y, z), u),
                       Mix(Grad(p[AB], x, y - 1, z), Grad(p[BB], x - 1, y - 1, z), u), v),
                   Mix(Mix(Grad(p[AA + 1], x, y, z - 1), Grad(p[BA + 1], x - 1, y, z - 1), u),
                       Mix(Grad(p[AB + 1], x, y - 1, z - 1), Grad(p[BB + 1], x - 1, y - 1, z - 1), u), v),
                   w);
    return r * 0.97;
}

double Noise3::Fbm(V3 p, int octaves, double footprint, double gain) const
{
    double sum = 0, amp = 0.5, freq = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        norm += amp;
        // 1 while freq * footprint is below 0.25 and 0 above 0.6.
        double w = DetailWeight(freq, footprint);
        if (w > 0) {
            // Each octave is shifted and turned a little so the lattices don't line up.
            V3 q{p.x * freq + 17.3 * i, p.y * freq - 9.1 * i, p.z * freq + 5.7 * i};
            // (0.8, 0.6) is a unit vector, so this rotates the xy plane without stretching it.
            sum += w * amp * (*this)(q.x * 0.8 + q.y * 0.6, q.y * 0.8 - q.x * 0.6, q.z);
        }
        amp *= gain;
        freq *= 2.03;
    }
    // norm includes the amplitudes of faded octaves too, so fading lowers contrast instead of
    // rescaling the rest.
    return norm > 0 ? sum / norm : 0.0;
}

double Noise3::Ridged(V3 p, int octaves, double footprint) const
{
    double sum = 0, amp = 0.5, freq = 1, prev = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        double w = DetailWeight(freq, footprint);
        V3 q{p.x * freq + 31.7 * i, p.y * freq + 11.3 * i, p.z * freq - 7.9 * i};
        // 1 - |n| peaks where the noise crosses zero; squaring it sharpens those peaks into
        // crests.
        double n = 1.0 - std::fabs((*this)(q));
        n *= n;
        double avg = 0.45;  // rough mean of n, used where the octave fades
        // A faded octave adds avg instead of detail. prev carries the previous octave into the
        // next one, so finer ridges are strongest on the coarser crests.
        sum += amp * prev * Mix(avg, n, w);
        total += amp;
        prev = Mix(prev, n, w);
        amp *= 0.5;
        freq *= 2.03;
    }
    return total > 0 ? sum / total : 0.0;
}
