#pragma once

#include "CastleSet.h"
#include "Square.h"

#include <string>

namespace dorvalex {

// A position a game can start from: what a FEN record holds. This is the one place that
// reads and writes FEN (set-up positions of game files, pasted positions, the editor).
struct TPositionDepart
{
    // 64 piece letters, A8 first and H1 last, blank for an empty square.
    std::string Placement;
    bool WhiteToMove = true;
    CastleSet Castling;
    // The square a pawn that just moved two steps passed over; None when there is none.
    Square EnPassant = None;
    int HalfMoveClock = 0;
    int MoveNumber = 1;

    bool operator==(const TPositionDepart& o) const
    {
        return Placement == o.Placement && WhiteToMove == o.WhiteToMove && Castling == o.Castling
            && EnPassant == o.EnPassant && HalfMoveClock == o.HalfMoveClock && MoveNumber == o.MoveNumber;
    }
    bool operator!=(const TPositionDepart& o) const { return !(*this == o); }
};

// The standard initial position, White to move, move 1.
TPositionDepart PositionInitiale();

// Why LireFen refused a record.
enum class TRefusFen
{
    Aucun,
    // Not a FEN record, or a placement without exactly one king of each colour.
    Illisible,
    // The king of the side not to move is attacked: no game can reach that position, and the
    // side to move would take the king.
    CampSansTraitEnEchec,
};

// Reads a FEN record: placement (eight ranks of eight squares, from rank 8), side to move,
// castling rights ("-" or letters of KQkq), en passant square ("-" or a square of rank 3
// or 6). The two counters may be missing (0 and 1); a move number 0 is read as 1. Castling
// rights without the king and rook on their squares are dropped, as is an en passant square
// no pawn can have crossed. False, with position unchanged, for anything else, for a
// placement without exactly one king of each colour, and for a position whose side not to
// move is in check; refus, when given, says which.
bool LireFen(const std::string& fen, TPositionDepart& position, TRefusFen* refus = nullptr);

// The FEN record of a position.
std::string EcrireFen(const TPositionDepart& position);

} // namespace dorvalex
