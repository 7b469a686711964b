// The search: iterative deepening over an alpha-beta search with a check extension and a
// quiescence search, moves ordered by the previous principal variation, captures by victim
// and attacker, quiet moves by the history table. No clock of its own: only the stop flag ends
// it early. The interrupted iteration's line means nothing; the last completed iteration's
// move is kept apart (CompletedMove) for a front end that must play at once.
//
// Two shortcuts leave every result (moves, scores, node counts) as the plain search has
// them. A node foresees its children's first steps (Forecast): a child that is not in check
// and already stands at or above its beta is counted without making the move. A node in
// check tries only the moves that may answer the check, in the order the picking would give
// them (MovesInCheck, OrderEvasions).
#include "EngineCore.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace dorvalex::engine {

namespace {

constexpr std::int32_t LineBoost = 10000000;

// How many of the n scores are above the given one.
int CountAbove(const std::int32_t* scores, int n, std::int32_t score)
{
    int count = 0, i = 0;
#ifdef __SSE2__
    const __m128i wanted = _mm_set1_epi32(score);
    __m128i counts = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(scores + i));
        counts = _mm_sub_epi32(counts, _mm_cmpgt_epi32(v, wanted));
    }
    alignas(16) std::int32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), counts);
    count = lanes[0] + lanes[1] + lanes[2] + lanes[3];
#endif
    for (; i < n; ++i)
        count += scores[i] > score;
    return count;
}

} // namespace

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
    bool anyLegal = false;
    const bool foresee = FForesee && depth == 1;
    int ownScore = UnknownScore;
    const auto tryMove = [&](TMove m) DORVALEX_FORCE_INLINE {
        int x;
        int childScore;
        const TForecast forecast = foresee ? Forecast(m, check, ownScore, childScore) : Unforeseen;
        if (forecast == Refused)
            return false;
        if (forecast == Foreseen) {
            anyLegal = true;
            // The child is a horizon node whose quiescence node is not in check. When its
            // static score reaches its beta, both return at once and nothing changes here.
            if (childScore >= -alpha) {
                FNodes += 2;
                FLineLength[p + 1] = p + 1;
                return false;
            }
            MakePlainMove(m);
            ++FNodes;
            x = StopRequested() ? 0 : -QSearch(-beta, -alpha, childScore);
        } else {
            if (!MakeSearchMove(m, check))
                return false;
            anyLegal = true;
            x = -Search(-beta, -alpha, depth - 1);
        }
        UnmakeMove();
        if (x > alpha) {
            // Wrapping addition: the counter may pass 2^31 in a very long search.
            std::int32_t& history = FHistoryScore[MoveFrom(m)][MoveTo(m)];
            history = std::int32_t(std::uint32_t(history) + std::uint32_t(depth));
            if (x >= beta)
                return true;
            alpha = x;
            UpdateLine(p, m);
        }
        return false;
    };
    if (answers.noted >= 0)
        OrderNotedAnswers(order, answers);
    int k = 0;
    for (; k < answers.count; ++k) {
        if (StopRequested())
            break;
        if (k == answers.settled) {
            k = SettleAnswers(check, order, k, answers);
            if (answers.count < 0 || k >= answers.count)
                break;
        }
        if (tryMove(FMoves[order[k]]))
            return beta;
    }
    // Not in check, or the answers' order could not be settled: the moves are picked, after
    // the k already tried.
    if (answers.count < 0) {
        for (int i = FPlyFirst[p] + k; i < FPlyEnd[p]; ++i) {
            if (StopRequested())
                break;
            if (tryMove(PickMove(i)))
                return beta;
        }
    }
    // Step 7: mate, stalemate, the fifty-move rule.
    if (!anyLegal)
        return inCheck ? p - Infinity : 0;
    if (HalfMoves() > 100)
        return 0;
    return alpha;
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
    bool anyLegal = false;
    const bool foresee = FForesee;
    const auto tryMove = [&](TMove m) DORVALEX_FORCE_INLINE {
        int x;
        int childScore;
        const TForecast forecast = foresee ? Forecast(m, check, ownScore, childScore) : Unforeseen;
        if (forecast == Refused)
            return false;
        if (forecast == Foreseen) {
            anyLegal = true;
            // The child is not in check; when its static score reaches its beta it returns at
            // once and nothing changes here.
            if (childScore >= -alpha) {
                ++FNodes;
                FLineLength[p + 1] = p + 1;
                return false;
            }
            if (InCheck)
                CountDeferredMoves();
            MakePlainMove(m);
            x = -QSearch(-beta, -alpha, childScore);
        } else {
            if (InCheck)
                CountDeferredMoves();
            if (!MakeSearchMove(m, check))
                return false;
            anyLegal = true;
            x = -QSearch(-beta, -alpha, UnknownScore);
        }
        UnmakeMove();
        if (x > alpha) {
            if (x >= beta)
                return true;
            alpha = x;
            UpdateLine(p, m);
        }
        return false;
    };
    int k = 0;
    if (InCheck) {
        if (answers.noted >= 0)
            OrderNotedAnswers(order, answers);
        for (; k < answers.count; ++k) {
            if (k == answers.settled) {
                k = SettleAnswers(check, order, k, answers);
                if (answers.count < 0 || k >= answers.count)
                    break;
            }
            if (tryMove(FMoves[order[k]]))
                return beta;
        }
    }
    if (answers.count < 0)
        for (int i = FPlyFirst[p] + k; i < FPlyEnd[p]; ++i)
            if (tryMove(PickMove(i)))
                return beta;
    if (InCheck && !anyLegal)
        return p - Infinity;
    return alpha;
}

