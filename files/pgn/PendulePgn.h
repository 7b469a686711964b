#pragma once

#include "Cadence.h"
#include "LigneCoups.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace dorvalex {

class THeaders;

// The clock of each half-move as a file keeps it: "[%clk h:mm:ss]" in the comment after the
// move, the time left to the side that just moved (tenths allowed, "[%clk 0:00:09.4]").
using THorlogesDemiCoups = std::vector<std::optional<std::int64_t>>;

// The time of the first clock command of a comment, in milliseconds; nothing without one.
std::optional<std::int64_t> LireClk(const QString& commentaire);
// "[%clk 0:04:58]": whole seconds (rounded down), tenths under ten seconds ("[%clk 0:00:09.4]").
QString CommandeClk(std::int64_t millisecondes);
// A move's comments with one clock command: earlier clock commands are taken out (a comment
// that only held one goes), the command starts the first comment, the rest of the text stays.
QStringList CommentairesAvecClk(const QStringList& commentaires, std::int64_t millisecondes);

// The clock after each half-move of a line (index 0: its first half-move), from its comments.
THorlogesDemiCoups HorlogesDeLaLigne(const TLigneCoups& ligne);
// The clock after the n-th half-move of a line (1 for its first), as a comment after it says.
std::optional<std::int64_t> HorlogeApresDemiCoup(const TLigneCoups& ligne, int n);

// The time control of a game from its tags: "TimeControl" for both sides, or "WhiteTimeControl"
// and "BlackTimeControl" when the sides differ. Nothing when the game has no such tag, or when
// a tag cannot be read (its French message then in erreur).
std::optional<TCadence> CadenceDesBalises(const THeaders& balises, QString* erreur = nullptr);
// The tags that write a time control, in order: "TimeControl" alone, or for a handicap
// "TimeControl" "?" followed by each side's.
QList<QPair<QString, QString>> BalisesDeCadence(const TCadence& cadence);
// Whether a tag is one of those (their values are replaced when a game is written again).
bool EstBaliseDeCadence(const QString& nom);

} // namespace dorvalex
