#pragma once

// The weights of the "Maître" evaluation in use. Written by dorvalex-tune-master (see
// scripts/tuning/README.md); edit by hand only to try a value, then tune again.
#include "MasterWeights.h"

namespace dorvalex::engine {

constexpr TMasterWeights TunedMasterWeights = {
    /* material */ {{85, 110}, {325, 305}, {335, 320}, {475, 530}, {975, 960}},
    /* knightRing */ {{20, 20}, {10, 10}, {-5, -5}, {-30, -30}},
    /* bishopRing */ {{10, 10}, {5, 5}, {0, 0}, {-10, -10}},
    /* queenRing */ {{2, 5}, {2, 5}, {0, 0}, {-5, -10}},
    /* kingEndRing */ {25, 15, 0, -25},
    /* minorOnFirstRank */ -10,
    /* rookCentreFile */ 5,
    /* pawnFileAdvance */ {0, 0, 5, 10},
    /* pawnEndAdvance */ 6,
    /* centrePawnAtHome */ -10,
    /* kingFirstRank */ {20, 30, 10, 0},
    /* kingSecondRank */ {10, 10, -5, -10},
    /* kingAdvanced */ -20,
    /* kingAdvancedPerRank */ -10,
    /* doubled */ {-12, -20},
    /* isolated */ {-12, -15},
    /* passedByRank */ {{5, 10}, {10, 15}, {15, 25}, {25, 45}, {45, 75}, {70, 120}},
    /* connectedByRank */ {{2, 2}, {4, 3}, {6, 5}, {10, 10}, {16, 20}, {24, 30}},
    /* passedBlocked */ {-5, -15},
    /* passedEnemyKingDistance */ 5,
    /* passedOwnKingDistance */ 2,
    /* bishopPair */ {30, 50},
    /* rookOpenFile */ {25, 10},
    /* rookHalfOpenFile */ {12, 8},
    /* rookSeventh */ {15, 25},
    /* knightOutpost */ {15, 10},
    /* threatByPawn */ {-25, -20},
    /* mobility */ {{4, 4}, {5, 5}, {2, 4}, {1, 2}},
    /* kingAttackWeight */ {2, 2, 3, 5},
    /* kingAttackDivisor */ 3,
    /* kingAttackCap */ 250,
    /* shelterNone */ -15,
    /* shelterNear */ 15,
    /* shelterFar */ 8,
    /* tempo */ 10,
};

} // namespace dorvalex::engine
