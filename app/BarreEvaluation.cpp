/*
 * Draws an evaluation as a bar split in two colours. The setters store the evaluation and the
 * orientation and ask for a repaint only when the value differs. Painting then works everything
 * out from those two fields: the split comes from PartBlanche, the caption from TexteCourt, and
 * the caption's place from both the share and the orientation.
 */
#include "BarreEvaluation.h"

#include <QPainter>

namespace dorvalex {

TBarreEvaluation::TBarreEvaluation(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("BarreEvaluation"));
    setFixedWidth(Largeur);
    QFont petit = font();
    petit.setPixelSize(10);
    petit.setBold(true);
    setFont(petit);
}

void TBarreEvaluation::SetEvaluation(const TEvaluation& evaluation)
{
    if (evaluation == FEvaluation)
        return;
    FEvaluation = evaluation;
    setToolTip(TexteEvaluation(FEvaluation));
    update();
}

void TBarreEvaluation::SetBlancsEnHaut(bool value)
{
    if (value == FBlancsEnHaut)
        return;
    FBlancsEnHaut = value;
    update();
}

double TBarreEvaluation::PartBlanche() const
{
    return ChancesBlancs(FEvaluation);
}

QString TBarreEvaluation::TexteCourt() const
{
    if (!FEvaluation.Connue)
        return {};
    if (FEvaluation.Mat) {
        // Mated on the board: the result; otherwise the moves before the mate.
        if (FEvaluation.CoupsAvantMat <= 0)
            return FEvaluation.BlancsMatent ? QStringLiteral("1-0") : QStringLiteral("0-1");
        return (FEvaluation.BlancsMatent ? QStringLiteral("#") : QStringLiteral("-#"))
            + QString::number(FEvaluation.CoupsAvantMat);
    }
    return TexteEvaluation(FEvaluation);
}

void TBarreEvaluation::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // drawRect with a one-pixel pen covers one pixel more than the rectangle's size each way, so
    // the frame is one less to keep its right and bottom edges inside the widget.
    const QRect cadre = rect().adjusted(0, 0, -1, -1);
    const int hauteurBlanche = qRound(PartBlanche() * cadre.height());
    QRect blanche = cadre;
    QRect noire = cadre;
    if (FBlancsEnHaut) {
        blanche.setBottom(cadre.top() + hauteurBlanche);
        noire.setTop(blanche.bottom());
    } else {
        // With a frame 200 high (rows 0 to 199) and a share of 0.75, the white part starts at row
        // 199 - 150 = 49.
        blanche.setTop(cadre.bottom() - hauteurBlanche);
        noire.setBottom(blanche.top());
    }
    // The two parts share their boundary row, and white wins it because it is filled second.
    p.fillRect(noire, QColor(64, 61, 57));
    p.fillRect(blanche, QColor(246, 244, 240));
    // The level mark, halfway.
    p.setPen(QColor(160, 150, 140));
    p.drawLine(cadre.left(), cadre.center().y(), cadre.right(), cadre.center().y());
    p.setPen(QColor(40, 30, 20));
    p.setBrush(Qt::NoBrush);
    p.drawRect(cadre);

    const QString texte = TexteCourt();
    if (texte.isEmpty())
        return;
    // At the end of the side that stands better, in the colour that reads on it.
    const bool blancsMieux = PartBlanche() >= 0.5;
    // The better side's end is the top when White is better and on top, or when Black is better
    // and White is at the bottom. A share of exactly 0.5 counts as White.
    const bool enHaut = blancsMieux == FBlancsEnHaut;
    // Both zones are 14 pixels high and keep the same inset: one begins at top + 3, the other ends
    // at bottom - 3.
    const QRect zone = enHaut ? QRect(cadre.left(), cadre.top() + 3, cadre.width(), 14)
                              : QRect(cadre.left(), cadre.bottom() - 16, cadre.width(), 14);
    p.setPen(blancsMieux ? QColor(40, 40, 40) : QColor(235, 235, 235));
    p.drawText(zone, Qt::AlignCenter, texte);
}

} // namespace dorvalex
