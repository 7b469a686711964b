#pragma once

// Sets of squares as 64-bit words (bit i = engine square i, a8 = 0 ... h1 = 63) and the
// attack tables built from them at compile time. Read-only, so shared by every engine.

#include "CpuDispatch.h"

#include <array>
#include <cstdint>

#ifdef _MSC_VER
#include <intrin.h>
#endif

namespace dorvalex::engine {

using TBitboard = std::uint64_t;

constexpr TBitboard Bit(int sq)
{
    return TBitboard(1) << sq;
}

inline int LowestSquare(TBitboard b)
{
#ifdef _MSC_VER
    unsigned long index;
    _BitScanForward64(&index, b);
    return int(index);
#else
    return __builtin_ctzll(b);
#endif
}

inline int HighestSquare(TBitboard b)
{
#ifdef _MSC_VER
    unsigned long index;
    _BitScanReverse64(&index, b);
    return int(index);
#else
    return 63 - __builtin_clzll(b);
#endif
}

inline int CountSquares(TBitboard b)
{
#if defined(_MSC_VER)
    return int(__popcnt64(b));
#elif defined(__POPCNT__) || defined(DORVALEX_CPU_DISPATCH)
    // One instruction in the copy built for recent processors, a library call in the other.
    return __builtin_popcountll(b);
#else
    // Without the processor's count instruction the builtin is a library call.
    b -= (b >> 1) & 0x5555555555555555ULL;
    b = (b & 0x3333333333333333ULL) + ((b >> 2) & 0x3333333333333333ULL);
    b = (b + (b >> 4)) & 0x0f0f0f0f0f0f0f0fULL;
    return int((b * 0x0101010101010101ULL) >> 56);
#endif
}

// For sets of a square or two, where a loop beats the count above.
inline int CountFewSquares(TBitboard b)
{
    int n = 0;
    for (; b; b &= b - 1)
        ++n;
    return n;
}

// The eight ray directions, in the order the queen walks them. The first four lead towards
// smaller square numbers: their nearest square is the highest one.
enum TDirection
{
    UpLeft,
    Up,
    UpRight,
    Left,
    Right,
    DownLeft,
    Down,
    DownRight
};
constexpr int RowStep[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
constexpr int FileStep[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
constexpr bool TowardsLower(int direction)
{
    return direction < Right;
}

namespace detail {

constexpr bool OnBoard(int row, int file)
{
    return row >= 0 && row < 8 && file >= 0 && file < 8;
}

constexpr TBitboard Steps(int sq, const int (&rows)[8], const int (&files)[8], int count)
{
    TBitboard b = 0;
    for (int k = 0; k < count; ++k) {
        const int row = sq / 8 + rows[k], file = sq % 8 + files[k];
        if (OnBoard(row, file))
            b |= Bit(row * 8 + file);
    }
    return b;
}

constexpr std::array<TBitboard, 64> KnightTable()
{
    std::array<TBitboard, 64> t {};
    const int rows[8] = {-2, -2, -1, -1, 1, 1, 2, 2};
    const int files[8] = {-1, 1, -2, 2, -2, 2, -1, 1};
    for (int sq = 0; sq < 64; ++sq)
        t[sq] = Steps(sq, rows, files, 8);
    return t;
}

constexpr std::array<TBitboard, 64> KingTable()
{
    std::array<TBitboard, 64> t {};
    for (int sq = 0; sq < 64; ++sq)
        t[sq] = Steps(sq, RowStep, FileStep, 8);
    return t;
}

// Squares from which a pawn of the colour attacks sq: a White pawn takes towards rank 8.
constexpr std::array<std::array<TBitboard, 64>, 2> PawnAttackerTable()
{
    std::array<std::array<TBitboard, 64>, 2> t {};
    const int whiteRows[8] = {1, 1}, whiteFiles[8] = {-1, 1};
    const int blackRows[8] = {-1, -1}, blackFiles[8] = {-1, 1};
    for (int sq = 0; sq < 64; ++sq) {
        t[0][sq] = Steps(sq, whiteRows, whiteFiles, 2);
        t[1][sq] = Steps(sq, blackRows, blackFiles, 2);
    }
    return t;
}

constexpr std::array<std::array<TBitboard, 64>, 8> RayTable()
{
    std::array<std::array<TBitboard, 64>, 8> t {};
    for (int d = 0; d < 8; ++d)
        for (int sq = 0; sq < 64; ++sq) {
            int row = sq / 8 + RowStep[d], file = sq % 8 + FileStep[d];
            for (; OnBoard(row, file); row += RowStep[d], file += FileStep[d])
                t[d][sq] |= Bit(row * 8 + file);
        }
    return t;
}

// The squares strictly between two squares on one line (rank, file or diagonal), else none;
// and the direction that leads from the first to the second, or -1.
struct TLineTables
{
    std::array<std::array<TBitboard, 64>, 64> between {};
    std::array<std::array<std::int8_t, 64>, 64> direction {};
};

constexpr TLineTables LineTable()
{
    TLineTables t {};
    for (int a = 0; a < 64; ++a)
        for (int b = 0; b < 64; ++b)
            t.direction[a][b] = -1;
    for (int a = 0; a < 64; ++a)
        for (int d = 0; d < 8; ++d) {
            TBitboard passed = 0;
            int row = a / 8 + RowStep[d], file = a % 8 + FileStep[d];
            for (; OnBoard(row, file); row += RowStep[d], file += FileStep[d]) {
                const int b = row * 8 + file;
                t.between[a][b] = passed;
                t.direction[a][b] = std::int8_t(d);
                passed |= Bit(b);
            }
        }
    return t;
}

} // namespace detail

inline constexpr std::array<TBitboard, 64> KnightAttacks = detail::KnightTable();
inline constexpr std::array<TBitboard, 64> KingAttacks = detail::KingTable();
inline constexpr std::array<std::array<TBitboard, 64>, 2> PawnAttackers = detail::PawnAttackerTable();
inline constexpr std::array<std::array<TBitboard, 64>, 8> Rays = detail::RayTable();
inline constexpr detail::TLineTables Lines = detail::LineTable();

// All squares a bishop or a rook on sq would see on an empty board.
namespace detail {
constexpr std::array<std::array<TBitboard, 64>, 2> LineMaskTable()
{
    std::array<std::array<TBitboard, 64>, 2> t {};
    const auto rays = RayTable();
    for (int sq = 0; sq < 64; ++sq) {
        t[0][sq] = rays[UpLeft][sq] | rays[UpRight][sq] | rays[DownLeft][sq] | rays[DownRight][sq];
        t[1][sq] = rays[Up][sq] | rays[Left][sq] | rays[Right][sq] | rays[Down][sq];
    }
    return t;
}
} // namespace detail
inline constexpr std::array<std::array<TBitboard, 64>, 2> LineMasks = detail::LineMaskTable();
constexpr int Diagonals = 0, Straights = 1;
constexpr bool IsDiagonal(int direction)
{
    constexpr unsigned diagonals = 1u << UpLeft | 1u << UpRight | 1u << DownLeft | 1u << DownRight;
    return (diagonals >> direction) & 1u;
}

// How many squares each ray holds, and how many king steps separate two squares of one line.
namespace detail {
constexpr std::array<std::array<std::int8_t, 64>, 8> RayLengthTable()
{
    std::array<std::array<std::int8_t, 64>, 8> t {};
    for (int d = 0; d < 8; ++d)
        for (int sq = 0; sq < 64; ++sq) {
            int row = sq / 8 + RowStep[d], file = sq % 8 + FileStep[d], n = 0;
            for (; OnBoard(row, file); row += RowStep[d], file += FileStep[d])
                ++n;
            t[d][sq] = std::int8_t(n);
        }
    return t;
}
constexpr std::array<std::array<std::int8_t, 64>, 64> DistanceTable()
{
    std::array<std::array<std::int8_t, 64>, 64> t {};
    for (int a = 0; a < 64; ++a)
        for (int b = 0; b < 64; ++b) {
            const int rows = a / 8 > b / 8 ? a / 8 - b / 8 : b / 8 - a / 8;
            const int files = a % 8 > b % 8 ? a % 8 - b % 8 : b % 8 - a % 8;
            t[a][b] = std::int8_t(rows > files ? rows : files);
        }
    return t;
}
} // namespace detail
inline constexpr std::array<std::array<std::int8_t, 64>, 8> RayLength = detail::RayLengthTable();
inline constexpr std::array<std::array<std::int8_t, 64>, 64> Distance = detail::DistanceTable();
// The step from one square to the next along each ray.
constexpr int SquareStep[8] = {-9, -8, -7, -1, 1, 7, 8, 9};

// The squares of one ray up to and including the first occupied one.
inline TBitboard RayAttacks(int direction, int sq, TBitboard occupied)
{
    const TBitboard ray = Rays[direction][sq];
    const TBitboard blockers = ray & occupied;
    if (!blockers)
        return ray;
    const int first = TowardsLower(direction) ? HighestSquare(blockers) : LowestSquare(blockers);
    return ray ^ Rays[direction][first];
}

inline constexpr TBitboard FileA = 0x0101010101010101ULL;
constexpr TBitboard FileMask(int file)
{
    return FileA << file;
}
constexpr TBitboard RowMask(int row)
{
    return TBitboard(0xff) << (8 * row);
} // row 0 = rank 8
// Every square but those of the a-file or of the h-file: where a pawn may take towards it.
inline constexpr TBitboard NotFileA = ~FileMask(0), NotFileH = ~FileMask(7);

} // namespace dorvalex::engine
