// Times the board's rules on their hot path: the legal-move walk that the board runs after
// every move (mate and stalemate) and that the computer's hand-over and the hint use.
//   dorvalex_bench_rules [GAMES]
// Plays GAMES games of pseudo-random legal moves (a fixed seed: the same games on every run)
// from a few starting positions; in each position it lists the legal moves, asks whether one
// exists, and plays one through ExecuteMove. The signature changes if any answer changes.
#include "ChessGame.h"
#include "Fen.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace dorvalex;

namespace {

constexpr const char* kStarts[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
};

// A small generator written out, so that every platform plays the same games.
std::uint64_t Next(std::uint64_t& state)
{
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

} // namespace

int main(int argc, char** argv)
{
    const int games = argc > 1 ? std::atoi(argv[1]) : 200;
    std::uint64_t random = 0x9e3779b97f4a7c15ULL;
    std::uint64_t signature = 1469598103934665603ULL;
    long positions = 0;
    long movesListed = 0;

    const auto begin = std::chrono::steady_clock::now();
    for (int g = 0; g < games; ++g) {
        TPositionDepart start;
        LireFen(kStarts[g % (sizeof kStarts / sizeof *kStarts)], start);
        TChessGame game;
        game.NewGameFrom(start);
        for (int half = 0; half < 300; ++half) {
            const std::vector<std::pair<Square, Square>> moves = game.LegalMoves();
            ++positions;
            movesListed += static_cast<long>(moves.size());
            const bool any = game.HasLegalMove();
            signature = (signature ^ (moves.size() * 2 + (any ? 1 : 0))) * 1099511628211ULL;
            if (moves.empty())
                break;
            const auto& [from, to] = moves[Next(random) % moves.size()];
            game.ExecuteMove(from, to);
            signature = (signature ^ static_cast<std::uint64_t>(from * 65 + to)) * 1099511628211ULL;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::printf("%d games, %ld positions, %ld legal moves listed\n", games, positions, movesListed);
    std::printf("time %.3f s, %.0f positions/s\n", seconds, positions / seconds);
    std::printf("Signature: %016llx\n", static_cast<unsigned long long>(signature));
    return 0;
}
