#pragma once

#include "EngineTypes.h"

#include <string>

namespace dorvalex::engine {

// Reads the first four fields of a FEN record (placement, side, castling, en passant); the
// move counters, when present, are ignored: the search always starts them afresh.
// On failure returns false and, when error is given, says why.
bool ParseFen(const std::string& fen, EnginePosition& position, std::string* error = nullptr);
std::string ToFen(const EnginePosition& position);
// False, with the reason, for a placement no game can reach by its counts: not exactly one
// king a side, a pawn on the first or last rank, more than 16 pieces a side, or more pawns
// and promoted pieces than a side's 8 pawns. Such positions can make the search explode.
// Also false when the side not to move stands in check: its king could be taken.
bool PossiblePosition(const EnginePosition& position, std::string* error = nullptr);

// The initial position.
EnginePosition StartPosition();

// "e2e4", "e7e8q" <-> EngineMove (board squares A8 = 1 ... H1 = 64).
std::string MoveToText(const EngineMove& move);
bool TextToMove(const std::string& text, EngineMove& move);

// "a8" for 1 ... "h1" for 64.
std::string SquareName(int boardSquare);

} // namespace dorvalex::engine
