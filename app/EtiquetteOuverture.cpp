#include "EtiquetteOuverture.h"

#include "ChessGame.h"
#include "TableEcoInstallee.h"

#include <QCoreApplication>
#include <QPointer>

namespace dorvalex {

TEtiquetteOuverture::TEtiquetteOuverture(
    const TChessGame& partie, const QString& cheminTable, QWidget* parent)
    : QLabel(parent)
    , FPartie(partie)
{
    setObjectName(QStringLiteral("LblOuverture"));
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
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
    setText(ouverture ? ouverture->Texte() : QString());
}

} // namespace dorvalex
