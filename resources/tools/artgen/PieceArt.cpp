#include "PieceArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Code points of the chess glyphs: white king first, then queen, rook, bishop,
// knight, pawn; the black ones follow in the same order.
char32_t codePoint(PieceColour colour, PieceKind kind)
{
    static const int offsetOfKind[PieceKindCount] = {5, 4, 3, 2, 1, 0}; // pawn .. king
    return 0x2654 + (colour == PieceColour::Black ? 6 : 0) + offsetOfKind[int(kind)];
}

double signedArea(const QPolygonF& polygon)
{
    double area = 0.0;
    for (int i = 0, n = polygon.size(); i < n; ++i) {
        const QPointF& a = polygon[i];
        const QPointF& b = polygon[(i + 1) % n];
        area += a.x() * b.y() - b.x() * a.y();
    }
    return area / 2.0;
}

// Every contour of the glyph filled, holes included: the piece's outer shape.
// Giving all contours the same orientation makes the winding rule fill their
// union.
QPainterPath silhouetteOf(const QPainterPath& glyph)
{
    // The outlines are in unit-cell coordinates: curves are flattened at a fine scale, so
    // that the silhouette follows them at any size the pieces are drawn.
    constexpr double fine = 4096.0;
    const QTransform toFine = QTransform::fromScale(fine, fine);
    QPainterPath result;
    result.setFillRule(Qt::WindingFill);
    for (QPolygonF contour : glyph.toSubpathPolygons(toFine)) {
        contour = QTransform::fromScale(1.0 / fine, 1.0 / fine).map(contour);
        if (signedArea(contour) < 0)
            std::reverse(contour.begin(), contour.end());
        result.addPolygon(contour);
        result.closeSubpath();
    }
    return result;
}

// Colours of the pieces.
const QColor WhiteInk(24, 22, 20);
const QColor WhiteLight(255, 255, 255);
const QColor WhiteShade(226, 221, 210);
const QColor BlackBodyLight(72, 70, 68);
const QColor BlackBodyDark(14, 13, 12);
const QColor BlackDetail(238, 234, 226);

// Part of the cell left free around the pieces.
constexpr double SideMargin = 0.03;
constexpr double TopMargin = 0.035;
constexpr double BottomMargin = 0.045;

// Antialiased coverage of a path: the alpha channel of the result.
QImage coverageOf(const QPainterPath& path, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(path, Qt::black);
    return image;
}

QImage paintOf(const QBrush& brush, int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(image.rect(), brush);
    return image;
}

// Makes opaque every transparent pixel that the outside of the cell cannot reach
// through its four neighbours: where a narrow notch closes, the square would
// show through a lone pixel inside the piece.
void fillEnclosedPixels(QImage& opaque)
{
    const int w = opaque.width();
    const int h = opaque.height();
    std::vector<char> outside(size_t(w) * h);
    std::vector<QPoint> todo;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
                todo.emplace_back(x, y);
    while (!todo.empty()) {
        const QPoint p = todo.back();
        todo.pop_back();
        if (p.x() < 0 || p.y() < 0 || p.x() >= w || p.y() >= h)
            continue;
        const size_t i = size_t(p.y()) * w + p.x();
        if (outside[i] || opaque.constScanLine(p.y())[p.x()] != 0)
            continue;
        outside[i] = 1;
        todo.insert(todo.end(), {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)});
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!outside[size_t(y) * w + x])
                opaque.scanLine(y)[x] = 255;
}

} // namespace

