#pragma once

#include <QString>

namespace dorvalex {

class TChessGame;
class TLangue;

// How the move list writes the moves.
enum class TFormeHistorique
{
    Cases = 0, // the squares left and reached: "E2-E4"
    Abregee = 1 // short notation in a language, with check and mate signs: "e4", "Cf3+", "Dxf7#"
};

// One half-move of a game's history as the move list writes it; empty when the history has no
// such half-move. Short notation is the game file's, but for its last sign: "+" for a check,
// "#" for a mate, judged on the position the half-move left (castling rook included).
QString TexteDuDemiCoup(
    const TChessGame& partie, int numero, bool blanc, TFormeHistorique forme, const TLangue& langue);

} // namespace dorvalex
