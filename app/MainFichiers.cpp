// Game files in the main window: the open command with the games list, loading a game onto
// the board, and the save command.
#include "ActeFonctions.h"
#include "CoupCharge.h"
#include "DatesPgn.h"
#include "EcriturePgn.h"
#include "Enregistrer.h"
#include "ErreurFichier.h"
#include "LblRelief.h"
#include "Main.h"
#include "Ordinateur.h"
#include "Ouvrir.h"
#include "ShapeTrait.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>

namespace dorvalex {

namespace {

// The start-date label for a "Date" tag: dd/mm/yyyy, unknown parts as question marks.
QString DateDepuisBalise(const QString& date)
{
    static const QRegularExpression forme(QStringLiteral("^[0-9?]{4}\\.[0-9?]{2}\\.[0-9?]{2}$"));
    return forme.match(date).hasMatch() ? DateAffichee(date) : QStringLiteral("?\?/?\?/????");
}

} // namespace

// --- Opening ---------------------------------------------------------------------------------------

void TfrmMain::mnuOuvrirExecute()
{
    // On first use the file dialog comes up by itself right after the list is shown.
    if (frmOuvrir->NombreLignes() == 0)
        frmOuvrir->Tempo->start();
    const int reponse = Executer(*frmOuvrir);
    frmOuvrir->Tempo->stop();
    if (reponse != QDialog::Accepted) {
        if (Demarrage)
            mnuNouveau->trigger();
        return;
    }
    const int index = frmOuvrir->IndexPartie();
    if (index < 0 || index >= PGN.NombreParties())
        return;
    ChargerPartie(index, frmOuvrir->IndexLangue());
}

void TfrmMain::JouerCoupCharge(
    QChar piece, const QString& arrivee, const QString& depart, const QString& promotion)
{
    PromotionImposee = promotion.isEmpty() ? QStringLiteral("Q") : promotion;
    const Square origine = TrouverCaseDepart(*Echiquier, piece, arrivee, depart);
    if (origine != None)
        Echiquier->PlayMove(origine, StrToSquare(arrivee.toStdString()));
    PromotionImposee.clear();
    if (origine == None)
        throw TErreurFichier(QStringLiteral("Une erreur est survenue pendant le chargement.\n")
            + piece.toUpper() + depart + arrivee);
}

void TfrmMain::FinirRejeu()
{
    if (!TemoinNoirs->isHidden())
        return;
    TemoinBlancs->show();
    TemoinNoirs->show();
    // The list stays empty until the game's first move.
    if (DemiCoupAffiche() > 0)
        ReconstruireListe();
    MontrerTrait();
}

void TfrmMain::ChargerPartie(int indexPartie, int indexLangue)
{
    repaint();
    TActeFonctions::CurseurAttente();
    // No sound during the replay; the stored setting is left alone.
    const bool muet = mnuSon->isChecked();
    mnuSon->setChecked(true);
    Demarrage = false;
    Echiquier->SuspendPainting();
    const auto finir = [this] {
        AppliquerVitesse(FConfig.XML().Options().Jeu().Vitesse());
        Echiquier->ResumePainting();
        TActeFonctions::CurseurNormal();
    };

    // The board holds the game from the file once the replay has begun.
    bool rejeuCommence = false;
    try {
        PGN.AnalyserCoups(indexPartie, indexLangue);
        const TPartie& partie = PGN.Partie(indexPartie);
        InitialiserPartie();
        rejeuCommence = true;
        FDemiCoupsAvantDepart = PreparerDepart(*Echiquier, partie.Headers).HalfMoveClock;
        Echiquier->SetAnimateMoves(false);
        Echiquier->SetAnimationDelay(0);
        TemoinBlancs->hide();
        TemoinNoirs->hide();
        Echiquier->SetComputerPlaysWhite(false);
        Echiquier->SetComputerPlaysBlack(false);

        // The marks come back for the last full move, so that the move list is built once.
        const int nombre = partie.NombreCoups();
        for (int i = 0; i < nombre; ++i) {
            const TCoup& coup = partie.Coup(i);
            if (i == nombre - 1) {
                TemoinBlancs->show();
                TemoinNoirs->show();
            }
            for (const TDemiCoup* demi : {&coup.CoupBlanc, &coup.CoupNoir}) {
                if (demi == &coup.CoupNoir && demi->Arrivee.isEmpty())
                    break;
                // Each half-move is the side to move's: a game set up with Black to move
                // has Black's first move where White's stands.
                const QChar piece = demi->Piece.isEmpty() ? QChar(u'P') : demi->Piece.at(0);
                const bool blanc = Echiquier->WhiteToMove();
                JouerCoupCharge(blanc ? piece.toUpper() : piece.toLower(), demi->ArriveeSelonTrait(blanc),
                    demi->Depart, demi->Promotion);
            }
        }
    } catch (const TErreurFichier& erreur) {
        // The moves replayed before the failing one stay, as a game in progress between two
        // players, with its names, marks, list and commands like any other game.
        if (rejeuCommence) {
            FinirRejeu();
            const THeaders& balises = PGN.Partie(indexPartie).Headers;
            NomBlancs->setText(balises.White().isEmpty() ? QStringLiteral("Blancs") : balises.White());
            NomNoirs->setText(balises.Black().isEmpty() ? QStringLiteral("Noirs") : balises.Black());
        }
        finir();
        MettreAJourCommandes();
        mnuSon->setChecked(muet);
        SignalerErreur(erreur.Message());
        return;
    }
    // From now on the game is the loaded one: its annotations stand beside its moves.
    FPartieLue = TPartieLue::Depuis(PGN.Partie(indexPartie));
    FLangueLue = indexLangue;
    FDemiCoupsLus = HistoriqueJoue();
    AnnoterListe();
    AfficherCommentaire();
    // A game without moves has no last move to bring the marks back.
    FinirRejeu();

    const THeaders& balises = PGN.Partie(indexPartie).Headers;
    NbConseilsDemandes = LireNbConseils(balises.GetHeader(QStringLiteral("NbConseils")));
    AfficherNbConseils();
    LblDepart->setText(DateDepuisBalise(balises.Date()));

    const QString dureeBlancs = balises.GetHeader(QStringLiteral("DureeBlancs"));
    if (!dureeBlancs.isEmpty()) {
        const QString dureeNoirs = balises.GetHeader(QStringLiteral("DureeNoirs"));
        qint64 blancs = 0;
        qint64 noirs = 0;
        if (LireDuree(dureeBlancs, blancs) && LireDuree(dureeNoirs, noirs)) {
            Horloge.SetTemps(blancs, noirs);
            LblDureeBlancs->setText(dureeBlancs);
            LblDureeNoirs->setText(dureeNoirs);
            LblDureeTotale->setText(FormaterDuree(Horloge.TempsTotal()));
        } else {
            Horloge.SetTemps(0, 0);
        }
    }
    // The clocks go on from the restored times.
    Horloge.Reprendre(Maintenant());

    NomBlancs->setText(balises.White().isEmpty() ? QStringLiteral("Blancs") : balises.White());
    NomNoirs->setText(balises.Black().isEmpty() ? QStringLiteral("Noirs") : balises.Black());
    finir();

    TfrmOrdinateur ordinateur(this);
    if (Executer(ordinateur) == QDialog::Accepted) {
        Echiquier->SetComputerPlaysWhite(ordinateur.Blancs->isChecked());
        Echiquier->SetComputerPlaysBlack(ordinateur.Noirs->isChecked());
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
    dialogue.Remplir(nomFichier, QFileInfo::exists(nomFichier), LblDepart->text());
    const TPartieLue* lue = PartieLueGardee();
    if (lue) {
        // A loaded game keeps its own title and round.
        if (!lue->Balises.Event().isEmpty())
            dialogue.Event->setText(lue->Balises.Event());
        dialogue.Round->setText(lue->Balises.Round());
    }
    if (Executer(dialogue) != QDialog::Accepted)
        return;

    const TInfosEnregistrement infos = InfosPartie(dialogue.Event->text(), dialogue.Round->text());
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
