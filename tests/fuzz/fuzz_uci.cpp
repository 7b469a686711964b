// Fuzz target: UCI command lines through one session, and the first line read as a FEN whose
// position, when possible, is searched and counted. Searches are kept short: any "go" becomes
// "go depth 1", and perft counts at most two plies; "bench" is left out.
#include "ChessEngine.h"
#include "Notation.h"
#include "UciSession.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>

using namespace dorvalex::engine;

namespace {

std::string Raccourcir(const std::string& ligne)
{
    std::istringstream in(ligne);
    std::string commande, mot;
    in >> commande;
    if (commande == "bench")
        return {};
    if (commande != "go")
        return ligne;
    while (in >> mot)
        if (mot == "perft")
            return "go perft 2";
    return "go depth 1";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string texte(reinterpret_cast<const char*>(data), size);
    std::istringstream lignes(texte);
    std::string ligne;
    bool premiere = true;
    std::ostringstream sortie;
    TUciSession session(sortie);
    while (std::getline(lignes, ligne)) {
        if (premiere) {
            premiere = false;
            EnginePosition position;
            if (ParseFen(ligne, position) && PossiblePosition(position)) {
                TChessEngine engine;
                engine.LoadPosition(position);
                engine.Perft(2);
                engine.Think(2);
                const std::vector<EngineMove> legal = engine.LegalMoves();
                if (!legal.empty() && std::find(legal.begin(), legal.end(), engine.BestMove()) == legal.end())
                    __builtin_trap(); // the engine chose a move that is not legal
            }
        }
        if (!session.Execute(Raccourcir(ligne)))
            break;
    }
    session.WaitForSearch();
    return 0;
}
