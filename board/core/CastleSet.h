/*
 * Stores the castling rights as a small value type, taking each CanStillCastle value as the
 * position of its bit, so that queries and changes are plain shifts and masks.
 */
#pragma once

#include <cstdint>

namespace dorvalex {

// The order fixes the bit numbers, 0 to 3, that Bits and FromBits exchange.
enum CanStillCastle : std::uint8_t
{
    WhiteKingSide,
    WhiteQueenSide,
    BlackKingSide,
    BlackQueenSide
};

// The castling rights still open, four bits in one byte, WhiteKingSide the lowest.
class CastleSet
{
public:
    constexpr CastleSet() = default;
    static constexpr CastleSet All() { return CastleSet(0x0F); }
    // The upper four bits are dropped, so FromBits(0xFF) equals All().
    static constexpr CastleSet FromBits(std::uint8_t bits) { return CastleSet(bits & 0x0F); }

    constexpr bool Contains(CanStillCastle right) const { return (FBits >> right) & 1U; }
    constexpr void Include(CanStillCastle right) { FBits = static_cast<std::uint8_t>(FBits | (1U << right)); }
    constexpr void Exclude(CanStillCastle right)
    {
        FBits = static_cast<std::uint8_t>(FBits & ~(1U << right));
    }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr std::uint8_t Bits() const { return FBits; }

    constexpr bool operator==(CastleSet other) const { return FBits == other.FBits; }
    constexpr bool operator!=(CastleSet other) const { return FBits != other.FBits; }

private:
    constexpr explicit CastleSet(std::uint8_t bits)
        : FBits(bits)
    { }
    std::uint8_t FBits = 0;
};

} // namespace dorvalex
