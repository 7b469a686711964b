#pragma once

#include "Bitboards.h"
#include "CpuDispatch.h"
#include "EngineTypes.h"
#include "SliderAttacks.h"

#include <atomic>
#include <cstdint>
#include <functional>

// For the few routines of the search's innermost loop that the compiler would leave out of line.
#if defined(_MSC_VER)
#define DORVALEX_HOT_INLINE __forceinline
#define DORVALEX_FORCE_INLINE
#elif defined(__GNUC__)
#define DORVALEX_HOT_INLINE inline __attribute__((always_inline))
#define DORVALEX_FORCE_INLINE __attribute__((always_inline))
#else
#define DORVALEX_HOT_INLINE inline
#define DORVALEX_FORCE_INLINE
#endif
// A test the search takes at every node and almost never passes (the stop flag).
#if defined(__GNUC__)
#define DORVALEX_RARELY(condition) __builtin_expect(!!(condition), 0)
#else
#define DORVALEX_RARELY(condition) (condition)
#endif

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

struct TUndo
{
    TMove move;
    std::int32_t captured; // piece code that stood on the destination, NoPiece when empty
    std::int32_t castling, epSquare, halfMoves;
    std::int32_t placement[2];
};

// The base of the ordering score of a capture or a promotion, to which what it takes or
// becomes is added.
inline constexpr int CaptureBase = 1000000;

