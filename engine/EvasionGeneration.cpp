// A side in check: the few moves the move routine may accept, and how many moves the
// generator would stack, without writing the others. When those answers all score
// differently, the picking takes them in score order whatever stands between them, and the
// rest of the list is never needed.
#include "EngineCore.h"
#include "SliderAttacks.h"

namespace dorvalex::engine {

namespace {

// Collects the possible answers with their ordering scores, as the generator scores them.
class TAnswers
{
public:
    TAnswers(TMove* moves, std::int32_t* scores, const std::int32_t (*history)[64], const TPiece* piece)
        : FMoves(moves)
        , FScores(scores)
        , FHistory(history)
        , FPiece(piece)
    { }

    bool Full() const { return FCount > TEngineCore::MaxEvasions; }
    // Whether two of the answers so far share a score.
    bool Tied() const
    {
        for (int k = 1; k < FCount && k < TEngineCore::MaxEvasions; ++k)
            for (int j = 0; j < k; ++j)
                if (FScores[j] == FScores[k])
                    return true;
        return false;
    }
    int Count() const { return FCount; }

    void Add(TMove m, std::int32_t score)
    {
        if (FCount < TEngineCore::MaxEvasions) {
            FMoves[FCount] = m;
            FScores[FCount] = score;
        }
        ++FCount;
    }

    // A move onto a square of the checking line by a piece other than the king.
    void Step(int from, int to, int mover, bool take)
    {
        if (take)
            Add(MakeMoveRecord(from, to, 0, FlagCapture), CaptureBase + 10 * FPiece[to] - mover);
        else
            Add(MakeMoveRecord(from, to, 0, 0), FHistory[from][to]);
    }

