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

} // namespace

inline void TEngineCore::AddPromotions(int from, int to, int flags)
{
    const int n = FPlyEnd[FPly];
    for (int k = Knight; k <= Queen; ++k) {
        FMoves[n + k - Knight] = MakeMoveRecord(from, to, k, flags + FlagPromotion);
        FMoveScores[n + k - Knight] = CaptureBase + 10 * k;
    }
    FPlyEnd[FPly] = n + 4;
}

// A move of a piece other than a pawn: quiet moves are scored by the history table.
inline void TEngineCore::AddMove(int from, int to, int flags)
{
    const int n = FPlyEnd[FPly]++;
    FMoves[n] = MakeMoveRecord(from, to, 0, flags);
    FMoveScores[n] = FHistoryScore[from][to];
}

// Captures: the most valuable victim first, then the least valuable attacker. An en passant
// capture lands on an empty square and so scores above every other capture.
inline void TEngineCore::AddCapture(int from, int to)
{
    const int n = FPlyEnd[FPly]++;
    FMoves[n] = MakeMoveRecord(from, to, 0, FlagCapture);
    FMoveScores[n] = CaptureBase + 10 * FPiece[to] - FPiece[from];
}

// A pawn move onto the last rank becomes the four promotions.
inline void TEngineCore::AddPawnMove(int from, int to, int flags)
{
    if (FSide == Light ? to <= 7 : to >= 56) {
        AddPromotions(from, to, flags);
        return;
    }
    const int n = FPlyEnd[FPly]++;
    FMoves[n] = MakeMoveRecord(from, to, 0, flags);
    FMoveScores[n]
        = (flags & FlagCapture) ? CaptureBase + 10 * FPiece[to] - FPiece[from] : FHistoryScore[from][to];
}

// One ray of a sliding piece: the empty squares from near to far, then the opponent's piece
// that ends it, if any.
inline void TEngineCore::AddSliderMoves(int from, int direction, TBitboard own, TBitboard all)
{
    const TBitboard reach = RayAttacks(direction, from, all);
    TBitboard quiet = reach & ~all;
    if (TowardsLower(direction)) {
        while (quiet) {
            const int to = HighestSquare(quiet);
            quiet ^= Bit(to);
            AddMove(from, to, 0);
        }
    } else {
        while (quiet) {
            const int to = LowestSquare(quiet);
            quiet &= quiet - 1;
            AddMove(from, to, 0);
        }
    }
    const TBitboard target = reach & all & ~own;
    if (target)
        AddCapture(from, LowestSquare(target));
}

// The capture at the end of one ray, if the ray ends on an opponent's piece.
inline void TEngineCore::AddSliderCapture(int from, int direction, TBitboard opponent, TBitboard all)
{
    const TBitboard blockers = Rays[direction][from] & all;
    if (!blockers)
        return;
    const int first = TowardsLower(direction) ? HighestSquare(blockers) : LowestSquare(blockers);
    if (opponent & Bit(first))
        AddCapture(from, first);
}

inline void TEngineCore::AddPawnMoves(int i, TBitboard all, bool capturesOnly)
{
    const int file = i & 7;
    if (FSide == Light) {
        if (i < 8) // a pawn on its last rank (an edited position) has nowhere to go
            return;
        if (file != 0 && FColour[i - 9] == Dark)
            AddPawnMove(i, i - 9, 17);
        if (file != 7 && FColour[i - 7] == Dark)
            AddPawnMove(i, i - 7, 17);
        if (all & Bit(i - 8))
            return;
        if (!capturesOnly) {
            AddPawnMove(i, i - 8, 16);
            if (i >= 48 && !(all & Bit(i - 16)))
                AddPawnMove(i, i - 16, 24);
        } else if (i <= 15) {
            AddPawnMove(i, i - 8, 16);
        }
    } else {
        if (i >= 56)
            return;
        if (file != 0 && FColour[i + 7] == Light)
            AddPawnMove(i, i + 7, 17);
        if (file != 7 && FColour[i + 9] == Light)
            AddPawnMove(i, i + 9, 17);
        if (all & Bit(i + 8))
            return;
        if (!capturesOnly) {
            AddPawnMove(i, i + 8, 16);
            if (i <= 15 && !(all & Bit(i + 16)))
                AddPawnMove(i, i + 16, 24);
        } else if (i >= 48) {
            AddPawnMove(i, i + 8, 16);
        }
    }
}

