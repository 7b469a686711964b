/*
 * Replays an engine's moves on a game of its own, set up from the given position, and writes each
 * one once it has been accepted. The first refused move ends the text, which keeps what came
 * before it.
 */
#include "LigneAnalyse.h"

#include "ChessGame.h"
#include "ClientUci.h"
#include "NotationHistorique.h"

namespace dorvalex {

QString TexteLigneAnalyse(
    const TPositionDepart& depart, const QStringList& coups, const TLangue& langue, int demiCoupsMax)
{
    TChessGame partie;
    partie.NewGameFrom(depart);
    QStringList mots;
    for (const QString& coup : coups) {
        if (demiCoupsMax > 0 && mots.size() >= demiCoupsMax)
            break;
        // Number and side are read before the move is played, since playing it changes both.
        const int numero = partie.CurrentMove();
        const bool blanc = partie.WhiteToMove();
        if (!JouerCoupUci(partie, coup))
            break;
        const QString texte = TexteDuDemiCoup(partie, numero, blanc, TFormeHistorique::Abregee, langue);
        if (blanc)
            mots << QStringLiteral("%1. %2").arg(numero).arg(texte);
        else if (mots.isEmpty())
            mots << QStringLiteral("%1... %2").arg(numero).arg(texte);
        else
            mots << texte;
    }
    return mots.join(QLatin1Char(' '));
}

} // namespace dorvalex
