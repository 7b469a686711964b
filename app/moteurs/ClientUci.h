#pragma once

#include "Fen.h"
#include "OptionUci.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

namespace dorvalex {

// What one "info" line of an engine said; a field the line did not give keeps its "unknown"
// value (-1, or an empty line of play).
struct TInfoUci
{
    int Profondeur = -1;
    // The score from the side to move's point of view: centipawns, or moves to mate (negative
    // when the side to move is mated) when Mat is set.
    bool ScoreConnu = false;
    bool Mat = false;
    int Score = 0;
    // The score is only a bound ("lowerbound"/"upperbound").
    bool Borne = false;
    qint64 Noeuds = -1;
    qint64 Nps = -1;
    int TempsMs = -1;
    int MultiPv = 1;
    // The line of play, moves in UCI form ("e2e4", "e7e8q").
    QStringList Pv;
};

// How long a search may run. Zero fields are not sent; Infinite runs until Arreter.
struct TLimitesUci
{
    int TempsParCoupMs = 0;
    int Profondeur = 0;
    int TempsBlancsMs = 0;
    int TempsNoirsMs = 0;
    int IncrementBlancsMs = 0;
    int IncrementNoirsMs = 0;
    int CoupsAvantControle = 0;
    bool Infinie = false;
};

class TChessGame;

// Plays a UCI move ("e2e4", "e7e8q") on the game; false when it is not legal there.
bool JouerCoupUci(TChessGame& partie, const QString& coup);

// Reads one "info" line; false for any other line.
bool LireInfoUci(const QString& ligne, TInfoUci& info);

// A client of one UCI engine run as a separate process. Everything is asynchronous: the
// answers arrive as signals, and no call waits for the engine, except the destructor, which
// gives a running engine a short while to quit before it is killed.
//
// The client promises that a faulty engine never hangs nor brings down the program: an engine
// that cannot be started, dies, stops answering (no "uciok", no "readyok", no "bestmove" once
// stopped), floods it with overlong lines or plays an illegal move is killed, and Erreur gives
// one French message for the user. After an error the client can be started again.
// A slot connected to its signals may end it (Quitter) or start it again, but must delete it
// with deleteLater only.
class TClientUci : public QObject
{
    Q_OBJECT

public:
    enum class TEtat
    {
        // No process (never started, quit, or ended by an error).
        Arrete,
        // Started, waiting for "uciok" and the first "readyok".
        Demarrage,
        // Ready for a search.
        Pret,
        // A "go" was sent and its "bestmove" has not come yet.
        Recherche,
    };

    // Time-outs in milliseconds; the tests shorten them.
    struct TDelais
    {
        // From the start to "uciok" and the first "readyok".
        int Demarrage = 10000;
        // From "isready" to "readyok" later on.
        int Pret = 5000;
        // From "stop" (or the end of a search's time) to "bestmove".
        int Arret = 3000;
        // From "quit" to the end of the process, before it is killed.
        int Fin = 1000;
    };

    // The longest line an engine may send, and the most it may send before "uciok".
    static constexpr int LongueurLigneMax = 64 * 1024;
    static constexpr int VolumeAvantUciOkMax = 1024 * 1024;

    explicit TClientUci(QObject* parent = nullptr);
    ~TClientUci() override;
    TClientUci(const TClientUci&) = delete;
    TClientUci& operator=(const TClientUci&) = delete;

    void SetDelais(const TDelais& delais) { FDelais = delais; }
    const TDelais& Delais() const { return FDelais; }
    // The name the messages give the engine (the one chosen in the engines list); without
    // it, the engine's own "id name", else its file name.
    void SetNomAffiche(const QString& nom) { FNomAffiche = nom; }
    QString NomAffiche() const;

    // The engine runs at a lower priority than the program (and its own engine), from the
    // next start on: for work that must not slow a game.
    void SetPrioriteReduite(bool value) { FPrioriteReduite = value; }

