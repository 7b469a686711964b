/*
 * Runs a fixed list of positions through the engine and reduces the results to a node total, a
 * wall time and one checksum. RunBench and RunMasterBench differ only in the search they pass to
 * RunEachPosition, which walks the list in order and folds each result into the running signature.
 * Each search builds its own engine, so nothing learnt on one position can change the result of
 * the next. The order of the list matters, because the signature of one position is the starting
 * value for the following one.
 */
#include "Bench.h"

#include "ChessEngine.h"
#include "Notation.h"

#include <chrono>

namespace dorvalex::engine {

const std::vector<std::string>& BenchPositions()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. Adding, removing or reordering an entry changes the signature of a whole run.
    static const std::vector<std::string> positions = {
        // Openings
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
        "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3",
        "r1bqk1nr/pppp1ppp/2n5/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq -",
        "rnbqkb1r/pp2pppp/3p1n2/8/3NP3/8/PPP2PPP/RNBQKB1R w KQkq -",
        "rnbqkb1r/ppp2ppp/4pn2/3p4/2PP4/2N5/PP2PPPP/R1BQKBNR w KQkq -",
        "rnbq1rk1/ppp1ppbp/3p1np1/8/2PPP3/2N2N2/PP3PPP/R1BQKB1R w KQ -",
        "r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq -",
        "rnbqkb1r/p3pppp/1p6/2ppP3/3N4/2P5/PPP1QPPP/R1B1KB1R w KQkq -",
        // Middlegames
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -",
        "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -",
        "1k1r4/pp1b1R2/3q2pp/4p3/2B5/4Q3/PPP2B2/2K5 b - -",
        "2q1rr1k/3bbnnp/p2p1pp1/2pPp3/PpP1P1P1/1P2BNNP/2BQ1PRK/7R b - -",
        "r1b2rk1/2q1b1pp/p2ppn2/1p6/3QP3/1BN1B3/PPP3PP/R4RK1 w - -",
        "1nk1r1r1/pp2n1pp/4p3/q2pPp1N/b1pP1P2/B1P2R2/2P1B1PP/R2Q2K1 w - -",
        "2kr1bnr/pbpq4/2n1pp2/3p3p/3P1P1B/2N2N1Q/PPP3PP/2KR1B1R w - -",
        "3rr1k1/pp3pp1/1qn2np1/8/3p4/PP1R1P2/2P1NQPP/R1B3K1 b - -",
        "2r1nrk1/p2q1ppp/bp1p4/n1pPp3/P1P1P3/2PBB1N1/4QPPP/R4RK1 w - -",
        "r3r1k1/ppqb1ppp/8/4p1NQ/8/2P5/PP3PPP/R3R1K1 b - -",
        "r2q1rk1/4bppp/p2p4/2pP4/3pP3/3Q4/PP1B1PPP/R3R1K1 w - -",
        "r1bqkb1r/4npp1/p1p4p/1p1pP1B1/8/1B6/PPPN1PPP/R2QK2R w KQkq -",
        "r1bq1rk1/pp2ppbp/2np2p1/2n5/P3PP2/N1P2N2/1PB3PP/R1B1QRK1 b - -",
        "r4k2/pb2bp1r/1p1qp2p/3pNp2/3P1P2/2N3P1/PPP1Q2P/2KRR3 w - -",
        // Endgames
        "2r3k1/pppR1pp1/4p3/4P1P1/5P2/1P4K1/P1P5/8 w - -",
        "4b3/p3kp2/6p1/3pP2p/2pP1P2/4K1P1/P3N2P/8 w - -",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
        "8/k7/3p4/p2P1p2/P2P1P2/8/8/K7 w - -",
        "1K1k4/1P6/8/8/8/8/r7/2R5 w - -",
        "8/8/1p1k4/1P6/2K5/8/8/8 w - -",
        "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - -",
        "8/8/8/8/8/3k4/8/2BNK3 w - -",
    };
    return positions;
}

// Feeds 15 bytes into the hash: one for each square, one for the promotion, four for the score and
// eight for the node count.
std::uint32_t FoldSignature(std::uint32_t signature, const EngineMove& move, int score, std::uint64_t nodes)
{
    // Takes the bytes by shifting, lowest first, so the signature does not depend on the byte
    // order of the machine. The multiplication is unsigned and wraps modulo 2^32.
    auto fold = [&signature](std::uint64_t value, int bytes) {
        for (int b = 0; b < bytes; ++b) {
            signature ^= std::uint32_t((value >> (8 * b)) & 0xff);
            signature *= 16777619u;
        }
    };
    fold(std::uint64_t(move.from), 1);
    fold(std::uint64_t(move.to), 1);
    fold(std::uint64_t(std::uint8_t(move.promotion)), 1);
    // A negative score goes in as its 32-bit pattern: -1 becomes four bytes of 0xff.
    fold(std::uint64_t(std::uint32_t(score)), 4);
    fold(nodes, 8);
    return signature;
}

namespace {

BenchResult RunEachPosition(const std::function<BenchEntry(int, const std::string&)>& search,
    const std::function<void(const BenchEntry&)>& perPosition)
{
    BenchResult result;
    result.signature = SignatureSeed;
    const auto start = std::chrono::steady_clock::now();
    int index = 0;
    for (const std::string& fen : BenchPositions()) {
        // The increment comes before the call, which makes the first index 1.
        const BenchEntry entry = search(++index, fen);
        result.nodes += entry.nodes;
        result.signature = FoldSignature(result.signature, entry.bestMove, entry.score, entry.nodes);
        // Calling an empty std::function would throw, and the callback is optional.
        if (perPosition)
            perPosition(entry);
    }
    // The time covers parsing, engine construction and the perPosition calls as well as the
    // searches, so a slow callback lowers the apparent speed.
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

} // namespace

BenchResult RunMasterBench(int depth, const std::function<void(const BenchEntry&)>& perPosition)
{
    return RunEachPosition(
        [depth](int index, const std::string& fen) {
            EnginePosition position;
            ParseFen(fen, position);
            TChessEngine engine;
            // Set before ThinkMaster, which creates the master search on its first call and gives
            // it this size from the start.
            engine.SetHashSize(MasterBenchHash);
            engine.LoadPosition(position);
            engine.ThinkMaster(depth);
            return BenchEntry {index, fen, engine.BestMove(), engine.Score(), engine.Nodes()};
        },
        perPosition);
}

BenchResult RunBench(int depth, const std::function<void(const BenchEntry&)>& perPosition)
{
    return RunEachPosition(
        [depth](int index, const std::string& fen) {
            EnginePosition position;
            ParseFen(fen, position);
            TChessEngine engine;
            engine.LoadPosition(position);
            // Think chooses the kind of search from this number, so a depth equal to MasterLevel,
            // or not above NoviceLevel, would measure another search.
            engine.Think(depth);
            return BenchEntry {index, fen, engine.BestMove(), engine.Score(), engine.Nodes()};
        },
        perPosition);
}

} // namespace dorvalex::engine
