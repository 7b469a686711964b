#pragma once

#include <QColor>
#include <QImage>
#include <cstdint>

// The look of one kind of wood. The grain runs along x; growth rings cross the
// tile along y. Every periodic quantity fits a whole number of times in one
// tile, so the picture tiles without seams.
struct WoodStyle
{
    QColor earlywood; // the light, soft part of a growth ring
    QColor latewood; // the dark band that ends each ring
    QColor pores; // fibres and open pores
    int rings = 6; // growth rings across one tile
    double ringContrast = 0.5; // 0: no rings, 1: full latewood colour
    double ringSharpness = 3.0; // higher: thinner, crisper latewood bands
    double wander = 0.25; // how far the rings stray from straight lines, in rings
    double figure = 0.15; // broad light and dark patches
    double fibres = 0.2; // fine lines along the grain
    double porosity = 0.0; // short dark pore streaks (walnut, oak)
    std::uint32_t seed = 1;
};

namespace WoodStyles {
WoodStyle lightMaple();
WoodStyle walnut();
WoodStyle frame();
} // namespace WoodStyles

// A size x size tile of the given wood, in 24-bit colour; with `tiles` > 1 the
// picture covers tiles x tiles of them, as if tiled.
QImage makeWoodTexture(const WoodStyle& style, int size, int tiles = 1);
