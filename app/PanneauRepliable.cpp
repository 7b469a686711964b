/*
 * Draws a titled panel and folds it by changing its own fixed height. A click on the arrow button
 * or on the caption bar ends in SetReplie, which hides the content, sets the new height and emits
 * replieChange. No layout is used: MettreAJourBouton places the button and the content by hand,
 * and has to run again after each change of size or state.
 */
#include "PanneauRepliable.h"

#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace dorvalex {

TPanneauRepliable::TPanneauRepliable(const QString& titre, int hauteur, QWidget* parent)
    : QWidget(parent)
    , FContenu(new QWidget(this))
    , FTitre(new QLabel(titre, this))
    , FBouton(new QToolButton(this))
    , FHauteur(hauteur)
{
    FTitre->setTextFormat(Qt::RichText);
    FTitre->setGeometry(10, 0, 200, HauteurTitre);
    // The label covers much of the caption; letting the mouse through means that a click on the
    // title reaches the panel's mouseReleaseEvent.
    FTitre->setAttribute(Qt::WA_TransparentForMouseEvents);

    FBouton->setAutoRaise(true);
    FBouton->setFocusPolicy(Qt::NoFocus);
    FBouton->setCursor(Qt::PointingHandCursor);
    connect(FBouton, &QToolButton::clicked, this, [this] { SetReplie(!FReplie); });

    FContenu->setAutoFillBackground(false);
    setFixedHeight(FHauteur);
    MettreAJourBouton();
}

void TPanneauRepliable::SetReplie(bool value)
{
    // Setting the present state again emits nothing, so a slot of replieChange may set it back
    // without starting a loop.
    if (value == FReplie)
        return;
    FReplie = value;
    FContenu->setVisible(!FReplie);
    // The extra pixel leaves room for the bottom edge of the frame under the caption.
    setFixedHeight(FReplie ? HauteurTitre + 1 : FHauteur);
    MettreAJourBouton();
    update();
    emit replieChange(FReplie);
}

void TPanneauRepliable::SetBoutonRepli(bool value)
{
    FBouton->setVisible(value);
}

bool TPanneauRepliable::BoutonRepli() const
{
    // Asks for the explicit hidden flag, because isVisible() would also be false while the panel
    // itself is not on screen.
    return !FBouton->isHidden();
}

void TPanneauRepliable::MettreAJourBouton()
{
    FBouton->setArrowType(FReplie ? Qt::DownArrow : Qt::UpArrow);
    FBouton->setToolTip(FReplie ? tr("Déplier") : tr("Replier"));
    FBouton->setGeometry(width() - HauteurTitre, 2, HauteurTitre - 4, HauteurTitre - 4);
    // Measured from FHauteur and not from height(), so the content keeps its unfolded size while
    // folded. With a height of 200 it gets 200 - 24 - 1 = 175 pixels, which leaves the last row to
    // the frame.
    FContenu->setGeometry(1, HauteurTitre, width() - 2, FHauteur - HauteurTitre - 1);
}

void TPanneauRepliable::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor face = palette().color(QPalette::Button);
    const QColor bord = palette().color(QPalette::Mid);
    // The half-pixel inset centres the one-pixel pen on the outermost pixels, so the frame is not
    // cut off.
    const QRectF cadre = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);

    // Body: white running to the button face.
    QLinearGradient corps(0, HauteurTitre, 0, height());
    corps.setColorAt(0, Qt::white);
    corps.setColorAt(1, face);
    p.setPen(Qt::NoPen);
    p.setBrush(corps);
    p.drawRect(rect());

    // Caption: the button face running to white, shaded from the bottom up.
    QLinearGradient titre(0, 0, 0, HauteurTitre);
    titre.setColorAt(0, Qt::white);
    titre.setColorAt(1, face);
    p.setBrush(titre);
    p.drawRect(QRect(0, 0, width(), HauteurTitre));
    p.setPen(bord);
    p.drawLine(QPointF(0, HauteurTitre - 0.5), QPointF(width(), HauteurTitre - 0.5));

    p.setBrush(Qt::NoBrush);
    p.drawRect(cadre);
}

void TPanneauRepliable::resizeEvent(QResizeEvent* event)
{
    MettreAJourBouton();
    QWidget::resizeEvent(event);
}

void TPanneauRepliable::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && event->position().y() < HauteurTitre && BoutonRepli())
        SetReplie(!FReplie);
    QWidget::mouseReleaseEvent(event);
}

} // namespace dorvalex
