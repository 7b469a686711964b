#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

// How a preview board is drawn; it follows the board view's own drawing rules:
// textures tiled from the picture's origin, pieces cut from a 6 x 4 piece set
// through their masks, coordinates in the frame.
struct BoardLook
{
    int square = 64;
    int border = 30;
    QImage lightTexture; // empty: lightColour
    QImage darkTexture; // empty: darkColour
    QImage borderTexture; // empty: borderColour
    QColor lightColour = QColor(192, 192, 192);
    QColor darkColour = QColor(128, 128, 128);
    QColor borderColour = Qt::black;
    QImage pieceSet; // 6 x 4 cells: pieces and masks
    bool coordinates = true;
    QFont coordFont;
    QColor coordColour = Qt::white;
    bool lines = false;
};

// The 6 x 4 piece set that a picture-file set (6 x 2 cells, each row its own
// mask) stands for: every row doubled.
QImage pieceSetFromPictureFile(const QImage& picture);

// A board showing `placement` (64 piece letters, a8 first, ' ' for empty).
QImage renderBoard(const BoardLook& look, const QString& placement);
