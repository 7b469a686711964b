#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace dorvalex {

// The About box. It also serves as the splash screen while the program starts: then it stays
// on top and has no "Fermer" button.
class TfrmAbout : public QDialog
{
    Q_OBJECT
public:
    // site: the product's web site; empty leaves the link out.
    explicit TfrmAbout(QWidget* parent = nullptr, const QString& site = QString());

    void MontrerCommeSplash();
    // Shown modally with its "Fermer" button, as the About command does.
    int MontrerAPropos();
    // Opens the web site with the desktop's handler for web addresses.
    void Label3Click();

    QLabel* LblVersion;
    QLabel* LblDate;
    // The web site's link; hidden without an address.
    QLabel* Label3;
    QPushButton* BttnFermer;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPixmap FImage;
    QString FSite;
};

} // namespace dorvalex
