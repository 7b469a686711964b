// Board picture export of the main window: in colour as the board is shown, or in black and
// white through its own dialog.
#include "ExportPlateau.h"
#include "Main.h"
#include "Simple.h"

#include <QFileDialog>

namespace dorvalex {

TExportPlateau TfrmMain::ExportPlateau()
{
    if (!SaveDialogPLateau) {
        SaveDialogPLateau = new QFileDialog(this, QStringLiteral("Exporter le plateau de jeu"));
        SaveDialogPLateau->setObjectName(QStringLiteral("SaveDialogPLateau"));
        ConfigurerDialogueExport(*SaveDialogPLateau);
    }
    TExportPlateau export_;
    export_.Dialogue = SaveDialogPLateau;
    export_.Executer = [this](QDialog& d) { return Executer(d); };
    export_.Erreur = [this](const QString& message) { SignalerErreur(message); };
    return export_;
}

void TfrmMain::mnuEnregistrerPlateauExecute()
{
    // The picture keeps its size however large the window has made the board.
    TExportPlateau export_ = ExportPlateau();
    export_.Cote = CoteEchiquier;
    ExporterPlateau(*Echiquier, export_);
}

void TfrmMain::mnuEnregistrerPlateauNBExecute()
{
    // The placement only: orientation, pieces, coordinates and frames are the dialog's own.
    TfrmSimple dialogue(Echiquier->Position(), ExportPlateau(), this);
    Executer(dialogue);
}

} // namespace dorvalex
