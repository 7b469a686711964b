/*
 * Lets the player choose an engine and a time per position, then has a TRevue evaluate the game
 * while a bar shows the progress. Lancer locks the choices and starts the work, and the review's
 * signals lead to Avancer, Terminer or Echouer. The dialog is accepted with either a new review or
 * the stored one in FResultat, and FRevueExistante tells which. A failure unlocks the choices for
 * another try.
 */
#include "AnalyserPartie.h"

#include "ListeMoteurs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace dorvalex {

namespace {

// The 'g' format drops trailing zeros: 250 gives "0,25 s" and 10000 gives "10 s".
QString TexteTemps(int ms)
{
    QString secondes = QString::number(ms / 1000.0, 'g', 3).replace(u'.', u',');
    return secondes + QStringLiteral(" s");
}

} // namespace

const QList<int>& TfrmAnalyserPartie::TempsProposes()
{
    static const QList<int> kTemps {100, 250, 500, 1000, 2000, 5000, 10000};
    return kTemps;
}

TfrmAnalyserPartie::TfrmAnalyserPartie(
    const TListeMoteurs& moteurs, const TPartieUci& partie, const TRevuePartie& existante, QWidget* parent)
    : QDialog(parent)
    , FMoteurs(moteurs)
    , FPartie(partie)
    , FRevue(new TRevue(this))
    , FExistante(existante)
{
    setWindowTitle(QStringLiteral("Analyser la partie"));

    CmbMoteur = new QComboBox(this);
    // Entries follow the order of the engines list, because Lancer uses the row as an index into
    // it.
    for (const TMoteurConnu& moteur : moteurs.Moteurs())
        CmbMoteur->addItem(moteur.Nom);
    // Dorvalex's own engine unless the player picks another.
    for (int ligne = 0; ligne < moteurs.Moteurs().size(); ++ligne)
        if (moteurs.Moteur(ligne).Integre == QLatin1String(TListeMoteurs::IdDorvalex))
            CmbMoteur->setCurrentIndex(ligne);
    CmbTemps = new QComboBox(this);
    for (const int ms : TempsProposes())
        CmbTemps->addItem(TexteTemps(ms), ms);
    // The default must be one of TempsProposes(): findData returns -1 for a missing value, which
    // would leave nothing selected.
    CmbTemps->setCurrentIndex(CmbTemps->findData(TRevue::TempsParDefautMs));

    auto* formulaire = new QFormLayout;
    formulaire->addRow(QStringLiteral("&Moteur :"), CmbMoteur);
    formulaire->addRow(QStringLiteral("&Temps par position :"), CmbTemps);

    Progression = new QProgressBar(this);
    Progression->setRange(0, partie.Positions());
    Progression->setValue(0);
    Progression->setFormat(QStringLiteral("%v / %m positions"));
    LblEtat = new QLabel(this);
    LblEtat->setWordWrap(true);

    BttnAnalyser = new QPushButton(QStringLiteral("&Analyser"), this);
    BttnAnalyser->setDefault(true);
    BttnExistante = new QPushButton(QStringLiteral("Voir l'analyse &enregistrée"), this);
    BttnExistante->setVisible(!existante.Evaluations.empty());
    BttnAnnuler = new QPushButton(QStringLiteral("Annuler"), this);
    auto* boutons = new QHBoxLayout;
    boutons->addWidget(BttnExistante);
    boutons->addStretch();
    boutons->addWidget(BttnAnalyser);
    boutons->addWidget(BttnAnnuler);

    auto* colonne = new QVBoxLayout(this);
    colonne->addLayout(formulaire);
    colonne->addWidget(Progression);
    colonne->addWidget(LblEtat);
    colonne->addLayout(boutons);
    setMinimumWidth(420);

    connect(BttnAnalyser, &QPushButton::clicked, this, &TfrmAnalyserPartie::Lancer);
    connect(BttnAnnuler, &QPushButton::clicked, this, &TfrmAnalyserPartie::reject);
    connect(BttnExistante, &QPushButton::clicked, this, [this] {
        FResultat = FExistante;
        FRevueExistante = true;
        accept();
    });
    // Unlocking the choices also rewrites the estimate, so a change of time goes through the same
    // method.
    connect(CmbTemps, &QComboBox::currentIndexChanged, this, [this] { ActiverChoix(true); });
    connect(FRevue, &TRevue::Progression, this, &TfrmAnalyserPartie::Avancer);
    connect(FRevue, &TRevue::Terminee, this, &TfrmAnalyserPartie::Terminer);
    connect(FRevue, &TRevue::Erreur, this, &TfrmAnalyserPartie::Echouer);
    ActiverChoix(true);
    // Comes after ActiverChoix, which writes its estimate to the same label.
    if (moteurs.Moteurs().isEmpty()) {
        BttnAnalyser->setEnabled(false);
        LblEtat->setText(QStringLiteral("Aucun moteur n'est disponible : ajoutez-en un dans « Moteurs… »."));
    }
}

