#pragma once

#include "Emblems.h"

#include <QByteArray>

// The application icon as a scalable picture (SVG, 256 x 256 units): the frame,
// board and knight of makeIcon, with plain gradients where the pixel icon shows
// the wood's grain. Only shapes, gradients and opacity, so that every desktop's
// icon renderer draws it.
QByteArray makeIconSvg(const EmblemArt& art);
