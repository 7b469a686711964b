#pragma once

#include "Marques.h"
#include "PartieUci.h"
#include "Revue.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace dorvalex {

class TListeMoteurs;

// "Analyser la partie…": the engine and the time per position, then the review's progress.
// The dialog is accepted once every position is evaluated (Revue then holds the outcome);
// "Annuler" stops the review, and nothing of it is kept. An engine that fails is reported in
// the dialog, which can start again.
class TfrmAnalyserPartie : public QDialog
{
    Q_OBJECT

public:
    // existante: the review the game's annotations already hold (empty when none), which
    // the dialog offers to show without analysing again.
    TfrmAnalyserPartie(const TListeMoteurs& moteurs, const TPartieUci& partie,
        const TRevuePartie& existante = {}, QWidget* parent = nullptr);

    // The times per position offered, in milliseconds.
    static const QList<int>& TempsProposes();

    // Starts the review with the engine and time chosen.
    void Lancer();
    bool EnCours() const { return FRevue->EnCours(); }
    // The outcome, once accepted: a new review, or the one the game held.
    const TRevuePartie& Revue() const { return FResultat; }
    bool RevueExistante() const { return FRevueExistante; }

    QComboBox* CmbMoteur;
    QComboBox* CmbTemps;
    QProgressBar* Progression;
    QLabel* LblEtat;
    QPushButton* BttnAnalyser;
    // Shows the review the game already holds; hidden when it holds none.
    QPushButton* BttnExistante;
    QPushButton* BttnAnnuler;

protected:
    void reject() override;

private:
    void Avancer(int faites, int total);
    void Terminer();
    void Echouer(const QString& message);
    void ActiverChoix(bool actif);

    const TListeMoteurs& FMoteurs;
    TPartieUci FPartie;
    TRevue* FRevue;
    TRevuePartie FResultat;
    TRevuePartie FExistante;
    bool FRevueExistante = false;
};

} // namespace dorvalex
