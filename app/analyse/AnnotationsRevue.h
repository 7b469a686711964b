#pragma once

#include "EvaluationPgn.h"
#include "LigneCoups.h"
#include "Marques.h"
#include "PartieUci.h"

namespace dorvalex {

// An evaluation as a game file gives it, and back.
TEvaluation EvaluationDuPgn(const TEvalPgn& evaluation);
TEvalPgn EvaluationPgn(const TEvaluation& evaluation);

// Writes a review into a game's line, half-move by half-move: its mark's glyph in place of the
// marks a review leaves ($6, $2, $4; a "!" or any other glyph stays), and in the comment after
// the move the evaluation of the position it led to in place of any earlier one, the other
// comment text kept. A mate on the board gets no evaluation: the move's "#" says it.
void EcrireRevue(TLigneCoups& ligne, const TRevuePartie& revue);

// The review a game's line holds, read back: the marks from its glyphs, the evaluations from
// its comments (the first position has none; the last one, when the rules end the game
// there, from the rules). Empty when the line has no evaluation at all.
TRevuePartie RevueDeLaLigne(const TLigneCoups& ligne, const TPartieUci& partie);

} // namespace dorvalex
