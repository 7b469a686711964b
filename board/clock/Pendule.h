#pragma once

#include "Cadence.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace dorvalex {

// A monotonic time in milliseconds (its origin does not matter, only differences are used).
using TSourceTemps = std::function<std::int64_t()>;
// std::chrono::steady_clock in milliseconds.
TSourceTemps SourceTempsMonotone();

// Both clocks at one moment of the game.
struct TEtatPendule
{
    // What each clock shows: the time left when that side counts down (negative once its
    // flag fell), the time spent when it has no limit.
    std::int64_t Blancs = 0;
    std::int64_t Noirs = 0;
    // The time each side has spent on its moves, whatever the control.
    std::int64_t DepenseBlancs = 0;
    std::int64_t DepenseNoirs = 0;
    int CoupsBlancs = 0; // moves each side has made
    int CoupsNoirs = 0;
    bool BlancsAuTrait = true;
};

// A flag fall: whose, and when (on the time source) the time ran out.
struct TChuteDrapeau
{
    bool Blancs = true;
    std::int64_t Instant = 0;
};

// The two clocks of a game. Only the clock of the side to move runs, and only while the
// clocks are started and not paused. After each move the clock charges the time spent to the
// side that moved, adds the period's increment, and, after the last move of a period, the next
// period's time. A side without limit counts its time spent instead.
//
// One state is kept per half-move (index 0: before the first move), so that a take-back or a
// replay of the game's history shows both clocks as they stood then. Not thread-safe: the
// game's thread owns it.
class TPendule
{
public:
    explicit TPendule(TSourceTemps maintenant = SourceTempsMonotone());

    // A new game: each clock at its first period's time (0 without limit), stopped, no
    // half-move recorded.
    void Nouvelle(const TCadence& cadence, bool blancsAuTrait = true);
    // A game read from a file: the clock of the side that made each half-move as the file
    // gives it, or nothing where the file says nothing (that clock then goes on from its
    // previous value, with the increment). Read times only apply to a side that counts down.
    // Ends stopped, on the last half-move.
    void Charger(const TCadence& cadence, bool blancsAuTrait,
        const std::vector<std::optional<std::int64_t>>& horlogesLues);
    const TCadence& Cadence() const { return FCadence; }

    // The clock of the side to move runs from now (nothing once a flag has fallen).
    void Demarrer();
    // Both clocks stop (end of game); the time until now is charged.
    void Arreter();
    // The player's pause: both clocks stop until Reprendre, whether started or not.
    void Pause();
    void Reprendre();
    bool EnPause() const { return FEnPause; }
    bool EnMarche() const { return FDemarree && !FEnPause && !FDrapeau; }

    // The side to move has made its move: its time is charged, its increment added, and the
    // next period's time after a period's last move; the other clock runs. A half-move played
    // after a take-back replaces the states recorded beyond it. Returns false, and records
    // nothing, when that side's time had already run out: its flag fell (see Drapeau).
    bool CoupJoue();

    // Checks the running clock now: when it has run out, the flag falls, both clocks stop,
    // and the fall is returned. Call it often (a display timer does).
    std::optional<TChuteDrapeau> VerifierDrapeau();
    const std::optional<TChuteDrapeau>& Drapeau() const { return FDrapeau; }

    // What a clock shows now: time left (never below 0) or time spent.
    std::int64_t Temps(bool blancs) const;
    // The time a side has spent now, whatever the control.
    std::int64_t Depense(bool blancs) const;
    bool CompteARebours(bool blancs) const { return FCadence.Cote(blancs).CompteARebours(); }
    bool BlancsAuTrait() const { return FEtat.BlancsAuTrait; }
    // Both clocks now, as a state.
    TEtatPendule Etat() const;

    // --- What an engine needs to share its time out ----------------------------------------
    // The increment a side gets for its next move, and its moves left before the next period's
    // time is added (0: none, the time must last the game).
    std::int64_t Increment(bool blancs) const;
    int CoupsAvantControle(bool blancs) const;

    // --- History -------------------------------------------------------------------------------
    // The half-moves recorded; EtatApres(0) is the start, EtatApres(n) after the n-th half-move.
    int DemiCoups() const { return static_cast<int>(FEtats.size()) - 1; }
    int DemiCoupCourant() const { return FCourant; }
    const TEtatPendule& EtatApres(int demiCoup) const;
    // Back (or forward) to the clocks after that half-move (clamped to those recorded); a flag
    // that fell is lifted. Running clocks go on from now for the side to move then.
    void RevenirA(int demiCoup);
    // The clock of the side that made each recorded half-move, just after it (index 0: the
    // first half-move), as a game file keeps them; nothing for a side without limit.
    std::vector<std::optional<std::int64_t>> HorlogesJouees() const;
    // Sets what both clocks show now, for the current half-move (a game whose times come from
    // elsewhere, such as the time spent of a game without limit).
    void FixerTemps(std::int64_t blancs, std::int64_t noirs);

private:
    // Charges the time since the last charge to the side to move.
    void Imputer();
    // The side to move makes a move, without charging time: increment, period, next state.
    void Avancer();

    TSourceTemps FMaintenant;
    TCadence FCadence;
    TEtatPendule FEtat; // as of FDernierTop while running
    std::vector<TEtatPendule> FEtats;
    int FCourant = 0;
    bool FDemarree = false;
    bool FEnPause = false;
    std::int64_t FDernierTop = 0;
    std::optional<TChuteDrapeau> FDrapeau;
};

} // namespace dorvalex
