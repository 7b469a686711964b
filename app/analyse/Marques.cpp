/*
 * Grades moves by the winning chances they give away and sums the grades up for a player.
 * DesEvaluations takes neighbouring positions in pairs and has MarqueDuCoup grade each step. Bilan
 * counts the stored marks but works the losses out again from the evaluations, so it also serves a
 * review whose marks were filled in by other means.
 */
#include "Marques.h"

#include <algorithm>

namespace dorvalex {

namespace {

// A forced mate for that side.
bool MatPour(const TEvaluation& e, bool blancs)
{
    return e.Connue && e.Mat && e.BlancsMatent == blancs;
}

} // namespace

double PerteDeChances(const TEvaluation& avant, const TEvaluation& apres, bool blancsJouent)
{
    if (!avant.Connue || !apres.Connue)
        return 0;
    const double perteBlancs = ChancesBlancs(avant) - ChancesBlancs(apres);
    // White's gain is Black's loss: chances going from 0.60 to 0.72 cost Black 0.12, and would
    // cost White 0.
    return std::max(0.0, blancsJouent ? perteBlancs : -perteBlancs);
}

TMarque MarqueDuCoup(const TEvaluation& avant, const TEvaluation& apres, bool blancsJouent)
{
    if (!avant.Connue || !apres.Connue)
        return TMarque::Aucune;
    const double perte = PerteDeChances(avant, apres, blancsJouent);
    // The highest threshold is tried first, since a large loss passes the lower ones too: 0.12
    // misses SeuilGaffe and stops at SeuilErreur.
    if (perte >= SeuilGaffe)
        return TMarque::Gaffe;
    if (perte >= SeuilErreur)
        return TMarque::Erreur;
    if (perte >= SeuilImprecision)
        return TMarque::Imprecision;
    // On the curve a mate and a large advantage are nearly the same; for a player they are not.
    const bool mateLaisse = MatPour(avant, blancsJouent) && !MatPour(apres, blancsJouent);
    // Only a new mate counts: a side already being mated before its move is not marked again for
    // staying so.
    const bool mateSubi = !MatPour(avant, !blancsJouent) && MatPour(apres, !blancsJouent);
    return mateLaisse || mateSubi ? TMarque::Imprecision : TMarque::Aucune;
}

int NagDeMarque(TMarque marque)
{
    switch (marque) {
    case TMarque::Imprecision:
        return 6;
    case TMarque::Erreur:
        return 2;
    case TMarque::Gaffe:
        return 4;
    case TMarque::Aucune:
        break;
    }
    return 0;
}

TMarque MarqueDuNag(int nag)
{
    switch (nag) {
    case 6:
        return TMarque::Imprecision;
    case 2:
        return TMarque::Erreur;
    case 4:
        return TMarque::Gaffe;
    default:
        return TMarque::Aucune;
    }
}

TRevuePartie TRevuePartie::DesEvaluations(
    std::vector<TEvaluation> evaluations, bool premierBlancs, int premierNumero)
{
    TRevuePartie revue;
    revue.PremierBlancs = premierBlancs;
    revue.PremierNumero = premierNumero;
    revue.Evaluations = std::move(evaluations);
    // Converted to int before the subtraction, so an empty list gives -1, raised to 0, instead of
    // wrapping round. With 81 positions there are 80 marks.
    const int demiCoups = std::max(0, static_cast<int>(revue.Evaluations.size()) - 1);
    for (int k = 0; k < demiCoups; ++k) {
        const auto i = static_cast<std::size_t>(k);
        revue.Marques.push_back(
            MarqueDuCoup(revue.Evaluations[i], revue.Evaluations[i + 1], revue.DemiCoupDesBlancs(k)));
    }
    return revue;
}

TBilanJoueur TRevuePartie::Bilan(bool blancs) const
{
    TBilanJoueur bilan;
    double perte = 0;
    for (int k = 0; k < DemiCoups(); ++k) {
        if (DemiCoupDesBlancs(k) != blancs)
            continue;
        ++bilan.Coups;
        const TMarque marque = Marques[static_cast<std::size_t>(k)];
        bilan.Imprecisions += marque == TMarque::Imprecision ? 1 : 0;
        bilan.Erreurs += marque == TMarque::Erreur ? 1 : 0;
        bilan.Gaffes += marque == TMarque::Gaffe ? 1 : 0;
        const auto i = static_cast<std::size_t>(k);
        // A move with an unknown side stays in Coups but out of the average, which its zero loss
        // would pull down.
        if (i + 1 < Evaluations.size() && Evaluations[i].Connue && Evaluations[i + 1].Connue) {
            perte += PerteDeChances(Evaluations[i], Evaluations[i + 1], blancs);
            ++bilan.CoupsEvalues;
        }
    }
    // Losses of 0.12 and 0.04 over two evaluated moves give 100 * 0.16 / 2 = 8 percent; with none
    // evaluated the mean stays 0.
    if (bilan.CoupsEvalues > 0)
        bilan.PerteMoyenne = 100 * perte / bilan.CoupsEvalues;
    return bilan;
}

} // namespace dorvalex