PieceArt::PieceArt(const QRawFont& font)
{
    if (!font.isValid())
        return;
    QRectF bounds;
    double widest = 0.0;
    for (int c = 0; c < 2; ++c) {
        for (int k = 0; k < PieceKindCount; ++k) {
            const char32_t cp = codePoint(PieceColour(c), PieceKind(k));
            if (!font.supportsCharacter(cp))
                return;
            const QVector<quint32> glyphs = font.glyphIndexesForString(QString::fromUcs4(&cp, 1));
            if (glyphs.size() != 1 || glyphs[0] == 0)
                return;
            m_glyphs[c][k] = font.pathForGlyph(glyphs[0]);
            bounds = bounds.united(m_glyphs[c][k].boundingRect());
            widest = std::max(widest, m_glyphs[c][k].boundingRect().width());
        }
    }

    // One scale for every piece, so that a pawn stays smaller than a king, and a
    // common ground line; each piece is centred across its cell.
    const double scale
        = std::min((1.0 - 2.0 * SideMargin) / widest, (1.0 - TopMargin - BottomMargin) / bounds.height());
    // The font's baseline, where most pieces stand; the bishop's foot dips below.
    m_baseline = 1.0 - BottomMargin - bounds.bottom() * scale;
    for (int c = 0; c < 2; ++c) {
        for (int k = 0; k < PieceKindCount; ++k) {
            QPainterPath& path = m_glyphs[c][k];
            const QRectF own = path.boundingRect();
            QTransform t;
            t.translate(0.5, 1.0 - BottomMargin);
            t.scale(scale, scale);
            t.translate(-own.center().x(), -bounds.bottom());
            path = t.map(path);
            m_silhouettes[c][k] = silhouetteOf(path);
        }
    }
    m_valid = true;
}

QGradientStops PieceArt::whiteShading()
{
    return {{0.0, WhiteLight}, {0.45, WhiteLight}, {1.0, WhiteShade}};
}

QColor PieceArt::whiteInk()
{
    return WhiteInk;
}

const QPainterPath& PieceArt::glyph(PieceColour colour, PieceKind kind) const
{
    return m_glyphs[int(colour)][int(kind)];
}

const QPainterPath& PieceArt::silhouette(PieceColour colour, PieceKind kind) const
{
    return m_silhouettes[int(colour)][int(kind)];
}

PieceArt::Layers PieceArt::layers(PieceColour colour, PieceKind kind, int size) const
{
    // Whole-pixel placement keeps vertical and horizontal strokes sharp.
    QTransform toPixels = QTransform::fromScale(size, size);
    const QRectF box = toPixels.mapRect(silhouette(colour, kind).boundingRect());
    const double dx = std::round(box.center().x()) - box.center().x();
    const double dy = std::round(m_baseline * size) - m_baseline * size;
    toPixels = toPixels * QTransform::fromTranslate(dx, dy);
    const QPainterPath ink = toPixels.map(glyph(colour, kind));
    const QPainterPath shape = toPixels.map(silhouette(colour, kind));

    // Two paints, each over the whole cell: the light one shows between the
    // lines, the ink one in them. A soft diagonal shading gives the pieces body.
    const QRectF body = shape.boundingRect();
    QLinearGradient shading(body.topLeft(), body.bottomRight());
    if (colour == PieceColour::White) {
        shading.setStops(whiteShading());
    } else {
        shading.setColorAt(0.0, BlackBodyLight);
        shading.setColorAt(0.6, BlackBodyDark);
        shading.setColorAt(1.0, BlackBodyDark);
    }
    Layers out;
    out.shape = coverageOf(shape, size);
    out.ink = coverageOf(ink, size);
    out.lightPaint = colour == PieceColour::White ? paintOf(shading, size) : paintOf(BlackDetail, size);
    out.inkPaint = colour == PieceColour::White ? paintOf(WhiteInk, size) : paintOf(shading, size);
    return out;
}

// The ink lies inside the silhouette and shares its outer edge, so the light
// paint gets only the coverage that the ink leaves over; what neither covers is
// background. Calls `put(x, y, light, ink, background, shape)` with the three
// weights (summing to 1) and the silhouette's coverage of each pixel.
template<typename Put>
void forEachPixel(const PieceArt::Layers& layers, int size, Put put)
{
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double s = qAlpha(layers.shape.pixel(x, y)) / 255.0;
            const double i = qAlpha(layers.ink.pixel(x, y)) / 255.0;
            put(x, y, std::max(s - i, 0.0), i, 1.0 - std::max(s, i), s);
        }
    }
}

