#pragma once

#include <QDialog>

class QPushButton;
class QTextBrowser;
class QUrl;

namespace dorvalex {

// The donation dialog: a short text that invites the player, without obligation, to support
// the free game, with links to the product's web site when the build names one.
class TfrmDon : public QDialog
{
    Q_OBJECT
public:
    // site: the product's web site; empty leaves every link out.
    explicit TfrmDon(QWidget* parent = nullptr, const QString& site = QString());

    // The text of the panel for a web site (none when empty).
    static QString Texte(const QString& site);
    // Opens a clicked link with the desktop's handler.
    void PanelAnchorClick(const QUrl& lien);

    QTextBrowser* Panel;
    QPushButton* BttnFermer;
};

} // namespace dorvalex
