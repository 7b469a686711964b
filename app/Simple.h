#pragma once

#include "ExportPlateau.h"

#include <QDialog>
#include <string>

class QPushButton;

namespace dorvalex {

class TChessBrd;

// The black-and-white export: the placement on a plain board of its own, White at the
// bottom, the built-in pieces and the coordinates on all four sides, saved as a picture.
class TfrmSimple : public QDialog
{
    Q_OBJECT
public:
    TfrmSimple(const std::string& position, TExportPlateau export_, QWidget* parent = nullptr);

    void BttnEnregistrerClick();
    void BttnAnnulerClick();

    TChessBrd* Echiquier;
    QPushButton* BttnEnregistrer;
    QPushButton* BttnAnnuler;

private:
    TExportPlateau FExport;
};

} // namespace dorvalex
