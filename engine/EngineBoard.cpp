// The engine board: loading a position, the move routine and its reversal.
#include "EngineBoard.h"

#include <algorithm>
#include <cstring>

namespace dorvalex::engine {

namespace {

// Case is ignored here; the caller reads the colour from it. Any other character, the space
// included, gives NoPiece, so an unknown letter loads as an empty square.
int PieceOfLetter(char c)
{
    switch (c) {
    case 'p':
    case 'P':
        return Pawn;
    case 'n':
    case 'N':
        return Knight;
    case 'b':
    case 'B':
        return Bishop;
    case 'r':
    case 'R':
        return Rook;
    case 'q':
    case 'Q':
        return Queen;
    case 'k':
    case 'K':
        return King;
    default:
        return NoPiece;
    }
}

// The rook's squares of each castling, by the king's destination.
struct TCastleRook
{
    int from, to;
};
// kingTo must be a castling destination: 62 is g1, 58 is c1, 6 is g8, and the default stands for
// 2, c8. Any other square would also get the a8 to d8 answer.
TCastleRook CastleRook(int kingTo)
{
    switch (kingTo) {
    case 62:
        return {63, 61};
    case 58:
        return {56, 59};
    case 6:
        return {7, 5};
    default:
        return {0, 3};
    }
}

} // namespace

// An empty board with zero square values: the placement sums stay 0, whatever is loaded, until
// SetSquareValues is called.
TEngineBoard::TEngineBoard()
{
    std::memset(FColour, NoColour, sizeof FColour);
    std::memset(FPiece, NoPiece, sizeof FPiece);
    FSide = Light;
    FOpponent = Dark;
    FCastling = 0;
    FEpSquare = -1;
    FHalfMoves = 0;
    FPly = 0;
    std::fill(std::begin(FUndo), std::end(FUndo), TUndo {});
    FKey = 0;
    std::memset(FSquareValue, 0, sizeof FSquareValue);
    std::memset(FPieces, 0, sizeof FPieces);
    std::memset(FOccupied, 0, sizeof FOccupied);
    FPlacement[Light] = FPlacement[Dark] = 0;
}

// Adds the piece to every copy of the board but does not clear what stood there, so the square
// must be empty.
inline void TEngineBoard::PutPiece(int sq, int colour, int piece)
{
    FColour[sq] = TColour(colour);
    FPiece[sq] = TPiece(piece);
    FPieces[colour][piece] |= Bit(sq);
    FOccupied[colour] |= Bit(sq);
    FPlacement[colour] += FSquareValue[colour][piece][sq];
    FKey ^= Zobrist.piece[colour][piece][sq];
}

// The square must be occupied, since its colour and piece serve as indices. They are read before
// the square is cleared, and XORing the same key term a second time cancels it.
inline void TEngineBoard::RemovePiece(int sq)
{
    const int colour = FColour[sq], piece = FPiece[sq];
    FPieces[colour][piece] &= ~Bit(sq);
    FOccupied[colour] &= ~Bit(sq);
    FPlacement[colour] -= FSquareValue[colour][piece][sq];
    FKey ^= Zobrist.piece[colour][piece][sq];
    FColour[sq] = NoColour;
    FPiece[sq] = NoPiece;
}

// Rebuilds everything except FSquareValue, so the sums use the values set beforehand.
void TEngineBoard::LoadPosition(
    const char* placement64, bool whiteToMove, unsigned castlingBits, int enPassant)
{
    std::memset(FColour, NoColour, sizeof FColour);
    std::memset(FPiece, NoPiece, sizeof FPiece);
    std::memset(FPieces, 0, sizeof FPieces);
    std::memset(FOccupied, 0, sizeof FOccupied);
    FPlacement[Light] = FPlacement[Dark] = 0;
    for (int sq = 0; sq < 64; ++sq) {
        const char c = placement64[sq];
        const int piece = PieceOfLetter(c);
        if (piece != NoPiece)
            PutPiece(sq, c >= 'a' ? Dark : Light, piece);
    }
    FSide = whiteToMove ? Light : Dark;
    FOpponent = FSide ^ 1;

    // A right only holds while its king and rook stand at home: the move routine trusts it.
    auto holds
        = [this](int sq, int colour, int piece) { return FColour[sq] == colour && FPiece[sq] == piece; };
    FCastling = 0;
    if ((castlingBits & 1) && holds(60, Light, King) && holds(63, Light, Rook))
        FCastling |= 1;
    if ((castlingBits & 2) && holds(60, Light, King) && holds(56, Light, Rook))
        FCastling |= 2;
    if ((castlingBits & 4) && holds(4, Dark, King) && holds(7, Dark, Rook))
        FCastling |= 4;
    if ((castlingBits & 8) && holds(4, Dark, King) && holds(0, Dark, Rook))
        FCastling |= 8;

    // An en passant square must be one the opponent's pawn has just passed over: empty, on
    // the right rank, that pawn in front of it. Any other would corrupt the board.
    FEpSquare = -1;
    // The caller counts squares from 1, the board from 0. With White to move, 21 becomes 20 (e6):
    // 20 / 8 is 2, and a dark pawn must stand on 28 (e5).
    if (enPassant >= 1 && enPassant <= 64) {
        const int e = enPassant - 1;
        if (FColour[e] == NoColour) {
            if (FSide == Light && e / 8 == 2 && holds(e + 8, Dark, Pawn))
                FEpSquare = e;
            if (FSide == Dark && e / 8 == 5 && holds(e - 8, Light, Pawn))
                FEpSquare = e;
        }
    }
    FHalfMoves = 0;
    FPly = 0;
    // PutPiece has been XORing into the previous position's key, so the key is worked out afresh
    // once the rights and the en passant square are settled.
    FKey = KeyFromScratch();
    assert(IsConsistent());
}

// These terms must match the ones ChangeSquares and MakeNullMove update step by step, or
// IsConsistent fails. Only the file of the en passant square counts, hence the & 7.
std::uint64_t TEngineBoard::KeyFromScratch() const
{
    std::uint64_t key = Zobrist.castling[FCastling];
    for (int s = 0; s < 64; ++s)
        if (FPiece[s] != NoPiece)
            key ^= Zobrist.piece[FColour[s]][FPiece[s]][s];
    if (FSide == Dark)
        key ^= Zobrist.side;
    if (FEpSquare >= 0)
        key ^= Zobrist.epFile[FEpSquare & 7];
    return key;
}

// Needs FPly below MaxPly, as it fills an undo record like a real move. The pieces, rights and
// sums do not change, which is why UnmakeNullMove restores only the en passant square, the count,
// the key and the sides.
void TEngineBoard::MakeNullMove()
{
    TUndo& u = FUndo[FPly];
    u.move = 0;
    u.captured = NoPiece;
    u.castling = FCastling;
    u.epSquare = FEpSquare;
    u.halfMoves = FHalfMoves;
    u.placement[Light] = FPlacement[Light];
    u.placement[Dark] = FPlacement[Dark];
    u.key = FKey;
    ++FPly;
    // The old file's term must leave the key before FEpSquare is cleared.
    if (FEpSquare >= 0)
        FKey ^= Zobrist.epFile[FEpSquare & 7];
    FKey ^= Zobrist.side;
    FEpSquare = -1;
    ++FHalfMoves;
    FSide = FOpponent;
    FOpponent = FSide ^ 1;
    assert(IsConsistent());
}

void TEngineBoard::UnmakeNullMove()
{
    --FPly;
    const TUndo& u = FUndo[FPly];
    FEpSquare = u.epSquare;
    FHalfMoves = u.halfMoves;
    FKey = u.key;
    FOpponent = FSide;
    FSide = FOpponent ^ 1;
    assert(IsConsistent());
}

// Gives back the form LoadPosition takes. The letter string relies on the piece codes running from
// pawn to king in this order.
EnginePosition TEngineBoard::Position() const
{
    EnginePosition position;
    for (int s = 0; s < 64; ++s) {
        const int piece = FPiece[s];
        char c = ' ';
        if (piece != NoPiece) {
            c = "pnbrqk"[piece];
            if (FColour[s] == Light)
                c = char(c - 'a' + 'A');
        }
        position.placement[s] = c;
    }
    position.whiteToMove = FSide == Light;
    position.castling = unsigned(FCastling);
    // Back to squares counted from 1: -1, for none, becomes 0.
    position.enPassant = FEpSquare + 1;
    return position;
}

// The sums are recomputed in full because moves only add differences to them. Undo records keep
// sums made with the old values, so no move made before this call should be taken back after it.
void TEngineBoard::SetSquareValues(const TSquareValues& values)
{
    std::memcpy(FSquareValue, values, sizeof FSquareValue);
    FPlacement[Light] = FPlacement[Dark] = 0;
    for (int s = 0; s < 64; ++s)
        if (FPiece[s] != NoPiece)
            FPlacement[FColour[s]] += FSquareValue[FColour[s]][FPiece[s]][s];
}

bool TEngineBoard::IsConsistent() const
{
    if (FSide != (FOpponent ^ 1) || (FSide != Light && FSide != Dark))
        return false;
    // Each piece of the sets stands in the square-by-square board, and counts in the sums.
    TBitboard occupied[2] = {0, 0};
    for (int c = Light; c <= Dark; ++c) {
        std::int32_t placement = 0;
        for (int k = Pawn; k <= King; ++k) {
            const TBitboard pieces = FPieces[c][k];
            // Two sets sharing a square would mean two pieces on it.
            if (pieces & (occupied[Light] | occupied[Dark]))
                return false;
            occupied[c] |= pieces;
            for (TBitboard b = pieces; b; b &= b - 1) {
                const int s = LowestSquare(b);
                if (FColour[s] != c || FPiece[s] != k)
                    return false;
                placement += FSquareValue[c][k][s];
            }
        }
        if (occupied[c] != FOccupied[c] || placement != FPlacement[c])
            return false;
    }
    // And the square-by-square board holds nothing else.
    const TBitboard all = occupied[Light] | occupied[Dark];
    for (int s = 0; s < 64; ++s)
        if (!(all & Bit(s)) && (FColour[s] != NoColour || FPiece[s] != NoPiece))
            return false;
    return FKey == KeyFromScratch();
}

bool TEngineBoard::MakeSearchMove(TMove m, const TCheckInfo& check)
{
    return MakeMoveFor(m, &check);
}

// Castling, en passant and promotion: the moves that touch more than their two squares.
bool TEngineBoard::MakeSpecialMove(TMove m, const TCheckInfo* check)
{
    const int from = MoveFrom(m), to = MoveTo(m), flags = MoveFlags(m);
    // Read now because ChangeSquares swaps FSide and FOpponent.
    const int side = FSide, opponent = FOpponent;
    // In check, a piece other than the king must take the checking piece or step between:
    // any other such move leaves the king attacked and is refused before anything changes.
    const bool answered = check && FPiece[from] != King && !(flags & (FlagEnPassant | FlagCastle));
    // En passant is exempt because its victim is not on the destination: a pawn checking from d5
    // can be taken by a move to d6, which is not an evasion square.
    if (answered && !(check->evasions & Bit(to)))
        return false;
    if (flags & FlagCastle) {
        // The king may not castle out of check, nor across or onto an attacked square; the
        // squares between king and rook must be empty.
        if (check ? check->inCheck : IsInCheck(side))
            return false;
        const int between = (from + to) / 2;
        TBitboard mustBeEmpty = Bit(between) | Bit(to);
        // On the queen's side the rook also crosses the b-file square, 57 or 1. It must be empty
        // but may be attacked, since the king never passes there.
        if (to == 58 || to == 2)
            mustBeEmpty |= Bit(to - 1);
        if ((AllPieces() & mustBeEmpty) || IsAttacked(between, opponent) || IsAttacked(to, opponent))
            return false;
    }
    // The undo record is written here, before the rook or the en passant victim is touched, so it
    // holds the key and sums of the whole position before the move.
    ChangeSquares<true>(m);
    if (flags & FlagCastle) {
        const TCastleRook rook = CastleRook(to);
        RemovePiece(rook.from);
        PutPiece(rook.to, side, Rook);
    } else if (flags & FlagEnPassant) {
        // The victim stands one rank behind the destination: White capturing onto 20 removes the
        // pawn on 28.
        RemovePiece(side == Light ? to + 8 : to - 8);
    }
    assert(IsConsistent());
    // For en passant and castling answered is false, so the king gets the full attack test. That
    // catches a line opened by two pawns leaving the same rank at once.
    if (KingExposed(from, answered)) {
        UnmakeMove();
        return false;
    }
    return true;
}

void TEngineBoard::UnmakeSpecialMove()
{
    const TUndo& u = FUndo[FPly - 1];
    RestoreSquares<true>(u);
    // RestoreSquares has already swapped the sides back, so FSide is the mover again.
    const int side = FSide, opponent = FOpponent; // the side that moved
    const int to = MoveTo(u.move), flags = MoveFlags(u.move);
    if (flags & FlagCastle) {
        const TCastleRook rook = CastleRook(to);
        const TBitboard rookBits = Bit(rook.from) | Bit(rook.to);
        // The sets are changed directly, not through PutPiece and RemovePiece: RestoreSquares has
        // already brought back the key and sums, and those routines would alter them again.
        FPieces[side][Rook] ^= rookBits;
        FOccupied[side] ^= rookBits;
        FColour[rook.to] = NoColour;
        FPiece[rook.to] = NoPiece;
        FColour[rook.from] = TColour(side);
        FPiece[rook.from] = Rook;
    } else if (flags & FlagEnPassant) {
        const int victim = side == Light ? to + 8 : to - 8;
        FPieces[opponent][Pawn] ^= Bit(victim);
        FOccupied[opponent] ^= Bit(victim);
        FColour[victim] = TColour(opponent);
        FPiece[victim] = Pawn;
    }
    assert(IsConsistent());
}

} // namespace dorvalex::engine
