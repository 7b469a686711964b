/*
 * Draws a still picture of a chess board from a BoardLook and a string of piece letters.
 * renderBoard paints from back to front: frame, squares, lines, coordinates, outlines, then the
 * pieces, each cut from a 6 x 4 set through a mask that is either on or off. A set of only 6 x 2
 * cells has to pass through pieceSetFromPictureFile first, because the cutting expects a mask row
 * under each piece row.
 */
#include "BoardPreview.h"

#include <QPainter>

namespace {

// The texture must not be null: its zero size would keep both loops from advancing, so renderBoard
// tests isNull first.
void tile(QPainter& p, const QImage& texture, const QSize& area)
{
    for (int y = 0; y < area.height(); y += texture.height())
        for (int x = 0; x < area.width(); x += texture.width())
            p.drawImage(x, y, texture);
}

// The piece of cell (column, row) of a 6 x 4 set, made transparent where the
// mask cell below it is pure white.
QImage cutPiece(const QImage& set, int column, int colourRow)
{
    // The rows are white pieces, white masks, black pieces, black masks, so colour row 1 takes its
    // piece from row 2 and its mask from row 3.
    const int cell = set.height() / 4;
    QImage piece
        = set.copy(column * cell, 2 * colourRow * cell, cell, cell).convertToFormat(QImage::Format_ARGB32);
    const QImage mask = set.copy(column * cell, (2 * colourRow + 1) * cell, cell, cell)
                            .convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x)
            if ((mask.pixel(x, y) & 0xffffffU) == 0xffffffU)
                piece.setPixel(x, y, 0);
    return piece;
}

// Rank numbers and file letters in the frame, placed as the board view does.
void drawCoordinates(QPainter& p, const BoardLook& look, int side)
{
    const int s = look.square;
    const int b = look.border;
    p.setFont(look.coordFont);
    p.setPen(look.coordColour);
    // pointSize() is -1 for a font set in pixels; its size is then converted at 96 dpi, so 16
    // pixels give 12.
    const int f = look.coordFont.pointSize() > 0 ? look.coordFont.pointSize()
                                                 : (look.coordFont.pixelSize() * 72 + 48) / 96;
    const int m = (b - f) / 2 + 1;
    const int c = (s - f) / 2;
    const int q = QFontMetrics(look.coordFont).height() / 4;
    const int ascent = QFontMetrics(look.coordFont).ascent();
    for (int i = 0; i < 8; ++i) {
        const QString rank = QString::number(8 - i);
        const QString file = QString(QChar('A' + i));
        // drawText places the baseline, so the ascent is added to positions worked out for the top
        // of the text.
        p.drawText(m, b + i * s + c + ascent, rank);
        p.drawText(side - b + m, b + i * s + c + ascent, rank);
        p.drawText(b + i * s + c, m - q + ascent, file);
        p.drawText(b + i * s + c, side - b + m - q + ascent, file);
    }
}

} // namespace

QImage pieceSetFromPictureFile(const QImage& picture)
{
    // The three copies below fill row 0, rows 1 and 2, and row 3, giving the order white, white,
    // black, black.
    const int h = picture.height() / 2;
    QImage set(picture.width(), 2 * picture.height(), QImage::Format_RGB32);
    QPainter p(&set);
    p.drawImage(QPoint(0, 0), picture, QRect(0, 0, picture.width(), h));
    p.drawImage(QPoint(0, h), picture);
    p.drawImage(QPoint(0, h + picture.height()), picture, QRect(0, h, picture.width(), picture.height() - h));
    return set;
}

QImage renderBoard(const BoardLook& look, const QString& placement)
{
    const int s = look.square;
    const int b = look.border;
    const int side = 8 * s + 2 * b;
    QImage board(side, side, QImage::Format_RGB32);
    QPainter p(&board);

    // Frame.
    if (look.borderTexture.isNull())
        p.fillRect(board.rect(), look.borderColour);
    else
        tile(p, look.borderTexture, board.size());

    // Squares, one colour at a time, each texture tiled from the origin.
    for (int pass = 0; pass < 2; ++pass) {
        const bool lightPass = pass == 1;
        // Clipping to all squares of one colour lets the texture run on across the board instead
        // of restarting in each square.
        QRegion clip;
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                if (((c + r) % 2 == 0) == lightPass)
                    clip += QRect(b + c * s, b + r * s, s, s);
        p.save();
        p.setClipRegion(clip);
        const QImage& texture = lightPass ? look.lightTexture : look.darkTexture;
        if (texture.isNull())
            p.fillRect(board.rect(), lightPass ? look.lightColour : look.darkColour);
        else
            tile(p, texture, board.size());
        // Drops the clip, which would otherwise cut off the lines, coordinates and pieces drawn
        // later.
        p.restore();
    }
    if (look.lines) {
        p.setPen(Qt::black);
        for (int i = 1; i < 8; ++i) {
            p.drawLine(b + i * s, b, b + i * s, side - b);
            p.drawLine(b, b + i * s, side - b, b + i * s);
        }
    }

    // Coordinates and outlines.
    if (look.coordinates)
        drawCoordinates(p, look, side);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, side - 1, side - 1);
    // A one-pixel outline just outside the squares: with the default sizes they span 30 to 541 and
    // the outline runs from 29 to 542.
    p.drawRect(b - 1, b - 1, side - 2 * b + 1, side - 2 * b + 1);

    // Pieces.
    const int cell = look.pieceSet.height() / 4;
    const int offset = (s - cell) / 2;
    static const QString Letters = QStringLiteral("PNBRQKpnbrqk");
    for (int sq = 0; sq < 64 && sq < placement.size(); ++sq) {
        // The index gives both cell coordinates: 'n' is 7, hence column 1 of colour row 1. A space
        // gives -1 and leaves the square empty.
        const int k = Letters.indexOf(placement[sq]);
        if (k < 0)
            continue;
        const QImage piece = cutPiece(look.pieceSet, k % 6, k / 6);
        p.drawImage(b + (sq % 8) * s + offset, b + (sq / 8) * s + offset, piece);
    }
    return board;
}
