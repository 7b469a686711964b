/*
 * Cuts a picture of the chess pieces into twelve images with transparency and serves them at the
 * size and pixel ratio asked for. Build reads a grid of four rows, a form FromTwoRowPicture can
 * make from a two-row picture, and takes an optional larger drawing of the kind DetailFor looks
 * for on disk. It also empties the cache of scaled images, which Image then refills on demand,
 * preferring the larger drawing as the source. PieceImageIndex gives the index shared by all these
 * image arrays.
 */
#include "PieceSet.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace dorvalex {

namespace {
// The order fixes the image index: Build stores colour * 6 + kind, so 'n' is 1 * 6 + 1 = 7 here
// and there.
constexpr const char* kPieceLetters = "PNBRQKpnbrqk";
constexpr QRgb kTransparentMask = 0xFFFFFF;
// Sizes whose images are kept: two screens, and a board that grows with its window.
constexpr std::size_t kKeptSizes = 4;

// A detailed drawing with transparency: its own alpha channel, or pure white made
// transparent when it has none.
QImage WithTransparency(const QImage& picture)
{
    if (picture.hasAlphaChannel())
        return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The comparison below masks the alpha byte off, since this format makes the pixels opaque.
    // Only exact white becomes transparent; 0xFEFFFF stays.
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0xFFFFFF) == kTransparentMask)
                line[x] = 0;
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
} // namespace

int TPieceSet::PieceImageIndex(char letter)
{
    // strchr also finds the terminating zero, which would give index 12, one past the last image.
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
    // Each row serves as both piece and mask, so white in the picture becomes transparent in
    // Build. For h = 80 the top row lands at 0, the whole picture at 40 to 119 and the bottom row
    // at 120: white, white, black, black.
    QImage grid(w, 2 * h, QImage::Format_RGB32);
    grid.fill(Qt::white);
    QPainter p(&grid);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(0, 0), picture, QRect(0, 0, w, half));
    p.drawImage(QPoint(0, half), picture);
    p.drawImage(QPoint(0, half + h), picture, QRect(0, half, w, h - half));
    return grid;
}

QImage TPieceSet::DetailFor(const QString& pictureFile)
{
    const QFileInfo picture(pictureFile);
    const QDir dir = picture.dir();
    // The largest factor wins, and for each one png comes before the picture's own suffix. A file
    // that fails to load or has the wrong shape is passed over and the search goes on.
    for (int factor = 8; factor >= 2; --factor) {
        const QString base = QStringLiteral("%1@%2x.").arg(picture.completeBaseName()).arg(factor);
        for (const QString& suffix : {QStringLiteral("png"), picture.suffix()}) {
            const QString candidate = dir.filePath(base + suffix);
            if (suffix.isEmpty() || !QFileInfo(candidate).isFile())
                continue;
            QImage detail = QImageReader(candidate).read();
            if (IsValidDetail(detail))
                return detail;
        }
    }
    return {};
}

void TPieceSet::Build(const QImage& source, const QImage& detail)
{
    FPieceSize = HasPicture(source) ? source.height() / 4 : 0;
    // The scaled images were made from the previous pieces, so they must go with them.
    FScaled.clear();
    for (QImage& image : FImages)
        image = QImage();
    for (QImage& image : FDetails)
        image = QImage();
    const int p = FPieceSize;
    if (p <= 0 || source.width() < 6 * p)
        return;

    const QImage rgb = source.convertToFormat(QImage::Format_RGB32);
    for (int colour = 0; colour < 2; ++colour) {
        for (int kind = 0; kind < 6; ++kind) {
            QImage image(p, p, QImage::Format_ARGB32_Premultiplied);
            const int left = kind * p;
            // With p = 40, the black knight (colour 1, kind 1) is read from x 40, y 80, and its
            // mask from y 120.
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

    // The larger drawing has two rows and no mask rows. It is kept only when its cells exceed the
    // plain ones: with p = 40, a height of 160 gives 80 and is used, a height of 80 gives 40 and
    // is not.
    const int cell = IsValidDetail(detail) ? detail.height() / 2 : 0;
    if (cell <= p)
        return;
    const QImage transparent = WithTransparency(detail);
    for (int colour = 0; colour < 2; ++colour)
        for (int kind = 0; kind < 6; ++kind)
            FDetails[static_cast<std::size_t>(colour * 6 + kind)]
                = transparent.copy(kind * cell, colour * cell, cell, cell);
}

QImage TPieceSet::Scaled(int index, int pixels) const
{
    const QImage& plain = Image(index);
    if (plain.isNull() || pixels <= 0)
        return {};
    const QImage& detail = FDetails[static_cast<std::size_t>(index)];
    const QImage& from = detail.isNull() ? plain : detail;
    if (from.width() == pixels)
        return from;
    return from.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

const QImage& TPieceSet::Image(int index, qreal ratio) const
{
    return Image(index, FPieceSize, ratio);
}

// The reference may point into the cache, so a later call that drops an entry, or a Build, can
// invalidate it.
const QImage& TPieceSet::Image(int index, int size, qreal ratio) const
{
    const int pixels = static_cast<int>(std::lround(size * ratio));
    if (pixels == FPieceSize || size <= 0 || index < 0 || index >= static_cast<int>(FImages.size()))
        return Image(index);
    // Pixels alone are not enough as a key: size 50 at ratio 1.5 and size 75 at ratio 1 both give
    // 75 pixels but need different device pixel ratios.
    auto kept = std::find_if(FScaled.begin(), FScaled.end(),
        [pixels, size](const ScaledImages& entry) { return entry.pixels == pixels && entry.size == size; });
    if (kept == FScaled.end()) {
        // The entry added first is dropped, however recently it was used.
        if (FScaled.size() >= kKeptSizes)
            FScaled.erase(FScaled.begin());
        Images images;
        // One miss scales the whole set, so the other pieces of that size are then found ready.
        // The ratio comes from the rounded pixels: size 45 at 1.25 gives 56 pixels and a ratio of
        // 56 / 45, so the image still measures exactly 45.
        for (int i = 0; i < static_cast<int>(images.size()); ++i) {
            QImage& image = images[static_cast<std::size_t>(i)];
            image = Scaled(i, pixels);
            if (!image.isNull())
                image.setDevicePixelRatio(static_cast<qreal>(pixels) / size);
        }
        FScaled.push_back({pixels, size, std::move(images)});
        kept = std::prev(FScaled.end());
    }
    return kept->images[static_cast<std::size_t>(index)];
}

const QImage& TPieceSet::Image(int index) const
{
    if (index < 0 || index >= static_cast<int>(FImages.size()))
        return FEmpty;
    return FImages[static_cast<std::size_t>(index)];
}

} // namespace dorvalex
