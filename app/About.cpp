#include "About.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#ifndef DORVALEX_VERSION
#define DORVALEX_VERSION "0"
#endif

namespace dorvalex {

TfrmAbout::TfrmAbout(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
    , BttnFermer(new QPushButton(QStringLiteral("&Fermer"), this))
    , FImage(QStringLiteral(":/images/splash.png"))
{
    setWindowTitle(QStringLiteral("A propos de Dorvalex"));
    setFixedSize(680, 444);
    BttnFermer->setGeometry(568, 376, 97, 33);
    BttnFermer->setDefault(true);
    BttnFermer->hide();
    connect(BttnFermer, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmAbout::MontrerCommeSplash()
{
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    BttnFermer->hide();
    if (const QScreen* ecran = QGuiApplication::primaryScreen())
        move(ecran->availableGeometry().center() - rect().center());
    show();
    repaint();
}

int TfrmAbout::MontrerAPropos()
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    BttnFermer->show();
    BttnFermer->setFocus();
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    return exec();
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

    QFont texte = font();
    texte.setPixelSize(13);
    texte.setBold(true);
    p.setFont(texte);
    const QRect bande(16, 392, 360, 36);
    p.setPen(QColor(0, 0, 0, 140));
    p.drawText(bande.translated(1, 1), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("Version %1").arg(QStringLiteral(DORVALEX_VERSION)));
    p.setPen(QColor(250, 240, 220));
    p.drawText(bande, Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("Version %1").arg(QStringLiteral(DORVALEX_VERSION)));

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
