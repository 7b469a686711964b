/*
 * Keeps search results in a flat array whose length is a power of two, so that masking a key gives
 * its slot. Store writes a slot under the replacement rule and Probe reads it back, with opposite
 * ply corrections for mate scores. The age in the upper six bits of boundAndAge shows Store
 * whether the running search wrote an entry.
 */
#include "TranspositionTable.h"

#include <algorithm>

namespace dorvalex::engine {

TTranspositionTable::TTranspositionTable(int megabytes)
{
    Resize(megabytes);
}

void TTranspositionTable::Resize(int megabytes)
{
    FMegabytes = std::clamp(megabytes, 1, MaxMegabytes);
    // Widened before the shift, because 4096 << 20 does not fit a 32-bit int.
    const std::uint64_t bytes = std::uint64_t(FMegabytes) << 20;
    std::uint64_t count = 1;
    while (count * 2 * sizeof(TEntry) <= bytes)
        count *= 2;
    FEntries.assign(count, TEntry {});
    FEntries.shrink_to_fit();
    FMask = count - 1;
}

void TTranspositionTable::Clear()
{
    std::fill(FEntries.begin(), FEntries.end(), TEntry {});
    FAge = 0;
}

TTranspositionTable::TProbe TTranspositionTable::Probe(std::uint64_t key, int ply) const
{
    const TEntry& e = FEntries[key & FMask];
    TProbe probe;
    // Keys with equal low bits share a slot, so the whole key is compared; NoBound rejects a blank
    // entry, whose key of 0 could match.
    if (e.key != key || e.Bound() == NoBound)
        return probe;
    probe.found = true;
    probe.move = e.move;
    probe.depth = e.depth;
    probe.bound = e.Bound();
    int score = e.score;
    // A mate score of 9990 stored at ply 4 is kept as 9994 and read at ply 6 as 9988.
    if (score > MateThreshold)
        score -= ply;
    else if (score < -MateThreshold)
        score += ply;
    probe.score = score;
    return probe;
}

void TTranspositionTable::Store(std::uint64_t key, int ply, TMove move, int score, int depth, TBound bound)
{
    TEntry& e = FEntries[key & FMask];
    const bool sameSearch = (e.boundAndAge & 0xfc) == FAge;
    // A shallower result of this search does not push out a deeper one of another position.
    if (e.key != key && sameSearch && e.Bound() != NoBound && e.depth > depth)
        return;
    // The same position keeps its move when the new result has none.
    if (move == 0 && e.key == key)
        move = e.move;
    if (score > MateThreshold)
        score += ply;
    else if (score < -MateThreshold)
        score -= ply;
    e.key = key;
    e.move = move;
    e.score = std::int16_t(score);
    e.depth = std::int8_t(std::clamp(depth, -128, 127));
    e.boundAndAge = std::uint8_t(FAge | bound);
}

} // namespace dorvalex::engine
