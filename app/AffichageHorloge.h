#pragma once

#include "Horloge.h"

#include <QColor>

class QLabel;

namespace dorvalex {

class TPendule;

// The text colour of a clock at that level; invalid (the label's own colour) for Aucune.
QColor CouleurAlerte(TAlerteTemps alerte);
// Sets a clock label's text and colour from one side of the clocks (the display timer calls
// it for both sides).
void AfficherHorloge(QLabel* label, const TPendule& pendule, bool blancs);

} // namespace dorvalex
