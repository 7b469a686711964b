#pragma once

#include "AdversaireUci.h"
#include "EcriturePgn.h"
#include "Fen.h"
#include "Horloge.h"
#include "Pendule.h"
#include "PlateauPartie.h"
#include "SonsPartie.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace dorvalex {

class TPartie;

// Where the game stands.
enum class TEtatPartie
{
    Aucune, // from start-up until the first game is set up
    EnCours,
    Finie, // a result is known (the board may show an earlier position)
    Rejeu // a game read from a file is being replayed onto the board
};

// The game being played: who plays which side, its record (with what a file it was read from
// held), the clocks of time spent, the hints asked, its result and how it was reached, taking
// moves back and replaying them, and when the computer is asked to move. It handles the
// board's events and says what changed through its signals; the window shows them and hands
// it the user's commands.
class TPartieEnCours : public QObject
{
    Q_OBJECT
public:
    // maintenant: milliseconds of a monotonic clock.
    TPartieEnCours(TPlateauPartie& plateau, std::function<qint64()> maintenant, QObject* parent = nullptr);
    ~TPartieEnCours() override;

    // Asks the player's choice of promotion piece for that side ('q', 'r', 'b' or 'n'); without
    // it, or for the computer's side, the board's own choice stands.
    std::function<char(bool blancs)> ChoisirPromotion;

    TPlateauPartie& Plateau() { return FPlateau; }
    const TChessGame& Jeu() const { return FPlateau.Jeu(); }

    // --- State ---------------------------------------------------------------------------------
    TEtatPartie Etat() const;
    bool Demarrage() const { return FDemarrage; }
    // "*" while the game runs, then "1-0", "0-1" or "1/2-1/2".
    const QString& Resultat() const { return FResultat; }
    // "1-0 : les Blancs gagnent (mat)"; empty while the game runs.
    const QString& TexteResultat() const { return FTexteResultat; }
    // The game is over and the board shows its last position.
    bool PartieFinie() const;
    // The board shows the last position of the history.
    bool SurDernierePosition() const;
    // The game may be ended by a resignation or a draw: it runs and the board shows its last
    // position.
    bool PeutSeTerminer() const;
    bool ContreOrdinateur() const { return Ordinateur(true) || Ordinateur(false); }
    // The computer plays that side, by the built-in engine or an external one.
    bool Ordinateur(bool blancs) const;
    // The computer is thinking on its move: it may be told to play now.
    bool OrdinateurReflechit() const;
    // The position has been edited since the game started: moves can no longer be taken back.
    bool PositionEditee() const { return FPositionEditee; }
    // The game may be saved: it was neither pasted as a position nor edited.
    bool Enregistrable() const { return FEnregistrable; }
    // The player's pause: both clocks stopped, the computer waiting.
    bool EnPause() const { return FEnPause; }

    // --- Players and record ----------------------------------------------------------------------
    const QString& NomBlancs() const { return FNomBlancs; }
    const QString& NomNoirs() const { return FNomNoirs; }
    // The start date as the clocks show it, dd/mm/yyyy (a read game's, unknown parts as '?').
    const QString& DateDepart() const { return FDateDepart; }
    int NbConseils() const { return FNbConseils; }
    // Half-moves without a capture or pawn move before the game's first position (a pasted one).
    int DemiCoupsAvantDepart() const { return FDemiCoupsAvantDepart; }
    // The game read from a file, from its loading until a new game; null otherwise.
    const TPartieLue* PartieLue() const { return FPartieLue ? &*FPartieLue : nullptr; }
    int LangueLue() const { return FLangueLue; }
    // The loaded half-moves that the history still holds, from the start.
    int DemiCoupsGardes() const;
    // The loaded game's tags and annotations for writing the game on the board, with the
    // half-moves still the loaded game's counted; null when the game was not loaded.
    const TPartieLue* PartieLueGardee();
    // Writes into the game's annotations (those of every half-move of the history, from the
    // first to the last, whatever position is shown): a loaded game's, its moves no longer
    // played dropped; for a game played here, annotations made for it. The move list shows
    // them, saving writes them.
    void Annoter(const std::function<void(TLigneCoups&)>& ecrire);
    // The game's annotations stand beside every half-move of its history, move for move.
    bool AnnotationsCompletes() const;
    // The result to write: the program's, or the loaded game's while its moves are all kept.
    QString ResultatAEcrire() const;
    // What the writer needs of the game besides its moves: names, date, result, hints, clocks.
    TInfosEnregistrement InfosPartie(const QString& titre, const QString& manche) const;
    // The position shown, with the half-moves since the last capture or pawn move.
    TPositionDepart PositionAffichee() const;