PieceImage PieceArt::render(PieceColour colour, PieceKind kind, int size) const
{
    const Layers l = layers(colour, kind, size);
    // The background takes the outline colour, so that the pixels on the
    // silhouette's edge, half piece and half background, stay as dark as the
    // outline and no halo shows around the mask.
    const QColor background = colour == PieceColour::White ? WhiteInk : BlackBodyDark;
    PieceImage out;
    out.colour = QImage(size, size, QImage::Format_RGB888);
    out.opaque = QImage(size, size, QImage::Format_Grayscale8);
    forEachPixel(l, size, [&](int x, int y, double light, double ink, double back, double shape) {
        const QRgb lp = l.lightPaint.pixel(x, y);
        const QRgb ip = l.inkPaint.pixel(x, y);
        auto channel = [&](int lc, int ic, int bc) {
            return std::clamp(int(std::lround(light * lc + ink * ic + back * bc)), 0, 255);
        };
        out.colour.setPixel(x, y,
            qRgb(channel(qRed(lp), qRed(ip), background.red()),
                channel(qGreen(lp), qGreen(ip), background.green()),
                channel(qBlue(lp), qBlue(ip), background.blue())));
        // A pixel at least half covered by the silhouette is opaque.
        out.opaque.scanLine(y)[x] = shape >= 0.5 ? 255 : 0;
    });
    fillEnclosedPixels(out.opaque);
    return out;
}

QImage PieceArt::renderSmooth(PieceColour colour, PieceKind kind, int size) const
{
    const Layers l = layers(colour, kind, size);
    QImage out(size, size, QImage::Format_ARGB32_Premultiplied);
    forEachPixel(l, size, [&](int x, int y, double light, double ink, double back, double) {
        const QRgb lp = l.lightPaint.pixel(x, y);
        const QRgb ip = l.inkPaint.pixel(x, y);
        auto channel
            = [&](int lc, int ic) { return std::clamp(int(std::lround(light * lc + ink * ic)), 0, 255); };
        out.setPixel(x, y,
            qRgba(channel(qRed(lp), qRed(ip)), channel(qGreen(lp), qGreen(ip)), channel(qBlue(lp), qBlue(ip)),
                std::clamp(int(std::lround((1.0 - back) * 255)), 0, 255)));
    });
    return out;
}

QImage PieceArt::pieceSet(int cell) const
{
    QImage sheet(PieceKindCount * cell, 4 * cell, QImage::Format_RGB888);
    sheet.fill(Qt::white);
    for (int c = 0; c < 2; ++c) {
        for (int k = 0; k < PieceKindCount; ++k) {
            const PieceImage piece = render(PieceColour(c), PieceKind(k), cell);
            const int x0 = k * cell;
            const int y0 = 2 * c * cell;
            for (int y = 0; y < cell; ++y) {
                for (int x = 0; x < cell; ++x) {
                    sheet.setPixel(x0 + x, y0 + y, piece.colour.pixel(x, y));
                    const bool opaque = piece.opaque.constScanLine(y)[x] != 0;
                    sheet.setPixel(x0 + x, y0 + cell + y, opaque ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
                }
            }
        }
    }
    return sheet;
}

QImage PieceArt::pictureFileSet(int cell) const
{
    QImage sheet(PieceKindCount * cell, 2 * cell, QImage::Format_RGB888);
    sheet.fill(Qt::white);
    for (int c = 0; c < 2; ++c) {
        for (int k = 0; k < PieceKindCount; ++k) {
            const PieceImage piece = render(PieceColour(c), PieceKind(k), cell);
            for (int y = 0; y < cell; ++y) {
                for (int x = 0; x < cell; ++x) {
                    if (piece.opaque.constScanLine(y)[x] == 0)
                        continue;
                    QRgb rgb = piece.colour.pixel(x, y);
                    // Pure white marks the background in this format.
                    if ((rgb & 0xffffffU) == 0xffffffU)
                        rgb = qRgb(254, 254, 254);
                    sheet.setPixel(k * cell + x, c * cell + y, rgb);
                }
            }
        }
    }
    return sheet;
}

QImage PieceArt::detailedSet(int cell) const
{
    QImage sheet(PieceKindCount * cell, 2 * cell, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < PieceKindCount; ++k)
            p.drawImage(k * cell, c * cell, renderSmooth(PieceColour(c), PieceKind(k), cell));
    p.end();
    return sheet.convertToFormat(QImage::Format_ARGB32);
}
