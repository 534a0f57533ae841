// "Evening Hills": sunset over rolling farmland: fields, hedgerows, woods and a
// winding river below, streaks of glowing cloud above, blue hills far away.
#include <cmath>

#include "SkyBox.h"
#include "SkyParts.h"

namespace {

// f1 and f2 start huge so the first candidate always replaces them. The id belongs to the nearest
// point.
struct Cells
{
    double f1 = 1e9, f2 = 1e9;
    uint32_t id = 0;
};

// Nearest and second nearest of a jittered grid of points: the fields.
Cells Voronoi(double x, double y, uint32_t seed)
{
    // Points are jittered only within [0.15, 0.85] of their cell, so the nearest and
    // second-nearest lie within the 3 x 3 cells around the sample. For example, x = 2.3 checks
    // cells 1 to 3.
    Cells c;
    const double fx = std::floor(x), fy = std::floor(y);
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            const int cx = static_cast<int>(fx) + i, cy = static_cast<int>(fy) + j;
            // Negative cell indices wrap to large unsigned values, which still hash to distinct
            // points.
            const uint32_t ux = static_cast<uint32_t>(cx), uy = static_cast<uint32_t>(cy);
            double px = cx + 0.15 + 0.7 * Hash01(ux, uy, seed, 1);
            double py = cy + 0.15 + 0.7 * Hash01(ux, uy, seed, 2);
            double d = std::hypot(px - x, py - y);
            // A new nearest point pushes the old nearest down to second, so f1 <= f2 always holds.
            if (d < c.f1) {
                c.f2 = c.f1;
                c.f1 = d;
                c.id = Hash(ux, uy, seed, 3);
            } else if (d < c.f2) {
                c.f2 = d;
            }
        }
    return c;
}

// A sunset over farmland. The lower half lays Voronoi fields, woods and a river over shaded
// rolling terrain, and the upper half layers a sunward sky gradient, streaky clouds and two hill
// ranges.
class EveningHills : public Sky
{
public:
    // Stretch 2.5 draws the clouds out along x into streaks, and the clouds are lit from the low
    // sun.
    EveningHills()
        : m_cloudNoise(2101), m_terrainNoise(2202), m_detailNoise(2303), m_ridgeNoise(2404), m_riverNoise(2505)
    {
        m_sun = Normalize(V3{-0.55, 0.83, 0.07});
        m_clouds.noise = &m_cloudNoise;
        m_clouds.scale = 0.55;
        m_clouds.cover = -0.1;
        m_clouds.softness = 0.3;
        m_clouds.stretch = 2.5;
        m_clouds.litColour = Rgb(255, 170, 110) * 1.4;
        m_clouds.shadeColour = Rgb(120, 80, 110);
        m_clouds.light = m_sun;
        m_clouds.hazeColour = Rgb(240, 170, 130);
        m_clouds.hazeDistance = 10;
    }

