#pragma once

#include "EngineBoard.h"

#include <string>
#include <vector>

namespace dorvalex::engine::tuning {

// A position of the tuning set: the pieces, the side to move and the score it was given,
// from White's side, in centipawns.
struct TTuningPosition
{
    TEngineBoard::TPieceSets pieces[2];
    int sideToMove;
    int score;
};

// Reads "<FEN>;<score>" lines. Lines that do not read are counted in rejected and skipped.
std::vector<TTuningPosition> ReadTuningPositions(const std::string& path, int& rejected);

} // namespace dorvalex::engine::tuning
