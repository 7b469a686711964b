#pragma once

// Zobrist hashing: one random 64-bit word per piece on each square, per castling state, per en
// passant file and for the side to move; a position's key is the exclusive or of the words of
// what it holds, so that a move changes it by a few exclusive ors. Fixed at compile time, so
// that every engine and every run gives a position the same key.

#include <array>
#include <cstdint>

namespace dorvalex::engine {

struct TZobristKeys
{
    std::uint64_t piece[2][6][64];
    std::uint64_t castling[16];
    std::uint64_t epFile[8];
    std::uint64_t side; // dark to move
};

namespace detail {

// SplitMix64: a short generator whose outputs are well spread.
constexpr std::uint64_t SplitMix(std::uint64_t& state)
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

constexpr TZobristKeys ZobristTable()
{
    TZobristKeys keys {};
    std::uint64_t state = 0x44F0A1E5C0DE2027ULL;
    for (auto& colour : keys.piece)
        for (auto& piece : colour)
            for (std::uint64_t& square : piece)
                square = SplitMix(state);
    // Each castling right has its own word; a set of rights is the exclusive or of its rights'.
    std::uint64_t right[4] {};
    for (std::uint64_t& r : right)
        r = SplitMix(state);
    for (int rights = 0; rights < 16; ++rights)
        for (int r = 0; r < 4; ++r)
            if (rights & (1 << r))
                keys.castling[rights] ^= right[r];
    for (std::uint64_t& file : keys.epFile)
        file = SplitMix(state);
    keys.side = SplitMix(state);
    return keys;
}

} // namespace detail

inline constexpr TZobristKeys Zobrist = detail::ZobristTable();

} // namespace dorvalex::engine
