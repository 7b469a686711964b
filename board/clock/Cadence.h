#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace dorvalex {

// One period of a time control: the time given when it starts, the increment added after each
// move made in it, and how many moves it lasts (0: the rest of the game).
struct TPeriode
{
    int Coups = 0;
    std::int64_t TempsMs = 0;
    std::int64_t IncrementMs = 0;

    bool operator==(const TPeriode& autre) const
    {
        return Coups == autre.Coups && TempsMs == autre.TempsMs && IncrementMs == autre.IncrementMs;
    }
    bool operator!=(const TPeriode& autre) const { return !(*this == autre); }
};

// The time control of one side.
//   SansLimite: no countdown, the clock counts the time spent;
//   Inconnue: the file said "?"; played on, it counts the time spent too;
//   Periodes: countdown through the periods in order. When every period has a number of
//   moves, the last one starts again after its last move (40/5400 is 40 moves in 90 minutes,
//   again and again).
struct TControleTemps
{
    enum class TGenre
    {
        SansLimite,
        Inconnue,
        Periodes
    };
    TGenre Genre = TGenre::SansLimite;
    std::vector<TPeriode> Periodes; // empty unless Genre is Periodes

    static TControleTemps SansLimite() { return {}; }
    static TControleTemps Inconnue() { return {TGenre::Inconnue, {}}; }
    // base + increment, for the whole game.
    static TControleTemps Simple(std::int64_t baseMs, std::int64_t incrementMs);

    bool CompteARebours() const { return Genre == TGenre::Periodes && !Periodes.empty(); }
    // The period in force once the side has made that many moves (0 before its first move).
    const TPeriode& PeriodeApres(int coupsJoues) const;
    // The period index once that many moves were made; the repeated last one keeps its index.
    std::size_t IndexPeriodeApres(int coupsJoues) const;
    // Whether the move number n (1 for the side's first move) ends a period, after which the
    // next period's time is added.
    bool FinDePeriode(int n) const;
    // Moves the side still has to make before the next period's time is added, once it has
    // made coupsJoues moves; 0 when the period in force lasts to the end of the game.
    int CoupsAvantFinDePeriode(int coupsJoues) const;

    bool operator==(const TControleTemps& autre) const
    {
        return Genre == autre.Genre && Periodes == autre.Periodes;
    }
    bool operator!=(const TControleTemps& autre) const { return !(*this == autre); }
};

// The time control of a game: one per side, equal unless the game is played with a handicap.
class TCadence
{
public:
    TCadence() = default;
    explicit TCadence(const TControleTemps& lesDeux)
        : FBlancs(lesDeux)
        , FNoirs(lesDeux)
    { }
    TCadence(TControleTemps blancs, TControleTemps noirs)
        : FBlancs(std::move(blancs))
        , FNoirs(std::move(noirs))
    { }

    const TControleTemps& Blancs() const { return FBlancs; }
    const TControleTemps& Noirs() const { return FNoirs; }
    const TControleTemps& Cote(bool blancs) const { return blancs ? FBlancs : FNoirs; }
    bool Handicap() const { return FBlancs != FNoirs; }
    // Neither clock counts down.
    bool SansLimite() const { return !FBlancs.CompteARebours() && !FNoirs.CompteARebours(); }

    bool operator==(const TCadence& autre) const
    {
        return FBlancs == autre.FBlancs && FNoirs == autre.FNoirs;
    }
    bool operator!=(const TCadence& autre) const { return !(*this == autre); }

private:
    TControleTemps FBlancs;
    TControleTemps FNoirs;
};

// --- The PGN form of a time control (the TimeControl tag) ------------------------------------
// Fields separated by ":", each "moves/seconds", "seconds" or "seconds+increment" (the
// increment may follow a "moves/seconds" field too); "-" for no time control, "?" unknown.
// An hourglass ("*180") is not a control this program can keep.

struct TLectureCadence
{
    bool Ok = false;
    TControleTemps Controle;
    std::string Erreur; // French, for the user, when not Ok
};

TLectureCadence LireTimeControl(const std::string& texte);
// The PGN form: "300+3", "40/5400:1800", "-", "?". Times that are not whole seconds are
// rounded down to the second (the form has no fractions).
std::string EcrireTimeControl(const TControleTemps& controle);

// --- French labels --------------------------------------------------------------------------

// "Sans limite", "5 min + 3 s", "1 min", "90 min + 30 s", "40 coups en 90 min, puis 30 min",
// "Inconnue".
std::string LibelleControle(const TControleTemps& controle);
// The label of a game's control; with a handicap "Blancs : …, Noirs : …".
std::string LibelleCadence(const TCadence& cadence);

// The controls offered ready-made, in the order of the New game dialog.
struct TCadencePredefinie
{
    std::string Libelle; // French, as the dialog shows it ("5 min + 3 s")
    TControleTemps Controle;
};
const std::vector<TCadencePredefinie>& CadencesPredefinies();

} // namespace dorvalex
