#pragma once

#include <QDialog>

class QRadioButton;

namespace dorvalex {

// After a game has been loaded: which side, if any, the computer takes over.
class TfrmOrdinateur : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmOrdinateur(QWidget* parent = nullptr);

    QRadioButton* Blancs;
    QRadioButton* Noirs;
    QRadioButton* Aucun;
};

} // namespace dorvalex
