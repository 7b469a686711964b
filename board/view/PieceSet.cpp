#include "PieceSet.h"

#include <QPainter>
#include <cstring>

namespace dorvalex {

namespace {
constexpr const char* kPieceLetters = "PNBRQKpnbrqk";
constexpr QRgb kTransparentMask = 0xFFFFFF;
} // namespace

int TPieceSet::PieceImageIndex(char letter)
{
    if (letter == '\0')
        return -1;
    const char* at = std::strchr(kPieceLetters, letter);
    return at == nullptr ? -1 : static_cast<int>(at - kPieceLetters);
}

QImage TPieceSet::FromTwoRowPicture(const QImage& picture)
{
    if (!HasPicture(picture))
        return {};
    const int w = picture.width();
    const int h = picture.height();
    const int half = h / 2;
    QImage grid(w, 2 * h, QImage::Format_RGB32);
    grid.fill(Qt::white);
    QPainter p(&grid);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(0, 0), picture, QRect(0, 0, w, half));
    p.drawImage(QPoint(0, half), picture);
    p.drawImage(QPoint(0, half + h), picture, QRect(0, half, w, h - half));
    return grid;
}

void TPieceSet::Build(const QImage& source)
{
    FPieceSize = HasPicture(source) ? source.height() / 4 : 0;
    for (QImage& image : FImages)
        image = QImage();
    const int p = FPieceSize;
    if (p <= 0 || source.width() < 6 * p)
        return;

    const QImage rgb = source.convertToFormat(QImage::Format_RGB32);
    for (int colour = 0; colour < 2; ++colour) {
        for (int kind = 0; kind < 6; ++kind) {
            QImage image(p, p, QImage::Format_ARGB32_Premultiplied);
            const int left = kind * p;
            const int pieceTop = 2 * colour * p;
            const int maskTop = pieceTop + p;
            for (int y = 0; y < p; ++y) {
                const auto* piece = reinterpret_cast<const QRgb*>(rgb.constScanLine(pieceTop + y)) + left;
                const auto* mask = reinterpret_cast<const QRgb*>(rgb.constScanLine(maskTop + y)) + left;
                auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < p; ++x)
                    out[x] = (mask[x] & 0xFFFFFF) == kTransparentMask ? 0 : (piece[x] | 0xFF000000);
            }
            FImages[static_cast<std::size_t>(colour * 6 + kind)] = image;
        }
    }
}

const QImage& TPieceSet::Image(int index) const
{
    if (index < 0 || index >= static_cast<int>(FImages.size()))
        return FEmpty;
    return FImages[static_cast<std::size_t>(index)];
}

} // namespace dorvalex
