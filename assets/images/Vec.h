// Small vector and colour helpers for the picture generator.
#pragma once

#include <algorithm>
#include <cmath>

// Serves as a point, a direction and a linear-light RGB colour.
struct V3
{
    double x = 0, y = 0, z = 0;
};

inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator-(V3 a) { return {-a.x, -a.y, -a.z}; }
inline V3 operator*(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline V3 operator*(double s, V3 a) { return a * s; }
// Component-wise product, as used to tint one colour by another.
inline V3 operator*(V3 a, V3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline V3 operator/(V3 a, double s) { return {a.x / s, a.y / s, a.z / s}; }
inline V3& operator+=(V3& a, V3 b) { a = a + b; return a; }
inline V3& operator*=(V3& a, double s) { a = a * s; return a; }
inline double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double Length(V3 a) { return std::sqrt(Dot(a, a)); }
inline V3 Normalize(V3 a)
{
    double l = Length(a);
    // A zero-length vector yields +z instead of a division by zero.
    return l > 0 ? a / l : V3{0, 0, 1};
}
// Mirrors d in the plane with normal n; this is a true reflection only when n has unit length.
inline V3 Reflect(V3 d, V3 n) { return d - n * (2 * Dot(d, n)); }

inline double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
inline double Mix(double a, double b, double t) { return a + (b - a) * t; }
inline V3 Mix(V3 a, V3 b, double t) { return a + (b - a) * t; }
inline double Smooth(double e0, double e1, double x)
{
    // With e0 > e1 the edge falls instead of rising. The cubic has zero slope at both ends.
    double t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Colour given as sRGB bytes, returned in linear light.
inline double SrgbToLinear(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
inline double LinearToSrgb(double c)
{
    c = Clamp01(c);
    // Clamping first makes light outside [0, 1] saturate instead of reaching pow with a negative
    // value.
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}
inline V3 Rgb(int r, int g, int b)
{
    return {SrgbToLinear(r / 255.0), SrgbToLinear(g / 255.0), SrgbToLinear(b / 255.0)};
}
