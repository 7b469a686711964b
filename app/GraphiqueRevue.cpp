/*
 * Draws a reviewed game's evaluations as a filled curve and turns mouse places back into game
 * positions. SetRevue and SetCourante store what to show and ask for a repaint; paintEvent then
 * draws from FRevue and FCourante. Point turns a position's index into widget coordinates and
 * PositionEn does the reverse for the abscissa, both over the rectangle given by Zone, so clicks
 * and tips agree with the drawing. Index 0 is the starting position, index k the position after k
 * half-moves.
 */
#include "GraphiqueRevue.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace dorvalex {

namespace {

// The margin must stay larger than a dot's radius plus half its outline, 4.5 + 0.5 pixels, or the
// dots at the ends of the curve would be cut by the widget's edge.
constexpr double Marge = 8;
constexpr double RayonMarque = 4.5;

} // namespace

TGraphiqueRevue::TGraphiqueRevue(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(false);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("Graphique de l'évaluation"));
}

void TGraphiqueRevue::SetRevue(const TRevuePartie& revue)
{
    FRevue = revue;
    update();
}

void TGraphiqueRevue::SetCourante(int position)
{
    if (position == FCourante)
        return;
    FCourante = position;
    update();
}

int TGraphiqueRevue::NombrePoints() const
{
    return static_cast<int>(std::count_if(FRevue.Evaluations.cbegin(), FRevue.Evaluations.cend(),
        [](const TEvaluation& e) { return e.Connue; }));
}

QColor TGraphiqueRevue::CouleurMarque(TMarque marque)
{
    switch (marque) {
    case TMarque::Imprecision:
        return {0xE6, 0xB4, 0x00};
    case TMarque::Erreur:
        return {0xF0, 0x78, 0x1E};
    case TMarque::Gaffe:
        return {0xD7, 0x19, 0x1C};
    case TMarque::Aucune:
        break;
    }
    return Qt::transparent;
}

QRectF TGraphiqueRevue::Zone() const
{
    return QRectF(rect()).adjusted(Marge, Marge, -Marge, -Marge);
}

QPointF TGraphiqueRevue::Point(int position) const
{
    const QRectF zone = Zone();
    // With n evaluations the width is shared into n - 1 steps; the minimum of 1 avoids a division
    // by zero when there are none or just one.
    const int dernier = std::max(1, static_cast<int>(FRevue.Evaluations.size()) - 1);
    const double chances = position >= 0 && position < static_cast<int>(FRevue.Evaluations.size())
        ? ChancesBlancs(FRevue.Evaluations[static_cast<std::size_t>(position)])
        : 0.5;
    // Ordinates grow downwards, so the chances are taken off the bottom: 1.0 is the top edge, 0.0
    // the bottom. With 5 evaluations and a zone 400 wide, position 2 stands 400 * 2 / 4 = 200 to
    // the right of the left edge.
    return {zone.left() + zone.width() * position / dernier, zone.bottom() - zone.height() * chances};
}

int TGraphiqueRevue::PositionEn(double x) const
{
    const int positions = static_cast<int>(FRevue.Evaluations.size());
    if (positions == 0)
        return -1;
    const QRectF zone = Zone();
    const int dernier = std::max(1, positions - 1);
    // Rounding gives the nearest position: with 5 positions over 400 pixels, an x 160 from the
    // left edge gives 1.6, hence position 2. A click in the margins can fall outside the range, so
    // the clamp below brings it to the first or last position.
    const int position = static_cast<int>(std::lround((x - zone.left()) / zone.width() * dernier));
    return std::clamp(position, 0, positions - 1);
}

void TGraphiqueRevue::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF zone = Zone();
    // Black's share: the whole area; White's: below the curve.
    p.fillRect(rect(), palette().window());
    p.fillRect(zone, QColor(0x4A, 0x4A, 0x4A));
    QPainterPath blancs;
    blancs.moveTo(zone.bottomLeft());
    bool dansLaCourbe = false;
    const int positions = static_cast<int>(FRevue.Evaluations.size());
    for (int k = 0; k < positions; ++k) {
        // A position without an evaluation adds no point: the curve runs straight between its
        // known neighbours.
        if (!FRevue.Evaluations[static_cast<std::size_t>(k)].Connue)
            continue;
        const QPointF point = Point(k);
        // At the first known point the path follows the bottom edge before it rises, so nothing is
        // filled to the left of that point.
        if (!dansLaCourbe)
            blancs.lineTo(point.x(), zone.bottom());
        blancs.lineTo(point);
        dansLaCourbe = true;
    }
    if (dansLaCourbe) {
        blancs.lineTo(blancs.currentPosition().x(), zone.bottom());
        blancs.closeSubpath();
        p.fillPath(blancs, QColor(0xF2, 0xF2, 0xF2));
    }
    // Level chances.
    p.setPen(QPen(QColor(0x9A, 0x9A, 0x9A), 1, Qt::DashLine));
    p.drawLine(QPointF(zone.left(), zone.center().y()), QPointF(zone.right(), zone.center().y()));
    // The position shown.
    if (FCourante >= 0 && FCourante < positions) {
        const double x = Point(FCourante).x();
        p.setPen(QPen(QColor(0x1E, 0x78, 0xDC), 2));
        p.drawLine(QPointF(x, zone.top()), QPointF(x, zone.bottom()));
    }
    // A marked move's dot stands on the position it led to.
    p.setPen(QPen(Qt::black, 1));
    for (int k = 0; k < FRevue.DemiCoups(); ++k) {
        const TMarque marque = FRevue.Marques[static_cast<std::size_t>(k)];
        // Mark k belongs to the half-move that leads from position k to k + 1; it is left out when
        // the evaluations stop before that position.
        if (marque == TMarque::Aucune || k + 1 >= positions)
            continue;
        p.setBrush(CouleurMarque(marque));
        p.drawEllipse(Point(k + 1), RayonMarque, RayonMarque);
    }
    p.setPen(palette().mid().color());
    p.setBrush(Qt::NoBrush);
    p.drawRect(zone);
}

void TGraphiqueRevue::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int position = PositionEn(event->position().x());
    if (position >= 0)
        emit positionChoisie(position);
}

bool TGraphiqueRevue::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* aide = static_cast<QHelpEvent*>(event);
    const int position = PositionEn(aide->pos().x());
    // There is no position at all without evaluations, so a tip still open is taken away.
    if (position < 0) {
        QToolTip::hideText();
        return true;
    }
    const TEvaluation& evaluation = FRevue.Evaluations[static_cast<std::size_t>(position)];
    QString texte = position == 0 ? QStringLiteral("Début de la partie") : QString();
    if (position > 0) {
        // Counts half-moves from White's turn at the first move number. If Black starts at move
        // 12, position 1 gives demi 1 and "12…", position 2 gives demi 2 and "13.".
        const int demi = position - 1 + (FRevue.PremierBlancs ? 0 : 1);
        texte = QStringLiteral("Après %1%2")
                    .arg(FRevue.PremierNumero + demi / 2)
                    .arg(demi % 2 == 0 ? QStringLiteral(".") : QStringLiteral("…"));
    }
    if (evaluation.Connue)
        texte += QStringLiteral(" : ") + TexteEvaluation(evaluation);
    QToolTip::showText(aide->globalPos(), texte, this);
    return true;
}

} // namespace dorvalex
