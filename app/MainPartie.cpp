// The game flow of the main window: new games, the board's events, side-to-move marks, sounds.
#include "Captures.h"
#include "JoueurSons.h"
#include "LblRelief.h"
#include "ListeCoups.h"
#include "ListeMoteurs.h"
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
} // namespace

// --- New game ------------------------------------------------------------------------------------

void TfrmMain::mnuNouveauExecute()
{
    const TXMLJeuType jeu = FConfig.XML().Options().Jeu();
    TfrmNouveau dialogue(this, &FImagesPieces);
    dialogue.Remplir(
        jeu.Blancs().Nom(), jeu.Blancs().Ordinateur(), jeu.Noirs().Nom(), jeu.Noirs().Ordinateur());
    dialogue.RemplirCadence(CadenceDesReglages(jeu));
    TListeMoteurs moteurs;
    moteurs.Charger(FConfig);
    dialogue.RemplirMoteurs(moteurs.Moteurs(), jeu.Moteur(), jeu.EloMoteur(), jeu.NiveauMoteur());

    // At start-up a file named on the command line is opened at once; should the user cancel
    // the games list, this dialog comes next, so the program never loops on the list.
    const bool demarrage = Partie->Demarrage();
    const bool fichierAuDemarrage = demarrage && FEnv.Parametres.size() == 1 && !FParametreUtilise;
    FParametreUtilise = FParametreUtilise || fichierAuDemarrage;
    const int reponse = fichierAuDemarrage ? TfrmNouveau::ResultatOuvrir : Executer(dialogue);

    if (reponse == QDialog::Accepted) {
        const bool ordiBlancs = dialogue.ChkBlancs->isChecked();
        const bool ordiNoirs = dialogue.ChkNoirs->isChecked();
        // The computer's side is named after its engine.
        const TMoteurAdversaire moteur = dialogue.MoteurChoisi();
        jeu.Blancs().SetOrdinateur(ordiBlancs);
        jeu.Blancs().SetNom(ordiBlancs ? moteur.Nom : dialogue.TxtBlancs->text());
        jeu.Noirs().SetOrdinateur(ordiNoirs);
        jeu.Noirs().SetNom(ordiNoirs ? moteur.Nom : dialogue.TxtNoirs->text());
        jeu.SetMoteur(moteur.Externe() ? moteur.Nom : QString());
        if (moteur.Elo > 0)
            jeu.SetEloMoteur(moteur.Elo);
        if (moteur.Niveau >= 0)
            jeu.SetNiveauMoteur(moteur.Niveau);
        // Without a time control, an external engine takes the "Maître" level's time a move.
        Partie->SetMoteurOrdinateur(moteur);
        Partie->SetTempsParCoupExterne(jeu.TempsMaitre() * 1000);
        const TCadence cadence = dialogue.Cadence();
        EnregistrerCadence(jeu, cadence);
        Partie->NouvellePartie(jeu.Blancs().Nom(), ordiBlancs, jeu.Noirs().Nom(), ordiNoirs, cadence);
        OrienterPourLaPartie();
    } else if (reponse == TfrmNouveau::ResultatOuvrir) {
        mnuOuvrir->trigger();
    } else if (demarrage) {
        // Cancelling the first dialog ends the program.
        close();
    }
}

void TfrmMain::PartieNouvelle()
{
    for (QLabel* compteur : std::as_const(FCompteurs))
        compteur->setText(QStringLiteral("0"));
    LblDepart->setText(Partie->DateDepart());
    BttnConseil->setEnabled(true);
    mnuEnregistrer->setEnabled(true);
    ListeCoups->clear();
    AfficherCommentaire();
    // Whatever the last load left behind: the marks are shown.
    TemoinBlancs->show();
    TemoinNoirs->show();
    LblConseil->setText(QStringLiteral("Vous n'avez pas demandé de conseil."));
    EchecSignale = false;
    AfficherResultat(QString());
    AfficherReprise(QString());
    MettreAJourCommandes();
    TxtCoup->clear();
    LblErreurCoup->hide();
}

void TfrmMain::PartieResultat()
{
    const bool enCours = Partie->Resultat() == QLatin1String("*");
    AfficherResultat(Partie->TexteResultat());
    BttnConseil->setEnabled(enCours);
    if (enCours)
        return;
    // A hint being found comes too late, the computer thinks no more, and what the entry said
    // about a move concerned a game that goes on no more. The final move stays in the list,
    // so that it shows how the game ended.
    if (FAttenteConseil)
        FAttenteConseil->quit();
    ShapeHaut->Effacer();
    ShapeBas->Effacer();
    AfficherReflexion(QString());
    LblErreurCoup->hide();
}

void TfrmMain::AfficherJoueurs()
{
    NomBlancs->setText(Partie->NomBlancs());
    NomNoirs->setText(Partie->NomNoirs());
    LblDepart->setText(Partie->DateDepart());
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

// --- What the session says ----------------------------------------------------------------------

void TfrmMain::PartieCoupJoue()
{
    // A hint being found for the position just left comes too late.
    if (FAttenteConseil)
        FAttenteConseil->quit();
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
    MontrerTrait();
    PlanifierActualisation();
}

void TfrmMain::RecompterCaptures(int demiCoups)
{
    const QHash<char, int> prises = PiecesPrises(*Echiquier, demiCoups);
    for (auto it = FCompteurs.cbegin(); it != FCompteurs.cend(); ++it)
        it.value()->setText(QString::number(prises.value(it.key(), 0)));
}

void TfrmMain::PartiePrise(char piece)
{
    if (QLabel* compteur = FCompteurs.value(piece, nullptr))
        compteur->setText(QString::number(compteur->text().toInt() + 1));
}

char TfrmMain::ChoisirPromotion(bool blancs)
{
    TfrmPromotion dialogue(blancs, &FImagesPieces, this);
    Executer(dialogue);
    return dialogue.PieceChoisie();
}

void TfrmMain::PartieRejeu(bool enCours)
{
    // A loaded game being replayed hides the marks; at its end, whole or cut short, they come
    // back and the move list shows the moves on the board (none until the game's first move).
    TemoinBlancs->setVisible(!enCours);
    TemoinNoirs->setVisible(!enCours);
    if (enCours)
        return;
    if (Partie->DemiCoupAffiche() > 0)
        ReconstruireListe();
    MontrerTrait();
}

} // namespace dorvalex