inline void TEngineCore::UpdateLine(int p, TMove m)
{
    FLine[p][p] = m;
    const int length = FLineLength[p + 1];
    for (int j = p + 1; j < length; ++j)
        FLine[p][j] = FLine[p + 1][j];
    FLineLength[p] = length;
}

// The move of the previous line at this ply, when generated here, is searched first. The
// line keeps what older, longer lines left past its end, and those entries count too.
inline void TEngineCore::BoostLineMove()
{
    const int p = Ply();
    FFollowLine = false;
    const TMove target = MoveSquares(FLine[0][p]);
    for (int i = FPlyFirst[p], end = FPlyEnd[p]; i < end; ++i) {
        if (MoveSquares(FMoves[i]) == target) {
            FFollowLine = true;
            FMoveScores[i] += LineBoost;
            return;
        }
    }
}

// Takes the best-scored remaining move for index i; among equal scores the first in stack
// order wins. A running maximum that starts at -1, so a move must score at least 0. The move
// that stood at index i takes the chosen one's place; index i is not read again.
inline TMove TEngineCore::PickMove(int i)
{
    const int end = FPlyEnd[Ply()];
    if (end - i == 1) // the last one stays where it is
        return FMoves[i];
    const std::int32_t* scores = FMoveScores;
    if (end - i == 2) {
        // The second comes forward only when it scores more (and at least 0).
        if (scores[i + 1] > scores[i] && scores[i + 1] > -1) {
            const TMove picked = FMoves[i + 1];
            FMoves[i + 1] = FMoves[i];
            FMoveScores[i + 1] = FMoveScores[i];
            return picked;
        }
        return FMoves[i];
    }
    int bestIndex = i;
#ifdef __SSE2__
    if (end - i >= 12) {
        // Four scores at a time: first the highest score, then where it first occurs.
        __m128i best4 = _mm_set1_epi32(-1);
        int j = i;
        for (; j + 4 <= end; j += 4) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(scores + j));
            const __m128i greater = _mm_cmpgt_epi32(v, best4);
            best4 = _mm_or_si128(_mm_and_si128(greater, v), _mm_andnot_si128(greater, best4));
        }
        alignas(16) std::int32_t lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), best4);
        std::int32_t best = std::max(std::max(lanes[0], lanes[1]), std::max(lanes[2], lanes[3]));
        for (; j < end; ++j)
            best = std::max(best, scores[j]);
        if (best == -1)
            return FMoves[i];
        const __m128i wanted = _mm_set1_epi32(best);
        for (;; bestIndex += 4) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(scores + bestIndex));
            const int found = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(v, wanted)));
            if (found) {
                bestIndex += __builtin_ctz(unsigned(found));
                break;
            }
        }
    } else
