/*
 * Writes the application icon as SVG text, built up in one string. makeIconSvg repeats the
 * geometry of makeIcon at 256 units, turns the average colour of each wood texture into a
 * gradient, and emits the shapes from back to front: frame, squares, edge lines, shadow, knight.
 * Outlines travel as QPainterPath and become path data in pathData, their curves intact. Because
 * the two icons share no constants, a change to the proportions or colours of one has to be made
 * in the other as well.
 */
#include "IconSvg.h"

#include <QColor>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTransform>
#include <cmath>

namespace {

// The SVG header and the stroke widths below are written out for 256 units, so they must change
// along with this value.
constexpr double Size = 256.0;

QString number(double value)
{
    // Rounding first turns tiny negatives such as -0.0004 into zero, and the test then replaces -0
    // with 0, so "-0" is never written.
    const double rounded = std::round(value * 1000.0) / 1000.0;
    // Three decimals are always printed, so the pattern strips only zeros after the point: 10.240
    // becomes 10.24 and 100.000 becomes 100.
    return QString::number(rounded == 0.0 ? 0.0 : rounded, 'f', 3)
        .remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

QString colourText(const QColor& colour)
{
    // This form has no alpha; opacity goes into attributes of its own.
    return colour.name(QColor::HexRgb);
}

// SVG path data of a path, curves kept as curves.
QString pathData(const QPainterPath& path)
{
    QString d;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            // A new contour closes the one before it; the last is closed after the loop. An empty
            // path gives an empty string.
            if (!d.isEmpty())
                d += QLatin1String("Z");
            d += QStringLiteral("M%1 %2").arg(number(e.x), number(e.y));
            break;
        case QPainterPath::LineToElement:
            d += QStringLiteral("L%1 %2").arg(number(e.x), number(e.y));
            break;
        case QPainterPath::CurveToElement: {
            // QPainterPath stores a cubic as three elements: the first control point, then the
            // second and the end point as data elements. All three are used here, so the index
            // skips the two data elements.
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element to = path.elementAt(i + 2);
            d += QStringLiteral("C%1 %2 %3 %4 %5 %6")
                     .arg(number(e.x), number(e.y), number(c2.x), number(c2.y), number(to.x), number(to.y));
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    if (!d.isEmpty())
        d += QLatin1String("Z");
    return d;
}

// Every contour of the glyph turned the same way, so that with the non-zero
// rule all of them are filled: the piece's solid silhouette, with its curves.
QPainterPath solidSilhouette(const QPainterPath& glyph)
{
    // Under the non-zero rule a hole wound against its outer contour sums to 1 - 1 = 0 and stays
    // open; wound the same way it sums to 2 and is filled.
    QPainterPath solid;
    solid.setFillRule(Qt::WindingFill);
    QPainterPath contour;
    auto add = [&] {
        if (contour.isEmpty())
            return;
        // Orientation from a finely flattened copy (the glyph is in unit-cell coordinates).
        double area = 0;
        // Flattened at its own size of about one unit, a curve would be reduced to very few
        // points. Scaling both axes by 1000 doesn't change the sign of the area.
        const QPolygonF polygon = QTransform::fromScale(1000, 1000).map(contour).toFillPolygon();
        for (int i = 0; i < polygon.size(); ++i) {
            const QPointF a = polygon[i];
            const QPointF b = polygon[(i + 1) % polygon.size()];
            // The sum is twice the signed area; only its sign matters, so it isn't halved.
            area += a.x() * b.y() - b.x() * a.y();
        }
        // The original contour is added, not the flattened polygon, so the curves survive.
        solid.addPath(area < 0 ? contour.toReversed() : contour);
        contour = QPainterPath();
    };
    for (int i = 0; i < glyph.elementCount(); ++i) {
        const QPainterPath::Element e = glyph.elementAt(i);
        if (e.type == QPainterPath::MoveToElement) {
            // A move starts the next contour, so the finished one is added first. On the first
            // move there is nothing to add yet.
            add();
            contour.moveTo(e);
        } else if (e.type == QPainterPath::LineToElement) {
            contour.lineTo(e);
        } else if (e.type == QPainterPath::CurveToElement) {
            contour.cubicTo(e, glyph.elementAt(i + 1), glyph.elementAt(i + 2));
            i += 2;
        }
    }
    // No move follows the last contour, so it is added here.
    add();
    return solid;
}

// The average colour of a texture, with a lighter and a darker shade of it for
// a gradient that suggests the wood where a vector picture cannot carry grain.
struct WoodShades
{
    QColor light, mid, dark;
};

WoodShades shadesOf(const QImage& texture)
{
    double r = 0, g = 0, b = 0;
    // The texture must have pixels, because the sums are divided by this count.
    const int count = texture.width() * texture.height();
    for (int y = 0; y < texture.height(); ++y) {
        for (int x = 0; x < texture.width(); ++x) {
            const QRgb p = texture.pixel(x, y);
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
        }
    }
    const QColor mid(int(std::lround(r / count)), int(std::lround(g / count)), int(std::lround(b / count)));
    // The factors are percentages of brightness: a mid value of 200 gives 224 for the light shade
    // and about 169 for the dark one.
    return {mid.lighter(112), mid, mid.darker(118)};
}

QString gradient(const QString& id, const WoodShades& wood)
{
    // The coordinates are fractions of the filled shape's bounding box, SVG's default, so each
    // square runs through the whole gradient from corner to corner.
    return QStringLiteral("    <linearGradient id=\"%1\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\">\n"
                          "      <stop offset=\"0\" stop-color=\"%2\"/>\n"
                          "      <stop offset=\"0.5\" stop-color=\"%3\"/>\n"
                          "      <stop offset=\"1\" stop-color=\"%4\"/>\n"
                          "    </linearGradient>\n")
        .arg(id, colourText(wood.light), colourText(wood.mid), colourText(wood.dark));
}

} // namespace

QByteArray makeIconSvg(const EmblemArt& art)
{
    // The same geometry as the 256-pixel picture of makeIcon.
    const double margin = Size * 0.04;
    const double radius = Size * 0.16;
    const double frame = Size * 0.075;
    const double tile = Size - 2 * margin;
    const double board = tile - 2 * frame;
    // The board starts at 10.24 + 19.2 = 29.44 and is 197.12 wide, which puts the line between its
    // squares at 128, the middle of the icon.
    const double boardStart = margin + frame;
    const double boardRadius = radius - frame;
    const double half = board / 2;
    const double knightSize = Size * 0.78;
    const QPointF knightAt((Size - knightSize) / 2.0 + Size * 0.02, (Size - knightSize) / 2.0);

    const QPainterPath ink = art.pieces.glyph(PieceColour::White, PieceKind::Knight);
    // PieceArt's own silhouette is flattened into polygons for pixel work; this one is built from
    // the glyph again to keep its curves.
    const QPainterPath body = solidSilhouette(ink);

    QString svg;
    svg += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<!-- Made by dorvalex-artgen: a white knight on a wooden board. -->\n"
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                          "viewBox=\"0 0 256 256\">\n"
                          "  <defs>\n");
    svg += gradient(QStringLiteral("frame"), shadesOf(art.border));
    svg += gradient(QStringLiteral("light"), shadesOf(art.light));
    svg += gradient(QStringLiteral("dark"), shadesOf(art.dark));
    svg += QStringLiteral("    <linearGradient id=\"body\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\">\n");
    for (const QGradientStop& stop : PieceArt::whiteShading())
        svg += QStringLiteral("      <stop offset=\"%1\" stop-color=\"%2\"/>\n")
                   .arg(number(stop.first), colourText(stop.second));
    svg += QStringLiteral("    </linearGradient>\n"
                          "  </defs>\n");

    // Frame, then the 2 x 2 board inside it, each outer corner of the board rounded
    // (no clipping and no filters: icon renderers of every desktop draw the file).
    svg += QStringLiteral(
        "  <rect x=\"%1\" y=\"%1\" width=\"%2\" height=\"%2\" rx=\"%3\" fill=\"url(#frame)\"/>\n")
               .arg(number(margin), number(tile), number(radius));
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) {
            QPainterPath square;
            // The rounded board is shifted so that the wanted quarter lies over the top-left cell,
            // cut to that cell, then moved back. For c = 1 it starts at -69.12 and ends at 128,
            // the cell's right edge, so only the outer corner is round.
            square.addRoundedRect(
                QRectF(boardStart - c * half, boardStart - r * half, board, board), boardRadius, boardRadius);
            QPainterPath cell;
            cell.addRect(QRectF(boardStart, boardStart, half, half));
            square = square.intersected(cell).simplified();
            square.translate(c * half, r * half);
            svg += QStringLiteral("  <path fill=\"url(#%1)\" d=\"%2\"/>\n")
                       .arg((r + c) % 2 == 0 ? QStringLiteral("light") : QStringLiteral("dark"),
                           pathData(square));
        }
    }
    // A dark groove between frame and squares, and a light top edge.
    svg += QStringLiteral("  <rect x=\"%1\" y=\"%1\" width=\"%2\" height=\"%2\" rx=\"%3\" fill=\"none\" "
                          "stroke=\"#1e0e06\" stroke-opacity=\"0.63\" stroke-width=\"2\"/>\n")
               .arg(number(boardStart), number(board), number(boardRadius));
    // Both lines use the pen colours of makeIcon, with alpha as a fraction: 160 / 255 is 0.63 for
    // the groove and 70 / 255 is 0.27 here.
    svg += QStringLiteral("  <rect x=\"%1\" y=\"%1\" width=\"%2\" height=\"%2\" rx=\"%3\" fill=\"none\" "
                          "stroke=\"#ffe6c8\" stroke-opacity=\"0.27\" stroke-width=\"2\"/>\n")
               .arg(number(margin + 0.5), number(tile - 1), number(radius));

    // The knight: a shadow in two soft steps, its shaded body, its lines.
    const auto placed = [&](const QPainterPath& path, const QPointF& offset) {
        // QTransform applies the scale added last to the points first, so the unit-cell glyph
        // grows to 199.68 units and the offset stays in icon units.
        QTransform place = QTransform::fromTranslate(knightAt.x() + offset.x(), knightAt.y() + offset.y());
        place.scale(knightSize, knightSize);
        return pathData(place.map(path));
    };
    // The copies are shifted by (6.4, 8) and (3.84, 4.8). Where they overlap the darkness is 1 -
    // 0.74 * 0.74, about 0.45, and falls to 0.26 at the rim, which stands in for a blur.
    for (const double step : {1.0, 0.6}) {
        svg += QStringLiteral("  <path fill=\"#000000\" fill-opacity=\"0.26\" d=\"%1\"/>\n")
                   .arg(placed(body, QPointF(step * Size / 40.0, step * Size / 32.0)));
    }
    // The ink keeps the glyph's own fill rule, so its holes stay open and the shaded body
    // underneath shows between the lines.
    svg += QStringLiteral("  <path fill=\"url(#body)\" d=\"%1\"/>\n"
                          "  <path fill=\"%2\" fill-rule=\"%3\" d=\"%4\"/>\n"
                          "</svg>\n")
               .arg(placed(body, QPointF()), colourText(PieceArt::whiteInk()),
                   ink.fillRule() == Qt::WindingFill ? QStringLiteral("nonzero") : QStringLiteral("evenodd"),
                   placed(ink, QPointF()));
    return svg.toUtf8();
}
