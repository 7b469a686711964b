#pragma once

#include "EngineBoard.h"

#include <atomic>
#include <cstdint>
#include <functional>

namespace dorvalex::engine {

// The base of the ordering score of a capture or a promotion, to which what it takes or
// becomes is added.
inline constexpr int CaptureBase = 1000000;

// The engine's move generators, evaluation and search over its board, in one object of
// fixed size: nothing is allocated while it searches.
class TEngineCore : public TEngineBoard
{
public:
    static constexpr int MoveStackSize = 4096;
    // No position yields more moves than this (64 pieces with 27 moves each, castlings, en
    // passant): the stack has that much room past its end, so a generation never overruns.
    static constexpr int MaxMovesPerPosition = 64 * 27 + 4;
    static constexpr int Infinity = 10000;

    TEngineCore();

    // The position loaded, or reached, becomes the root of the next generation or search.
    void MakeRoot()
    {
        TEngineBoard::MakeRoot();
        FPlyFirst[0] = 0;
    }

    // A node's first steps foreseen from its parent, without making the move (the search's
    // shortcut for the many nodes that stand pat at once). Valid when Foreseeable() held at
    // the root: each side has one king and the side not to move is not in check.
    enum TForecast
    {
        Refused, // the move routine would refuse the move
        Unforeseen, // a special move, or one that gives check: make it and see
        Foreseen // accepted, no check after it; childScore is the static score after it
    };
    static constexpr int UnknownScore = -2147483647 - 1;
    TForecast Forecast(TMove m, const TCheckInfo& check, int& ownScore, int& childScore);
    bool Foreseeable() const;

    // --- Move generation (MoveGeneration.cpp, EvasionGeneration.cpp) ---
    DORVALEX_CPU_CLONES void GenerateMoves();
    DORVALEX_CPU_CLONES void GenerateCaptures();
    // What the routines that note or order the answers to a check return when those answers
    // cannot be put in the picking's order (too many, two of equal score, one below 0): every
    // move must then be picked.
    static constexpr int PickEveryMove = -1;
    // GenerateMoves for a side in check, noting in stack order the moves the move routine may
    // accept (at most MaxEvasions); returns their number, or PickEveryMove when there are more.
    static constexpr int MaxEvasions = 32;
    DORVALEX_CPU_CLONES int GenerateMovesInCheck(
        const TCheckInfo& check, int* answers, const TBitboard* safeSteps = nullptr);
    // For a side with one king in check: sets the ply's bounds as the generator would, but
    // writes only the moves the move routine may accept, by score (their stack indices in
    // order); returns their number, or PickEveryMove when there are too many or one scores
    // below 0. Without settled, PickEveryMove also when two of them share a score. With it,
    // ties are kept and settled is the number of answers in front whose place in the
    // picking's order stands: the rest needs the whole list. Without countMoves the ply's
    // end is left at MovesNotCounted, to be counted before a child is made.
    static constexpr int MovesNotCounted = -1;
    DORVALEX_CPU_CLONES int CountMovesInCheck(const TCheckInfo& check, int* order,
        TBitboard* safeSteps = nullptr, int* settled = nullptr, bool countMoves = true);
    // Every pseudo-legal move of the side to move, or with quiescent the quiescence set
    // (captures, en passant, promoting pushes), copied to out (room for limit moves), for a
    // search that keeps its own move lists. The stack's first entries serve as scratch, so no
    // list of this object's own search survives it. Returns how many were copied.
    int GenerateList(TMove* out, int limit, bool quiescent);
    // The number of moves GenerateMoves would stack for the side to move.
    DORVALEX_CPU_CLONES int CountMoves() const;

