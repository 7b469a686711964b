#pragma once

// The squares a bishop or a rook sees through the pieces standing around it, in one magic
// look-up (magic bitboards): the occupied squares of its lines, multiplied by a number found
// once for each square, give a distinct index for every arrangement that sees differently.

#include "Bitboards.h"

#include <array>

namespace dorvalex::engine {

struct TSliderTable
{
    TBitboard mask; // the squares of the lines whose pieces matter (edges left out)
    TBitboard multiplier; // spreads the masked squares into a distinct index
    const TBitboard* attacks;
    int shift;
};

extern const std::array<TSliderTable, 64> BishopTable;
extern const std::array<TSliderTable, 64> RookTable;

inline TBitboard SliderAttacks(const TSliderTable& t, TBitboard occupied)
{
    return t.attacks[((occupied & t.mask) * t.multiplier) >> t.shift];
}

inline TBitboard BishopAttacks(int sq, TBitboard occupied)
{
    return SliderAttacks(BishopTable[sq], occupied);
}

inline TBitboard RookAttacks(int sq, TBitboard occupied)
{
    return SliderAttacks(RookTable[sq], occupied);
}

} // namespace dorvalex::engine
