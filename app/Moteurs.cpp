/*
 * Runs the dialog where UCI engines are added, removed and given their option values. Choosing a
 * row starts that engine through MoteurChoisi; once it reports ready, RemplirFormulaire builds one
 * field for each option it declares. A changed field writes at once into FListe, the list passed
 * in by the caller. OuvrirMoteurs passes a list of its own and writes it to the configuration only
 * when the dialog is accepted.
 */
#include "Moteurs.h"

#include "ClientUci.h"
#include "ListeMoteurs.h"
#include "XmlConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace dorvalex {

// The list is held by reference and edited in place, so it must outlive the dialog.
TfrmMoteurs::TfrmMoteurs(TListeMoteurs& liste, QWidget* parent)
    : QDialog(parent)
    , Liste(new QListView(this))
    , BttnAjouter(new QPushButton(QStringLiteral("&Ajouter…"), this))
    , BttnSupprimer(new QPushButton(QStringLiteral("&Supprimer"), this))
    , BttnDefaut(new QPushButton(QStringLiteral("&Valeurs par défaut"), this))
    , LblEtat(new QLabel(this))
    , GrpOptions(new QGroupBox(QStringLiteral("Options du moteur"), this))
    , FListe(liste)
{
    setWindowTitle(QStringLiteral("Moteurs"));
    Liste->setModel(&FListe);
    Liste->setSelectionMode(QAbstractItemView::SingleSelection);
    Liste->setMinimumWidth(180);
    LblEtat->setWordWrap(true);
    LblEtat->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* defilement = new QScrollArea(GrpOptions);
    defilement->setWidgetResizable(true);
    defilement->setFrameShape(QFrame::NoFrame);
    FFormulaire = new QWidget(defilement);
    FChamps = new QFormLayout(FFormulaire);
    FChamps->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    defilement->setWidget(FFormulaire);
    auto* options = new QVBoxLayout(GrpOptions);
    options->addWidget(LblEtat);
    options->addWidget(defilement, 1);
    options->addWidget(BttnDefaut, 0, Qt::AlignRight);

    auto* boutonsListe = new QHBoxLayout;
    boutonsListe->addWidget(BttnAjouter);
    boutonsListe->addWidget(BttnSupprimer);
    auto* gauche = new QVBoxLayout;
    gauche->addWidget(new QLabel(QStringLiteral("Moteurs UCI :"), this));
    gauche->addWidget(Liste, 1);
    gauche->addLayout(boutonsListe);

    auto* haut = new QHBoxLayout;
    haut->addLayout(gauche);
    haut->addWidget(GrpOptions, 1);

    auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    boutons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    boutons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Annuler"));
    connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* principal = new QVBoxLayout(this);
    principal->addLayout(haut, 1);
    principal->addWidget(boutons);
    resize(640, 420);

    connect(BttnAjouter, &QPushButton::clicked, this, &TfrmMoteurs::ChoisirMoteurAAjouter);
    connect(BttnSupprimer, &QPushButton::clicked, this, &TfrmMoteurs::SupprimerMoteur);
    connect(BttnDefaut, &QPushButton::clicked, this, &TfrmMoteurs::RevenirAuxDefauts);
    // setModel gives the view a new selection model, so this connection has to come after it.
    connect(
        Liste->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TfrmMoteurs::MoteurChoisi);
    // Called by hand for the state without an engine, which an empty list keeps. Selecting row 0
    // then calls it again through the signal.
    MoteurChoisi();
    if (FListe.rowCount() > 0)
        Selectionner(0);
}

TfrmMoteurs::~TfrmMoteurs() = default;

int TfrmMoteurs::LigneSelectionnee() const
{
    const QModelIndex courant = Liste->currentIndex();
    return courant.isValid() ? courant.row() : -1;
}

