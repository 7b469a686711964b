#pragma once

// Small helpers shared by the engine tests.

#include "ChessEngine.h"
#include "EngineCore.h"
#include "Notation.h"

#include <QtTest>
#include <string>

namespace dorvalex::engine::test {

inline EnginePosition Fen(const char* fen)
{
    EnginePosition position;
    std::string error;
    if (!ParseFen(fen, position, &error))
        qFatal("bad FEN in a test: %s (%s)", fen, error.c_str());
    return position;
}

inline int SquareOf(const char* name) // engine square, a8 = 0 ... h1 = 63
{
    return ('8' - name[1]) * 8 + (name[0] - 'a');
}

inline std::string MoveText(TMove m)
{
    return MoveToText(TEngineCore::ToEngineMove(m));
}

// The tests' way into an engine: its routines, and the state it keeps to itself (the engine's
// classes befriend this one), to set up a node or read the move stack.
class TEngineProbe
{
public:
    explicit TEngineProbe(TChessEngine& engine)
        : FCore(*engine.FCore)
    { }

    TEngineCore& Core() const { return FCore; }
    // A node this many plies below the root, whose moves go onto the stack from firstMove.
    void SetPly(int ply, int firstMove) const
    {
        FCore.FPly = ply;
        FCore.FPlyFirst[ply] = firstMove;
    }
    std::int32_t& Score(int i) const { return FCore.FMoveScores[i]; } // of the move at stack index i
    std::int32_t& History(int from, int to) const { return FCore.FHistoryScore[from][to]; }
    // Puts one copy of the board out of step with the others at the given (empty) square:
    // 0 a White pawn's set of squares, 1 White's occupied squares, 2 White's placement sum,
    // 3 the square-by-square board.
    void Disturb(int copy, int sq) const
    {
        switch (copy) {
        case 0:
            FCore.FPieces[Light][Pawn] |= Bit(sq);
            break;
        case 1:
            FCore.FOccupied[Light] |= Bit(sq);
            break;
        case 2:
            ++FCore.FPlacement[Light];
            break;
        default:
            FCore.FColour[sq] = Light;
            FCore.FPiece[sq] = Pawn;
            break;
        }
    }

private:
    TEngineCore& FCore;
};

} // namespace dorvalex::engine::test
