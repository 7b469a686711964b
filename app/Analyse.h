#pragma once

#include "ClientUci.h"
#include "Evaluation.h"
#include "Fen.h"
#include "ListeMoteurs.h"

#include <QList>
#include <QTimer>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

namespace dorvalex {

// The live analysis: one engine of the engines list, run as its own process at a low priority
// and on one thread, searches the position given without end ("go infinite") and the panel
// shows what it thinks: the evaluation from White's point of view, the depth reached and the
// best line in the notation language chosen, at most five times a second. A new position
// stops the search and starts another; the search stops while the panel is hidden, paused or
// switched off, and the engine quits when it is switched off. An engine that fails leaves its
// French message in the panel until another engine is chosen or the panel is switched on again.
class TAnalyse : public QWidget
{
    Q_OBJECT
public:
    explicit TAnalyse(QWidget* parent = nullptr);
    ~TAnalyse() override;
    TAnalyse(const TAnalyse&) = delete;
    TAnalyse& operator=(const TAnalyse&) = delete;

    // The shortest time between two updates of the panel, in milliseconds.
    static constexpr int IntervalleAffichage = 200;
    // The most half-moves of the line shown.
    static constexpr int DemiCoupsAffiches = 16;

    // The engines offered, and the one chosen by its name (else the first, Dorvalex's own).
    void SetMoteurs(const QList<TMoteurConnu>& moteurs, const QString& nomChoisi);
    QString NomMoteurChoisi() const;
    // Switched on, the panel analyses while it is shown; switched off, its engine quits.
    void SetActive(bool value);
    bool Active() const { return FActive; }
    bool Suspendue() const { return FSuspendue; }
    // No engine can analyse: the engine failed (its message shows) and was not started again
    // since, or none is installed.
    bool EnPanne() const { return FEnPanne || FMoteurs.isEmpty(); }
    // The position to analyse (the board's). One no game can reach is not analysed.
    void SetPosition(const TPositionDepart& position);
    // Paused (a game against the computer): the panel says so and offers to analyse anyway.
    void SetSuspendue(bool value);
    // The notation language of the line (index of the languages' list).
    void SetLangue(int index);

    // The engine searches the position now.
    bool EnCours() const { return FCherche; }
    // The last evaluation shown; unknown while nothing is shown.
    const TEvaluation& Evaluation() const { return FEvaluation; }
    const TClientUci& Client() const { return *FClient; }

    QComboBox* CbxMoteur;
    QLabel* LblEvaluation;
    QLabel* LblProfondeur;
    QLabel* LblLigne;
    QLabel* LblMessage;
    QPushButton* BttnForcer;

signals:
    // The player chose another engine in the panel.
    void moteurChoisi(const QString& nom);
    // The evaluation shown changed, or none is shown any more.
    void evaluationChange();
    // "Analyser quand même" was pressed while the panel was paused.
    void analyseForcee();
    // The engines list is about to be shown: SetMoteurs may bring it up to date.
    void moteursDemandes();
    // Paused, failed or switched: what the evaluation bar shows may change.
    void etatChange();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BrancherClient();
    // The engine quits; the next start makes a new process.
    void FermerMoteur();
    bool DoitChercher() const;
    // Starts, restarts or stops the search as the state calls for, and says so.
    void Actualiser();
    void ActualiserRecherche();
    void DemarrerMoteur();
    void Configurer();
    void ArreterRecherche();
    void ChoisirMoteur(int index);
    void RecevoirInfo(const TInfoUci& info);
    void RecevoirLigne(const QString& ligne);
    void Afficher();
    void EffacerLigne();
    void Effacer();
    void MontrerMessage(const QString& message, bool erreur);
    void MontrerFinDePartie();
    void SetEvaluation(const TEvaluation& evaluation);

    TClientUci* FClient;
    QList<TMoteurConnu> FMoteurs;
    bool FActive = false;
    bool FSuspendue = false;
    bool FMontree = false;
    // The engine failed: no new start until the choice changes or the panel is switched on.
    bool FEnPanne = false;
    // Its options were sent since its start.
    bool FConfigure = false;
    TPositionDepart FPosition;
    // The position can be searched: legal, with a move to play.
    bool FPositionCherchable = false;
    QString FMessagePosition;
    // A search of FPositionCherchee is under way.
    bool FCherche = false;
    TPositionDepart FPositionCherchee;
    // Searches replaced whose "bestmove" has not come yet: their last lines are dropped.
    int FRemplacees = 0;
    // What the engine said last of the search under way, not yet shown.
    TInfoUci FDerniere;
    bool FAAfficher = false;
    QTimer FTempoAffichage;
    TEvaluation FEvaluation;
    int FLangue = 1;
};

} // namespace dorvalex