// Changing the current row is what runs MoteurChoisi. Row -1 makes an invalid index, which leaves
// no engine chosen.
void TfrmMoteurs::Selectionner(int ligne)
{
    Liste->setCurrentIndex(FListe.index(ligne));
}

void TfrmMoteurs::AjouterMoteur(const QString& chemin, const QString& nom)
{
    Selectionner(FListe.Ajouter(nom, chemin));
}

void TfrmMoteurs::ChoisirMoteurAAjouter()
{
    const QString chemin
        = QFileDialog::getOpenFileName(this, QStringLiteral("Choisir le programme d'un moteur UCI"));
    if (chemin.isEmpty())
        return;
    bool ok = false;
    // The name proposed is the file name without its last suffix: "moteur-1.2.exe" gives
    // "moteur-1.2".
    const QString nom = QInputDialog::getText(this, QStringLiteral("Ajouter un moteur"),
        QStringLiteral("Nom du moteur :"), QLineEdit::Normal, QFileInfo(chemin).completeBaseName(), &ok);
    if (ok)
        AjouterMoteur(chemin, nom);
}

void TfrmMoteurs::SupprimerMoteur()
{
    const int ligne = LigneSelectionnee();
    // The engine that moves into the freed row is chosen, or the new last one: removing row 2 of
    // three gives min(2, 1) = 1. Removing the only row gives -1, no choice.
    if (FListe.Supprimer(ligne))
        Selectionner(std::min(ligne, FListe.rowCount() - 1));
}

// removeRow also deletes the row's widgets, and their connections go with them.
void TfrmMoteurs::ViderFormulaire()
{
    while (FChamps->rowCount() > 0)
        FChamps->removeRow(0);
}

void TfrmMoteurs::MoteurChoisi()
{
    // The engine of the previous choice is ended before another starts.
    delete FClient;
    // Deleting the client cuts its connections too, so a late Pret from the previous engine cannot
    // fill the form of the new one.
    FClient = nullptr;
    ViderFormulaire();
    const int ligne = LigneSelectionnee();
    // The row is tested first, because Moteur must not be asked for row -1. A built-in engine
    // cannot be removed.
    BttnSupprimer->setEnabled(ligne >= 0 && !FListe.Moteur(ligne).EstIntegre());
    BttnDefaut->setEnabled(false);
    if (ligne < 0) {
        LblEtat->setText(QStringLiteral("Aucun moteur choisi."));
        return;
    }
    const TMoteurConnu& moteur = FListe.Moteur(ligne);
    LblEtat->setText(QStringLiteral("Lecture des options de « %1 »…").arg(moteur.Nom));
    FClient = new TClientUci(this);
    TClientUci::TDelais delais;
    delais.Demarrage = FDelaiLecture;
    FClient->SetDelais(delais);
    FClient->SetNomAffiche(moteur.Nom);
    // Both signals are connected before Demarrer, so that none sent during the start is missed.
    // The form stays empty until Pret arrives.
    connect(FClient, &TClientUci::Pret, this, &TfrmMoteurs::RemplirFormulaire);
    connect(FClient, &TClientUci::Erreur, LblEtat, &QLabel::setText);
    FClient->Demarrer(moteur.Chemin);
}

