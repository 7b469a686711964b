// The game flow of the main window: new games, the board's events, side-to-move marks, sounds.
#include "Captures.h"
#include "JoueurSons.h"
#include "LblRelief.h"
#include "ListeCoups.h"
#include "Main.h"
#include "Nouveau.h"
#include "Promotion.h"
#include "ShapeTrait.h"

#include <QAction>
#include <QCheckBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace dorvalex {

namespace {
const QColor kCouleurTrait(220, 255, 185);
const QColor kCouleurEchec(255, 185, 151);
const QString kOrdinateur = QStringLiteral("Dorvalex");
} // namespace

// --- New game ------------------------------------------------------------------------------------

void TfrmMain::mnuNouveauExecute()
{
    const TXMLJeuType jeu = FConfig.XML().Options().Jeu();
    TfrmNouveau dialogue(this, &FImagesPieces);
    dialogue.Remplir(
        jeu.Blancs().Nom(), jeu.Blancs().Ordinateur(), jeu.Noirs().Nom(), jeu.Noirs().Ordinateur());

    // At start-up a file named on the command line is opened at once; should the user cancel
    // the games list, this dialog comes next, so the program never loops on the list.
    const bool fichierAuDemarrage = Demarrage && FEnv.Parametres.size() == 1 && !FParametreUtilise;
    FParametreUtilise = FParametreUtilise || fichierAuDemarrage;
    const int reponse = fichierAuDemarrage ? TfrmNouveau::ResultatOuvrir : Executer(dialogue);

    if (reponse == QDialog::Accepted) {
        const bool ordiBlancs = dialogue.ChkBlancs->isChecked();
        const bool ordiNoirs = dialogue.ChkNoirs->isChecked();
        jeu.Blancs().SetOrdinateur(ordiBlancs);
        jeu.Blancs().SetNom(ordiBlancs ? kOrdinateur : dialogue.TxtBlancs->text());
        jeu.Noirs().SetOrdinateur(ordiNoirs);
        jeu.Noirs().SetNom(ordiNoirs ? kOrdinateur : dialogue.TxtNoirs->text());

        InitialiserPartie();
        Echiquier->SetComputerPlaysBlack(jeu.Noirs().Ordinateur());
        Echiquier->SetComputerPlaysWhite(jeu.Blancs().Ordinateur());
        OrienterPourLaPartie();
        NomBlancs->setText(jeu.Blancs().Nom());
        NomNoirs->setText(jeu.Noirs().Nom());
        Demarrage = false;
        MontrerTrait();
        MettreAJourCommandes();
        JouerSon(TJoueurSons::Nouveau);
    } else if (reponse == TfrmNouveau::ResultatOuvrir) {
        mnuOuvrir->trigger();
    } else if (Demarrage) {
        // Cancelling the first dialog ends the program.
        close();
    }
}

void TfrmMain::InitialiserPartie()
{
    for (QLabel* compteur : std::as_const(FCompteurs))
        compteur->setText(QStringLiteral("0"));

    Horloge.Reinitialiser(Maintenant());
    AfficherDurees();
    LblDepart->setText(FormaterDate(QDate::currentDate()));
    TempoDureeJeu->start();

    BttnConseil->setEnabled(true);
    mnuEnregistrer->setEnabled(true);

    ListeCoups->clear();
    FResultatRepris = {};
    FPositionEditee = false;
    FPartieLue.reset();
    FDemiCoupsLus.clear();
    AfficherCommentaire();
    FDemiCoupsAvantDepart = 0;
    // Whatever the last load left behind: the marks are shown, no promotion is imposed.
    TemoinBlancs->show();
    TemoinNoirs->show();
    PromotionImposee.clear();

    Echiquier->SetComputerPlaysBlack(false);
    Echiquier->SetComputerPlaysWhite(false);
    Echiquier->Frames().Vider();
    Echiquier->NewGame();

    ConseilCompte = false;
    NbConseilsDemandes = 0;
    LblConseil->setText(QStringLiteral("Vous n'avez pas demandé de conseil."));

    EchecSignale = false;
    Resultat = QStringLiteral("*");
    AfficherResultat(QString());
    AfficherReprise(QString());
    MettreAJourCommandes();
    TxtCoup->clear();
    LblErreurCoup->hide();
}

