// The move generators: every pseudo-legal move, or the captures and promoting pushes only,
// stacked square by square from a8 to h1, each piece's rays in a fixed order, with their
// ordering scores. Legality is settled later by the move routine.
#include "EngineCore.h"
#include "SliderAttacks.h"

#include <algorithm>

namespace dorvalex::engine {

namespace {

enum TGeneration
{
    AllMoves,
    Captures,
    Evasions // all moves, noting those that may answer the check
};

// Writes the moves of one ply of one side onto the stack, with their ordering scores. The
// side and the kind of generation are template arguments, so that the pawn directions and
// the tests for quiet moves fold away.
template<int Side, int Kind>
class TGenerator
{
    static constexpr bool CapturesOnly = Kind == Captures;
    static constexpr bool NoteAnswers = Kind == Evasions;

public:
    TGenerator(const TEngineBoard& board, TMove* moves, std::int32_t* scores,
        const std::int32_t (*history)[64], int first, TBitboard evasions = 0, int* answers = nullptr,
        const TBitboard* safeSteps = nullptr)
        : FMoves(moves)
        , FScores(scores)
        , FHistory(history)
        , FPiece(board.Mailbox())
        , FEnd(first)
        , FOwn(board.Occupied(Side))
        , FTheirs(board.Occupied(Side ^ 1))
        , FAll(FOwn | FTheirs)
        , FEvasions(evasions)
        , FAnswers(answers)
        , FSafeSteps(safeSteps)
    { }

    // The number of moves noted as possible answers to the check, or PickEveryMove when there
    // were too many to note.
    int Answers() const { return int(FAnswerCount); }

    DORVALEX_FORCE_INLINE int Run(const TEngineBoard& board)
    {
        TBitboard pieces = FOwn;
        if (CapturesOnly) {
            // Pawns that can take something or push onto the last rank; the others are skipped.
            const TBitboard active = Side == Light
                ? ((FTheirs << 9) & NotFileA) | ((FTheirs << 7) & NotFileH) | ((~FAll << 8) & RowMask(1))
                : ((FTheirs >> 7) & NotFileA) | ((FTheirs >> 9) & NotFileH) | ((~FAll >> 8) & RowMask(6));
            pieces &= ~(board.Pieces(Side)[Pawn] & ~active);
        }
        for (; pieces; pieces &= pieces - 1) {
            const int i = LowestSquare(pieces);
            const int start = int(FEnd);
            switch (FPiece[i]) {
            case Pawn:
                PawnMoves(i);
                NoteMovesOntoTheLine(start, ~TBitboard(0));
                break;
            case Knight:
                Steps(i, KnightAttacks[i], Knight);
                NoteMovesOntoTheLine(start, KnightAttacks[i]);
                break;
            case Bishop:
                if (CapturesOnly) {
                    SliderCaptures(i, BishopAttacks(i, FAll) & FTheirs, Bishop);
                } else {
                    Ray<UpLeft>(i, Bishop);
                    Ray<UpRight>(i, Bishop);
                    Ray<DownLeft>(i, Bishop);
                    Ray<DownRight>(i, Bishop);
                }
                NoteMovesOntoTheLine(start, LineMasks[Diagonals][i]);
                break;
            case Rook:
                if (CapturesOnly) {
                    SliderCaptures(i, RookAttacks(i, FAll) & FTheirs, Rook);
                } else {
                    Ray<Up>(i, Rook);
                    Ray<Left>(i, Rook);
                    Ray<Right>(i, Rook);
                    Ray<Down>(i, Rook);
                }
                NoteMovesOntoTheLine(start, LineMasks[Straights][i]);
                break;
            case Queen:
                if (CapturesOnly) {
                    SliderCaptures(i, (BishopAttacks(i, FAll) | RookAttacks(i, FAll)) & FTheirs, Queen);
                } else {
                    Ray<UpLeft>(i, Queen);
                    Ray<Up>(i, Queen);
                    Ray<UpRight>(i, Queen);
                    Ray<Left>(i, Queen);
                    Ray<Right>(i, Queen);
                    Ray<DownLeft>(i, Queen);
                    Ray<Down>(i, Queen);
                    Ray<DownRight>(i, Queen);
                }
                NoteMovesOntoTheLine(start, LineMasks[Diagonals][i] | LineMasks[Straights][i]);
                break;
            case King:
                Steps(i, KingAttacks[i], King);
                NoteKingSteps(board, i, start);
                break;
            default:
                break;
            }
        }
        if (!CapturesOnly) {
            // Castlings are stacked on the rights alone; the move routine tests the rest.
            const int rights = board.Castling();
            if (Side == Light) {
                if (rights & 1)
                    Quiet(60, 62, FlagCastle);
                if (rights & 2)
                    Quiet(60, 58, FlagCastle);
            } else {
                if (rights & 4)
                    Quiet(4, 6, FlagCastle);
                if (rights & 8)
                    Quiet(4, 2, FlagCastle);
            }
        }
        // Castling never answers a check; en passant is left to the move routine.
        const int start = int(FEnd);
        EnPassant(board.EpSquare(), board.Pieces(Side)[Pawn]);
        if (NoteAnswers)
            for (int j = start; j < FEnd; ++j)
                Note(j);
        return int(FEnd);
    }

private:
    void Put(TMove m, std::int32_t score)
    {
        FMoves[FEnd] = m;
        FScores[FEnd] = score;
        ++FEnd;
    }

