#pragma once

#include <QAbstractTableModel>

namespace dorvalex {

class TPGN;

// The games of the file read last, one row per game in file order, as a read-only table of
// their tags. The model holds no copy: each cell reads its tag from the game when the view
// asks for it, so a database of a hundred thousand games costs only the games themselves.
class TModeleParties : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Colonne
    {
        ColRecId,
        ColEvent,
        ColSite,
        ColDate,
        ColRound,
        ColWhite,
        ColWhiteElo,
        ColResult,
        ColBlack,
        ColBlackElo,
        ColECO,
        NombreColonnes
    };
    // The game's index in the games of the file, for any column.
    static constexpr int RoleIndex = Qt::UserRole + 1;

    explicit TModeleParties(const TPGN& pgn, QObject* parent = nullptr);

    // Shows the games the reader now holds (none: an empty table).
    void Remplir();
    void Vider();

    // The column's width in the dialog, in pixels, and whether it is shown.
    static int Largeur(int colonne);
    static bool Visible(int colonne);
    // A PGN date "yyyy.mm.dd" as "dd/mm/yyyy", by character places.
    static QString DateAffichee(const QString& date);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const TPGN& FPgn;
    int FLignes = 0;
};

} // namespace dorvalex
