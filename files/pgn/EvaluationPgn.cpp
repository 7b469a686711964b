/*
 * Translates between evaluation commands in a move's comments and TEvalPgn values. Reading goes
 * through one shared expression, and a line's evaluations come from applying it to the comments
 * after each move. Writing formats the value, then leaves removal and insertion to the general
 * comment-command functions under the name eval.
 */
#include "EvaluationPgn.h"

#include "CommandesCommentaire.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdlib>

namespace dorvalex {

namespace {

const QRegularExpression& ExpressionEval()
{
    // Group 1 is the # of a mate, group 2 the number. At most six whole digits keep the value,
    // times 100 for centipawns, within an int.
    static const QRegularExpression kEval(
        QStringLiteral("\\[%eval\\s+(#)?([+-]?\\d{1,6}(?:\\.\\d{1,4})?)(?:,\\d+)?\\s*\\]"));
    return kEval;
}

} // namespace

std::optional<TEvalPgn> LireEval(const QString& commentaire)
{
    const QRegularExpressionMatch trouve = ExpressionEval().match(commentaire);
    if (!trouve.hasMatch())
        return std::nullopt;
    const QString nombre = trouve.captured(2);
    TEvalPgn evaluation;
    if (trouve.hasCaptured(1)) {
        // A mate counts whole moves.
        if (nombre.contains(u'.'))
            return std::nullopt;
        evaluation.Mat = true;
        evaluation.Valeur = nombre.toInt();
    } else {
        // Rounded, not cut: 0.29 * 100 falls just below 29 in a double.
        evaluation.Valeur = static_cast<int>(std::lround(nombre.toDouble() * 100));
    }
    return evaluation;
}

QString CommandeEval(const TEvalPgn& evaluation)
{
    if (evaluation.Mat)
        return QStringLiteral("[%eval #%1]").arg(evaluation.Valeur);
    // Pawns with two decimals and a dot, whatever the user's language.
    const int cp = std::abs(evaluation.Valeur);
    // The sign is written apart because -35 / 100 is 0 and would lose it: -35 gives -0.35.
    const QString signe = evaluation.Valeur < 0 ? QStringLiteral("-") : QString();
    return QStringLiteral("[%eval %1%2.%3]").arg(signe).arg(cp / 100).arg(cp % 100, 2, 10, QLatin1Char('0'));
}

QStringList CommentairesSansEval(const QStringList& commentaires)
{
    return CommentairesSansCommande(commentaires, QStringLiteral("eval"));
}

QStringList CommentairesAvecEval(const QStringList& commentaires, const TEvalPgn& evaluation)
{
    return CommentairesAvecCommande(commentaires, QStringLiteral("eval"), CommandeEval(evaluation));
}

std::vector<std::optional<TEvalPgn>> EvaluationsDeLaLigne(const TLigneCoups& ligne)
{
    std::vector<std::optional<TEvalPgn>> evaluations;
    evaluations.reserve(ligne.Coups.size());
    for (const TNoeudCoup& noeud : ligne.Coups) {
        std::optional<TEvalPgn> evaluation;
        for (const QString& commentaire : noeud.CommentairesApres)
            if ((evaluation = LireEval(commentaire)))
                break;
        // Pushed even when empty, so that indexes stay those of the half-moves.
        evaluations.push_back(evaluation);
    }
    return evaluations;
}

} // namespace dorvalex
