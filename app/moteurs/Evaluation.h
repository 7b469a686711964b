#pragma once

#include <QString>

namespace dorvalex {

struct TInfoUci;

// An engine's opinion of a position, from White's point of view whoever has the move.
struct TEvaluation
{
    bool Connue = false;
    // A forced mate was found; otherwise the score is in centipawns.
    bool Mat = false;
    // Hundredths of a pawn, positive when White stands better.
    int Centipions = 0;
    // Moves before the mate; 0 when the side to move is mated on the board.
    int CoupsAvantMat = 0;
    // Which side gives the mate.
    bool BlancsMatent = false;

    static TEvaluation DeCentipions(int centipions);
    static TEvaluation DeMat(int coups, bool blancsMatent);
    bool operator==(const TEvaluation& o) const;
};

// The score of an "info" line, given from the side to move's point of view, turned towards
// White; unknown when the line had none.
TEvaluation EvaluationBlancs(const TInfoUci& info, bool blancsAuTrait);

// As a French player reads it: "+0,35", "-1,20", "0,00", "Mat en 3 (Blancs)", "Mat (Noirs)"
// when the mate is on the board; empty when unknown.
QString TexteEvaluation(const TEvaluation& evaluation);

// White's expected score from 0 to 1: a logistic curve of the centipawns (a pawn up is about
// 59 %, three pawns up about 75 %, nine about 96 %), 1 or 0 for a mate. An unknown evaluation
// is 0.5.
double ChancesBlancs(const TEvaluation& evaluation);

} // namespace dorvalex
