#include "Textures.h"

#include <cmath>

#include "Noise.h"

Image MakeWoodTexture(int size)
{
    const Noise3 grain(4101), fibre(4102), figure(4103);
    Image img(size, size);
    const V3 early = Rgb(226, 188, 138);
    const V3 late = Rgb(168, 112, 62);
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i) {
            double x = (i + 0.5) / size, y = (j + 0.5) / size;
            // Distance from the tree's heart, which runs slightly deeper along the
            // plank (y): the rings open into arches.
            double axis = 0.46 + 0.07 * grain(0.3, y * 0.8, 0.7);
            double depth = 0.03 + 0.22 * y;
            double r = std::hypot(x - axis, depth);
            r += 0.012 * grain.Fbm(V3{x * 6.0, y * 2.0, 2.0}, 5);
            // Irregular growth: some years wide, some narrow.
            double rings = r * 30.0 + 1.2 * grain.Fbm(V3{r * 4.0, 0.5, 8.0}, 3);
            double t = rings - std::floor(rings);
            // Earlywood grows light and wide, latewood is a darker, sharper band.
            double band = Smooth(0.55, 0.85, t) * (1.0 - Smooth(0.9, 1.0, t));
            V3 c = Mix(early, late, band * 0.85);
            // Fibres and pores run along the plank.
            double f = fibre.Fbm(V3{x * 160.0, y * 6.0, 0.3}, 3);
            c = c * (1.0 + 0.09 * f);
            double pore = Smooth(0.35, 0.6, fibre(x * 260.0, y * 14.0, 5.0));
            c = c * (1.0 - 0.18 * pore * (0.4 + band));
            // Slow changes of tone across the piece.
            c = c * (0.93 + 0.12 * figure.Fbm(V3{x * 2.0, y * 1.5, 1.0}, 3));
            img.At(i, j) = c;
        }
    return img;
}

Image MakeBoardTexture(int size)
{
    const Noise3 vein(5101), cloud(5102);
    Image img(size, size);
    const V3 base = Rgb(238, 236, 234);
    const V3 veinColour = Rgb(128, 122, 130);
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i) {
            double x = (i + 0.5) / size, y = (j + 0.5) / size;
            V3 p{x * 2.0, y * 2.0, 0.4};
            double warp = vein.Fbm(p, 6) * 3.2;
            double v1 = std::fabs(std::sin((x * 1.4 + y * 0.9) * 5.0 + warp));
            double v2 = std::fabs(std::sin((x * -0.6 + y * 1.3) * 9.0 + warp * 1.7 + 1.3));
            double main = 1.0 - Smooth(0.0, 0.07, v1);
            double fine = (1.0 - Smooth(0.0, 0.03, v2)) * 0.45;
            double haze = 0.5 + 0.5 * cloud.Fbm(V3{x * 4.0, y * 4.0, 1.0}, 5);
            V3 c = base * (0.9 + 0.12 * haze);
            c = Mix(c, veinColour, std::max(main, fine) * (0.6 + 0.4 * haze));
            // A slight bevel: the edges of the tile are a little darker.
            double edge = std::min(std::min(x, 1.0 - x), std::min(y, 1.0 - y));
            c = c * (0.86 + 0.14 * Smooth(0.0, 0.04, edge));
            img.At(i, j) = c;
        }
    return img;
}