    void Note(int j)
    {
        if (FAnswerCount == TEngineCore::MaxEvasions)
            FAnswerCount = TEngineCore::PickEveryMove;
        if (FAnswerCount >= 0)
            FAnswers[FAnswerCount++] = j;
    }

    // A piece other than the king answers a check only by taking the checking piece or by
    // stepping between; reach holds every square the piece might go to.
    void NoteMovesOntoTheLine(int start, TBitboard reach)
    {
        if (!NoteAnswers || !(reach & FEvasions))
            return;
        for (int j = start; j < FEnd; ++j)
            if (FEvasions & Bit(MoveTo(FMoves[j])))
                Note(j);
    }

    // A king step answers the check unless the square is attacked once the king has left its
    // own. With two kings (an edited position) the move routine may test the other one, so
    // every step is noted.
    void NoteKingSteps(const TEngineBoard& board, int from, int start)
    {
        if (!NoteAnswers)
            return;
        const TBitboard kings = board.Pieces(Side)[King];
        const bool oneKing = !(kings & (kings - 1));
        const TBitboard occupied = FAll & ~Bit(from);
        for (int j = start; j < FEnd; ++j) {
            const int to = MoveTo(FMoves[j]);
            if (!oneKing
                || (FSafeSteps ? (*FSafeSteps & Bit(to)) != 0
                               : !board.IsAttackedThrough(to, Side ^ 1, occupied)))
                Note(j);
        }
    }

    // Quiet moves are scored by the history table (history heuristic).
    void Quiet(int from, int to, int flags) { Put(MakeMoveRecord(from, to, 0, flags), FHistory[from][to]); }

    // Captures by MVV/LVA: the most valuable victim first, then the least valuable attacker.
    // An en passant capture lands on an empty square and so scores above every other capture.
    void Capture(int from, int to, int flags, int mover)
    {
        Put(MakeMoveRecord(from, to, 0, flags), CaptureBase + 10 * FPiece[to] - mover);
    }

    // A pawn move onto the last rank becomes the four promotions, knight first.
    void PawnMove(int from, int to, int flags)
    {
        if (Side == Light ? to <= 7 : to >= 56) {
            for (int k = Knight; k <= Queen; ++k)
                Put(MakeMoveRecord(from, to, k, flags + FlagPromotion), CaptureBase + 10 * k);
        } else if (flags & FlagCapture) {
            Capture(from, to, flags, Pawn);
        } else {
            Quiet(from, to, flags);
        }
    }

    // A knight's or king's steps reach their squares in increasing order.
    void Steps(int from, TBitboard attacks, int mover)
    {
        TBitboard targets = attacks & (CapturesOnly ? FTheirs : ~FOwn);
        for (; targets; targets &= targets - 1) {
            const int to = LowestSquare(targets);
            if (CapturesOnly || (FTheirs & Bit(to)))
                Capture(from, to, FlagCapture, mover);
            else
                Quiet(from, to, 0);
        }
    }

    // A slider's captures in the order its rays are walked (the directions' own order), at
    // most one on each ray; a single one needs no sorting.
    void SliderCaptures(int from, TBitboard targets, int mover)
    {
        if (!targets)
            return;
        if (!(targets & (targets - 1))) {
            Capture(from, LowestSquare(targets), FlagCapture, mover);
            return;
        }
        for (int direction = UpLeft; direction <= DownRight; ++direction)
            if (const TBitboard onRay = targets & Rays[direction][from])
                Capture(from, LowestSquare(onRay), FlagCapture, mover);
    }

    // One ray of a sliding piece: the empty squares from near to far, then the opponent's
    // piece that ends it, if any.
    template<int Direction>
    DORVALEX_FORCE_INLINE void Ray(int from, int mover)
    {
        constexpr int step = SquareStep[Direction];
        const TBitboard blockers = Rays[Direction][from] & FAll;
        if (!blockers) {
            if (!CapturesOnly)
                QuietRun(from, step, RayLength[Direction][from]);
            return;
        }
        const int first = TowardsLower(Direction) ? HighestSquare(blockers) : LowestSquare(blockers);
        if (!CapturesOnly)
            QuietRun(from, step, Distance[from][first] - 1);
        if (FTheirs & Bit(first))
            Capture(from, first, FlagCapture, mover);
    }

    void QuietRun(int from, int step, int count)
    {
        const std::int32_t* history = FHistory[from];
        std::ptrdiff_t end = FEnd;
        for (int to = from + step; count > 0; --count, to += step) {
            FMoves[end] = MakeMoveRecord(from, to, 0, 0);
            FScores[end] = history[to];
            ++end;
        }
        FEnd = end;
    }

