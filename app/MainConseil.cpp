// The hint of the main window: an off-screen board with its own engine finds a move for the
// side to move, and the main board frames it.
#include "ActeFonctions.h"
#include "Main.h"

#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace dorvalex {

namespace {
constexpr std::uint32_t kCouleurDepart = 0x800000; // maroon
constexpr std::uint32_t kCouleurArrivee = 0x00FF00; // lime
// How often the wait looks whether the hint board's engine has gone idle without a move.
constexpr int kVerificationMs = 50;
} // namespace

void TfrmMain::BttnConseilClick()
{
    // The wait below handles events: a second click meanwhile asks nothing more.
    if (FPlateauConseil)
        return;
    TActeFonctions::CurseurAttente();

    TChessBrd plateau(this);
    FPlateauConseil = &plateau;
    plateau.hide();
    plateau.move(-100000, -100000);
    plateau.SetThinkingPriority(tpLower);
    plateau.SetAnimateMoves(false);

    const std::string depart = Echiquier->Position();
    const bool blancsDepart = Echiquier->WhiteToMove();
    plateau.SetPosition(depart);
    plateau.SetWhiteToMove(blancsDepart);
    // The game's own rights and en passant square: the hint must be a move the game allows.
    plateau.SetCastlingAllowed(Echiquier->CastlingAllowed());
    plateau.SetEnPassant(Echiquier->EnPassant());

    QEventLoop attente;
    FAttenteConseil = &attente;
    plateau.OnLegalMove = [this, &attente, &depart, blancsDepart](TChessGame&, Square oldSq, Square newSq) {
        // A hint for a position the main board has left meanwhile is not shown.
        if (Echiquier->Position() == depart && Echiquier->WhiteToMove() == blancsDepart)
            CacheLegalMove(oldSq, newSq);
        attente.quit();
    };

    plateau.SetComputerPlaysBlack(false);
    plateau.SetComputerPlaysWhite(false);
    plateau.SetComputerPlaysWhite(plateau.WhiteToMove());
    plateau.SetComputerPlaysBlack(!plateau.WhiteToMove());

    // The wait ends with the hinted move, or as soon as no move can come: the side to move
    // has none, the engine's move was refused, or the main board has moved on.
    const auto sansReponse = [&] {
        return !plateau.Thinking() || Echiquier->Position() != depart
            || Echiquier->WhiteToMove() != blancsDepart;
    };
    if (plateau.Position() == depart && !sansReponse()) {
        QTimer verification;
        verification.setInterval(kVerificationMs);
        QObject::connect(&verification, &QTimer::timeout, &attente, [&] {
            if (plateau.Position() == depart && sansReponse())
                attente.quit();
        });
        verification.start();
        attente.exec();
    }
    FAttenteConseil = nullptr;

    plateau.OnLegalMove = nullptr;
    plateau.SetComputerPlaysBlack(false);
    plateau.SetComputerPlaysWhite(false);
    FPlateauConseil = nullptr;

    TActeFonctions::CurseurNormal();

    Partie->ConseilDemande();
}

void TfrmMain::CacheLegalMove(Square oldSq, Square newSq)
{
    Echiquier->Frames().Vider();
    Echiquier->Frames().Ajouter(oldSq, kCouleurDepart);
    Echiquier->Frames().Ajouter(newSq, kCouleurArrivee);
    Echiquier->Paint();
}

void TfrmMain::AfficherNbConseils()
{
    // A loaded game without hints shows "0 conseils" too; only a new game says none was asked.
    const int nombre = Partie->NbConseils();
    if (nombre == 1)
        LblConseil->setText(QStringLiteral("Vous avez demandé 1 conseil."));
    else
        LblConseil->setText(QStringLiteral("Vous avez demandé %1 conseils.").arg(nombre));
}

} // namespace dorvalex
