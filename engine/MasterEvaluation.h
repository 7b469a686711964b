#pragma once

#include "EngineBoard.h"

namespace dorvalex::engine {

// The static score of the "Maître" level, for the side to move, in centipawns: material and
// placement blended between the middlegame and the endgame by the material left (tapered
// evaluation), pawn structure (doubled, isolated and passed pawns), piece mobility, rooks on
// open files and on the seventh rank, the bishop pair, the king's pawn shelter and the attacks
// near it. Worked out from the board alone: nothing depends on the root of the search.
int MasterEvaluate(const TEngineBoard& board);

// Whether the colour has a piece other than pawns and its king: without one (a pawn ending)
// passing the move is no safe guess of the position's worth (zugzwang).
bool HasPieces(const TEngineBoard& board, int colour);

} // namespace dorvalex::engine
