/*
 * Narrows a list of games by result and by words typed. A row stays when its result equals the one
 * asked for and every word occurs, in any case, in at least one of five columns; different words
 * may match different columns. The setters refilter only when the criterion really changes.
 */
#include "FiltreParties.h"

#include "ModeleParties.h"

#include <QRegularExpression>
#include <array>

namespace dorvalex {

TFiltreParties::TFiltreParties(QObject* parent)
    : QSortFilterProxyModel(parent)
{ }

void TFiltreParties::SetTexte(const QString& texte)
{
    static const QRegularExpression kBlancs(QStringLiteral("\\s+"));
    // Extra spaces make no difference: "  paris   1990 " gives the same two words as "paris 1990",
    // and a blank text gives none.
    QStringList mots = texte.split(kBlancs, Qt::SkipEmptyParts);
    if (mots == FMots)
        return;
    FMots = std::move(mots);
    invalidate();
}

void TFiltreParties::SetResultat(const QString& resultat)
{
    if (resultat == FResultat)
        return;
    FResultat = resultat;
    invalidate();
}

bool TFiltreParties::filterAcceptsRow(int ligne, const QModelIndex& parent) const
{
    const QAbstractItemModel* source = sourceModel();
    if (!source || !Actif())
        return true;
    const auto texte = [&](int colonne) { return source->index(ligne, colonne, parent).data().toString(); };
    if (!FResultat.isEmpty() && texte(TModeleParties::ColResult).trimmed() != FResultat)
        return false;
    if (FMots.isEmpty())
        return true;
    // The opening last: it may have to be worked out from the moves.
    static constexpr std::array<int, 5> kColonnes = {TModeleParties::ColWhite, TModeleParties::ColBlack,
        TModeleParties::ColEvent, TModeleParties::ColSite, TModeleParties::ColOuverture};
    std::array<QString, kColonnes.size()> textes;
    // lus counts the columns already read for this row, so each is fetched at most once. If the
    // first word is found in the second column, lus is 2, and the next word reads the third only
    // if the first two do not contain it.
    std::size_t lus = 0;
    for (const QString& mot : FMots) {
        bool trouve = false;
        for (std::size_t i = 0; i < kColonnes.size() && !trouve; ++i) {
            if (i == lus)
                textes[lus++] = texte(kColonnes[i]);
            trouve = textes[i].contains(mot, Qt::CaseInsensitive);
        }
        if (!trouve)
            return false;
    }
    return true;
}

} // namespace dorvalex
