/*
 * Keeps the two clocks of a game by charging elapsed time late: FEtat holds the clocks as of
 * FDernierTop, and the readers add the time since then without storing it. CoupJoue charges the
 * mover through Imputer, checks the flag with VerifierDrapeau, then lets Avancer add the increment
 * and record a new state in FEtats. FCourant is the index of the state the game stands on, so a
 * take-back copies an old state and leaves the later ones until another move is made.
 */
#include "Pendule.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace dorvalex {

TSourceTemps SourceTempsMonotone()
{
    return [] {
        const auto depuis = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<std::int64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(depuis).count());
    };
}

TPendule::TPendule(TSourceTemps maintenant)
    : FMaintenant(std::move(maintenant))
{
    Nouvelle(FCadence);
}

void TPendule::Nouvelle(const TCadence& cadence, bool blancsAuTrait)
{
    FCadence = cadence;
    FEtat = TEtatPendule();
    FEtat.BlancsAuTrait = blancsAuTrait;
    if (cadence.Blancs().CompteARebours())
        FEtat.Blancs = cadence.Blancs().Periodes.front().TempsMs;
    if (cadence.Noirs().CompteARebours())
        FEtat.Noirs = cadence.Noirs().Periodes.front().TempsMs;
    FEtats.assign(1, FEtat);
    FCourant = 0;
    FDemarree = false;
    FEnPause = false;
    FDrapeau.reset();
}

void TPendule::Charger(
    const TCadence& cadence, bool blancsAuTrait, const std::vector<std::optional<std::int64_t>>& horlogesLues)
{
    Nouvelle(cadence, blancsAuTrait);
    for (const std::optional<std::int64_t>& lue : horlogesLues) {
        const bool blancs = FEtat.BlancsAuTrait;
        Avancer();
        if (!lue || !CompteARebours(blancs))
            continue;
        // The time spent on that move is what the clock lost, the time it gained counted.
        std::int64_t& affiche = blancs ? FEtat.Blancs : FEtat.Noirs;
        std::int64_t& depense = blancs ? FEtat.DepenseBlancs : FEtat.DepenseNoirs;
        // Avancer has already added the increment: with 300+3, a clock at 300,000 shows 303,000
        // here, and a read value of 295,000 means 8,000 ms spent. A read value above the expected
        // one counts as 0 spent.
        depense += std::max<std::int64_t>(0, affiche - *lue);
        affiche = *lue;
        // Avancer stored the state before this correction, so the stored copy is replaced.
        FEtats.back() = FEtat;
    }
}

void TPendule::Demarrer()
{
    // Starting again while started would move FDernierTop and lose the time not yet charged.
    if (FDrapeau || FDemarree)
        return;
    FDemarree = true;
    FDernierTop = FMaintenant();
}

void TPendule::Arreter()
{
    // Charged first, because Imputer does nothing once the clocks are stopped.
    Imputer();
    FDemarree = false;
}

void TPendule::Pause()
{
    Imputer();
    FEnPause = true;
}

void TPendule::Reprendre()
{
    if (!FEnPause)
        return;
    FEnPause = false;
    FDernierTop = FMaintenant();
}

void TPendule::Imputer()
{
    if (!EnMarche())
        return;
    const std::int64_t maintenant = FMaintenant();
    const std::int64_t ecart = std::max<std::int64_t>(0, maintenant - FDernierTop);
    FDernierTop = maintenant;
    const bool blancs = FEtat.BlancsAuTrait;
    (blancs ? FEtat.DepenseBlancs : FEtat.DepenseNoirs) += ecart;
    std::int64_t& affiche = blancs ? FEtat.Blancs : FEtat.Noirs;
    affiche += CompteARebours(blancs) ? -ecart : ecart;
}

void TPendule::Avancer()
{
    const bool blancs = FEtat.BlancsAuTrait;
    int& coups = blancs ? FEtat.CoupsBlancs : FEtat.CoupsNoirs;
    const TControleTemps& controle = FCadence.Cote(blancs);
    if (controle.CompteARebours()) {
        std::int64_t& affiche = blancs ? FEtat.Blancs : FEtat.Noirs;
        // The increment comes from the period the move was made in, hence the count before this
        // move. With 40/5400:1800, the 40th move then also gains 1,800,000 ms from the period that
        // follows.
        affiche += controle.PeriodeApres(coups).IncrementMs;
        if (controle.FinDePeriode(coups + 1))
            affiche += controle.PeriodeApres(coups + 1).TempsMs;
    }
    ++coups;
    FEtat.BlancsAuTrait = !blancs;
    // A move made after a take-back: the states beyond this one are no longer the game's.
    FEtats.resize(static_cast<std::size_t>(FCourant) + 1);
    FEtats.push_back(FEtat);
    ++FCourant;
}

