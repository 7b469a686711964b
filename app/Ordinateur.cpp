/*
 * Asks which side the computer plays, through three radio buttons that exclude each other because
 * they share a parent. The dialog only accepts or rejects; the choice is read from the buttons.
 */
#include "Ordinateur.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dorvalex {

TfrmOrdinateur::TfrmOrdinateur(QWidget* parent)
    : QDialog(parent)
    , Blancs(new QRadioButton(QStringLiteral("Blancs"), this))
    , Noirs(new QRadioButton(QStringLiteral("Noirs"), this))
    , Aucun(new QRadioButton(QStringLiteral("Aucun"), this))
{
    setWindowTitle(QStringLiteral("Dorvalex"));
    // Checked at the start, so OK pressed straight away hands no side to the computer.
    Aucun->setChecked(true);

    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    ok->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    connect(ok, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(18, 16, 18, 14);
    principal->setSpacing(8);
    principal->addWidget(new QLabel(
        QStringLiteral("L'ordinateur peut jouer pour l'un\ndes deux camps si vous le souhaitez."), this));
    principal->addSpacing(4);
    principal->addWidget(Blancs);
    principal->addWidget(Noirs);
    principal->addWidget(Aucun);
    principal->addSpacing(4);
    principal->addWidget(ok);
    // The window keeps to the size its contents need and cannot be resized.
    principal->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace dorvalex
