#include "Nouveau.h"

#include "ImagePiece.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dorvalex {

namespace {
const QString kOrdinateur = QStringLiteral("Dorvalex");

QLabel* Icone(const TPieceSet* pieces, char lettre, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(ImagePiece(pieces, lettre, 32));
    label->setFixedSize(34, 34);
    return label;
}
} // namespace

TfrmNouveau::TfrmNouveau(QWidget* parent, const TPieceSet* pieces)
    : QDialog(parent)
    , TxtBlancs(new QLineEdit(QStringLiteral("Blancs"), this))
    , TxtNoirs(new QLineEdit(kOrdinateur, this))
    , ChkBlancs(new QCheckBox(QStringLiteral("Ordinateur"), this))
    , ChkNoirs(new QCheckBox(QStringLiteral("Ordinateur"), this))
    , BttnOK(new QPushButton(QStringLiteral("&OK"), this))
    , BttnAnnuler(new QPushButton(QStringLiteral("&Annuler"), this))
    , BttnOuvrir(new QPushButton(QStringLiteral("&Ouvrir un fichier"), this))
{
    setWindowTitle(QStringLiteral("Dorvalex - Nouveau"));

    // Initial states, set before the rules are connected.
    TxtNoirs->setEnabled(false);
    ChkBlancs->setChecked(false);
    ChkBlancs->setEnabled(false);
    ChkNoirs->setChecked(true);
    TxtBlancs->setMaxLength(255);
    TxtNoirs->setMaxLength(255);
    TxtBlancs->setMinimumWidth(220);

    auto* joueurs = new QGridLayout;
    joueurs->setHorizontalSpacing(10);
    joueurs->setVerticalSpacing(4);
    auto* lblBlancs = new QLabel(QStringLiteral("Blancs"), this);
    auto* lblNoirs = new QLabel(QStringLiteral("Noirs"), this);
    lblBlancs->setBuddy(TxtBlancs);
    lblNoirs->setBuddy(TxtNoirs);
    joueurs->addWidget(lblBlancs, 0, 1);
    joueurs->addWidget(Icone(pieces, 'K', this), 1, 0);
    joueurs->addWidget(TxtBlancs, 1, 1);
    joueurs->addWidget(ChkBlancs, 1, 2);
    joueurs->setRowMinimumHeight(2, 10);
    joueurs->addWidget(lblNoirs, 3, 1);
    joueurs->addWidget(Icone(pieces, 'k', this), 4, 0);
    joueurs->addWidget(TxtNoirs, 4, 1);
    joueurs->addWidget(ChkNoirs, 4, 2);

    auto* ligne = new QFrame(this);
    ligne->setFrameShape(QFrame::HLine);
    ligne->setFrameShadow(QFrame::Sunken);

    auto* boutons = new QDialogButtonBox(this);
    boutons->addButton(BttnOuvrir, QDialogButtonBox::ActionRole);
    boutons->addButton(BttnOK, QDialogButtonBox::AcceptRole);
    boutons->addButton(BttnAnnuler, QDialogButtonBox::RejectRole);
    BttnOK->setDefault(true);

    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(18, 16, 18, 14);
    principal->setSpacing(12);
    principal->addLayout(joueurs);
    principal->addWidget(ligne);
    principal->addWidget(boutons);
    principal->setSizeConstraint(QLayout::SetFixedSize);

    connect(ChkBlancs, &QCheckBox::toggled, this, &TfrmNouveau::ChkBlancsClick);
    connect(ChkNoirs, &QCheckBox::toggled, this, &TfrmNouveau::ChkNoirsClick);
    connect(BttnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BttnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    connect(BttnOuvrir, &QPushButton::clicked, this, [this] { done(ResultatOuvrir); });
}

void TfrmNouveau::ChkBlancsClick(bool checked)
{
    TxtBlancs->setText(checked ? kOrdinateur : QStringLiteral("Blancs"));
    TxtBlancs->setEnabled(!checked);
    ChkNoirs->setEnabled(!checked);
}

void TfrmNouveau::ChkNoirsClick(bool checked)
{
    TxtNoirs->setText(checked ? kOrdinateur : QStringLiteral("Noirs"));
    TxtNoirs->setEnabled(!checked);
    ChkBlancs->setEnabled(!checked);
}

void TfrmNouveau::Remplir(
    const QString& nomBlancs, bool ordinateurBlancs, const QString& nomNoirs, bool ordinateurNoirs)
{
    TxtBlancs->setText(nomBlancs);
    ChkBlancs->setChecked(ordinateurBlancs);
    TxtNoirs->setText(nomNoirs);
    ChkNoirs->setChecked(ordinateurNoirs);
    if (ChkBlancs->isChecked() && ChkNoirs->isChecked()) {
        TxtNoirs->setText(kOrdinateur);
        ChkNoirs->setChecked(false);
    }
}

} // namespace dorvalex
