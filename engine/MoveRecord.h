#pragma once

// The engine board's piece codes and its move record.

#include <cstdint>

namespace dorvalex::engine {

// Colour and piece codes of the engine board.
enum TColour : std::uint8_t
{
    Light = 0,
    Dark = 1,
    NoColour = 6
};
enum TPiece : std::uint8_t
{
    Pawn = 0,
    Knight = 1,
    Bishop = 2,
    Rook = 3,
    Queen = 4,
    King = 5,
    NoPiece = 6
};

// Flag bits of a move record.
enum TMoveFlag : std::uint8_t
{
    FlagCapture = 1,
    FlagCastle = 2,
    FlagEnPassant = 4,
    FlagDouble = 8,
    FlagPawn = 16,
    FlagPromotion = 32,
};

// A move record: four bytes, from square, to square, promotion piece, flags.
using TMove = std::uint32_t;
constexpr TMove MakeMoveRecord(int from, int to, int promotion, int flags)
{
    return TMove(from) | TMove(to) << 8 | TMove(promotion) << 16 | TMove(flags) << 24;
}
constexpr int MoveFrom(TMove m)
{
    return int(m & 0xff);
}
constexpr int MoveTo(TMove m)
{
    return int(m >> 8 & 0xff);
}
constexpr int MovePromotion(TMove m)
{
    return int(m >> 16 & 0xff);
}
constexpr int MoveFlags(TMove m)
{
    return int(m >> 24);
}
constexpr TMove MoveSquares(TMove m)
{
    return m & 0xffff;
}
// Castling, en passant and promotion touch more than the move's two squares.
constexpr bool IsSpecialMove(TMove m)
{
    return (MoveFlags(m) & (FlagCastle | FlagEnPassant | FlagPromotion)) != 0;
}

} // namespace dorvalex::engine
