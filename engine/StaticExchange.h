#pragma once

#include "EngineBoard.h"

namespace dorvalex::engine {

// What a capture wins or loses in centipawns once every piece bearing on its square has taken
// in turn, least valuable first, each side free to stop when taking on would lose: 0 for an
// even trade, below 0 when the piece taking is lost for less. Pieces behind others on a line
// (a rook behind a rook) join in as the ones in front leave.
int StaticExchange(const TEngineBoard& board, TMove move);

} // namespace dorvalex::engine
