#include "GradedChoice.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace dorvalex::engine {

GradedSettings GradedSettingsFor(int level)
{
    // Débutant often gives away a piece, Novice now and then; both miss most threats, since
    // the opponent's answers are seen only when they take something. Tuned by play against
    // level 1 and each other (scripts/calibrate-levels): Novice scores about 20 % against
    // level 1, Débutant about 15 % against Novice.
    if (level < 0)
        return {1, 180, 12};
    return {1, 90, 8};
}

std::vector<double> GradedWeights(
    const std::vector<GradedCandidate>& candidates, const GradedSettings& settings)
{
    std::vector<double> weights(candidates.size(), 0.0);
    if (candidates.empty())
        return weights;
    const int best = std::max_element(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
        return a.score < b.score;
    })->score;
    const auto hangsQueen
        = [best](const GradedCandidate& c) { return c.queenAttacked && best - c.score >= QueenLossMargin; };
    const bool allHang = std::all_of(candidates.begin(), candidates.end(), hangsQueen);
    // The candidates by score, best first (the first of equal ones kept first).
    std::vector<std::size_t> order(candidates.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(),
        [&candidates](std::size_t a, std::size_t b) { return candidates[a].score > candidates[b].score; });
    int kept = 0;
    for (const std::size_t i : order) {
        if (kept == settings.candidates)
            break;
        if (!allHang && hangsQueen(candidates[i]))
            continue;
        ++kept;
        const double loss = double(best) - double(candidates[i].score);
        weights[i] = std::exp(-loss / settings.temperature);
    }
    return weights;
}

int PickGraded(
    const std::vector<GradedCandidate>& candidates, const GradedSettings& settings, std::uint64_t random)
{
    const std::vector<double> weights = GradedWeights(candidates, settings);
    const double total = std::accumulate(weights.begin(), weights.end(), 0.0);
    if (total <= 0)
        return -1;
    // 53 random bits: a point in [0, total), then the candidate whose share covers it.
    const double point = double(random >> 11) * 0x1.0p-53 * total;
    double reached = 0;
    int last = -1;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] <= 0)
            continue;
        reached += weights[i];
        last = int(i);
        if (point < reached)
            return last;
    }
    return last; // rounding may leave the point just past the last share
}

} // namespace dorvalex::engine
