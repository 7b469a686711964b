#pragma once

#include "Bitboards.h"
#include "EngineTypes.h"

#include <atomic>
#include <cstdint>
#include <functional>

namespace dorvalex::engine {

// Colour and piece codes of the engine board.
enum TColour : std::uint8_t
{
    Light = 0,
    Dark = 1,
    NoColour = 6
};
enum TPiece : std::uint8_t
{
    Pawn = 0,
    Knight = 1,
    Bishop = 2,
    Rook = 3,
    Queen = 4,
    King = 5,
    NoPiece = 6
};

// Flag bits of a move record.
enum TMoveFlag : std::uint8_t
{
    FlagCapture = 1,
    FlagCastle = 2,
    FlagEnPassant = 4,
    FlagDouble = 8,
    FlagPawn = 16,
    FlagPromotion = 32,
};

// A move record: four bytes, from square, to square, promotion piece, flags.
using TMove = std::uint32_t;
constexpr TMove MakeMoveRecord(int from, int to, int promotion, int flags)
{
    return TMove(from) | TMove(to) << 8 | TMove(promotion) << 16 | TMove(flags) << 24;
}
constexpr int MoveFrom(TMove m)
{
    return int(m & 0xff);
}
constexpr int MoveTo(TMove m)
{
    return int(m >> 8 & 0xff);
}
constexpr int MovePromotion(TMove m)
{
    return int(m >> 16 & 0xff);
}
constexpr int MoveFlags(TMove m)
{
    return int(m >> 24);
}
constexpr TMove MoveSquares(TMove m)
{
    return m & 0xffff;
}

struct TMoveEntry
{
    TMove move;
    std::int32_t score;
};

struct TUndo
{
    TMove move;
    std::int32_t captured; // piece code that stood on the destination, NoPiece when empty
    std::int32_t castling, epSquare, halfMoves;
    std::int32_t placement[2];
};

// The engine's board, move generators, move routine, evaluation and search in one object of
// fixed size: nothing is allocated while it searches. Squares are numbered 0 (a8) to 63 (h1).
// The board is kept twice: square by square (FColour, FPiece) and as sets of squares per
// colour and piece, so that attacks and captures are found without scanning the board.
class TEngineCore
{
public:
    static constexpr int MaxPly = 64;
    static constexpr int MoveStackSize = 4096;
    // No position yields more moves than this (64 pieces with 27 moves each, castlings, en
    // passant): the stack has that much room past its end, so a generation never overruns.
    static constexpr int MaxMovesPerPosition = 64 * 27 + 4;
    static constexpr int Infinity = 10000;

    TEngineCore();

    // --- Board (EngineBoard.cpp) ---
    void LoadPosition(const char* placement64, bool whiteToMove, unsigned castlingBits, int enPassant);
    bool MakeMove(TMove m);
    void UnmakeMove();
    bool IsInCheck(int colour) const
    {
        const TBitboard kings = FPieces[colour][King];
        return kings && IsAttacked(LowestSquare(kings), colour ^ 1);
    }
    bool IsAttacked(int sq, int colour) const;

    // --- Move generation (MoveGeneration.cpp) ---
    void GenerateMoves();
    void GenerateCaptures();

    // --- Evaluation (Evaluation.cpp) ---
    void PrepareTables();
    int Evaluate();

    // --- Search (Search.cpp) ---
    void Think(int searchDepth);
    int AlphaBeta(int alpha, int beta, int depth);
    int Quiescence(int alpha, int beta);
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
    std::uint64_t PerftFromHere(int depth);

    static EngineMove ToEngineMove(TMove m);

    // Board square by square.
    std::uint8_t FColour[64];
    std::uint8_t FPiece[64];
    std::int32_t FSide, FOpponent, FCastling, FEpSquare, FHalfMoves, FPly;
    // Move stack and per-ply bounds.
    TMoveEntry FMoves[MoveStackSize + MaxMovesPerPosition];
    std::int32_t FPlyFirst[MaxPly];
    std::int32_t FPlyEnd[MaxPly];
    TUndo FUndo[MaxPly];
    std::int32_t FHistoryScore[64][64];
    // Principal variations, one row per ply.
    TMove FLine[MaxPly][MaxPly];
    std::int32_t FLineLength[MaxPly];
    bool FFollowLine = false;
    // Material and placement of each piece for the current search, by colour, piece, square.
    std::int32_t FSquareValue[2][6][64];

    // Board as sets of squares.
    TBitboard FPieces[2][6];
    TBitboard FOccupied[2];
    // Sum of FSquareValue over each colour's pieces, kept up to date by the move routine.
    std::int32_t FPlacement[2];

private:
    void PutPiece(int sq, int colour, int piece);
    void RemovePiece(int sq);
    void AddSliderMoves(int from, int direction, TBitboard own, TBitboard all);
    void AddPawnMoves(int from, TBitboard all, bool capturesOnly);
    void AddEnPassant();
    void AddMove(int from, int to, int flags);
    void AddPromotions(int from, int to, int flags);
    void BoostLineMove();
    void PickMove(int i);
    void UpdateLine(int p, TMove m);
    int PawnStructure(int& lightFiles, int& darkFiles);

    // Pawn-structure results of this search, by pawn placement.
    struct TPawnEntry
    {
        TBitboard light, dark;
        std::uint32_t stamp;
        std::int32_t score; // Light's pawn terms minus Dark's
        std::uint8_t files[2]; // files holding a pawn of each colour, bit per file
    };
    static constexpr int PawnCacheSize = 4096;
    TPawnEntry FPawnCache[PawnCacheSize];
    std::uint32_t FSearchStamp = 0;

    std::atomic<bool> FStopSearch {false};
    std::uint64_t FNodes = 0;
    int FScore = 0;
    std::function<void(const SearchInfo&)> FOnIteration;
    EngineMove FPv[MaxPly];
};

inline bool TEngineCore::IsAttacked(int sq, int colour) const
{
    const TBitboard(&pieces)[6] = FPieces[colour];
    if ((PawnAttackers[colour][sq] & pieces[Pawn]) || (KnightAttacks[sq] & pieces[Knight])
        || (KingAttacks[sq] & pieces[King]))
        return true;
    const TBitboard all = FOccupied[Light] | FOccupied[Dark];
    const TBitboard diagonal = pieces[Bishop] | pieces[Queen];
    if (diagonal & (Rays[UpLeft][sq] | Rays[UpRight][sq] | Rays[DownLeft][sq] | Rays[DownRight][sq])) {
        if ((RayAttacks(UpLeft, sq, all) | RayAttacks(UpRight, sq, all) | RayAttacks(DownLeft, sq, all)
                | RayAttacks(DownRight, sq, all))
            & diagonal)
            return true;
    }
    const TBitboard straight = pieces[Rook] | pieces[Queen];
    if (straight & (Rays[Up][sq] | Rays[Left][sq] | Rays[Right][sq] | Rays[Down][sq])) {
        if ((RayAttacks(Up, sq, all) | RayAttacks(Left, sq, all) | RayAttacks(Right, sq, all)
                | RayAttacks(Down, sq, all))
            & straight)
            return true;
    }
    return false;
}

} // namespace dorvalex::engine
