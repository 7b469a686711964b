// The move generators: every pseudo-legal move, or the captures and promoting pushes only,
// stacked square by square from a8 to h1, each piece's rays in a fixed order, with their
// ordering scores. Legality is settled later by the move routine.
#include "EngineCore.h"

namespace dorvalex::engine {

namespace {

constexpr int CaptureBase = 1000000;

// Ray directions of the sliding pieces, in the order they are walked.
constexpr int BishopDirections[4] = {UpLeft, UpRight, DownLeft, DownRight};
constexpr int RookDirections[4] = {Up, Left, Right, Down};

constexpr TBitboard NotFileA = ~FileMask(0), NotFileH = ~FileMask(7);

// Writes the moves of one ply onto the stack, with their ordering scores.
class TMoveWriter
{
public:
    TMoveWriter(TEngineCore& core, int first)
        : FMoves(core.FMoves)
        , FScores(core.FMoveScores)
        , FHistory(core.FHistoryScore)
        , FPiece(core.FPiece)
        , FLight(core.FSide == Light)
        , FEnd(first)
    { }
    int End() const { return FEnd; }

    // A move of a piece other than a pawn: quiet moves are scored by the history table.
    void Quiet(int from, int to, int flags) { Put(MakeMoveRecord(from, to, 0, flags), FHistory[from][to]); }

    // Captures: the most valuable victim first, then the least valuable attacker. An en
    // passant capture lands on an empty square and so scores above every other capture.
    void Capture(int from, int to, int flags = FlagCapture)
    {
        Put(MakeMoveRecord(from, to, 0, flags), CaptureBase + 10 * FPiece[to] - FPiece[from]);
    }

    // A pawn move onto the last rank becomes the four promotions, knight first.
    void PawnMove(int from, int to, int flags)
    {
        if (FLight ? to <= 7 : to >= 56) {
            for (int k = Knight; k <= Queen; ++k)
                Put(MakeMoveRecord(from, to, k, flags + FlagPromotion), CaptureBase + 10 * k);
        } else if (flags & FlagCapture) {
            Capture(from, to, flags);
        } else {
            Quiet(from, to, flags);
        }
    }

    // One ray of a sliding piece: the empty squares from near to far, then the opponent's
    // piece that ends it, if any.
    void SliderRay(int from, int direction, TBitboard opponent, TBitboard all)
    {
        const TBitboard reach = RayAttacks(direction, from, all);
        TBitboard quiet = reach & ~all;
        if (TowardsLower(direction)) {
            for (; quiet; quiet &= ~Bit(HighestSquare(quiet)))
                Quiet(from, HighestSquare(quiet), 0);
        } else {
            for (; quiet; quiet &= quiet - 1)
                Quiet(from, LowestSquare(quiet), 0);
        }
        if (reach & opponent)
            Capture(from, LowestSquare(reach & opponent));
    }

    // The capture at the end of one ray, if the ray ends on an opponent's piece.
    void SliderCapture(int from, int direction, TBitboard opponent, TBitboard all)
    {
        const TBitboard blockers = Rays[direction][from] & all;
        if (!blockers)
            return;
        const int first = TowardsLower(direction) ? HighestSquare(blockers) : LowestSquare(blockers);
        if (opponent & Bit(first))
            Capture(from, first);
    }

    // A pawn's captures, then its push (and double step), or only the push onto the last
    // rank when captures only are wanted.
    void PawnMoves(int i, TBitboard opponent, TBitboard all, bool capturesOnly)
    {
        const int file = i & 7;
        if (FLight) {
            if (i < 8) // a pawn on its last rank (an edited position) has nowhere to go
                return;
            if (file != 0 && (opponent & Bit(i - 9)))
                PawnMove(i, i - 9, 17);
            if (file != 7 && (opponent & Bit(i - 7)))
                PawnMove(i, i - 7, 17);
            if (all & Bit(i - 8))
                return;
            if (!capturesOnly) {
                PawnMove(i, i - 8, 16);
                if (i >= 48 && !(all & Bit(i - 16)))
                    PawnMove(i, i - 16, 24);
            } else if (i <= 15) {
                PawnMove(i, i - 8, 16);
            }
        } else {
            if (i >= 56)
                return;
            if (file != 0 && (opponent & Bit(i + 7)))
                PawnMove(i, i + 7, 17);
            if (file != 7 && (opponent & Bit(i + 9)))
                PawnMove(i, i + 9, 17);
            if (all & Bit(i + 8))
                return;
            if (!capturesOnly) {
                PawnMove(i, i + 8, 16);
                if (i <= 15 && !(all & Bit(i + 16)))
                    PawnMove(i, i + 16, 24);
            } else if (i >= 48) {
                PawnMove(i, i + 8, 16);
            }
        }
    }

