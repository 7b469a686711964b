// The "Maître" level's search. Scores are for the side to move; a side mated at ply p scores
// p - Mate, so that a nearer mate weighs more, and a draw scores 0.
#include "MasterSearch.h"

#include "MasterEvaluation.h"
#include "StaticExchange.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dorvalex::engine {

namespace {

constexpr int Window = TMasterSearch::Mate + 1; // wider than any score
constexpr int AspirationWindow = 25;
// Ordering scores: the table's move, then captures and promotions (most valuable victim,
// least valuable attacker), then the killers, then quiet moves by their history, then the
// captures that lose material.
constexpr int TableMoveOrder = 1 << 30;
constexpr int CaptureOrder = 1 << 24;
constexpr int KillerOrder[2] = {(1 << 24) - 1, (1 << 24) - 2};
constexpr int LosingCaptureOrder = -(1 << 22);
constexpr int OrderValue[7] = {100, 320, 330, 500, 950, 2000, 100}; // an empty destination: en passant
constexpr int HistoryLimit = 1 << 20;
// Quiet moves searched at most, by depth, near the leaves of a node that is not on the main line.
constexpr int LateMoveCount[5] = {0, 5, 8, 13, 20};

// Late-move reductions grow with the depth left and the move's place in the list.
struct TReductions
{
    int table[64][64] {};
    TReductions()
    {
        for (int depth = 1; depth < 64; ++depth)
            for (int moves = 1; moves < 64; ++moves)
                table[depth][moves] = int(0.75 + std::log(depth) * std::log(moves) / 2.25);
    }
};
const TReductions Reductions;

bool IsQuiet(TMove m)
{
    return !(MoveFlags(m) & (FlagCapture | FlagPromotion));
}

} // namespace

TMasterSearch::TMasterSearch(TEngineCore& core)
    : FCore(core)
{
    Clear();
    std::memset(FMoves, 0, sizeof FMoves);
    std::memset(FScores, 0, sizeof FScores);
    std::memset(FPv, 0, sizeof FPv);
    std::memset(FPvLength, 0, sizeof FPvLength);
    std::memset(FKeys, 0, sizeof FKeys);
    std::memset(FNullMove, 0, sizeof FNullMove);
}

void TMasterSearch::Clear()
{
    FTable.Clear();
    std::memset(FKillers, 0, sizeof FKillers);
    std::memset(FHistory, 0, sizeof FHistory);
}

void TMasterSearch::SetGameHistory(const std::vector<std::uint64_t>& keys, int halfMoves)
{
    FGameKeys = keys;
    FRootHalfMoves = std::max(0, halfMoves);
}

int TMasterSearch::Evaluate() const
{
    return MasterEvaluate(FCore);
}

bool TMasterSearch::Stopped()
{
    if (!FStopped && FCore.StopRequested())
        FStopped = true;
    // The clock is read now and then only; depth 1 always ends.
    if (FTimed && !FStopped && (FNodes & 1023) == 0 && FCompletedDepth > 0
        && std::chrono::steady_clock::now() >= FDeadline)
        FStopped = true;
    return FStopped;
}

void TMasterSearch::Think(int maxDepth, int moveTime)
{
    const auto start = std::chrono::steady_clock::now();
    FTimed = moveTime > 0;
    FDeadline = start + std::chrono::milliseconds(moveTime);
    // An iteration takes a few times as long as the one before: one begun after half the
    // time would seldom end within it.
    const auto lastStart = start + std::chrono::milliseconds(moveTime / 2);
    const int depthCap = maxDepth <= 0 ? MaxDepth : std::min(maxDepth, MaxDepth);
    FCore.MakeRoot();
    FTable.NewSearch();
    std::memset(FKillers, 0, sizeof FKillers);
    // The history of earlier searches still orders moves, with less weight.
    for (auto& side : FHistory)
        for (auto& from : side)
            for (int& h : from)
                h /= 8;
    FNodes = 0;
    FStopped = false;
    FScore = 0;
    FCompletedDepth = 0;
    FCompletedMove = 0;
    FRootMoveFound = true;
    int previous = 0;
    for (int depth = 1; depth <= depthCap; ++depth) {
        if (Stopped())
            break;
        int score;
        if (depth < 5) {
            score = RootSearch(-Window, Window, depth);
        } else {
            // Aspiration: a narrow window around the last score, widened on the side it
            // failed until the score falls inside.
            int delta = AspirationWindow;
            int alpha = std::max(previous - delta, -Window), beta = std::min(previous + delta, Window);
            for (;;) {
                score = RootSearch(alpha, beta, depth);
                if (FStopped)
                    break;
                if (score <= alpha)
                    alpha = std::max(score - delta, -Window);
                else if (score >= beta)
                    beta = std::min(score + delta, Window);
                else
                    break;
                delta *= 2;
            }
        }
        if (FStopped)
            break;
        if (!FRootMoveFound)
            return; // no legal (allowed) move: nothing to play
        previous = score;
        FScore = score;
        FCompletedDepth = depth;
        FCompletedMove = FPvLength[0] > 0 ? FPv[0][0] : 0;
        if (FOnIteration) {
            const int length = FPvLength[0];
            for (int j = 0; j < length; ++j)
                FReportedPv[j] = TEngineCore::ToEngineMove(FPv[0][j]);
            FOnIteration(SearchInfo {depth, score, FNodes, FReportedPv, length});
        }
        // A mate found within the depth searched is final.
        if (std::abs(score) > TTranspositionTable::MateThreshold && Mate - std::abs(score) <= depth)
            break;
        if (FTimed && std::chrono::steady_clock::now() >= lastStart)
            break;
    }
}

