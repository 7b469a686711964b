#pragma once

#include <QWidget>

namespace dorvalex {

// A centred one-line caption drawn with a raised look: a light edge above and to the left of
// the letters, a dark one below and to the right.
class TLblRelief : public QWidget
{
    Q_OBJECT
public:
    explicit TLblRelief(QWidget* parent = nullptr);

    QString text() const { return FTexte; }
    void setText(const QString& texte);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString FTexte;
};

} // namespace dorvalex
