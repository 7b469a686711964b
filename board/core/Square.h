#pragma once

#include <cstdint>
#include <string>

namespace dorvalex {

// Squares are numbered from Black's back rank: A8 = 1 ... H8 = 8, A7 = 9 ... H1 = 64.
// None (0) is where every step off the board lands.
enum Square : std::uint8_t
{
    None = 0,
    // clang-format off
    A8 = 1, B8, C8, D8, E8, F8, G8, H8,
    A7, B7, C7, D7, E7, F7, G7, H7,
    A6, B6, C6, D6, E6, F6, G6, H6,
    A5, B5, C5, D5, E5, F5, G5, H5,
    A4, B4, C4, D4, E4, F4, G4, H4,
    A3, B3, C3, D3, E3, F3, G3, H3,
    A2, B2, C2, D2, E2, F2, G2, H2,
    A1, B1, C1, D1, E1, F1, G1, H1
    // clang-format on
};

// 1 for file a ... 8 for file h.
constexpr int FileOf(int sq)
{
    return ((sq - 1) % 8) + 1;
}
// 8 for A8..H8 ... 1 for A1..H1.
constexpr int RankOf(int sq)
{
    return 8 - ((sq - 1) / 8);
}
// None whenever a coordinate falls off the board.
constexpr Square SquareOf(int file, int rank)
{
    if (file < 1 || file > 8 || rank < 1 || rank > 8)
        return None;
    return static_cast<Square>((8 - rank) * 8 + file);
}

// "e4" or "E4" -> E4; anything that is not exactly a file letter and a rank digit -> None.
Square StrToSquare(const std::string& text);

// Move-list form of a square: upper-case file letter and rank digit ("E2"); empty for None.
std::string SquareText(Square sq);

// 1 for a White piece letter, 0 for a Black one, -1 for anything else (blank included).
constexpr int PieceColorOf(char letter)
{
    if (letter >= 'B' && letter <= 'R')
        return 1;
    if (letter >= 'b' && letter <= 'r')
        return 0;
    return -1;
}

} // namespace dorvalex
