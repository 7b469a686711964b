#pragma once

#include "CastleSet.h"
#include "Square.h"

#include <string>

namespace dorvalex {

// One history slot: the position in which a half-move is played, and that half-move
// once it has been played (OldSq and NewSq stay None until then).
struct MoveInfo
{
    std::string Position = "init";
    CastleSet Castling;
    Square OldSq = None;
    Square NewSq = None;
    Square EnPassant = None;

    bool operator==(const MoveInfo& o) const
    {
        return Position == o.Position && Castling == o.Castling && OldSq == o.OldSq && NewSq == o.NewSq
            && EnPassant == o.EnPassant;
    }
};

} // namespace dorvalex
