/*
 * Cuts a piece set into twelve pixmaps once, in the constructor, and serves them by letter. A
 * picture file with two rows goes through DepuisFichierPieces first, which lays it out as the four
 * rows the constructor reads.
 */
#include "ImagesPieces.h"

#include <QPainter>
#include <cstring>

namespace dorvalex {

namespace {
// The order is the index into FImages: white pieces first, then black, each in the set's column
// order.
const char kLettres[] = "PNBRQKpnbrqk";
}

bool TImagesPieces::EstJeuValide(const QImage& jeu)
{
    // Square cells in 6 columns and 4 rows mean width / 6 equals height / 4, as in 240 × 160 for
    // cells of 40.
    return !jeu.isNull() && jeu.width() > 0 && jeu.height() > 0 && jeu.width() * 2 == jeu.height() * 3;
}

QImage TImagesPieces::DepuisFichierPieces(const QImage& image)
{
    if (image.isNull() || image.width() != image.height() * 3)
        return {};
    // White row twice, then black row twice: each row is the mask of itself.
    const int h = image.height() / 2;
    QImage jeu(image.width(), image.height() * 2, QImage::Format_RGB32);
    QPainter p(&jeu);
    p.drawImage(QPoint(0, 0), image, QRect(0, 0, image.width(), h));
    // The whole picture drawn at height h supplies two rows at once: the white row's mask and the
    // black pieces.
    p.drawImage(QPoint(0, h), image);
    p.drawImage(QPoint(0, h + image.height()), image, QRect(0, h, image.width(), image.height() - h));
    return jeu;
}

TImagesPieces::TImagesPieces(const QImage& jeu)
{
    if (!EstJeuValide(jeu))
        return;
    const int taille = jeu.height() / 4;
    const QImage source = jeu.convertToFormat(QImage::Format_RGB32);
    for (int k = 0; k < 12; ++k) {
        const int colonne = k % 6;
        // Picture rows are 0 and 2, each with its mask just below: k = 7 reads column 1 of row 2,
        // masked by row 3.
        const int ligne = (k / 6) * 2;
        QImage piece(taille, taille, QImage::Format_ARGB32);
        for (int y = 0; y < taille; ++y) {
            const auto* pixels = reinterpret_cast<const QRgb*>(source.constScanLine(ligne * taille + y));
            const auto* masque
                = reinterpret_cast<const QRgb*>(source.constScanLine((ligne + 1) * taille + y));
            auto* sortie = reinterpret_cast<QRgb*>(piece.scanLine(y));
            for (int x = 0; x < taille; ++x) {
                const int sx = colonne * taille + x;
                const bool transparent = (masque[sx] & 0xFFFFFF) == 0xFFFFFF;
                sortie[x] = transparent ? 0 : (pixels[sx] | 0xFF000000);
            }
        }
        FImages[k] = QPixmap::fromImage(piece);
    }
}

QPixmap TImagesPieces::Image(char lettre) const
{
    // strchr also finds the closing null character, which would give index 12, past the array;
    // hence the test on lettre.
    const char* trouve = lettre ? std::strchr(kLettres, lettre) : nullptr;
    return trouve ? FImages[trouve - kLettres] : QPixmap();
}

} // namespace dorvalex
