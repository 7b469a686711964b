#pragma once

#include "PieceArt.h"

#include <QImage>
#include <QString>

// What the icon and the splash picture are made of.
struct EmblemArt
{
    const PieceArt& pieces;
    QImage light;
    QImage dark;
    QImage border;
    QString titleFamily;
};

// The application icon at size x size pixels: a white knight on a wooden board.
QImage makeIcon(const EmblemArt& art, int size);

// The About box and splash picture (680 x 444): the program's name beside a
// board with a game in progress. The lower left keeps a calm, light area for the
// version text that the About box writes over it.
QImage makeSplash(const EmblemArt& art);
