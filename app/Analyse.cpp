/*
 * Keeps one UCI engine searching the current position and shows its output. Changes of position,
 * visibility, pause or activation set a flag and end in Actualiser, which compares what is wanted
 * with what runs. Starting is asynchronous: the first pass launches the process, Configurer sends
 * the options when the engine is ready, and a second pass starts the search. Search output is
 * merged into FDerniere by RecevoirInfo and drawn by Afficher at a limited rate. FCherche and
 * FRemplacees together decide whether an incoming line belongs to the present search.
 */
#include "Analyse.h"

#include "ChessGame.h"
#include "Langue.h"
#include "LigneAnalyse.h"
#include "OptionUci.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dorvalex {

namespace {

// Why a position cannot be searched, in French; empty when it can (or the game is over there:
// the panel then says so itself).
QString ErreurPosition(const TPositionDepart& position)
{
    // Writing the position as FEN and reading it back puts it through the reader's own checks.
    TPositionDepart relue;
    if (!LireFen(EcrireFen(position), relue))
        return QStringLiteral("Position impossible : pas d'analyse.");
    // Indexes 0 to 7 and 56 to 63 are the two end rows, where no pawn can stand.
    for (int i = 0; i < 8; ++i) {
        const char haut = relue.Placement[static_cast<std::size_t>(i)];
        const char bas = relue.Placement[static_cast<std::size_t>(56 + i)];
        if (haut == 'P' || haut == 'p' || bas == 'P' || bas == 'p')
            return QStringLiteral("Position impossible : pas d'analyse.");
    }
    return {};
}

} // namespace

TAnalyse::TAnalyse(QWidget* parent)
    : QWidget(parent)
    , FClient(new TClientUci(this))
{
    setObjectName(QStringLiteral("Analyse"));
    auto* pile = new QVBoxLayout(this);
    pile->setContentsMargins(10, 6, 10, 6);
    pile->setSpacing(4);

    auto* haut = new QHBoxLayout;
    haut->setSpacing(12);
    LblEvaluation = new QLabel(this);
    LblEvaluation->setObjectName(QStringLiteral("LblEvaluation"));
    QFont grand = LblEvaluation->font();
    grand.setPixelSize(20);
    grand.setBold(true);
    LblEvaluation->setFont(grand);
    LblEvaluation->setMinimumWidth(90);
    LblProfondeur = new QLabel(this);
    LblProfondeur->setObjectName(QStringLiteral("LblProfondeur"));
    QPalette gris = LblProfondeur->palette();
    gris.setColor(QPalette::WindowText, QColor(96, 96, 96));
    LblProfondeur->setPalette(gris);
    CbxMoteur = new QComboBox(this);
    CbxMoteur->setObjectName(QStringLiteral("CbxMoteur"));
    CbxMoteur->setFocusPolicy(Qt::NoFocus);
    CbxMoteur->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* lblMoteur = new QLabel(QStringLiteral("Moteur :"), this);
    lblMoteur->setPalette(gris);
    haut->addWidget(LblEvaluation);
    haut->addWidget(LblProfondeur);
    haut->addStretch(1);
    haut->addWidget(lblMoteur);
    haut->addWidget(CbxMoteur);
    pile->addLayout(haut);

    LblLigne = new QLabel(this);
    LblLigne->setObjectName(QStringLiteral("LblLigne"));
    LblLigne->setWordWrap(true);
    LblLigne->setTextFormat(Qt::PlainText);
    LblLigne->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LblLigne->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pile->addWidget(LblLigne, 1);

    auto* bas = new QHBoxLayout;
    LblMessage = new QLabel(this);
    LblMessage->setObjectName(QStringLiteral("LblMessage"));
    LblMessage->setWordWrap(true);
    QFont italique = LblMessage->font();
    italique.setItalic(true);
    LblMessage->setFont(italique);
    LblMessage->hide();
    BttnForcer = new QPushButton(QStringLiteral("Analyser quand même"), this);
    BttnForcer->setObjectName(QStringLiteral("BttnForcer"));
    BttnForcer->setFocusPolicy(Qt::NoFocus);
    BttnForcer->hide();
    bas->addWidget(LblMessage, 1);
    bas->addWidget(BttnForcer);
    pile->addLayout(bas);

    FTempoAffichage.setSingleShot(true);
    FTempoAffichage.setInterval(IntervalleAffichage);
    // An info that arrived during the interval is drawn when it ends. If none did, the timer stays
    // idle and the next info is drawn at once.
    connect(&FTempoAffichage, &QTimer::timeout, this, [this] {
        if (FAAfficher)
            Afficher();
    });
    BrancherClient();
    connect(CbxMoteur, &QComboBox::activated, this, &TAnalyse::ChoisirMoteur);
    CbxMoteur->installEventFilter(this);
    connect(BttnForcer, &QPushButton::clicked, this, &TAnalyse::analyseForcee);
    // Comes last because it can reach Actualiser, which uses the widgets and the client.
    SetPosition(PositionInitiale());
}

