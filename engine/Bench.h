#pragma once

#include "EngineTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace dorvalex::engine {

// The fixed positions of the benchmark: openings, middlegames and endgames.
const std::vector<std::string>& BenchPositions();

constexpr int BenchDepth = 6;

struct BenchEntry
{
    int index = 0; // 1-based
    std::string fen;
    EngineMove bestMove;
    int score = 0;
    std::uint64_t nodes = 0;
};

struct BenchResult
{
    std::uint64_t nodes = 0;
    double seconds = 0;
    std::uint32_t signature = 0; // checksum of every best move, score and node count
};

// Searches every bench position from a fresh engine to the given depth.
BenchResult RunBench(int depth = BenchDepth, const std::function<void(const BenchEntry&)>& perPosition = {});

// The same with the "Maître" search, iterations up to the given depth, from a fresh engine
// (and table of MasterBenchHash megabytes) for each position.
constexpr int MasterBenchDepth = 10;
constexpr int MasterBenchHash = 16;
BenchResult RunMasterBench(
    int depth = MasterBenchDepth, const std::function<void(const BenchEntry&)>& perPosition = {});

// Folds one search result into a running signature (FNV-1a).
std::uint32_t FoldSignature(std::uint32_t signature, const EngineMove& move, int score, std::uint64_t nodes);
constexpr std::uint32_t SignatureSeed = 2166136261u;

} // namespace dorvalex::engine
