// Taking moves back and replaying them, on top of the move list's navigation; the sign that
// the computer is thinking, and the command that makes it play at once.
#include "Captures.h"
#include "ListeCoups.h"
#include "Main.h"
#include "ShapeTrait.h"

#include <QAction>
#include <QLabel>

namespace dorvalex {

namespace {

int IndexDemiCoup(int numero, bool blancs)
{
    return (numero - 1) * 2 + (blancs ? 0 : 1);
}

// Room for the thinking text at the right end of a mark, beside the centred name.
constexpr int kLargeurReflexion = 200;
constexpr int kMargeReflexion = 12;

} // namespace

// --- Where the commands lead ---------------------------------------------------------------------

int TfrmMain::DemiCoupAffiche() const
{
    return IndexDemiCoup(Echiquier->CurrentMove(), Echiquier->WhiteToMove())
        - IndexDemiCoup(Echiquier->FirstMove(), Echiquier->FirstWhite());
}

bool TfrmMain::JoueurAuTrait(int demiCoup) const
{
    const bool blancs = Echiquier->FirstWhite() == (demiCoup % 2 == 0);
    const bool ordinateurBlancs = Echiquier->ComputerPlaysWhite();
    const bool ordinateurNoirs = Echiquier->ComputerPlaysBlack();
    // With the computer on both sides (or neither) every half-move is a turn of its own.
    if (ordinateurBlancs == ordinateurNoirs)
        return true;
    return blancs ? !ordinateurBlancs : !ordinateurNoirs;
}

int TfrmMain::DemiCoupAnnulable() const
{
    for (int demiCoup = DemiCoupAffiche() - 1; demiCoup >= 0; --demiCoup)
        if (JoueurAuTrait(demiCoup))
            return demiCoup;
    return -1;
}

int TfrmMain::DemiCoupRetablissable() const
{
    // The list's last line is as far as the history may be replayed; reaching the final
    // position of a game that had ended ends it again.
    const int dernier = ListeCoups->count() - 1;
    const int affiche = DemiCoupAffiche();
    if (affiche >= dernier)
        return -1;
    for (int demiCoup = affiche + 1; demiCoup < dernier; ++demiCoup)
        if (JoueurAuTrait(demiCoup))
            return demiCoup;
    return dernier;
}

bool TfrmMain::HistoriqueLibre() const
{
    // Not while the computer's move is being played or a loaded game replayed, nor once the
    // position has been edited: the history no longer leads to the position on the board.
    return !Echiquier->PlayingEngineMove() && !FPositionEditee && !TemoinNoirs->isHidden();
}

void TfrmMain::MettreAJourCommandes()
{
    const bool libre = HistoriqueLibre();
    mnuAnnulerCoup->setEnabled(libre && DemiCoupAnnulable() >= 0);
    mnuRetablirCoup->setEnabled(libre && DemiCoupRetablissable() >= 0);
    // Greyed by an edit, the commands say why.
    const QString pourquoi = FPositionEditee
        ? QStringLiteral("Indisponible : la position a été modifiée. Commencez une nouvelle partie pour "
                         "retrouver cette commande.")
        : QString();
    mnuAnnulerCoup->setToolTip(pourquoi.isEmpty() ? mnuAnnulerCoup->iconText() : pourquoi);
    mnuRetablirCoup->setToolTip(pourquoi.isEmpty() ? mnuRetablirCoup->iconText() : pourquoi);
    // The board says when the computer's move is over (EchiquierThinkingChanged).
    mnuJouerMaintenant->setEnabled(Echiquier->Thinking() && !Echiquier->PlayingEngineMove());
    ActualiserFinPartie();
    // The typed-move entry and the board's description follow the same changes.
    PlanifierActualisation();
}

// --- The commands --------------------------------------------------------------------------------

void TfrmMain::AllerAuDemiCoup(int demiCoup)
{
    // A game that had ended goes on from an earlier position.
    ReprendrePartie();
    ListeCoups->setCurrentRow(demiCoup);
    ListeCoups->scrollToItem(ListeCoups->currentItem());
    // Showing an earlier position stops the computer, which waits for the player's move.
    AllerAuCoup();
    RecompterCaptures(demiCoup);
}

void TfrmMain::mnuAnnulerCoupExecute()
{
    if (!HistoriqueLibre())
        return;
    const int cible = DemiCoupAnnulable();
    if (cible < 0)
        return;
    AllerAuDemiCoup(cible);
    AfficherReprise(QStringLiteral("Coup annulé : la partie reprend à partir d'ici"));
    MettreAJourCommandes();
}

void TfrmMain::mnuRetablirCoupExecute()
{
    if (!HistoriqueLibre())
        return;
    const int cible = DemiCoupRetablissable();
    if (cible < 0)
        return;
    AllerAuDemiCoup(cible);
    if (cible < ListeCoups->count() - 1) {
        AfficherReprise(QStringLiteral("Coup rétabli : la partie reprend à partir d'ici"));
    } else {
        // The game is back where it was: a computer that had the move thinks again.
        AfficherReprise(QString());
        Echiquier->ResumeThinking();
    }
    MettreAJourCommandes();
}

void TfrmMain::mnuJouerMaintenantExecute()
{
    Echiquier->PlayNow();
}

void TfrmMain::AfficherReprise(const QString& texte)
{
    LblReprise->setText(texte);
    LblReprise->setVisible(!texte.isEmpty());
}

// --- The computer thinking -----------------------------------------------------------------------

void TfrmMain::EchiquierThinkingChanged(bool thinking)
{
    if (thinking) {
        FReflexionBlancs = Echiquier->WhiteToMove();
        AfficherReflexion(QStringLiteral("réfléchit…"));
    } else {
        AfficherReflexion(QString());
    }
    MettreAJourCommandes();
}

void TfrmMain::EchiquierSearchDepth(int depth)
{
    AfficherReflexion(QStringLiteral("réfléchit… profondeur %1").arg(depth));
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
