#pragma once

#include "EngineBoard.h"
#include "MasterWeights.h"

namespace dorvalex::engine {

// The static score of the "Maître" level with a set of weights, for the side to move, in
// centipawns: material and placement blended between the middlegame and the endgame by the
// material left (tapered evaluation), pawn structure (doubled, isolated, connected and passed
// pawns), piece mobility, outposts, pieces attacked by pawns, rooks on open files and on the
// seventh rank, the bishop pair, the king's pawn shelter and the attacks near it. Worked out
// from the pieces alone: nothing depends on the root of the search.
class TMasterEvaluator
{
public:
    explicit TMasterEvaluator(const TMasterWeights& weights);

    int Evaluate(const TEngineBoard& board) const
    {
        return Evaluate(board.Pieces(Light), board.Pieces(Dark), board.SideToMove());
    }
    int Evaluate(
        const TEngineBoard::TPieceSets& light, const TEngineBoard::TPieceSets& dark, int sideToMove) const;

    struct TPlacement
    {
        int mg[6][64], eg[6][64];
    };

private:
    struct TSide;
    void ScoreSide(const TSide& side, int& mg, int& eg, int& phase) const;

    TMasterWeights FWeights;
    TPlacement FPlacement;
};

// The static score with the weights in use (MasterWeightsTuned.h).
int MasterEvaluate(const TEngineBoard& board);

// Whether the colour has a piece other than pawns and its king: without one (a pawn ending)
// passing the move is no safe guess of the position's worth (zugzwang).
bool HasPieces(const TEngineBoard& board, int colour);

} // namespace dorvalex::engine
