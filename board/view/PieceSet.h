#pragma once

#include <QImage>
#include <QString>
#include <array>
#include <utility>
#include <vector>

namespace dorvalex {

// The twelve piece images of a board, cut from one piece-set picture: a grid of 6 columns
// (pawn, knight, bishop, rook, queen, king) and 4 rows of P x P cells: White's pieces,
// their masks, Black's pieces, their masks. A pure white mask pixel is transparent, any
// other mask pixel shows the piece pixel above it.
//
// A set may come with a detailed drawing of the same pieces, larger, for screens with more
// than one device pixel per logical pixel: 6 x 2 cells, White's pieces above Black's, with an
// alpha channel (or, without one, pure white around the pieces). The pieces keep their size
// in logical pixels; on a dense screen they are scaled smoothly to the screen's pixels from
// that drawing, or from the set itself when there is none.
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
    // Present and in the 3 : 1 proportions of a detailed drawing.
    static bool IsValidDetail(const QImage& detail)
    {
        return HasPicture(detail) && detail.width() == detail.height() * 3;
    }
    // The detailed drawing that goes with a piece-set picture file: the picture of the same
    // name with "@2x", "@3x" ... "@8x" added, as PNG or in the file's own format, beside it
    // (the largest there is). A null image when there is none or it cannot be read.
    static QImage DetailFor(const QString& pictureFile);

    // Cuts the twelve images out of source (which need not be valid: a missing or
    // misshapen picture gives empty images, which draw nothing), and their detailed
    // drawings out of detail when it is valid and larger than the set.
    void Build(const QImage& source, const QImage& detail = QImage());

    // Side of one piece image: the source height divided by 4.
    int PieceSize() const { return FPieceSize; }
    // Image with transparency for an index of PieceImageIndex; a null image otherwise.
    const QImage& Image(int index) const;
    // The same for a screen of that device pixel ratio: PieceSize x ratio pixels square
    // (rounded), with the ratio set, so that it draws PieceSize logical pixels square. The
    // plain image at ratio 1; the others are made once per ratio and kept.
    const QImage& Image(int index, qreal ratio) const;
    // The same drawn size logical pixels square instead of PieceSize: size x ratio pixels
    // (rounded), from the detailed drawing when there is one. The plain image when that
    // is PieceSize pixels; the others are made once per pixel size and kept.
    const QImage& Image(int index, int size, qreal ratio) const;
    // The image of an index scaled smoothly to pixels x pixels, from the detailed drawing
    // when there is one (not kept).
    QImage Scaled(int index, int pixels) const;
    bool HasDetail() const { return !FDetails[0].isNull(); }

private:
    using Images = std::array<QImage, 12>;

    int FPieceSize = 0;
    Images FImages;
    Images FDetails;
    // Images made at other sizes than the set's own: their side in pixels and in logical
    // pixels (the same pixels serve another logical size on another screen).
    struct ScaledImages
    {
        int pixels;
        int size;
        Images images;
    };
    mutable std::vector<ScaledImages> FScaled;
    QImage FEmpty;
};

} // namespace dorvalex
