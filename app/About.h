#pragma once

#include <QDialog>

class QPushButton;

namespace dorvalex {

// The About box. It also serves as the splash screen while the program starts: then it stays
// on top and has no "Fermer" button.
class TfrmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);

    void MontrerCommeSplash();
    // Shown modally with its "Fermer" button, as the About command does.
    int MontrerAPropos();

    QPushButton* BttnFermer;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap FImage;
};

} // namespace dorvalex