int TMasterSearch::RootSearch(int alpha, int beta, int depth)
{
    FRootMoveFound = false;
    const int score = Search(alpha, beta, depth, false);
    return score;
}

void TMasterSearch::UpdatePv(int ply, TMove m)
{
    FPv[ply][ply] = m;
    const int childLength = FPvLength[ply + 1];
    for (int j = ply + 1; j < childLength; ++j)
        FPv[ply][j] = FPv[ply + 1][j];
    FPvLength[ply] = std::max(childLength, ply + 1);
}

void TMasterSearch::RewardQuiet(int ply, TMove m, int depth, const TMove* tried, int triedCount)
{
    if (FKillers[ply][0] != m) {
        FKillers[ply][1] = FKillers[ply][0];
        FKillers[ply][0] = m;
    }
    const int side = FCore.SideToMove();
    const int bonus = depth * depth;
    bool overflow = false;
    const auto change = [&](TMove move, int by) {
        int& h = FHistory[side][MoveFrom(move)][MoveTo(move)];
        h += by;
        overflow = overflow || h > HistoryLimit || h < -HistoryLimit;
    };
    change(m, bonus);
    // The quiet moves tried before it did not hold: they lose as much.
    for (int i = 0; i < triedCount; ++i)
        change(tried[i], -bonus);
    if (overflow)
        for (auto& colour : FHistory)
            for (auto& from : colour)
                for (int& value : from)
                    value /= 2;
}

int TMasterSearch::OrderedMoves(int ply, bool quiescent, TMove ttMove)
{
    TMove* moves = FMoves[ply];
    int* scores = FScores[ply];
    const int count = FCore.GenerateList(moves, MaxMoves, quiescent);
    const int side = FCore.SideToMove();
    for (int i = 0; i < count; ++i) {
        const TMove m = moves[i];
        int score;
        if (m == ttMove)
            score = TableMoveOrder;
        else if (!IsQuiet(m)) {
            const int victim = OrderValue[FCore.PieceOn(MoveTo(m))];
            const int attacker = OrderValue[FCore.PieceOn(MoveFrom(m))];
            score = CaptureOrder + 16 * victim
                + (MoveFlags(m) & FlagPromotion ? 4 * OrderValue[MovePromotion(m)] : 0) - attacker / 10;
            if (!quiescent && !(MoveFlags(m) & FlagPromotion) && attacker > victim
                && StaticExchange(FCore, m) < 0)
                score = LosingCaptureOrder + victim;
        } else if (m == FKillers[ply][0])
            score = KillerOrder[0];
        else if (m == FKillers[ply][1])
            score = KillerOrder[1];
        else
            score = FHistory[side][MoveFrom(m)][MoveTo(m)];
        scores[i] = score;
    }
    return count;
}

// Selection sort, one pick per move searched: a cut-off leaves the rest unsorted.
TMove TMasterSearch::PickMove(int ply, int i, int count)
{
    TMove* moves = FMoves[ply];
    int* scores = FScores[ply];
    int best = i;
    for (int j = i + 1; j < count; ++j)
        if (scores[j] > scores[best])
            best = j;
    std::swap(moves[i], moves[best]);
    std::swap(scores[i], scores[best]);
    return moves[i];
}

