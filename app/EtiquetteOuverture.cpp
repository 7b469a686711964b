#include "EtiquetteOuverture.h"

#include "ChessGame.h"
#include "TableEcoInstallee.h"

#include <QCoreApplication>
#include <QPointer>
#include <QResizeEvent>

namespace dorvalex {

TEtiquetteOuverture::TEtiquetteOuverture(
    const TChessGame& partie, const QString& cheminTable, QWidget* parent)
    : QLabel(parent)
    , FPartie(partie)
{
    setObjectName(QStringLiteral("LblOuverture"));
    setTextFormat(Qt::PlainText);
    // The panel gives the width; the text follows it.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setMinimumHeight(fontMetrics().height());
    // Once the table has been read, the label shows the opening of the position at that time.
    // The window may be gone by then: the label is looked for again on the window's thread.
    const QPointer<TEtiquetteOuverture> etiquette(this);
    FChargement = std::make_shared<TChargementEco>(cheminTable, [etiquette] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [etiquette] {
                // The table is handed over just after this call: wait for it.
                if (etiquette && etiquette->FChargement->Attendre())
                    etiquette->Actualiser();
                else if (etiquette)
                    etiquette->hide();
            },
            Qt::QueuedConnection);
    });
    setVisible(FChargement->Prevue());
}

void TEtiquetteOuverture::Actualiser()
{
    const std::shared_ptr<const TTableEco> table = FChargement->Prete();
    const TOuverture* ouverture = table ? table->OuvertureDe(FPartie) : nullptr;
    const QString texte = ouverture ? ouverture->Texte() : QString();
    if (texte == FOuverture)
        return;
    FOuverture = texte;
    setToolTip(FOuverture);
    setAccessibleName(FOuverture);
    Couper();
}

void TEtiquetteOuverture::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    Couper();
}

void TEtiquetteOuverture::Couper()
{
    setText(fontMetrics().elidedText(FOuverture, Qt::ElideRight, contentsRect().width()));
}

} // namespace dorvalex
