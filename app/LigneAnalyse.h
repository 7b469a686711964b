#pragma once

#include "Fen.h"

#include <QString>
#include <QStringList>

namespace dorvalex {

class TLangue;

// An engine's line of play (moves in UCI form, "e2e4", "e7e8q") written as a player reads it:
// short notation in the language's letters, with check and mate signs, numbered from the
// position's own move number: "1. e4 e5 2. Cf3", or "12... Fxe3 13. fxe3" when Black starts.
// The line stops before its first move the position does not allow, and after demiCoupsMax
// half-moves when that is positive.
QString TexteLigneAnalyse(
    const TPositionDepart& depart, const QStringList& coups, const TLangue& langue, int demiCoupsMax = 0);

} // namespace dorvalex
