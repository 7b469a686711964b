#pragma once

#include "AdversaireUci.h"
#include "Cadence.h"
#include "ListeMoteurs.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

namespace dorvalex {

class TPieceSet;
class TXMLJeuType;

// "Dorvalex - Nouveau": the players of a new game and its time control. At most one side can
// be handed to the computer; the computer's side shows the name of its engine.
//
// "Moteur": the engine that plays the computer's side, "Dorvalex" (the built-in engine, at
// the "Difficulté" level) or one of the engines list. An external engine is run briefly to
// read its options: its strength is then set by "Force (Elo)" when it offers UCI_Elo, else by
// "Niveau" when it offers a "Skill Level", else it plays at full strength.
//
// "Cadence": "Sans limite" (the clocks count the time spent), the ready-made controls, or
// "Personnalisée": minutes, increment in seconds and, optionally, moves per period (the period
// then starts again after its last move), for White, and for Black when "Handicap" is ticked.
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

    // The engines to choose from, the one named chosen (empty: the built-in engine), and the
    // strengths last chosen.
    void RemplirMoteurs(const QList<TMoteurConnu>& moteurs, const QString& choisi, int elo, int niveau);
    // The engine chosen, with its strength when it offers one.
    TMoteurAdversaire MoteurChoisi() const;
    // The time the engine has to declare its options.
    void SetDelaiLecture(int ms) { FDelaiLecture = ms; }

    // Shows a time control: "Sans limite", the ready-made control it is, or else its first
    // period in the custom fields (with "Handicap" ticked when the sides differ).
    void RemplirCadence(const TCadence& cadence);
    // The time control chosen.
    TCadence Cadence() const;

    QLineEdit* TxtBlancs;
    QLineEdit* TxtNoirs;
    QCheckBox* ChkBlancs;
    QCheckBox* ChkNoirs;
    QPushButton* BttnOK;
    QPushButton* BttnAnnuler;
    QPushButton* BttnOuvrir;
    QComboBox* CbCadence;
    // The custom control, shown with "Personnalisée": one row per side.
    QWidget* PanPersonnalisee;
    QSpinBox* SpinMinutesBlancs;
    QSpinBox* SpinIncrementBlancs;
    QSpinBox* SpinCoupsBlancs;
    QSpinBox* SpinMinutesNoirs;
    QSpinBox* SpinIncrementNoirs;
    QSpinBox* SpinCoupsNoirs;
    QCheckBox* ChkHandicap;
    QComboBox* CbMoteur;
    // "Force (Elo)" or "Niveau", shown once the engine's options are read.
    QLabel* LblForce;
    QSpinBox* SpinForce;
    // Reading the engine's options, or why it failed.
    QLabel* LblEtatMoteur;

    // The entries of CbCadence: "Sans limite", then CadencesPredefinies() in order, then this.
    int IndexPersonnalisee() const;

private:
    void ChkBlancsClick(bool checked);
    void ChkNoirsClick(bool checked);
    void CbCadenceChange(int index);
    void ChkHandicapClick(bool checked);
    // Black's row follows White's while there is no handicap.
    void CopierBlancsSurNoirs();
    void CbMoteurChange(int index);
    void OptionsLues();
    // The computer's side shows the engine's name.
    QString NomOrdinateur() const;

    enum class TForce
    {
        Aucune,
        Elo,
        Niveau,
    };
    QList<TMoteurConnu> FMoteurs;
    TForce FForce = TForce::Aucune;
    // The engine chosen has declared its options.
    bool FOptionsLues = false;
    int FElo = 1500;
    int FNiveau = 10;
    TClientUci* FClient = nullptr;
    int FDelaiLecture = 10000;
};

// The time control kept in the settings for the next new game; one that cannot be read is
// taken as "Sans limite".
TCadence CadenceDesReglages(const TXMLJeuType& jeu);
void EnregistrerCadence(const TXMLJeuType& jeu, const TCadence& cadence);

} // namespace dorvalex