// A draw by the fifty-move rule, or a position seen before with the same side to move since
// the last capture or pawn move (in this line or in the game before the root).
bool TMasterSearch::IsDraw(int ply) const
{
    // Until a capture or a pawn move in this line, the board counts from the root.
    const int halfMoves = FCore.HalfMoves() == ply ? FRootHalfMoves + ply : FCore.HalfMoves();
    if (halfMoves >= 100)
        return true;
    const std::uint64_t key = FKeys[ply];
    const int games = int(FGameKeys.size());
    for (int back = 1; back <= halfMoves; ++back) {
        const int p = ply - back;
        if (p >= 0 && FNullMove[p])
            return false; // a passed move is no way back to a position
        if (p < -games)
            return false;
        if (back % 2 == 0 && (p >= 0 ? FKeys[p] : FGameKeys[std::size_t(games + p)]) == key)
            return true;
    }
    return false;
}

int TMasterSearch::Search(int alpha, int beta, int depth, bool allowNull)
{
    const int ply = FCore.Ply();
    const bool root = ply == 0;
    const bool pvNode = beta - alpha > 1;
    FPvLength[ply] = ply;
    FKeys[ply] = FCore.Key();
    ++FNodes;
    if (Stopped())
        return 0;
    const bool inCheck = FCore.IsInCheck(FCore.SideToMove());
    if (!root) {
        if (IsDraw(ply))
            return 0;
        // Mate distance: no line from here can beat a mate already found nearer the root.
        alpha = std::max(alpha, ply - Mate);
        beta = std::min(beta, Mate - ply - 1);
        if (alpha >= beta)
            return alpha;
        if (ply >= MaxDepth)
            return MasterEvaluate(FCore);
    }
    if (inCheck)
        ++depth; // check extension
    if (depth <= 0)
        return Quiescence(alpha, beta);

    const std::uint64_t key = FCore.Key();
    const TTranspositionTable::TProbe entry = FTable.Probe(key, ply);
    if (!root && !pvNode && entry.found && entry.depth >= depth) {
        if (entry.bound == TTranspositionTable::Exact
            || (entry.bound == TTranspositionTable::Lower && entry.score >= beta)
            || (entry.bound == TTranspositionTable::Upper && entry.score <= alpha))
            return entry.score;
    }

    const int side = FCore.SideToMove();
    const int staticScore = inCheck ? -Window : MasterEvaluate(FCore);
    const bool mateBounds = std::abs(alpha) > TTranspositionTable::MateThreshold
        || std::abs(beta) > TTranspositionTable::MateThreshold;
    if (!root && !pvNode && !inCheck && !mateBounds) {
        // Reverse futility: far above beta near the leaves, no quiet move will fall below it.
        if (depth <= 3 && staticScore - 120 * depth >= beta)
            return staticScore;
        // Null move: if passing still holds beta, a real move would too (not in pawn endings,
        // where passing may be the best there is).
        if (allowNull && depth >= 3 && staticScore >= beta && HasPieces(FCore, side)) {
            const int reduction = depth >= 7 ? 3 : 2;
            FNullMove[ply] = true;
            FCore.MakeNullMove();
            const int score = -Search(-beta, -beta + 1, depth - 1 - reduction, false);
            FCore.UnmakeNullMove();
            FNullMove[ply] = false;
            if (FStopped)
                return 0;
            if (score >= beta)
                return score > TTranspositionTable::MateThreshold ? beta : score;
        }
    }

    const int count = OrderedMoves(ply, false, entry.move);
    const int alphaAtStart = alpha;
    int bestScore = -Window;
    TMove bestMove = 0;
    int legal = 0;
    TMove triedQuiet[MaxMoves];
    int triedQuietCount = 0;
    for (int i = 0; i < count; ++i) {
        const TMove m = PickMove(ply, i, count);
        if (root && !FCore.RootMoveAllowed(TEngineCore::ToEngineMove(m)))
            continue;
        FNullMove[ply] = false;
        if (!FCore.MakeMove(m))
            continue;
        ++legal;
        const bool quiet = IsQuiet(m);
        const bool givesCheck = FCore.IsInCheck(FCore.SideToMove());
        // Futility: a quiet move near the leaves cannot lift a score far below alpha; and late
        // quiet moves there are seldom better than the ones before them.
        if (!pvNode && !inCheck && !givesCheck && quiet && legal > 1 && !mateBounds
            && ((depth <= 2 && staticScore + 100 + 150 * depth <= alpha)
                || (depth <= 4 && legal > LateMoveCount[depth]))) {
            FCore.UnmakeMove();
            continue;
        }
        int score;
        const int newDepth = depth - 1;
        if (legal == 1) {
            score = -Search(-beta, -alpha, newDepth, true);
        } else {
            // Late moves of a well-ordered list seldom matter: searched shallower first, in a
            // null window, and again in full only when they prove better.
            int reduction = 0;
            if (depth >= 3 && quiet && !inCheck && !givesCheck && legal > 2 && m != FKillers[ply][0]
                && m != FKillers[ply][1]) {
                reduction = Reductions.table[std::min(depth, 63)][std::min(legal, 63)] - (pvNode ? 1 : 0);
                reduction = std::clamp(reduction, 0, newDepth - 1);
            }
            score = -Search(-alpha - 1, -alpha, newDepth - reduction, true);
            if (score > alpha && reduction > 0)
                score = -Search(-alpha - 1, -alpha, newDepth, true);
            if (score > alpha && score < beta)
                score = -Search(-beta, -alpha, newDepth, true);
        }
        FCore.UnmakeMove();
        if (FStopped)
            return 0;
        if (root)
            FRootMoveFound = true;
        if (score > bestScore) {
            bestScore = score;
            if (score > alpha) {
                bestMove = m;
                alpha = score;
                UpdatePv(ply, m);
                if (score >= beta) {
                    if (quiet)
                        RewardQuiet(ply, m, depth, triedQuiet, triedQuietCount);
                    break;
                }
            }
        }
        if (quiet && triedQuietCount < MaxMoves)
            triedQuiet[triedQuietCount++] = m;
    }
    if (legal == 0)
        return inCheck ? ply - Mate : 0;
    if (bestScore == -Window) // every move but the first was cut by futility: alpha holds
        bestScore = alpha;
    const TTranspositionTable::TBound bound = bestScore >= beta ? TTranspositionTable::Lower
        : bestScore > alphaAtStart                              ? TTranspositionTable::Exact
                                                                : TTranspositionTable::Upper;
    FTable.Store(key, ply, bestMove, bestScore, depth, bound);
    return bestScore;
}

