#pragma once

#include <QPoint>
#include <vector>

namespace dorvalex {

// The successive top-left points of a piece sliding from one square's corner to another's,
// one pixel step at a time. A knight goes first along the rank, then along the file (the
// corner point comes twice); every other piece goes straight, one step per pixel of the
// longer axis, the other coordinate following in fractions truncated toward zero. No step
// at all when both points are the same (except for a knight, which still shows both ends).
std::vector<QPoint> AnimationPath(QPoint from, QPoint to, bool knight);

} // namespace dorvalex
