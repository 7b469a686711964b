/*
 * Sends one signal, ligneChoisie, for both mouse and keyboard choices, so the receiver needs a
 * single handler.
 */
#include "ListeCoups.h"

#include <QKeyEvent>

namespace dorvalex {

TListeCoups::TListeCoups(QWidget* parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QListWidget::itemClicked, this, &TListeCoups::ligneChoisie);
}

void TListeCoups::keyPressEvent(QKeyEvent* event)
{
    // The base class moves the selection first; whoever receives the signal then reads the new
    // line, not the one left.
    QListWidget::keyPressEvent(event);
    const bool navigation = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down
        || event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown || event->key() == Qt::Key_Home
        || event->key() == Qt::Key_End;
    if (navigation || !event->text().isEmpty())
        emit ligneChoisie();
}

} // namespace dorvalex
