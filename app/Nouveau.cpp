/*
 * Builds the new-game dialog and turns its widgets into the players, the engine with its strength,
 * and the time control of a game. Remplir, RemplirMoteurs and RemplirCadence fill it;
 * MoteurChoisi() and Cadence() read the choices back. Picking an external engine starts a
 * TClientUci in CbMoteurChange, whose Pret signal leads to OptionsLues, which shows the strength
 * field. FForce tells what SpinForce currently means, and FClient is non-null only while a reading
 * is under way. Positions in the two combo boxes map to FMoteurs and CadencesPredefinies() shifted
 * by one, for the fixed first entry.
 */
#include "Nouveau.h"

#include "ClientUci.h"
#include "ImagePiece.h"
#include "OptionUci.h"
#include "XmlTypes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace dorvalex {

namespace {
// Entry 0 of CbMoteur, and so the name on the computer's side until another engine is picked.
const QString kOrdinateur = QStringLiteral("Dorvalex");

QLabel* Icone(const TPieceSet* pieces, char lettre, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(ImagePiece(pieces, lettre, 32));
    label->setFixedSize(34, 34);
    return label;
}

// The range goes in before the value because a QSpinBox clamps to its current range, 0 to 99 by
// default.
QSpinBox* Compteur(int minimum, int maximum, int valeur, QWidget* parent)
{
    auto* spin = new QSpinBox(parent);
    spin->setRange(minimum, maximum);
    spin->setValue(valeur);
    spin->setAlignment(Qt::AlignRight);
    return spin;
}

// One side's custom control: minutes, increment, moves per period (0: the whole game).
TControleTemps ControlePersonnalise(const QSpinBox* minutes, const QSpinBox* increment, const QSpinBox* coups)
{
    // The fields hold minutes and seconds, the control milliseconds: 10 minutes and 5 s become
    // 600,000 and 5,000.
    TControleTemps controle
        = TControleTemps::Simple(minutes->value() * 60'000LL, increment->value() * 1000LL);
    controle.Periodes.front().Coups = coups->value();
    return controle;
}

// The inverse of ControlePersonnalise for the first period. The divisions keep whole units only,
// so 150,000 ms shows as 2 minutes, and the spin boxes clamp what lies outside their range.
void MontrerControle(const TControleTemps& controle, QSpinBox* minutes, QSpinBox* increment, QSpinBox* coups)
{
    // Without a countdown the row keeps its values, and no first period is looked for.
    if (!controle.CompteARebours())
        return;
    const TPeriode& premiere = controle.Periodes.front();
    minutes->setValue(static_cast<int>(premiere.TempsMs / 60'000));
    increment->setValue(static_cast<int>(premiere.IncrementMs / 1000));
    coups->setValue(premiere.Coups);
}
} // namespace

// Members are initialised in the order the class declares them, so PanPersonnalisee must stay
// declared before the spin boxes and the check box that take it as parent.
TfrmNouveau::TfrmNouveau(QWidget* parent, const TPieceSet* pieces)
    : QDialog(parent)
    , TxtBlancs(new QLineEdit(QStringLiteral("Blancs"), this))
    , TxtNoirs(new QLineEdit(kOrdinateur, this))
    , ChkBlancs(new QCheckBox(QStringLiteral("Ordinateur"), this))
    , ChkNoirs(new QCheckBox(QStringLiteral("Ordinateur"), this))
    , BttnOK(new QPushButton(QStringLiteral("&OK"), this))
    , BttnAnnuler(new QPushButton(QStringLiteral("&Annuler"), this))
    , BttnOuvrir(new QPushButton(QStringLiteral("&Ouvrir un fichier"), this))
    , CbCadence(new QComboBox(this))
    , PanPersonnalisee(new QWidget(this))
    , SpinMinutesBlancs(Compteur(1, 600, 10, PanPersonnalisee))
    , SpinIncrementBlancs(Compteur(0, 600, 5, PanPersonnalisee))
    , SpinCoupsBlancs(Compteur(0, 200, 0, PanPersonnalisee))
    , SpinMinutesNoirs(Compteur(1, 600, 10, PanPersonnalisee))
    , SpinIncrementNoirs(Compteur(0, 600, 5, PanPersonnalisee))
    , SpinCoupsNoirs(Compteur(0, 200, 0, PanPersonnalisee))
    , ChkHandicap(
          new QCheckBox(QStringLiteral("&Handicap : temps différent pour les Noirs"), PanPersonnalisee))
    , CbMoteur(new QComboBox(this))
    , LblForce(new QLabel(this))
    , SpinForce(Compteur(0, 0, 0, this))
    , LblEtatMoteur(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Dorvalex - Nouveau"));

    // Initial states, set before the rules are connected.
    TxtNoirs->setEnabled(false);
    // This is the state ChkNoirsClick(true) leaves, written out by hand: with the slot already
    // connected, ticking the box would name Black after the current entry of CbMoteur, which is
    // still empty here.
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
    // Row 2 holds no widget; its height is the gap between the two players.
    joueurs->setRowMinimumHeight(2, 10);
    joueurs->addWidget(lblNoirs, 3, 1);
    joueurs->addWidget(Icone(pieces, 'k', this), 4, 0);
    joueurs->addWidget(TxtNoirs, 4, 1);
    joueurs->addWidget(ChkNoirs, 4, 2);

    // The computer's engine and its strength.
    CbMoteur->addItem(kOrdinateur);
    auto* lblMoteur = new QLabel(QStringLiteral("&Moteur"), this);
    lblMoteur->setBuddy(CbMoteur);
    LblForce->setBuddy(SpinForce);
    LblForce->hide();
    SpinForce->hide();
    LblEtatMoteur->hide();
    LblEtatMoteur->setWordWrap(true);
    auto* moteur = new QHBoxLayout;
    moteur->setSpacing(10);
    moteur->addWidget(lblMoteur);
    moteur->addWidget(CbMoteur, 1);
    moteur->addWidget(LblForce);
    moteur->addWidget(SpinForce);

    // Time control.
    CbCadence->addItem(QStringLiteral("Sans limite"));
    // Ready-made control i lands at entry i + 1: RemplirCadence adds that 1 and Cadence() takes it
    // off again.
    for (const TCadencePredefinie& predefinie : CadencesPredefinies())
        CbCadence->addItem(QString::fromStdString(predefinie.Libelle));
    // This entry must stay last, since IndexPersonnalisee() finds it by the count of entries.
    CbCadence->addItem(QStringLiteral("Personnalisée"));
    auto* lblCadence = new QLabel(QStringLiteral("&Cadence"), this);
    lblCadence->setBuddy(CbCadence);
    auto* cadence = new QHBoxLayout;
    cadence->setSpacing(10);
    cadence->addWidget(lblCadence);
    cadence->addWidget(CbCadence, 1);

    // A spin box shows its special text in place of its minimum, here 0, which stands for no limit
    // of moves.
    for (QSpinBox* coups : {SpinCoupsBlancs, SpinCoupsNoirs})
        coups->setSpecialValueText(QStringLiteral("aucun"));
    auto* personnalisee = new QGridLayout(PanPersonnalisee);
    personnalisee->setContentsMargins(0, 0, 0, 0);
    personnalisee->setHorizontalSpacing(10);
    personnalisee->setVerticalSpacing(4);
    const auto entete
        = [this](const char* texte) { return new QLabel(QString::fromUtf8(texte), PanPersonnalisee); };
    personnalisee->addWidget(entete("Minutes"), 0, 1);
    personnalisee->addWidget(entete("Incrément (s)"), 0, 2);
    personnalisee->addWidget(entete("Coups par période"), 0, 3);
    personnalisee->addWidget(entete("Blancs"), 1, 0);
    personnalisee->addWidget(SpinMinutesBlancs, 1, 1);
    personnalisee->addWidget(SpinIncrementBlancs, 1, 2);
    personnalisee->addWidget(SpinCoupsBlancs, 1, 3);
    personnalisee->addWidget(entete("Noirs"), 2, 0);
    personnalisee->addWidget(SpinMinutesNoirs, 2, 1);
    personnalisee->addWidget(SpinIncrementNoirs, 2, 2);
    personnalisee->addWidget(SpinCoupsNoirs, 2, 3);
    personnalisee->addWidget(ChkHandicap, 3, 0, 1, 4);
    PanPersonnalisee->setVisible(false);
    // Called by hand because the box is not connected yet and starts unticked, so no signal would
    // disable Black's row and align it with White's.
    ChkHandicapClick(false);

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
    principal->addLayout(moteur);
    principal->addWidget(LblEtatMoteur);
    principal->addLayout(cadence);
    principal->addWidget(PanPersonnalisee);
    principal->addWidget(ligne);
    principal->addWidget(boutons);
    // The fixed-size constraint makes the dialog follow its size hint, so it grows and shrinks as
    // the custom panel, the strength field and the engine's status appear or hide.
    principal->setSizeConstraint(QLayout::SetFixedSize);

    connect(ChkBlancs, &QCheckBox::toggled, this, &TfrmNouveau::ChkBlancsClick);
    connect(ChkNoirs, &QCheckBox::toggled, this, &TfrmNouveau::ChkNoirsClick);
    connect(CbCadence, &QComboBox::currentIndexChanged, this, &TfrmNouveau::CbCadenceChange);
    connect(ChkHandicap, &QCheckBox::toggled, this, &TfrmNouveau::ChkHandicapClick);
    connect(CbMoteur, &QComboBox::currentIndexChanged, this, &TfrmNouveau::CbMoteurChange);
    // The value is remembered under the setting it belongs to, so it carries over to the next
    // engine offering the same one. While FForce is Aucune nothing is stored, which lets
    // OptionsLues change the range without altering what the player chose.
    connect(SpinForce, &QSpinBox::valueChanged, this, [this](int valeur) {
        if (FForce == TForce::Elo)
            FElo = valeur;
        else if (FForce == TForce::Niveau)
            FNiveau = valeur;
    });
    for (QSpinBox* blancs : {SpinMinutesBlancs, SpinIncrementBlancs, SpinCoupsBlancs})
        connect(blancs, &QSpinBox::valueChanged, this, &TfrmNouveau::CopierBlancsSurNoirs);
    connect(BttnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BttnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    connect(BttnOuvrir, &QPushButton::clicked, this, [this] { done(ResultatOuvrir); });
}

// Ticking one side disables the other side's box, which is how the player is kept from giving both
// sides to the computer. Unticking puts the default name back, not the one typed earlier.
void TfrmNouveau::ChkBlancsClick(bool checked)
{
    TxtBlancs->setText(checked ? NomOrdinateur() : QStringLiteral("Blancs"));
    TxtBlancs->setEnabled(!checked);
    ChkNoirs->setEnabled(!checked);
}

void TfrmNouveau::ChkNoirsClick(bool checked)
{
    TxtNoirs->setText(checked ? NomOrdinateur() : QStringLiteral("Noirs"));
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
    // Disabling a box does not stop setChecked, so both can be ticked at this point. Unticking
    // Black runs ChkNoirsClick(false), which makes Black's name editable and enables White's box
    // again.
    if (ChkBlancs->isChecked() && ChkNoirs->isChecked()) {
        TxtNoirs->setText(kOrdinateur);
        ChkNoirs->setChecked(false);
    }
}

// Read from the combo box at each call, so the slots that use it must run after the current entry
// has changed.
QString TfrmNouveau::NomOrdinateur() const
{
    return CbMoteur->currentText();
}

// Rebuilds FMoteurs and CbMoteur together so that engine i is at entry i + 1. An unknown or empty
// name leaves the built-in engine chosen; if two engines share the name, the last one wins.
void TfrmNouveau::RemplirMoteurs(
    const QList<TMoteurConnu>& moteurs, const QString& choisi, int elo, int niveau)
{
    FElo = elo;
    FNiveau = niveau;
    FMoteurs.clear();
    // Dorvalex's own engine is the built-in one, first.
    for (const TMoteurConnu& moteur : moteurs)
        if (moteur.Integre != QLatin1String(TListeMoteurs::IdDorvalex))
            FMoteurs << moteur;
    // Clearing, filling and selecting would each fire currentIndexChanged and could start an
    // engine several times. With the signals blocked, the direct call at the end runs the rules
    // once, even when the index has not moved.
    const QSignalBlocker bloque(CbMoteur);
    CbMoteur->clear();
    CbMoteur->addItem(kOrdinateur);
    int index = 0;
    for (const TMoteurConnu& moteur : std::as_const(FMoteurs)) {
        CbMoteur->addItem(moteur.Nom);
        if (moteur.Nom == choisi)
            index = CbMoteur->count() - 1;
    }
    CbMoteur->setCurrentIndex(index);
    CbMoteurChange(index);
}

void TfrmNouveau::CbMoteurChange(int index)
{
    if (ChkBlancs->isChecked())
        TxtBlancs->setText(NomOrdinateur());
    if (ChkNoirs->isChecked())
        TxtNoirs->setText(NomOrdinateur());
    // A reading still under way belongs to the engine just left. Disconnecting comes first, so
    // that no late Pret or Erreur from it is taken for an answer of the new engine.
    if (FClient) {
        FClient->disconnect(this);
        FClient->Quitter();
        FClient->deleteLater();
        FClient = nullptr;
    }
    // Back to "nothing known": changes of SpinForce are no longer stored, and MoteurChoisi() falls
    // back on FElo until the new options arrive.
    FForce = TForce::Aucune;
    FOptionsLues = false;
    LblForce->hide();
    SpinForce->hide();
    LblEtatMoteur->hide();
    // Index 0 is the built-in engine, which has no options to read, and -1 means no entry is
    // selected. The upper bound protects the access to FMoteurs.
    if (index <= 0 || index > FMoteurs.size())
        return;
    // The engine runs just long enough to say which strength settings it offers.
    const TMoteurConnu& moteur = FMoteurs.at(index - 1);
    LblEtatMoteur->setText(QStringLiteral("Lecture des options du moteur…"));
    LblEtatMoteur->show();
    FClient = new TClientUci(this);
    TClientUci::TDelais delais;
    delais.Demarrage = FDelaiLecture;
    FClient->SetDelais(delais);
    FClient->SetNomAffiche(moteur.Nom);
    connect(FClient, &TClientUci::Pret, this, &TfrmNouveau::OptionsLues);
    // The client is in the middle of emitting this signal, so it is deleted later, from the event
    // loop. FOptionsLues stays false, and the engine can still be chosen.
    connect(FClient, &TClientUci::Erreur, this, [this](const QString& message) {
        LblEtatMoteur->setText(message);
        FClient->deleteLater();
        FClient = nullptr;
    });
    // Started last, once both signals are connected. FClient must not be used after this call: an
    // error signalled during it would already have reset the pointer.
    FClient->Demarrer(moteur.Chemin);
}

void TfrmNouveau::OptionsLues()
{
    if (!FClient)
        return;
    // The options are copied into a local list, because the client is released before they are
    // examined.
    const QList<TOptionUci> options = FClient->Options();
    FOptionsLues = true;
    FClient->disconnect(this);
    FClient->Quitter();
    FClient->deleteLater();
    FClient = nullptr;
    const TOptionUci* elo = TrouverOption(options, QStringLiteral("UCI_Elo"));
    const TOptionUci* limite = TrouverOption(options, QStringLiteral("UCI_LimitStrength"));
    const TOptionUci* niveau = TrouverOption(options, QStringLiteral("Skill Level"));
    // FForce is Aucune while the range and value change, so the clamped figure is shown but not
    // remembered. With a range of 1350 to 2850, a kept 1000 shows as 1350, which MoteurChoisi()
    // returns, while FElo stays 1000 for an engine that accepts it.
    const auto montrer = [this](TForce force, const QString& libelle, const TOptionUci& option, int valeur) {
        // The value kept is set after the range, so that it is clamped to this engine's.
        FForce = TForce::Aucune;
        SpinForce->setRange(option.Min, option.Max);
        SpinForce->setValue(std::clamp(valeur, option.Min, option.Max));
        FForce = force;
        LblForce->setText(libelle);
        LblForce->show();
        SpinForce->show();
        LblEtatMoteur->hide();
    };
    // A rating counts only along with UCI_LimitStrength, the switch that makes a UCI engine obey
    // UCI_Elo. An option that is not a spin has no usable range, so the next case is tried.
    if (elo && limite && elo->Type == TOptionUci::TType::Spin)
        montrer(TForce::Elo, QStringLiteral("&Force (Elo)"), *elo, FElo);
    else if (niveau && niveau->Type == TOptionUci::TType::Spin)
        montrer(TForce::Niveau, QStringLiteral("&Niveau"), *niveau, FNiveau);
    else
        LblEtatMoteur->setText(QStringLiteral("Ce moteur joue à pleine force."));
}

TMoteurAdversaire TfrmNouveau::MoteurChoisi() const
{
    TMoteurAdversaire choisi;
    const int index = CbMoteur->currentIndex();
    choisi.Nom = NomOrdinateur();
    // The built-in engine is returned with its name alone, the other fields staying at their
    // defaults.
    if (index <= 0 || index > FMoteurs.size())
        return choisi;
    const TMoteurConnu& moteur = FMoteurs.at(index - 1);
    choisi.Chemin = moteur.Chemin;
    choisi.Valeurs = moteur.Valeurs;
    // The displayed value is used rather than FElo or FNiveau, as it is within the engine's range.
    // When the options were read but offer no strength, neither field is set.
    if (FForce == TForce::Niveau)
        choisi.Niveau = SpinForce->value();
    else if (FForce == TForce::Elo)
        choisi.Elo = SpinForce->value();
    // Options not read yet: the Elo last chosen, which a "Skill Level" follows as well.
    else if (!FOptionsLues)
        choisi.Elo = FElo;
    return choisi;
}

int TfrmNouveau::IndexPersonnalisee() const
{
    return CbCadence->count() - 1;
}

void TfrmNouveau::CbCadenceChange(int index)
{
    PanPersonnalisee->setVisible(index == IndexPersonnalisee());
}

// Ticking leaves Black's values as they were copied, as a starting point; unticking overwrites
// them with White's.
void TfrmNouveau::ChkHandicapClick(bool checked)
{
    for (QSpinBox* noirs : {SpinMinutesNoirs, SpinIncrementNoirs, SpinCoupsNoirs})
        noirs->setEnabled(checked);
    CopierBlancsSurNoirs();
}

void TfrmNouveau::CopierBlancsSurNoirs()
{
    if (ChkHandicap->isChecked())
        return;
    SpinMinutesNoirs->setValue(SpinMinutesBlancs->value());
    SpinIncrementNoirs->setValue(SpinIncrementBlancs->value());
    SpinCoupsNoirs->setValue(SpinCoupsBlancs->value());
}

// Tries the simplest entry first: no limit, then a ready-made control equal to the one given, then
// the custom fields. Sides that differ go straight to the custom fields, as the other entries give
// one control for both.
void TfrmNouveau::RemplirCadence(const TCadence& cadence)
{
    if (!cadence.Handicap()) {
        if (!cadence.Blancs().CompteARebours()) {
            CbCadence->setCurrentIndex(0);
            return;
        }
        const auto& predefinies = CadencesPredefinies();
        for (std::size_t i = 0; i < predefinies.size(); ++i)
            if (predefinies[i].Controle == cadence.Blancs()) {
                CbCadence->setCurrentIndex(static_cast<int>(i) + 1);
                return;
            }
    }
    ChkHandicap->setChecked(cadence.Handicap());
    MontrerControle(cadence.Blancs(), SpinMinutesBlancs, SpinIncrementBlancs, SpinCoupsBlancs);
    MontrerControle(cadence.Noirs(), SpinMinutesNoirs, SpinIncrementNoirs, SpinCoupsNoirs);
    CbCadence->setCurrentIndex(IndexPersonnalisee());
}

// The selected entry decides, so values left in the hidden custom fields do not count. Entry 2,
// for example, returns ready-made control 1; no selection (-1) gives the same result as entry 0.
TCadence TfrmNouveau::Cadence() const
{
    const int index = CbCadence->currentIndex();
    if (index <= 0)
        return TCadence();
    if (index < IndexPersonnalisee())
        return TCadence(CadencesPredefinies().at(static_cast<std::size_t>(index - 1)).Controle);
    const TControleTemps blancs
        = ControlePersonnalise(SpinMinutesBlancs, SpinIncrementBlancs, SpinCoupsBlancs);
    if (!ChkHandicap->isChecked())
        return TCadence(blancs);
    return TCadence(blancs, ControlePersonnalise(SpinMinutesNoirs, SpinIncrementNoirs, SpinCoupsNoirs));
}

TCadence CadenceDesReglages(const TXMLJeuType& jeu)
{
    // Each side is read on its own, so an unreadable text for one leaves the other side its
    // control.
    const auto controle = [](const QString& texte) {
        const TLectureCadence lecture = LireTimeControl(texte.toStdString());
        return lecture.Ok ? lecture.Controle : TControleTemps::SansLimite();
    };
    return TCadence(controle(jeu.CadenceBlancs()), controle(jeu.CadenceNoirs()));
}

// Both sides are written even when they are equal, as CadenceDesReglages reads two texts. The
// setters are const members, hence the const reference to settings that are modified.
void EnregistrerCadence(const TXMLJeuType& jeu, const TCadence& cadence)
{
    jeu.SetCadenceBlancs(QString::fromStdString(EcrireTimeControl(cadence.Blancs())));
    jeu.SetCadenceNoirs(QString::fromStdString(EcrireTimeControl(cadence.Noirs())));
}

} // namespace dorvalex
