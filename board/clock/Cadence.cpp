/*
 * Reads a chess time control from its PGN text into periods, tells which period is in force after
 * a number of moves, and writes the control back as PGN or as a French label. LireTimeControl
 * splits the text at the colons and hands the fields to LirePeriode, stopping with a French
 * message at the first one it refuses. The period queries subtract each period's moves in turn,
 * and agree that a control whose periods all have a move count repeats its last one.
 */
#include "Cadence.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

namespace dorvalex {

TControleTemps TControleTemps::Simple(std::int64_t baseMs, std::int64_t incrementMs)
{
    return {TGenre::Periodes, {TPeriode {0, baseMs, incrementMs}}};
}

// Takes the moves of each finished period off the count until one is left unfinished. With
// 40/5400:1800, 39 moves give index 0; 40 moves leave 0 after the first period, so the index is 1.
std::size_t TControleTemps::IndexPeriodeApres(int coupsJoues) const
{
    int restant = coupsJoues;
    for (std::size_t i = 0; i < Periodes.size(); ++i) {
        const int coups = Periodes[i].Coups;
        if (coups <= 0 || restant < coups)
            return i;
        restant -= coups;
    }
    // Every period has its number of moves: the last one starts again.
    return Periodes.empty() ? 0 : Periodes.size() - 1;
}

const TPeriode& TControleTemps::PeriodeApres(int coupsJoues) const
{
    // The result is a reference, so the empty case needs an object that outlives the call.
    static const TPeriode kAucune;
    return Periodes.empty() ? kAucune : Periodes[IndexPeriodeApres(coupsJoues)];
}

bool TControleTemps::FinDePeriode(int n) const
{
    if (n <= 0 || Periodes.empty())
        return false;
    int restant = n;
    for (const TPeriode& periode : Periodes) {
        if (periode.Coups <= 0 || restant < periode.Coups)
            return false;
        // A period ends on its own last move: with periods of 40 and 20 moves, n = 60 leaves 20
        // here on the second one.
        if (restant == periode.Coups)
            return true;
        restant -= periode.Coups;
    }
    // Reached only when each period has a move count, so the divisor is not 0. With 40/5400 alone,
    // n = 80 leaves 40 here, a multiple of 40, and the period ends again.
    return restant % Periodes.back().Coups == 0;
}

int TControleTemps::CoupsAvantFinDePeriode(int coupsJoues) const
{
    if (Periodes.empty())
        return 0;
    int restant = coupsJoues;
    for (const TPeriode& periode : Periodes) {
        if (periode.Coups <= 0)
            return 0;
        if (restant < periode.Coups)
            return periode.Coups - restant;
        restant -= periode.Coups;
    }
    const int coups = Periodes.back().Coups;
    // With 40/5400 alone, 45 moves made leave 5 here, so 35 remain; at exactly 40 the remainder is
    // 0 and a full 40 are due.
    return coups - restant % coups;
}

namespace {

// Values beyond these are typing errors, and keep every sum far from overflowing.
constexpr std::int64_t kSecondesMax = 10'000'000; // about 115 days
constexpr int kCoupsMax = 1000;

std::string SansBlancs(const std::string& texte)
{
    const auto debut = texte.find_first_not_of(" \t\r\n");
    if (debut == std::string::npos)
        return {};
    const auto fin = texte.find_last_not_of(" \t\r\n");
    return texte.substr(debut, fin - debut + 1);
}

// A whole number written with digits only, within [0, maximum].
bool LireNombre(const std::string& texte, std::int64_t maximum, std::int64_t& valeur)
{
    // Twelve digits fit in 64 bits, so the conversion cannot overflow before the maximum is
    // checked.
    if (texte.empty() || texte.size() > 12)
        return false;
    for (const char c : texte)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
    return erreur == std::errc() && fin == texte.data() + texte.size() && valeur <= maximum;
}

TLectureCadence Erreur(std::string message)
{
    TLectureCadence lecture;
    lecture.Erreur = std::move(message);
    return lecture;
}

// One field: "moves/seconds", "seconds", "seconds+increment", "moves/seconds+increment".
bool LirePeriode(const std::string& champ, TPeriode& periode)
{
    std::string reste = champ;
    const auto barre = reste.find('/');
    if (barre != std::string::npos) {
        std::int64_t coups = 0;
        // A written 0 is refused because Coups 0 marks a period that lasts to the end of the game.
        if (!LireNombre(reste.substr(0, barre), kCoupsMax, coups) || coups == 0)
            return false;
        periode.Coups = static_cast<int>(coups);
        reste = reste.substr(barre + 1);
    }
    const auto plus = reste.find('+');
    std::int64_t secondes = 0;
    std::int64_t increment = 0;
    if (!LireNombre(reste.substr(0, plus), kSecondesMax, secondes))
        return false;
    if (plus != std::string::npos && !LireNombre(reste.substr(plus + 1), kSecondesMax, increment))
        return false;
    periode.TempsMs = secondes * 1000;
    periode.IncrementMs = increment * 1000;
    return true;
}

} // namespace

TLectureCadence LireTimeControl(const std::string& texte)
{
    const std::string cadence = SansBlancs(texte);
    if (cadence.empty())
        return Erreur("La cadence est vide.");
    TLectureCadence lecture;
    lecture.Ok = true;
    if (cadence == "-") {
        lecture.Controle = TControleTemps::SansLimite();
        return lecture;
    }
    if (cadence == "?") {
        lecture.Controle = TControleTemps::Inconnue();
        return lecture;
    }
    lecture.Controle.Genre = TControleTemps::TGenre::Periodes;
    std::size_t debut = 0;
    // The bound includes the size so that a trailing colon gives one more, empty field, which is
    // refused: in "300:" debut reaches 4, the length. After a normal last field debut is the
    // length plus one, and the loop ends.
    while (debut <= cadence.size()) {
        const auto fin = std::min(cadence.find(':', debut), cadence.size());
        const std::string champ = cadence.substr(debut, fin - debut);
        if (!champ.empty() && champ.front() == '*')
            return Erreur(
                "La cadence « " + cadence + " » est celle d'un sablier, que ce programme ne gère pas.");
        TPeriode periode;
        if (champ.empty() || !LirePeriode(champ, periode))
            return Erreur("La cadence « " + cadence
                + " » est illisible (attendu par exemple « 300+3 » ou « 40/5400:1800 »).");
        // Nothing can follow a period without a move count, since it has no last move.
        if (!lecture.Controle.Periodes.empty() && lecture.Controle.Periodes.back().Coups == 0)
            return Erreur("Dans la cadence « " + cadence
                + " », seule la dernière période peut durer jusqu'à la fin de la partie.");
        lecture.Controle.Periodes.push_back(periode);
        debut = fin + 1;
    }
    // Only the first period needs time of its own: "0+5" is refused, while "40/5400:0+30" is
    // accepted.
    if (lecture.Controle.Periodes.front().TempsMs == 0)
        return Erreur("La cadence « " + cadence + " » ne donne aucun temps pour commencer.");
    return lecture;
}

std::string EcrireTimeControl(const TControleTemps& controle)
{
    if (controle.Genre == TControleTemps::TGenre::Inconnue)
        return "?";
    if (!controle.CompteARebours())
        return "-";
    std::string texte;
    for (const TPeriode& periode : controle.Periodes) {
        if (!texte.empty())
            texte += ':';
        if (periode.Coups > 0)
            texte += std::to_string(periode.Coups) + '/';
        texte += std::to_string(periode.TempsMs / 1000);
        if (periode.IncrementMs >= 1000)
            texte += '+' + std::to_string(periode.IncrementMs / 1000);
    }
    return texte;
}

namespace {

// "90 min", "1 min 30 s", "45 s".
std::string Duree(std::int64_t ms)
{
    // 90,000 ms is 90 s, so 1 min 30 s; 5,400,000 ms stays 90 min, as hours are not used.
    const std::int64_t secondes = ms / 1000;
    const std::int64_t minutes = secondes / 60;
    if (minutes == 0)
        return std::to_string(secondes) + " s";
    std::string texte = std::to_string(minutes) + " min";
    if (secondes % 60 != 0)
        texte += ' ' + std::to_string(secondes % 60) + " s";
    return texte;
}

} // namespace

std::string LibelleControle(const TControleTemps& controle)
{
    if (controle.Genre == TControleTemps::TGenre::Inconnue)
        return "Inconnue";
    if (!controle.CompteARebours())
        return "Sans limite";
    std::string texte;
    for (const TPeriode& periode : controle.Periodes) {
        if (!texte.empty())
            texte += ", puis ";
        if (periode.Coups > 0)
            texte += std::to_string(periode.Coups) + " coups en ";
        texte += Duree(periode.TempsMs);
        if (periode.IncrementMs > 0)
            texte += " + " + std::to_string(periode.IncrementMs / 1000) + " s";
    }
    return texte;
}

std::string LibelleCadence(const TCadence& cadence)
{
    if (!cadence.Handicap())
        return LibelleControle(cadence.Blancs());
    return "Blancs : " + LibelleControle(cadence.Blancs()) + ", Noirs : " + LibelleControle(cadence.Noirs());
}

const std::vector<TCadencePredefinie>& CadencesPredefinies()
{
    // Built once, on the first call, so the returned reference stays valid. Each label is made
    // from its control, so the two cannot disagree: {5, 3} becomes 300,000 and 3,000 ms, shown as
    // "5 min + 3 s".
    static const std::vector<TCadencePredefinie> kCadences = [] {
        const std::pair<int, int> minutesEtIncrement[]
            = {{1, 0}, {3, 2}, {5, 3}, {10, 5}, {15, 10}, {30, 0}, {90, 30}};
        std::vector<TCadencePredefinie> cadences;
        for (const auto& [minutes, increment] : minutesEtIncrement) {
            const TControleTemps controle = TControleTemps::Simple(minutes * 60'000LL, increment * 1000LL);
            cadences.push_back({LibelleControle(controle), controle});
        }
        return cadences;
    }();
    return kCadences;
}

} // namespace dorvalex
