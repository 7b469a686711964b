#pragma once

#include "ChessGame.h"

#include <QString>
#include <functional>
#include <vector>

namespace dorvalex {

class TPartie;
class THeaders;
class TPGN;
struct TDemiCoup;

// The PGN name of a square, "a8" for A8 ... "h1" for H1; empty for anything else.
QString NomCase(int square);

// The squares from which a read half-move can be played, from a8 to h1: each holds exactly
// this piece letter (upper case for White, lower case for Black), the move from it to the
// destination is legal, and its file letter or rank digit is the disambiguation (any square
// when it is empty).
std::vector<Square> CasesDepart(
    const TChessGame& plateau, QChar piece, const QString& arrivee, const QString& depart);

// The square from which a read half-move is played: the first of CasesDepart, None when
// no square qualifies.
Square TrouverCaseDepart(
    const TChessGame& plateau, QChar piece, const QString& arrivee, const QString& depart);

// Plays one read half-move on a board with PlayMove. The pawn of a promotion becomes the
// piece of the promotion letter ("Q", "B", "R", "N"; a queen when empty), whatever the
// board's promotion handler would choose. Throws TErreurFichier
// "Une erreur est survenue pendant le chargement.\n" followed by the piece letter in upper
// case, the disambiguation and the destination (e.g. ...\nNbd7, ...\nPe4) when no piece
// can make the move.
void JouerCoupCharge(TChessGame& plateau, QChar piece, const QString& arrivee, const QString& depart,
    const QString& promotion);

// Plays one half-move of a parsed game for the side to move.
void JouerDemiCoup(TChessGame& plateau, const TDemiCoup& demiCoup, bool blanc);

// Starts a new game on a board from the position a game's tags give: the "FEN" tag when
// there is one (and "SetUp" is not "0"), else the initial position. Throws TErreurFichier
// when the FEN record cannot be read or gives a position no game can reach (the side not to
// move in check). Returns the position, with its half-move clock.
TPositionDepart PreparerDepart(TChessGame& plateau, const THeaders& balises);

// Replays a parsed game's moves on a board, White's then Black's half-move of each full
// move (Black's when it has a destination), each for the side to move (a game set up with
// Black to move has Black's first move where White's stands). avantDernierCoup, when set,
// is called before the last full move is played. Throws like JouerCoupCharge; the moves
// played before the failing one stay on the board.
void RejouerPartie(
    TChessGame& plateau, const TPartie& partie, const std::function<void()>& avantDernierCoup = {});

// Parses a game's moves and plays each half-move on the board as soon as it is read, so that
// a move text of millions of moves costs nothing past its first move that cannot be played:
// the parse stops there, with the exception RejouerPartie would throw.
void AnalyserEtRejouer(TChessGame& plateau, TPGN& pgn, int indexPartie, int indexLangue);

} // namespace dorvalex
