#pragma once

#include <QWidget>

namespace dorvalex {

// The rounded mark behind a player's name that shows whose turn it is. Idle, it has the
// window's button-face colour and no outline, so it does not show.
class TShapeTrait : public QWidget
{
    Q_OBJECT
public:
    explicit TShapeTrait(QWidget* parent = nullptr);

    QColor Couleur() const { return FCouleur; }
    bool Contour() const { return FContour; }
    // A filled mark with a solid outline.
    void Marquer(const QColor& couleur);
    void Effacer();
    bool Marque() const { return FContour; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor FCouleur;
    bool FContour = false;
};

} // namespace dorvalex
