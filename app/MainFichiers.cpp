// Game files in the main window: the open command with the games list, loading a game onto
// the board, and the save command.
#include "ActeFonctions.h"
#include "EcriturePgn.h"
#include "Enregistrer.h"
#include "ErreurFichier.h"
#include "Main.h"
#include "Ordinateur.h"
#include "Ouvrir.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace dorvalex {

// --- Opening ---------------------------------------------------------------------------------------

void TfrmMain::mnuOuvrirExecute()
{
    // On first use the file dialog comes up by itself right after the list is shown.
    if (frmOuvrir->NombreLignes() == 0)
        frmOuvrir->Tempo->start();
    const int reponse = Executer(*frmOuvrir);
    frmOuvrir->Tempo->stop();
    if (reponse != QDialog::Accepted) {
        if (Partie->Demarrage())
            mnuNouveau->trigger();
        return;
    }
    const int index = frmOuvrir->IndexPartie();
    if (index < 0 || index >= PGN.NombreParties())
        return;
    ChargerPartie(index, frmOuvrir->IndexLangue());
}

void TfrmMain::ChargerPartie(int indexPartie, int indexLangue)
{
    repaint();
    TActeFonctions::CurseurAttente();
    // No sound during the replay; the stored setting is left alone.
    const bool muet = mnuSon->isChecked();
    mnuSon->setChecked(true);
    Partie->FinirDemarrage();
    Echiquier->SuspendPainting();
    const auto finir = [this] {
        AppliquerVitesse(FConfig.XML().Options().Jeu().Vitesse());
        Echiquier->ResumePainting();
        TActeFonctions::CurseurNormal();
    };
    // A game that cannot be read or replayed is reported once the board shows what it holds:
    // the moves replayed before a failing one stay, as a game in progress between two players.
    const auto echouer = [this, muet, &finir](const QString& erreur) {
        finir();
        MettreAJourCommandes();
        mnuSon->setChecked(muet);
        SignalerErreur(erreur);
    };

    try {
        PGN.AnalyserCoups(indexPartie, indexLangue);
    } catch (const TErreurFichier& erreur) {
        echouer(erreur.Message());
        return;
    }
    Echiquier->SetAnimateMoves(false);
    Echiquier->SetAnimationDelay(0);
    const QString erreur = Partie->Charger(PGN.Partie(indexPartie), indexLangue);
    if (!erreur.isEmpty()) {
        echouer(erreur);
        return;
    }
    finir();

    TfrmOrdinateur ordinateur(this);
    if (Executer(ordinateur) == QDialog::Accepted) {
        Partie->SetOrdinateur(ordinateur.Blancs->isChecked(), ordinateur.Noirs->isChecked());
        OrienterPourLaPartie();
    }
    MettreAJourCommandes();
    mnuSon->setChecked(muet);
}

// --- Saving -------------------------------------------------------------------------------------

void TfrmMain::mnuEnregistrerExecute()
{
    QFileDialog fichiers(this, QStringLiteral("Enregistrer la partie"));
    fichiers.setAcceptMode(QFileDialog::AcceptSave);
    fichiers.setFileMode(QFileDialog::AnyFile);
    fichiers.setNameFilter(TfrmOuvrir::Filtre);
    fichiers.setDefaultSuffix(QStringLiteral("pgn"));
    // Whether to replace or append is asked next.
    fichiers.setOption(QFileDialog::DontConfirmOverwrite);
    if (Executer(fichiers) != QDialog::Accepted || fichiers.selectedFiles().isEmpty())
        return;
    const QString nomFichier = QFileInfo(fichiers.selectedFiles().first()).absoluteFilePath();

    TfrmEnregistrer dialogue(this);
    dialogue.Remplir(nomFichier, QFileInfo::exists(nomFichier), Partie->DateDepart());
    const TPartieLue* lue = Partie->PartieLueGardee();
    if (lue && lue->DuFichier) {
        // A loaded game keeps its own title and round.
        if (!lue->Balises.Event().isEmpty())
            dialogue.Event->setText(lue->Balises.Event());
        dialogue.Round->setText(lue->Balises.Round());
    }
    if (Executer(dialogue) != QDialog::Accepted)
        return;

    const TInfosEnregistrement infos = Partie->InfosPartie(dialogue.Event->text(), dialogue.Round->text());
    const TModeEnregistrement mode
        = dialogue.ChkAjouter->isChecked() ? TModeEnregistrement::Ajouter : TModeEnregistrement::Remplacer;

    TActeFonctions::CurseurAttente();
    try {
        EnregistrerPartie(nomFichier, *Echiquier, infos, dialogue.Langue->currentIndex(), mode, lue);
    } catch (const TErreurFichier& erreur) {
        TActeFonctions::CurseurNormal();
        SignalerErreur(erreur.Message());
        return;
    }
    TActeFonctions::CurseurNormal();
}

} // namespace dorvalex
