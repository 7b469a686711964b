/*
 * Lays out the questions asked before a game is saved and gives them their starting values. The
 * constructor leaves both saving methods disabled and unchecked; Remplir must follow once the file
 * is known, to show its path and offer the methods if it exists. The buttons only accept or reject
 * the dialog, and the answers stay in the public widgets.
 */
#include "Enregistrer.h"

#include "EcriturePgn.h"
#include "Langue.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dorvalex {

namespace {

// Adding contenu to the layout makes the group its new parent, so it is then destroyed with the
// group, which itself belongs to parent.
QGroupBox* Groupe(const QString& titre, QWidget* contenu, QWidget* parent)
{
    auto* groupe = new QGroupBox(titre, parent);
    auto* pile = new QVBoxLayout(groupe);
    pile->setContentsMargins(10, 6, 10, 8);
    pile->addWidget(contenu);
    return groupe;
}

} // namespace

TfrmEnregistrer::TfrmEnregistrer(QWidget* parent)
    : QDialog(parent)
    , LblFichier(new QLabel(this))
    , ChkAjouter(new QRadioButton(QStringLiteral("&Ajouter"), this))
    , ChkRemplacer(new QRadioButton(QStringLiteral("&Remplacer"), this))
    , Round(new QLineEdit(this))
    , Event(new QLineEdit(this))
    , Langue(new QComboBox(this))
    , BttnOK(new QPushButton(QStringLiteral("&OK"), this))
    , BttnAnnuler(new QPushButton(QStringLiteral("&Annuler"), this))
{
    setWindowTitle(QStringLiteral("Dorvalex - Enregistrer"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    LblFichier->setTextFormat(Qt::PlainText);
    // 355 is the width left inside the dialog: 387 minus two margins of 16. Fixing it gives
    // Remplir a known width to shorten the path to.
    LblFichier->setMinimumWidth(355);
    LblFichier->setMaximumWidth(355);
    QFont gras = LblFichier->font();
    gras.setBold(true);
    LblFichier->setFont(gras);

    ChkAjouter->setEnabled(false);
    ChkRemplacer->setEnabled(false);
    // Both start unchecked, which exclusive radio buttons do not allow on their own.
    ChkAjouter->setAutoExclusive(false);
    ChkRemplacer->setAutoExclusive(false);
    ChkAjouter->setChecked(false);
    ChkRemplacer->setChecked(false);
    // Exclusive again now that both are clear, so that checking one later unchecks the other.
    ChkAjouter->setAutoExclusive(true);
    ChkRemplacer->setAutoExclusive(true);

    Round->setAlignment(Qt::AlignLeft);
    Langue->addItems(NomsDesLangues());
    Langue->setCurrentIndex(0);

    BttnOK->setDefault(true);
    connect(BttnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BttnAnnuler, &QPushButton::clicked, this, &QDialog::reject);

    // Automatic exclusivity works between buttons of the same parent, so the two must stay
    // together in this widget.
    auto* methodes = new QWidget(this);
    auto* ligneMethodes = new QHBoxLayout(methodes);
    ligneMethodes->setContentsMargins(0, 0, 0, 0);
    ligneMethodes->addWidget(ChkAjouter);
    ligneMethodes->addWidget(ChkRemplacer);
    ligneMethodes->addStretch(1);

    auto* boutons = new QHBoxLayout;
    boutons->addWidget(new QLabel(QStringLiteral("Langue :"), this));
    boutons->addWidget(Langue);
    boutons->addStretch(1);
    boutons->addWidget(BttnOK);
    boutons->addWidget(BttnAnnuler);

    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(16, 14, 16, 14);
    principal->setSpacing(8);
    principal->addWidget(LblFichier);
    principal->addWidget(Groupe(QStringLiteral("Méthode d'enregistrement"), methodes, this));
    principal->addWidget(Groupe(QStringLiteral("N° de la manche"), Round, this));
    principal->addWidget(Groupe(QStringLiteral("Titre de la partie"), Event, this));
    principal->addStretch(1);
    principal->addLayout(boutons);
    setFixedSize(387, 286);
}

void TfrmEnregistrer::Remplir(const QString& nomFichier, bool existe, const QString& dateDepart)
{
    // The path is measured with the label's own font, which the constructor has already made bold;
    // regular metrics would let too long a text through.
    const QString chemin = QDir::toNativeSeparators(nomFichier);
    // A long path keeps its end, where the file's name is.
    LblFichier->setText(
        LblFichier->fontMetrics().elidedText(chemin, Qt::ElideMiddle, LblFichier->maximumWidth()));
    // The tooltip keeps the whole path, since the label may show it with its middle cut out.
    LblFichier->setToolTip(chemin);
    ChkAjouter->setEnabled(existe);
    ChkRemplacer->setEnabled(existe);
    // For an existing file this also unchecks "Ajouter" if it was chosen before, through the
    // exclusivity set up in the constructor.
    ChkRemplacer->setChecked(existe);
    Round->setText(QStringLiteral("1.0"));
    Event->setText(TitreParDefaut(dateDepart));
}

} // namespace dorvalex