    // --- Clocks ----------------------------------------------------------------------------------
    const THorloge& Horloge() const { return FHorloge; }
    // The game's time control and both clocks, countdown or time spent, at each half-move.
    const TPendule& Pendule() const { return FPendule; }
    // Either clock counts down.
    bool CompteARebours() const { return !FPendule.Cadence().SansLimite(); }
    // Ticks every 100 ms while the game runs.
    const QTimer& TempoHorloge() const { return FTempo; }
    // Charges the time since the last tick to the side to move in the position shown; a side
    // whose time has run out loses on time (a draw when the other side cannot mate).
    void TopHorloge();
    // The clocks stop (the window closes).
    void ArreterHorloge() { FTempo.stop(); }

    // --- Taking back and replaying ---------------------------------------------------------------
    // Half-moves from the game's first position to the one shown, and to the last one.
    int DemiCoupAffiche() const;
    int DemiCoupsHistorique() const;
    // Where "Annuler le coup" and "Rétablir le coup" lead; -1 where they lead nowhere.
    int DemiCoupAnnulable() const;
    int DemiCoupRetablissable() const;
    // The history may be stepped through by the commands now.
    bool HistoriqueLibre() const;

    // --- Commands --------------------------------------------------------------------------------
    // A new game between these players from the initial position, at that time control; the
    // computer plays the sides so marked.
    void NouvellePartie(const QString& nomBlancs, bool ordiBlancs, const QString& nomNoirs, bool ordiNoirs,
        const TCadence& cadence = TCadence());
    // A new game from a set-up position; players, time control and the computer's sides stay.
    void NouvellePartieDepuis(const TPositionDepart& position);
    // Replays a parsed game (its moves read) onto the board: the game goes on from its last
    // position between two players. The French message of what failed, empty when all went
    // well; the moves replayed before a failing one stay.
    QString Charger(const TPartie& partie, int langue);
    // The computer's sides go to the engine chosen for the games (SetMoteurOrdinateur).
    void SetOrdinateur(bool blancs, bool noirs);
    // The engine that plays the computer's sides from the next new game on; one without a
    // program is the built-in engine, which plays at the "Difficulté" level.
    void SetMoteurOrdinateur(const TMoteurAdversaire& moteur) { FMoteurOrdinateur = moteur; }
    const TMoteurAdversaire& MoteurOrdinateur() const { return FMoteurOrdinateur; }
    // An external engine's time for each move in a game without a time control.
    void SetTempsParCoupExterne(int ms) { FTempsParCoupExterne = ms; }
    // The external engine's process, for its time-outs (tests) and its end.
    TAdversaireUci& Adversaire() { return FAdversaire; }
    // Plays a player's move; promotion: the piece's letter, 0 to ask the player. Refused
    // during a pause and while an external engine thinks.
    bool JouerCoup(Square depart, Square arrivee, char promotion = 0);
    // The promotion letter imposed on the next move, as a replay or a typed move sets it.
    const QString& PromotionImposee() const { return FPromotionImposee; }
    void ImposerPromotion(const QString& lettre) { FPromotionImposee = lettre; }
    // A game file is being opened: start-up is over, whatever comes of it.
    void FinirDemarrage() { FDemarrage = false; }
    // A placement edited by hand: the game goes on from it, without its history.
    void ModifierPosition(const std::string& position);
    // Shows the position after the game's first demiCoup half-moves (the move list's line).
    void MontrerDemiCoup(int demiCoup);
    // Back to the player's previous turn: against the computer, its reply and the player's
    // move; between two players, one half-move. False when it leads nowhere.
    bool AnnulerCoup();
    // Forward again to the player's next turn in the history kept, or to its last position,
    // where a computer that had the move thinks again. False when it leads nowhere.
    bool RetablirCoup();
    void JouerMaintenant();
    // The player (between two people, the side to move) resigns: the other side wins.
    void Abandonner();
    // Against the computer: it accepts when its evaluation of the position is level or worse
    // for it. Whether it accepted.
    bool ProposerNulle();
    // Between two people: the game ends drawn.
    void NulleAccord();
    // A hint was asked in the position shown: counted once per position.
    void ConseilDemande();
    // The player's pause, while the game runs: both clocks stop and the computer stops
    // thinking, until it is released.
    void Pause(bool enPause);

signals:
    // A game was set up: the view starts afresh.
    void nouvellePartie();
    // A move was played (not during a replay).
    void coupJoue();
    // A piece was taken (a king never is).
    void prise(char piece);
    // The side to move is in check.
    void echec();
    // The side to move changed without a move of the history (a promotion chosen).
    void traitChange();
    // The result, its line and whether the clock runs changed.
    void resultatChange();
    // The board shows another position of the history.
    void positionMontree();
    // A loaded game's replay begins (true) or ends (false).
    void rejeu(bool enCours);
    // The loaded game's annotations stand beside its moves.
    void partieLue();
    void joueursChange();
    void conseilsChange();
    void horlogeChange();
    // What the commands may do changed.
    void commandesChange();
    void reflexion(bool enCours);
    void profondeur(int profondeur);
    void son(int son);
    // A message to show at once (ends of games).
    void information(const QString& message);
    void pauseChange(bool enPause);

private:
    void BrancherPlateau();
    void Initialiser(const TCadence& cadence);
    void CoupLegal(Square arrivee);
    // The side that moved hands the clocks over; false when the move came after its side's
    // flag had fallen, and the game is to end on time.
    bool PendulePasse();
    void TempsEcoule(const TChuteDrapeau& chute);
    // The computer starts thinking: its share of its clock, as dorvalex-uci gives it.
    void LimiterTempsOrdinateur();
    void LeverPause();
    // Clocks stopped, pause lifted, the result set and told.
    void Clore(const QString& resultat, const QString& texte);
    void Terminer(const QString& resultat, const QString& texte, const QString& message, int sonFin);
    // Ends the game where it stands, by a resignation or a draw agreed.
    void Arreter(const QString& resultat, const QString& texte);
    // A game that had ended goes on: result withdrawn, clock back.
    void Reprendre();
    // On the final position of a game that had ended and was taken back: its result again.
    void RetablirFin();
    void AllerAuDemiCoup(int demiCoup);
    void FinirRejeu();
    void JouerCoupCharge(
        QChar piece, const QString& arrivee, const QString& depart, const QString& promotion);
    void Promotion(char& piece);
    bool JoueurAuTrait(int demiCoup) const;
    // The half-moves of the history up to the current move, in order.
    std::vector<MoveInfo> HistoriqueJoue() const;
    // All of them, whatever position is shown.
    std::vector<MoveInfo> HistoriqueComplet() const;
    void GarderPriseEnPassantPossible();
    void SetResultat(const QString& resultat, const QString& texte);
    // Half-moves from move 1 with White to move to that turn.
    static int IndexDemiCoup(int numero, bool blancs);

