#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace dorvalex {

class TPieceSet;

// "Dorvalex - Nouveau": the players of a new game. At most one side can be handed to the
// computer; the computer's side shows the name "Dorvalex".
class TfrmNouveau : public QDialog
{
    Q_OBJECT
public:
    // The answer "Ouvrir un fichier" (OK is QDialog::Accepted, Annuler QDialog::Rejected).
    static constexpr int ResultatOuvrir = 6;

    explicit TfrmNouveau(QWidget* parent = nullptr, const TPieceSet* pieces = nullptr);

    // Fills the dialog from the stored players. The check-box rules run for every box whose
    // state changes; if both sides end up with the computer, Black goes back to a person.
    void Remplir(
        const QString& nomBlancs, bool ordinateurBlancs, const QString& nomNoirs, bool ordinateurNoirs);

    QLineEdit* TxtBlancs;
    QLineEdit* TxtNoirs;
    QCheckBox* ChkBlancs;
    QCheckBox* ChkNoirs;
    QPushButton* BttnOK;
    QPushButton* BttnAnnuler;
    QPushButton* BttnOuvrir;

private:
    void ChkBlancsClick(bool checked);
    void ChkNoirsClick(bool checked);
};

} // namespace dorvalex
