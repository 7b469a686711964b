// The search: iterative deepening over an alpha-beta search with a check extension and a
// quiescence search (stand pat on the static score), moves ordered by the previous principal
// variation, captures by MVV/LVA, quiet moves by the history heuristic (MoveOrdering.h). No
// clock of its own: only the stop flag ends it early. The interrupted iteration's line means nothing; the
// last completed iteration's move is kept apart (CompletedMove) for a front end that must play at once.
//
// Two shortcuts leave every result (moves, scores, node counts) as the plain search has
// them. A node foresees its children's first steps (Forecast): a child that is not in check
// and already stands at or above its beta is counted without making the move. A node in
// check tries only the moves that may answer the check, in the order the picking would give
// them (MoveOrdering.h).
#include "MoveOrdering.h"

#include <algorithm>
#include <cstring>

namespace dorvalex::engine {

TEngineCore::TEngineCore()
{
    std::memset(FMoves, 0, sizeof FMoves);
    std::memset(FMoveScores, 0, sizeof FMoveScores);
    std::memset(FPlyFirst, 0, sizeof FPlyFirst);
    std::memset(FPlyEnd, 0, sizeof FPlyEnd);
    std::memset(FHistoryScore, 0, sizeof FHistoryScore);
    std::memset(FLine, 0, sizeof FLine);
    std::memset(FLineLength, 0, sizeof FLineLength);
    std::fill(std::begin(FPawnCache), std::end(FPawnCache), TPawnEntry {});
}

void TEngineCore::Think(int searchDepth)
{
    const int depth = std::clamp(searchDepth, 1, 8);
    MakeRoot();
    PrepareTables();
    std::memset(FHistoryScore, 0, sizeof FHistoryScore);
    FNodes = 0;
    FScore = 0;
    FForesee = Foreseeable();
    FRootMoveFound = true;
    FCompletedDepth = 0;
    FCompletedMove = 0;
    for (int d = 1; d <= depth; ++d) {
        if (StopRequested())
            break;
        FFollowLine = true;
        const int score = FRootRestricted ? SearchAllowedRootMoves(d) : Search(-Infinity, Infinity, d);
        if (StopRequested())
            break;
        FScore = score;
        FCompletedDepth = d;
        FCompletedMove = FRootMoveFound && FLineLength[0] > 0 ? FLine[0][0] : 0; // 0: no move
        if (FOnIteration) {
            const int length = FLineLength[0];
            for (int j = 0; j < length; ++j)
                FPv[j] = ToEngineMove(FLine[0][j]);
            FOnIteration(SearchInfo {d, score, FNodes, FPv, length});
        }
    }
}

void TEngineCore::SetRootMoves(const EngineMove* moves, int count)
{
    std::memset(FRootAllowed, 0, sizeof FRootAllowed);
    FRootRestricted = count > 0;
    for (int k = 0; k < count; ++k) {
        const int from = moves[k].from - 1, to = moves[k].to - 1;
        if (from >= 0 && from < 64 && to >= 0 && to < 64)
            FRootAllowed[from][to] = true;
    }
}

// The root of a restricted search: the plain algorithm over every move, each one not allowed
// passed over. It runs only then, so the usual search pays nothing for the restriction.
int TEngineCore::SearchAllowedRootMoves(int depth)
{
    constexpr int p = 0;
    int alpha = -Infinity;
    const int beta = Infinity;
    ++FNodes;
    if (StopRequested())
        return 0;
    FLineLength[p] = p;
    const TCheckInfo check = CheckInfo();
    if (check.inCheck)
        ++depth;
    GenerateMoves();
    if (FFollowLine)
        BoostLineMove();
    bool anyLegal = false;
    for (int i = FPlyFirst[p]; i < FPlyEnd[p]; ++i) {
        if (StopRequested())
            break;
        const TMove m = PickMove(i);
        if (!FRootAllowed[MoveFrom(m)][MoveTo(m)] || !MakeSearchMove(m, check))
            continue;
        anyLegal = true;
        const int x = -Search(-beta, -alpha, depth - 1);
        UnmakeMove();
        if (x > alpha) {
            std::int32_t& history = FHistoryScore[MoveFrom(m)][MoveTo(m)];
            history = std::int32_t(std::uint32_t(history) + std::uint32_t(depth));
            if (x >= beta)
                return beta;
            alpha = x;
            UpdateLine(p, m);
        }
    }
    FRootMoveFound = anyLegal;
    if (!anyLegal)
        return check.inCheck ? p - Infinity : 0;
    return alpha;
}

// Each side has one king and the side not to move is not in check: the condition under which
// the search may foresee a node's first steps from its parent (Forecast).
bool TEngineCore::Foreseeable() const
{
    const TBitboard light = Pieces(Light)[King], dark = Pieces(Dark)[King];
    if (!light || (light & (light - 1)) || !dark || (dark & (dark - 1)))
        return false;
    return !IsInCheck(Opponent());
}

int TEngineCore::AlphaBeta(int alpha, int beta, int depth)
{
    FForesee = Foreseeable();
    return Search(alpha, beta, depth);
}

int TEngineCore::Quiescence(int alpha, int beta)
{
    FForesee = Foreseeable();
    return QSearch(alpha, beta, UnknownScore);
}

int TEngineCore::Search(int alpha, int beta, int depth)
{
    ++FNodes;
    const int p = Ply();
    // Step 1: a stop unwinds the search at once.
    if (StopRequested())
        return 0;
    // Step 2: the horizon.
    if (depth == 0)
        return QSearch(alpha, beta, UnknownScore);
    // Step 3: the line from here is empty so far. A line that would leave no room for
    // another ply, or whose moves would not fit on the move stack, ends here.
    FLineLength[p] = p;
    if (p >= MaxPly - 1)
        return Evaluate();
    // Step 4: a side in check looks one ply further.
    const TCheckInfo check = CheckInfo();
    const bool inCheck = check.inCheck;
    if (inCheck)
        ++depth;
    // Step 5: the moves, the previous line's move first.
    int order[MaxEvasions];
    TAnswerOrder answers;
    if (inCheck)
        answers = MovesInCheck(check, order, false);
    else
        GenerateMoves();
    if (FPlyEnd[p] > MoveStackSize)
        return Evaluate();
    if (FFollowLine)
        BoostLineMove();
    // Step 6: try each legal move, best-scored first. In check, only the few moves that may
    // answer it are tried, in the order the picking would give them.
    TNode node {alpha, beta, depth, UnknownScore, FForesee && depth == 1, false};
    if (TryMoves<false, true>(node, check, order, answers))
        return beta;
    // Step 7: mate, stalemate, the fifty-move rule.
    if (!node.anyLegal)
        return inCheck ? p - Infinity : 0;
    if (HalfMoves() > 100)
        return 0;
    return node.alpha;
}

// knownScore: UnknownScore, or the node's static score when its parent has foreseen that it
// is not in check.
int TEngineCore::QSearch(int alpha, int beta, int knownScore)
{
    ++FNodes;
    // A stop unwinds quiescence too: a crowded position's capture tree can be huge.
    if (DORVALEX_RARELY(StopRequested()))
        return 0;
    const int p = Ply();
    FLineLength[p] = p;
    if (p >= MaxPly - 1)
        return Evaluate();
    // A side in check may not stand pat and tries every move; otherwise the static score
    // bounds the node and only captures and promoting pushes are tried.
    if (knownScore == UnknownScore) {
        const TCheckInfo check = CheckInfo();
        if (check.inCheck)
            return QSearchInCheck(alpha, beta, check);
    }
    const int ownScore = knownScore == UnknownScore ? Evaluate() : knownScore;
    if (ownScore >= beta)
        return beta;
    if (ownScore > alpha)
        alpha = ownScore;
    GenerateCaptures();
    return QuiescenceMoves<false>(alpha, beta, ownScore, TCheckInfo {false, ~TBitboard(0)}, nullptr, {});
}

// Kept apart from the common case, whose frame stays small.
int TEngineCore::QSearchInCheck(int alpha, int beta, const TCheckInfo& check)
{
    int order[MaxEvasions];
    const TAnswerOrder answers = MovesInCheck(check, order, true);
    return QuiescenceMoves<true>(alpha, beta, UnknownScore, check, order, answers);
}

// Tries a quiescence node's moves once they are generated (or, in check, the answers ordered).
template<bool InCheck>
DORVALEX_HOT_INLINE int TEngineCore::QuiescenceMoves(
    int alpha, int beta, int ownScore, const TCheckInfo check, int* order, TAnswerOrder answers)
{
    const int p = Ply();
    if (FPlyEnd[p] > MoveStackSize)
        return Evaluate();
    if (FFollowLine)
        BoostLineMove();
    TNode node {alpha, beta, 0, ownScore, FForesee, false};
    if (TryMoves<true, InCheck>(node, check, order, answers))
        return beta;
    if (InCheck && !node.anyLegal)
        return p - Infinity;
    return node.alpha;
}

// Tries a node's moves, best first (the ordered answers to a check, then the picked moves);
// true on a cut-off (the score reached beta). The main search and the quiescence search
// share it: Quiescent, a child is a quiescence node and the history table is left alone.
template<bool Quiescent, bool Answers>
DORVALEX_HOT_INLINE bool TEngineCore::TryMoves(
    TNode& node, const TCheckInfo& check, int* order, TAnswerOrder& answers)
{
    const int p = Ply();
    // The quiescence search in check counts its moves once it makes a child (MovesInCheck).
    constexpr bool CountLater = Quiescent && Answers;
    const auto tryMove = [&](TMove m) DORVALEX_FORCE_INLINE {
        int x;
        int childScore;
        const TForecast forecast = node.foresee ? Forecast(m, check, node.ownScore, childScore) : Unforeseen;
        if (forecast == Refused)
            return false;
        if (forecast == Foreseen) {
            node.anyLegal = true;
            // The child is not in check (in the main search, a horizon node and its quiescence
            // node): when its static score reaches its beta it returns at once and nothing
            // changes here.
            if (childScore >= -node.alpha) {
                FNodes += Quiescent ? 1 : 2;
                FLineLength[p + 1] = p + 1;
                return false;
            }
            if (CountLater)
                CountDeferredMoves();
            MakePlainMove(m);
            if (Quiescent) {
                x = -QSearch(-node.beta, -node.alpha, childScore);
            } else {
                ++FNodes;
                x = StopRequested() ? 0 : -QSearch(-node.beta, -node.alpha, childScore);
            }
        } else {
            if (CountLater)
                CountDeferredMoves();
            if (!MakeSearchMove(m, check))
                return false;
            node.anyLegal = true;
            x = Quiescent ? -QSearch(-node.beta, -node.alpha, UnknownScore)
                          : -Search(-node.beta, -node.alpha, node.depth - 1);
        }
        UnmakeMove();
        if (x > node.alpha) {
            if (!Quiescent) {
                // Wrapping addition: the counter may pass 2^31 in a very long search.
                std::int32_t& history = FHistoryScore[MoveFrom(m)][MoveTo(m)];
                history = std::int32_t(std::uint32_t(history) + std::uint32_t(node.depth));
            }
            if (x >= node.beta)
                return true;
            node.alpha = x;
            UpdateLine(p, m);
        }
        return false;
    };
    // The main search looks at the stop flag before each move; quiescence at each node.
    int k = 0;
    if (Answers) {
        if (answers.state == TAnswerState::Noted)
            OrderNotedAnswers(order, answers);
        for (; k < answers.count; ++k) { // none unless Ordered
            if (!Quiescent && StopRequested())
                break;
            if (k == answers.settled) {
                k = SettleAnswers(check, order, k, answers);
                if (k >= answers.count)
                    break;
            }
            if (tryMove(FMoves[order[k]]))
                return true;
        }
    }
    // Not in check, or the answers' order could not be settled: the moves are picked, after
    // the k already tried.
    if (answers.state == TAnswerState::PickAll) {
        for (int i = FPlyFirst[p] + k; i < FPlyEnd[p]; ++i) {
            if (!Quiescent && StopRequested())
                break;
            if (tryMove(PickMove(i)))
                return true;
        }
    }
    return false;
}

inline void TEngineCore::UpdateLine(int p, TMove m)
{
    FLine[p][p] = m;
    const int length = FLineLength[p + 1];
    for (int j = p + 1; j < length; ++j)
        FLine[p][j] = FLine[p + 1][j];
    FLineLength[p] = length;
}

EngineMove TEngineCore::ToEngineMove(TMove m)
{
    const int k = MovePromotion(m);
    return {MoveFrom(m) + 1, MoveTo(m) + 1, k >= Knight && k <= Queen ? "?nbrq"[k] : char(0)};
}

EngineMove TEngineCore::BestMove() const
{
    if (!FRootMoveFound)
        return {};
    return ToEngineMove(FLine[0][0]);
}

// Leaves of the move tree, counted with the engine's own generator and move routine. A node
// whose moves would not fit on the move stack is not counted and marks the count as short.
std::uint64_t TEngineCore::PerftFromHere(int depth)
{
    if (StopRequested()) // a stopped count is discarded
        return 0;
    GenerateMoves();
    const int p = Ply();
    if (FPlyEnd[p] > MoveStackSize) {
        FPerftShort = true;
        return 0;
    }
    std::uint64_t count = 0;
    for (int i = FPlyFirst[p], end = FPlyEnd[p]; i < end; ++i) {
        if (!MakeMove(FMoves[i]))
            continue;
        count += depth == 1 ? 1 : PerftFromHere(depth - 1);
        UnmakeMove();
    }
    return count;
}

} // namespace dorvalex::engine
