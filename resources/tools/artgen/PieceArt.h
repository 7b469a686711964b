#pragma once

#include <QGradientStops>
#include <QImage>
#include <QPainterPath>
#include <QRawFont>

enum class PieceColour
{
    White,
    Black
};

// Column order of every piece-set picture.
enum class PieceKind
{
    Pawn,
    Knight,
    Bishop,
    Rook,
    Queen,
    King
};

constexpr int PieceKindCount = 6;

// One piece drawn in a square cell: its colours, and which pixels are opaque.
struct PieceImage
{
    QImage colour; // RGB; pixels outside the piece hold the outline colour
    QImage opaque; // Grayscale8: 255 where the piece covers the pixel, else 0
};

// Staunton pieces drawn from the chess glyphs (U+2654..U+265F) of a font. The
// white glyphs give the outline and inner lines of the white pieces, the black
// glyphs the bodies of the black pieces, whose holes become light inner lines.
// Each piece's silhouette (its outer contours filled) gives a binary mask that
// follows the outline, so a piece shows no halo on any background.
class PieceArt
{
public:
    explicit PieceArt(const QRawFont& font);

    // False when the font lacks any of the twelve glyphs.
    bool isValid() const { return m_valid; }

    PieceImage render(PieceColour colour, PieceKind kind, int size) const;

    // The same piece antialiased all round, with an alpha channel, for pictures
    // that are not cut through a mask (icon, splash).
    QImage renderSmooth(PieceColour colour, PieceKind kind, int size) const;

    // The built-in set: 6 x 4 cells of `cell` pixels; rows: white pieces, their
    // masks, black pieces, their masks. Mask pixels are pure white (transparent)
    // or black (opaque).
    QImage pieceSet(int cell) const;

    // The picture-file set: 6 x 2 cells, white pieces above black ones, each row
    // its own mask: pure white around the pieces and nowhere inside them.
    QImage pictureFileSet(int cell) const;

    // The same pieces for high-resolution screens: 6 x 2 cells of `cell` pixels,
    // white pieces above black ones, antialiased all round with an alpha channel
    // (transparent around the pieces).
    QImage detailedSet(int cell) const;

    // Outlines in unit-cell coordinates (the cell is [0, 1] x [0, 1]): the glyph,
    // whose ink draws the lines, and the silhouette, every contour filled.
    const QPainterPath& glyph(PieceColour colour, PieceKind kind) const;
    const QPainterPath& silhouette(PieceColour colour, PieceKind kind) const;

    // A white piece's body is shaded with these stops, from the top left of its
    // silhouette to the bottom right, under lines of the ink colour.
    static QGradientStops whiteShading();
    static QColor whiteInk();

    // Coverage of the silhouette and of the ink (alpha channels), and the paints
    // that fill them, for one piece at one size.
    struct Layers
    {
        QImage shape;
        QImage ink;
        QImage lightPaint;
        QImage inkPaint;
    };

private:
    Layers layers(PieceColour colour, PieceKind kind, int size) const;

    bool m_valid = false;
    double m_baseline = 1.0; // in cell units
    // Outlines in unit-cell coordinates: the cell is [0, 1] x [0, 1].
    QPainterPath m_glyphs[2][PieceKindCount];
    QPainterPath m_silhouettes[2][PieceKindCount];
};
