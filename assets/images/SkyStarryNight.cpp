// "Starry Night": a moonlit sea under the stars and the band of the galaxy, with a
// dark island and a few lit windows on the horizon.
#include <cmath>

#include "SkyBox.h"
#include "SkyParts.h"

namespace {

// A moonlit night sea. The sky sums a dim atmosphere, the galaxy band, hashed stars, the moon disc
// and thin clouds, with an island and lit windows on the horizon. The sea below reflects SkyAbove
// without the disc and adds the moon's glitter.
class StarryNight : public Sky
{
public:
    // m_bandNormal is the axis of the galaxy band, which both the star density and the band glow
    // measure from.
    StarryNight() : m_cloudNoise(3101), m_bandNoise(3202), m_waveNoise(3303), m_ridgeNoise(3404), m_moonNoise(3505)
    {
        // The clouds are dim and lit by the moon.
        m_moon = Normalize(V3{-0.3, 0.9, 0.38});
        m_bandNormal = Normalize(V3{0.6, -0.25, 0.75});
        m_clouds.noise = &m_cloudNoise;
        m_clouds.scale = 0.7;
        m_clouds.cover = -0.2;
        m_clouds.softness = 0.3;
        m_clouds.stretch = 2.5;
        m_clouds.litColour = Rgb(120, 130, 160) * 0.5;
        m_clouds.shadeColour = Rgb(14, 16, 30);
        m_clouds.light = m_moon;
        m_clouds.hazeColour = Rgb(30, 38, 70) * 0.6;
        m_clouds.hazeDistance = 8;
    }

    std::string Name() const override { return "Starry Night"; }
    V3 ThumbnailForward() const override { return Normalize(V3{-0.25, 0.95, 0.05}); }
    double Exposure() const override { return 2.2; }

    V3 Radiance(V3 d, double footprint) const override
    {
        if (d.z >= 0)
            return SkyAbove(d, footprint, true);
        return Below(d, footprint);
    }

private:
    V3 Stars(V3 d, double footprint) const
    {
        // Stars are hashed points in a 3D grid, and only those near the sphere of radius K are
        // kept. The 27 cells around d * K are searched, which covers every kept star near the
        // pixel.
        const double K = 70.0;
        V3 p = d * K;
        const double bx = std::floor(p.x), by = std::floor(p.y), bz = std::floor(p.z);
        // Denser in the galaxy's band.
        double band = std::exp(-std::pow(Dot(d, m_bandNormal) / 0.22, 2.0));
        // Star density runs from 0.13 away from the band to 0.53 on its centre line, with Gaussian
        // width 0.22.
        double density = 0.13 + 0.4 * band;
        V3 sum;
        // Stars are at least 0.0012 rad wide. Energy keeps a widened star's peak dimmer: a
        // footprint of 0.004 gives size 0.0022 and energy about 0.30.
        const double size = std::max(0.55 * footprint, 0.0012);
        const double energy = std::pow(0.0012 / size, 2.0);
        for (int k = -1; k <= 1; ++k)
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i) {
                    const double cx = bx + i, cy = by + j, cz = bz + k;
                    const uint32_t ux = static_cast<uint32_t>(static_cast<int>(cx));
                    const uint32_t uy = static_cast<uint32_t>(static_cast<int>(cy));
                    const uint32_t uz = static_cast<uint32_t>(static_cast<int>(cz));
                    if (Hash01(ux, uy, uz, 11) > density)
                        continue;
                    V3 s{cx + Hash01(ux, uy, uz, 12), cy + Hash01(ux, uy, uz, 13), cz + Hash01(ux, uy, uz, 14)};
                    double len = Length(s);
                    if (std::fabs(len - K) > 0.5)
                        continue;  // each star belongs to the shell once
                    V3 sd = s / len;
                    double c = Dot(d, sd);
                    // This skips stars more than about 0.045 rad away, whose contribution is
                    // negligible.
                    if (c < 0.999)
                        continue;
                    // The small-angle form of the angle, from 1 - cos ≈ angle² / 2.
                    double angle = std::sqrt(std::max(0.0, 2.0 * (1.0 - c)));
                    // The ninth power makes most stars faint and a few bright. A hash of 0.9 gives
                    // 0.39 * 6 + 0.08, about 2.4.
                    double b = std::pow(Hash01(ux, uy, uz, 15), 9.0) * 6.0 + 0.08;
                    double t = Hash01(ux, uy, uz, 16);
                    // Roughly 20 percent of stars are warm, 20 percent bluish, and the rest white.
                    V3 tint = t < 0.2 ? Rgb(255, 210, 170) : (t > 0.8 ? Rgb(190, 210, 255) : Rgb(240, 240, 255));
                    sum += tint * (b * energy * std::exp(-std::pow(angle / size, 2.0)));
                }
        return sum;
    }

