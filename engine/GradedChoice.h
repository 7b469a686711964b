#pragma once

#include "EngineTypes.h"

#include <cstdint>
#include <vector>

namespace dorvalex::engine {

// The two levels below level 1 play like people who have just learnt the moves: every root
// move is scored by a shallow search, then one of the best is drawn at random, each with a
// weight that falls with how much worse it scores than the best:
//
//     weight = exp(-loss / temperature)     loss = best score - its score, in centipawns
//
// among the `candidates` best moves only. A move that leaves the queen to be taken for
// nothing (the opponent may capture it and the move scores at least QueenLossMargin below
// the best) is never drawn, unless every move does.
struct GradedSettings
{
    int depth = 1; // of the search that scores each root move
    double temperature = 100; // centipawns: a move this much worse weighs e times less
    int candidates = 8; // the best moves that may be drawn
};

// Débutant (-1) and Novice (0); levels from 1 up are plain searches.
GradedSettings GradedSettingsFor(int level);

struct GradedCandidate
{
    EngineMove move;
    int score = 0; // for the side to move
    bool queenAttacked = false; // after the move, the opponent may capture a queen of ours
};

// Past this loss, a move that leaves its queen attacked has given it away.
constexpr int QueenLossMargin = 500;

// The weight of each candidate (in the given order; 0 for the excluded ones).
std::vector<double> GradedWeights(
    const std::vector<GradedCandidate>& candidates, const GradedSettings& settings);

// The index of the candidate drawn with the random number (any 64 bits, uniform); -1 when
// there is none.
int PickGraded(
    const std::vector<GradedCandidate>& candidates, const GradedSettings& settings, std::uint64_t random);

} // namespace dorvalex::engine
