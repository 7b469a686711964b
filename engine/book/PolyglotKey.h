#pragma once

#include "EngineTypes.h"

#include <cstdint>

namespace dorvalex::engine {

extern const std::uint64_t kPolyglotRandom[781];

// The key of a position in the Polyglot book format: the random numbers of its pieces, its
// castling rights, the file of an en passant capture that a pawn of the side to move could
// make (only then), and White to move, combined by exclusive or.
std::uint64_t PolyglotKey(const EnginePosition& position);

// A move as the format stores it (to file, to row, from file, from row, promotion piece, three
// bits each from the lowest) for the position it is played in. Castling is stored as the king
// taking its own rook; it comes back as the king's two-square move.
EngineMove PolyglotMove(std::uint16_t stored, const EnginePosition& position);

} // namespace dorvalex::engine
