// Taking moves back and replaying them, on top of the move list's navigation; the sign that
// the computer is thinking, and the command that makes it play at once.
#include "Main.h"
#include "ShapeTrait.h"

#include <QAction>
#include <QLabel>

namespace dorvalex {

namespace {

// Room for the thinking text at the right end of a mark, beside the centred name.
constexpr int kLargeurReflexion = 200;
constexpr int kMargeReflexion = 12;

} // namespace

// --- Where the commands lead ---------------------------------------------------------------------

void TfrmMain::MettreAJourCommandes()
{
    const bool libre = Partie->HistoriqueLibre();
    mnuAnnulerCoup->setEnabled(libre && Partie->DemiCoupAnnulable() >= 0);
    mnuRetablirCoup->setEnabled(libre && Partie->DemiCoupRetablissable() >= 0);
    // Greyed by an edit, the commands say why.
    const QString pourquoi = Partie->PositionEditee()
        ? QStringLiteral("Indisponible : la position a été modifiée. Commencez une nouvelle partie pour "
                         "retrouver cette commande.")
        : QString();
    mnuAnnulerCoup->setToolTip(pourquoi.isEmpty() ? mnuAnnulerCoup->iconText() : pourquoi);
    mnuRetablirCoup->setToolTip(pourquoi.isEmpty() ? mnuRetablirCoup->iconText() : pourquoi);
    // The board says when the computer's move is over (PartieReflexion).
    mnuJouerMaintenant->setEnabled(Partie->OrdinateurReflechit());
    mnuPause->setEnabled(Partie->EnPause() || Partie->Etat() == TEtatPartie::EnCours);
    mnuPause->setChecked(Partie->EnPause());
    if (mnuAnalyserPartie)
        mnuAnalyserPartie->setEnabled(PeutAnalyserPartie());
    ActualiserFinPartie();
    // The typed-move entry and the board's description follow the same changes.
    PlanifierActualisation();
}

// --- The commands --------------------------------------------------------------------------------

void TfrmMain::mnuAnnulerCoupExecute()
{
    if (!Partie->AnnulerCoup())
        return;
    RecompterCaptures(Partie->DemiCoupAffiche());
    AfficherReprise(QStringLiteral("Coup annulé : la partie reprend à partir d'ici"));
    MettreAJourCommandes();
}

void TfrmMain::mnuRetablirCoupExecute()
{
    if (!Partie->RetablirCoup())
        return;
    RecompterCaptures(Partie->DemiCoupAffiche());
    // Back at the end, the game is where it was.
    AfficherReprise(Partie->DemiCoupAffiche() < Partie->DemiCoupsHistorique()
            ? QStringLiteral("Coup rétabli : la partie reprend à partir d'ici")
            : QString());
    MettreAJourCommandes();
}

void TfrmMain::mnuJouerMaintenantExecute()
{
    Partie->JouerMaintenant();
}

void TfrmMain::mnuPauseExecute()
{
    Partie->Pause(!Partie->EnPause());
}

void TfrmMain::AfficherReprise(const QString& texte)
{
    LblReprise->setText(texte);
    LblReprise->setVisible(!texte.isEmpty());
}

// --- The computer thinking -----------------------------------------------------------------------

void TfrmMain::PartieReflexion(bool enCours)
{
    if (enCours) {
        FReflexionBlancs = Echiquier->WhiteToMove();
        AfficherReflexion(QStringLiteral("réfléchit…"));
    } else {
        AfficherReflexion(QString());
    }
}

void TfrmMain::AfficherReflexion(const QString& texte)
{
    LblReflexion->setText(texte);
    // Read out whole, without the name beside it.
    LblReflexion->setAccessibleName(texte.isEmpty() ? QString() : QStringLiteral("L'ordinateur ") + texte);
    PlacerReflexion();
    LblReflexion->setVisible(!texte.isEmpty());
}

void TfrmMain::PlacerReflexion()
{
    const QRect marque = (FReflexionBlancs ? TemoinBlancs : TemoinNoirs)->geometry();
    LblReflexion->setGeometry(marque.right() - kMargeReflexion - kLargeurReflexion, marque.top(),
        kLargeurReflexion, marque.height());
    LblReflexion->raise();
}

} // namespace dorvalex
