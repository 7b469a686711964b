#pragma once

#include <QPixmap>

namespace dorvalex {

class TPieceSet;

// The picture of a piece letter ("PNBRQK", "pnbrqk") from a board's piece set, scaled to
// taille logical pixels square at the screen's device pixel ratio; an empty pixmap when
// there is no set or no such piece.
QPixmap ImagePiece(const TPieceSet* pieces, char lettre, int taille);

} // namespace dorvalex
