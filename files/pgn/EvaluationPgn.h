#pragma once

#include "LigneCoups.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace dorvalex {

// An engine's evaluation as a game file keeps it, in the comment after a move, of the position
// that move led to: "[%eval 0.35]" in pawns with a dot, "[%eval #3]" when White mates in 3,
// "[%eval #-3]" when Black does; always from White's point of view.
struct TEvalPgn
{
    // A forced mate; otherwise a score in centipawns.
    bool Mat = false;
    // Centipawns, or the moves before the mate, positive when White stands better or mates.
    int Valeur = 0;

    bool operator==(const TEvalPgn& o) const { return Mat == o.Mat && Valeur == o.Valeur; }
};

// The first evaluation command of a comment; nothing without a readable one. A depth after a
// comma ("[%eval 0.35,18]", as some programs write) is allowed and ignored.
std::optional<TEvalPgn> LireEval(const QString& commentaire);
// "[%eval 0.35]", "[%eval -1.20]", "[%eval #3]", "[%eval #-3]".
QString CommandeEval(const TEvalPgn& evaluation);
// A move's comments with one evaluation command: earlier ones are taken out (a comment that only
// held one goes), the command starts the first comment, the rest of the text stays.
QStringList CommentairesAvecEval(const QStringList& commentaires, const TEvalPgn& evaluation);
// The comments without any evaluation command.
QStringList CommentairesSansEval(const QStringList& commentaires);

// The evaluation after each half-move of a line (index 0: its first half-move), from its comments.
std::vector<std::optional<TEvalPgn>> EvaluationsDeLaLigne(const TLigneCoups& ligne);

} // namespace dorvalex