void TfrmMoteurs::RemplirFormulaire()
{
    const int ligne = LigneSelectionnee();
    // A form that already has rows is left alone, so a repeated Pret does not double the fields. A
    // caller that wants it rebuilt must empty it first.
    if (!FClient || ligne < 0 || FChamps->rowCount() > 0)
        return;
    const TMoteurConnu& moteur = FListe.Moteur(ligne);
    LblEtat->setText(FClient->Auteur().isEmpty()
            ? FClient->Nom()
            : QStringLiteral("%1, par %2").arg(FClient->Nom(), FClient->Auteur()));
    LblEtat->setToolTip(moteur.Chemin);
    if (FClient->Options().isEmpty())
        LblEtat->setText(LblEtat->text() + QStringLiteral("\nCe moteur n'a pas d'options."));
    // Each field keeps a copy of this function with the row it was built for. That row stays right
    // because choosing another engine destroys the fields.
    const auto garder = [this, ligne](const QString& nom, const QString& valeur) {
        FListe.SetValeur(ligne, nom, valeur);
        BttnDefaut->setEnabled(true);
    };
    for (const TOptionUci& option : FClient->Options()) {
        // A value set by the user comes before the engine's default. Both are text, converted
        // below for each kind of field.
        const QString valeur = moteur.Valeurs.value(option.Nom, option.Defaut);
        QWidget* champ = nullptr;
        switch (option.Type) {
        case TOptionUci::TType::Spin: {
            auto* nombre = new QSpinBox(FFormulaire);
            // The range comes before the value, since a spin box starts at 0 to 99 and would cut
            // 256 down to 99. The signal is connected last, so that filling the field does not
            // record a value as the user's choice.
            nombre->setRange(option.Min, option.Max);
            nombre->setValue(valeur.toInt());
            connect(nombre, &QSpinBox::valueChanged, this,
                [garder, nom = option.Nom](int v) { garder(nom, QString::number(v)); });
            champ = nombre;
            break;
        }
        case TOptionUci::TType::Check: {
            auto* case_ = new QCheckBox(FFormulaire);
            case_->setChecked(valeur.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
            connect(case_, &QCheckBox::toggled, this, [garder, nom = option.Nom](bool v) {
                garder(nom, v ? QStringLiteral("true") : QStringLiteral("false"));
            });
            champ = case_;
            break;
        }
        case TOptionUci::TType::Combo: {
            auto* liste = new QComboBox(FFormulaire);
            liste->addItems(option.Valeurs);
            // A value missing from the engine's choices leaves the first one shown; the stored
            // value stays until the user picks another.
            liste->setCurrentText(valeur);
            connect(liste, &QComboBox::currentTextChanged, this,
                [garder, nom = option.Nom](const QString& v) { garder(nom, v); });
            champ = liste;
            break;
        }
        case TOptionUci::TType::String: {
            auto* texte = new QLineEdit(valeur, FFormulaire);
            connect(texte, &QLineEdit::textEdited, this,
                [garder, nom = option.Nom](const QString& v) { garder(nom, v); });
            champ = texte;
            break;
        }
        // A button has no value to keep: a click sends the option straight to the running engine,
        // and nothing goes into the list.
        case TOptionUci::TType::Button: {
            auto* bouton = new QPushButton(option.Nom, FFormulaire);
            connect(bouton, &QPushButton::clicked, this, [this, nom = option.Nom] {
                if (FClient)
                    FClient->DefinirOption(nom);
            });
            champ = bouton;
            break;
        }
        }
        champ->setObjectName(option.Nom);
        FChamps->addRow(
            option.Type == TOptionUci::TType::Button ? QString() : option.Nom + QLatin1Char(':'), champ);
    }
    // Enabled only when the engine has values of its own to clear; garder enables it at the first
    // change.
    BttnDefaut->setEnabled(!moteur.Valeurs.isEmpty());
}

void TfrmMoteurs::RevenirAuxDefauts()
{
    const int ligne = LigneSelectionnee();
    if (ligne < 0)
        return;
    FListe.EffacerValeurs(ligne);
    // The form shows the engine's defaults again.
    ViderFormulaire();
    RemplirFormulaire();
}

// Works on a list loaded for this call: on Cancel the edits vanish with it, and false tells the
// caller that nothing was saved. The dialog is declared after the list it refers to, and so is
// destroyed before it.
bool OuvrirMoteurs(QWidget* parent, TXMLConfig& config)
{
    TListeMoteurs liste;
    liste.Charger(config);
    TfrmMoteurs dialogue(liste, parent);
    if (dialogue.exec() != QDialog::Accepted)
        return false;
    liste.Enregistrer(config);
    return true;
}

} // namespace dorvalex