// Runs for each new client, since connections and the reduced priority belong to the client object
// and go with it.
void TAnalyse::BrancherClient()
{
    FClient->SetPrioriteReduite(true);
    connect(FClient, &TClientUci::Pret, this, &TAnalyse::Configurer);
    connect(FClient, &TClientUci::Info, this, &TAnalyse::RecevoirInfo);
    connect(FClient, &TClientUci::LigneRecue, this, &TAnalyse::RecevoirLigne);
    connect(FClient, &TClientUci::Erreur, this, [this](const QString& message) {
        // With this flag set, DoitChercher refuses a search and ActualiserRecherche leaves the
        // message alone, so later position changes neither restart the engine nor hide the error.
        FEnPanne = true;
        FCherche = false;
        FRemplacees = 0;
        Effacer();
        MontrerMessage(message, true);
        emit etatChange();
    });
}

void TAnalyse::FermerMoteur()
{
    // The engine is told to quit at once; the old client, deleted once this event is over,
    // ends its process if it has not quit by then. A new client waits for the next start.
    FTempoAffichage.stop();
    // Cut first, so that nothing the old client emits while quitting is taken for news of the new
    // one.
    FClient->disconnect(this);
    FClient->Quitter();
    FClient->deleteLater();
    FClient = new TClientUci(this);
    BrancherClient();
    // These describe the old process: the new client has had no options and owes no "bestmove".
    FConfigure = false;
    FCherche = false;
    FRemplacees = 0;
}

// The client is a child, deleted by the base class once this class's members are gone, so its
// signals must be cut here.
TAnalyse::~TAnalyse()
{
    // The client's own end gives the engine a short while to quit, then kills it.
    FClient->disconnect(this);
}

// Clearing and filling the list does not emit activated, which answers only to the user, so
// ChoisirMoteur is called by hand. It is called only when the chosen name differs: an engine that
// keeps its name goes on searching through a refresh of the list. A name not found selects the
// first entry.
void TAnalyse::SetMoteurs(const QList<TMoteurConnu>& moteurs, const QString& nomChoisi)
{
    // Read before FMoteurs and the list are replaced, as the name is looked up through both.
    const QString avant = NomMoteurChoisi();
    FMoteurs = moteurs;
    CbxMoteur->clear();
    int choisi = 0;
    for (int i = 0; i < FMoteurs.size(); ++i) {
        CbxMoteur->addItem(FMoteurs.at(i).Nom);
        if (FMoteurs.at(i).Nom == nomChoisi)
            choisi = i;
    }
    CbxMoteur->setCurrentIndex(FMoteurs.isEmpty() ? -1 : choisi);
    if (FMoteurs.isEmpty()) {
        FermerMoteur();
        Effacer();
        MontrerMessage(QStringLiteral("Aucun moteur d'analyse n'est installé."), true);
        return;
    }
    if (NomMoteurChoisi() != avant)
        ChoisirMoteur(choisi);
}

QString TAnalyse::NomMoteurChoisi() const
{
    const int index = CbxMoteur->currentIndex();
    return index >= 0 && index < FMoteurs.size() ? FMoteurs.at(index).Nom : QString();
}

// The list emits activated even when the same entry is picked again, so doing that restarts the
// engine and clears a failure.
void TAnalyse::ChoisirMoteur(int index)
{
    if (index < 0 || index >= FMoteurs.size())
        return;
    // Another engine: the one running quits, the new one starts when it is wanted.
    FermerMoteur();
    FEnPanne = false;
    Effacer();
    emit moteurChoisi(FMoteurs.at(index).Nom);
    Actualiser();
}

void TAnalyse::SetActive(bool value)
{
    if (value == FActive)
        return;
    FActive = value;
    if (FActive) {
        FEnPanne = false;
    } else {
        // The message is cleared here because ActualiserRecherche returns early when the panel is
        // off.
        FermerMoteur();
        Effacer();
        MontrerMessage(QString(), false);
    }
    Actualiser();
}

void TAnalyse::SetPosition(const TPositionDepart& position)
{
    // The same position keeps its search.
    if (position == FPosition)
        return;
    FPosition = position;
    FMessagePosition = ErreurPosition(position);
    // A finished game leaves this false with FMessagePosition empty, and ActualiserRecherche tells
    // it from an impossible position by that pair.
    FPositionCherchable = false;
    if (FMessagePosition.isEmpty()) {
        TChessGame partie;
        partie.NewGameFrom(position);
        FPositionCherchable = partie.HasLegalMove();
    }
    Actualiser();
}

