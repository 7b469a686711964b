/*
 * Paints a frameless window of fixed size and lays labels, a web link and a close button over it
 * as child widgets. The constructor builds everything once, with the button hidden; the two entry
 * points then set the window flags, choose whether the button shows and centre the window. The
 * splash entry returns as soon as the window is drawn, while the About entry runs its own event
 * loop until the dialog closes. Clicks on the link come in through the event filter.
 */
#include "About.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

#ifndef DORVALEX_VERSION
#define DORVALEX_VERSION "0"
#endif

namespace dorvalex {

namespace {

// The label belongs to its parent. Plain text format keeps an address or version holding markup
// characters from being read as rich text.
QLabel* Texte(const QString& texte, int x, int y, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(texte);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    f.setBold(true);
    label->setFont(f);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(pal);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->move(x, y);
    label->adjustSize();
    return label;
}

} // namespace

// Label3 is built from the parameter, not from FSite: members are initialised in declaration order
// and FSite comes last, so it is still empty at that point.
TfrmAbout::TfrmAbout(QWidget* parent, const QString& site)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
    , LblVersion(Texte(QStringLiteral("Version %1").arg(QStringLiteral(DORVALEX_VERSION)), 16, 248, this))
    , LblDate(Texte(QStringLiteral("04/03/2005"), 16, 264, this))
    , Label3(Texte(site, 16, 284, this))
    , BttnFermer(new QPushButton(QStringLiteral("&Fermer"), this))
    , FImage(QStringLiteral(":/images/splash.png"))
    , FSite(site)
{
    setWindowTitle(QStringLiteral("A propos de Dorvalex"));
    setFixedSize(680, 444);

    QFont lien = Label3->font();
    lien.setUnderline(true);
    Label3->setFont(lien);
    QPalette bleu = Label3->palette();
    bleu.setColor(QPalette::WindowText, Qt::blue);
    Label3->setPalette(bleu);
    Label3->adjustSize();
    Label3->setCursor(Qt::PointingHandCursor);
    Label3->setToolTip(QStringLiteral("Visitez le site Internet de Dorvalex"));
    // QLabel has no click signal, so the mouse release is caught by eventFilter.
    Label3->installEventFilter(this);
    Label3->setVisible(!FSite.isEmpty());

    BttnFermer->setGeometry(568, 376, 97, 33);
    BttnFermer->setDefault(true);
    BttnFermer->hide();
    connect(BttnFermer, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmAbout::MontrerCommeSplash()
{
    // Changing the flags of a window hides it, so show() has to come after this line.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    BttnFermer->hide();
    if (const QScreen* ecran = QGuiApplication::primaryScreen())
        move(ecran->availableGeometry().center() - rect().center());
    show();
    // Draws at once rather than at the next turn of the event loop, which may not run yet during
    // start-up.
    repaint();
}

int TfrmAbout::MontrerAPropos()
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    BttnFermer->show();
    BttnFermer->setFocus();
    // The parent may be a child widget whose geometry is relative to its own parent; its top-level
    // window gives screen coordinates.
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    return exec();
}

void TfrmAbout::Label3Click()
{
    if (!FSite.isEmpty())
        QDesktopServices::openUrl(QUrl::fromUserInput(FSite));
}

bool TfrmAbout::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested before the cast, which is valid only for a mouse event.
    if (watched == Label3 && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Label3Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmAbout::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    QLinearGradient fond(0, 0, 0, height());
    fond.setColorAt(0, QColor(62, 39, 24));
    fond.setColorAt(1, QColor(28, 17, 10));
    p.fillRect(rect(), fond);

    if (!FImage.isNull()) {
        // The picture covers the window, centred.
        const QSize taille = FImage.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        // The offsets are zero or negative, so the excess is cropped equally on both sides: an 800
        // x 600 picture becomes 680 x 510 in a 680 x 444 window and starts at y = -33.
        const QRect cible(QPoint((width() - taille.width()) / 2, (height() - taille.height()) / 2), taille);
        p.drawPixmap(cible, FImage);
    } else {
        QFont titre(QStringLiteral("serif"));
        titre.setStyleHint(QFont::Serif);
        titre.setPixelSize(64);
        titre.setBold(true);
        p.setFont(titre);
        p.setPen(QColor(240, 222, 190));
        p.drawText(QRect(0, 110, width(), 90), Qt::AlignCenter, QStringLiteral("Dorvalex"));
    }

    // Raised bevel.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(255, 255, 255, 150));
    p.drawLine(0, 0, width() - 1, 0);
    p.drawLine(0, 0, 0, height() - 1);
    p.setPen(QColor(0, 0, 0, 180));
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
    p.drawLine(width() - 1, 0, width() - 1, height() - 1);
}

} // namespace dorvalex