#endif
    {
        std::int32_t best = -1;
        for (int j = i; j < end; ++j) {
            if (scores[j] > best) {
                best = scores[j];
                bestIndex = j;
            }
        }
    }
    const TMove picked = FMoves[bestIndex];
    FMoves[bestIndex] = FMoves[i];
    FMoveScores[bestIndex] = FMoveScores[i];
    return picked;
}

// The moves of a node in check. Most often only their number and the possible answers are
// needed: those that score differently from every other come in score order, and the picking
// reaches them in that order whatever stands between them. When two answers share a score,
// the place each holds in the whole list decides, so the list is generated; with settleLater
// only when the search reaches them (SettleAnswers), as a cut often comes before. That needs
// the history table unchanged meanwhile: the quiescence search never writes it, so only its
// nodes settle later. Otherwise every move is
// generated and the answers are noted (answers.noted), to be ordered once the previous
// line's move has had its boost.
TEngineCore::TAnswerOrder TEngineCore::MovesInCheck(const TCheckInfo& check, int* order, bool settleLater)
{
    TAnswerOrder answers;
    if (FForesee && !FFollowLine) {
        // Far from the end of the stack, the number of moves is needed only once a child is
        // made, for where its moves go; often none is.
        const bool countLater = settleLater && FPlyFirst[Ply()] + MaxMovesPerPosition <= MoveStackSize;
        answers.count = CountMovesInCheck(
            check, order, &answers.safeSteps, settleLater ? &answers.settled : nullptr, !countLater);
        if (answers.count >= 0) {
            if (!settleLater)
                answers.settled = answers.count;
            return answers;
        }
        answers.noted = GenerateMovesInCheck(check, order, &answers.safeSteps);
        return answers;
    }
    answers.noted = GenerateMovesInCheck(check, order);
    return answers;
}

// A node whose moves were counted later: they are counted before its first child is made.
inline void TEngineCore::CountDeferredMoves()
{
    const int p = Ply();
    if (FPlyEnd[p] < 0)
        FPlyEnd[p] = FPlyFirst[p + 1] = FPlyFirst[p] + CountMoves();
}

inline void TEngineCore::OrderNotedAnswers(int* order, TAnswerOrder& answers)
{
    answers.count = OrderEvasions(order, answers.noted);
    answers.settled = answers.count;
    answers.noted = -1;
}

// The search has reached the first of the answers that share a score (the first done ones
// are tried): the whole list is generated and the answers ordered as the picking would give
// them; the first done of them are the ones tried. Returns where the search goes on: the
// next answer, or, should the order not be told without picking, the pick after the last
// answer tried.
int TEngineCore::SettleAnswers(const TCheckInfo& check, int* order, int done, TAnswerOrder& answers)
{
    TMove tried[MaxEvasions];
    for (int k = 0; k < done; ++k)
        tried[k] = FMoves[order[k]];
    answers.noted = GenerateMovesInCheck(check, order, &answers.safeSteps);
    if (answers.noted >= 0) {
        OrderNotedAnswers(order, answers);
        if (answers.count >= 0)
            return done;
    }
    answers.count = -1;
    answers.settled = -1;
    answers.noted = -1;
    const int first = FPlyFirst[Ply()], count = FPlyEnd[Ply()] - first;
    int k = 0;
    for (int seen = 0; seen < done && k < count; ++k)
        if (PickMove(first + k) == tried[seen])
            ++seen;
    return k;
}

