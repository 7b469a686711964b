/*
 * Finds the origin square of half-moves read from a game file and plays them on a board, singly,
 * from a parsed game, or while the text is still being parsed. Origins are found by asking the
 * board which moves are legal, so the board must already stand at the position before the move.
 * PreparerDepart gives the starting position; the half-moves then go in order through
 * JouerDemiCoup and JouerCoupCharge. A move with no origin throws TErreurFichier and leaves the
 * board as the previous moves made it.
 */
#include "CoupCharge.h"

#include "ErreurFichier.h"
#include "Fen.h"
#include "Pgn.h"

#include <utility>

namespace dorvalex {

QString NomCase(int square)
{
    if (square < A8 || square > H1)
        return {};
    // FileOf counts from 1 for the a-file, hence the - 1: file 5, rank 4 gives 'a' + 4 and '0' +
    // 4, "e4".
    const QChar nom[2] = {QChar(u'a' + FileOf(square) - 1), QChar(u'0' + RankOf(square))};
    return QString(nom, 2);
}

std::vector<Square> CasesDepart(
    const TChessGame& plateau, QChar piece, const QString& arrivee, const QString& depart)
{
    std::vector<Square> cases;
    const Square destination = StrToSquare(arrivee.toStdString());
    // The piece letter is narrowed to char below, so one outside ASCII is refused first; cut
    // short, it could equal another piece's letter.
    if (destination == None || piece.unicode() > 0x7F)
        return cases;
    const char lettre = static_cast<char>(piece.unicode());
    for (int sq = A8; sq <= H1; ++sq) {
        const auto origine = static_cast<Square>(sq);
        if (plateau.Piece(origine) != lettre || !plateau.IsLegalMove(origine, destination))
            continue;
        const QString nom = NomCase(sq);
        // With knights on b8 and f6 both able to reach d7, depart "b" keeps b8 alone, while an
        // empty depart keeps both, b8 first since the scan runs from a8.
        if (depart.isEmpty() || depart == nom.left(1) || depart == nom.right(1))
            cases.push_back(origine);
    }
    return cases;
}

Square TrouverCaseDepart(
    const TChessGame& plateau, QChar piece, const QString& arrivee, const QString& depart)
{
    const std::vector<Square> cases = CasesDepart(plateau, piece, arrivee, depart);
    return cases.empty() ? None : cases.front();
}

void JouerCoupCharge(
    TChessGame& plateau, QChar piece, const QString& arrivee, const QString& depart, const QString& promotion)
{
    const Square origine = TrouverCaseDepart(plateau, piece, arrivee, depart);
    if (origine == None)
        throw TErreurFichier(QStringLiteral("Une erreur est survenue pendant le chargement.\n")
            + piece.toUpper() + depart + arrivee);

    // The promotion letter answers the board's promotion request for this move only; the
    // board's own handler is back in place afterwards, whatever happens.
    const QChar lettre = promotion.isEmpty() ? QChar(u'q') : promotion.at(0).toLower();
    TPromotionEvent gardee
        = std::exchange(plateau.OnPromotion, [lettre](TChessGame&, Square, Square, char& nouvellePiece) {
              nouvellePiece = static_cast<char>(lettre.unicode());
          });
    // The destructor does the restoring, so it also runs when PlayMove throws. gardee is declared
    // before restaurer and therefore outlives it.
    struct TRestaurer
    {
        TChessGame& Plateau;
        TPromotionEvent& Gardee;
        ~TRestaurer() { Plateau.OnPromotion = std::move(Gardee); }
    } restaurer {plateau, gardee};
    plateau.PlayMove(origine, StrToSquare(arrivee.toStdString()));
}

void JouerDemiCoup(TChessGame& plateau, const TDemiCoup& demiCoup, bool blanc)
{
    // A pawn move may carry no piece letter, so an empty one counts as "P"; the case set below
    // then picks the side, "P" for White and "p" for Black.
    const QChar piece = demiCoup.Piece.isEmpty() ? QChar(u'P') : demiCoup.Piece.at(0);
    // Castling is read for the side to move here: in a game set up with Black to move, the
    // file's first half-move is Black's, whatever its place in the move text.
    JouerCoupCharge(plateau, blanc ? piece.toUpper() : piece.toLower(), demiCoup.ArriveeSelonTrait(blanc),
        demiCoup.Depart, demiCoup.Promotion);
}

TPositionDepart PreparerDepart(TChessGame& plateau, const THeaders& balises)
{
    const QString fen = balises.GetHeader(QStringLiteral("FEN")).trimmed();
    if (fen.isEmpty() || balises.GetHeader(QStringLiteral("SetUp")).trimmed() == QLatin1String("0")) {
        plateau.NewGame();
        return PositionInitiale();
    }
    TPositionDepart depart;
    TRefusFen refus = TRefusFen::Aucun;
    // Both refusals throw before NewGameFrom, so the board keeps the game it had when the record
    // is rejected.
    if (!LireFen(fen.toStdString(), depart, &refus)) {
        if (refus == TRefusFen::CampSansTraitEnEchec)
            throw TErreurFichier(QStringLiteral("La position de départ de la partie est impossible : le roi "
                                                "du camp qui n'a pas le trait est en échec.\n")
                + fen);
        throw TErreurFichier(QStringLiteral("La position de départ de la partie est illisible :\n") + fen);
    }
    plateau.NewGameFrom(depart);
    return depart;
}

void RejouerPartie(TChessGame& plateau, const TPartie& partie, const std::function<void()>& avantDernierCoup)
{
    const int nombre = partie.NombreCoups();
    for (int i = 0; i < nombre; ++i) {
        const TCoup& coup = partie.Coup(i);
        // In a game of three full moves the callback runs once, at i = 2, before the first
        // half-move of that pair; an empty game never calls it.
        if (i == nombre - 1 && avantDernierCoup)
            avantDernierCoup();
        JouerDemiCoup(plateau, coup.CoupBlanc, plateau.WhiteToMove());
        // The side to move is asked of the board again here, because the half-move just played has
        // changed it.
        if (!coup.CoupNoir.Arrivee.isEmpty())
            JouerDemiCoup(plateau, coup.CoupNoir, plateau.WhiteToMove());
    }
}

void AnalyserEtRejouer(TChessGame& plateau, TPGN& pgn, int indexPartie, int indexLangue)
{
    pgn.AnalyserCoups(indexPartie, indexLangue,
        // The side to move plays, as in RejouerPartie: a set-up position may give Black the first move.
        [&plateau](
            const TDemiCoup& demiCoup, bool) { JouerDemiCoup(plateau, demiCoup, plateau.WhiteToMove()); });
}

} // namespace dorvalex