    // --- Move ordering (MoveOrdering.h, MoveOrdering.cpp; the contract is there) ---
    // How far the order of a node's moves is known.
    enum class TAnswerState : std::uint8_t
    {
        PickAll, // not in check, or the answers' order cannot be told: every move is picked
        Noted, // count answers noted by the generator in order[], not ordered yet
        Ordered // count answers in order[] in the picking's order, the first settled for sure
    };
    struct TAnswerOrder
    {
        TAnswerState state = TAnswerState::PickAll;
        int count = 0;
        int settled = 0;
        TBitboard safeSteps = 0; // the king steps known to answer the check
        void Note(int noted)
        {
            if (noted != PickEveryMove) {
                state = TAnswerState::Noted;
                count = noted;
            }
        }
        void PickAll()
        {
            state = TAnswerState::PickAll;
            count = 0;
            settled = 0;
        }
    };
    DORVALEX_CPU_CLONES TAnswerOrder MovesInCheck(const TCheckInfo& check, int* order, bool settleLater);
    void OrderNotedAnswers(int* order, TAnswerOrder& answers);
    // Where the search goes on once it reaches the first of the answers that share a score.
    DORVALEX_CPU_CLONES int SettleAnswers(
        const TCheckInfo& check, int* order, int done, TAnswerOrder& answers);
    // Puts the noted answers in the order PickMove would reach them, or returns PickEveryMove.
    DORVALEX_CPU_CLONES int OrderEvasions(int* order, int count);
    DORVALEX_CPU_CLONES int ReplayPicking(int* order, int count);
    void CountDeferredMoves();

    // --- Evaluation (Evaluation.cpp) ---
    void PrepareTables();
    int Evaluate();

    // --- Search (Search.cpp) ---
    void Think(int searchDepth);
    // Only the root moves with these squares are searched (every promotion of an allowed
    // pair); an empty list lifts the restriction. When none of them is legal, BestMove() is
    // the empty move.
    void SetRootMoves(const EngineMove* moves, int count);
    DORVALEX_CPU_CLONES int AlphaBeta(int alpha, int beta, int depth);
    DORVALEX_CPU_CLONES int Quiescence(int alpha, int beta);
    void RequestStop() { FStopSearch.store(true, std::memory_order_relaxed); }
    void ClearStop() { FStopSearch.store(false, std::memory_order_relaxed); }
    bool StopRequested() const { return FStopSearch.load(std::memory_order_relaxed); }
    EngineMove BestMove() const;
    // Deepest iteration that ran to its end in the last search (0: none), and its best move.
    int CompletedDepth() const { return FCompletedDepth; }
    EngineMove CompletedMove() const { return FCompletedMove ? ToEngineMove(FCompletedMove) : EngineMove {}; }
    // The restriction of SetRootMoves lets this root move be played.
    bool RootMoveAllowed(const EngineMove& m) const
    {
        return !FRootRestricted || FRootAllowed[m.from - 1][m.to - 1];
    }
    int Score() const { return FScore; }
    std::uint64_t Nodes() const { return FNodes; }
    void SetIterationCallback(std::function<void(const SearchInfo&)> callback)
    {
        FOnIteration = std::move(callback);
    }
    DORVALEX_CPU_CLONES std::uint64_t PerftFromHere(int depth);
    bool PerftShort() const { return FPerftShort; } // the last count met a node whose moves did not fit
    void ClearPerftShort() { FPerftShort = false; }

    // The moves generated for the current ply, in stack order, with their ordering scores.
    int FirstMove() const { return FPlyFirst[Ply()]; }
    int EndOfMoves() const { return FPlyEnd[Ply()]; }
    TMove MoveAt(int i) const { return FMoves[i]; }

    static EngineMove ToEngineMove(TMove m);

private:
    friend class test::TEngineProbe;

    // Move stack: the moves and, beside them, their ordering scores; per-ply bounds.
    TMove FMoves[MoveStackSize + MaxMovesPerPosition];
    std::int32_t FMoveScores[MoveStackSize + MaxMovesPerPosition];
    std::int32_t FPlyFirst[MaxPly];
    std::int32_t FPlyEnd[MaxPly];
    std::int32_t FHistoryScore[64][64];
    // Principal variations, one row per ply.
    TMove FLine[MaxPly][MaxPly];
    std::int32_t FLineLength[MaxPly];
    bool FFollowLine = false;
    bool FPerftShort = false;

