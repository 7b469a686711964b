/*
 * Ties the piece letters of one notation language to the internal English ones and to the pattern
 * that finds half-moves in move text. The pattern is built from the same five letters that the
 * conversion methods compare with, so a piece letter it captures is one that PieceInterne knows;
 * LettreDe goes the other way. The four languages are shared constants, reached by name or by list
 * index.
 */
#include "Langue.h"

#include "ErreurFichier.h"

#include <QStringList>

namespace dorvalex {

namespace {

QString MotifPour(
    const QString& roi, const QString& dame, const QString& fou, const QString& cavalier, const QString& tour)
{
    const auto e = [](const QString& lettre) { return QRegularExpression::escape(lettre); };
    // Group 8 is O-O-O and group 9 O-O, the longer one first, or queen side castling would match
    // as O-O. Other moves need a blank after them, castling does not. In "e4 " group 3 first takes
    // the e, then gives it back so that group 5 can hold e4.
    return QStringLiteral("(([") + e(roi) + e(dame) + e(fou) + e(cavalier) + e(tour)
        + QStringLiteral("]{0,1})([a-h1-8]{0,1})([x]{0,1})([a-h]{1}[1-8]{1})([=]{1}[") + e(dame) + e(fou)
        + e(cavalier) + e(tour) + QStringLiteral("]{1}){0,1}([\\x20]+)|(O\\-O\\-O)|(O\\-O))");
}

} // namespace

TLangue::TLangue(
    const QString& roi, const QString& dame, const QString& fou, const QString& cavalier, const QString& tour)
    : FLettreRoi(roi)
    , FLettreDame(dame)
    , FLettreFou(fou)
    , FLettreCavalier(cavalier)
    , FLettreTour(tour)
    , FMotifCoup(MotifPour(roi, dame, fou, cavalier, tour))
{
    // Compiles the pattern now instead of during the first matches.
    FMotifCoup.optimize();
}

QString TLangue::LettreDe(QChar interne) const
{
    // Expects an internal letter, not a translated one: in French 'K' gives "R", but 'R' gives
    // "T".
    switch (interne.unicode()) {
    case 'K':
        return FLettreRoi;
    case 'Q':
        return FLettreDame;
    case 'R':
        return FLettreTour;
    case 'N':
        return FLettreCavalier;
    case 'B':
        return FLettreFou;
    default:
        return {};
    }
}

QString TLangue::PieceInterne(const QString& lettre) const
{
    // The order matters where two pieces might share a letter: king first.
    if (lettre == FLettreRoi)
        return QStringLiteral("K");
    if (lettre == FLettreDame)
        return QStringLiteral("Q");
    if (lettre == FLettreFou)
        return QStringLiteral("B");
    if (lettre == FLettreTour)
        return QStringLiteral("R");
    if (lettre == FLettreCavalier)
        return QStringLiteral("N");
    return QStringLiteral("P");
}

QString TLangue::PromotionInterne(const QString& lettre) const
{
    if (lettre == FLettreDame)
        return QStringLiteral("Q");
    if (lettre == FLettreFou)
        return QStringLiteral("B");
    if (lettre == FLettreTour)
        return QStringLiteral("R");
    if (lettre == FLettreCavalier)
        return QStringLiteral("N");
    // An empty letter stays empty, which in TDemiCoup means no promotion.
    return lettre;
}

const TLangue& LangueAnglais()
{
    static const TLangue langue(QStringLiteral("K"), QStringLiteral("Q"), QStringLiteral("B"),
        QStringLiteral("N"), QStringLiteral("R"));
    return langue;
}

const TLangue& LangueFrancais()
{
    static const TLangue langue(QStringLiteral("R"), QStringLiteral("D"), QStringLiteral("F"),
        QStringLiteral("C"), QStringLiteral("T"));
    return langue;
}

const TLangue& LangueEspagnol()
{
    static const TLangue langue(QStringLiteral("R"), QStringLiteral("D"), QStringLiteral("A"),
        QStringLiteral("C"), QStringLiteral("T"));
    return langue;
}

const TLangue& LangueAllemand()
{
    static const TLangue langue(QStringLiteral("K"), QStringLiteral("D"), QStringLiteral("L"),
        QStringLiteral("S"), QStringLiteral("T"));
    return langue;
}

const TLangue& LangueSelonIndex(int index)
{
    // These numbers must keep the order of NomsDesLangues, whose positions are the indexes
    // received here.
    switch (index) {
    case 0:
        return LangueAnglais();
    case 1:
        return LangueFrancais();
    case 2:
        return LangueEspagnol();
    case 3:
        return LangueAllemand();
    default:
        throw TErreurFichier(QStringLiteral("Aucune langue valide sélectionnée."));
    }
}

QStringList NomsDesLangues()
{
    return {QStringLiteral("Anglais"), QStringLiteral("Français"), QStringLiteral("Espagnol"),
        QStringLiteral("Allemand")};
}

} // namespace dorvalex
