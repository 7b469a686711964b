/*
 * Shows a position on a plain black-and-white board and exports that board with the function the
 * caller supplies. The dialog has a board widget of its own, so these settings do not alter the
 * one the position came from. Saving closes the dialog only when ExporterPlateau reports success.
 */
#include "Simple.h"

#include "ChessBrd.h"

#include <QPushButton>

namespace dorvalex {

TfrmSimple::TfrmSimple(const std::string& position, TExportPlateau export_, QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint)
    , Echiquier(new TChessBrd(this))
    , BttnEnregistrer(new QPushButton(QStringLiteral("&Enregistrer"), this))
    , BttnAnnuler(new QPushButton(QStringLiteral("&Annuler"), this))
    , FExport(std::move(export_))
{
    setWindowTitle(QStringLiteral("Dorvalex - Export noir et blanc"));
    setFixedSize(358, 404);

    // A plain board for printing: white and silver squares, black lines and coordinates.
    Echiquier->SetSizeOfSquare(39);
    Echiquier->SetSizeOfBorder(15);
    // Eight squares of 39 and two borders of 15 make 312 + 30 = 342, so a change to either size
    // must be carried over here and to the window's size.
    Echiquier->setGeometry(8, 8, 342, 342);
    Echiquier->SetBoardLines(true);
    Echiquier->SetBorderColor(0xFFFFFF);
    Echiquier->SetSquareColorLight(0xFFFFFF);
    Echiquier->SetSquareColorDark(0xC0C0C0);
    QFont coordonnees(QStringLiteral("Arial"));
    coordonnees.setPixelSize(9);
    Echiquier->SetCoordFont(coordonnees);
    Echiquier->SetCoordFontColor(0x000000);
    Echiquier->SetDisplayCoords(CoordSet(West | North | East | South));
    Echiquier->SetWhiteOnTop(false);
    // The board serves as a picture only: disabled, it takes no mouse or keyboard input.
    Echiquier->setEnabled(false);
    Echiquier->SetPosition(position);

    BttnEnregistrer->setGeometry(152, 360, 97, 33);
    BttnEnregistrer->setDefault(true);
    // The right edge, 253 + 97 = 350, lines up with that of the board, 8 + 342.
    BttnAnnuler->setGeometry(253, 360, 97, 33);
    connect(BttnEnregistrer, &QPushButton::clicked, this, &TfrmSimple::BttnEnregistrerClick);
    connect(BttnAnnuler, &QPushButton::clicked, this, &TfrmSimple::BttnAnnulerClick);
}

void TfrmSimple::BttnEnregistrerClick()
{
    // After an error the dialog stays, so that another name can be tried.
    if (ExporterPlateau(*Echiquier, FExport))
        accept();
}

void TfrmSimple::BttnAnnulerClick()
{
    reject();
}

} // namespace dorvalex