    bool FForesee = false;
    DORVALEX_CPU_CLONES int Search(int alpha, int beta, int depth);
    int SearchAllowedRootMoves(int depth);
    DORVALEX_CPU_CLONES int QSearch(int alpha, int beta, int knownScore);
    DORVALEX_CPU_CLONES int QSearchInCheck(int alpha, int beta, const TCheckInfo& check);
    template<bool InCheck>
    DORVALEX_FORCE_INLINE int QuiescenceMoves(
        int alpha, int beta, int ownScore, TCheckInfo check, int* order, TAnswerOrder answers);
    // A node's bounds and what it knows while its moves are tried.
    struct TNode
    {
        int alpha, beta, depth;
        int ownScore; // its static score, UnknownScore until needed
        bool foresee; // its children's first steps may be foreseen (Forecast)
        bool anyLegal;
    };
    template<bool Quiescent, bool Answers>
    DORVALEX_FORCE_INLINE bool TryMoves(
        TNode& node, const TCheckInfo& check, int* order, TAnswerOrder& answers);
    void BoostLineMove();
    TMove PickMove(int i);
    void UpdateLine(int p, TMove m);
    // Pawn-structure results of this search, by pawn placement.
    struct TPawnEntry
    {
        TBitboard light, dark;
        TBitboard noOwnPawn[2]; // the files without a pawn of that colour
        std::int32_t score; // Light's pawn terms minus Dark's
        std::uint32_t stamp;
    };
    const TPawnEntry& PawnEntryFor(TBitboard light, TBitboard dark);
    DORVALEX_CPU_CLONES void FillPawnEntry(TPawnEntry& entry, TBitboard light, TBitboard dark);
    int LightScore(
        const std::int32_t (&placement)[2], const TBitboard (&pawns)[2], const TBitboard (&rooks)[2]);
    static constexpr int PawnCacheSize = 4096;
    TPawnEntry FPawnCache[PawnCacheSize];
    std::uint32_t FSearchStamp = 0;

