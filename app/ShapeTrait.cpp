/*
 * Paints a rounded mark behind other content; Marquer and Effacer only store the colour and the
 * outline flag, then ask for a repaint.
 */
#include "ShapeTrait.h"

#include <QPainter>

namespace dorvalex {

TShapeTrait::TShapeTrait(QWidget* parent)
    : QWidget(parent)
    , FCouleur(palette().color(QPalette::Button))
{
    // Clicks go through to whatever lies beneath the mark.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TShapeTrait::Marquer(const QColor& couleur)
{
    FCouleur = couleur;
    FContour = true;
    update();
}

void TShapeTrait::Effacer()
{
    FCouleur = palette().color(QPalette::Button);
    FContour = false;
    update();
}

void TShapeTrait::paintEvent(QPaintEvent*)
{
    if (!FContour)
        return; // button face on button face: nothing to see
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(FCouleur.darker(160), 1.2));
    p.setBrush(FCouleur);
    // The one-pixel inset keeps the 1.2-pixel outline inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
}

} // namespace dorvalex
