#pragma once

#include "Marques.h"

#include <QPointF>
#include <QWidget>

namespace dorvalex {

// The graph of a reviewed game: White's winning chances after each half-move as a filled
// curve (White's share below it, Black's above), the marked moves as dots of their colour on
// it, and the position shown as an upright line. A click on the graph chooses the nearest
// position; a point's tip says its move number and evaluation.
class TGraphiqueRevue : public QWidget
{
    Q_OBJECT

public:
    explicit TGraphiqueRevue(QWidget* parent = nullptr);

    void SetRevue(const TRevuePartie& revue);
    const TRevuePartie& Revue() const { return FRevue; }
    // The position shown (after that many half-moves); -1 for none.
    void SetCourante(int position);
    int Courante() const { return FCourante; }
    // The points drawn: one per position whose evaluation is known.
    int NombrePoints() const;
    // Where a position's point stands in the widget.
    QPointF Point(int position) const;
    // The position nearest to that abscissa.
    int PositionEn(double x) const;

    static QColor CouleurMarque(TMarque marque);

    QSize sizeHint() const override { return {560, 200}; }
    QSize minimumSizeHint() const override { return {200, 100}; }

signals:
    // A click chose the position after that many half-moves.
    void positionChoisie(int position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRectF Zone() const;

    TRevuePartie FRevue;
    int FCourante = -1;
};

} // namespace dorvalex
