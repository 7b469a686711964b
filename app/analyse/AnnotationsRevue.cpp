/*
 * Carries a review into a line of moves and reads it back, through move glyphs and the evaluations
 * held in comments. Both directions share one shift: half-move k has its mark at Marques[k] but
 * its evaluation at Evaluations[k + 1], because index 0 is the position before the first move.
 */
#include "AnnotationsRevue.h"

#include "EvaluationPgn.h"

#include <algorithm>

namespace dorvalex {

TEvalPgn EvaluationPgn(const TEvaluation& e)
{
    // The sign names the mating side: Black mating in 3 gives -3. Zero could not name one, and
    // EcrireRevue leaves a mate in 0 out.
    if (e.Mat)
        return {true, e.BlancsMatent ? e.CoupsAvantMat : -e.CoupsAvantMat};
    return {false, e.Centipions};
}

TEvaluation EvaluationDuPgn(const TEvalPgn& e)
{
    if (e.Mat)
        return TEvaluation::DeMat(std::abs(e.Valeur), e.Valeur > 0);
    return TEvaluation::DeCentipions(e.Valeur);
}

void EcrireRevue(TLigneCoups& ligne, const TRevuePartie& revue)
{
    const std::size_t demiCoups = std::min(ligne.Coups.size(), revue.Marques.size());
    for (std::size_t k = 0; k < demiCoups; ++k) {
        TNoeudCoup& noeud = ligne.Coups[k];
        std::vector<int>& nags = noeud.Nags;
        // Old marks go first, so writing a review twice leaves one mark, not two.
        nags.erase(std::remove_if(
                       nags.begin(), nags.end(), [](int nag) { return MarqueDuNag(nag) != TMarque::Aucune; }),
            nags.end());
        if (const int nag = NagDeMarque(revue.Marques[k]))
            nags.insert(nags.begin(), nag);
        // A position beyond the review's evaluations counts as unknown, which strips any earlier
        // evaluation from the comment.
        const TEvaluation apres = k + 1 < revue.Evaluations.size() ? revue.Evaluations[k + 1] : TEvaluation();
        if (apres.Connue && !(apres.Mat && apres.CoupsAvantMat == 0))
            noeud.CommentairesApres = CommentairesAvecEval(noeud.CommentairesApres, EvaluationPgn(apres));
        else
            noeud.CommentairesApres = CommentairesSansEval(noeud.CommentairesApres);
    }
}

TRevuePartie RevueDeLaLigne(const TLigneCoups& ligne, const TPartieUci& partie)
{
    const std::vector<std::optional<TEvalPgn>> lues = EvaluationsDeLaLigne(ligne);
    if (std::none_of(lues.cbegin(), lues.cend(), [](const auto& e) { return e.has_value(); }))
        return {};
    TRevuePartie revue;
    revue.PremierBlancs = partie.Depart.WhiteToMove;
    revue.PremierNumero = partie.Depart.MoveNumber;
    const std::size_t demiCoups = std::min(lues.size(), static_cast<std::size_t>(partie.Coups.size()));
    revue.Evaluations.assign(demiCoups + 1, TEvaluation());
    for (std::size_t k = 0; k < demiCoups; ++k) {
        if (lues[k])
            revue.Evaluations[k + 1] = EvaluationDuPgn(*lues[k]);
        TMarque marque = TMarque::Aucune;
        // The last marking glyph wins: 6 then 4 reads as Gaffe.
        for (const int nag : ligne.Coups[k].Nags)
            if (MarqueDuNag(nag) != TMarque::Aucune)
                marque = MarqueDuNag(nag);
        revue.Marques.push_back(marque);
    }
    // Only when the whole game was covered is the last slot the final position.
    if (demiCoups == static_cast<std::size_t>(partie.Coups.size()) && partie.Fin.Connue)
        revue.Evaluations.back() = partie.Fin;
    return revue;
}

} // namespace dorvalex
