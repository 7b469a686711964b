#pragma once

#include "Evaluation.h"

#include <optional>
#include <vector>

namespace dorvalex {

// How bad a move was, by the winning chances it gave away. A good move is never guessed.
enum class TMarque
{
    Aucune,
    Imprecision, // "?!", $6
    Erreur, // "?", $2
    Gaffe, // "??", $4
};

// The thresholds, in expected score (0 to 1, from ChancesBlancs) lost by the side that moved.
// From a level position they are about half a pawn, one pawn and 1.7 pawns given away; in a
// position already won or lost the same material weighs less, as it does for a player (+8
// falling to +6 still wins). These are the steps that other reviewers on the same curve use,
// so that a mark here means what a player expects of it.
constexpr double SeuilImprecision = 0.05;
constexpr double SeuilErreur = 0.10;
constexpr double SeuilGaffe = 0.15;

// The winning chances the side that moved gave away (0 to 1, never negative: a move that the
// engine found better than it had thought gains nothing). Zero when either side is unknown.
double PerteDeChances(const TEvaluation& avant, const TEvaluation& apres, bool blancsJouent);

// The mark of a move from the evaluations of the positions before and after it. On top of
// the thresholds: letting a forced mate go, or walking into one, is at least an inaccuracy,
// even when the game was already won or lost.
TMarque MarqueDuCoup(const TEvaluation& avant, const TEvaluation& apres, bool blancsJouent);

// The standard glyph of a mark (6, 2, 4; 0 for none), and back (0 for any other glyph).
int NagDeMarque(TMarque marque);
TMarque MarqueDuNag(int nag);

// A player's moves in a review.
struct TBilanJoueur
{
    int Coups = 0;
    int Imprecisions = 0;
    int Erreurs = 0;
    int Gaffes = 0;
    // The winning chances given away per move, on average, in percent (moves whose
    // evaluations are both known).
    double PerteMoyenne = 0;
    int CoupsEvalues = 0;
};

// What a review found over a game: the evaluation of each position (index 0: the first
// position, k: after k half-moves; unknown where none was made) and the mark of each half-move.
struct TRevuePartie
{
    std::vector<TEvaluation> Evaluations;
    std::vector<TMarque> Marques;
    // The first half-move is White's, and its move number.
    bool PremierBlancs = true;
    int PremierNumero = 1;

    int DemiCoups() const { return static_cast<int>(Marques.size()); }
    bool DemiCoupDesBlancs(int k) const { return (k % 2 == 0) == PremierBlancs; }
    // The marks from the evaluations (positions: half-moves + 1).
    static TRevuePartie DesEvaluations(
        std::vector<TEvaluation> evaluations, bool premierBlancs, int premierNumero = 1);
    TBilanJoueur Bilan(bool blancs) const;
};

} // namespace dorvalex
