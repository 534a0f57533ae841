// "Azure Bay": a summer noon over a sea of islands; clouds drift above, the sun
// glitters on the water.
#include <cmath>

#include "SkyBox.h"
#include "SkyParts.h"

namespace {

// A summer sea sky. Directions with d.z >= 0 get atmosphere, sun disc, clouds and a far shore, and
// directions below the horizon get islands and water on the plane z = -1. The water reflects
// SkyAbove.
class AzureBay : public Sky
{
public:
    // Each noise has its own seed, so clouds, land, waves and ridge do not repeat one another.
    // m_clouds keeps a pointer to this object's own m_cloudNoise, so it is valid only while this
    // object lives.
    AzureBay() : m_cloudNoise(1101), m_landNoise(1202), m_waveNoise(1303), m_ridgeNoise(1404)
    {
        m_sun = Normalize(V3{0.42, 0.85, 0.36});
        m_clouds.noise = &m_cloudNoise;
        m_clouds.scale = 0.9;
        m_clouds.cover = -0.06;
        m_clouds.softness = 0.22;
        m_clouds.litColour = Rgb(255, 253, 248) * 1.25;
        m_clouds.shadeColour = Rgb(150, 165, 190);
        m_clouds.light = m_sun;
        m_clouds.hazeColour = Rgb(205, 222, 240);
        m_clouds.hazeDistance = 9;
    }

    std::string Name() const override { return "Azure Bay"; }
    V3 ThumbnailForward() const override { return Normalize(V3{0.25, 0.95, -0.28}); }
    double Exposure() const override { return 1.15; }

    // The horizon row itself (d.z == 0) counts as sky, so HitGround is only ever asked about
    // strictly downward directions here.
    V3 Radiance(V3 d, double footprint) const override
    {
        if (d.z >= 0)
            return SkyAbove(d, footprint, true);
        return Below(d, footprint);
    }

private:
    V3 Atmosphere(V3 d) const
    {
        double e = std::max(d.z, 0.0);
        V3 zenith = Rgb(40, 105, 200);
        V3 horizon = Rgb(185, 215, 240);
        // The square root moves the colour off the horizon quickly. For example, at e = 0.25 the
        // mix is already halfway to the zenith colour.
        V3 c = Mix(horizon, zenith, std::pow(e, 0.5));
        // Brighter sky around the sun.
        c = c + Rgb(255, 240, 210) * (0.35 * Glow(d, m_sun, 8.0) + 0.6 * Glow(d, m_sun, 90.0));
        return c;
    }

    V3 SkyAbove(V3 d, double footprint, bool withSun) const
    {
        V3 c = Atmosphere(d);
        if (withSun)
            c = c + Rgb(255, 250, 235) * (40.0 * Disc(d, m_sun, 0.018, footprint));
        CloudSample cs = m_clouds.Sample(d, footprint);
        c = Mix(c, cs.colour, cs.alpha);
        // A far shore of low hills on part of the horizon.
        double az = std::atan2(d.y, d.x);
        // The shore only shows around azimuth 2.6 rad. It is fully present where cos(az - 2.6) >=
        // 0.3 and gone where it falls to -0.2, which keeps the rest of the horizon open sea.
        double mask = Smooth(-0.2, 0.3, std::cos(az - 2.6));
        double ridge = RidgeElevation(m_ridgeNoise, az, -0.004, 0.035 * mask, 1.0);
        double elev = std::asin(std::clamp(d.z, -1.0, 1.0));
        // hill is 1 below the ridge and 0 above it, and the change is spread over one pixel
        // footprint so the outline stays antialiased at any resolution.
        double hill = 1.0 - Smooth(ridge - footprint, ridge + footprint, elev);
        if (hill > 0 && mask > 0.01) {
            // The hills lighten towards the sky with elevation. The factor reaches 0.95 at 0.04
            // rad above the horizon and would keep rising past that.
            V3 hillColour = Mix(Rgb(95, 125, 120), Rgb(175, 200, 220), 0.55 + 0.4 * elev / 0.04);
            c = Mix(c, hillColour, hill);
        }
        return c;
    }

