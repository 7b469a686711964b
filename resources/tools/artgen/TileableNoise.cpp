/*
 * Computes smooth pseudo-random values that repeat after one unit in u and in v. Both public calls
 * go through layer(), which scales the point to a lattice and blends the contributions of the four
 * surrounding corners. gradientDot() wraps each corner index before hashing it, which is what
 * joins opposite edges of the tile.
 */
#include "TileableNoise.h"

#include <cmath>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;

std::uint32_t hash(std::uint32_t x)
{
    // A well-mixed integer hash (from the "lowbias32" family).
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

double fade(double t)
{
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}

struct Gradient
{
    double x, y;
};

// Unit vectors at 65536 evenly spaced angles, computed once.
const std::vector<Gradient>& gradients()
{
    static const std::vector<Gradient> table = [] {
        std::vector<Gradient> t(65536);
        for (std::size_t i = 0; i < t.size(); ++i) {
            const double angle = double(i) * (2.0 * Pi / 65536.0);
            t[i] = {std::cos(angle), std::sin(angle)};
        }
        return t;
    }();
    return table;
}

int wrap(int i, int period)
{
    // The remainder takes the sign of i, so a negative index needs the shift: -1 with period 4
    // gives -1, then 3. The period must be above zero.
    const int r = i % period;
    return r < 0 ? r + period : r;
}

} // namespace

TileableNoise::TileableNoise(int periodX, int periodY, std::uint32_t seed)
    : m_periodX(periodX)
    , m_periodY(periodY)
    , m_seed(seed)
{ }

double TileableNoise::gradientDot(int ix, int iy, double dx, double dy, int periodX, int periodY) const
{
    // The periods enter the hash too, so that the octaves of fractal() do not reuse one another's
    // gradients.
    const std::uint32_t cell = static_cast<std::uint32_t>(wrap(ix, periodX))
        + 7919U * static_cast<std::uint32_t>(wrap(iy, periodY))
        + 104729U * static_cast<std::uint32_t>(periodX);
    const std::uint32_t h = hash(cell ^ hash(m_seed + static_cast<std::uint32_t>(periodY)));
    // The mask matches the table's 65536 entries; change both together.
    const Gradient& g = gradients()[h & 0xffffU];
    return g.x * dx + g.y * dy;
}

double TileableNoise::layer(double u, double v, int periodX, int periodY) const
{
    const double x = u * periodX;
    const double y = v * periodY;
    const int ix = static_cast<int>(std::floor(x));
    const int iy = static_cast<int>(std::floor(y));
    const double fx = x - ix;
    const double fy = y - iy;
    const double n00 = gradientDot(ix, iy, fx, fy, periodX, periodY);
    const double n10 = gradientDot(ix + 1, iy, fx - 1.0, fy, periodX, periodY);
    const double n01 = gradientDot(ix, iy + 1, fx, fy - 1.0, periodX, periodY);
    const double n11 = gradientDot(ix + 1, iy + 1, fx - 1.0, fy - 1.0, periodX, periodY);
    // The fade is flat at 0 and 1, so neighbouring cells meet without a crease.
    const double sx = fade(fx);
    const double sy = fade(fy);
    const double top = n00 + (n10 - n00) * sx;
    const double bottom = n01 + (n11 - n01) * sx;
    // The dot products of unit gradients stay within about +-0.71.
    return (top + (bottom - top) * sy) * 1.41;
}

double TileableNoise::at(double u, double v) const
{
    return layer(u, v, m_periodX, m_periodY);
}

double TileableNoise::fractal(double u, double v, int octaves, double gain) const
{
    double sum = 0.0;
    double amplitude = 1.0;
    double total = 0.0;
    for (int o = 0; o < octaves; ++o) {
        // Doubling keeps the periods whole, so each octave still tiles: 1 and 2 become 2 and 4,
        // then 4 and 8.
        sum += amplitude * layer(u, v, m_periodX << o, m_periodY << o);
        total += amplitude;
        amplitude *= gain;
    }
    // Three octaves with gain 0.5 divide by 1.75; zero octaves would give 0 / 0.
    return sum / total;
}
