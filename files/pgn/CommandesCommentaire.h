#pragma once

#include <QStringList>

namespace dorvalex {

// Commands embedded in a move's comments, as "[%clk 0:01:00]" or "[%eval 0.35]": each kind
// is kept at most once, at the head of the first comment, the comments' own text untouched.

// The comments without any "[%nom ...]" command; a comment that held nothing else is dropped.
QStringList CommentairesSansCommande(const QStringList& commentaires, const QString& nom);

// The comments with commande (a whole "[%nom ...]") in place of any earlier one of that kind.
QStringList CommentairesAvecCommande(
    const QStringList& commentaires, const QString& nom, const QString& commande);

} // namespace dorvalex
