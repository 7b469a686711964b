// Fuzz target: a FEN record read by the rules, set up on a board, its legal moves played
// and taken back, and the record written. Oracle: what is written reads back to the same
// position, and the board starts from the position read. The engine's own reader gets the
// same text, and a position it accepts is counted two plies deep.
#include "ChessEngine.h"
#include "ChessGame.h"
#include "Fen.h"
#include "Notation.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace dorvalex;

namespace {

[[noreturn]] void Echec(const char* quoi, const std::string& fen)
{
    std::fprintf(stderr, "FEN: %s\n%s\n", quoi, fen.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string texte(reinterpret_cast<const char*>(data), size);

    engine::EnginePosition position;
    if (engine::ParseFen(texte, position) && engine::PossiblePosition(position)) {
        engine::TChessEngine moteur;
        moteur.LoadPosition(position);
        moteur.Perft(2);
    }

    TPositionDepart lue;
    if (!LireFen(texte, lue))
        return 0;
    const std::string ecrite = EcrireFen(lue);
    TPositionDepart relue;
    if (!LireFen(ecrite, relue) || relue != lue)
        Echec("what is written does not read back the same", ecrite);

    TChessGame partie;
    partie.NewGameFrom(lue);
    TPositionDepart depart = partie.StartPosition();
    depart.HalfMoveClock = lue.HalfMoveClock;
    if (depart != lue)
        Echec("the board does not start from the position read", ecrite);
    const auto coups = partie.LegalMoves();
    for (const auto& [origine, destination] : coups) {
        if (!partie.PlayMove(origine, destination))
            Echec("a legal move is refused", ecrite);
        if (!partie.GoToMove(lue.MoveNumber, lue.WhiteToMove))
            Echec("the start cannot be shown again", ecrite);
    }
    return 0;
}
