// Ending a game before its end on the board: the person resigns, offers the computer a draw,
// or two people agree on one.
#include "Main.h"

#include <QAction>
#include <QMenu>

namespace dorvalex {

// Builds three menu commands whose handlers only pass the request on to Partie, which also decides
// when they are available. The actions must exist before the menu is filled or their state
// refreshed, since both use the pointers set here.
void TfrmMain::CreerActionsFinPartie()
{
    mnuAbandonner = new QAction(QStringLiteral("A&bandonner"), this);
    mnuProposerNulle = new QAction(QStringLiteral("&Proposer la nulle"), this);
    mnuNulleAccord = new QAction(QStringLiteral("Nulle d'un commun acc&ord"), this);
    // Grey until ActualiserFinPartie has asked Partie about the game.
    for (QAction* a : {mnuAbandonner, mnuProposerNulle, mnuNulleAccord})
        a->setEnabled(false);
    connect(mnuAbandonner, &QAction::triggered, this, &TfrmMain::mnuAbandonnerExecute);
    connect(mnuProposerNulle, &QAction::triggered, this, &TfrmMain::mnuProposerNulleExecute);
    connect(mnuNulleAccord, &QAction::triggered, this, &TfrmMain::mnuNulleAccordExecute);
}

void TfrmMain::CreerMenusFinPartie(QMenu* jeu)
{
    jeu->addSeparator();
    jeu->addAction(mnuAbandonner);
    jeu->addAction(mnuProposerNulle);
    jeu->addAction(mnuNulleAccord);
}

// Runs at each MettreAJourCommandes, so these commands follow the game's state along with the
// others.
void TfrmMain::ActualiserFinPartie()
{
    const bool peut = Partie->PeutSeTerminer();
    const bool ordinateur = Partie->ContreOrdinateur();
    mnuAbandonner->setEnabled(peut);
    // The two draw commands are never enabled together: with peut true, ordinateur true leaves
    // only the offer, false only the agreement.
    mnuProposerNulle->setEnabled(peut && ordinateur);
    mnuNulleAccord->setEnabled(peut && !ordinateur);
}

void TfrmMain::mnuAbandonnerExecute()
{
    Partie->Abandonner();
}

void TfrmMain::mnuProposerNulleExecute()
{
    Partie->ProposerNulle();
}

void TfrmMain::mnuNulleAccordExecute()
{
    Partie->NulleAccord();
}

} // namespace dorvalex
