#pragma once

#include <cstdint>

namespace dorvalex::engine {

// A move as the board numbers squares: A8 = 1 ... H1 = 64 (engine square + 1), 0 = none.
// promotion is 'n', 'b', 'r', 'q' or 0.
struct EngineMove
{
    int from = 0;
    int to = 0;
    char promotion = 0;
};

inline bool operator==(const EngineMove& a, const EngineMove& b)
{
    return a.from == b.from && a.to == b.to && a.promotion == b.promotion;
}
inline bool operator!=(const EngineMove& a, const EngineMove& b)
{
    return !(a == b);
}

// A position as the board hands it over: 64 letters A8 first (' ' empty, "PNBRQKpnbrqk"),
// side to move, castling bits (1 White king side, 2 White queen side, 4 Black king side,
// 8 Black queen side) and the en passant square (board square 1..64, 0 = none).
struct EnginePosition
{
    char placement[64] = {};
    bool whiteToMove = true;
    unsigned castling = 0;
    int enPassant = 0;
};

// What the search reports after each completed iteration.
struct SearchInfo
{
    int depth = 0;
    int score = 0;
    std::uint64_t nodes = 0; // every AlphaBeta and Quiescence call since the search began
    const EngineMove* pv = nullptr;
    int pvLength = 0;
};

} // namespace dorvalex::engine
