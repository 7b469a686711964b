#include "PolyglotKey.h"

#include <string_view>

namespace dorvalex::engine {

namespace {

constexpr int kCastlingOffset = 768;
constexpr int kEnPassantOffset = 772;
constexpr int kWhiteToMoveOffset = 780;

// The format's piece kinds: black pawn 0, white pawn 1, black knight 2 ... white king 11.
int PieceKind(char letter)
{
    constexpr std::string_view kKinds = "pPnNbBrRqQkK";
    const auto kind = kKinds.find(letter);
    return kind == std::string_view::npos ? -1 : static_cast<int>(kind);
}

// Placement index (a8 = 0 ... h1 = 63) to the format's square (a1 = 0 ... h8 = 63).
int FormatSquare(int index)
{
    return (7 - index / 8) * 8 + index % 8;
}

// The placement index of a square the format numbers.
int PlacementIndex(int row, int file)
{
    return (7 - row) * 8 + file;
}

// True when a pawn of the side to move stands beside the pawn that has just passed over the
// en passant square: only then does the format count the square.
bool CaptureEnPassantPossible(const EnginePosition& position)
{
    const int target = position.enPassant - 1;
    if (target < 0 || target > 63)
        return false;
    // The pawn that moved stands one rank past the square, seen from the side to move.
    const int moved = target + (position.whiteToMove ? 8 : -8);
    if (moved < 0 || moved > 63)
        return false;
    const char ownPawn = position.whiteToMove ? 'P' : 'p';
    const int file = moved % 8;
    return (file > 0 && position.placement[moved - 1] == ownPawn)
        || (file < 7 && position.placement[moved + 1] == ownPawn);
}

} // namespace

std::uint64_t PolyglotKey(const EnginePosition& position)
{
    std::uint64_t key = 0;
    for (int index = 0; index < 64; ++index) {
        const int kind = PieceKind(position.placement[index]);
        if (kind >= 0)
            key ^= kPolyglotRandom[64 * kind + FormatSquare(index)];
    }
    // Castling bits 1, 2, 4, 8 are White short, White long, Black short, Black long: the
    // format's order.
    for (int right = 0; right < 4; ++right)
        if (position.castling & (1u << right))
            key ^= kPolyglotRandom[kCastlingOffset + right];
    if (CaptureEnPassantPossible(position))
        key ^= kPolyglotRandom[kEnPassantOffset + (position.enPassant - 1) % 8];
    if (position.whiteToMove)
        key ^= kPolyglotRandom[kWhiteToMoveOffset];
    return key;
}

EngineMove PolyglotMove(std::uint16_t stored, const EnginePosition& position)
{
    const int toFile = stored & 7;
    const int toRow = (stored >> 3) & 7;
    const int fromFile = (stored >> 6) & 7;
    const int fromRow = (stored >> 9) & 7;
    const int promotion = (stored >> 12) & 7;

    EngineMove move;
    const int from = PlacementIndex(fromRow, fromFile);
    int to = PlacementIndex(toRow, toFile);
    const char piece = position.placement[from];
    // The king "takes" its own rook: castling, which the engine writes as the king's move.
    if ((piece == 'K' || piece == 'k') && fromFile == 4 && fromRow == toRow && (fromRow == 0 || fromRow == 7)
        && (toFile == 0 || toFile == 7))
        to = PlacementIndex(toRow, toFile == 7 ? 6 : 2);
    move.from = from + 1;
    move.to = to + 1;
    constexpr char kPromotions[] = {0, 'n', 'b', 'r', 'q'};
    if (promotion >= 1 && promotion <= 4)
        move.promotion = kPromotions[promotion];
    return move;
}

} // namespace dorvalex::engine
