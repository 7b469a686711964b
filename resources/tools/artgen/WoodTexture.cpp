/*
 * Paints wood by evaluating a colour function at points of a repeating unit square.
 * makeWoodTexture() averages several samples per pixel, and each sample comes from WoodSampler,
 * which adds ring, patch and fibre terms into one blend factor between two colours, then lays
 * pores on top. The sampler's noise fields and its ring count are periodic over the square, so
 * coordinates beyond 1 repeat the tile. The named styles only supply parameters.
 */
#include "WoodTexture.h"

#include "TileableNoise.h"

#include <algorithm>
#include <cmath>

namespace {

double clamp01(double x)
{
    return std::clamp(x, 0.0, 1.0);
}

double smoothstep(double edge0, double edge1, double x)
{
    const double t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0 - 2.0 * t);
}

// Channels stay on the 0 to 255 scale but fractional, so rounding happens once, after the samples
// are averaged.
struct Rgb
{
    double r, g, b;
};

Rgb rgb(const QColor& c)
{
    return {double(c.red()), double(c.green()), double(c.blue())};
}

Rgb mix(const Rgb& a, const Rgb& b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

std::uint32_t hashRing(std::uint32_t ring, std::uint32_t seed)
{
    std::uint32_t x = ring * 0x9e3779b9U + seed * 0x85ebca6bU;
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    return x;
}

// The wood's colour at (u, v) of the unit tile.
class WoodSampler
{
public:
    // Each field gets its own seed offset so the patterns do not line up. Few periods along u and
    // many along v, as in 3 by 80, stretch the noise into streaks that follow the grain.
    explicit WoodSampler(const WoodStyle& style)
        : m_style(style)
        , m_early(rgb(style.earlywood))
        , m_late(rgb(style.latewood))
        , m_pores(rgb(style.pores))
        , m_wander(1, 2, style.seed)
        , m_figure(1, 3, style.seed + 101)
        , m_fibres(3, 80, style.seed + 202)
        , m_poreNoise(6, 128, style.seed + 303)
        , m_ringWidth(1, 4, style.seed + 404)
    { }

    Rgb at(double u, double v) const
    {
        // Rings: a sawtooth across v that wanders with low-frequency noise. The
        // soft earlywood darkens slowly into the latewood, which ends sharply.
        // Each ring has its own strength, as in a real log.
        const double drift = m_style.wander * m_wander.fractal(u, v, 3, 0.4);
        // Whole rings per tile: moving v by one tile moves the sawtooth by whole periods.
        const double ringPos = m_style.rings * v + 0.25 * m_ringWidth.fractal(u, v, 2) + drift;
        const double index = std::floor(ringPos);
        const double t = ringPos - index;
        // One tile further along v adds m_style.rings to the index, so the remainder gives the
        // same ring, and the same strength, on both sides of a seam. Wander can push the index
        // below zero: with 11 rings, -1 is hashed as ring 10. The ring count must not be zero.
        const int ring = static_cast<int>(index) % m_style.rings;
        const std::uint32_t h
            = hashRing(static_cast<std::uint32_t>(ring < 0 ? ring + m_style.rings : ring), m_style.seed);
        // The low byte of the hash maps to a strength between 0.45 and 1.
        const double strength = 0.45 + 0.55 * ((h & 0xffU) / 255.0);
        // At mid-ring a sharpness of 3 gives 0.125 and one of 5 about 0.03. The second factor
        // drops to zero over the last 7% of the ring, so the value is zero on both sides of the
        // boundary and the change of strength there does not show.
        const double late = std::pow(t, m_style.ringSharpness) * (1.0 - smoothstep(0.93, 1.0, t));

        const double figure = m_style.figure * m_figure.fractal(u, v, 3);
        // Part of the ring drift shifts v, so the fibres bend slightly with the rings; the drift
        // is periodic itself and leaves the tiling intact.
        const double fibre = m_style.fibres * m_fibres.fractal(u, v + 0.1 * drift, 2);
        // A little of the latewood colour everywhere keeps the earlywood from looking bare.
        const double amount = clamp01(0.15 + m_style.ringContrast * strength * late + figure + fibre);

        Rgb c = mix(m_early, m_late, amount);

        if (m_style.porosity > 0.0) {
            const double p = m_poreNoise.at(u, v + 0.1 * drift);
            // Noise up to 0.5 adds no pore colour, which leaves separate streaks. A value of 0.675
            // is halfway up the step, so a porosity of 0.45 mixes in 0.225.
            c = mix(c, m_pores, m_style.porosity * smoothstep(0.5, 0.85, p));
        }
        return c;
    }

private:
    WoodStyle m_style;
    Rgb m_early;
    Rgb m_late;
    Rgb m_pores;
    TileableNoise m_wander;
    TileableNoise m_figure;
    TileableNoise m_fibres;
    TileableNoise m_poreNoise;
    TileableNoise m_ringWidth;
};

} // namespace

namespace WoodStyles {

// With zero porosity the sampler skips the pore step, so the pore colour has no effect here.
WoodStyle lightMaple()
{
    WoodStyle s;
    s.earlywood = QColor(242, 222, 184);
    s.latewood = QColor(204, 168, 118);
    s.pores = QColor(190, 150, 104);
    s.rings = 11;
    s.ringContrast = 0.45;
    s.ringSharpness = 5.0;
    s.wander = 0.7;
    s.figure = 0.08;
    s.fibres = 0.14;
    s.porosity = 0.0;
    s.seed = 11;
    return s;
}

WoodStyle walnut()
{
    WoodStyle s;
    s.earlywood = QColor(160, 114, 78);
    s.latewood = QColor(100, 66, 42);
    s.pores = QColor(74, 46, 28);
    s.rings = 9;
    s.ringContrast = 0.55;
    s.ringSharpness = 3.5;
    s.wander = 1.0;
    s.figure = 0.12;
    s.fibres = 0.22;
    s.porosity = 0.45;
    s.seed = 23;
    return s;
}

WoodStyle frame()
{
    WoodStyle s;
    s.earlywood = QColor(128, 66, 34);
    s.latewood = QColor(72, 32, 14);
    s.pores = QColor(50, 20, 8);
    s.rings = 10;
    s.ringContrast = 0.6;
    s.ringSharpness = 3.0;
    s.wander = 1.0;
    s.figure = 0.14;
    s.fibres = 0.2;
    s.porosity = 0.3;
    s.seed = 37;
    return s;
}

} // namespace WoodStyles

QImage makeWoodTexture(const WoodStyle& style, int size, int tiles)
{
    const WoodSampler sampler(style);
    // Several samples per pixel keep the sharp ring edges free of stair steps.
    constexpr int Samples = 3;
    QImage image(size * tiles, size * tiles, QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            Rgb sum {0, 0, 0};
            for (int sy = 0; sy < Samples; ++sy) {
                for (int sx = 0; sx < Samples; ++sx) {
                    // Samples sit at 1/6, 1/2 and 5/6 of the pixel. Dividing by size, not by the
                    // image width, makes u pass 1 in the second tile.
                    const double u = (x + (sx + 0.5) / Samples) / size;
                    const double v = (y + (sy + 0.5) / Samples) / size;
                    const Rgb c = sampler.at(u, v);
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                }
            }
            const double n = Samples * Samples;
            // qRgb keeps just the low eight bits of a channel, so an out-of-range value would wrap
            // without the clamp.
            auto channel = [n](double total) { return std::clamp(int(std::lround(total / n)), 0, 255); };
            image.setPixel(x, y, qRgb(channel(sum.r), channel(sum.g), channel(sum.b)));
        }
    }
    return image;
}
