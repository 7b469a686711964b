// Reviewing the game shown: "Analyser la partie…", the marks and evaluations written into the
// game's annotations, and the graph beside the window.
#include "AnalyserPartie.h"
#include "AnnotationsRevue.h"
#include "FenetreRevue.h"
#include "GraphiqueRevue.h"
#include "ListeCoups.h"
#include "Main.h"

#include <QAction>
#include <QScreen>
#include <algorithm>

namespace dorvalex {

bool TfrmMain::PeutAnalyserPartie() const
{
    // Against the computer, while the game runs, a review would be a hint.
    const bool enJeuContreOrdinateur = Partie->ContreOrdinateur() && Partie->Etat() == TEtatPartie::EnCours;
    return Partie->DemiCoupsHistorique() > 0 && Partie->Etat() != TEtatPartie::Rejeu && !enJeuContreOrdinateur
        && !Echiquier->Thinking();
}

void TfrmMain::mnuAnalyserPartieExecute()
{
    if (!PeutAnalyserPartie())
        return;
    const TPartieUci partie = PartieUciDuJeu(*Echiquier);
    TRevuePartie existante;
    if (Partie->AnnotationsCompletes())
        existante = RevueDeLaLigne(Partie->PartieLue()->Ligne, partie);
    TListeMoteurs moteurs;
    moteurs.Charger(FConfig);
    TfrmAnalyserPartie dialogue(moteurs, partie, existante, this);
    if (Executer(dialogue) != QDialog::Accepted)
        return;
    const TRevuePartie& revue = dialogue.Revue();
    if (!dialogue.RevueExistante())
        Partie->Annoter([&revue](TLigneCoups& ligne) { EcrireRevue(ligne, revue); });
    MontrerRevue(revue);
}

void TfrmMain::MontrerRevue(const TRevuePartie& revue)
{
    if (!frmRevue) {
        frmRevue = new TfrmRevue(this);
        // A point of the graph shows its position, as the move list's line would.
        connect(frmRevue->Graphique, &TGraphiqueRevue::positionChoisie, this, [this](int position) {
            if (position >= ListeCoups->count() || !Partie->HistoriqueLibre())
                return;
            ListeCoups->setCurrentRow(position);
            AllerAuCoup();
        });
        connect(Partie.get(), &TPartieEnCours::positionMontree, frmRevue,
            [this] { frmRevue->Graphique->SetCourante(Partie->DemiCoupAffiche()); });
        // Another game: the graph was this one's.
        connect(Partie.get(), &TPartieEnCours::nouvellePartie, frmRevue, &QWidget::hide);
        // Beside the window, on the board's far side, so that the board stays in sight.
        const QRect ecran = screen()->availableGeometry();
        const QRect fenetre = frameGeometry();
        const QSize taille = frmRevue->frameGeometry().size();
        frmRevue->move(std::clamp(fenetre.right() + 8, ecran.left(),
                           std::max(ecran.left(), ecran.right() - taille.width())),
            std::clamp(fenetre.bottom() - taille.height(), ecran.top(),
                std::max(ecran.top(), ecran.bottom() - taille.height())));
    }
    frmRevue->Afficher(revue, Partie->NomBlancs(), Partie->NomNoirs());
    frmRevue->Graphique->SetCourante(Partie->DemiCoupAffiche());
    frmRevue->show();
    frmRevue->raise();
}

} // namespace dorvalex