void TAnalyse::SetSuspendue(bool value)
{
    if (value == FSuspendue)
        return;
    FSuspendue = value;
    Actualiser();
}

void TAnalyse::SetLangue(int index)
{
    FLangue = index;
    // FDerniere still holds the moves, so the line is rewritten in the new language without
    // waiting for the engine.
    if (FCherche)
        Afficher();
}

void TAnalyse::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FMontree = true;
    Actualiser();
}

bool TAnalyse::eventFilter(QObject* watched, QEvent* event)
{
    // Before the list opens (a click, or a key that opens it), it is read again: the engines
    // dialog may have changed it meanwhile.
    if (watched == CbxMoteur
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress))
        emit moteursDemandes();
    // The event is passed on, so the list still opens after its refresh.
    return QWidget::eventFilter(watched, event);
}

void TAnalyse::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    FMontree = false;
    Actualiser();
}

// Tells whether a search is wanted, not whether the engine is ready for one; ActualiserRecherche
// deals with the engine's state.
bool TAnalyse::DoitChercher() const
{
    return FActive && FMontree && !FSuspendue && FPositionCherchable && !FEnPanne && !FMoteurs.isEmpty();
}

void TAnalyse::Actualiser()
{
    ActualiserRecherche();
    emit etatChange();
}

// Can be called again at any stage: a search already on the right position is kept, and an engine
// still starting is left to finish.
void TAnalyse::ActualiserRecherche()
{
    BttnForcer->setVisible(FActive && FSuspendue);
    if (!DoitChercher()) {
        ArreterRecherche();
        // In these cases the message on show, if there is one, was set elsewhere and must stay.
        if (!FActive || FEnPanne || FMoteurs.isEmpty())
            return;
        // The pause takes precedence over an impossible position, and that over a finished game. A
        // panel that is merely hidden matches none of them.
        if (FSuspendue) {
            Effacer();
            MontrerMessage(QStringLiteral("Analyse suspendue pendant la partie contre l'ordinateur"), false);
        } else if (!FMessagePosition.isEmpty()) {
            Effacer();
            MontrerMessage(FMessagePosition, false);
        } else if (!FPositionCherchable) {
            MontrerFinDePartie();
        }
        return;
    }
    switch (FClient->Etat()) {
    case TClientUci::TEtat::Arrete:
        DemarrerMoteur();
        return;
    case TClientUci::TEtat::Demarrage:
        // Configurer starts the search once the engine is ready.
        return;
    case TClientUci::TEtat::Pret:
    case TClientUci::TEtat::Recherche:
        break;
    }
    // Options must be sent before the first search; Configurer calls Actualiser again once they
    // are.
    if (!FConfigure)
        return;
    if (FCherche && FPositionCherchee == FPosition)
        return;
    // The search under way, stopped or not, still owes its "bestmove".
    if (FClient->Etat() == TClientUci::TEtat::Recherche) {
        // If B and then C replace A while the client still reports a search, the count reaches 2,
        // and infos are dropped until two "bestmove" lines have come. Only then do they concern C.
        ++FRemplacees;
        FClient->Arreter();
    }
    // The last evaluation stays until the new search gives its own: the bar does not flicker.
    EffacerLigne();
    MontrerMessage(QString(), false);
    FClient->DefinirPosition(FPosition);
    TLimitesUci limites;
    limites.Infinie = true;
    FClient->Chercher(limites);
    FCherche = true;
    FPositionCherchee = FPosition;
}

// The flags and the message are set before Demarrer, so that whatever the client reports from then
// on is not overwritten.
void TAnalyse::DemarrerMoteur()
{
    const int index = CbxMoteur->currentIndex();
    if (index < 0 || index >= FMoteurs.size())
        return;
    const TMoteurConnu& moteur = FMoteurs.at(index);
    FConfigure = false;
    FCherche = false;
    FRemplacees = 0;
    Effacer();
    MontrerMessage(QStringLiteral("Démarrage de %1…").arg(moteur.Nom), false);
    FClient->SetNomAffiche(moteur.Nom);
    FClient->Demarrer(moteur.Chemin);
}

void TAnalyse::Configurer()
{
    if (FConfigure)
        return;
    const int index = CbxMoteur->currentIndex();
    // The player's values go first, so that the settings below override them.
    if (index >= 0 && index < FMoteurs.size())
        EnvoyerValeurs(FMoteurs.at(index), *FClient);
    // One thread whatever the player set: the analysis must leave the other core to the game.
    if (TrouverOption(FClient->Options(), QStringLiteral("Threads")))
        FClient->DefinirOption(QStringLiteral("Threads"), QStringLiteral("1"));
    if (TrouverOption(FClient->Options(), QStringLiteral("UCI_AnalyseMode")))
        FClient->DefinirOption(QStringLiteral("UCI_AnalyseMode"), QStringLiteral("true"));
    // Must be set before Actualiser, which does not search without it.
    FConfigure = true;
    CbxMoteur->setToolTip(FClient->Nom());
    MontrerMessage(QString(), false);
    Actualiser();
}

