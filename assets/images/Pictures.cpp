/*
 * Ray-traces two pictures: a board with figures under a sky, used as the logo, and a bronze
 * trophy. HitBox and HitDisc each test one ray against a box or an upright cylinder and update a
 * shared Hit only when they find a nearer hit, so testing objects in any order yields the nearest
 * one. LogoScene builds its textures, sky and figures once, and Trace shades a hit with ambient,
 * diffuse and shadow terms, a highlight and, on the board, a faint reflection. MakeLogo and
 * MakeResultPicture each set up a camera, supersample every pixel, tone-map each sample and
 * average the samples.
 */
#include "Pictures.h"

#include <cmath>
#include <optional>

#include "SkyBox.h"
#include "Text.h"
#include "Textures.h"

namespace {

struct Ray
{
    V3 o, d;
};

struct Hit
{
    // Starts far away, so the first real hit always replaces it.
    double t = 1e30;
    V3 n;
    int kind = 0;  // 0 none, 1 board top, 2 board side, 3 figure side, 4 figure top
    // Set only by HitDisc, for kinds 3 and 4.
    int figure = -1;
};

struct Disc3
{
    // Centre x and y, base height z0, height h and radius r.
    double x, y, z0, h, r;
    V3 tint;
};

// Slab test: the entry is the latest near-plane crossing and the exit the earliest far crossing.
// The axis that set the entry gives the face normal, with sign -1 when the lo plane is crossed
// first.
void HitBox(const Ray& ray, V3 lo, V3 hi, Hit& best, int kindTop, int kindSide)
{
    double t0 = -1e30, t1 = 1e30;
    int axis = -1;
    double sign = 0;
    const double o[3] = {ray.o.x, ray.o.y, ray.o.z}, d[3] = {ray.d.x, ray.d.y, ray.d.z};
    const double l[3] = {lo.x, lo.y, lo.z}, h[3] = {hi.x, hi.y, hi.z};
    for (int a = 0; a < 3; ++a) {
        // A ray parallel to this slab misses unless its origin lies between the two planes.
        if (std::fabs(d[a]) < 1e-12) {
            if (o[a] < l[a] || o[a] > h[a])
                return;
            continue;
        }
        double ta = (l[a] - o[a]) / d[a], tb = (h[a] - o[a]) / d[a];
        double s = -1;
        if (ta > tb) {
            std::swap(ta, tb);
            s = 1;
        }
        if (ta > t0) {
            t0 = ta;
            axis = a;
            sign = s;
        }
        t1 = std::min(t1, tb);
    }
    // t0 <= 1e-6 rejects boxes behind the ray and rays that start inside the box.
    if (t0 > t1 || t0 <= 1e-6 || t0 >= best.t || axis < 0)
        return;
    best.t = t0;
    best.n = V3{axis == 0 ? sign : 0, axis == 1 ? sign : 0, axis == 2 ? sign : 0};
    // Only the face that points up counts as the top.
    best.kind = (axis == 2 && sign > 0) ? kindTop : kindSide;
}

void HitDisc(const Ray& ray, const Disc3& c, int index, Hit& best)
{
    // Side: a vertical cylinder.
    double ox = ray.o.x - c.x, oy = ray.o.y - c.y;
    // The cylinder test uses x and y only. The smaller root is the entry point, and it counts only
    // if its z lies between the base and the top.
    double a = ray.d.x * ray.d.x + ray.d.y * ray.d.y;
    double b = 2 * (ox * ray.d.x + oy * ray.d.y);
    double cc = ox * ox + oy * oy - c.r * c.r;
    double disc = b * b - 4 * a * cc;
    if (a > 1e-12 && disc >= 0) {
        double t = (-b - std::sqrt(disc)) / (2 * a);
        double z = ray.o.z + t * ray.d.z;
        if (t > 1e-6 && t < best.t && z >= c.z0 && z <= c.z0 + c.h) {
            best.t = t;
            best.n = Normalize(V3{ox + t * ray.d.x, oy + t * ray.d.y, 0});
            best.kind = 3;
            best.figure = index;
        }
    }
    // Top.
    if (std::fabs(ray.d.z) > 1e-12) {
        // The top cap is tested against the disc's radius. The base is never tested.
        double t = (c.z0 + c.h - ray.o.z) / ray.d.z;
        double px = ray.o.x + t * ray.d.x - c.x, py = ray.o.y + t * ray.d.y - c.y;
        if (t > 1e-6 && t < best.t && px * px + py * py <= c.r * c.r) {
            best.t = t;
            best.n = V3{0, 0, 1};
            best.kind = 4;
            best.figure = index;
        }
    }
}

V3 Sample(const Image& tex, double u, double v)
{
    // Nearest-texel lookup: u and v in [0, 1) pick a texel, and values outside that range are
    // clamped to the edges.
    int x = std::clamp(static_cast<int>(u * tex.width), 0, tex.width - 1);
    int y = std::clamp(static_cast<int>(v * tex.height), 0, tex.height - 1);
    return tex.At(x, y);
}

class LogoScene
{
public:
    LogoScene() : m_wood(MakeWoodTexture(256)), m_marble(MakeBoardTexture(128))
    {
        auto skies = MakeSkies();
        // Only the first sky is used.
        m_sky = std::move(skies.front());
        m_light = Normalize(V3{-0.45, -0.55, 0.75});
        const V3 white{1, 1, 1}, black{0.32, 0.28, 0.27}, king{1.0, 0.3, 0.45};
        auto place = [&](int sx, int sy, V3 tint, bool isKing) {
            // Square 0 maps to -3.5, so squares 0..7 span the board centred on the origin.
            double x = sx - 4 + 0.5, y = sy - 4 + 0.5;
            m_discs.push_back({x, y, 0, 0.23, 0.335, tint});
            // A king gets a second disc of the same size stacked on top of the first.
            if (isKing)
                m_discs.push_back({x, y, 0.23, 0.23, 0.335, tint});
        };
        place(0, 0, white, false);
        place(2, 0, white, false);
        place(1, 1, white, false);
        place(3, 1, white, false);
        place(2, 2, white, false);
        place(4, 2, white, false);
        place(6, 2, white, false);
        place(3, 3, king, true);
        place(5, 5, black, false);
        place(7, 5, black, false);
        place(4, 6, black, false);
        place(6, 6, black, false);
        place(1, 5, black, false);
        place(5, 7, black, false);
        place(7, 7, black, false);
    }