    // --- The external engine ---------------------------------------------------------------------
    void BrancherAdversaire();
    // Whether the external engine should be searching now: it has the move in the game's last
    // position, the game runs and is not paused.
    bool RechercheVoulue() const;
    // Starts, keeps or gives up the external engine's search as the game now stands; runs
    // once the events of a change have all been handled.
    void SuivreAdversaire();
    // The game the engine searches: its start and its moves in UCI form up to the position
    // shown.
    std::pair<TPositionDepart, QStringList> PartieCherchee() const;
    QStringList CoupsUci() const;
    // The game's clocks when the engine's side counts down, else the time per move.
    TLimitesUci LimitesAdversaire() const;
    // The engine starts thinking (true) or stops: the view says so and the board waits.
    void MontrerReflexionExterne(bool enCours);
    void JouerCoupAdversaire(const QString& coup);
    // The engine failed: its sides go to people, the game and its clocks stay.
    void AdversaireEnEchec(const QString& message);

    TPlateauPartie& FPlateau;
    std::function<qint64()> FMaintenant;
    QTimer FTempo;
    THorloge FHorloge;
    TPendule FPendule;
    bool FEnPause = false;
    // A person's promotion: the clocks change hands once the piece is chosen.
    bool FPromotionEnAttente = false;
    bool FDemarrage = true;
    bool FRejeu = false;
    QString FResultat = QStringLiteral("*");
    QString FTexteResultat;
    // The result and its line of a game that had ended and was taken back, until the history
    // changes; empty otherwise.
    std::pair<QString, QString> FResultatRepris;
    bool FPositionEditee = false;
    bool FEnregistrable = true;
    QString FNomBlancs = QStringLiteral("Blancs");
    QString FNomNoirs = QStringLiteral("Noirs");
    QString FDateDepart;
    int FNbConseils = 0;
    bool FConseilCompte = false;
    // Promotion letter given in advance (a loaded or typed move); empty otherwise.
    QString FPromotionImposee;
    std::optional<TPartieLue> FPartieLue;
    int FLangueLue = 0;
    std::vector<MoveInfo> FDemiCoupsLus;
    int FDemiCoupsAvantDepart = 0;

    TMoteurAdversaire FMoteurOrdinateur;
    int FTempsParCoupExterne = 2000;
    TAdversaireUci FAdversaire;
    // The sides the external engine plays in this game.
    bool FExterneBlancs = false;
    bool FExterneNoirs = false;
    bool FCoupExterneEnCours = false;
    QTimer FSuiviAdversaire;
};

} // namespace dorvalex