// Castling rights that survive a move from or to each square.
inline constexpr std::int32_t CastleKeep[64] = {7, 15, 15, 15, 3, 15, 15, 11, //
    15, 15, 15, 15, 15, 15, 15, 15, //
    15, 15, 15, 15, 15, 15, 15, 15, //
    15, 15, 15, 15, 15, 15, 15, 15, //
    15, 15, 15, 15, 15, 15, 15, 15, //
    15, 15, 15, 15, 15, 15, 15, 15, //
    15, 15, 15, 15, 15, 15, 15, 15, //
    13, 15, 15, 15, 12, 15, 15, 14};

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
    bool MakeMove(TMove m) { return MakeMoveFor(m, nullptr); }
    void UnmakeMove();
    // What a search node knows of the check on its side's king, so that the move routine can
    // refuse most illegal moves without making them.
    struct TCheckInfo
    {
        bool inCheck;
        TBitboard evasions; // squares a piece other than the king may go to: all when not in check
    };
    TCheckInfo CheckInfo() const;
    bool MakeMoveFor(TMove m, const TCheckInfo* check);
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
    bool IsInCheck(int colour) const
    {
        const TBitboard kings = FPieces[colour][King];
        return kings && IsAttacked(LowestSquare(kings), colour ^ 1);
    }
    bool IsAttacked(int sq, int colour) const
    {
        return IsAttackedThrough(sq, colour, FOccupied[Light] | FOccupied[Dark]);
    }
    // The same with the sliding pieces' lines drawn through the given occupied squares.
    bool IsAttackedThrough(int sq, int colour, TBitboard occupied) const;
    TBitboard AttackersOf(int sq, int colour) const;

    // --- Move generation (MoveGeneration.cpp) ---
    DORVALEX_CPU_CLONES void GenerateMoves();
    DORVALEX_CPU_CLONES void GenerateCaptures();
    // GenerateMoves for a side in check, noting in stack order the moves the move routine may
    // accept (at most MaxEvasions); returns their number, or -1 when there are more.
    static constexpr int MaxEvasions = 32;
    DORVALEX_CPU_CLONES int GenerateMovesInCheck(
        const TCheckInfo& check, int* answers, const TBitboard* safeSteps = nullptr);
    // For a side with one king in check: sets the ply's bounds as the generator would, but
    // writes only the moves the move routine may accept, by score (their stack indices in
    // order); returns their number, or -1 when there are too many or one scores below 0.
    // Without settled, -1 also when two of them share a score: the whole list is needed.
    // With it, ties are kept and settled is the number of answers in front whose place in
    // the picking's order stands: the rest needs the whole list. Without countMoves the
    // ply's end is left at -1, to be counted later (EvasionGeneration.cpp).
    DORVALEX_CPU_CLONES int CountMovesInCheck(const TCheckInfo& check, int* order,
        TBitboard* safeSteps = nullptr, int* settled = nullptr, bool countMoves = true);
    // The number of moves GenerateMoves would stack for the side to move.
    DORVALEX_CPU_CLONES int CountMoves() const;
    // Puts the noted answers in the order PickMove would reach them; -1 when that order cannot
    // be told without picking (Search.cpp).
    DORVALEX_CPU_CLONES int OrderEvasions(int* order, int count);
    DORVALEX_CPU_CLONES int ReplayPicking(int* order, int count);
    // The moves of a node in check (Search.cpp); see there.
    struct TAnswerOrder
    {
        int count = -1; // answers in order[], or -1 when every move must be picked
        int settled = -1; // how many of them stand in their final order
        int noted = -1; // answers noted by the generator, not ordered yet
        TBitboard safeSteps = 0;
    };
    DORVALEX_CPU_CLONES TAnswerOrder MovesInCheck(const TCheckInfo& check, int* order, bool settleLater);
    void OrderNotedAnswers(int* order, TAnswerOrder& answers);
    void CountDeferredMoves();
    DORVALEX_CPU_CLONES int SettleAnswers(
        const TCheckInfo& check, int* order, int done, TAnswerOrder& answers);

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
    bool FPerftShort = false; // the last perft met a node whose moves did not fit

    static EngineMove ToEngineMove(TMove m);

    // Board square by square.
    TColour FColour[64];
    TPiece FPiece[64];
    std::int32_t FSide, FOpponent, FCastling, FEpSquare, FHalfMoves, FPly;
    // Move stack: the moves and, beside them, their ordering scores; per-ply bounds.
    TMove FMoves[MoveStackSize + MaxMovesPerPosition];
    std::int32_t FMoveScores[MoveStackSize + MaxMovesPerPosition];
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
    DORVALEX_CPU_CLONES bool MakeSpecialMove(TMove m, const TCheckInfo* check);
    DORVALEX_CPU_CLONES bool MakeSearchMove(TMove m, const TCheckInfo& check);
    void MakePlainMove(TMove m);
    bool FForesee = false;
    DORVALEX_CPU_CLONES int Search(int alpha, int beta, int depth);
    int SearchAllowedRootMoves(int depth);
    DORVALEX_CPU_CLONES int QSearch(int alpha, int beta, int knownScore);
    DORVALEX_CPU_CLONES int QSearchInCheck(int alpha, int beta, const TCheckInfo& check);
    template<bool InCheck>
    DORVALEX_FORCE_INLINE int QuiescenceMoves(
        int alpha, int beta, int ownScore, TCheckInfo check, int* order, TAnswerOrder answers);
    DORVALEX_CPU_CLONES void UnmakeSpecialMove();
    void PutPiece(int sq, int colour, int piece);
    void RemovePiece(int sq);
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

inline bool TEngineCore::IsAttackedThrough(int sq, int colour, TBitboard occupied) const
{
    const TBitboard(&pieces)[6] = FPieces[colour];
    if ((PawnAttackers[colour][sq] & pieces[Pawn]) || (KnightAttacks[sq] & pieces[Knight])
        || (KingAttacks[sq] & pieces[King]))
        return true;
    // A sliding piece on one of the square's lines attacks it when nothing stands between.
    TBitboard sliders = (LineMasks[Diagonals][sq] & (pieces[Bishop] | pieces[Queen]))
        | (LineMasks[Straights][sq] & (pieces[Rook] | pieces[Queen]));
    for (; sliders; sliders &= sliders - 1)
        if (!(Lines.between[sq][LowestSquare(sliders)] & occupied))
            return true;
    return false;
}