    V3 Trace(const Ray& ray, double footprint) const
    {
        Hit h = Intersect(ray);
        if (h.kind == 0)
            return m_sky->Radiance(ray.d, footprint);
        V3 p = ray.o + ray.d * h.t;
        // The point is nudged along the normal so its own surface does not shadow it. Only figures
        // are tested, and a shadowed point keeps 35% of the direct light.
        double shadow = InShadow(p + h.n * 1e-4) ? 0.35 : 1.0;
        double diffuse = std::max(Dot(h.n, m_light), 0.0) * shadow;
        const double ambient = 0.45;
        V3 base;
        double gloss = 0.0;
        if (h.kind == 1) {
            // floor(p + 4) gives the square index; an even sum of indices gives a marble square.
            int sx = static_cast<int>(std::floor(p.x + 4)), sy = static_cast<int>(std::floor(p.y + 4));
            if ((sx + sy) % 2 == 0) {
                base = Sample(m_marble, p.x + 4 - sx, p.y + 4 - sy) * Rgb(140, 123, 129);
                gloss = 0.25;
            } else {
                base = Rgb(214, 171, 123);
                gloss = 0.1;
            }
        } else if (h.kind == 2) {
            base = Rgb(110, 62, 34);
        } else {
            const Disc3& c = m_discs[static_cast<size_t>(h.figure)];
            // u and v run across the figure's diameter, so the wood texture spans each figure
            // once.
            double u = (p.x - c.x) / (2 * c.r) + 0.5, v = (p.y - c.y) / (2 * c.r) + 0.5;
            base = Sample(m_wood, u, v) * c.tint;
            if (h.kind == 4) {
                // The grooved top: rings of shade.
                double r = std::hypot(p.x - c.x, p.y - c.y) / c.r;
                // A bright ring around r = 0.5 and a darkening towards the edge from r = 0.9.
                base = base * (0.85 + 0.15 * Smooth(0.45, 0.5, r) * (1.0 - Smooth(0.5, 0.55, r))) *
                       (1.0 - 0.25 * Smooth(0.9, 0.97, r));
            }
            gloss = 0.35;
        }
        V3 colour = base * (ambient + 1.1 * diffuse);
        // The half vector between the light and the eye, for a Blinn-style highlight.
        V3 half = Normalize(m_light - ray.d);
        colour = colour + V3{1, 0.97, 0.9} * (gloss * shadow * std::pow(std::max(Dot(h.n, half), 0.0), 60.0));
        // Both kinds of square have nonzero gloss, so every hit on the board top gets a
        // reflection.
        if (h.kind == 1 && gloss > 0) {
            // The board is polished: figures and sky show faintly in it.
            Ray r{p + V3{0, 0, 1e-4}, Reflect(ray.d, h.n)};
            Hit rh = Intersect(r);
            // A reflected ray that hits the board gets a fixed dark colour and one that hits a
            // figure gets a dim version of its tint; the reflection is mixed in at 18%.
            V3 refl = rh.kind == 0 ? m_sky->Radiance(r.d, footprint) : V3{0.05, 0.04, 0.035};
            if (rh.kind >= 3) {
                const Disc3& c = m_discs[static_cast<size_t>(rh.figure)];
                refl = c.tint * 0.4 * Rgb(226, 188, 138);
            }
            colour = Mix(colour, refl, 0.18);
        }
        return colour;
    }

private:
    Hit Intersect(const Ray& ray) const
    {
        Hit best;
        // The board is 8 x 8 and 0.35 thick, with its top at z = 0.
        HitBox(ray, V3{-4, -4, -0.35}, V3{4, 4, 0}, best, 1, 2);
        for (size_t i = 0; i < m_discs.size(); ++i)
            HitDisc(ray, m_discs[i], static_cast<int>(i), best);
        return best;
    }

