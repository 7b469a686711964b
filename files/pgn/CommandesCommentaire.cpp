/*
 * Strips or replaces the bracketed commands of one kind in a list of comments; the replacing
 * function starts from the stripping one, so setting a command again leaves a single copy.
 */
#include "CommandesCommentaire.h"

#include <QRegularExpression>

namespace dorvalex {

QStringList CommentairesSansCommande(const QStringList& commentaires, const QString& nom)
{
    const QString debut = QStringLiteral("[%") + nom;
    const QRegularExpression commande(
        QStringLiteral("\\s*\\[%") + QRegularExpression::escape(nom) + QStringLiteral("[^\\]]*\\]\\s*"));
    QStringList resultat;
    for (const QString& commentaire : commentaires) {
        QString texte = commentaire;
        // The blank put in place of the command keeps its neighbours apart: "a [%clk 0:01:00] b"
        // becomes "a b".
        texte.replace(commande, QStringLiteral(" "));
        texte = texte.trimmed();
        // A comment that was already empty is kept; only one emptied by the removal is dropped.
        if (!texte.isEmpty() || !commentaire.contains(debut))
            resultat << texte;
    }
    return resultat;
}

QStringList CommentairesAvecCommande(
    const QStringList& commentaires, const QString& nom, const QString& commande)
{
    QStringList resultat = CommentairesSansCommande(commentaires, nom);
    if (resultat.isEmpty())
        resultat << commande;
    else
        resultat.first() = resultat.first().isEmpty() ? commande : commande + u' ' + resultat.first();
    return resultat;
}

} // namespace dorvalex