// The board changes of a move that touches only its two squares, without any test.
inline void TEngineCore::MakePlainMove(TMove m)
{
    const int flags = MoveFlags(m);
    const int from = MoveFrom(m), to = MoveTo(m);
    const int side = FSide, opponent = FOpponent;
    const int moving = FPiece[from], captured = FPiece[to];
    const TBitboard fromBit = Bit(from), toBit = Bit(to);
    const int p = FPly;
    TUndo& u = FUndo[p];
    u.move = m;
    u.captured = captured;
    u.castling = FCastling;
    u.epSquare = FEpSquare;
    u.halfMoves = FHalfMoves;
    u.placement[Light] = FPlacement[Light];
    u.placement[Dark] = FPlacement[Dark];
    FPly = p + 1;
    FCastling &= CastleKeep[from] & CastleKeep[to];
    FEpSquare = (flags & FlagDouble) ? (side == Light ? to + 8 : to - 8) : -1;
    FHalfMoves = (flags & (FlagCapture | FlagPawn)) ? 0 : FHalfMoves + 1;
    if (captured != NoPiece) {
        FPieces[opponent][captured] ^= toBit;
        FOccupied[opponent] ^= toBit;
        FPlacement[opponent] -= FSquareValue[opponent][captured][to];
    }
    FPieces[side][moving] ^= fromBit | toBit;
    FOccupied[side] ^= fromBit | toBit;
    FPlacement[side] += FSquareValue[side][moving][to] - FSquareValue[side][moving][from];
    FColour[to] = TColour(side);
    FPiece[to] = TPiece(moving);
    FColour[from] = NoColour;
    FPiece[from] = NoPiece;
    FSide = opponent;
    FOpponent = side;
}

// The move routine for the moves that touch only their two squares; the others go to
// MakeSpecialMove. A move that leaves the mover's king attacked is refused and changes nothing.
inline bool TEngineCore::MakeMoveFor(TMove m, const TCheckInfo* check)
{
    if (MoveFlags(m) & (FlagCastle | FlagEnPassant | FlagPromotion))
        return MakeSpecialMove(m, check);
    const int from = MoveFrom(m), to = MoveTo(m);
    const int moving = FPiece[from];
    // In check, a piece other than the king must take the checking piece or step between.
    if (check && moving != King && !(check->evasions & Bit(to)))
        return false;
    MakePlainMove(m);

    const int side = FOpponent, opponent = FSide; // the side that moved
    const TBitboard kings = FPieces[side][King];
    if (!kings)
        return true;
    const int king = LowestSquare(kings);
    bool exposed;
    if (check && moving != King) {
        // Any check is answered by now: only a sliding piece behind the square just left can
        // reach the king.
        const int direction = Lines.direction[king][from];
        exposed = false;
        if (direction >= 0) {
            const TBitboard(&theirs)[6] = FPieces[opponent];
            const TBitboard sliders = theirs[Queen] | (IsDiagonal(direction) ? theirs[Bishop] : theirs[Rook]);
            exposed = (Rays[direction][king] & sliders)
                && (RayAttacks(direction, king, FOccupied[Light] | FOccupied[Dark]) & sliders);
        }
    } else {
        exposed = IsAttacked(king, opponent);
    }
    if (exposed) {
        UnmakeMove();
        return false;
    }
    return true;
}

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
    const int side = FSide, opponent = FOpponent;
    const int moving = FPiece[from], captured = FPiece[to];
    const TBitboard fromBit = Bit(from), toBit = Bit(to);
    const TBitboard occupied = ((FOccupied[Light] | FOccupied[Dark]) & ~fromBit) | toBit;
    const TBitboard(&mine)[6] = FPieces[side];
    const TBitboard(&theirs)[6] = FPieces[opponent];

    // Would the move routine accept it? The same tests, on the board as it would be.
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
        int gain = FSquareValue[side][moving][to] - FSquareValue[side][moving][from];
        if (captured != NoPiece)
            gain += FSquareValue[opponent][captured][to];
        childScore = -(ownScore + gain);
        return Foreseen;
    }
    std::int32_t placement[2] = {FPlacement[Light], FPlacement[Dark]};
    placement[side] += FSquareValue[side][moving][to] - FSquareValue[side][moving][from];
    TBitboard pawns[2] = {FPieces[Light][Pawn], FPieces[Dark][Pawn]};
    TBitboard rooks[2] = {FPieces[Light][Rook], FPieces[Dark][Rook]};
    if (moving == Pawn)
        pawns[side] ^= fromBit | toBit;
    else if (moving == Rook)
        rooks[side] ^= fromBit | toBit;
    if (captured != NoPiece) {
        placement[opponent] -= FSquareValue[opponent][captured][to];
        if (captured == Pawn)
            pawns[opponent] ^= toBit;
        else if (captured == Rook)
            rooks[opponent] ^= toBit;
    }
    const int score = LightScore(placement, pawns, rooks);
    childScore = opponent == Light ? score : -score;
    return Foreseen;
}

