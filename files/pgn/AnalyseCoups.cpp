// Parsing the moves of one game: the raw move text is cleaned of everything that is not
// a move, then the half-moves are picked out one after the other with the language's
// move pattern.
#include "ErreurFichier.h"
#include "Langue.h"
#include "Pgn.h"
#include "Texte.h"

#include <QRegularExpression>

namespace dorvalex {

namespace {

QString Nettoyer(QString texte)
{
    // Line breaks first, then annotations, then castling and the marks, in this order:
    // a later step must not see what an earlier one removes.
    texte = RemplacerTout(texte, QStringLiteral("\n\r"), QStringLiteral(" "));
    texte = RemplacerTout(texte, QStringLiteral("\r\n"), QStringLiteral(" "));
    texte = RemplacerTout(texte, QStringLiteral("\n"), QStringLiteral(" "));
    texte = RemplacerTout(texte, QStringLiteral("\r"), QStringLiteral(" "));

    static const QRegularExpression kNag(QStringLiteral("(\\$)([0-9]{0,})"));
    // A variation runs to the first closing parenthesis: nested ones are not followed.
    static const QRegularExpression kVariation(QStringLiteral("(\\([^)]*\\))"));
    static const QRegularExpression kCommentaire(QStringLiteral("(\\{[^}]*\\})"));
    static const QRegularExpression kNumeroNoir(QStringLiteral("([0-9]{1,}[\\.]{2,})"));
    texte.remove(kNag);
    texte.remove(kVariation);
    texte.remove(kCommentaire);
    texte.remove(kNumeroNoir);

    texte = RemplacerToutSansCasse(texte, QStringLiteral("o-o-o"), QStringLiteral("O-O-O"));
    texte = RemplacerToutSansCasse(texte, QStringLiteral("o-o"), QStringLiteral("O-O"));
    for (const char* marque : {"e.p.", "+", "#", "?", "!"})
        texte = RemplacerToutSansCasse(texte, QString::fromLatin1(marque), QStringLiteral(" "));
    return texte;
}

void Remplir(TDemiCoup& demiCoup, const QRegularExpressionMatch& trouve, bool blanc, const TLangue& langue)
{
    const QString tout = trouve.captured(0);
    if (tout == QLatin1String("O-O-O") || tout == QLatin1String("O-O")) {
        const bool grand = tout.size() == 5;
        demiCoup.Piece = QStringLiteral("K");
        demiCoup.Arrivee = QLatin1String(grand ? "c" : "g") + QLatin1String(blanc ? "1" : "8");
        return;
    }
    demiCoup.Piece = langue.PieceInterne(trouve.captured(2));
    demiCoup.Depart = trouve.captured(3);
    demiCoup.Arrivee = trouve.captured(5);
    const QString promotion = trouve.captured(6);
    if (!promotion.isEmpty())
        demiCoup.Promotion = langue.PromotionInterne(promotion.right(1));
}

} // namespace

void AnalyserTexteCoups(TPartie& partie, const TLangue& langue, const TApresDemiCoup& apres)
{
    partie.ViderCoups();
    const QString texte = Nettoyer(partie.TexteCoups());
    // Each search starts where the last match ended; text that is no move is skipped.
    QRegularExpressionMatchIterator trouves = langue.MotifCoup().globalMatch(texte);
    bool blanc = true;
    while (trouves.hasNext()) {
        const QRegularExpressionMatch trouve = trouves.next();
        TCoup& coup = blanc ? partie.AjouterCoup() : partie.Coup(partie.NombreCoups() - 1);
        TDemiCoup& demiCoup = blanc ? coup.CoupBlanc : coup.CoupNoir;
        Remplir(demiCoup, trouve, blanc, langue);
        if (apres)
            apres(demiCoup, blanc);
        blanc = !blanc;
    }
}

void TPGN::AnalyserCoups(int indexPartie, int indexLangue, const TApresDemiCoup& apres)
{
    const TLangue& langue = LangueSelonIndex(indexLangue);
    if (indexPartie < 0 || indexPartie >= NombreParties())
        throw TErreurFichier(QStringLiteral("La partie n° %1 n'existe pas.").arg(indexPartie));
    FLangueCourante = &langue;
    AnalyserTexteCoups(Partie(indexPartie), langue, apres);
}

} // namespace dorvalex
