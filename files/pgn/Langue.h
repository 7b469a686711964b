#pragma once

#include <QRegularExpression>
#include <QString>

namespace dorvalex {

// The piece letters of one notation language. The internal letters of the program are the
// English ones ("K", "Q", "B", "N", "R", "P"); a language only renames the pieces.
class TLangue
{
public:
    TLangue(const QString& roi, const QString& dame, const QString& fou, const QString& cavalier,
        const QString& tour);
    TLangue(const TLangue&) = delete;
    TLangue& operator=(const TLangue&) = delete;

    const QString& LettreRoi() const { return FLettreRoi; }
    const QString& LettreDame() const { return FLettreDame; }
    const QString& LettreFou() const { return FLettreFou; }
    const QString& LettreCavalier() const { return FLettreCavalier; }
    const QString& LettreTour() const { return FLettreTour; }

    // Internal letter -> this language's letter: "P" (and anything unknown) gives "".
    QString LettreDe(QChar interne) const;
    // A half-move's piece letter in this language -> internal letter; anything else is a pawn.
    QString PieceInterne(const QString& lettre) const;
    // A promotion letter in this language -> internal letter; anything else is returned as it is.
    QString PromotionInterne(const QString& lettre) const;

    // The half-move pattern of this language's letters (groups: 2 piece, 3 disambiguation,
    // 4 capture mark, 5 destination, 6 "=" and promotion letter, 7 blanks; or castling).
    const QRegularExpression& MotifCoup() const { return FMotifCoup; }

private:
    QString FLettreRoi, FLettreDame, FLettreFou, FLettreCavalier, FLettreTour;
    QRegularExpression FMotifCoup;
};

// The four languages, in the order of the language lists: 0 English, 1 French, 2 Spanish,
// 3 German. They live for the whole run and never change.
const TLangue& LangueAnglais();
const TLangue& LangueFrancais();
const TLangue& LangueEspagnol();
const TLangue& LangueAllemand();

// The language at a list index; any other index throws TErreurFichier
// "Aucune langue valide sélectionnée.".
const TLangue& LangueSelonIndex(int index);

// Names of the four languages as the lists show them: "Anglais", "Français", ...
QStringList NomsDesLangues();

} // namespace dorvalex
