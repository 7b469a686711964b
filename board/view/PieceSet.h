#pragma once

#include <QImage>
#include <array>

namespace dorvalex {

// The twelve piece images of a board, cut from one piece-set picture: a grid of 6 columns
// (pawn, knight, bishop, rook, queen, king) and 4 rows of P x P cells: White's pieces,
// their masks, Black's pieces, their masks. A pure white mask pixel is transparent, any
// other mask pixel shows the piece pixel above it.
class TPieceSet
{
public:
    // Present, with positive width and height.
    static bool HasPicture(const QImage& bitmap)
    {
        return !bitmap.isNull() && bitmap.width() > 0 && bitmap.height() > 0;
    }
    // Present and in the 3 : 2 proportions of the grid.
    static bool IsValidPieceSet(const QImage& bitmap)
    {
        return HasPicture(bitmap) && bitmap.width() * 2 == bitmap.height() * 3;
    }
    // A piece-set picture of 6 x 2 cells where each row is its own mask (pieces on pure
    // white), turned into the 6 x 4 grid above: rows white, white, black, black.
    static QImage FromTwoRowPicture(const QImage& picture);
    // Index of a letter's image in "PNBRQKpnbrqk", -1 for anything else.
    static int PieceImageIndex(char letter);

    // Cuts the twelve images out of source (which need not be valid: a missing or
    // misshapen picture gives empty images, which draw nothing).
    void Build(const QImage& source);

    // Side of one piece image: the source height divided by 4.
    int PieceSize() const { return FPieceSize; }
    // Image with transparency for an index of PieceImageIndex; a null image otherwise.
    const QImage& Image(int index) const;

private:
    int FPieceSize = 0;
    std::array<QImage, 12> FImages;
    QImage FEmpty;
};

} // namespace dorvalex
