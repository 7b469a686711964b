#pragma once

#include <string>

namespace dorvalex {

// Whether a side has nothing left to mate with: its king alone, or its king with one bishop
// or one knight and nothing else. position: the 64 piece letters (TChessGame::Position()).
// This decides a flag fall: when the side whose time ran out faces such an opponent, the game
// is drawn.
bool SansMaterielPourMater(const std::string& position, bool blancs);

// The result when a side's time runs out in that position: "0-1" or "1-0", or "1/2-1/2" when
// the other side has nothing left to mate with.
const char* ResultatTempsEcoule(const std::string& position, bool blancsSansTemps);

} // namespace dorvalex
