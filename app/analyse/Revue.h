#pragma once

#include "ClientUci.h"
#include "Evaluation.h"
#include "ListeMoteurs.h"
#include "PartieUci.h"

#include <QObject>
#include <QString>
#include <vector>

namespace dorvalex {

// Reviews a whole game with an engine: every position is searched for a fixed time, by a few
// engine processes at once, one search thread each, that take the positions in turn. The
// positions are taken from the end of the game back: what an engine learnt of a later
// position is still in its hash table when it comes to the earlier ones, and a mate it saw
// coming is seen sooner. A position where the rules end the game is not searched.
//
// Everything runs on the caller's thread through the engines' process signals. The review
// ends with Terminee (every position evaluated), Erreur (an engine failed: the French message
// for the user), or nothing at all once cancelled.
class TRevue : public QObject
{
    Q_OBJECT

public:
    // A 40-move game has 81 positions: two processes take about 41 s over them, within a
    // minute on two cores (dorvalex_bench_revue measures it).
    static constexpr int TempsParDefautMs = 1000;
    static constexpr int ProcessusParDefaut = 2;

    struct TReglages
    {
        TMoteurConnu Moteur;
        int TempsParPositionMs = TempsParDefautMs;
        // Engine processes run at once (at least one, never more than positions to search).
        int Processus = ProcessusParDefaut;
        TClientUci::TDelais Delais;
    };

    explicit TRevue(QObject* parent = nullptr);
    ~TRevue() override;
    TRevue(const TRevue&) = delete;
    TRevue& operator=(const TRevue&) = delete;

    // Starts reviewing; a review under way is cancelled first.
    void Lancer(const TPartieUci& partie, const TReglages& reglages);
    // Stops the searches and ends the engines; no signal follows.
    void Annuler();
    bool EnCours() const { return !FPostes.empty(); }

    // One per position (index k: after k half-moves); unknown until searched. Once the
    // review is over, a position the engine gave no score for has the next one's.
    const std::vector<TEvaluation>& Evaluations() const { return FEvaluations; }
    int Faites() const { return FFaites; }
    int Total() const { return static_cast<int>(FEvaluations.size()); }

signals:
    void Progression(int faites, int total);
    void Terminee();
    void Erreur(const QString& message);

private:
    // One engine process and the position it searches (-1: none).
    struct TPoste
    {
        TClientUci* Client = nullptr;
        bool Regle = false;
        int Position = -1;
        TInfoUci Score;
    };

    void Regler(TPoste& poste);
    void Suivante(TPoste& poste);
    void ScoreRecu(TPoste& poste, const TInfoUci& info);
    void PositionFinie(std::size_t i);
    void CompleterScoresManquants();
    void Echouer(const QString& message);
    // Ends every engine and forgets them.
    void Fermer();

    TPartieUci FPartie;
    TReglages FReglages;
    std::vector<TEvaluation> FEvaluations;
    // The positions still to search, the next one last.
    std::vector<int> FAFaire;
    int FFaites = 0;
    std::vector<TPoste> FPostes;
    // Counts the engines' closings, so that a review cancelled from a signal goes no further.
    int FSeance = 0;
};

// Sets an engine for reviewing: the player's values for it, then full strength (no limit, the
// highest "Skill Level" or "Level"), one search thread, analysis mode when it has one.
void ReglerPourRevue(const TMoteurConnu& moteur, TClientUci& client);

} // namespace dorvalex