    // Starts the engine and its hand-shake; Pret follows, or Erreur.
    void Demarrer(const QString& chemin, const QStringList& arguments = {});
    TEtat Etat() const { return FEtat; }
    // From "id name" and "id author".
    const QString& Nom() const { return FNom; }
    const QString& Auteur() const { return FAuteur; }
    // The options the engine declared, in its order.
    const QList<TOptionUci>& Options() const { return FOptions; }

    // These commands are queued until the engine is ready, then sent in their order.
    // "setoption name <nom> [value <valeur>]" (no value for a button).
    void DefinirOption(const QString& nom, const QString& valeur = QString());
    // "ucinewgame" followed by "isready".
    void NouvellePartie();
    // The position to search: a start position and the moves played from it (UCI form).
    void DefinirPosition(const TPositionDepart& depart, const QStringList& coups = {});
    // "go" on the last position given; MeilleurCoup follows, or Erreur.
    void Chercher(const TLimitesUci& limites);
    // "stop": the engine must answer its best move within the grace time.
    void Arreter();
    // "quit", then kill if the engine has not ended within Delais().Fin. Asynchronous.
    void Quitter();

    // The command line the client sends for a position.
    static QString CommandePosition(const TPositionDepart& depart, const QStringList& coups);
    // Whether a UCI move is legal after those moves from that start (a move is "e2e4",
    // "e7e8q"; castling is the king's two-square step).
    static bool CoupLegal(const TPositionDepart& depart, const QStringList& coups, const QString& coup);

signals:
    // The hand-shake is over (and a later "isready" was answered when none is pending).
    void Pret();
    void Info(const dorvalex::TInfoUci& info);
    // The engine's move for the position searched; empty when it has none (mate, stalemate).
    void MeilleurCoup(const QString& coup, const QString& reflexion);
    // The engine was stopped on a fault; the message is for the user.
    void Erreur(const QString& message);
    // Every line the engine sent, for a log.
    void LigneRecue(const QString& ligne);

private:
    void Envoyer(const QString& ligne);
    void QuandPret(const std::function<void()>& action);
    void LancerRecherche(const TLimitesUci& limites);
    void FermerMaintenant();
    void DemanderPret(int delaiMs);
    void LireSortie();
    void TraiterLigne(const QString& ligne);
    void TraiterMeilleurCoup(const QString& ligne);
    void ProcessusTermine();
    void ProcessusEnErreur(QProcess::ProcessError erreur);
    void Echouer(const QString& message);
    void TuerProcessus();

    QProcess* FProcessus = nullptr;
    TEtat FEtat = TEtat::Arrete;
    TDelais FDelais;
    QString FNomAffiche;
    bool FPrioriteReduite = false;
    QString FChemin;
    QString FNom;
    QString FAuteur;
    QList<TOptionUci> FOptions;
    bool FUciOk = false;
    bool FQuitteDemande = false;
    // Commands given before the engine was ready, sent once it is.
    QList<std::function<void()>> FEnAttente;
    // "isready" sent and not answered yet.
    int FPretsAttendus = 0;
    // "go" sent without their "bestmove" yet: a stopped search answers before the next one.
    int FRecherches = 0;
    // The number of the last search asked for.
    int FNumeroRecherche = 0;
    // Output received after the last complete line.
    QByteArray FTampon;
    qint64 FVolumeAvantUciOk = 0;
    // The last position given.
    TPositionDepart FDepart;
    QStringList FCoups;
    // The position of the search under way, to check its best move.
    TPositionDepart FDepartRecherche;
    QStringList FCoupsRecherche;
    // "uciok"/"readyok" awaited; "bestmove" awaited after a stop; the end of a "movetime".
    QTimer FDelaiReponse;
    QTimer FDelaiArret;
    QTimer FFinTempsParCoup;
    QTimer FDelaiFin;
};

} // namespace dorvalex

Q_DECLARE_METATYPE(dorvalex::TInfoUci)
