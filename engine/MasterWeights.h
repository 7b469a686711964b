#pragma once

#include <type_traits>

namespace dorvalex::engine {

// The weights of the "Maître" evaluation, each a middlegame and an endgame value (or one value
// where the term counts in one phase only). All of them are whole numbers laid out one after
// another, so that the tuner can treat the set as a flat list of numbers; the values in use
// are in MasterWeightsTuned.h, written by the tuner.
struct TWeightPair
{
    int mg, eg;
};

struct TMasterWeights
{
    TWeightPair material[5]; // pawn, knight, bishop, rook, queen
    // Placement by the distance from the centre (0: d4/e4/d5/e5 ... 3: the edge).
    TWeightPair knightRing[4];
    TWeightPair bishopRing[4];
    TWeightPair queenRing[4];
    int kingEndRing[4];
    int minorOnFirstRank;
    int rookCentreFile;
    // Pawns: a central pawn's gain by step forward (files a-d, mirrored), every pawn's in the
    // endgame, the d and e pawns left at home.
    int pawnFileAdvance[4];
    int pawnEndAdvance;
    int centrePawnAtHome;
    // The king in the middlegame: on its first and second ranks by file (a-d, mirrored),
    // further up a loss per rank.
    int kingFirstRank[4];
    int kingSecondRank[4];
    int kingAdvanced;
    int kingAdvancedPerRank;

    TWeightPair doubled;
    TWeightPair isolated;
    TWeightPair passedByRank[6]; // ranks 2 to 7 of the pawn's side
    TWeightPair connectedByRank[6]; // a pawn beside or guarded by one of its own
    TWeightPair passedBlocked; // a piece stands on the passed pawn's next square
    int passedEnemyKingDistance; // endgame, times the rank, halved
    int passedOwnKingDistance;
    TWeightPair bishopPair;
    TWeightPair rookOpenFile;
    TWeightPair rookHalfOpenFile;
    TWeightPair rookSeventh;
    TWeightPair knightOutpost; // guarded by a pawn, no enemy pawn can chase it away
    TWeightPair threatByPawn; // a piece attacked by an enemy pawn
    TWeightPair mobility[4]; // per square reached: knight, bishop, rook, queen
    int kingAttackWeight[4]; // knight, bishop, rook, queen
    int kingAttackDivisor;
    int kingAttackCap;
    // Shelter: the best pawn of the king's own on each file next to it.
    int shelterNone;
    int shelterNear;
    int shelterFar;
    int tempo;
};

static_assert(std::is_standard_layout_v<TMasterWeights> && std::is_trivially_copyable_v<TMasterWeights>);
constexpr int MasterWeightCount = int(sizeof(TMasterWeights) / sizeof(int));
static_assert(sizeof(TMasterWeights) == MasterWeightCount * sizeof(int), "only ints, no padding");

} // namespace dorvalex::engine