// In check, most generated moves are refused by the move routine. The generator notes the
// ones that may be accepted (king steps to squares the opponent does not attack, moves onto
// the checking line, en passant); here they are put in the order in which PickMove would
// reach them, so that the others need not be picked at all. PickMove takes the highest score
// first; among equal scores, the first in stack order, but a pick moves the entry it replaces
// (the one at the front) to where the picked one stood. So moves of equal score come in stack
// order as long as none of them stands among the first H entries, H being the number of moves
// that score more: only those places are ever at the front before their turn. Returns the
// number of moves ordered, or -1 when that cannot be shown and the moves must be picked one
// by one.
int TEngineCore::OrderEvasions(int* order, int count)
{
    const std::int32_t* scores = FMoveScores;
    // Stable insertion sort, highest score first.
    for (int k = 1; k < count; ++k) {
        const int index = order[k];
        const std::int32_t score = scores[index];
        int j = k;
        for (; j > 0 && scores[order[j - 1]] < score; --j)
            order[j] = order[j - 1];
        order[j] = index;
    }
    if (count > 0 && scores[order[count - 1]] < 0) // below 0 the picking keeps the front entry
        return -1;
    // Runs of equal scores: each must stand past the places of the moves that score more.
    const int p = Ply(), first = FPlyFirst[p], end = FPlyEnd[p];
    for (int k = 1; k < count; ++k) {
        const std::int32_t score = scores[order[k]];
        if (scores[order[k - 1]] != score)
            continue;
        if (order[k - 1] - first < CountAbove(scores + first, end - first, score))
            return ReplayPicking(order, count);
        while (k + 1 < count && scores[order[k + 1]] == score)
            ++k;
    }
    return count;
}

// The order of the answers when moves of equal score may have been moved about: the picks of
// the moves that score more than the lowest answer are replayed. They come by score, and
// among equal scores by the place each holds by then; each one taken changes place with the
// entry at the front. The answers are then picked in the order of the places they end on.
// order holds the answers by score, highest first, none below 0.
int TEngineCore::ReplayPicking(int* order, int count)
{
    const int p = Ply(), first = FPlyFirst[p], n = FPlyEnd[p] - first;
    const std::int32_t* scores = FMoveScores + first;
    const std::int32_t lowest = scores[order[count - 1] - first];
    // place[e]: where the entry that stood at e stands now; entry[q]: which one stands at q.
    // Only the places of the moves that score more and of the answers are read, and only the
    // front places that the moves scoring more will fill.
    std::int16_t place[MaxMovesPerPosition], entry[MaxMovesPerPosition];
    std::int16_t higher[MaxMovesPerPosition];
    int h = 0;
    for (int e = 0; e < n; ++e)
        if (scores[e] > lowest)
            higher[h++] = std::int16_t(e);
    for (int q = 0; q < h; ++q)
        entry[q] = std::int16_t(q);
    for (int k = 0; k < h; ++k)
        place[higher[k]] = higher[k];
    for (int k = 0; k < count; ++k)
        place[order[k] - first] = std::int16_t(order[k] - first);
    // By score, highest first; places among equals are sorted when their turn comes.
    for (int k = 1; k < h; ++k) {
        const std::int16_t e = higher[k];
        int j = k;
        for (; j > 0 && scores[higher[j - 1]] < scores[e]; --j)
            higher[j] = higher[j - 1];
        higher[j] = e;
    }
    for (int k = 0; k < h;) {
        const std::int32_t score = scores[higher[k]];
        int size = 1;
        while (k + size < h && scores[higher[k + size]] == score)
            ++size;
        std::int16_t* group = higher + k;
        for (int a = 1; a < size; ++a) {
            const std::int16_t e = group[a];
            int j = a;
            for (; j > 0 && place[group[j - 1]] > place[e]; --j)
                group[j] = group[j - 1];
            group[j] = e;
        }
        for (int a = 0; a < size; ++a, ++k) {
            const std::int16_t e = group[a];
            const int from = place[e];
            if (from == k)
                continue;
            const std::int16_t displaced = entry[k];
            entry[from] = displaced;
            place[displaced] = std::int16_t(from);
            entry[k] = e;
            place[e] = std::int16_t(k);
        }
    }
    for (int k = 1; k < count; ++k) {
        const int index = order[k];
        const int at = place[index - first];
        int j = k;
        for (; j > 0 && place[order[j - 1] - first] > at; --j)
            order[j] = order[j - 1];
        order[j] = index;
    }
    return count;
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
