// dorvalex-reference-bench [depth]: the bench of dorvalex-uci run on the plain reference
// engine, so that the fast engine's speed can be compared with it on the same machine. Its
// signature must equal the fast engine's.
#include "Bench.h"
#include "Notation.h"
#include "ReferenceEngine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace dorvalex::engine;

int main(int argc, char** argv)
{
    const int depth = argc > 1 ? std::clamp(std::atoi(argv[1]), 1, 8) : BenchDepth;
    std::uint32_t signature = SignatureSeed;
    std::uint64_t nodes = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& fen : BenchPositions()) {
        EnginePosition position;
        ParseFen(fen, position);
        auto engine = std::make_unique<reference::TReferenceEngine>();
        engine->LoadPosition(position.placement, position.whiteToMove, position.castling, position.enPassant);
        engine->Think(depth);
        nodes += engine->Nodes();
        signature = FoldSignature(signature, engine->BestMove(), engine->Score(), engine->Nodes());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("Depth           : %d\n", depth);
    std::printf("Total time (ms) : %llu\n", static_cast<unsigned long long>(seconds * 1000));
    std::printf("Nodes searched  : %llu\n", static_cast<unsigned long long>(nodes));
    std::printf(
        "Nodes/second    : %llu\n", static_cast<unsigned long long>(seconds > 0 ? nodes / seconds : 0));
    std::printf("Signature       : %08x\n", unsigned(signature));
    return 0;
}
