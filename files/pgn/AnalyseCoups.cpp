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

bool LireDemiCoup(const QString& texte, const TLangue& langue, bool blanc, TDemiCoup& demiCoup)
{
    // The pattern wants a blank after a move, as moves stand in a move text.
    const QString coup = texte + u' ';
    const QRegularExpressionMatch trouve = langue.MotifCoup().match(
        coup, 0, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    if (!trouve.hasMatch() || trouve.capturedLength(0) < texte.size())
        return false;
    demiCoup = TDemiCoup();
    Remplir(demiCoup, trouve, blanc, langue);
    return true;
}

namespace {

// Parses a cleaned text from its start; apres sees the half-moves from number dejaVus on.
// Returns the number of half-moves parsed.
int AnalyserNettoye(
    TPartie& partie, const QString& texte, const TLangue& langue, const TApresDemiCoup& apres, int dejaVus)
{
    partie.ViderCoups();
    // Each search starts where the last match ended; text that is no move is skipped.
    QRegularExpressionMatchIterator trouves = langue.MotifCoup().globalMatch(texte);
    bool blanc = true;
    int nombre = 0;
    while (trouves.hasNext()) {
        const QRegularExpressionMatch trouve = trouves.next();
        TCoup& coup = blanc ? partie.AjouterCoup() : partie.Coup(partie.NombreCoups() - 1);
        TDemiCoup& demiCoup = blanc ? coup.CoupBlanc : coup.CoupNoir;
        Remplir(demiCoup, trouve, blanc, langue);
        if (apres && nombre >= dejaVus)
            apres(demiCoup, blanc);
        ++nombre;
        blanc = !blanc;
    }
    return nombre;
}

} // namespace

void AnalyserTexteCoups(TPartie& partie, const TLangue& langue, const TApresDemiCoup& apres)
{
    const QString brut = partie.TexteCoups();
    if (!apres) {
        AnalyserNettoye(partie, Nettoyer(brut), langue, {}, 0);
        return;
    }
    // With a caller that may stop the parse, the text is cleaned and parsed in growing parts,
    // so that a huge text costs little past the move that stops it. A part ends just after a
    // space: no move, mark or number spans it. A part that leaves a variation or a comment
    // open is not used (the whole text might close it): the next, longer part is taken.
    // Otherwise its cleaned text is the start of the whole text's, and its moves the first
    // moves of the whole: the half-moves already seen are parsed again, not played again.
    constexpr qsizetype kPremierePart = 64 * 1024;
    int vus = 0;
    for (qsizetype longueur = kPremierePart;; longueur *= 2) {
        qsizetype fin = brut.size();
        if (longueur < brut.size()) {
            const qsizetype espace = brut.indexOf(u' ', longueur);
            fin = espace < 0 ? brut.size() : espace + 1;
        }
        const bool entier = fin >= brut.size();
        const QString texte = Nettoyer(entier ? brut : brut.left(fin));
        if (!entier && (texte.contains(u'(') || texte.contains(u'{')))
            continue;
        vus = AnalyserNettoye(partie, texte, langue, apres, vus);
        if (entier)
            return;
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