void TfrmMain::FinPartie()
{
    BttnConseil->setEnabled(false);
    TempoDureeJeu->stop();
    ShapeHaut->Effacer();
    ShapeBas->Effacer();
    // The final move stays in the list, so that it shows how the game ended.
    MettreAJourCommandes();
}

void TfrmMain::ReprendrePartie()
{
    if (Resultat == QLatin1String("*"))
        return;
    // Kept until the history changes: going forward to the final position again ends the game
    // again (RetablirFin).
    FResultatRepris = {Resultat, LblResultat->text()};
    Resultat = QStringLiteral("*");
    Horloge.Reprendre(Maintenant());
    TempoDureeJeu->start();
    BttnConseil->setEnabled(true);
    AfficherResultat(QString());
}

void TfrmMain::RetablirFin()
{
    if (Echiquier->CurrentMove() != Echiquier->LastMove()
        || Echiquier->WhiteToMove() != Echiquier->LastWhite())
        return;
    if (Resultat == QLatin1String("*") && !FResultatRepris.first.isEmpty()) {
        Resultat = FResultatRepris.first;
        AfficherResultat(FResultatRepris.second);
        FResultatRepris = {};
        TempoDureeJeu->stop();
        BttnConseil->setEnabled(false);
    }
    if (Resultat != QLatin1String("*")) {
        ShapeHaut->Effacer();
        ShapeBas->Effacer();
    }
}

void TfrmMain::AfficherResultat(const QString& texte)
{
    LblResultat->setText(texte);
    LblResultat->setVisible(!texte.isEmpty());
}

// --- Side to move --------------------------------------------------------------------------------

void TfrmMain::MontrerTrait()
{
    const bool blancs = Echiquier->WhiteToMove();
    TShapeTrait* auTrait = blancs ? TemoinBlancs : TemoinNoirs;
    TShapeTrait* autre = blancs ? TemoinNoirs : TemoinBlancs;
    if (!auTrait->Contour() || EchecSignale) {
        autre->Effacer();
        auTrait->Marquer(EchecSignale ? kCouleurEchec : kCouleurTrait);
    }
    EchecSignale = false;
}

// --- Sounds --------------------------------------------------------------------------------------

void TfrmMain::ReglerMuet(bool value)
{
    FConfig.XML().Options().Jeu().SetMuet(value);
    mnuSon->setChecked(value);
}

void TfrmMain::mnuSonExecute()
{
    ReglerMuet(!FConfig.XML().Options().Jeu().Muet());
}

// --- Opening book --------------------------------------------------------------------------------

// The book chosen in the settings, else the one installed with the system; the command stays
// grey, saying why, when there is none.
void TfrmMain::AppliquerLivre(bool actif)
{
    const TXMLJeuType jeu = FConfig.XML().Options().Jeu();
    jeu.SetLivreOuvertures(actif);
    const QString choisi = jeu.FichierLivre();
    const bool trouve = (!choisi.isEmpty() && Echiquier->SetOpeningBook(choisi))
        || (!FEnv.LivreInstalle.isEmpty() && Echiquier->SetOpeningBook(FEnv.LivreInstalle));
    if (!actif || !trouve)
        Echiquier->SetOpeningBook(QString());
    mnuLivre->setEnabled(trouve);
    mnuLivre->setChecked(trouve && actif);
    mnuLivre->setToolTip(
        trouve ? QString() : QStringLiteral("Aucun livre d'ouvertures trouvé (paquet gnuchess-book)."));
}

void TfrmMain::mnuLivreExecute()
{
    AppliquerLivre(!FConfig.XML().Options().Jeu().LivreOuvertures());
}

// --- Squares -------------------------------------------------------------------------------------

Square TfrmMain::CaseEn(int r, int c)
{
    return static_cast<Square>(r * 8 + c + 1);
}

char TfrmMain::PieceSurCase(Square sq) const
{
    const std::string position = Echiquier->Position();
    return (sq >= A8 && sq <= H1 && position.size() >= sq) ? position[sq - 1] : ' ';
}

// --- Board events --------------------------------------------------------------------------------