    // A pawn move; onto the last rank, the four promotions.
    void PawnMove(int from, int to, int flags, bool lastRank)
    {
        if (lastRank) {
            for (int k = Knight; k <= Queen; ++k)
                Add(MakeMoveRecord(from, to, k, flags + FlagPromotion), CaptureBase + 10 * k);
        } else if (flags & FlagCapture) {
            Add(MakeMoveRecord(from, to, 0, flags), CaptureBase + 10 * FPiece[to] - Pawn);
        } else {
            Add(MakeMoveRecord(from, to, 0, flags), FHistory[from][to]);
        }
    }

private:
    TMove* FMoves;
    std::int32_t* FScores;
    const std::int32_t (*FHistory)[64];
    const TPiece* FPiece;
    int FCount = 0;
};

// The possible answers to the check, with their scores, in no particular order; tied is set
// (and the search stops) as soon as two king steps share a score.
template<int Side>
DORVALEX_HOT_INLINE TBitboard FindAnswers(const TEngineBoard& board, const TEngineBoard::TCheckInfo& check,
    TAnswers& answers, bool stopOnTiedSteps, bool& tied)
{
    constexpr int Them = Side ^ 1;
    const TBitboard(&mine)[6] = board.Pieces(Side);
    const TBitboard own = board.Occupied(Side), theirs = board.Occupied(Them), all = own | theirs;
    constexpr TBitboard lastRank = Side == Light ? RowMask(0) : RowMask(7);
    const TBitboard pawns = mine[Pawn] & ~lastRank; // a pawn on its last rank has no move

    // King steps to squares not attacked once the king has left its own.
    const int king = LowestSquare(mine[King]);
    const TBitboard withoutKing = all & ~Bit(king);
    TBitboard safeSteps = 0;
    for (TBitboard b = KingAttacks[king] & ~own; b; b &= b - 1) {
        const int to = LowestSquare(b);
        if (!board.IsAttackedThrough(to, Them, withoutKing)) {
            answers.Step(king, to, King, (theirs & Bit(to)) != 0);
            safeSteps |= Bit(to);
        }
    }
    // When ties call for the whole list at once, two king steps of equal score (most often two
    // quiet steps without history) already do.
    if (stopOnTiedSteps && answers.Tied()) {
        tied = true;
        return safeSteps;
    }
    // Moves onto the checking line: taking the checking piece or stepping between.
    for (TBitboard line = check.evasions; line; line &= line - 1) {
        const int to = LowestSquare(line);
        const bool take = (theirs & Bit(to)) != 0;
        for (TBitboard b = KnightAttacks[to] & mine[Knight]; b; b &= b - 1)
            answers.Step(LowestSquare(b), to, Knight, take);
        TBitboard sliders = (LineMasks[Diagonals][to] & (mine[Bishop] | mine[Queen]))
            | (LineMasks[Straights][to] & (mine[Rook] | mine[Queen]));
        for (; sliders; sliders &= sliders - 1) {
            const int from = LowestSquare(sliders);
            if (!(Lines.between[to][from] & all))
                answers.Step(from, to, board.PieceOn(from), take);
        }
        const bool promotes = (lastRank & Bit(to)) != 0;
        if (take) {
            for (TBitboard b = PawnAttackers[Side][to] & pawns; b; b &= b - 1)
                answers.PawnMove(LowestSquare(b), to, FlagPawn | FlagCapture, promotes);
            continue;
        }
        // A push, or a double step from the first two ranks as the generator has it.
        constexpr int back = Side == Light ? 8 : -8;
        const int behind = to + back, twoBehind = to + 2 * back;
        if (behind < 0 || behind > 63)
            continue;
        if (pawns & Bit(behind))
            answers.PawnMove(behind, to, FlagPawn, promotes);
        else if (!(all & Bit(behind))
            && (Side == Light ? twoBehind >= 48 && twoBehind <= 63 : twoBehind >= 0 && twoBehind <= 15)
            && (pawns & Bit(twoBehind)))
            answers.PawnMove(twoBehind, to, FlagPawn | FlagDouble, false);
    }
    // En passant, left to the move routine.
    const int e = board.EpSquare();
    if (e != -1) {
        constexpr int flags = FlagPawn | FlagCapture | FlagEnPassant;
        const int firstSide = Side == Light ? e + 7 : e - 9, secondSide = Side == Light ? e + 9 : e - 7;
        if ((e & 7) != 0 && (mine[Pawn] & Bit(firstSide)))
            answers.Add(MakeMoveRecord(firstSide, e, 0, flags), CaptureBase + 10 * NoPiece - Pawn);
        if ((e & 7) != 7 && (mine[Pawn] & Bit(secondSide)))
            answers.Add(MakeMoveRecord(secondSide, e, 0, flags), CaptureBase + 10 * NoPiece - Pawn);
    }
    return safeSteps;
}

// How many moves the generator would stack.
template<int Side>
DORVALEX_HOT_INLINE int CountMovesOf(const TEngineBoard& board)
{
    constexpr int Them = Side ^ 1;
    const TBitboard(&mine)[6] = board.Pieces(Side);
    const TBitboard own = board.Occupied(Side), theirs = board.Occupied(Them), all = own | theirs;
    const TBitboard empty = ~all;
    int count = 0;

    // Pawns, all at once. A move onto the last rank is four promotions.
    constexpr TBitboard lastRank = Side == Light ? RowMask(0) : RowMask(7);
    const TBitboard pawns = mine[Pawn] & ~lastRank;
    TBitboard left, right, push, twice;
    if (Side == Light) {
        left = ((pawns & NotFileA) >> 9) & theirs;
        right = ((pawns & NotFileH) >> 7) & theirs;
        push = (pawns >> 8) & empty;
        twice = ((push & (RowMask(5) | RowMask(6))) >> 8) & empty; // from the first two ranks
    } else {
        left = ((pawns & NotFileA) << 7) & theirs;
        right = ((pawns & NotFileH) << 9) & theirs;
        push = (pawns << 8) & empty;
        twice = ((push & (RowMask(1) | RowMask(2))) << 8) & empty;
    }
    count += CountFewSquares(left) + CountFewSquares(right) + CountSquares(push) + CountSquares(twice)
        + 3 * (CountFewSquares((left | push) & lastRank) + CountFewSquares(right & lastRank));

    for (TBitboard b = mine[Knight]; b; b &= b - 1)
        count += CountSquares(KnightAttacks[LowestSquare(b)] & ~own);
    for (TBitboard b = mine[Bishop]; b; b &= b - 1)
        count += CountSquares(BishopAttacks(LowestSquare(b), all) & ~own);
    for (TBitboard b = mine[Rook]; b; b &= b - 1)
        count += CountSquares(RookAttacks(LowestSquare(b), all) & ~own);
    for (TBitboard b = mine[Queen]; b; b &= b - 1) {
        const int q = LowestSquare(b);
        count += CountSquares((BishopAttacks(q, all) | RookAttacks(q, all)) & ~own);
    }
    count += CountSquares(KingAttacks[LowestSquare(mine[King])] & ~own);
    const int rights = board.Castling() >> (Side == Light ? 0 : 2);
    count += (rights & 1) + (rights >> 1 & 1);
    const int e = board.EpSquare();
    if (e != -1) {
        const int firstSide = Side == Light ? e + 7 : e - 9, secondSide = Side == Light ? e + 9 : e - 7;
        count += ((e & 7) != 0 && (mine[Pawn] & Bit(firstSide)))
            + ((e & 7) != 7 && (mine[Pawn] & Bit(secondSide)));
    }
    return count;
}

} // namespace

int TEngineCore::CountMovesInCheck(
    const TCheckInfo& check, int* order, TBitboard* safeSteps, int* settled, bool countMoves)
{
    const int p = Ply(), first = FPlyFirst[p];
    TAnswers answers(FMoves + first, FMoveScores + first, FHistoryScore, Mailbox());
    bool tied = false;
    const bool stopOnTies = settled == nullptr;
    const TBitboard safe = SideToMove() == Light ? FindAnswers<Light>(*this, check, answers, stopOnTies, tied)
                                                 : FindAnswers<Dark>(*this, check, answers, stopOnTies, tied);
    if (safeSteps)
        *safeSteps = safe;
    if (tied || answers.Full())
        return PickEveryMove;
    // Highest score first. The order stands up to the first two answers that share a score:
    // each answer before them scores more than every one after it.
    const int n = answers.Count();
    const std::int32_t* scores = FMoveScores;
    int firstTie = n;
    for (int k = 0; k < n; ++k) {
        const int index = first + k;
        int j = k;
        for (; j > 0 && scores[order[j - 1]] <= scores[index]; --j) {
            if (scores[order[j - 1]] == scores[index]) {
                if (stopOnTies)
                    return PickEveryMove;
                break;
            }
            order[j] = order[j - 1];
        }
        order[j] = index;
    }
    for (int k = 1; k < n; ++k)
        if (scores[order[k - 1]] == scores[order[k]]) {
            firstTie = k - 1;
            break;
        }
    if (n > 0 && scores[order[n - 1]] < 0) // below 0 the picking keeps the front entry
        return PickEveryMove;
    if (settled)
        *settled = firstTie;
    if (countMoves)
        FPlyEnd[p] = FPlyFirst[p + 1] = first + CountMoves();
    else
        FPlyEnd[p] = FPlyFirst[p + 1] = MovesNotCounted;
    return n;
}

int TEngineCore::CountMoves() const
{
    return SideToMove() == Light ? CountMovesOf<Light>(*this) : CountMovesOf<Dark>(*this);
}

} // namespace dorvalex::engine
