#pragma once

#include <cstdint>

// Gradient noise on a lattice that wraps around, so that a picture sampled over
// the unit square tiles without seams. Deterministic: the same seed always gives
// the same values, on every machine.
class TileableNoise
{
public:
    TileableNoise(int periodX, int periodY, std::uint32_t seed);

    // Noise at (u, v), both in [0, 1) for one tile; roughly in [-1, 1].
    double at(double u, double v) const;

    // Sum of `octaves` layers, each with twice the frequency and `gain` times the
    // amplitude of the previous one; normalised to roughly [-1, 1].
    double fractal(double u, double v, int octaves, double gain = 0.5) const;

private:
    double gradientDot(int ix, int iy, double dx, double dy, int periodX, int periodY) const;
    double layer(double u, double v, int periodX, int periodY) const;

    int m_periodX;
    int m_periodY;
    std::uint32_t m_seed;
};
