#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace dorvalex {

// A side panel with a shaded caption bar (bold title, collapse button) over its content.
// Collapsed, only the caption bar shows and the panels below it move up.
class TPanneauRepliable : public QWidget
{
    Q_OBJECT
public:
    // titre may hold simple markup ("<b>Historique</b>"); hauteur is the unfolded height.
    TPanneauRepliable(const QString& titre, int hauteur, QWidget* parent = nullptr);

    // The widget that receives the panel's controls.
    QWidget* Contenu() const { return FContenu; }

    bool Replie() const { return FReplie; }
    void SetReplie(bool value);
    // Whether the caption offers the collapse button (and collapses on a click).
    void SetBoutonRepli(bool value);
    bool BoutonRepli() const;

    static constexpr int HauteurTitre = 24;

signals:
    void replieChange(bool replie);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void MettreAJourBouton();

    QWidget* FContenu;
    QLabel* FTitre;
    QToolButton* FBouton;
    int FHauteur;
    bool FReplie = false;
};

} // namespace dorvalex
