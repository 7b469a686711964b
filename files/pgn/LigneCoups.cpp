/*
 * Turns parsed half-moves and their annotations back into text for display. NotationLue rebuilds a
 * move from its node in a chosen language, while the glyph functions convert between suffixes and
 * numbers. Nothing here changes the line or node it is given.
 */
#include "LigneCoups.h"

#include "Langue.h"

#include <QRegularExpression>

namespace dorvalex {

QString TDemiCoup::ArriveeSelonTrait(bool blanc) const
{
    if (Roque == 0)
        return Arrivee;
    return QLatin1String(Roque == 2 ? "c" : "g") + QLatin1String(blanc ? "1" : "8");
}

bool TLigneCoups::EstVide() const
{
    // Variations need no test of their own: they hang from a move, so a line without moves has
    // none.
    return Coups.empty() && CommentairesFin.isEmpty();
}

int NagDuSuffixe(const QString& suffixe)
{
    static const char* const kSuffixes[] = {"!", "?", "!!", "??", "!?", "?!"};
    for (int i = 0; i < 6; ++i)
        if (suffixe == QLatin1String(kSuffixes[i]))
            return i + 1;
    return 0;
}

QString SymboleNag(int nag)
{
    switch (nag) {
    case 1:
        return QStringLiteral("!");
    case 2:
        return QStringLiteral("?");
    case 3:
        return QStringLiteral("!!");
    case 4:
        return QStringLiteral("??");
    case 5:
        return QStringLiteral("!?");
    case 6:
        return QStringLiteral("?!");
    case 7:
        return QStringLiteral("□");
    case 10:
        return QStringLiteral("=");
    case 13:
        return QStringLiteral("∞");
    case 14:
        return QStringLiteral("+=");
    case 15:
        return QStringLiteral("=+");
    case 16:
        return QStringLiteral("±");
    case 17:
        return QStringLiteral("∓");
    case 18:
        return QStringLiteral("+-");
    case 19:
        return QStringLiteral("-+");
    case 22:
    case 23:
        return QStringLiteral("⨀");
    case 146:
        return QStringLiteral("N");
    default:
        return {};
    }
}

QString CommentaireSansCommandes(const QString& commentaire)
{
    static const QRegularExpression kCommande(QStringLiteral("\\[%[^\\]]*\\]"));
    QString texte = commentaire;
    texte.remove(kCommande);
    // Also closes the gap a removed command leaves: "a [%clk 0:01:00] b" becomes "a b".
    return texte.simplified();
}

QString NotationLue(const TNoeudCoup& noeud, const TLangue& langue)
{
    const TDemiCoup& demi = noeud.Demi;
    if (demi.Roque != 0)
        return (demi.Roque == 2 ? QStringLiteral("O-O-O") : QStringLiteral("O-O")) + noeud.Echec;
    // An empty piece counts as a pawn, which has no letter. Knight, "b", "d7" gives "Cbd7" in
    // French.
    QString texte = langue.LettreDe(demi.Piece.isEmpty() ? QChar(u'P') : demi.Piece.at(0)) + demi.Depart;
    if (noeud.Prise)
        texte += u'x';
    texte += demi.Arrivee;
    if (!demi.Promotion.isEmpty())
        texte += u'=' + langue.LettreDe(demi.Promotion.at(0));
    return texte + noeud.Echec;
}

} // namespace dorvalex
