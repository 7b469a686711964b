#pragma once

#include "ChessGame.h"
#include "Evaluation.h"
#include "Fen.h"

#include <QStringList>

namespace dorvalex {

// A game as an engine is given it: its first position and its half-moves in UCI form
// ("e2e4", "e7e8q").
struct TPartieUci
{
    TPositionDepart Depart;
    QStringList Coups;
    // The last position when the rules end the game there: mate (for the side that gave it)
    // or stalemate (level); unknown otherwise.
    TEvaluation Fin;

    // Positions: the first, then one after each half-move.
    int Positions() const { return static_cast<int>(Coups.size()) + 1; }
    // White is to move in the position after k half-moves.
    bool BlancsAuTrait(int position) const { return (position % 2 == 0) == Depart.WhiteToMove; }
};

// The whole history of a game, from its first position to its last, whatever position it shows.
TPartieUci PartieUciDuJeu(const TChessGame& jeu);

} // namespace dorvalex