    V3 Galaxy(V3 d, double footprint) const
    {
        double off = Dot(d, m_bandNormal);
        double band = std::exp(-std::pow(off / 0.16, 2.0));
        // Directions well off the band return early and skip both noise lookups.
        if (band < 0.003)
            return {};
        V3 q = d * 4.0;
        double cloud = 0.55 + 0.9 * m_bandNoise.Fbm(q, 7, footprint * 4.0);
        // Dust lanes darken the glow by up to 80 percent. The -off * 0.8 term pushes the dust
        // towards one side of the band.
        double dust = Smooth(0.0, 0.25, m_bandNoise.Fbm(q * 2.3 + V3{9, 9, 9}, 6, footprint * 9.2) + 0.05 - off * 0.8);
        double glow = band * std::max(cloud, 0.0) * (1.0 - 0.8 * dust);
        V3 core = Rgb(150, 140, 170);
        return core * (glow * 0.09);
    }

    V3 Atmosphere(V3 d) const
    {
        double e = std::max(d.z, 0.0);
        V3 c = Mix(Rgb(30, 42, 80), Rgb(5, 8, 24), std::pow(e, 0.45));
        c = c + Rgb(120, 140, 190) * (0.25 * Glow(d, m_moon, 6.0) + 0.5 * Glow(d, m_moon, 120.0));
        // The whole sky gradient and moon glow are dimmed, and Exposure 2.2 lifts them back during
        // tone mapping.
        return c * 0.6;
    }

    V3 MoonDisc(V3 d, double footprint) const
    {
        const double radius = 0.04;
        double cover = Disc(d, m_moon, radius, footprint);
        if (cover <= 0)
            return {};
        // A frame on the moon's face: u and v measure d across the disc in units of its radius.
        V3 right = Normalize(Cross(m_moon, V3{0, 0, 1}));
        V3 up = Cross(right, m_moon);
        double u = Dot(d, right) / radius, v = Dot(d, up) / radius;
        // r2 is clamped to 1 so the limb term never takes the root of a negative number in the
        // smoothed edge.
        double r2 = std::min(u * u + v * v, 1.0);
        // Limb darkening runs from 1 at the centre to 0.55 at the rim.
        double limb = 0.55 + 0.45 * std::sqrt(1.0 - r2);
        double maria = m_moonNoise.Fbm(V3{u * 1.6, v * 1.6, 0.5}, 6, footprint / radius * 1.6);
        double tone = 0.85 - 0.4 * Smooth(-0.08, 0.12, maria);
        return Rgb(250, 245, 225) * (1.1 * cover * limb * tone);
    }

