#pragma once

#include <QImage>
#include <QPixmap>

namespace dorvalex {

// Piece pictures for the window's own controls (captured-piece counters, promotion dialog),
// cut from a piece set of 6 columns and 4 rows: white pieces, their masks, black pieces, their
// masks, each row in the order pawn, knight, bishop, rook, queen, king. In a mask a pure white
// pixel is transparent.
class TImagesPieces
{
public:
    // An empty set gives empty pictures.
    explicit TImagesPieces(const QImage& jeu = QImage());

    // Built from a piece-set picture file of 6 × 2 cells (white row, black row) in which pure
    // white is transparent: each row serves as its own mask. Returns the 6 × 4 set, or a null
    // image when the picture is not three times as wide as it is high.
    static QImage DepuisFichierPieces(const QImage& image);
    static bool EstJeuValide(const QImage& jeu);

    // The picture of a piece letter ("PNBRQK" white, "pnbrqk" black) with a transparent
    // background, or an empty pixmap for any other letter.
    QPixmap Image(char lettre) const;
    bool Vide() const { return FImages[0].isNull(); }

private:
    QPixmap FImages[12];
};

} // namespace dorvalex
