// Pieces that the skies are built from: sun discs and glows, a layer of clouds on a
// plane above the viewer, the ground or sea on a plane below, and a ridge line of
// distant hills along the horizon.
#pragma once

#include "Noise.h"
#include "Vec.h"

// 1 inside a disc of the given angular radius around centre, 0 outside, the edge
// smoothed over one footprint.
double Disc(V3 d, V3 centre, double radius, double footprint);

// A glow around a light: strength falls off as cos^tightness of the angle.
double Glow(V3 d, V3 centre, double tightness);

// Where a downward direction meets a plane one unit below the eye.
struct GroundHit
{
    double x, y;       // the point on the plane
    double distance;   // from the eye
    double footprint;  // the size of one pixel there, along the view
};
GroundHit HitGround(V3 d, double footprint);

// The same for an upward direction and a plane one unit above.
GroundHit HitCeiling(V3 d, double footprint);

struct CloudSample
{
    double alpha = 0;  // coverage
    V3 colour;
};

struct CloudLayer
{
    const Noise3* noise = nullptr;
    double scale = 0.5;      // frequency of the largest clouds on the plane
    double cover = 0.0;      // raises (>0) or lowers (<0) how much of the sky is cloud
    double softness = 0.25;  // width of the cloud edge in noise units
    double stretch = 1.0;    // > 1 draws the clouds out along x
    V3 litColour;            // sunlit tops
    V3 shadeColour;          // undersides facing away from the light
    V3 light;                // direction towards the light
    V3 hazeColour;           // what they fade into near the horizon
    double hazeDistance = 12;

    CloudSample Sample(V3 d, double footprint) const;
};

// Elevation (radians) of a ridge line of hills at the given azimuth; the line closes
// on itself around the horizon. base and height in radians; 0 height where the mask
// fades it out.
double RidgeElevation(const Noise3& noise, double azimuth, double base, double height, double roughness);

// Fresnel reflectance of water for the cosine between the view and the normal.
double WaterFresnel(double cosTheta);
