/*
 * Paints the program's icon and its splash picture from wood textures and the chess glyphs of
 * PieceArt. Both work in layers from back to front: wood, board, shadow, pieces, and for the
 * splash also text. The icon scales its geometry with the requested size and drops fine detail
 * below 32 pixels, while the splash has a fixed layout in pixels. The splash takes its empty board
 * from renderBoard and sets the pieces on it itself, and both get their soft shadows from
 * shadowOf.
 */
#include "Emblems.h"

#include "BoardPreview.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A soft shadow: the alpha channel of `shape` blurred (three box passes, close
// to a Gaussian) and filled with `colour`.
QImage shadowOf(const QImage& shape, int radius, const QColor& colour)
{
    // The result has the size of `shape`, so a blur that should fade out fully needs free room
    // around the shape. Three passes spread it by up to 3 * radius pixels.
    const int w = shape.width();
    const int h = shape.height();
    std::vector<double> a(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            a[size_t(y) * w + x] = qAlpha(shape.pixel(x, y));
    std::vector<double> tmp(a.size());
    // One pass averages along a single axis, reading from `a` and writing to `tmp`, so that
    // averaged values never feed into the same pass. The swap leaves the newest result in `a`.
    auto pass = [&](bool horizontal) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                double sum = 0;
                for (int d = -radius; d <= radius; ++d) {
                    // Past the border the edge pixel is repeated, which keeps the divisor at 2 *
                    // radius + 1 everywhere.
                    const int xx = horizontal ? std::clamp(x + d, 0, w - 1) : x;
                    const int yy = horizontal ? y : std::clamp(y + d, 0, h - 1);
                    sum += a[size_t(yy) * w + xx];
                }
                tmp[size_t(y) * w + x] = sum / (2 * radius + 1);
            }
        }
        a.swap(tmp);
    };
    for (int i = 0; i < 3; ++i) {
        pass(true);
        pass(false);
    }
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The output format is premultiplied, so the colour channels are scaled by alpha here.
            // They are cut down to whole numbers while alpha is rounded, so no channel can exceed
            // alpha, as the format demands.
            const double alpha = a[size_t(y) * w + x] / 255.0 * colour.alphaF();
            out.setPixel(x, y,
                qRgba(int(colour.red() * alpha), int(colour.green() * alpha), int(colour.blue() * alpha),
                    int(std::lround(alpha * 255))));
        }
    }
    return out;
}

// A brush that tiles `texture` from the picture's origin, scaled by `scale`.
QBrush textureBrush(const QImage& texture, double scale)
{
    QBrush brush(texture);
    brush.setTransform(QTransform::fromScale(scale, scale));
    return brush;
}

} // namespace

QImage makeIcon(const EmblemArt& art, int size)
{
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    // The wood keeps the same grain size at every icon size.
    const double woodScale = std::max(0.35, size / 256.0);
    // Below 32 pixels the margin, frame, groove and shadow are left out, and the squares and the
    // knight get the whole area. At 256 pixels the margin is 10.24.
    const double margin = size >= 32 ? size * 0.04 : 0.0;
    const QRectF tile(margin, margin, size - 2 * margin, size - 2 * margin);
    const double radius = size * 0.16;
    QPainterPath rounded;
    rounded.addRoundedRect(tile, radius, radius);

    // Frame of dark wood, then a 2 x 2 board of light and dark squares.
    p.fillPath(rounded, textureBrush(art.border, woodScale));
    const double frame = size >= 32 ? size * 0.075 : 0.0;
    const QRectF board = tile.adjusted(frame, frame, -frame, -frame);
    QPainterPath boardPath;
    // Taking the frame's width off the radius keeps the inner and outer corners concentric: at 256
    // pixels 40.96 - 19.2 = 21.76.
    const double boardRadius = std::max(0.0, radius - frame);
    boardPath.addRoundedRect(board, boardRadius, boardRadius);
    p.save();
    // The squares are plain rectangles; the clip rounds the board's four outer corners. It must be
    // lifted before the knight and the lines on the frame are drawn.
    p.setClipPath(boardPath);
    const double half = board.width() / 2;
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) {
            const QRectF square(board.left() + c * half, board.top() + r * half, half, half);
            p.fillRect(square, textureBrush((r + c) % 2 == 0 ? art.light : art.dark, woodScale));
        }
    }
    p.restore();
    if (frame > 0) {
        // A thin dark groove between frame and squares, and a light top edge.
        p.setPen(QPen(QColor(30, 14, 6, 160), std::max(1.0, size / 128.0)));
        p.drawPath(boardPath);
        // The painter has no brush set, so this and the groove only stroke. The half-pixel inset
        // keeps the line from straddling the tile's edge.
        p.setPen(QPen(QColor(255, 230, 200, 70), std::max(1.0, size / 128.0)));
        p.drawRoundedRect(tile.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }

    // A large white knight with its shadow.
    const int knightSize = int(std::lround(size * (size >= 32 ? 0.78 : 0.96)));
    const QImage knight = art.pieces.renderSmooth(PieceColour::White, PieceKind::Knight, knightSize);
    const QPointF at((size - knightSize) / 2.0 + size * 0.02, (size - knightSize) / 2.0);
    if (size >= 32) {
        // The blur radius grows with the icon, 4 at 256 pixels, and is held at 1 or more because
        // size / 60 is 0 for small icons.
        const QImage shadow = shadowOf(knight, std::max(1, size / 60), QColor(0, 0, 0, 130));
        p.drawImage(at + QPointF(size / 40.0, size / 32.0), shadow);
    }
    p.drawImage(at, knight);
    return icon;
}

