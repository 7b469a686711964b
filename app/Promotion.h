#pragma once

#include <QDialog>

class QLabel;
class QRadioButton;

namespace dorvalex {

class TPieceSet;

// Asks which piece a promoted pawn becomes. However the dialog is closed, the checked button
// decides; the queen is checked at first.
class TfrmPromotion : public QDialog
{
    Q_OBJECT
public:
    // blancs: the promoting side, whose pieces are shown.
    TfrmPromotion(bool blancs, const TPieceSet* pieces, QWidget* parent = nullptr);

    // 'N', 'B', 'R' or 'Q'.
    char PieceChoisie() const;

    QRadioButton* Cavalier;
    QRadioButton* Fou;
    QRadioButton* Tour;
    QRadioButton* Dame;

protected:
    bool eventFilter(QObject* objet, QEvent* event) override;
};

} // namespace dorvalex