    std::atomic<bool> FStopSearch {false};
    std::uint64_t FNodes = 0;
    int FScore = 0;
    int FCompletedDepth = 0;
    TMove FCompletedMove = 0;
    std::function<void(const SearchInfo&)> FOnIteration;
    EngineMove FPv[MaxPly];
    // The root moves a restricted search may play, by from and to square.
    bool FRootRestricted = false;
    bool FRootMoveFound = true;
    bool FRootAllowed[64][64] = {};
};

// What the move routine would make of a move and what the node after it would find first,
// told from the board before the move. It needs a root where each side has one king and the
// side not to move is not in check (FForesee): then no move ever leaves a check on the side
// that made it, so a check after a plain move comes from the piece moved or from a line
// opened through the square it left. ownScore is the static score of this node for the side
// to move, or UnknownScore until it is needed.
DORVALEX_HOT_INLINE TEngineCore::TForecast TEngineCore::Forecast(
    TMove m, const TCheckInfo& check, int& ownScore, int& childScore)
{
    if (MoveFlags(m) & (FlagCastle | FlagEnPassant | FlagPromotion))
        return Unforeseen;
    const int from = MoveFrom(m), to = MoveTo(m);
    const int side = SideToMove(), opponent = Opponent();
    const int moving = PieceOn(from), captured = PieceOn(to);
    const TBitboard fromBit = Bit(from), toBit = Bit(to);
    const TBitboard occupied = (AllPieces() & ~fromBit) | toBit;
    const TBitboard(&mine)[6] = Pieces(side);
    const TBitboard(&theirs)[6] = Pieces(opponent);

    // Would the move routine accept it? The same tests, on the board as it would be. Kept
    // apart from the move routine's: one helper for the line tests of both cost 0.6 % more
    // instructions in the bench.
    if (moving == King) {
        // A piece on the destination does not attack it.
        if (IsAttackedThrough(to, opponent, occupied))
            return Refused;
    } else {
        if (!(check.evasions & toBit))
            return Refused;
        const int king = LowestSquare(mine[King]);
        const int direction = Lines.direction[king][from];
        if (direction >= 0) {
            const TBitboard sliders
                = (theirs[Queen] | (IsDiagonal(direction) ? theirs[Bishop] : theirs[Rook])) & ~toBit;
            if ((Rays[direction][king] & sliders) && (RayAttacks(direction, king, occupied) & sliders))
                return Refused;
        }
    }

    // Would the opponent be in check?
    const int theirKing = LowestSquare(theirs[King]);
    bool givesCheck;
    switch (moving) {
    case Pawn:
        givesCheck = (PawnAttackers[side][theirKing] & toBit) != 0;
        break;
    case Knight:
        givesCheck = (KnightAttacks[theirKing] & toBit) != 0;
        break;
    case King:
        givesCheck = (KingAttacks[theirKing] & toBit) != 0;
        break;
    default: {
        const int direction = Lines.direction[theirKing][to];
        givesCheck = direction >= 0 && (moving == Queen || IsDiagonal(direction) == (moving == Bishop))
            && !(Lines.between[theirKing][to] & occupied);
        break;
    }
    }
    if (!givesCheck) {
        const int direction = Lines.direction[theirKing][from];
        if (direction >= 0) {
            const int kind = IsDiagonal(direction) ? Bishop : Rook;
            TBitboard sliders = mine[Queen] | mine[kind];
            if (moving == Queen || moving == kind)
                sliders ^= fromBit | toBit;
            givesCheck = (Rays[direction][theirKing] & sliders)
                && (RayAttacks(direction, theirKing, occupied) & sliders);
        }
    }
    if (givesCheck)
        return Unforeseen;

    // Its static score, from the opponent's side. Unless a pawn or a rook moves or is taken,
    // the pawn and rook terms stay as they are and only the placement sums change.
    if (moving != Pawn && moving != Rook && captured != Pawn && captured != Rook) {
        if (ownScore == UnknownScore)
            ownScore = Evaluate();
        int gain = SquareValue(side, moving, to) - SquareValue(side, moving, from);
        if (captured != NoPiece)
            gain += SquareValue(opponent, captured, to);
        childScore = -(ownScore + gain);
        return Foreseen;
    }
    std::int32_t placement[2] = {Placement()[Light], Placement()[Dark]};
    placement[side] += SquareValue(side, moving, to) - SquareValue(side, moving, from);
    TBitboard pawns[2] = {Pieces(Light)[Pawn], Pieces(Dark)[Pawn]};
    TBitboard rooks[2] = {Pieces(Light)[Rook], Pieces(Dark)[Rook]};
    if (moving == Pawn)
        pawns[side] ^= fromBit | toBit;
    else if (moving == Rook)
        rooks[side] ^= fromBit | toBit;
    if (captured != NoPiece) {
        placement[opponent] -= SquareValue(opponent, captured, to);
        if (captured == Pawn)
            pawns[opponent] ^= toBit;
        else if (captured == Rook)
            rooks[opponent] ^= toBit;
    }
    const int score = LightScore(placement, pawns, rooks);
    childScore = opponent == Light ? score : -score;
    return Foreseen;
}

// The pawn terms of both colours for the given pawns, from the cache when it has them.
inline const TEngineCore::TPawnEntry& TEngineCore::PawnEntryFor(TBitboard light, TBitboard dark)
{
    TPawnEntry& entry = FPawnCache[((light * 0x9E3779B97F4A7C15ULL) ^ (dark * 0xC2B2AE3D27D4EB4FULL)) >> 52];
    if (entry.stamp != FSearchStamp || entry.light != light || entry.dark != dark)
        FillPawnEntry(entry, light, dark);
    return entry;
}

// Light's score minus Dark's for the given placement sums, pawns and rooks: placement, pawn
// terms and rook files.
inline int TEngineCore::LightScore(
    const std::int32_t (&placement)[2], const TBitboard (&pawns)[2], const TBitboard (&rooks)[2])
{
    const TPawnEntry& entry = PawnEntryFor(pawns[Light], pawns[Dark]);
    int score = placement[Light] - placement[Dark] + entry.score;
    // A rook on a file without a pawn of its own gains 10, and 5 more when the file has none
    // at all.
    const TBitboard noPawn = entry.noOwnPawn[Light] & entry.noOwnPawn[Dark];
    const TBitboard lightRooks = rooks[Light] & entry.noOwnPawn[Light];
    const TBitboard darkRooks = rooks[Dark] & entry.noOwnPawn[Dark];
    if (lightRooks)
        score += 10 * CountFewSquares(lightRooks) + 5 * CountFewSquares(lightRooks & noPawn);
    if (darkRooks)
        score -= 10 * CountFewSquares(darkRooks) + 5 * CountFewSquares(darkRooks & noPawn);
    return score;
}

// The static score for the side to move.
inline int TEngineCore::Evaluate()
{
    const TBitboard pawns[2] = {Pieces(Light)[Pawn], Pieces(Dark)[Pawn]};
    const TBitboard rooks[2] = {Pieces(Light)[Rook], Pieces(Dark)[Rook]};
    const int score = LightScore(Placement(), pawns, rooks);
    return SideToMove() == Light ? score : -score;
}

} // namespace dorvalex::engine