void TfrmAnalyserPartie::ActiverChoix(bool actif)
{
    CmbMoteur->setEnabled(actif);
    CmbTemps->setEnabled(actif);
    BttnExistante->setEnabled(actif);
    BttnAnalyser->setEnabled(actif && CmbMoteur->currentIndex() >= 0);
    if (!actif)
        return;
    // Two engines share the positions.
    const int ms = CmbTemps->currentData().toInt();
    const int processus = TRevue::ProcessusParDefaut;
    // The positions per engine are rounded up, then the time is cut to whole seconds: 81 positions
    // for two engines at 500 ms give 41 each, 20500 ms, so 20 s. The text below shows at least 1
    // s.
    const int secondes = (FPartie.Positions() + processus - 1) / processus * ms / 1000;
    LblEtat->setText(QStringLiteral("%1 positions à analyser, environ %2 s.")
                         .arg(FPartie.Positions())
                         .arg(std::max(1, secondes)));
}

void TfrmAnalyserPartie::Lancer()
{
    const int ligne = CmbMoteur->currentIndex();
    if (ligne < 0 || ligne >= FMoteurs.Moteurs().size())
        return;
    TRevue::TReglages reglages;
    reglages.Moteur = FMoteurs.Moteur(ligne);
    reglages.TempsParPositionMs = CmbTemps->currentData().toInt();
    // Locked before the review starts, so that an error, which unlocks the choices through
    // Echouer, has the last word.
    ActiverChoix(false);
    LblEtat->setText(QStringLiteral("Analyse en cours avec « %1 »…").arg(reglages.Moteur.Nom));
    FRevue->Lancer(FPartie, reglages);
}

void TfrmAnalyserPartie::Avancer(int faites, int total)
{
    Progression->setMaximum(total);
    Progression->setValue(faites);
}

void TfrmAnalyserPartie::Terminer()
{
    // The evaluations alone do not say who was to move, so the starting side and move number go
    // with them. The result is stored before accept() ends the dialog.
    FResultat = TRevuePartie::DesEvaluations(
        FRevue->Evaluations(), FPartie.Depart.WhiteToMove, FPartie.Depart.MoveNumber);
    FRevueExistante = false;
    accept();
}

void TfrmAnalyserPartie::Echouer(const QString& message)
{
    // Has to precede the message: unlocking writes the estimate to LblEtat and would replace the
    // error text.
    ActiverChoix(true);
    Progression->setValue(0);
    LblEtat->setText(message);
}

// The review is a child object that outlives the closing of the window, so it is cancelled
// explicitly before the dialog ends.
void TfrmAnalyserPartie::reject()
{
    // Escape, "Annuler" and closing the window all stop the engines.
    FRevue->Annuler();
    QDialog::reject();
}

} // namespace dorvalex
