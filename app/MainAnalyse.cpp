// The live analysis panel and the evaluation bar beside the board.
#include "Analyse.h"
#include "BarreEvaluation.h"
#include "ListeMoteurs.h"
#include "Main.h"
#include "PanneauRepliable.h"

#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

namespace dorvalex {

namespace {

// The panel's height, caption included: the evaluation's line and two lines of play.
constexpr int kHauteurAnalyse = 112;

} // namespace

// Builds the panel, the bar and their two actions, all still unconnected and hidden. It must run
// before BrancherAnalyse and CreerMenusAffichage, which use these pointers, and after FClient
// exists.
void TfrmMain::CreerAnalyse()
{
    // Under the board and the side panels, as wide as the window: the line of play has room.
    auto* fond = new QWidget;
    // A plain child widget does not paint its own background unless asked; without this the white
    // would not show.
    fond->setAutoFillBackground(true);
    QPalette blanc = fond->palette();
    blanc.setColor(QPalette::Window, Qt::white);
    fond->setPalette(blanc);
    auto* marges = new QVBoxLayout(fond);
    marges->setContentsMargins(8, 0, 8, 8);
    PanAnalyse = new TPanneauRepliable(QStringLiteral("<b>Analyse</b>"), kHauteurAnalyse, fond);
    PanAnalyse->setObjectName(QStringLiteral("PanAnalyse"));
    marges->addWidget(PanAnalyse);
    // The dock is as high as the panel, folded or not.
    fond->setFixedHeight(kHauteurAnalyse + 8);
    // The added 8 is the bottom margin: unfolded, the height is 112 + 8 = 120. Passing fond as
    // context ends the connection when fond is destroyed.
    connect(PanAnalyse, &TPanneauRepliable::replieChange, fond, [fond](bool replie) {
        fond->setFixedHeight((replie ? TPanneauRepliable::HauteurTitre + 1 : kHauteurAnalyse) + 8);
    });
    auto* contenu = new QVBoxLayout(PanAnalyse->Contenu());
    contenu->setContentsMargins(0, 0, 0, 0);
    Analyse = new TAnalyse(PanAnalyse->Contenu());
    contenu->addWidget(Analyse);

    DockAnalyse = new QDockWidget(QStringLiteral("Analyse"), this);
    DockAnalyse->setObjectName(QStringLiteral("DockAnalyse"));
    // The user can neither close, move nor float the dock, so its visibility follows
    // AppliquerAnalyse.
    DockAnalyse->setFeatures(QDockWidget::NoDockWidgetFeatures);
    // The panel's own caption stands for the dock's title bar.
    DockAnalyse->setTitleBarWidget(new QWidget(DockAnalyse));
    // The dock takes ownership of fond, which was created without a parent.
    DockAnalyse->setWidget(fond);
    addDockWidget(Qt::BottomDockWidgetArea, DockAnalyse);
    DockAnalyse->hide();

    BarreEvaluation = new TBarreEvaluation(FClient);
    BarreEvaluation->hide();

    mnuAnalyse = new QAction(QStringLiteral("A&nalyse"), this);
    mnuAnalyse->setCheckable(true);
    mnuBarreEvaluation = new QAction(QStringLiteral("Barre d'é&valuation"), this);
    mnuBarreEvaluation->setCheckable(true);
}

// Needs both the widgets from CreerAnalyse and the game object, since it connects to their
// signals.
void TfrmMain::BrancherAnalyse()
{
    connect(mnuAnalyse, &QAction::triggered, this, [this](bool actif) { AppliquerAnalyse(actif); });
    connect(mnuBarreEvaluation, &QAction::triggered, this,
        [this](bool montree) { AppliquerBarreEvaluation(montree); });
    connect(Analyse, &TAnalyse::moteurChoisi, this,
        [this](const QString& nom) { FConfig.XML().Options().Affichage().SetMoteurAnalyse(nom); });
    connect(Analyse, &TAnalyse::evaluationChange, this, &TfrmMain::ActualiserBarreEvaluation);
    // The bar depends on the panel's state as well as on its score, because BarreMontree asks
    // whether the analysis is active, suspended or broken down.
    connect(Analyse, &TAnalyse::etatChange, this, &TfrmMain::ActualiserBarreEvaluation);
    connect(Analyse, &TAnalyse::moteursDemandes, this, &TfrmMain::ChargerMoteursAnalyse);
    // Lifts the suspension that ActualiserAnalyse applies against the computer. It holds until a
    // new game clears the flag.
    connect(Analyse, &TAnalyse::analyseForcee, this, [this] {
        FAnalyseForcee = true;
        ActualiserAnalyse();
    });
    TPartieEnCours* partie = Partie.get();
    connect(partie, &TPartieEnCours::nouvellePartie, this, [this] {
        FAnalyseForcee = false;
        PlanifierAnalyse();
    });
    // One move may raise several of these signals; PlanifierAnalyse merges them into one update.
    for (auto signal : {&TPartieEnCours::coupJoue, &TPartieEnCours::positionMontree,
             &TPartieEnCours::traitChange, &TPartieEnCours::resultatChange, &TPartieEnCours::commandesChange})
        connect(partie, signal, this, &TfrmMain::PlanifierAnalyse);
    connect(partie, &TPartieEnCours::rejeu, this, &TfrmMain::PlanifierAnalyse);
}

void TfrmMain::AppliquerAnalyse(bool actif)
{
    FConfig.XML().Options().Affichage().SetAnalyse(actif);
    mnuAnalyse->setChecked(actif);
    // The engines are handed over before the panel is made active, so that it starts with the
    // current list.
    if (actif)
        ChargerMoteursAnalyse();
    Analyse->SetActive(actif);
    DockAnalyse->setVisible(actif);
    // Called directly, not through PlanifierAnalyse, which returns at once when the analysis is
    // off and would leave the bar showing.
    ActualiserAnalyse();
}

void TfrmMain::AppliquerBarreEvaluation(bool montree)
{
    FConfig.XML().Options().Affichage().SetBarreEvaluation(montree);
    // Set before the update because BarreMontree reads the tick.
    mnuBarreEvaluation->setChecked(montree);
    ActualiserAnalyse();
}

void TfrmMain::ChargerMoteursAnalyse()
{
    // The engines list as it stands now: the engines dialog may have changed it.
    TListeMoteurs moteurs;
    moteurs.Charger(FConfig);
    Analyse->SetMoteurs(moteurs.Moteurs(), FConfig.XML().Options().Affichage().MoteurAnalyse());
}

// The tick is only the user's wish; the bar also needs a running analysis to have something to
// show.
bool TfrmMain::BarreMontree() const
{
    return mnuBarreEvaluation->isChecked() && Analyse->Active() && !Analyse->Suspendue()
        && !Analyse->EnPanne();
}

void TfrmMain::ActualiserBarreEvaluation()
{
    BarreEvaluation->SetEvaluation(Analyse->Evaluation());
    BarreEvaluation->SetBlancsEnHaut(Echiquier->WhiteOnTop());
    const bool montree = BarreMontree();
    // isVisibleTo() ignores whether the window itself is shown yet. isVisible() would be false
    // until then, and the layout would be redone for nothing.
    if (montree == BarreEvaluation->isVisibleTo(FClient))
        return;
    BarreEvaluation->setVisible(montree);
    // The client area's minimum grows by the bar and 6 pixels, and returns to LargeurClient when
    // the bar goes.
    FClient->setMinimumWidth(LargeurClient + (montree ? TBarreEvaluation::Largeur + 6 : 0));
    DisposerFenetre();
}

// Puts the update off until control returns to the event loop. Further calls before then add
// nothing, so three signals in a row give one update.
void TfrmMain::PlanifierAnalyse()
{
    if (FAnalysePrevue || !Analyse->Active())
        return;
    FAnalysePrevue = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the update, so that a change arising during it can plan another.
        FAnalysePrevue = false;
        ActualiserAnalyse();
    });
}

void TfrmMain::ActualiserAnalyse()
{
    // During a replay the panel keeps its last position instead of following each replayed move.
    if (Analyse->Active() && Partie->Etat() != TEtatPartie::Rejeu) {
        // Only the latest position of a running game against the computer suspends the analysis.
        // Looking back at an earlier move, or ending the game, lets it run.
        const bool partieContreOrdinateur = Partie->ContreOrdinateur()
            && Partie->Etat() == TEtatPartie::EnCours && Partie->SurDernierePosition();
        Analyse->SetSuspendue(partieContreOrdinateur && !FAnalyseForcee);
        Analyse->SetLangue(IndexNotation());
        Analyse->SetPosition(Partie->PositionAffichee());
    }
    // Outside the test on purpose: the bar must also be hidden when the analysis is off.
    ActualiserBarreEvaluation();
}

} // namespace dorvalex
