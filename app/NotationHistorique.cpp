#include "NotationHistorique.h"

#include "ChessGame.h"
#include "EcriturePgn.h"

namespace dorvalex {

namespace {

// "+", "#" or nothing for the position left by a half-move: the slot after it in the history.
QString SigneDeFin(const TChessGame& partie, int numero, bool blanc)
{
    const MoveInfo apres = blanc ? partie.GetMoveInfo(numero, false) : partie.GetMoveInfo(numero + 1, true);
    if (apres.Position.size() != 64)
        return {};
    TPositionDepart position;
    position.Placement = apres.Position;
    position.WhiteToMove = !blanc;
    position.Castling = apres.Castling;
    position.EnPassant = apres.EnPassant;
    position.MoveNumber = blanc ? numero : numero + 1;
    TChessGame plateau;
    plateau.NewGameFrom(position);
    // The same square twice: the placement as it stands.
    if (!plateau.InCheckAfter(!blanc, A8, A8))
        return {};
    return plateau.HasLegalMove() ? QStringLiteral("+") : QStringLiteral("#");
}

} // namespace

QString TexteDuDemiCoup(
    const TChessGame& partie, int numero, bool blanc, TFormeHistorique forme, const TLangue& langue)
{
    const MoveInfo coup = partie.GetMoveInfo(numero, blanc);
    if (coup.OldSq == None)
        return {};
    if (forme == TFormeHistorique::Cases)
        return QString::fromStdString(SquareText(coup.OldSq) + "-" + SquareText(coup.NewSq));
    QString texte = NotationDuDemiCoup(partie, numero, blanc, langue);
    if (texte.endsWith(u'+'))
        texte.chop(1);
    return texte + SigneDeFin(partie, numero, blanc);
}

} // namespace dorvalex
