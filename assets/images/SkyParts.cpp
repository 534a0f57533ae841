/*
 * Shared building blocks for the skies, each computed for one view direction and a pixel
 * footprint. Disc and Glow shape lights. HitGround and HitCeiling intersect a direction with the
 * planes z = -1 and z = +1, and CloudLayer::Sample uses the ceiling hit to texture clouds.
 * RidgeElevation gives a closed outline of hills around the horizon, and WaterFresnel sets how
 * much water reflects.
 */
#include "SkyParts.h"

#include <cmath>

double Disc(V3 d, V3 centre, double radius, double footprint)
{
    double angle = std::acos(std::clamp(Dot(d, centre), -1.0, 1.0));
    // The floor keeps the smoothed edge from collapsing to zero width when a footprint of 0 is
    // passed.
    double fp = std::max(footprint, 1e-5);
    return 1.0 - Smooth(radius - fp, radius + fp, angle);
}

double Glow(V3 d, V3 centre, double tightness)
{
    double c = std::max(Dot(d, centre), 0.0);
    return std::pow(c, tightness);
}

GroundHit HitGround(V3 d, double footprint)
{
    // Clamping dz keeps a horizontal ray finite: at most t = 10000 rather than infinity.
    double dz = std::max(-d.z, 1e-4);
    double t = 1.0 / dz;
    // The footprint grows with distance and again with 1/dz for grazing views. For example, d.z =
    // -0.5 gives t = 2 and four times the angular footprint.
    return GroundHit{d.x * t, d.y * t, t, footprint * t / dz};
}

GroundHit HitCeiling(V3 d, double footprint)
{
    double dz = std::max(d.z, 1e-4);
    double t = 1.0 / dz;
    return GroundHit{d.x * t, d.y * t, t, footprint * t / dz};
}

CloudSample CloudLayer::Sample(V3 d, double footprint) const
{
    CloudSample s;
    // Near and below the horizon the sample keeps alpha 0 and contributes nothing.
    if (d.z <= 0.004)
        return s;
    GroundHit h = HitCeiling(d, footprint);
    const double fp = h.footprint * scale;
    // Dividing x by stretch lowers the frequency along x, which elongates the clouds in that
    // direction.
    V3 p{h.x * scale / stretch, h.y * scale, 0.37};
    // A gentle warp makes the shapes billow instead of looking like plain noise.
    V3 warp{noise->Fbm(p * 0.5 + V3{3.1, 0, 0}, 3, fp * 0.5), noise->Fbm(p * 0.5 + V3{0, 7.7, 0}, 3, fp * 0.5), 0};
    p = p + warp * 0.8;
    double n = noise->Fbm(p, 7, fp) + cover;
    double density = Smooth(0.0, softness, n);
    if (density <= 0.0)
        return s;
    // Light: how much cloud lies between this point and the light, a little way along.
    V3 toLight = Normalize(V3{light.x, light.y, 0.0});
    // A second noise sample, 0.09 along the light's horizontal bearing, estimates how much cloud
    // lies towards the light. More cloud there darkens this point.
    V3 q = p + toLight * 0.09;
    double towards = noise->Fbm(q, 5, fp) + cover;
    double lit = std::exp(-3.5 * std::max(towards, 0.0) / softness * 0.35);
    // A quarter of full light is always kept, so undersides never fall fully to shadeColour.
    lit = Mix(lit, 1.0, 0.25);
    s.colour = Mix(shadeColour, litColour, lit);
    // Thin edges let the light through brightly near the light source.
    double rim = (1.0 - density) * std::pow(std::max(Dot(d, light), 0.0), 12.0);
    s.colour = s.colour + litColour * (rim * 1.2);
    double haze = 1.0 - std::exp(-h.distance / hazeDistance);
    s.colour = Mix(s.colour, hazeColour, haze);
    // Alpha fades in between d.z 0.004 and 0.06, hiding the over-stretched noise where the ceiling
    // hit is very far away.
    s.alpha = density * Smooth(0.004, 0.06, d.z);
    return s;
}

double RidgeElevation(const Noise3& noise, double azimuth, double base, double height, double roughness)
{
    // The noise is sampled on a circle, so azimuth -π and +π meet at the same point and the ridge
    // closes without a seam.
    V3 p{std::cos(azimuth) * 2.2, std::sin(azimuth) * 2.2, 4.4};
    double n = noise.Fbm(p * roughness, 6) * 1.6 + 0.5;
    // With height 0 the result is just base, which is how callers mask the ridge away.
    return base + height * std::clamp(n, 0.0, 1.5);
}

double WaterFresnel(double cosTheta)
{
    double c = 1.0 - std::clamp(cosTheta, 0.0, 1.0);
    double c2 = c * c;
    // 0.02 + 0.98 * (1 - cos)^5 gives 0.02 looking straight down and 1 at grazing angles.
    return 0.02 + 0.98 * c2 * c2 * c;
}