QImage makeSplash(const EmblemArt& art)
{
    constexpr int Width = 680;
    constexpr int Height = 444;
    constexpr int BandTop = 338;
    QImage splash(Width, Height, QImage::Format_RGB32);
    QPainter p(&splash);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Light maple, a little darker towards the edges.
    p.fillRect(splash.rect(), QBrush(art.light));
    // The tint fades from a faint light centre to nothing at 0.6 of the radius, then darkens
    // outwards.
    QRadialGradient vignette(QPointF(Width * 0.35, Height * 0.35), Width * 0.8);
    vignette.setColorAt(0.0, QColor(255, 250, 240, 40));
    vignette.setColorAt(0.6, QColor(120, 80, 40, 0));
    vignette.setColorAt(1.0, QColor(90, 55, 25, 70));
    p.fillRect(splash.rect(), vignette);

    // A band of dark wood along the bottom, with a thin gold line above it.
    const QRect band(0, BandTop, Width, Height - BandTop);
    p.fillRect(band, QBrush(art.border));
    QLinearGradient bandShade(0, BandTop, 0, Height);
    bandShade.setColorAt(0.0, QColor(0, 0, 0, 0));
    bandShade.setColorAt(1.0, QColor(0, 0, 0, 90));
    p.fillRect(band, bandShade);
    p.fillRect(QRect(0, BandTop - 3, Width, 3), QColor(196, 160, 96));
    p.fillRect(QRect(0, BandTop, Width, 1), QColor(60, 30, 12));

    // The board: 34-pixel squares in a wooden frame, with a shadow.
    BoardLook look;
    // The board comes to 8 * 34 + 2 * 14 = 300 pixels. Placed at (358, 22) it ends at y = 322,
    // above the gold line at 335.
    look.square = 34;
    look.border = 14;
    look.lightTexture = art.light;
    look.darkTexture = art.dark;
    look.borderTexture = art.border;
    look.pieceSet = art.pieces.pieceSet(34);
    look.coordinates = false;
    // The empty placement leaves the board bare: renderBoard would cut the pieces with hard mask
    // edges, while renderSmooth below blends them into the wood.
    const QImage board = renderBoard(look, QString());
    const QPoint boardAt(Width - board.width() - 22, 22);
    {
        // The 30 free pixels on each side hold the blur, which reaches 15 pixels at radius 5.
        QImage box(board.width() + 60, board.height() + 60, QImage::Format_ARGB32_Premultiplied);
        box.fill(Qt::transparent);
        QPainter bp(&box);
        bp.fillRect(QRect(30, 30, board.width(), board.height()), Qt::black);
        // Painting on the box has to be finished before shadowOf reads its pixels.
        bp.end();
        // The -30 takes back the box's free border; the shadow then falls 5 pixels right and 7
        // down.
        p.drawImage(boardAt + QPoint(-30 + 5, -30 + 7), shadowOf(box, 5, QColor(40, 20, 5, 150)));
    }
    p.drawImage(boardAt, board);

    // A game in full swing.
    static const QString Placement = QStringLiteral("r   r k "
                                                    "pp  qppp"
                                                    "  p  n  "
                                                    "   p b  "
                                                    "   P    "
                                                    "  NBPN  "
                                                    "PPQ  PPP"
                                                    "R    RK ");
    static const QString Letters = QStringLiteral("PNBRQKpnbrqk");
    // The placement must hold 64 characters, since the loop doesn't check its length.
    for (int sq = 0; sq < 64; ++sq) {
        const int k = Letters.indexOf(Placement[sq]);
        if (k < 0)
            continue;
        // The letters follow the order of the two enums: 'q' is index 10, giving colour 1 and kind
        // 4, the black queen.
        const QImage piece = art.pieces.renderSmooth(PieceColour(k / 6), PieceKind(k % 6), look.square);
        p.drawImage(
            boardAt + QPoint(look.border + (sq % 8) * look.square, look.border + (sq / 8) * look.square),
            piece);
    }

    // The name, engraved in dark walnut, and what the program is.
    QFont title(art.titleFamily);
    title.setPixelSize(76);
    title.setBold(true);
    p.setFont(title);
    const QPoint titleAt(12, 122);
    // The light copy goes first, shifted right and down, so that only its rim shows beside the
    // dark letters and they look cut in.
    p.setPen(QColor(255, 244, 220, 200));
    p.drawText(titleAt + QPoint(1, 2), QStringLiteral("Dorvalex"));
    p.setPen(QColor(74, 38, 16));
    p.drawText(titleAt, QStringLiteral("Dorvalex"));

    QFont subtitle(art.titleFamily);
    subtitle.setPixelSize(24);
    subtitle.setBold(true);
    p.setFont(subtitle);
    p.setPen(QColor(128, 84, 46));
    p.drawText(QPoint(17, 164), QStringLiteral("Le jeu d'échecs"));
    // The rule ends at x = 286, short of the board. From here down to the gold line the left side
    // must stay free for the version text.
    p.fillRect(QRectF(16, 182, 270, 2), QColor(150, 104, 60));
    p.fillRect(QRectF(16, 184, 270, 1), QColor(255, 244, 220, 160));

    QFont tagline(art.titleFamily);
    tagline.setPixelSize(17);
    p.setFont(tagline);
    p.setPen(QColor(240, 222, 190));
    p.drawText(QPoint(16, BandTop + 46), QStringLiteral("Affrontez l'ordinateur ou jouez entre amis"));
    return splash;
}
