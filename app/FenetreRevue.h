#pragma once

#include "Marques.h"

#include <QDialog>

class QLabel;

namespace dorvalex {

class TGraphiqueRevue;

// The outcome of a game's review, beside the main window: the graph of the evaluation, and
// under it each player's inaccuracies, mistakes and blunders and the winning chances given
// away per move on average (in percent of the expected score). A click on the graph shows that
// position on the board.
class TfrmRevue : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmRevue(QWidget* parent = nullptr);

    void Afficher(const TRevuePartie& revue, const QString& nomBlancs, const QString& nomNoirs);

    TGraphiqueRevue* Graphique;
    // Per player (0 White, 1 Black): name, inaccuracies, mistakes, blunders, average loss.
    QLabel* Bilans[2][5] {};

    // "3,2 %"
    static QString TextePerte(double pourcent);
};

} // namespace dorvalex
