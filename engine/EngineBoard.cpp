// The engine board: loading a position, the move routine and its reversal.
#include "EngineCore.h"

#include <algorithm>
#include <cstring>

namespace dorvalex::engine {

namespace {

// Castling rights that survive a move from or to each square.
constexpr std::int32_t CastleKeep[64] = {7, 15, 15, 15, 3, 15, 15, 11, //
    15, 15, 15, 15, 15, 15, 15, 15, //
    15, 15, 15, 15, 15, 15, 15, 15, //
    15, 15, 15, 15, 15, 15, 15, 15, //
    15, 15, 15, 15, 15, 15, 15, 15, //
    15, 15, 15, 15, 15, 15, 15, 15, //
    15, 15, 15, 15, 15, 15, 15, 15, //
    13, 15, 15, 15, 12, 15, 15, 14};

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

TEngineCore::TEngineCore()
{
    std::memset(FColour, NoColour, sizeof FColour);
    std::memset(FPiece, NoPiece, sizeof FPiece);
    FSide = Light;
    FOpponent = Dark;
    FCastling = 0;
    FEpSquare = -1;
    FHalfMoves = 0;
    FPly = 0;
    std::fill(std::begin(FMoves), std::end(FMoves), TMoveEntry {0, 0});
    std::memset(FPlyFirst, 0, sizeof FPlyFirst);
    std::memset(FPlyEnd, 0, sizeof FPlyEnd);
    std::fill(std::begin(FUndo), std::end(FUndo), TUndo {});
    std::memset(FHistoryScore, 0, sizeof FHistoryScore);
    std::memset(FLine, 0, sizeof FLine);
    std::memset(FLineLength, 0, sizeof FLineLength);
    std::memset(FSquareValue, 0, sizeof FSquareValue);
    std::memset(FPieces, 0, sizeof FPieces);
    std::memset(FOccupied, 0, sizeof FOccupied);
    FPlacement[Light] = FPlacement[Dark] = 0;
    std::fill(std::begin(FPawnCache), std::end(FPawnCache), TPawnEntry {});
}

inline void TEngineCore::PutPiece(int sq, int colour, int piece)
{
    FColour[sq] = std::uint8_t(colour);
    FPiece[sq] = std::uint8_t(piece);
    FPieces[colour][piece] |= Bit(sq);
    FOccupied[colour] |= Bit(sq);
    FPlacement[colour] += FSquareValue[colour][piece][sq];
}

inline void TEngineCore::RemovePiece(int sq)
{
    const int colour = FColour[sq], piece = FPiece[sq];
    FPieces[colour][piece] &= ~Bit(sq);
    FOccupied[colour] &= ~Bit(sq);
    FPlacement[colour] -= FSquareValue[colour][piece][sq];
    FColour[sq] = NoColour;
    FPiece[sq] = NoPiece;
}

void TEngineCore::LoadPosition(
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
    FPlyFirst[0] = 0;
}

bool TEngineCore::MakeMove(TMove m)
{
    const int from = MoveFrom(m), to = MoveTo(m), flags = MoveFlags(m);
    const int side = FSide, opponent = FOpponent;
    const int p = FPly;
    const std::int32_t lightPlacement = FPlacement[Light], darkPlacement = FPlacement[Dark];
    if (flags & FlagCastle) {
        // The king may not castle out of check, nor across or onto an attacked square; the
        // squares between king and rook must be empty.
        if (IsInCheck(side))
            return false;
        const TBitboard all = FOccupied[Light] | FOccupied[Dark];
        const TCastleRook rook = CastleRook(to);
        const int between = (from + to) / 2;
        TBitboard mustBeEmpty = Bit(between) | Bit(to);
        if (to == 58 || to == 2)
            mustBeEmpty |= Bit(to - 1);
        if ((all & mustBeEmpty) || IsAttacked(between, opponent) || IsAttacked(to, opponent))
            return false;
        RemovePiece(rook.from);
        PutPiece(rook.to, side, Rook);
    }
    TUndo& u = FUndo[p];
    u.move = m;
    u.captured = FPiece[to];
    u.castling = FCastling;
    u.epSquare = FEpSquare;
    u.halfMoves = FHalfMoves;
    u.placement[Light] = lightPlacement;
    u.placement[Dark] = darkPlacement;
    FPly = p + 1;
    FCastling &= CastleKeep[from] & CastleKeep[to];
    FEpSquare = (flags & FlagDouble) ? (side == Light ? to + 8 : to - 8) : -1;
    FHalfMoves = (flags & (FlagCapture | FlagPawn)) ? 0 : FHalfMoves + 1;

    const int moving = FPiece[from];
    if (FPiece[to] != NoPiece)
        RemovePiece(to);
    RemovePiece(from);
    PutPiece(to, side, (flags & FlagPromotion) ? MovePromotion(m) : moving);
    if (flags & FlagEnPassant)
        RemovePiece(side == Light ? to + 8 : to - 8);
    FSide = opponent;
    FOpponent = side;

    if (IsInCheck(side)) {
        UnmakeMove();
        return false;
    }
    return true;
}

void TEngineCore::UnmakeMove()
{
    const int side = FOpponent, opponent = FSide; // the side that moved
    FSide = side;
    FOpponent = opponent;
    const int p = --FPly;
    const TUndo& u = FUndo[p];
    const TMove m = u.move;
    const int from = MoveFrom(m), to = MoveTo(m), flags = MoveFlags(m);
    const int moved = (flags & FlagPromotion) ? int(Pawn) : int(FPiece[to]);

    // Plain board updates: the placement sums come back from the undo record.
    auto clear = [this](int sq) {
        FPieces[FColour[sq]][FPiece[sq]] &= ~Bit(sq);
        FOccupied[FColour[sq]] &= ~Bit(sq);
        FColour[sq] = NoColour;
        FPiece[sq] = NoPiece;
    };
    auto put = [this](int sq, int colour, int piece) {
        FColour[sq] = std::uint8_t(colour);
        FPiece[sq] = std::uint8_t(piece);
        FPieces[colour][piece] |= Bit(sq);
        FOccupied[colour] |= Bit(sq);
    };
    clear(to);
    put(from, side, moved);
    if (u.captured != NoPiece)
        put(to, opponent, u.captured);
    if (flags & FlagCastle) {
        const TCastleRook rook = CastleRook(to);
        clear(rook.to);
        put(rook.from, side, Rook);
    }
    if (flags & FlagEnPassant)
        put(side == Light ? to + 8 : to - 8, opponent, Pawn);
    FCastling = u.castling;
    FEpSquare = u.epSquare;
    FHalfMoves = u.halfMoves;
    FPlacement[Light] = u.placement[Light];
    FPlacement[Dark] = u.placement[Dark];
}

} // namespace dorvalex::engine
