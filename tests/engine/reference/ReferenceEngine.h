#pragma once

#include "EngineTypes.h" // EngineMove, SearchInfo: shared with the engine library

#include <atomic>
#include <cstdint>
#include <functional>

namespace dorvalex::engine::reference {

// The engine written plainly, step by step, as the reference the fast engine is checked
// against: a 10x12 mailbox, 64-square scans for the generators, the attack test and the
// evaluation. Kept simple on purpose: change it only when the engine's rules change.
class TReferenceEngine
{
public:
    static constexpr int MaxPly = 64;
    static constexpr int MoveStackSize = 4096;

    struct TMove
    {
        std::uint8_t from = 0, to = 0, promotion = 0, flags = 0;
    };
    struct TMoveEntry
    {
        TMove move;
        std::int32_t score = 0;
    };
    struct TUndo
    {
        TMove move;
        std::int32_t captured = 0, castling = 0, epSquare = 0, halfMoves = 0;
    };

    TReferenceEngine();

    void LoadPosition(const char* placement64, bool whiteToMove, unsigned castlingBits, int enPassant);
    void Think(int searchDepth);
    void RequestStop() { FStopSearch.store(true, std::memory_order_relaxed); }
    void ClearStop() { FStopSearch.store(false, std::memory_order_relaxed); }
    bool StopRequested() const { return FStopSearch.load(std::memory_order_relaxed); }
    EngineMove BestMove() const;
    int Score() const { return FScore; }
    std::uint64_t Nodes() const { return FNodes; }
    void SetIterationCallback(std::function<void(const SearchInfo&)> callback)
    {
        FOnIteration = std::move(callback);
    }
    std::uint64_t Perft(int depth);
    std::uint64_t PerftFromHere(int depth); // from FPly, for the move routines as they stand

    // The board and its routines, public so that tests can look inside.
    void GenerateMoves();
    void GenerateCaptures();
    bool MakeMove(TMove m);
    void UnmakeMove();
    bool IsInCheck(int colour) const;
    bool IsAttacked(int sq, int colour) const;
    void PrepareTables();
    int Evaluate() const;

    std::int32_t FSquareValue[2][6][64];
    std::int32_t FColour[64];
    std::int32_t FPiece[64];
    std::int32_t FSide, FOpponent, FCastling, FEpSquare, FHalfMoves, FPly;
    TMoveEntry FMoves[MoveStackSize];
    std::int32_t FPlyFirst[MaxPly];
    std::int32_t FPlyEnd[MaxPly];
    std::int32_t FHistoryScore[64][64];
    TUndo FUndo[MaxPly];
    TMove FLine[MaxPly][MaxPly];
    std::int32_t FLineLength[MaxPly];
    bool FFollowLine = false;
    bool FStackFull = false;

    int AlphaBeta(int alpha, int beta, int depth);
    int Quiescence(int alpha, int beta);

private:
    void AddMove(int from, int to, int flags);
    void AddPromotions(int from, int to, int flags);
    void BoostLineMove();
    void PickMove(int i);
    void UpdateLine(int p, TMove m);

    int FMailbox[120];
    int FMailboxIndex[64];
    bool FSlides[6];
    int FDirCount[6];
    int FDirections[6][8];
    int FCastleKeep[64];

    std::atomic<bool> FStopSearch {false};
    std::uint64_t FNodes = 0;
    int FScore = 0;
    std::function<void(const SearchInfo&)> FOnIteration;
    EngineMove FPv[MaxPly];
};

} // namespace dorvalex::engine::reference
