// Fuzz target: a game's annotations (comments, glyphs, variations to any depth) read, the
// game written again in each language as the converter writes it, and read back. Oracle: the
// same main line, and the same shape of annotations: as many comments, glyphs and variations
// at every place of every line.
#include "CoupCharge.h"
#include "EcriturePgn.h"
#include "ErreurFichier.h"
#include "Langue.h"
#include "LigneCoups.h"
#include "Pgn.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace dorvalex;

namespace {

// A line's shape: for each half-move, its glyphs, comment counts and variations, depth first.
void Forme(const TLigneCoups& ligne, std::vector<int>& forme)
{
    forme.push_back(static_cast<int>(ligne.Coups.size()));
    for (const TNoeudCoup& noeud : ligne.Coups) {
        forme.insert(forme.end(), noeud.Nags.begin(), noeud.Nags.end());
        forme.push_back(-static_cast<int>(noeud.CommentairesAvant.size()) - 1000);
        forme.push_back(-static_cast<int>(noeud.CommentairesApres.size()) - 2000);
        forme.push_back(-static_cast<int>(noeud.Variantes.size()) - 3000);
        for (const TLigneCoups& variante : noeud.Variantes)
            Forme(variante, forme);
    }
    forme.push_back(-static_cast<int>(ligne.CommentairesFin.size()) - 4000);
}

std::vector<int> Forme(const TLigneCoups& ligne)
{
    std::vector<int> forme;
    Forme(ligne, forme);
    return forme;
}

[[noreturn]] void Echec(const char* quoi, const QByteArray& ecrit)
{
    std::fprintf(stderr, "round trip: %s\n--- written ---\n", quoi);
    std::fwrite(ecrit.constData(), 1, static_cast<std::size_t>(ecrit.size()), stderr);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TPGN pgn;
    try {
        pgn.LireDonnees(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    } catch (const TErreurFichier&) {
        return 0;
    }
    for (int i = 0; i < pgn.NombreParties() && i < 4; ++i) {
        for (int langue = 0; langue < 4; ++langue) {
            // Only games the converter writes: replayed whole.
            TChessGame plateau;
            try {
                PreparerDepart(plateau, pgn.Partie(i).Headers);
                AnalyserEtRejouer(plateau, pgn, i, langue);
            } catch (const TErreurFichier&) {
                continue;
            }
            const TPartieLue lue = TPartieLue::Depuis(pgn.Partie(i));
            const QByteArray ecrit = OctetsDesLignes(LignesPartieLue(plateau, lue, LangueSelonIndex(langue)));
            TPGN relu;
            relu.LireDonnees(ecrit);
            if (relu.NombreParties() != 1)
                Echec("not one game", ecrit);
            TChessGame rejoue;
            try {
                PreparerDepart(rejoue, relu.Partie(0).Headers);
                AnalyserEtRejouer(rejoue, relu, 0, langue);
            } catch (const TErreurFichier&) {
                Echec("a written move is refused", ecrit);
            }
            if (rejoue.CurrentMove() != plateau.CurrentMove() || rejoue.Position() != plateau.Position())
                Echec("another main line", ecrit);
            if (Forme(TPartieLue::Depuis(relu.Partie(0)).Ligne) != Forme(lue.Ligne))
                Echec("other annotations", ecrit);
        }
    }
    return 0;
}
