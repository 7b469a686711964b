#pragma once

#include <QAbstractTableModel>
#include <memory>
#include <vector>

class QTimer;

namespace dorvalex {

class TChargementEco;
class TPGN;
class TPartie;
class TTableEco;
struct TOuverture;

// The games of the file read last, one row per game in file order, as a read-only table of
// their tags. The model holds no copy: each cell reads its tag from the game when the view
// asks for it, so a database of a hundred thousand games costs only the games themselves.
// The opening is the exception: a game without the tags that name it gets its opening from
// its moves, worked out the first time the cell is asked for and kept. Once a file is shown,
// the openings of all its games are worked out a few milliseconds at a time while the program
// is idle, so that a filter over them finds them ready.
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
        ColOuverture,
        NombreColonnes
    };
    // The game's index in the games of the file, for any column.
    static constexpr int RoleIndex = Qt::UserRole + 1;

    explicit TModeleParties(const TPGN& pgn, QObject* parent = nullptr);

    // The opening names by position; without them, the opening column shows only the tags.
    void SetOuvertures(std::shared_ptr<const TChargementEco> ouvertures);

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

    // A game's opening: "B20 Sicilian" from its ECO and Opening (and Variation) tags, the
    // table's name of its ECO code when it has no Opening tag, else the table's opening of its
    // moves; empty when nothing names it.
    QString Ouverture(int partie) const;
    // Every game's opening has been worked out (or is named by its tags).
    bool OuverturesCalculees() const { return FProchaineACalculer >= FLignes; }

private:
    const TPGN& FPgn;
    int FLignes = 0;
    // The opening a game's moves give, worked out once (see Ouverture).
    const TOuverture* OuvertureDesCoups(int partie) const;
    // Works out the next games' openings for a few milliseconds.
    void CalculerEnFond();

    std::shared_ptr<const TChargementEco> FOuvertures;
    // The table once read, kept while its openings are pointed at.
    mutable std::shared_ptr<const TTableEco> FTable;
    // By game: its opening from the moves, null for none; kNonCalculee until worked out.
    mutable std::vector<const TOuverture*> FOuverturesCalculees;
    int FProchaineACalculer = 0;
    QTimer* FCalculEnFond;
};

} // namespace dorvalex