    // A pawn beside the square the opponent's pawn has just passed over may take it.
    void EnPassant(int e, TBitboard pawns)
    {
        if (e == -1)
            return;
        if (FLight) {
            if ((e & 7) != 0 && (pawns & Bit(e + 7)))
                PawnMove(e + 7, e, 21);
            if ((e & 7) != 7 && (pawns & Bit(e + 9)))
                PawnMove(e + 9, e, 21);
        } else {
            if ((e & 7) != 0 && (pawns & Bit(e - 9)))
                PawnMove(e - 9, e, 21);
            if ((e & 7) != 7 && (pawns & Bit(e - 7)))
                PawnMove(e - 7, e, 21);
        }
    }

private:
    void Put(TMove m, std::int32_t score)
    {
        FMoves[FEnd] = m;
        FScores[FEnd] = score;
        ++FEnd;
    }

    TMove* FMoves;
    std::int32_t* FScores;
    const std::int32_t (*FHistory)[64];
    const std::uint8_t* FPiece;
    bool FLight;
    int FEnd;
};

} // namespace

void TEngineCore::GenerateMoves()
{
    const int p = FPly;
    TMoveWriter out(*this, FPlyFirst[p]);
    const TBitboard own = FOccupied[FSide], opponent = FOccupied[FOpponent], all = own | opponent;
    for (TBitboard pieces = own; pieces; pieces &= pieces - 1) {
        const int i = LowestSquare(pieces);
        switch (FPiece[i]) {
        case Pawn:
            out.PawnMoves(i, opponent, all, false);
            break;
        case Knight:
        case King: {
            // Their steps, walked in table order, reach the squares in increasing order.
            const TBitboard steps = (FPiece[i] == Knight ? KnightAttacks[i] : KingAttacks[i]) & ~own;
            for (TBitboard b = steps; b; b &= b - 1) {
                const int to = LowestSquare(b);
                if (opponent & Bit(to))
                    out.Capture(i, to);
                else
                    out.Quiet(i, to, 0);
            }
            break;
        }
        case Bishop:
            for (int d : BishopDirections)
                out.SliderRay(i, d, opponent, all);
            break;
        case Rook:
            for (int d : RookDirections)
                out.SliderRay(i, d, opponent, all);
            break;
        case Queen:
            for (int d = UpLeft; d <= DownRight; ++d)
                out.SliderRay(i, d, opponent, all);
            break;
        default:
            break;
        }
    }
    // Castlings are stacked on the rights alone; the move routine tests the rest.
    if (FSide == Light) {
        if (FCastling & 1)
            out.Quiet(60, 62, FlagCastle);
        if (FCastling & 2)
            out.Quiet(60, 58, FlagCastle);
    } else {
        if (FCastling & 4)
            out.Quiet(4, 6, FlagCastle);
        if (FCastling & 8)
            out.Quiet(4, 2, FlagCastle);
    }
    out.EnPassant(FEpSquare, FPieces[FSide][Pawn]);
    FPlyEnd[p] = FPlyFirst[p + 1] = out.End();
}

void TEngineCore::GenerateCaptures()
{
    const int p = FPly;
    TMoveWriter out(*this, FPlyFirst[p]);
    const TBitboard own = FOccupied[FSide], opponent = FOccupied[FOpponent], all = own | opponent;
    // Pawns that can take something or push onto the last rank; the others are skipped.
    const TBitboard active = FSide == Light
        ? ((opponent << 9) & NotFileA) | ((opponent << 7) & NotFileH) | ((~all << 8) & RowMask(1))
        : ((opponent >> 7) & NotFileA) | ((opponent >> 9) & NotFileH) | ((~all >> 8) & RowMask(6));
    const TBitboard idlePawns = FPieces[FSide][Pawn] & ~active;
    for (TBitboard pieces = own & ~idlePawns; pieces; pieces &= pieces - 1) {
        const int i = LowestSquare(pieces);
        switch (FPiece[i]) {
        case Pawn:
            out.PawnMoves(i, opponent, all, true);
            break;
        case Knight:
            for (TBitboard b = KnightAttacks[i] & opponent; b; b &= b - 1)
                out.Capture(i, LowestSquare(b));
            break;
        case King:
            for (TBitboard b = KingAttacks[i] & opponent; b; b &= b - 1)
                out.Capture(i, LowestSquare(b));
            break;
        case Bishop:
            if (LineMasks[Diagonals][i] & opponent)
                for (int d : BishopDirections)
                    out.SliderCapture(i, d, opponent, all);
            break;
        case Rook:
            if (LineMasks[Straights][i] & opponent)
                for (int d : RookDirections)
                    out.SliderCapture(i, d, opponent, all);
            break;
        case Queen:
            if ((LineMasks[Diagonals][i] | LineMasks[Straights][i]) & opponent)
                for (int d = UpLeft; d <= DownRight; ++d)
                    out.SliderCapture(i, d, opponent, all);
            break;
        default:
            break;
        }
    }
    out.EnPassant(FEpSquare, FPieces[FSide][Pawn]);
    FPlyEnd[p] = FPlyFirst[p + 1] = out.End();
}

} // namespace dorvalex::engine
