#pragma once

#include <QDialog>

class QFormLayout;
class QGroupBox;
class QLabel;
class QListView;
class QPushButton;
class QWidget;

namespace dorvalex {

class TClientUci;
class TListeMoteurs;
class TXMLConfig;

// "Moteurs…": the engines the player can choose, engines added by their program and removed,
// and for the engine selected a form of the options it declares (run briefly to read them).
// The dialog edits the list it is given; its caller keeps it or not.
class TfrmMoteurs : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmMoteurs(TListeMoteurs& liste, QWidget* parent = nullptr);
    ~TfrmMoteurs() override;

    // Adds an engine and selects it.
    void AjouterMoteur(const QString& chemin, const QString& nom);
    void Selectionner(int ligne);
    int LigneSelectionnee() const;
    // The time the engine has to declare its options.
    void SetDelaiLecture(int ms) { FDelaiLecture = ms; }

    QListView* Liste;
    QPushButton* BttnAjouter;
    QPushButton* BttnSupprimer;
    QPushButton* BttnDefaut;
    // What the form shows: waiting for the engine, its error, or its name.
    QLabel* LblEtat;
    QGroupBox* GrpOptions;

private:
    void ChoisirMoteurAAjouter();
    void SupprimerMoteur();
    void MoteurChoisi();
    void RemplirFormulaire();
    void ViderFormulaire();
    void RevenirAuxDefauts();

    TListeMoteurs& FListe;
    TClientUci* FClient = nullptr;
    QWidget* FFormulaire = nullptr;
    QFormLayout* FChamps = nullptr;
    int FDelaiLecture = 10000;
};

// Shows "Moteurs…" on the engines list kept in the settings, and keeps the changes when it is
// closed with OK (true then).
bool OuvrirMoteurs(QWidget* parent, TXMLConfig& config);

} // namespace dorvalex
