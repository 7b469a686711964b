#pragma once

// Move ordering: the order in which a node's moves are tried.
//
// The contract. PickMove(i), called for i = the ply's first index upwards, hands out the
// ply's moves one per call, each time the best-scored of those not handed out yet, so that a
// move likely to cut the search off comes early: the move of the principal variation
// (BoostLineMove), then captures and promotions (MVV/LVA: most valuable victim, least
// valuable attacker), then quiet moves by the history heuristic. A move must score at least
// 0 to come forward. Among equal scores the first in stack order wins, but each pick moves
// the entry it replaces (the one at i) to where the picked one stood: so moves of equal
// score come in stack order as long as none of them stands among the first H entries, H
// being the number of moves that score more, the only places ever at the front before
// their turn.
//
// A node in check tries only its evasions (the few moves the move routine may accept) in
// exactly the order PickMove would reach them (MovesInCheck, OrderEvasions, SettleAnswers),
// so the moves that would be refused are never picked, and every result is the plain
// search's. TAnswerOrder says how far that order is known.

#include "EngineCore.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace dorvalex::engine {

// Added to the score of the principal variation's move, above every capture.
inline constexpr std::int32_t LineBoost = 10000000;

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

// A running maximum that starts at -1; index i is not read again.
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

// A node whose moves were counted later: they are counted before its first child is made.
inline void TEngineCore::CountDeferredMoves()
{
    const int p = Ply();
    if (FPlyEnd[p] == MovesNotCounted)
        FPlyEnd[p] = FPlyFirst[p + 1] = FPlyFirst[p] + CountMoves();
}

inline void TEngineCore::OrderNotedAnswers(int* order, TAnswerOrder& answers)
{
    const int ordered = OrderEvasions(order, answers.count);
    if (ordered == PickEveryMove) {
        answers.PickAll();
        return;
    }
    answers.state = TAnswerState::Ordered;
    answers.count = ordered;
    answers.settled = ordered;
}

} // namespace dorvalex::engine