    // A pawn's captures, then its push (and double step), or only the push onto the last
    // rank when captures only are wanted.
    DORVALEX_FORCE_INLINE void PawnMoves(int i)
    {
        constexpr int forward = Side == Light ? -8 : 8;
        if (Side == Light ? i < 8 : i >= 56) // a pawn on its last rank (an edited position)
            return;
        const int file = i & 7;
        const int left = i + forward - 1, right = i + forward + 1;
        if (file != 0 && (FTheirs & Bit(left)))
            PawnMove(i, left, FlagPawn | FlagCapture);
        if (file != 7 && (FTheirs & Bit(right)))
            PawnMove(i, right, FlagPawn | FlagCapture);
        const int push = i + forward;
        if (FAll & Bit(push))
            return;
        if (!CapturesOnly) {
            PawnMove(i, push, FlagPawn);
            if ((Side == Light ? i >= 48 : i <= 15) && !(FAll & Bit(push + forward)))
                PawnMove(i, push + forward, FlagPawn | FlagDouble);
        } else if (Side == Light ? i <= 15 : i >= 48) {
            PawnMove(i, push, FlagPawn);
        }
    }

    // A pawn beside the square the opponent's pawn has just passed over may take it.
    void EnPassant(int e, TBitboard pawns)
    {
        if (e == -1)
            return;
        constexpr int flags = FlagPawn | FlagCapture | FlagEnPassant;
        if (Side == Light) {
            if ((e & 7) != 0 && (pawns & Bit(e + 7)))
                PawnMove(e + 7, e, flags);
            if ((e & 7) != 7 && (pawns & Bit(e + 9)))
                PawnMove(e + 9, e, flags);
        } else {
            if ((e & 7) != 0 && (pawns & Bit(e - 9)))
                PawnMove(e - 9, e, flags);
            if ((e & 7) != 7 && (pawns & Bit(e - 7)))
                PawnMove(e - 7, e, flags);
        }
    }

    TMove* const FMoves;
    std::int32_t* const FScores;
    const std::int32_t (*const FHistory)[64];
    const TPiece* const FPiece;
    // Counters of a type the stack's entries are not, so that writing an entry does not make
    // the compiler read them again.
    std::ptrdiff_t FEnd;
    const TBitboard FOwn, FTheirs, FAll;
    const TBitboard FEvasions;
    int* const FAnswers;
    const TBitboard* const FSafeSteps; // the king steps known to answer the check, if known
    std::ptrdiff_t FAnswerCount = 0;
};

} // namespace

void TEngineCore::GenerateMoves()
{
    const int p = Ply();
    const int end = SideToMove() == Light
        ? TGenerator<Light, AllMoves>(*this, FMoves, FMoveScores, FHistoryScore, FPlyFirst[p]).Run(*this)
        : TGenerator<Dark, AllMoves>(*this, FMoves, FMoveScores, FHistoryScore, FPlyFirst[p]).Run(*this);
    FPlyEnd[p] = FPlyFirst[p + 1] = end;
}

void TEngineCore::GenerateCaptures()
{
    const int p = Ply();
    const int end = SideToMove() == Light
        ? TGenerator<Light, Captures>(*this, FMoves, FMoveScores, FHistoryScore, FPlyFirst[p]).Run(*this)
        : TGenerator<Dark, Captures>(*this, FMoves, FMoveScores, FHistoryScore, FPlyFirst[p]).Run(*this);
    FPlyEnd[p] = FPlyFirst[p + 1] = end;
}

int TEngineCore::GenerateList(TMove* out, int limit, bool quiescent)
{
    int end;
    if (SideToMove() == Light)
        end = quiescent
            ? TGenerator<Light, Captures>(*this, FMoves, FMoveScores, FHistoryScore, 0).Run(*this)
            : TGenerator<Light, AllMoves>(*this, FMoves, FMoveScores, FHistoryScore, 0).Run(*this);
    else
        end = quiescent ? TGenerator<Dark, Captures>(*this, FMoves, FMoveScores, FHistoryScore, 0).Run(*this)
                        : TGenerator<Dark, AllMoves>(*this, FMoves, FMoveScores, FHistoryScore, 0).Run(*this);
    const int count = std::min(end, limit);
    std::copy(FMoves, FMoves + count, out);
    return count;
}

int TEngineCore::GenerateMovesInCheck(const TCheckInfo& check, int* answers, const TBitboard* safeSteps)
{
    const int p = Ply();
    int end, count;
    if (SideToMove() == Light) {
        TGenerator<Light, Evasions> generator(
            *this, FMoves, FMoveScores, FHistoryScore, FPlyFirst[p], check.evasions, answers, safeSteps);
        end = generator.Run(*this);
        count = generator.Answers();
    } else {
        TGenerator<Dark, Evasions> generator(
            *this, FMoves, FMoveScores, FHistoryScore, FPlyFirst[p], check.evasions, answers, safeSteps);
        end = generator.Run(*this);
        count = generator.Answers();
    }
    FPlyEnd[p] = FPlyFirst[p + 1] = end;
    return count;
}

} // namespace dorvalex::engine
