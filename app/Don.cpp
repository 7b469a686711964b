/*
 * Builds a dialog of fixed size around one HTML panel and a closing button. Texte composes the
 * page, with or without links depending on the site, and needs no dialog to do so. A click on a
 * link returns through anchorClicked to PanelAnchorClick, which passes the address on to the
 * desktop.
 */
#include "Don.h"

#include <QDesktopServices>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>

namespace dorvalex {

TfrmDon::TfrmDon(QWidget* parent, const QString& site)
    : QDialog(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint)
    , Panel(new QTextBrowser(this))
    , BttnFermer(new QPushButton(QStringLiteral("&Fermer"), this))
{
    setWindowTitle(QStringLiteral("Dorvalex - Faire un don"));
    setFixedSize(618, 435);

    // There is no layout: the panel and the button have absolute positions inside 618 x 435, so a
    // change to one size means adjusting the others by hand.
    Panel->setGeometry(16, 16, 585, 353);
    // The browser would otherwise try to load a clicked link into the panel in place of this text;
    // anchorClicked is still emitted.
    Panel->setOpenLinks(false);
    Panel->setFrameShape(QFrame::StyledPanel);
    Panel->document()->setDocumentMargin(14);
    Panel->setHtml(Texte(site));
    connect(Panel, &QTextBrowser::anchorClicked, this, &TfrmDon::PanelAnchorClick);

    BttnFermer->setGeometry(487, 376, 113, 41);
    BttnFermer->setDefault(true);
    connect(BttnFermer, &QPushButton::clicked, this, &QDialog::accept);
}

QString TfrmDon::Texte(const QString& site)
{
    const QString echappe = site.toHtmlEscaped();
    // This piece opens the list and the later one closes it, so the donation item between them can
    // be left out without breaking the markup.
    QString texte = QStringLiteral(
        "<p style='font-size:15px'><b>Dorvalex est un jeu d'échecs gratuit.</b></p>"
        "<p>Vous pouvez l'utiliser, le copier et le donner autour de vous sans rien payer, "
        "aussi longtemps que vous le souhaitez. Aucune fonction n'est bridée et rien ne vous "
        "sera jamais réclamé.</p>"
        "<p>Si Dorvalex vous plaît et que vous souhaitez soutenir son développement, vous "
        "pouvez le faire <b>librement et sans aucune obligation</b> :</p><ul>");
    if (!site.isEmpty())
        texte
            += QStringLiteral("<li><b>par un don</b>, du montant de votre choix : les moyens de donner sont "
                              "présentés sur <a href='%1'>le site de Dorvalex</a> ;</li>")
                   .arg(echappe);
    texte += QStringLiteral(
        "<li><b>en parlant de Dorvalex</b> à vos amis et à votre club d'échecs ;</li>"
        "<li><b>en signalant les erreurs</b> que vous rencontrez et en proposant vos idées.</li></ul>"
        "<p>Les dons servent uniquement à faire vivre le jeu : corrections, nouvelles "
        "fonctions et hébergement.</p>");
    // A single arg call fills both %1 marks, the link's target and its visible text.
    if (!site.isEmpty())
        texte += QStringLiteral("<p>Site Internet : <a href='%1'>%1</a></p>").arg(echappe);
    texte += QStringLiteral("<p><b>Merci et bonnes parties !</b></p>");
    return texte;
}

void TfrmDon::PanelAnchorClick(const QUrl& lien)
{
    QDesktopServices::openUrl(lien);
}

} // namespace dorvalex
