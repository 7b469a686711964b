/*
 * Lets the game session drive the board widget: most methods pass straight on to it. What is added
 * here is the time control. LimiterTemps arms a soft and a hard limit, the timer and the
 * search-depth callback enforce them through PlayNow, and the end of thinking clears both. The
 * board's two callbacks also carry its news on to OnReflexion and OnProfondeur, when these are
 * set.
 */
#include "PlateauEchiquier.h"

#include "ActeFonctions.h"
#include "ChessBrd.h"

#include <algorithm>

namespace dorvalex {

TPlateauEchiquier::TPlateauEchiquier(TChessBrd& echiquier)
    : FEchiquier(echiquier)
{
    FLimite.setSingleShot(true);
    QObject::connect(&FLimite, &QTimer::timeout, &FLimite, [this] { FEchiquier.PlayNow(); });
    FEchiquier.OnThinkingChanged = [this](TChessGame&, bool enCours) {
        // Limits hold for one search: they are dropped when it ends, so that a late timer cannot
        // cut the next one short. A search that starts leaves them as they are, so they may be set
        // just before it.
        if (!enCours) {
            FLimite.stop();
            FSoft = -1;
        }
        if (OnReflexion)
            OnReflexion(enCours);
    };
    FEchiquier.OnSearchDepth = [this](TChessGame&, int profondeur) {
        if (OnProfondeur)
            OnProfondeur(profondeur);
        // A depth begun past the soft limit would seldom end within the hard one.
        if (FSoft >= 0 && FChrono.elapsed() >= FSoft)
            FEchiquier.PlayNow();
    };
}

TPlateauEchiquier::~TPlateauEchiquier()
{
    // Both callbacks capture this, and the board is only held by reference, so it could call them
    // after this object is gone.
    FEchiquier.OnThinkingChanged = nullptr;
    FEchiquier.OnSearchDepth = nullptr;
}

TChessGame& TPlateauEchiquier::Jeu()
{
    return FEchiquier;
}

const TChessGame& TPlateauEchiquier::Jeu() const
{
    return FEchiquier;
}

bool TPlateauEchiquier::OrdinateurBlancs() const
{
    return FEchiquier.ComputerPlaysWhite();
}

bool TPlateauEchiquier::OrdinateurNoirs() const
{
    return FEchiquier.ComputerPlaysBlack();
}

void TPlateauEchiquier::SetOrdinateurBlancs(bool value)
{
    FEchiquier.SetComputerPlaysWhite(value);
}

void TPlateauEchiquier::SetOrdinateurNoirs(bool value)
{
    FEchiquier.SetComputerPlaysBlack(value);
}

bool TPlateauEchiquier::Reflechit() const
{
    return FEchiquier.Thinking();
}

bool TPlateauEchiquier::JoueCoupOrdinateur() const
{
    return FEchiquier.PlayingEngineMove();
}

void TPlateauEchiquier::JouerMaintenant()
{
    FEchiquier.PlayNow();
}

int TPlateauEchiquier::ScoreDuTrait(int profondeurMax)
{
    // A search of its own, on the position shown, whatever the computer is doing meanwhile.
    const std::unique_ptr<TEngineSearch> recherche = MakeBuiltInSearch();
    recherche->LoadPosition(FEchiquier.Position(), FEchiquier.WhiteToMove(),
        FEchiquier.CastlingAllowed().Bits(), FEchiquier.EnPassant());
    TActeFonctions::CurseurAttente();
    // The lower depth wins: with the board set to 8 and profondeurMax at 5, the search goes to 5.
    // The score is read only once Think has returned.
    recherche->Think(std::min(FEchiquier.SearchDepth(), profondeurMax));
    TActeFonctions::CurseurNormal();
    return recherche->Score();
}

// Times are in milliseconds, counted from this call; a negative value means no such limit. With
// soft 2000 and hard 5000, a depth begun at 1900 runs on, one begun at 2100 makes the computer
// play at once, and the timer does so at 5000 in any case.
void TPlateauEchiquier::LimiterTemps(int soft, int hard)
{
    FSoft = soft;
    FChrono.start();
    if (hard >= 0)
        FLimite.start(hard);
    else
        FLimite.stop();
}

void TPlateauEchiquier::BloquerJoueur(bool bloque)
{
    FEchiquier.SetOutsideThinking(bloque);
}

} // namespace dorvalex
