#pragma once

#include "ChessGame.h"

#include <QString>

namespace dorvalex {

class TLangue;

// A move typed by the player, read against the position of a board.
struct TCoupSaisi
{
    Square Depart = None;
    Square Arrivee = None;
    // Internal letter of the promotion piece the text names ('Q', 'R', 'B', 'N'); 0 when it
    // names none (the player is then asked, as for a dropped pawn).
    char Promotion = 0;
    // Empty when the text names exactly one legal move; otherwise a short French message.
    QString Erreur;

    bool Valide() const { return Erreur.isEmpty(); }
};

// Reads a typed move for the side to move of a board. Two forms are understood:
// - coordinates, the piece letter optional: "e2e4", "e2-e4", "E2-E4" (as the move list
//   writes them), "g1f3", "Cg1-f3", "e7e8q" or "e7e8=D" (the promotion letter in the
//   language's letters or in lower-case English letters, as chess engines write them);
// - short algebraic notation in the language's letters, read as the PGN reader reads a
//   move text: "Cf3", "exd5", "Tad1", "e8=D", "O-O" ("0-0" too), marks "+", "#", "!", "?"
//   allowed at the end.
// The message tells an unreadable text, a move the position does not allow (and why, when
// the reason is simple: the king is in check or would be, the piece is pinned, no piece of
// the player's stands there or can go there), and a text that several pieces could answer.
TCoupSaisi AnalyserCoupSaisi(const TChessGame& plateau, const QString& texte, const TLangue& langue);

} // namespace dorvalex
