#pragma once

#include "Square.h"

#include <cstdint>
#include <vector>

namespace dorvalex {

// A coloured frame drawn around one square. Couleur is 0xRRGGBB.
struct TCaseEntouree
{
    Square NumCase = None;
    std::uint32_t Couleur = 0;
};

// The board's framed squares, in insertion order.
class TCasesEntourees
{
public:
    void Ajouter(Square square, std::uint32_t couleur) { FItems.push_back({square, couleur}); }
    void Vider() { FItems.clear(); }
    int Nombre() const { return static_cast<int>(FItems.size()); }
    // nullptr when i is outside 0..Nombre()-1.
    const TCaseEntouree* Element(int i) const
    {
        return (i < 0 || i >= Nombre()) ? nullptr : &FItems[static_cast<std::size_t>(i)];
    }

private:
    std::vector<TCaseEntouree> FItems;
};

} // namespace dorvalex
