/*
 * Changes state that belongs to the whole application: default locale, translator, style, palette
 * and font. Both functions work on an existing QApplication, and main calls them before it creates
 * the main window, so its widgets start out with these values.
 */
#include "Apparence.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QStyleFactory>
#include <QTranslator>

namespace dorvalex {

void ChargerTraductions(QApplication& application)
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    auto* traducteur = new QTranslator(&application);
    // An installed translator must outlive its use, hence the application as parent. When no file
    // loads, the object is deleted and Qt keeps its built-in texts.
    if (traducteur->load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(traducteur);
    else
        delete traducteur;
}

void AppliquerApparence(QApplication& application)
{
    application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    QPalette p = application.palette();
    const QColor face(236, 233, 228);
    p.setColor(QPalette::Window, face);
    p.setColor(QPalette::Button, face);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(246, 244, 240));
    p.setColor(QPalette::WindowText, QColor(34, 30, 26));
    p.setColor(QPalette::ButtonText, QColor(34, 30, 26));
    p.setColor(QPalette::Text, QColor(34, 30, 26));
    p.setColor(QPalette::Mid, QColor(190, 184, 176));
    p.setColor(QPalette::Highlight, QColor(122, 78, 44));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(255, 250, 235));
    p.setColor(QPalette::ToolTipText, QColor(34, 30, 26));
    // setColor without a group writes the active, inactive and disabled groups alike, so these
    // greys must come after the general text colours or they would be overwritten.
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(150, 145, 140));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(150, 145, 140));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(150, 145, 140));
    application.setPalette(p);

    QFont police = application.font();
    police.setPixelSize(12);
    application.setFont(police);
}

} // namespace dorvalex
