/*
 * Finds levels by a linear search of Niveaux (value 3 is at index 4) and labels them, adding
 * positive ratings only.
 */
#include "Niveaux.h"

namespace dorvalex {

QString TexteNiveau(const TNiveau& niveau)
{
    const QString nom = QString::fromUtf8(niveau.nom);
    return niveau.elo > 0 ? QStringLiteral("%1 (≈ %2)").arg(nom).arg(niveau.elo) : nom;
}

int IndexNiveau(int valeur)
{
    for (std::size_t i = 0; i < Niveaux.size(); ++i)
        if (Niveaux[i].valeur == valeur)
            return int(i);
    return -1;
}

} // namespace dorvalex