// FRemplacees is not raised here: with FCherche false, infos are already dropped. If a new search
// starts before the "bestmove" comes, ActualiserRecherche finds the client still searching and
// counts it then.
void TAnalyse::ArreterRecherche()
{
    FTempoAffichage.stop();
    FAAfficher = false;
    if (!FCherche)
        return;
    FCherche = false;
    FClient->Arreter();
    EffacerLigne();
    SetEvaluation(TEvaluation());
}

// The "bestmove" of a search that was stopped but not replaced finds the count at 0 and changes
// nothing.
void TAnalyse::RecevoirLigne(const QString& ligne)
{
    if (FRemplacees > 0 && ligne.startsWith(QLatin1String("bestmove")))
        --FRemplacees;
}

void TAnalyse::RecevoirInfo(const TInfoUci& info)
{
    // Only the best line is followed when the engine sends several.
    if (!FCherche || FRemplacees > 0 || info.MultiPv > 1)
        return;
    // An info may carry only some fields, so each is merged on its own and those missing keep
    // their last value.
    if (info.Profondeur >= 0)
        FDerniere.Profondeur = info.Profondeur;
    // A bound is only half an answer: the last exact score stays.
    if (info.ScoreConnu && !info.Borne) {
        FDerniere.ScoreConnu = true;
        FDerniere.Mat = info.Mat;
        FDerniere.Score = info.Score;
    }
    if (!info.Pv.isEmpty())
        FDerniere.Pv = info.Pv;
    FAAfficher = true;
    // With infos at 0, 50 and 120 ms, the first is drawn at once and the other two together at 200
    // ms.
    if (!FTempoAffichage.isActive())
        Afficher();
}

void TAnalyse::Afficher()
{
    FAAfficher = false;
    FTempoAffichage.start();
    if (!FCherche)
        return;
    // UCI scores are given for the side to move, so the turn in the searched position is needed to
    // express them for White. Until an exact score comes, the earlier evaluation stays.
    if (FDerniere.ScoreConnu)
        SetEvaluation(EvaluationBlancs(FDerniere, FPositionCherchee.WhiteToMove));
    LblProfondeur->setText(
        FDerniere.Profondeur >= 0 ? QStringLiteral("Profondeur %1").arg(FDerniere.Profondeur) : QString());
    // An index outside 0 to 3 falls back to 1, the initial value of FLangue.
    const int langue = FLangue >= 0 && FLangue < 4 ? FLangue : 1;
    LblLigne->setText(
        TexteLigneAnalyse(FPositionCherchee, FDerniere.Pv, LangueSelonIndex(langue), DemiCoupsAffiches));
}

// Leaves the evaluation in place, unlike Effacer, so that a change of position does not blank it.
void TAnalyse::EffacerLigne()
{
    FDerniere = TInfoUci();
    FAAfficher = false;
    LblProfondeur->clear();
    LblLigne->clear();
}

void TAnalyse::Effacer()
{
    EffacerLigne();
    SetEvaluation(TEvaluation());
}

void TAnalyse::MontrerMessage(const QString& message, bool erreur)
{
    QPalette pal = LblMessage->palette();
    pal.setColor(QPalette::WindowText, erreur ? QColor(170, 0, 0) : QColor(64, 64, 64));
    LblMessage->setPalette(pal);
    LblMessage->setText(message);
    LblMessage->setVisible(!message.isEmpty());
}

void TAnalyse::MontrerFinDePartie()
{
    // The rules say it all without an engine: no legal move, mate or stalemate.
    TChessGame partie;
    partie.NewGameFrom(FPosition);
    // The same square given twice means no move, so the test is about the position as it stands.
    const bool echec = partie.InCheckAfter(FPosition.WhiteToMove, A8, A8);
    // The mate is credited to the side not to move: with White to move and in check, Black has
    // won.
    SetEvaluation(echec ? TEvaluation::DeMat(0, !FPosition.WhiteToMove) : TEvaluation::DeCentipions(0));
    MontrerMessage(echec ? QStringLiteral("Échec et mat.") : QStringLiteral("Pat : partie nulle."), false);
}

void TAnalyse::SetEvaluation(const TEvaluation& evaluation)
{
    LblEvaluation->setText(TexteEvaluation(evaluation));
    if (evaluation == FEvaluation)
        return;
    // Stored before the signal, so that a listener calling Evaluation() reads the new value.
    FEvaluation = evaluation;
    emit evaluationChange();
}

} // namespace dorvalex
