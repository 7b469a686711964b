// The evasions of a node in check, in the order the picking would give them.
#include "MoveOrdering.h"

namespace dorvalex::engine {

namespace {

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

// The moves of a node in check. Most often only their number and the possible answers are
// needed: when the answers all score differently, their score order is the picking's. When
// two share a score the whole list decides, so it is generated; with settleLater only when
// the search reaches them (SettleAnswers), as a cut often comes before. That needs the
// history table unchanged meanwhile: the quiescence search never writes it, so only its
// nodes settle later. Otherwise every move is generated and the answers are noted, to be
// ordered once the previous line's move has had its boost.
TEngineCore::TAnswerOrder TEngineCore::MovesInCheck(const TCheckInfo& check, int* order, bool settleLater)
{
    TAnswerOrder answers;
    if (FForesee && !FFollowLine) {
        // Far from the end of the stack, the number of moves is needed only once a child is
        // made, for where its moves go; often none is.
        const bool countLater = settleLater && FPlyFirst[Ply()] + MaxMovesPerPosition <= MoveStackSize;
        const int counted = CountMovesInCheck(
            check, order, &answers.safeSteps, settleLater ? &answers.settled : nullptr, !countLater);
        if (counted != PickEveryMove) {
            answers.state = TAnswerState::Ordered;
            answers.count = counted;
            if (!settleLater)
                answers.settled = counted;
            return answers;
        }
        answers.Note(GenerateMovesInCheck(check, order, &answers.safeSteps));
        return answers;
    }
    answers.Note(GenerateMovesInCheck(check, order));
    return answers;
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
    answers.PickAll();
    answers.Note(GenerateMovesInCheck(check, order, &answers.safeSteps));
    if (answers.state == TAnswerState::Noted) {
        OrderNotedAnswers(order, answers);
        if (answers.state == TAnswerState::Ordered)
            return done;
    }
    answers.PickAll();
    const int first = FPlyFirst[Ply()], count = FPlyEnd[Ply()] - first;
    int k = 0;
    for (int seen = 0; seen < done && k < count; ++k)
        if (PickMove(first + k) == tried[seen])
            ++seen;
    return k;
}

// The noted answers, put in the order in which PickMove would reach them (see the contract
// in MoveOrdering.h): by score, and within a run of equal scores in stack order, once it is
// shown that no answer of the run stands among the first H entries. Returns the number of
// answers ordered, or PickEveryMove.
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
        return PickEveryMove;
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

} // namespace dorvalex::engine
