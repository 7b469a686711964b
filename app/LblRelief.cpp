/*
 * Paints one caption three times, slightly shifted, to give it relief. setText repaints only when
 * the text really changes.
 */
#include "LblRelief.h"

#include <QPainter>

namespace dorvalex {

TLblRelief::TLblRelief(QWidget* parent)
    : QWidget(parent)
{
    // Clicks go through the caption to what lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TLblRelief::setText(const QString& texte)
{
    if (texte == FTexte)
        return;
    FTexte = texte;
    setAccessibleName(texte);
    update();
}

void TLblRelief::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font());
    const QString texte = fontMetrics().elidedText(FTexte, Qt::ElideRight, width() - 8);
    const int alignement = Qt::AlignCenter;
    // The order matters: the light and dark copies come first, so the letters drawn last cover all
    // but their edges.
    p.setPen(QColor(255, 255, 255, 220));
    p.drawText(rect().translated(-1, -1), alignement, texte);
    p.setPen(QColor(0, 0, 0, 90));
    p.drawText(rect().translated(1, 1), alignement, texte);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect(), alignement, texte);
}

} // namespace dorvalex
