// The move list with its navigation, and the clocks.
#include "AffichageHorloge.h"
#include "Langue.h"
#include "ListeCoups.h"
#include "Main.h"
#include "ShapeTrait.h"

#include <QApplication>
#include <QLabel>

namespace dorvalex {

// --- Move list -----------------------------------------------------------------------------------

void TfrmMain::ReconstruireListe()
{
    ListeCoups->clear();
    ListeCoups->addItem(QStringLiteral("(Début de la partie)"));
    const int premier = (Echiquier->FirstMove() - 1) * 2 + (Echiquier->FirstWhite() ? 0 : 1);
    const int dernier = (Echiquier->LastMove() - 1) * 2 + (Echiquier->LastWhite() ? 0 : 1);
    for (int demiCoup = 0; demiCoup < dernier - premier; ++demiCoup)
        ListeCoups->addItem(LigneDuDemiCoup(demiCoup));
    AnnoterListe();
    ListeCoups->setCurrentRow(ListeCoups->count() - 1);
    ListeCoups->scrollToBottom();
    AfficherCommentaire();
    MettreAJourCommandes();
}

void TfrmMain::RecrireListe()
{
    for (int ligne = 1; ligne < ListeCoups->count(); ++ligne)
        ListeCoups->item(ligne)->setText(LigneDuDemiCoup(ligne - 1));
    AnnoterListe();
}

QString TfrmMain::LigneDuDemiCoup(int demiCoup) const
{
    // Numbered as the half-moves of a game from the initial position: a game set up with
    // Black to move starts with an indented line.
    const int i = (Echiquier->FirstMove() - 1) * 2 + (Echiquier->FirstWhite() ? 0 : 1) + demiCoup;
    const int numero = i / 2 + 1;
    const bool blanc = i % 2 == 0;
    const QString coup
        = TexteDuDemiCoup(*Echiquier, numero, blanc, FormeHistorique(), LangueSelonIndex(IndexNotation()));
    return blanc ? QStringLiteral("%1. %2").arg(numero).arg(coup) : QString(14, u' ') + coup;
}

void TfrmMain::AllerAuCoup()
{
    // Line i shows the position after the game's i-th half-move. With no line selected there
    // is nothing to show, and the engine is left alone.
    const int i = ListeCoups->currentRow();
    if (i < 0)
        return;
    // A line chosen in the list replaces what a move taken back said.
    AfficherReprise(QString());
    Partie->MontrerDemiCoup(i);
}

void TfrmMain::PartiePositionMontree()
{
    const int ligne = Partie->DemiCoupAffiche();
    if (ligne < ListeCoups->count() && ListeCoups->currentRow() != ligne) {
        ListeCoups->setCurrentRow(ligne);
        ListeCoups->scrollToItem(ListeCoups->currentItem());
    }
    if (Echiquier->Frames().Nombre() > 0 || Echiquier->ShowLastMove()) {
        Echiquier->Frames().Vider();
        Echiquier->Paint();
    }
    MontrerTrait();
    // On the final position of a game that has ended, the marks stay idle.
    if (Partie->PartieFinie()) {
        ShapeHaut->Effacer();
        ShapeBas->Effacer();
    }
    AfficherCommentaire();
    MettreAJourCommandes();
}

void TfrmMain::BttnDebutClick()
{
    if (ListeCoups->count() < 1)
        return;
    ListeCoups->setCurrentRow(0);
    AllerAuCoup();
}

void TfrmMain::BttnPrecedentClick()
{
    if (ListeCoups->currentRow() <= 0)
        return;
    ListeCoups->setCurrentRow(ListeCoups->currentRow() - 1);
    AllerAuCoup();
}

void TfrmMain::BttnSuivantClick()
{
    if (ListeCoups->currentRow() >= ListeCoups->count() - 1)
        return;
    ListeCoups->setCurrentRow(ListeCoups->currentRow() + 1);
    AllerAuCoup();
}

void TfrmMain::BttnDernierClick()
{
    if (ListeCoups->count() < 1)
        return;
    ListeCoups->setCurrentRow(ListeCoups->count() - 1);
    AllerAuCoup();
}

// --- Clocks --------------------------------------------------------------------------------------

void TfrmMain::AfficherDurees()
{
    const THorloge& horloge = Partie->Horloge();
    LblDureeTotale->setText(FormaterDuree(horloge.TempsTotal()));
    if (Partie->CompteARebours()) {
        // Time left, in tenths under ten seconds and coloured when it runs low.
        AfficherHorloge(LblDureeBlancs, Partie->Pendule(), true);
        AfficherHorloge(LblDureeNoirs, Partie->Pendule(), false);
        FDureesEnCompteARebours = true;
        return;
    }
    if (FDureesEnCompteARebours) {
        for (QLabel* label : {LblDureeBlancs, LblDureeNoirs})
            label->setPalette(QApplication::palette(label));
        FDureesEnCompteARebours = false;
    }
    LblDureeBlancs->setText(FormaterDuree(horloge.TempsBlancs()));
    LblDureeNoirs->setText(FormaterDuree(horloge.TempsNoirs()));
}

} // namespace dorvalex
