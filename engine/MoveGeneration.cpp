// The move generators: every pseudo-legal move, or the captures and promoting pushes only,
// stacked square by square from a8 to h1, each piece's rays in a fixed order, with their
// ordering scores. Legality is settled later by the move routine.
#include "EngineCore.h"

namespace dorvalex::engine {

namespace {

constexpr int CaptureBase = 1000000;

constexpr TBitboard NotFileA = ~FileMask(0), NotFileH = ~FileMask(7);

// Writes the moves of one ply of one side onto the stack, with their ordering scores. The
// side and the kind of generation are template arguments, so that the pawn directions and
// the tests for quiet moves fold away.
template<int Side, bool CapturesOnly>
class TGenerator
{
public:
    explicit TGenerator(TEngineCore& core, int first)
        : FMoves(core.FMoves)
        , FScores(core.FMoveScores)
        , FHistory(core.FHistoryScore)
        , FPiece(core.FPiece)
        , FEnd(first)
        , FOwn(core.FOccupied[Side])
        , FTheirs(core.FOccupied[Side ^ 1])
        , FAll(FOwn | FTheirs)
    { }

    int Run(const TEngineCore& core)
    {
        TBitboard pieces = FOwn;
        if (CapturesOnly) {
            // Pawns that can take something or push onto the last rank; the others are skipped.
            const TBitboard active = Side == Light
                ? ((FTheirs << 9) & NotFileA) | ((FTheirs << 7) & NotFileH) | ((~FAll << 8) & RowMask(1))
                : ((FTheirs >> 7) & NotFileA) | ((FTheirs >> 9) & NotFileH) | ((~FAll >> 8) & RowMask(6));
            pieces &= ~(core.FPieces[Side][Pawn] & ~active);
        }
        for (; pieces; pieces &= pieces - 1) {
            const int i = LowestSquare(pieces);
            switch (FPiece[i]) {
            case Pawn:
                PawnMoves(i);
                break;
            case Knight:
                Steps(i, KnightAttacks[i], Knight);
                break;
            case Bishop:
                if (!CapturesOnly || (LineMasks[Diagonals][i] & FTheirs)) {
                    Ray<UpLeft>(i, Bishop);
                    Ray<UpRight>(i, Bishop);
                    Ray<DownLeft>(i, Bishop);
                    Ray<DownRight>(i, Bishop);
                }
                break;
            case Rook:
                if (!CapturesOnly || (LineMasks[Straights][i] & FTheirs)) {
                    Ray<Up>(i, Rook);
                    Ray<Left>(i, Rook);
                    Ray<Right>(i, Rook);
                    Ray<Down>(i, Rook);
                }
                break;
            case Queen:
                if (!CapturesOnly || ((LineMasks[Diagonals][i] | LineMasks[Straights][i]) & FTheirs)) {
                    Ray<UpLeft>(i, Queen);
                    Ray<Up>(i, Queen);
                    Ray<UpRight>(i, Queen);
                    Ray<Left>(i, Queen);
                    Ray<Right>(i, Queen);
                    Ray<DownLeft>(i, Queen);
                    Ray<Down>(i, Queen);
                    Ray<DownRight>(i, Queen);
                }
                break;
            case King:
                Steps(i, KingAttacks[i], King);
                break;
            default:
                break;
            }
        }
        if (!CapturesOnly) {
            // Castlings are stacked on the rights alone; the move routine tests the rest.
            const int rights = core.FCastling;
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
        EnPassant(core.FEpSquare, core.FPieces[Side][Pawn]);
        return FEnd;
    }

private:
    void Put(TMove m, std::int32_t score)
    {
        FMoves[FEnd] = m;
        FScores[FEnd] = score;
        ++FEnd;
    }

    // Quiet moves are scored by the history table.
    void Quiet(int from, int to, int flags) { Put(MakeMoveRecord(from, to, 0, flags), FHistory[from][to]); }

    // Captures: the most valuable victim first, then the least valuable attacker. An en
    // passant capture lands on an empty square and so scores above every other capture.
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

    // One ray of a sliding piece: the empty squares from near to far, then the opponent's
    // piece that ends it, if any.
    template<int Direction>
    void Ray(int from, int mover)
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
        int end = FEnd;
        for (int to = from + step; count > 0; --count, to += step) {
            FMoves[end] = MakeMoveRecord(from, to, 0, 0);
            FScores[end] = history[to];
            ++end;
        }
        FEnd = end;
    }

    // A pawn's captures, then its push (and double step), or only the push onto the last
    // rank when captures only are wanted.
    void PawnMoves(int i)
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
    const std::uint8_t* const FPiece;
    int FEnd;
    const TBitboard FOwn, FTheirs, FAll;
};

} // namespace

void TEngineCore::GenerateMoves()
{
    const int p = FPly;
    const int end = FSide == Light ? TGenerator<Light, false>(*this, FPlyFirst[p]).Run(*this)
                                   : TGenerator<Dark, false>(*this, FPlyFirst[p]).Run(*this);
    FPlyEnd[p] = FPlyFirst[p + 1] = end;
}

void TEngineCore::GenerateCaptures()
{
    const int p = FPly;
    const int end = FSide == Light ? TGenerator<Light, true>(*this, FPlyFirst[p]).Run(*this)
                                   : TGenerator<Dark, true>(*this, FPlyFirst[p]).Run(*this);
    FPlyEnd[p] = FPlyFirst[p + 1] = end;
}

} // namespace dorvalex::engine
