#pragma once

// Stand-in for the engine while it is being written: same interface, plays the first
// legal move it finds. Built only when the real engine target is absent.

#include <atomic>

namespace dorvalex::engine {

struct EngineMove
{
    int from = 0;
    int to = 0;
    char promotion = 0;
};

class TChessEngine
{
public:
    TChessEngine();
    void LoadPosition(const char* placement64, bool whiteToMove, unsigned castlingBits, int enPassant);
    void Think(int searchDepth);
    void RequestStop() { FStop = true; }
    void ClearStop() { FStop = false; }
    bool StopRequested() const { return FStop; }
    EngineMove BestMove() const { return FBest; }

private:
    char FPlacement[65];
    bool FWhiteToMove = true;
    unsigned FCastling = 0;
    int FEnPassant = 0;
    EngineMove FBest;
    std::atomic<bool> FStop {false};
};

} // namespace dorvalex::engine