    V3 SkyAbove(V3 d, double footprint, bool withMoon) const
    {
        // Stars fade out over the first 0.08 of height above the horizon.
        V3 c = Atmosphere(d) + Galaxy(d, footprint) + Stars(d, footprint) * Smooth(0.0, 0.08, d.z);
        if (withMoon)
            c = c + MoonDisc(d, footprint);
        CloudSample cs = m_clouds.Sample(d, footprint);
        // Clouds are capped at 90 percent coverage, so stars and moon still show faintly through
        // them.
        c = Mix(c, cs.colour, cs.alpha * 0.9);
        // The island on the horizon, with a few lit windows.
        double az = std::atan2(d.y, d.x);
        // The island sits around azimuth 0.9 rad and is fully present where cos(az - 0.9) >= 0.4.
        double mask = Smooth(-0.1, 0.4, std::cos(az - 0.9));
        double ridge = RidgeElevation(m_ridgeNoise, az, -0.004, 0.045 * mask, 1.5);
        double elev = std::asin(std::clamp(d.z, -1.0, 1.0));
        double land = 1.0 - Smooth(ridge - footprint, ridge + footprint, elev);
        if (land > 0) {
            c = Mix(c, Rgb(6, 8, 14), land);
            // Windows use azimuth cells 1/260 rad wide. Adding 100000 keeps the index positive
            // before the unsigned cast. About 22 percent of cells where the island is high (mask >
            // 0.3) get a light.
            double cell = std::floor(az * 260.0);
            uint32_t id = static_cast<uint32_t>(static_cast<int>(cell) + 100000);
            if (mask > 0.3 && Hash01(id, 5) < 0.22) {
                double lightAz = (cell + 0.5) / 260.0;
                // Each light sits between just below the horizon and 60 percent of the way up to
                // the ridge, chosen per cell.
                double lightEl = -0.003 + (ridge + 0.003) * 0.6 * Hash01(id, 6);
                double ang = std::hypot(az - lightAz, elev - lightEl);
                double size = std::max(footprint * 0.6, 0.0008);
                // This uses the same size and energy scaling as the stars, so windows stay
                // point-like at any resolution.
                c = c + Rgb(255, 190, 110) * (1.5 * std::pow(0.0008 / size, 2.0) * std::exp(-std::pow(ang / size, 2.0)));
            }
        }
        return c;
    }

    V3 Below(V3 d, double footprint) const
    {
        GroundHit g = HitGround(d, footprint);
        // y is scaled by 0.6 so the waves stretch along y.
        V3 w{g.x * 4.0, g.y * 4.0 * 0.6, 2.1};
        const double fp = g.footprint * 4.0;
        auto wave = [&](V3 q) { return m_waveNoise.Fbm(q, 6, fp); };
        double h0 = wave(w);
        const double we = 0.03;
        double hx = wave(w + V3{we, 0, 0}) - h0, hy = wave(w + V3{0, we, 0}) - h0;
        // Waves are gentler than in the bay (0.3 instead of 0.45) and flatten out to a mirror when
        // the footprint is coarse.
        double slope = 0.3 * (1.0 - Smooth(0.0, 1.0, fp * 1.5));
        V3 n = Normalize(V3{-hx / we * slope, -hy / we * slope, 1.0});
        V3 r = Reflect(d, n);
        if (r.z < 0.002)
            r = Normalize(V3{r.x, r.y, 0.002});
        double fres = WaterFresnel(Dot(-d, n));
        // The reflection leaves out the moon disc. The moon's path on the water comes from the
        // glitter term on the next line.
        V3 colour = Mix(Rgb(3, 8, 18), SkyAbove(r, footprint, false), fres);
        double c = std::max(Dot(r, m_moon), 0.0);
        // A tight lobe (exponent 1500) at 30x gives sparkles, and a broad lobe (exponent 120)
        // gives the glow of the moon's path.
        colour = colour + Rgb(230, 225, 200) * (std::pow(c, 1500.0) * 30.0 + std::pow(c, 120.0) * 0.5);
        double hazeAmount = 1.0 - std::exp(-g.distance / 40.0);
        // Haze builds slowly (scale 40), so the sea stays visible far out, and fades into a dark
        // blue.
        return Mix(colour, Rgb(22, 30, 58) * 0.6, hazeAmount);
    }

    Noise3 m_cloudNoise, m_bandNoise, m_waveNoise, m_ridgeNoise, m_moonNoise;
    V3 m_moon, m_bandNormal;
    CloudLayer m_clouds;
};

}  // namespace

// The only way to create this sky outside this file.
std::unique_ptr<Sky> MakeStarryNight()
{
    return std::make_unique<StarryNight>();
}
