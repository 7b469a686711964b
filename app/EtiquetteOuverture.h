#pragma once

#include <QLabel>
#include <memory>

namespace dorvalex {

class TChargementEco;
class TChessGame;

// The ECO code and name of the opening of the position a board shows ("B20 Défense
// sicilienne"): the longest known line the game follows up to that position. The table is
// read on a thread of its own at creation; the label stays hidden when there is none. A name
// longer than the label is cut short, whole in its tooltip, so the label keeps to one line.
class TEtiquetteOuverture : public QLabel
{
    Q_OBJECT
public:
    // cheminTable: the table's file; empty: none.
    TEtiquetteOuverture(const TChessGame& partie, const QString& cheminTable, QWidget* parent = nullptr);

    // Shows the opening of the position the board shows now.
    void Actualiser();
    // The opening shown, whole; empty when the position is in no known line.
    const QString& Ouverture() const { return FOuverture; }
    // The table, for the other lists that name openings.
    std::shared_ptr<const TChargementEco> Chargement() const { return FChargement; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Couper();

    const TChessGame& FPartie;
    QString FOuverture;
    std::shared_ptr<TChargementEco> FChargement;
};

} // namespace dorvalex