    std::string Name() const override { return "Evening Hills"; }
    V3 ThumbnailForward() const override { return Normalize(V3{-0.45, 0.9, -0.22}); }
    double Exposure() const override { return 1.25; }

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
        // This measures azimuth only: 1 looking along the sun's bearing and 0 looking directly
        // away.
        double towardsSun = 0.5 + 0.5 * Dot(Normalize(V3{d.x, d.y, 0}), Normalize(V3{m_sun.x, m_sun.y, 0}));
        V3 zenith = Rgb(62, 84, 150);
        V3 horizonAway = Rgb(205, 150, 160);
        V3 horizonSun = Rgb(255, 175, 90);
        V3 horizon = Mix(horizonAway, horizonSun, std::pow(towardsSun, 3.0));
        V3 mid = Mix(Rgb(120, 110, 150), Rgb(230, 150, 110), std::pow(towardsSun, 4.0));
        // The gradient has two pieces: horizon to mid up to elevation 0.25, then mid to zenith
        // above that. Both ends warm when facing the sun.
        V3 c = e < 0.25 ? Mix(horizon, mid, Smooth(0.0, 0.25, e)) : Mix(mid, zenith, Smooth(0.2, 1.0, e));
        // A tight glow (tightness 150) close to the sun and a wide one (10) around it add an
        // orange cast on the sunward side.
        c = c + Rgb(255, 160, 70) * (0.6 * Glow(d, m_sun, 10.0) + 1.2 * Glow(d, m_sun, 150.0));
        return c;
    }

    double RidgeAt(V3 d) const
    {
        double az = std::atan2(d.y, d.x);
        return RidgeElevation(m_ridgeNoise, az, -0.003, 0.05, 1.3);
    }

    V3 SkyAbove(V3 d, double footprint, bool withSun) const
    {
        V3 c = Atmosphere(d);
        if (withSun)
            c = c + Rgb(255, 200, 120) * (25.0 * Disc(d, m_sun, 0.022, footprint));
        CloudSample cs = m_clouds.Sample(d, footprint);
        c = Mix(c, cs.colour, cs.alpha);
        // Two ranges of distant hills, the nearer one darker.
        double elev = std::asin(std::clamp(d.z, -1.0, 1.0));
        // The far range is drawn first and the near range over it, so the near hills cover the far
        // ones wherever they rise higher.
        double far = RidgeAt(d);
        double hillFar = 1.0 - Smooth(far - footprint, far + footprint, elev);
        c = Mix(c, Mix(Rgb(150, 110, 150), Rgb(220, 150, 140), 0.5 + 0.5 * Dot(d, m_sun)), hillFar);
        double az = std::atan2(d.y, d.x);
        // The near range uses the same noise, offset by 1.7 rad and with rougher sampling, so its
        // outline does not follow the far one.
        double nearRidge = RidgeElevation(m_ridgeNoise, az + 1.7, -0.01, 0.028, 2.1);
        double hillNear = 1.0 - Smooth(nearRidge - footprint, nearRidge + footprint, elev);
        c = Mix(c, Mix(Rgb(90, 70, 105), Rgb(150, 100, 110), 0.5 + 0.5 * Dot(d, m_sun)), hillNear);
        return c;
    }

    V3 Below(V3 d, double footprint) const
    {
        GroundHit g = HitGround(d, footprint);
        const double s = 2.4;  // fields per unit
        // The footprint is scaled with the coordinates so every noise call below can damp detail
        // smaller than a pixel.
        const double fp = g.footprint * s;
        const double x = g.x * s, y = g.y * s;

        // Rolling terrain, lit by the low sun.
        auto height = [&](double hx, double hy) {
            // Height is sampled at 0.12 times the field frequency, so each hill spans several
            // fields.
            return m_terrainNoise.Fbm(V3{hx * 0.12, hy * 0.12, 0.2}, 6, fp * 0.12) * 4.0;
        };
        const double e = 0.02;
        double h0 = height(x, y);
        // Forward-difference slopes become the normal for sun lighting. Ambient 0.55 plus 1.5
        // times the Lambert term keeps shaded sides readable.
        double gx = (height(x + e, y) - h0) / e, gy = (height(x, y + e) - h0) / e;
        V3 n = Normalize(V3{-gx * 0.9, -gy * 0.9, 1.0});
        double light = std::max(Dot(n, m_sun), 0.0) * 1.5 + 0.55;

        // Fields: a colour per cell, furrows across it, hedges between.
        V3 wx{x + 0.25 * m_detailNoise(x * 0.7, y * 0.7, 1.0), y + 0.25 * m_detailNoise(x * 0.7, y * 0.7, 2.0), 0};
        // The coordinates are warped by noise before the cell lookup, so field borders wobble
        // instead of being straight Voronoi edges.
        Cells cell = Voronoi(wx.x, wx.y, 77);
        static const V3 palette[] = {Rgb(196, 170, 78), Rgb(120, 150, 60), Rgb(150, 170, 80), Rgb(96, 128, 52),
                                     Rgb(160, 120, 70), Rgb(210, 190, 110), Rgb(110, 140, 75)};
        // Colour comes from the low part of the id, and the furrow angle from the bits above. For
        // example, id 1000 picks palette entry 6, and 1000 >> 8 = 3 gives 0.03 rad.
        V3 field = palette[cell.id % 7];
        double angle = (cell.id >> 8) % 628 / 100.0;
        // The furrows run 60/2π cycles per unit along the chosen angle. DetailWeight is given that
        // frequency and the footprint.
        double furrow = std::sin((wx.x * std::cos(angle) + wx.y * std::sin(angle)) * 60.0);
        field = field * (1.0 + 0.12 * furrow * DetailWeight(60.0 / 6.283, fp));
        field = field * (0.9 + 0.2 * m_detailNoise.Fbm(V3{x * 6, y * 6, 3.0}, 4, fp * 6));
        // Hedges lie where the nearest and second-nearest points are almost equally far, which is
        // along cell borders: full strength below a gap of 0.02 and none above 0.05.
        double hedge = (1.0 - Smooth(0.02, 0.05, cell.f2 - cell.f1)) * DetailWeight(12.0, fp);
        V3 colour = Mix(field, Rgb(50, 75, 35), hedge * 0.85);

        // Woods on the higher ground.
        double wood = m_detailNoise.Fbm(V3{x * 0.3, y * 0.3, 7.0}, 6, fp * 0.3) + 0.08 * h0;
        // The 0.08 * h0 term lets higher terrain cross the 0.14 to 0.17 threshold more easily, so
        // woods gather on hills.
        double woodMask = Smooth(0.14, 0.17, wood);
        double canopy = 0.7 + 0.7 * m_detailNoise.Fbm(V3{x * 14, y * 14, 9.0}, 4, fp * 14);
        colour = Mix(colour, Rgb(58, 100, 46) * canopy, woodMask);
        // Sun shading is applied before the river is mixed in, so the water is not shaded by the
        // terrain slope.
        colour = colour * light;

        // A river, mirroring the sky.
        double river = std::fabs(m_riverNoise.Fbm(V3{x * 0.06, y * 0.06, 4.0}, 5, fp * 0.06));
        // The river follows the zero line of the noise, where |fbm| is near 0. Its width grows
        // with the footprint, so the channel stays visible far away.
        double riverWidth = 0.006 + 0.5 * fp * 0.06;
        double water = 1.0 - Smooth(riverWidth * 0.6, riverWidth, river);
        if (water > 0) {
            V3 r = Reflect(d, V3{0, 0, 1});
            V3 sky = SkyAbove(r, footprint, false);
            // Water is dark grey mixed with the sky mirrored in a flat surface, by 0.25 plus 0.7
            // times the Fresnel term. Grazing views therefore show mostly sky.
            colour = Mix(colour, Mix(Rgb(40, 50, 60), sky, 0.25 + 0.7 * WaterFresnel(-d.z)), water);
        }

        // Haze builds faster here (scale 14 instead of 28 in the bay sky) and is tinted orange
        // where the view faces the sun.
        double hazeAmount = 1.0 - std::exp(-g.distance / 14.0);
        V3 haze = Mix(Rgb(200, 150, 150), Rgb(250, 180, 120), std::pow(std::max(Dot(d, m_sun), 0.0), 3.0));
        return Mix(colour, haze, hazeAmount);
    }

    Noise3 m_cloudNoise, m_terrainNoise, m_detailNoise, m_ridgeNoise, m_riverNoise;
    V3 m_sun;
    CloudLayer m_clouds;
};

}  // namespace

// The only way to create this sky outside this file.
std::unique_ptr<Sky> MakeEveningHills()
{
    return std::make_unique<EveningHills>();
}
