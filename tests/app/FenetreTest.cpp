/*
 * Starts a two-person game through the window's own New game command, with a temporary Repondre
 * filling in the modal dialog.
 */
#include "FenetreTest.h"

#include "Nouveau.h"

#include <QCheckBox>
#include <QLineEdit>

namespace dorvalex::test {

void TBanc::NouvellePartieEntreHumains(const QString& blancs, const QString& noirs)
{
    const auto ancien = Repondre;
    Repondre = [&](QDialog& d) {
        auto& nouveau = dynamic_cast<TfrmNouveau&>(d);
        nouveau.ChkBlancs->setChecked(false);
        nouveau.ChkNoirs->setChecked(false);
        nouveau.TxtBlancs->setText(blancs);
        nouveau.TxtNoirs->setText(noirs);
        return int(QDialog::Accepted);
    };
    Fenetre->mnuNouveauExecute();
    // Put back at once, because the lambda holds references to this call's parameters.
    Repondre = ancien;
    Sons.clear();
    Dialogues.clear();
}

} // namespace dorvalex::test
