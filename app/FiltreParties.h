#pragma once

#include <QSortFilterProxyModel>
#include <QStringList>

namespace dorvalex {

// The games list seen through a filter: the games whose players, event, site or opening hold
// every word of a text (in any case), and whose result is the one chosen. Over a
// TModeleParties; an empty text and no result chosen show every game.
class TFiltreParties : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit TFiltreParties(QObject* parent = nullptr);

    void SetTexte(const QString& texte);
    // "1-0", "0-1", "1/2-1/2" or "*"; empty: any result.
    void SetResultat(const QString& resultat);
    bool Actif() const { return !FMots.isEmpty() || !FResultat.isEmpty(); }

protected:
    bool filterAcceptsRow(int ligne, const QModelIndex& parent) const override;

private:
    QStringList FMots;
    QString FResultat;
};

} // namespace dorvalex