inline void TEngineCore::UnmakeMove()
{
    const TUndo& u = FUndo[FPly - 1];
    const TMove m = u.move;
    if (MoveFlags(m) & (FlagCastle | FlagEnPassant | FlagPromotion)) {
        UnmakeSpecialMove();
        return;
    }
    const int side = FOpponent, opponent = FSide; // the side that moved
    FSide = side;
    FOpponent = opponent;
    --FPly;
    const int from = MoveFrom(m), to = MoveTo(m);
    const int moving = FPiece[to], captured = u.captured;
    const TBitboard fromBit = Bit(from), toBit = Bit(to);
    FPieces[side][moving] ^= fromBit | toBit;
    FOccupied[side] ^= fromBit | toBit;
    FColour[from] = TColour(side);
    FPiece[from] = TPiece(moving);
    if (captured != NoPiece) {
        FPieces[opponent][captured] ^= toBit;
        FOccupied[opponent] ^= toBit;
        FColour[to] = TColour(opponent);
        FPiece[to] = TPiece(captured);
    } else {
        FColour[to] = NoColour;
        FPiece[to] = NoPiece;
    }
    FCastling = u.castling;
    FEpSquare = u.epSquare;
    FHalfMoves = u.halfMoves;
    FPlacement[Light] = u.placement[Light];
    FPlacement[Dark] = u.placement[Dark];
}

inline TBitboard TEngineCore::AttackersOf(int sq, int colour) const
{
    const TBitboard(&pieces)[6] = FPieces[colour];
    TBitboard attackers = (PawnAttackers[colour][sq] & pieces[Pawn]) | (KnightAttacks[sq] & pieces[Knight])
        | (KingAttacks[sq] & pieces[King]);
    const TBitboard diagonal = pieces[Bishop] | pieces[Queen], straight = pieces[Rook] | pieces[Queen];
    const TBitboard all = FOccupied[Light] | FOccupied[Dark];
    if (LineMasks[Diagonals][sq] & diagonal)
        attackers |= BishopAttacks(sq, all) & diagonal;
    if (LineMasks[Straights][sq] & straight)
        attackers |= RookAttacks(sq, all) & straight;
    return attackers;
}

inline TEngineCore::TCheckInfo TEngineCore::CheckInfo() const
{
    const TBitboard kings = FPieces[FSide][King];
    if (!kings)
        return {false, ~TBitboard(0)};
    const int king = LowestSquare(kings);
    const TBitboard checkers = AttackersOf(king, FOpponent);
    if (!checkers)
        return {false, ~TBitboard(0)};
    if (checkers & (checkers - 1)) // a double check: only the king may move
        return {true, 0};
    const int checker = LowestSquare(checkers);
    return {true, Lines.between[king][checker] | checkers};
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
    const TBitboard pawns[2] = {FPieces[Light][Pawn], FPieces[Dark][Pawn]};
    const TBitboard rooks[2] = {FPieces[Light][Rook], FPieces[Dark][Rook]};
    const int score = LightScore(FPlacement, pawns, rooks);
    return FSide == Light ? score : -score;
}

} // namespace dorvalex::engine