// Quiescence: captures and promotions until the position is quiet, standing pat on the static
// score; a side in check tries every move.
int TMasterSearch::Quiescence(int alpha, int beta)
{
    const int ply = FCore.Ply();
    FPvLength[ply] = ply;
    FKeys[ply] = FCore.Key();
    ++FNodes;
    if (Stopped())
        return 0;
    if (ply >= MaxPly - 2)
        return MasterEvaluate(FCore);
    // Off the main line, a bound the table holds from a search of the full width settles it.
    if (beta - alpha == 1) {
        const TTranspositionTable::TProbe entry = FTable.Probe(FCore.Key(), ply);
        if (entry.found
            && (entry.bound == TTranspositionTable::Exact
                || (entry.bound == TTranspositionTable::Lower && entry.score >= beta)
                || (entry.bound == TTranspositionTable::Upper && entry.score <= alpha)))
            return entry.score;
    }
    const bool inCheck = FCore.IsInCheck(FCore.SideToMove());
    int bestScore = -Window;
    int standPat = 0;
    if (!inCheck) {
        standPat = MasterEvaluate(FCore);
        if (standPat >= beta)
            return standPat;
        alpha = std::max(alpha, standPat);
        bestScore = standPat;
    }
    const int count = OrderedMoves(ply, !inCheck, 0);
    int legal = 0;
    for (int i = 0; i < count; ++i) {
        const TMove m = PickMove(ply, i, count);
        if (!inCheck && !(MoveFlags(m) & FlagPromotion)) {
            const int victim = OrderValue[FCore.PieceOn(MoveTo(m))];
            const int attacker = OrderValue[FCore.PieceOn(MoveFrom(m))];
            // Delta pruning: even the piece taken would not bring the score up to alpha.
            if (standPat + victim + 200 <= alpha)
                continue;
            // A capture that loses material in the exchange on its square.
            if (attacker > victim && StaticExchange(FCore, m) < 0)
                continue;
        }
        FNullMove[ply] = false;
        if (!FCore.MakeMove(m))
            continue;
        ++legal;
        const int score = -Quiescence(-beta, -alpha);
        FCore.UnmakeMove();
        if (FStopped)
            return 0;
        if (score > bestScore) {
            bestScore = score;
            if (score > alpha) {
                alpha = score;
                UpdatePv(ply, m);
                if (score >= beta)
                    break;
            }
        }
    }
    if (inCheck && legal == 0)
        return ply - Mate;
    return bestScore;
}

} // namespace dorvalex::engine
