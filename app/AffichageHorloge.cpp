/*
 * Turns a clock's alert level into a colour and writes the clock's text and that colour to a
 * label.
 */
#include "AffichageHorloge.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>

namespace dorvalex {

QColor CouleurAlerte(TAlerteTemps alerte)
{
    switch (alerte) {
    case TAlerteTemps::Basse:
        return {200, 100, 0}; // orange
    case TAlerteTemps::Critique:
        return {200, 0, 0}; // red
    case TAlerteTemps::Aucune:
        break;
    }
    return {};
}

void AfficherHorloge(QLabel* label, const TPendule& pendule, bool blancs)
{
    label->setText(TexteHorloge(pendule, blancs));
    const QColor couleur = CouleurAlerte(AlerteHorloge(pendule, blancs));
    QPalette palette = label->palette();
    // Without an alert the colour comes from the application's palette, since the label's own may
    // still hold an earlier orange or red.
    palette.setColor(QPalette::WindowText,
        couleur.isValid() ? couleur : QApplication::palette(label).color(QPalette::WindowText));
    label->setPalette(palette);
}

} // namespace dorvalex
