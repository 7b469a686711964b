#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace dorvalex {

// "Dorvalex - Enregistrer": what the game record needs besides the game: title, round,
// language, and whether an existing file gets the game appended or is replaced.
class TfrmEnregistrer : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmEnregistrer(QWidget* parent = nullptr);

    // Fills the dialog for a chosen file: the two methods are offered only when the file
    // exists ("Remplacer" checked); round "1.0"; title "Partie du " and the start date.
    void Remplir(const QString& nomFichier, bool existe, const QString& dateDepart);

    QLabel* LblFichier;
    QRadioButton* ChkAjouter;
    QRadioButton* ChkRemplacer;
    QLineEdit* Round;
    QLineEdit* Event;
    QComboBox* Langue;
    QPushButton* BttnOK;
    QPushButton* BttnAnnuler;
};

} // namespace dorvalex