    bool InShadow(V3 p) const
    {
        // The board is not tested here, so only figures cast shadows.
        Ray r{p, m_light};
        Hit best;
        for (size_t i = 0; i < m_discs.size(); ++i)
            HitDisc(r, m_discs[i], static_cast<int>(i), best);
        return best.kind != 0;
    }

    Image m_wood, m_marble;
    std::unique_ptr<Sky> m_sky;
    V3 m_light;
    std::vector<Disc3> m_discs;
};

}  // namespace

Image MakeLogo(int width, int height, bool withSubtitle)
{
    LogoScene scene;
    const V3 eye{-3.2, -10.5, 5.6};
    const V3 target{0.2, 0.4, -1.6};
    V3 fwd = Normalize(target - eye);
    // right is perpendicular to both fwd and world up, and up is then perpendicular to both.
    V3 right = Normalize(Cross(fwd, V3{0, 0, 1}));
    V3 up = Cross(right, fwd);
    const double half = std::tan(24.0 * M_PI / 180.0);  // half the vertical view
    const double aspect = double(width) / height;
    const int n = 3;
    Image img(width, height);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            V3 sum;
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx) {
                    // The subsample centre is mapped to [-1, 1] across the image and scaled by tan
                    // of the half angle; b is flipped so that row 0 is at the top.
                    double a = (2.0 * (i + (sx + 0.5) / n) / width - 1.0) * half * aspect;
                    double b = (1.0 - 2.0 * (j + (sy + 0.5) / n) / height) * half;
                    Ray ray{eye, Normalize(fwd + right * a + up * b)};
                    // 2 * half / height is the size of one pixel at unit distance; the sky uses it
                    // to fade detail. Each sample is tone-mapped before averaging.
                    sum += ToneMap(scene.Trace(ray, 2.0 * half / height), 1.15);
                }
            img.At(i, j) = sum / double(n * n);
        }
    TextStyle title;
    // Text sizes and positions scale with the image height.
    title.pixelSize = height * 0.17;
    title.colour = Rgb(255, 250, 235);
    title.shadow = Rgb(10, 30, 60);
    title.shadowOffset = std::max(2.0, height / 110.0);
    title.shadowOpacity = 0.85;
    DrawTextCentred(img, "Krelo Checkers", width / 2.0, height * 0.2, title);
    if (withSubtitle) {
        TextStyle sub;
        sub.font = "Liberation Sans:bold";
        sub.pixelSize = height * 0.06;
        sub.colour = Rgb(235, 245, 255);
        sub.shadow = Rgb(10, 30, 60);
        sub.shadowOffset = 1.5;
        sub.shadowOpacity = 0.8;
        DrawTextCentred(img, "Russian draughts in three dimensions", width / 2.0, height * 0.29, sub);
    }
    return img;
}