inline void TEngineCore::AddEnPassant()
{
    const int e = FEpSquare;
    if (e == -1)
        return;
    const TBitboard pawns = FPieces[FSide][Pawn];
    if (FSide == Light) {
        if ((e & 7) != 0 && (pawns & Bit(e + 7)))
            AddPawnMove(e + 7, e, 21);
        if ((e & 7) != 7 && (pawns & Bit(e + 9)))
            AddPawnMove(e + 9, e, 21);
    } else {
        if ((e & 7) != 0 && (pawns & Bit(e - 9)))
            AddPawnMove(e - 9, e, 21);
        if ((e & 7) != 7 && (pawns & Bit(e - 7)))
            AddPawnMove(e - 7, e, 21);
    }
}

void TEngineCore::GenerateMoves()
{
    const int p = FPly;
    FPlyEnd[p] = FPlyFirst[p];
    const TBitboard own = FOccupied[FSide], opponent = FOccupied[FOpponent], all = own | opponent;
    for (TBitboard pieces = own; pieces; pieces &= pieces - 1) {
        const int i = LowestSquare(pieces);
        switch (FPiece[i]) {
        case Pawn:
            AddPawnMoves(i, all, false);
            break;
        case Knight:
        case King: {
            // Their steps, walked in table order, reach the squares in increasing order.
            const TBitboard steps = (FPiece[i] == Knight ? KnightAttacks[i] : KingAttacks[i]) & ~own;
            for (TBitboard b = steps; b; b &= b - 1) {
                const int to = LowestSquare(b);
                if (opponent & Bit(to))
                    AddCapture(i, to);
                else
                    AddMove(i, to, 0);
            }
            break;
        }
        case Bishop:
            for (int d : BishopDirections)
                AddSliderMoves(i, d, own, all);
            break;
        case Rook:
            for (int d : RookDirections)
                AddSliderMoves(i, d, own, all);
            break;
        case Queen:
            for (int d = UpLeft; d <= DownRight; ++d)
                AddSliderMoves(i, d, own, all);
            break;
        default:
            break;
        }
    }
    if (FSide == Light) {
        if (FCastling & 1)
            AddMove(60, 62, FlagCastle);
        if (FCastling & 2)
            AddMove(60, 58, FlagCastle);
    } else {
        if (FCastling & 4)
            AddMove(4, 6, FlagCastle);
        if (FCastling & 8)
            AddMove(4, 2, FlagCastle);
    }
    AddEnPassant();
    FPlyFirst[p + 1] = FPlyEnd[p];
}

void TEngineCore::GenerateCaptures()
{
    const int p = FPly;
    FPlyEnd[p] = FPlyFirst[p];
    const TBitboard own = FOccupied[FSide], opponent = FOccupied[FOpponent], all = own | opponent;
    // Pawns that can take something or push onto the last rank; the others are skipped.
    constexpr TBitboard NotFileA = ~FileMask(0), NotFileH = ~FileMask(7);
    const TBitboard active = FSide == Light
        ? ((opponent << 9) & NotFileA) | ((opponent << 7) & NotFileH) | ((~all << 8) & RowMask(1))
        : ((opponent >> 7) & NotFileA) | ((opponent >> 9) & NotFileH) | ((~all >> 8) & RowMask(6));
    const TBitboard idlePawns = FPieces[FSide][Pawn] & ~active;
    for (TBitboard pieces = own & ~idlePawns; pieces; pieces &= pieces - 1) {
        const int i = LowestSquare(pieces);
        switch (FPiece[i]) {
        case Pawn:
            AddPawnMoves(i, all, true);
            break;
        case Knight:
            for (TBitboard b = KnightAttacks[i] & opponent; b; b &= b - 1)
                AddCapture(i, LowestSquare(b));
            break;
        case King:
            for (TBitboard b = KingAttacks[i] & opponent; b; b &= b - 1)
                AddCapture(i, LowestSquare(b));
            break;
        case Bishop:
            if (LineMasks[Diagonals][i] & opponent)
                for (int d : BishopDirections)
                    AddSliderCapture(i, d, opponent, all);
            break;
        case Rook:
            if (LineMasks[Straights][i] & opponent)
                for (int d : RookDirections)
                    AddSliderCapture(i, d, opponent, all);
            break;
        case Queen:
            if ((LineMasks[Diagonals][i] | LineMasks[Straights][i]) & opponent)
                for (int d = UpLeft; d <= DownRight; ++d)
                    AddSliderCapture(i, d, opponent, all);
            break;
        default:
            break;
        }
    }
    AddEnPassant();
    FPlyFirst[p + 1] = FPlyEnd[p];
}

} // namespace dorvalex::engine