    V3 Below(V3 d, double footprint) const
    {
        GroundHit g = HitGround(d, footprint);
        // Ground coordinates are scaled by 0.22 to set the island size, and the footprint gets the
        // same scale so Fbm can damp octaves finer than a pixel.
        V3 p{g.x * 0.22, g.y * 0.22, 0.5};
        const double fpLand = g.footprint * 0.22;
        // The fine fbm plus a coarse, low-frequency one sets where island groups cluster. The -0.1
        // is sea level: positive values are land and negative values are water depth.
        auto landAt = [&](V3 q) { return m_landNoise.Fbm(q, 8, fpLand) + 0.42 * m_landNoise.Fbm(q * 0.31, 3) - 0.1; };
        double land = landAt(p);
        const double eps = 0.004;
        // Forward differences over eps give the terrain slope used to build the lighting normal
        // below.
        double lx = landAt(p + V3{eps, 0, 0}) - land;
        double ly = landAt(p + V3{0, eps, 0}) - land;

        V3 haze = Rgb(190, 215, 235);
        // Haze grows with distance along the view. At distance 28 it is 1 - e^-1, about 63
        // percent.
        double hazeAmount = 1.0 - std::exp(-g.distance / 28.0);

        V3 colour;
        if (land > 0.0) {
            // Relief lit by the sun.
            V3 n = Normalize(V3{-lx / eps * 0.9, -ly / eps * 0.9, 1.0});
            // The 0.35 ambient term keeps slopes facing away from the sun from going black.
            double sunLight = std::max(Dot(n, m_sun), 0.0) * 1.1 + 0.35;
            double veg = m_landNoise.Fbm(p * 9.0 + V3{5, 5, 5}, 5, fpLand * 9.0);
            V3 sand = Rgb(232, 214, 170);
            V3 grass = Mix(Rgb(96, 150, 70), Rgb(60, 110, 50), Smooth(-0.2, 0.2, veg));
            V3 forest = Rgb(36, 82, 44);
            V3 rock = Rgb(150, 140, 125);
            // Bands by height: sand fades into grass between 0.015 and 0.045, forest needs both
            // height 0.06 to 0.12 and positive veg, and rock takes over from 0.17 to 0.24.
            V3 c = Mix(sand, grass, Smooth(0.015, 0.045, land));
            c = Mix(c, forest, Smooth(0.06, 0.12, land) * Smooth(-0.05, 0.2, veg));
            c = Mix(c, rock, Smooth(0.17, 0.24, land));
            colour = c * sunLight;
            // Wet sand at the water's edge.
            colour = Mix(colour, Rgb(180, 170, 130) * sunLight, 1.0 - Smooth(0.0, 0.012, land));
        } else {
            // shallow is 0 at depth -0.12 or lower and 1 at the shoreline. This grades deep blue
            // through mid-blue to lagoon.
            double shallow = Smooth(-0.12, 0.0, land);
            V3 deep = Rgb(8, 48, 92);
            V3 mid = Rgb(18, 110, 150);
            V3 lagoon = Rgb(70, 200, 190);
            V3 water = Mix(deep, mid, Smooth(0.0, 0.6, shallow));
            water = Mix(water, lagoon, Smooth(0.55, 1.0, shallow));
            // Waves: small slopes that bend the reflection.
            V3 w{g.x * 5.0, g.y * 5.0 * 0.7, 1.3};
            const double fpWave = g.footprint * 5.0;
            auto wave = [&](V3 q) { return m_waveNoise.Fbm(q, 6, fpWave); };
            double h0 = wave(w);
            const double we = 0.03;
            double hx = wave(w + V3{we, 0, 0}) - h0;
            double hy = wave(w + V3{0, we, 0}) - h0;
            // The wave slope fades to 0 once a pixel covers about 2/3 of a wave unit. Distant
            // water then becomes a flat mirror instead of aliased noise.
            double slope = 0.45 * (1.0 - Smooth(0.0, 1.0, fpWave * 1.5));
            V3 n = Normalize(V3{-hx / we * slope, -hy / we * slope, 1.0});
            V3 r = Reflect(d, n);
            // A steep wave can tilt the reflection below the horizon. Lifting it to z = 0.002
            // keeps the reflection on the sky side.
            if (r.z < 0.002)
                r = Normalize(V3{r.x, r.y, 0.002});
            double fres = WaterFresnel(Dot(-d, n));
            V3 reflected = SkyAbove(r, footprint, false);
            colour = Mix(water * 0.9, reflected, fres);
            // Sun glitter: the sun mirrored by wave facets.
            double spec = std::pow(std::max(Dot(r, m_sun), 0.0), 900.0) * 60.0 +
                          std::pow(std::max(Dot(r, m_sun), 0.0), 60.0) * 0.6;
            colour = colour + Rgb(255, 245, 225) * spec;
            // White surf along the shores.
            double surf = Smooth(-0.02, 0.0, land) * (0.5 + 0.5 * Smooth(-0.1, 0.3, h0));
            // Surf is scaled by 1 - hazeAmount, so far shores do not draw bright lines through the
            // haze.
            colour = Mix(colour, Rgb(240, 248, 250), surf * 0.8 * (1.0 - hazeAmount));
        }
        return Mix(colour, haze, hazeAmount);
    }

    Noise3 m_cloudNoise, m_landNoise, m_waveNoise, m_ridgeNoise;
    V3 m_sun;
    CloudLayer m_clouds;
};

}  // namespace

// The only way to create this sky outside this file.
std::unique_ptr<Sky> MakeAzureBay()
{
    return std::make_unique<AzureBay>();
}
