// The game session's clocks: time spent, countdown and flag fall, the computer's share of
// its time, and the pause.
#include "Materiel.h"
#include "PartieEnCours.h"
#include "TimeAllocation.h"

namespace dorvalex {

// --- Clocks --------------------------------------------------------------------------------------

void TPartieEnCours::TopHorloge()
{
    // Whoever is to move in the position shown is charged, also while stepping through the list.
    FHorloge.Top(FMaintenant(), Jeu().WhiteToMove());
    FPendule.VerifierDrapeau();
    // A flag found fallen here, or when a move came too late.
    if (FPendule.Drapeau() && FResultat == QLatin1String("*") && !FRejeu)
        TempsEcoule(*FPendule.Drapeau());
    emit horlogeChange();
}

bool TPartieEnCours::PendulePasse()
{
    // A move made once its side's time had run out is too late, even when no tick saw it yet.
    return FPendule.CoupJoue() || !FPendule.Drapeau() || FResultat != QLatin1String("*") || FRejeu;
}

void TPartieEnCours::TempsEcoule(const TChuteDrapeau& chute)
{
    const QString resultat = QString::fromLatin1(ResultatTempsEcoule(Jeu().Position(), chute.Blancs));
    const bool nulle = resultat == QLatin1String("1/2-1/2");
    const QString texte = nulle ? QStringLiteral("½-½ : temps écoulé, matériel insuffisant pour mater")
        : chute.Blancs          ? QStringLiteral("0-1 : les Blancs perdent au temps")
                                : QStringLiteral("1-0 : les Noirs perdent au temps");
    const QString message = chute.Blancs ? QStringLiteral("Temps écoulé pour les Blancs.")
                                         : QStringLiteral("Temps écoulé pour les Noirs.");
    Arreter(resultat, texte);
    emit son(nulle ? TSonsPartie::Pat : TSonsPartie::Mat);
    emit information(
        nulle ? message + QStringLiteral(" Partie nulle : l'adversaire ne peut pas mater.") : message);
}

void TPartieEnCours::LimiterTempsOrdinateur()
{
    const bool blancs = Jeu().WhiteToMove();
    engine::TimeSlice tranche;
    if (FPendule.CompteARebours(blancs)) {
        engine::GoClock horloge;
        const auto temps = [this](bool cote) {
            return FPendule.CompteARebours(cote) ? static_cast<int>(FPendule.Temps(cote)) : -1;
        };
        horloge.whiteTime = temps(true);
        horloge.blackTime = temps(false);
        horloge.whiteIncrement = static_cast<int>(FPendule.Increment(true));
        horloge.blackIncrement = static_cast<int>(FPendule.Increment(false));
        horloge.movesToGo = FPendule.CoupsAvantControle(blancs);
        tranche = engine::AllocateTime(horloge, blancs);
    }
    FPlateau.LimiterTemps(tranche.soft, tranche.hard);
}

void TPartieEnCours::Pause(bool enPause)
{
    if (enPause == FEnPause || (enPause && Etat() != TEtatPartie::EnCours))
        return;
    FEnPause = enPause;
    TChessGame& jeu = FPlateau.Jeu();
    if (enPause) {
        FHorloge.Top(FMaintenant(), jeu.WhiteToMove());
        FPendule.Pause();
        FTempo.stop();
        jeu.StopThinking();
    } else {
        FHorloge.Reprendre(FMaintenant());
        FPendule.Reprendre();
        FTempo.start();
        jeu.ResumeThinking();
    }
    emit pauseChange(enPause);
    emit horlogeChange();
    emit commandesChange();
}

void TPartieEnCours::LeverPause()
{
    if (!FEnPause)
        return;
    FEnPause = false;
    FPendule.Reprendre();
    emit pauseChange(false);
}

} // namespace dorvalex
