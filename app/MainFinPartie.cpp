// Ending a game before its end on the board: the person resigns, offers the computer a draw,
// or two people agree on one.
#include "ActeFonctions.h"
#include "EngineSearch.h"
#include "JoueurSons.h"
#include "Main.h"
#include "ShapeTrait.h"

#include <QAction>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

namespace dorvalex {

namespace {
// The computer takes a draw when its evaluation gives it at most a quarter of a pawn (in
// hundredths of a pawn): the position is about level, or worse for it.
constexpr int kAvancePourRefuserNulle = 25;
// The evaluation is searched at the computer's level, but no deeper than this, so that the
// answer comes at once.
constexpr int kProfondeurNulle = 4;
} // namespace

void TfrmMain::CreerActionsFinPartie()
{
    mnuAbandonner = new QAction(QStringLiteral("A&bandonner"), this);
    mnuProposerNulle = new QAction(QStringLiteral("&Proposer la nulle"), this);
    mnuNulleAccord = new QAction(QStringLiteral("Nulle d'un commun acc&ord"), this);
    for (QAction* a : {mnuAbandonner, mnuProposerNulle, mnuNulleAccord})
        a->setEnabled(false);
    connect(mnuAbandonner, &QAction::triggered, this, &TfrmMain::mnuAbandonnerExecute);
    connect(mnuProposerNulle, &QAction::triggered, this, &TfrmMain::mnuProposerNulleExecute);
    connect(mnuNulleAccord, &QAction::triggered, this, &TfrmMain::mnuNulleAccordExecute);
}

void TfrmMain::CreerMenusFinPartie(QMenu* jeu)
{
    jeu->addSeparator();
    jeu->addAction(mnuAbandonner);
    jeu->addAction(mnuProposerNulle);
    jeu->addAction(mnuNulleAccord);
}

void TfrmMain::ActualiserFinPartie()
{
    const bool derniere = Echiquier->CurrentMove() == Echiquier->LastMove()
        && Echiquier->WhiteToMove() == Echiquier->LastWhite();
    const bool enCours = !Demarrage && Resultat == QLatin1String("*") && derniere && !Echiquier->EndedHere()
        && !TemoinNoirs->isHidden();
    const bool ordinateur = Echiquier->ComputerPlaysWhite() || Echiquier->ComputerPlaysBlack();
    mnuAbandonner->setEnabled(enCours);
    mnuProposerNulle->setEnabled(enCours && ordinateur);
    mnuNulleAccord->setEnabled(enCours && !ordinateur);
}

void TfrmMain::mnuAbandonnerExecute()
{
    ActualiserFinPartie();
    if (!mnuAbandonner->isEnabled())
        return;
    // Against the computer the person resigns; between two people, the side to move.
    const bool blancs
        = Echiquier->ComputerPlaysBlack() || (!Echiquier->ComputerPlaysWhite() && Echiquier->WhiteToMove());
    ArreterPartie(blancs ? QStringLiteral("0-1") : QStringLiteral("1-0"),
        blancs ? QStringLiteral("0-1 : les Blancs abandonnent")
               : QStringLiteral("1-0 : les Noirs abandonnent"));
}

void TfrmMain::mnuProposerNulleExecute()
{
    ActualiserFinPartie();
    if (!mnuProposerNulle->isEnabled())
        return;
    if (!OrdinateurAccepteNulle()) {
        Informer(QStringLiteral("L'ordinateur refuse la nulle : la partie continue."));
        return;
    }
    ArreterPartie(QStringLiteral("1/2-1/2"), QStringLiteral("½-½ : nulle acceptée par l'ordinateur"));
    JouerSon(TJoueurSons::Pat);
    Informer(QStringLiteral("L'ordinateur accepte la nulle."));
}

void TfrmMain::mnuNulleAccordExecute()
{
    ActualiserFinPartie();
    if (!mnuNulleAccord->isEnabled())
        return;
    ArreterPartie(QStringLiteral("1/2-1/2"), QStringLiteral("½-½ : nulle d'un commun accord"));
    JouerSon(TJoueurSons::Pat);
}

bool TfrmMain::OrdinateurAccepteNulle() const
{
    // A search of its own, on the position shown, whatever the computer is doing meanwhile.
    const std::unique_ptr<TEngineSearch> recherche = MakeBuiltInSearch();
    recherche->LoadPosition(Echiquier->Position(), Echiquier->WhiteToMove(),
        Echiquier->CastlingAllowed().Bits(), Echiquier->EnPassant());
    TActeFonctions::CurseurAttente();
    recherche->Think(std::min(Echiquier->SearchDepth(), kProfondeurNulle));
    TActeFonctions::CurseurNormal();
    // The score is the side to move's.
    const bool ordinateurAuTrait
        = Echiquier->WhiteToMove() ? Echiquier->ComputerPlaysWhite() : Echiquier->ComputerPlaysBlack();
    const int pourOrdinateur = ordinateurAuTrait ? recherche->Score() : -recherche->Score();
    return pourOrdinateur <= kAvancePourRefuserNulle;
}

void TfrmMain::ArreterPartie(const QString& resultat, const QString& texte)
{
    // The computer thinks no more, and nobody may move in this position.
    Echiquier->StopThinking();
    Echiquier->EndGameHere();
    if (FAttenteConseil)
        FAttenteConseil->quit();
    BttnConseil->setEnabled(false);
    TempoDureeJeu->stop();
    ShapeHaut->Effacer();
    ShapeBas->Effacer();
    AfficherReflexion(QString());
    // What the entry said about a move concerned a game that goes on no more.
    LblErreurCoup->hide();
    Resultat = resultat;
    AfficherResultat(texte);
    MettreAJourCommandes();
}

} // namespace dorvalex
