#pragma once

#include <QListWidget>

namespace dorvalex {

// The move list. Besides a mouse click on a line, a key pressed in the list (an arrow that
// moves the selection, or a character) counts as the user choosing the selected line; a
// selection set by the program does not.
class TListeCoups : public QListWidget
{
    Q_OBJECT
public:
    explicit TListeCoups(QWidget* parent = nullptr);

signals:
    void ligneChoisie();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace dorvalex