Image MakeResultPicture(int size)
{
    // Bronze: two stacked discs with a crown of balls, lit from two sides.
    std::vector<Disc3> discs = {{0, 0, 0, 0.45, 1.0, {}}, {0, 0, 0.47, 0.45, 0.96, {}}};
    struct Ball
    {
        V3 c;
        double r;
    };
    std::vector<Ball> balls;
    // Seven small balls are spread evenly on a circle of radius 0.72, and a larger ball is added
    // at the centre.
    for (int k = 0; k < 7; ++k) {
        double a = k * 2 * M_PI / 7;
        balls.push_back({V3{0.72 * std::cos(a), 0.72 * std::sin(a), 1.04}, 0.14});
    }
    balls.push_back({V3{0, 0, 1.08}, 0.22});
    const V3 bronze = Rgb(196, 132, 70);
    const V3 key = Normalize(V3{-0.6, -0.5, 0.65}), rim = Normalize(V3{0.8, 0.5, 0.3});
    const V3 eye{0, -4.6, 2.6}, target{0, 0, 0.45};
    V3 fwd = Normalize(target - eye), right = Normalize(Cross(fwd, V3{0, 0, 1})), up = Cross(right, fwd);
    const double half = std::tan(22.0 * M_PI / 180.0);
    const int n = 4;
    Image img(size, size);
    auto environment = [](V3 d) { return Mix(Rgb(30, 26, 24), Rgb(230, 200, 160), Smooth(-0.3, 0.9, d.z)); };
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i) {
            V3 sum;
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx) {
                    double a = (2.0 * (i + (sx + 0.5) / n) / size - 1.0) * half;
                    double b = (1.0 - 2.0 * (j + (sy + 0.5) / n) / size) * half;
                    Ray ray{eye, Normalize(fwd + right * a + up * b)};
                    Hit h;
                    for (size_t k = 0; k < discs.size(); ++k)
                        HitDisc(ray, discs[k], static_cast<int>(k), h);
                    for (const Ball& ball : balls) {
                        V3 oc = ray.o - ball.c;
                        // With a unit direction the quadratic reduces to t^2 + 2 bq t + cq, and
                        // the nearer root is -bq - sqrt(disc).
                        double bq = Dot(oc, ray.d), cq = Dot(oc, oc) - ball.r * ball.r, disc = bq * bq - cq;
                        if (disc >= 0) {
                            double t = -bq - std::sqrt(disc);
                            if (t > 1e-6 && t < h.t) {
                                h.t = t;
                                h.n = Normalize(ray.o + ray.d * t - ball.c);
                                h.kind = 5;
                            }
                        }
                    }
                    V3 c;
                    if (h.kind == 0) {
                        // A miss shows a background that darkens with distance from a point just
                        // above the image centre.
                        double r = std::hypot(a, b - 0.1) / half;
                        c = Mix(Rgb(70, 80, 100), Rgb(14, 16, 24), Smooth(0.0, 1.2, r));
                    } else {
                        V3 nrm = h.n;
                        if (h.kind == 4) {
                            // A raised ring on the top face.
                            V3 p = ray.o + ray.d * h.t;
                            double rr = std::hypot(p.x, p.y);
                            // Tilts the normal outward by sin(18 rr), which makes ripples on the
                            // top face; the max stops a division by zero at the centre.
                            nrm = Normalize(nrm + V3{p.x, p.y, 0} * (std::sin(rr * 18.0) * 0.25 / std::max(rr, 1e-3)));
                        }
                        V3 refl = Reflect(ray.d, nrm);
                        double diff = std::max(Dot(nrm, key), 0.0) * 0.8 + std::max(Dot(nrm, rim), 0.0) * 0.5;
                        double spec = std::pow(std::max(Dot(refl, key), 0.0), 40.0) * 1.6 +
                                      std::pow(std::max(Dot(refl, rim), 0.0), 30.0) * 1.0;
                        // Ambient light, diffuse light, reflected environment and highlights are
                        // all tinted bronze.
                        c = bronze * (0.12 + 0.55 * diff) + bronze * environment(refl) * 0.45 + bronze * spec;
                    }
                    sum += ToneMap(c, 1.3);
                }
            img.At(i, j) = sum / double(n * n);
        }
    return img;
}
