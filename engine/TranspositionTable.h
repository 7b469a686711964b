#pragma once

#include "MoveRecord.h"

#include <cstdint>
#include <vector>

namespace dorvalex::engine {

// The transposition table: what the search learnt of a position, kept by its Zobrist key.
// One entry per slot, the slot chosen by the key's low bits; a new result replaces the one
// there unless that one is from the same search and went deeper. Mate scores are kept as the
// distance from the position itself, not from the root, so that an entry stays true when the
// position is reached by a longer or shorter path (Store and Probe take the node's ply).
class TTranspositionTable
{
public:
    enum TBound : std::uint8_t
    {
        NoBound = 0,
        Upper = 1, // the score is at most this (no move reached alpha)
        Lower = 2, // at least this (a move reached beta)
        Exact = 3
    };
    struct TEntry
    {
        std::uint64_t key = 0;
        TMove move = 0;
        std::int16_t score = 0;
        std::int8_t depth = 0;
        std::uint8_t boundAndAge = 0; // bound in the low two bits
        TBound Bound() const { return TBound(boundAndAge & 3); }
    };
    struct TProbe
    {
        bool found = false;
        TMove move = 0;
        int score = 0; // from the node's point of view, mates counted from the root
        int depth = 0;
        TBound bound = NoBound;
    };

    static constexpr int DefaultMegabytes = 64;
    static constexpr int MaxMegabytes = 4096; // TChessEngine::MaxHashMegabytes
    // Scores beyond this are mates; their distance depends on the ply.
    static constexpr int MateThreshold = 9000;

    explicit TTranspositionTable(int megabytes = DefaultMegabytes);
    // Sizes the table (a power of two of entries within the given megabytes, at least one)
    // and empties it.
    void Resize(int megabytes);
    int Megabytes() const { return FMegabytes; }
    void Clear();
    // A new search: entries of earlier ones give way to its results.
    void NewSearch() { FAge = std::uint8_t((FAge + 4) & 0xfc); }

    TProbe Probe(std::uint64_t key, int ply) const;
    void Store(std::uint64_t key, int ply, TMove move, int score, int depth, TBound bound);

private:
    std::vector<TEntry> FEntries;
    std::uint64_t FMask = 0;
    int FMegabytes = 0;
    std::uint8_t FAge = 0;
};

} // namespace dorvalex::engine