void TfrmMain::EchiquierLegalMove(Square, Square)
{
    // A hint being found for the position just left comes too late.
    if (FAttenteConseil)
        FAttenteConseil->quit();
    // A loaded game being replayed hides the marks: the list is built once, at its end.
    if (TemoinNoirs->isHidden())
        return;
    // A move played from an earlier position after the end: the game goes on.
    ReprendrePartie();
    AfficherReprise(QString());
    // The computer's move is on the board: it thinks no more.
    AfficherReflexion(QString());
    ReconstruireListe();
    // A move played from an earlier position has cut the history: the counters follow the
    // game as it now stands. The move just played adds its own capture afterwards.
    RecompterCaptures(DemiCoupsJoues(*Echiquier) - 1);
    // The squares of the move before are tinted no more.
    if (Echiquier->ShowLastMove())
        Echiquier->Paint();
    ConseilCompte = false;
    MontrerTrait();
    PlanifierActualisation();
    JouerSon(TJoueurSons::Legal);
}

void TfrmMain::RecompterCaptures(int demiCoups)
{
    const QHash<char, int> prises = PiecesPrises(*Echiquier, demiCoups);
    for (auto it = FCompteurs.cbegin(); it != FCompteurs.cend(); ++it)
        it.value()->setText(QString::number(prises.value(it.key(), 0)));
}

void TfrmMain::EchiquierCapture(char capturedPiece)
{
    // A king, or an empty square taken en passant after an edit, has no counter.
    QLabel* compteur = FCompteurs.value(capturedPiece, nullptr);
    if (!compteur)
        return;
    compteur->setText(QString::number(compteur->text().toInt() + 1));
    JouerSon(TJoueurSons::Capture);
}

void TfrmMain::EchiquierPromotion(char& newPiece)
{
    // The board has already handed the move over: the promoting side is the one not to move.
    const bool blancsPromeuvent = !Echiquier->WhiteToMove();
    const bool ordinateur
        = blancsPromeuvent ? Echiquier->ComputerPlaysWhite() : Echiquier->ComputerPlaysBlack();
    if (!ordinateur) {
        if (PromotionImposee.isEmpty()) {
            TfrmPromotion dialogue(blancsPromeuvent, &FImagesPieces, this);
            Executer(dialogue);
            PromotionImposee = QChar::fromLatin1(dialogue.PieceChoisie());
        }
        newPiece = static_cast<char>(PromotionImposee.at(0).toLower().toLatin1());
        PromotionImposee.clear();
    }
    JouerSon(TJoueurSons::Promotion);
    MontrerTrait();
}

void TfrmMain::EchiquierCheck()
{
    JouerSon(TJoueurSons::Echec);
    EchecSignale = true;
    MontrerTrait();
}

void TfrmMain::EchiquierMate()
{
    FinPartie();
    JouerSon(TJoueurSons::Mat);
    Informer(QStringLiteral("Echec et mat."));
    Resultat = Echiquier->WhiteToMove() ? QStringLiteral("0-1") : QStringLiteral("1-0");
    AfficherResultat(Echiquier->WhiteToMove() ? QStringLiteral("0-1 : les Noirs gagnent (mat)")
                                              : QStringLiteral("1-0 : les Blancs gagnent (mat)"));
}

void TfrmMain::EchiquierStaleMate()
{
    FinPartie();
    JouerSon(TJoueurSons::Pat);
    Informer(QStringLiteral("Pat par blocage."));
    Resultat = QStringLiteral("1/2-1/2");
    AfficherResultat(QStringLiteral("½-½ : pat"));
}

void TfrmMain::EchiquierNoMatingMaterial()
{
    FinPartie();
    JouerSon(TJoueurSons::Pat);
    Informer(QStringLiteral("Pat matériel."));
    Resultat = QStringLiteral("1/2-1/2");
    AfficherResultat(QStringLiteral("½-½ : nulle, matériel insuffisant"));
}

void TfrmMain::EchiquierThreefoldPosition()
{
    FinPartie();
    JouerSon(TJoueurSons::Pat);
    Informer(QStringLiteral("Pat par 3 positions."));
    Resultat = QStringLiteral("1/2-1/2");
    AfficherResultat(QStringLiteral("½-½ : nulle par triple répétition"));
}

} // namespace dorvalex
