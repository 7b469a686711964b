// Fuzz target: a PGN file read, listed, each game's moves parsed in each language and played,
// written, and the written record read back. Oracle: the moves read back are the moves played.
#include "CoupCharge.h"
#include "EcriturePgn.h"
#include "ErreurFichier.h"
#include "Langue.h"
#include "Pgn.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace dorvalex;

namespace {

// Each half-move played, as its two squares.
std::vector<int> Coups(const TChessGame& plateau)
{
    std::vector<int> coups;
    for (int n = 1; n <= plateau.CurrentMove(); ++n) {
        for (const bool blanc : {true, false}) {
            const MoveInfo info = plateau.GetMoveInfo(n, blanc);
            if (info.OldSq != None)
                coups.push_back(int(info.OldSq) * 100 + int(info.NewSq));
        }
    }
    return coups;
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
    pgn.LireDonnees(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    for (int i = 0; i < pgn.NombreParties() && i < 8; ++i) {
        const THeaders& balises = pgn.Partie(i).Headers;
        const QStringList colonnes {balises.Event(), balises.Site(), balises.Date(), balises.Round(),
            balises.White(), balises.Black(), balises.Result(), balises.WhiteElo(), balises.BlackElo(),
            balises.ECO()};
        for (int langue = 0; langue < 4; ++langue) {
            TChessGame plateau;
            try {
                AnalyserEtRejouer(plateau, pgn, i, langue);
            } catch (const TErreurFichier&) {
                // The moves before the one refused stay on the board: they are written.
            }
            const QByteArray ecrit = OctetsDesLignes(
                LignesEnregistrement(plateau, InfosDepuisBalises(balises), LangueSelonIndex(langue)));
            TPGN relu;
            relu.LireDonnees(ecrit);
            if (relu.NombreParties() != 1)
                Echec("not one game", ecrit);
            TChessGame rejoue;
            try {
                AnalyserEtRejouer(rejoue, relu, 0, langue);
            } catch (const TErreurFichier&) {
                Echec("a written move is refused", ecrit);
            }
            if (Coups(rejoue) != Coups(plateau))
                Echec("other moves", ecrit);
        }
        pgn.Partie(i).ViderCoups();
    }
    return 0;
}