bool TPendule::CoupJoue()
{
    if (FDrapeau)
        return false;
    Imputer();
    // The flag is checked after the charge and before the increment, so the increment cannot
    // rescue a side whose time ran out.
    if (VerifierDrapeau())
        return false;
    Avancer();
    return true;
}

std::optional<TChuteDrapeau> TPendule::VerifierDrapeau()
{
    const bool blancs = FEtat.BlancsAuTrait;
    if (FDrapeau || !EnMarche() || !CompteARebours(blancs))
        return std::nullopt;
    const std::int64_t restant = Temps(blancs);
    if (restant > 0)
        return std::nullopt;
    // The moment the clock reached zero, however late this check comes: the side spent
    // exactly what it had left at the last charge.
    std::int64_t& affiche = blancs ? FEtat.Blancs : FEtat.Noirs;
    // With 1,000 ms left at 5,000 and a check at 6,200, the instant is 6,000. If CoupJoue has
    // charged first, FDernierTop is 6,200 and affiche is -200, which gives 6,000 again and takes
    // the 200 ms excess off the time spent.
    FDrapeau = TChuteDrapeau {blancs, FDernierTop + affiche};
    (blancs ? FEtat.DepenseBlancs : FEtat.DepenseNoirs) += affiche;
    affiche = 0;
    FDemarree = false;
    return FDrapeau;
}

std::int64_t TPendule::Temps(bool blancs) const
{
    std::int64_t affiche = blancs ? FEtat.Blancs : FEtat.Noirs;
    if (EnMarche() && blancs == FEtat.BlancsAuTrait) {
        const std::int64_t ecart = std::max<std::int64_t>(0, FMaintenant() - FDernierTop);
        affiche += CompteARebours(blancs) ? -ecart : ecart;
    }
    return CompteARebours(blancs) ? std::max<std::int64_t>(0, affiche) : affiche;
}

std::int64_t TPendule::Depense(bool blancs) const
{
    std::int64_t depense = blancs ? FEtat.DepenseBlancs : FEtat.DepenseNoirs;
    if (EnMarche() && blancs == FEtat.BlancsAuTrait)
        depense += std::max<std::int64_t>(0, FMaintenant() - FDernierTop);
    return depense;
}

TEtatPendule TPendule::Etat() const
{
    TEtatPendule etat = FEtat;
    etat.Blancs = Temps(true);
    etat.Noirs = Temps(false);
    etat.DepenseBlancs = Depense(true);
    etat.DepenseNoirs = Depense(false);
    return etat;
}

std::int64_t TPendule::Increment(bool blancs) const
{
    const TControleTemps& controle = FCadence.Cote(blancs);
    return controle.CompteARebours()
        ? controle.PeriodeApres(blancs ? FEtat.CoupsBlancs : FEtat.CoupsNoirs).IncrementMs
        : 0;
}

int TPendule::CoupsAvantControle(bool blancs) const
{
    return FCadence.Cote(blancs).CoupsAvantFinDePeriode(blancs ? FEtat.CoupsBlancs : FEtat.CoupsNoirs);
}

const TEtatPendule& TPendule::EtatApres(int demiCoup) const
{
    return FEtats.at(static_cast<std::size_t>(std::clamp(demiCoup, 0, DemiCoups())));
}

void TPendule::RevenirA(int demiCoup)
{
    // Later states stay recorded, so the game can go forward again. After a flag fall FDemarree is
    // false, and the clocks wait for Demarrer.
    FCourant = std::clamp(demiCoup, 0, DemiCoups());
    FEtat = FEtats[static_cast<std::size_t>(FCourant)];
    FDrapeau.reset();
    FDernierTop = FMaintenant();
}

std::vector<std::optional<std::int64_t>> TPendule::HorlogesJouees() const
{
    std::vector<std::optional<std::int64_t>> horloges;
    for (std::size_t i = 1; i < FEtats.size(); ++i) {
        // The state before the half-move tells who made it; the state after it holds that side's
        // clock, increment included.
        const bool blancs = FEtats[i - 1].BlancsAuTrait;
        if (CompteARebours(blancs))
            horloges.emplace_back(blancs ? FEtats[i].Blancs : FEtats[i].Noirs);
        else
            horloges.emplace_back(std::nullopt);
    }
    return horloges;
}

void TPendule::FixerTemps(std::int64_t blancs, std::int64_t noirs)
{
    // Moves FDernierTop to now, so that time before this call is not charged again on top of the
    // values set.
    Imputer();
    FEtat.Blancs = blancs;
    FEtat.Noirs = noirs;
    if (!CompteARebours(true))
        FEtat.DepenseBlancs = blancs;
    if (!CompteARebours(false))
        FEtat.DepenseNoirs = noirs;
    FEtats[static_cast<std::size_t>(FCourant)] = FEtat;
}

} // namespace dorvalex
