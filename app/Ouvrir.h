#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QTimer;

namespace dorvalex {

class TPGN;
class TFiltreParties;
class TModeleParties;

// "Dorvalex - Ouvrir": the games of a PGN file as a table of their tags, to pick the game
// to load and the notation language of the file. Created once and kept for the run, so the
// list, its current row and the language stay from one use to the next.
class TfrmOuvrir : public QDialog
{
    Q_OBJECT
public:
    // The games are read into pgn, which the main window shares. With exactly one parameter
    // (a file named on the command line), that file is read the first time, without a dialog.
    TfrmOuvrir(TPGN& pgn, QStringList parametres, QWidget* parent = nullptr);

    // Runs a modal dialog (the file dialog); default: exec().
    std::function<int(QDialog&)> ExecuterDialogue;
    // Reports a failure; default: a message box.
    std::function<void(const QString&)> Erreur;

    QTableView* Tableau;
    QPushButton* BttnOuvrir;
    QProgressBar* Progression;
    QComboBox* Langue;
    QPushButton* BttnOK;
    QPushButton* BttnAnnuler;
    QTimer* Tempo;
    TModeleParties* Modele;
    // The filter over the list: a text looked for in the players, event, site and opening, and
    // a result; the table shows the games through it.
    QLineEdit* TxtFiltre;
    QComboBox* CmbResultat;
    TFiltreParties* Filtrage;
    // Waits for a pause in the typing before filtering a large list again.
    QTimer* TempoFiltre;

    // Reads a file into the list: the one of the command line at the first use, else one
    // picked in a file dialog (cancelling it changes nothing).
    void BttnOuvrirClick();
    // Reads the named file into the list. False (reported, the list emptied) on failure.
    bool LireFichier(const QString& nomFichier);
    void TempoTimer();
    // The progress of the reader: redraws the bar only when the whole percentage changes.
    void Progresser(qint64 ligne, qint64 derniereLigne);

    // The games of the file, and those the filter shows.
    int NombreLignes() const;
    int NombreLignesAffichees() const;
    // Filters the list with the text and the result chosen now.
    void AppliquerFiltre();
    // The game's index of the current row, or -1 without one.
    int IndexPartie() const;
    int IndexLangue() const;
    // Redraws of the progress bar since the dialog was made (for the tests).
    int NombreRafraichissements() const { return FRafraichissements; }

    static const QString Filtre;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BttnOKClick();
    void AjusterColonnes();
    void ChoisirPremiereLigne();

    TPGN& FPgn;
    QStringList FParametres;
    int FRafraichissements = 0;
};

} // namespace dorvalex
