// The game session's history: where taking back and replaying lead, and showing a position
// of the history with its clocks.
#include "PartieEnCours.h"

namespace dorvalex {

// --- Taking back and replaying -------------------------------------------------------------------

int TPartieEnCours::DemiCoupAffiche() const
{
    const TChessGame& jeu = Jeu();
    return IndexDemiCoup(jeu.CurrentMove(), jeu.WhiteToMove())
        - IndexDemiCoup(jeu.FirstMove(), jeu.FirstWhite());
}

int TPartieEnCours::DemiCoupsHistorique() const
{
    const TChessGame& jeu = Jeu();
    return IndexDemiCoup(jeu.LastMove(), jeu.LastWhite()) - IndexDemiCoup(jeu.FirstMove(), jeu.FirstWhite());
}

bool TPartieEnCours::JoueurAuTrait(int demiCoup) const
{
    const bool blancs = Jeu().FirstWhite() == (demiCoup % 2 == 0);
    const bool ordinateurBlancs = Ordinateur(true);
    const bool ordinateurNoirs = Ordinateur(false);
    // With the computer on both sides (or neither) every half-move is a turn of its own.
    if (ordinateurBlancs == ordinateurNoirs)
        return true;
    return blancs ? !ordinateurBlancs : !ordinateurNoirs;
}

int TPartieEnCours::DemiCoupAnnulable() const
{
    for (int demiCoup = DemiCoupAffiche() - 1; demiCoup >= 0; --demiCoup)
        if (JoueurAuTrait(demiCoup))
            return demiCoup;
    return -1;
}

int TPartieEnCours::DemiCoupRetablissable() const
{
    // As far as the history goes; reaching the final position of a game that had ended ends
    // it again.
    const int dernier = DemiCoupsHistorique();
    const int affiche = DemiCoupAffiche();
    if (affiche >= dernier)
        return -1;
    for (int demiCoup = affiche + 1; demiCoup < dernier; ++demiCoup)
        if (JoueurAuTrait(demiCoup))
            return demiCoup;
    return dernier;
}

bool TPartieEnCours::HistoriqueLibre() const
{
    // Not while the computer's move is being played or a loaded game replayed, nor once the
    // position has been edited: the history no longer leads to the position on the board.
    return !FPlateau.JoueCoupOrdinateur() && !FCoupExterneEnCours && !FPositionEditee && !FRejeu;
}

void TPartieEnCours::MontrerDemiCoup(int demiCoup)
{
    TChessGame& jeu = FPlateau.Jeu();
    const int index = IndexDemiCoup(jeu.FirstMove(), jeu.FirstWhite()) + demiCoup;
    // Showing an earlier position stops the computer, which waits for the player's move.
    jeu.GoToMove(index / 2 + 1, index % 2 == 0);
    // Both clocks as they stood then.
    FPendule.RevenirA(demiCoup);
    RetablirFin();
    emit positionMontree();
}

void TPartieEnCours::AllerAuDemiCoup(int demiCoup)
{
    // A game that had ended goes on from an earlier position.
    Reprendre();
    MontrerDemiCoup(demiCoup);
}

bool TPartieEnCours::AnnulerCoup()
{
    if (!HistoriqueLibre())
        return false;
    const int cible = DemiCoupAnnulable();
    if (cible < 0)
        return false;
    AllerAuDemiCoup(cible);
    return true;
}

bool TPartieEnCours::RetablirCoup()
{
    if (!HistoriqueLibre())
        return false;
    const int cible = DemiCoupRetablissable();
    if (cible < 0)
        return false;
    AllerAuDemiCoup(cible);
    // The game is back where it was: a computer that had the move thinks again.
    if (cible == DemiCoupsHistorique())
        FPlateau.Jeu().ResumeThinking();
    return true;
}

} // namespace dorvalex
