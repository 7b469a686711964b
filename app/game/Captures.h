#pragma once

#include "ChessGame.h"

#include <QHash>

namespace dorvalex {

// The pieces taken in the first `demiCoups` half-moves of the game's history, by letter
// (kings are never counted). Read from the positions the history keeps, so that a game cut
// short by playing on from an earlier move counts only what its own moves took.
QHash<char, int> PiecesPrises(const TChessGame& jeu, int demiCoups);

// Half-moves played in the game's history, from its first position to its last.
int DemiCoupsJoues(const TChessGame& jeu);

} // namespace dorvalex
