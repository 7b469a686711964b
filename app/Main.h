#pragma once

#include "ChessBrd.h"
#include "EcriturePgn.h"
#include "Fen.h"
#include "NotationHistorique.h"
#include "PartieEnCours.h"
#include "Pgn.h"
#include "XmlConfig.h"

#include <QHash>
#include <QMainWindow>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QActionGroup;
class QDialog;
class QDockWidget;
class QEventLoop;
class QFileDialog;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QMenu;
class QPushButton;
class QTimer;

namespace dorvalex {

class TfrmAbout;
class TAnalyse;
class TBarreEvaluation;
class TfrmDon;
class TfrmRevue;
struct TRevuePartie;
struct TExportPlateau;
class TfrmOuvrir;
class TJoueurSons;
class TLblRelief;
class TListeCoups;
class TEtiquetteOuverture;
class TPlateauEchiquier;
class TPanneauRepliable;
class TShapeTrait;

// What the main window takes from its surroundings. The program uses the defaults; tests
// replace the message boxes, the modal dialogs, the sounds and the clock.
struct TEnvironnement
{
    // Folder of the settings file, with a '/' at its end; empty: TActeFonctions::DossierProgramme.
    QString DossierProgramme;
    // The command-line parameters after the program's name.
    QStringList Parametres;
    // Show the About box as a splash screen while starting.
    bool Splash = true;
    // Open the New game dialog 500 ms after start-up.
    bool DemarrageAutomatique = true;
    // Information box with one OK button (ends of games); error box.
    std::function<void(const QString&)> Information;
    std::function<void(const QString&)> Erreur;
    // Runs a modal dialog and returns its result.
    std::function<int(QDialog&)> ExecuterDialogue;
    // Plays one of the eight sounds (TJoueurSons::Son); default: the sound files.
    std::function<void(int)> Son;
    // Milliseconds of a monotonic clock.
    std::function<qint64()> Maintenant;
    // The opening book installed with the system (Debian's gnuchess-book), used unless the
    // settings name another; empty: none.
    QString LivreInstalle;
    // The table of opening names installed with the system; empty: none (no opening shown).
    QString TableOuvertures;
    // Opens a pop-up menu at a point of the screen and returns once it is closed.
    std::function<void(QMenu&, const QPoint&)> ExecuterMenu;
};

// The main window: the board with the players' names, the side panels (move list, clocks,
// captured pieces, hint) and the menus. It shows the game session (Partie), which holds the
// game and its rules of flow, and hands it the user's commands.
class TfrmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmMain(TEnvironnement environnement = {}, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The client area at the window's smallest size; the window may grow from there.
    static constexpr int LargeurClient = 883;
    static constexpr int HauteurClient = 662;
    // The board at the window's smallest size: the side of its exported picture.
    static constexpr int CoteEchiquier = 572;

    // --- Controls ----------------------------------------------------------------------------
    TChessBrd* Echiquier;
    TShapeTrait* ShapeHaut;
    TShapeTrait* ShapeBas;
    TLblRelief* LblHaut;
    TLblRelief* LblBas;
    QWidget* Classeur;
    TPanneauRepliable* PanHistorique;
    TPanneauRepliable* PanHorloge;
    TPanneauRepliable* PanPiecesCapturees;
    TPanneauRepliable* PanConseils;
    TPanneauRepliable* PanAide;
    TListeCoups* ListeCoups;
    // Who won and how, once the game is over; hidden while it runs.
    QLabel* LblResultat;
    // After a move was taken back: play goes on from the position shown.
    QLabel* LblReprise;
    // While the game is paused.
    QLabel* LblPause = nullptr;
    QLabel* LblCommentaire;
    // The opening of the position shown, over the moves.
    TEtiquetteOuverture* LblOuverture = nullptr;
    // Over the thinking side's mark while the computer thinks: the depth it has reached.
    QLabel* LblReflexion;
    // A move typed in coordinates or in the notation of the settings, and what was wrong with it.
    QLabel* LblCoup = nullptr;
    QLineEdit* TxtCoup = nullptr;
    QLabel* LblErreurCoup = nullptr;
    QPushButton* BttnDebut;
    QPushButton* BttnPrecedent;
    QPushButton* BttnSuivant;
    QPushButton* BttnDernier;
    QLabel* LblDureeBlancs;
    QLabel* LblDureeNoirs;
    QLabel* LblDureeTotale;
    QLabel* LblDepart;
    QPushButton* BttnConseil;
    QLabel* LblConseil;
    QTimer* TempoDemarrage;
    // The position editor's menu: every item's data is the character code of its letter.
    QMenu* PopupPieces;
    // The live analysis, in a panel under the board and the side panels, and the evaluation
    // bar beside the board that follows it.
    TPanneauRepliable* PanAnalyse = nullptr;
    TAnalyse* Analyse = nullptr;
    QDockWidget* DockAnalyse = nullptr;
    TBarreEvaluation* BarreEvaluation = nullptr;
    // The donation dialog, kept for the whole run.
    TfrmDon* frmDon = nullptr;
    // Created at first use; they keep their folder and file name between uses.
    QFileDialog* PictureDialog = nullptr;
    QFileDialog* SaveDialogPLateau = nullptr;

    // --- Actions -----------------------------------------------------------------------------
    QAction* mnuNouveau;
    QAction* mnuOuvrir;
    QAction* mnuEnregistrer;
    QAction* mnuEnregistrerPlateau;
    QAction* mnuEnregistrerPlateauNB;
    QAction* mnuQuitter;
    QAction* mnuAnnulerCoup;
    QAction* mnuRetablirCoup;
    QAction* mnuJouerMaintenant;
    // Stops both clocks, and the computer, until it is released.
    QAction* mnuPause = nullptr;
    QAction* mnuSon;
    QAction* mnuLivre;
    std::array<QAction*, 3> mnuVitesse {};
    std::array<QAction*, 11> mnuNiveau {}; // the levels of Niveaux.h, in its order
    std::array<QAction*, 5> mnuTempsMaitre {};
    QAction* mnuClicDroit;
    QAction* mnuPopup;
    QAction* mnuInverserPlateau;
    QAction* mnuChoisirPieces;
    QAction* mnuCoordonnes;
    QAction* mnuBordures;
    QAction* mnuDernierCoup;
    // How the move list writes the moves: by their squares, or in short notation.
    std::array<QAction*, 2> mnuNotationHistorique {};
    QAction* mnuRetournerPourLesNoirs = nullptr;
    QAction* mnuAnalyse = nullptr;
    QAction* mnuBarreEvaluation = nullptr;
    QAction* mnuAbandonner = nullptr;
    QAction* mnuProposerNulle = nullptr;
    QAction* mnuNulleAccord = nullptr;
    QAction* mnuSaisirCoup = nullptr;
    QAction* mnuAnalyserPartie = nullptr;
    std::array<QAction*, 4> mnuNotation {};
    QAction* mnuCopierPosition;
    QAction* mnuCollerPosition;
    QAction* mnuCopierPartie;
    QAction* mnuDon;
    QAction* mnuAProposDe;

    // --- The game ------------------------------------------------------------------------------
    // The game being played, over the board Echiquier.
    std::unique_ptr<TPartieEnCours> Partie;
    // The side to move is in check: its mark takes the colour of a check once.
    bool EchecSignale = false;
    // Which label and mark belong to which side; they change places when the board turns round.
    TLblRelief* NomBlancs;
    TLblRelief* NomNoirs;
    TShapeTrait* TemoinBlancs;
    TShapeTrait* TemoinNoirs;

    // The games of the file read last, shared with the games list (kept for the run).
    TPGN PGN;
    TfrmOuvrir* frmOuvrir = nullptr;

    TXMLConfig& XMLConfig() { return FConfig; }
    QLabel* Compteur(char lettre) const { return FCompteurs.value(lettre, nullptr); }

    // --- Game flow ---------------------------------------------------------------------------
    void mnuNouveauExecute();
    // Shows the result line ("1-0 : les Blancs gagnent (mat)"); an empty text hides it.
    void AfficherResultat(const QString& texte);
    void MontrerTrait();
    void JouerSon(int kind);
    void ReglerMuet(bool value);
    void mnuSonExecute();
    void AppliquerLivre(bool actif);
    void mnuLivreExecute();
    static Square CaseEn(int r, int c);
    char PieceSurCase(Square sq) const;

    // --- Game files ------------------------------------------------------------------------------
    void mnuOuvrirExecute();
    // Puts a game of PGN onto the board, its moves read in a language (list index 0..3).
    void ChargerPartie(int indexPartie, int indexLangue);
    void mnuEnregistrerExecute();

    // --- Clipboard -----------------------------------------------------------------------------
    void mnuCopierPositionExecute();
    void mnuCollerPositionExecute();
    void mnuCopierPartieExecute();
    // Reads a FEN record into position; the French message of what is wrong, empty when it is sound.
    static QString ErreurFen(const QString& fen, TPositionDepart& position);
    // The text looks like a FEN record (eight ranks): "Coller une position" is meant for it.
    static bool ContientUnePosition(const QString& texte);

    // --- Move list and clocks ----------------------------------------------------------------
    void ReconstruireListe();
    // The loaded game's glyphs and variations in the move list, beside its moves still played.
    void AnnoterListe();
    // The loaded game's comment of the move shown, under the list.
    void AfficherCommentaire();
    // The list's lines written again in the form chosen, the selection kept.
    void RecrireListe();
    // The line of the game's half-move counted from the first position of its history (0..):
    // "1. E2-E4" for White, Black's indented by 14 blanks.
    QString LigneDuDemiCoup(int demiCoup) const;
    TFormeHistorique FormeHistorique() const;
    void AppliquerNotationHistorique(int value);
    void AllerAuCoup();
    void BttnDebutClick();
    void BttnPrecedentClick();
    void BttnSuivantClick();
    void BttnDernierClick();

    // --- Taking back and replaying moves; the computer's thinking ----------------------------
    // Back to the player's previous turn: against the computer, its reply and the player's
    // move; between two players, one half-move. The computer waits for the player's next move.
    void mnuAnnulerCoupExecute();
    // Forward again to the player's next turn in the history kept, or to its last position.
    void mnuRetablirCoupExecute();
    // The computer stops thinking and plays the best move it has found so far.
    void mnuJouerMaintenantExecute();
    void mnuPauseExecute();
    // Enables the commands that depend on the game's state.
    void MettreAJourCommandes();

    // --- Hint ---------------------------------------------------------------------------------
    void BttnConseilClick();
    // The hint board's move: framed on the main board, from-square maroon, to-square lime.
    void CacheLegalMove(Square oldSq, Square newSq);
    // "Vous avez demandé 1 conseil." or "Vous avez demandé n conseils." for the hints asked.
    void AfficherNbConseils();

    // --- Display, speed and level ------------------------------------------------------------
    void OrienterPlateau(bool flipped);
    void ChargerFichierPieces(const QString& path);
    void AppliquerCoordonnees(bool shown);
    void AppliquerBordures(bool shown);
    void AppliquerDernierCoup(bool shown);
    void AppliquerVitesse(int value);
    void AppliquerNiveau(int value);
    void AppliquerTempsMaitre(int secondes);
    void mnuInverserPlateauExecute();
    void mnuCoordonnesExecute();
    void mnuBorduresExecute();
    void mnuDernierCoupExecute();
    void mnuChoisirPiecesExecute();
    void AppliquerRetournerPourLesNoirs(bool value);
    void mnuRetournerPourLesNoirsExecute();
    // The orientation the game calls for: turned round when a person plays Black against
    // the computer and that option is on; otherwise as "Retourner le plateau" stores it.
    void OrienterPourLaPartie();

    // --- Live analysis -------------------------------------------------------------------------
    // Switches the analysis panel on or off (kept in the settings).
    void AppliquerAnalyse(bool actif);
    void AppliquerBarreEvaluation(bool montree);
    // The panel takes the position shown, once the event that changed it has run to its end.
    // Against the computer, while the game runs and its last position is shown, the panel
    // waits (it would give hints) unless the player asked for it in this game.
    void PlanifierAnalyse();
    void ActualiserAnalyse();
    void ActualiserBarreEvaluation();
    // The panel's engines, read again from the settings.
    void ChargerMoteursAnalyse();

    // --- Resigning and draws -----------------------------------------------------------------
    // The person resigns (between two people, the side to move): the other side wins.
    void mnuAbandonnerExecute();
    // Against the computer: it accepts when its evaluation of the position is level or worse
    // for it (OrdinateurAccepteNulle).
    void mnuProposerNulleExecute();
    // Between two people: the game ends drawn.
    void mnuNulleAccordExecute();

    // --- Right button and position editor ----------------------------------------------------
    void mnuClicDroitExecute();
    void mnuPopupExecute();
    void EchiquierMouseDown(Qt::MouseButton button, int x, int y);
    void Vide1Click(QAction* article);
    // The items of PopupPieces, those of its two submenus included.
    QList<QAction*> ArticlesPopupPieces() const;
    // The square the editor's menu changes.
    Square CaseEditee = None;

    // --- Moves typed on the keyboard, and the board described in words ---------------------
    // Plays the move typed in TxtCoup, or says under it why it cannot.
    void TxtCoupReturnPressed();
    // Puts the focus in TxtCoup, unfolding the move list's panel if need be.
    void mnuSaisirCoupExecute();
    // The notation language of typed moves and of the description (0..3; anything else: 1).
    void AppliquerNotation(int value);
    int IndexNotation() const;
    // The last move that led to the position shown and who is to move, in words.
    QString DescriptionEchiquier() const;
    // TxtCoup is usable only when the player may move; the board's description follows the game.
    void ActualiserSaisie();
    void ActualiserDescription();
    // Both, once the event that changed the game has run to its end.
    void PlanifierActualisation();

    // --- Game review -------------------------------------------------------------------------
    // Every position of the game analysed by an engine chosen in a dialog; the moves marked,
    // the evaluations written into the game, the graph and each player's summary shown.
    void mnuAnalyserPartieExecute();
    bool PeutAnalyserPartie() const;
    void MontrerRevue(const TRevuePartie& revue);
    // The review's graph and summary, beside the window; created at first use.
    TfrmRevue* frmRevue = nullptr;

    // --- Board picture export ----------------------------------------------------------------
    void mnuEnregistrerPlateauExecute();
    void mnuEnregistrerPlateauNBExecute();

    // --- Start-up and shutdown ---------------------------------------------------------------
    void TempoDemarrageTimer();
    // Shows the window where and as large as it was when last closed, or centred at its
    // smallest size.
    void MontrerFenetre();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building the window.
    void CreerFenetre();
    void CreerPanneaux();
    void CreerActions();
    void CreerMenus();
    void CreerSaisie(QVBoxLayout* colonne);
    void CreerActionsSaisie();
    void CreerMenusSaisie(QMenu* jeu);
    void CreerActionsAffichage();
    void CreerMenusAffichage(QMenu* affichage);
    void CreerActionsFinPartie();
    void CreerAnalyse();
    void BrancherAnalyse();
    // The evaluation bar shows: the option is on and the panel analyses.
    bool BarreMontree() const;
    void CreerMenusFinPartie(QMenu* jeu);
    // Resigning and draws may be asked: the game runs and the board shows its last position.
    void ActualiserFinPartie();
    void BrancherSaisie();
    void ConfigurerEchiquier();
    void BrancherEvenements();
    void BrancherPartie();
    void FormCreate();
    // Places the board with the names above and below it, as large as the client area allows
    // beside the panels, which keep their width.
    void DisposerFenetre();
    void GarderFenetre();

    // What the session says, shown.
    void PartieNouvelle();
    void PartieCoupJoue();
    void PartiePrise(char piece);
    void PartieResultat();
    void PartiePositionMontree();
    void PartieRejeu(bool enCours);
    void PartieReflexion(bool enCours);
    // The promotion dialog, for the side that promotes.
    char ChoisirPromotion(bool blancs);
    // The counters show the captures of the game's first demiCoups half-moves.
    void RecompterCaptures(int demiCoups);
    void AfficherJoueurs();
    void AfficherDurees();
    // The clock labels show a countdown (with its colours) rather than the time spent.
    bool FDureesEnCompteARebours = false;
    void AfficherReprise(const QString& texte);
    void AfficherReflexion(const QString& texte);
    void PlacerReflexion();
    void MettreAJourImagesPieces();
    void CreerPopupPieces();
    TExportPlateau ExportPlateau();
    int Executer(QDialog& dialogue);
    void Informer(const QString& message);
    void SignalerErreur(const QString& message);
    qint64 Maintenant() const;

    TEnvironnement FEnv;
    TXMLConfig FConfig;
    QWidget* FClient = nullptr;
    QWidget* FSeparation = nullptr;
    QString FErreurConfig;
    QString FDossierProgramme;
    TfrmAbout* FAbout = nullptr;
    TJoueurSons* FSons = nullptr;
    QActionGroup* FGroupeVitesse = nullptr;
    QActionGroup* FGroupeNiveau = nullptr;
    QActionGroup* FGroupeTempsMaitre = nullptr;
    QActionGroup* FGroupeClicDroit = nullptr;
    QActionGroup* FGroupeNotation = nullptr;
    // The typed-move entry had the focus when the computer's turn disabled it.
    bool FSaisieAvaitFocus = false;
    bool FActualisationPrevue = false;
    // What the board's description was made from, so that it is made again only on a change.
    QString FCleDescription;
    QHash<char, QLabel*> FCompteurs;
    QHash<char, QLabel*> FImagesCompteurs;
    // The board's pieces, for the counters and the dialogs.
    TPieceSet FImagesPieces;
    // The board widget as the session drives it.
    std::unique_ptr<TPlateauEchiquier> FPlateau;
    bool FFermee = false;
    // The off-screen board of the hint and its wait, while a hint is being found.
    TChessBrd* FPlateauConseil = nullptr;
    QEventLoop* FAttenteConseil = nullptr;
    // The file named on the command line stands for the New game dialog at the first start only.
    bool FParametreUtilise = false;
    // The player asked for the analysis during this game against the computer.
    bool FAnalyseForcee = false;
    bool FAnalysePrevue = false;
    // The side whose mark carries the thinking text.
    bool FReflexionBlancs = true;
};

} // namespace dorvalex
