/*
 * Builds the pixel path of a sliding piece: AnimationPath picks the leading axis and the slope,
 * and Walk appends one point per pixel along it.
 */
#include "AnimationPath.h"

#include <cstdlib>

namespace dorvalex {

namespace {

int Sign(int v)
{
    return v < 0 ? -1 : 1;
}

// Points from a to b inclusive along one axis, the other coordinate following.
void Walk(std::vector<QPoint>& path, int a, int b, double other, double otherStep, bool alongX)
{
    const int step = Sign(b - a);
    // The end test follows the push, so b is included and a == b gives exactly one point.
    for (int v = a;; v += step) {
        const int o = static_cast<int>(other); // truncated toward zero
        path.push_back(alongX ? QPoint(v, o) : QPoint(o, v));
        if (v == b)
            break;
        other += otherStep;
    }
}

} // namespace

std::vector<QPoint> AnimationPath(QPoint from, QPoint to, bool knight)
{
    std::vector<QPoint> path;
    const int dx = to.x() - from.x();
    const int dy = to.y() - from.y();
    if (knight) {
        // Each leg includes both its ends, hence the 2 extra points.
        path.reserve(static_cast<std::size_t>(std::abs(dx) + std::abs(dy) + 2));
        Walk(path, from.x(), to.x(), from.y(), 0.0, true);
        Walk(path, from.y(), to.y(), to.x(), 0.0, false);
        return path;
    }
    // Past this point the longer axis is not zero, so the divisions below are defined.
    if (dx == 0 && dy == 0)
        return path;
    if (std::abs(dy) > std::abs(dx)) {
        path.reserve(static_cast<std::size_t>(std::abs(dy) + 1));
        // From (0,0) to (2,4), x gains 0.5 per step and is drawn at 0, 0, 1, 1, 2.
        Walk(path, from.y(), to.y(), from.x(), static_cast<double>(dx) / std::abs(dy), false);
    } else {
        path.reserve(static_cast<std::size_t>(std::abs(dx) + 1));
        Walk(path, from.x(), to.x(), from.y(), static_cast<double>(dy) / std::abs(dx), true);
    }
    return path;
}

} // namespace dorvalex
