#pragma once

// The engine's board: the position, kept twice (square by square and as sets of squares per
// colour and piece), the placement sums of the evaluation and the position's Zobrist key kept
// up to date move by move, the move routine and its reversal. Its state changes only through
// its own routines, and IsConsistent() checks after each of them, in debug builds, that the
// copies agree.

#include "Bitboards.h"
#include "CpuDispatch.h"
#include "EngineTypes.h"
#include "MoveRecord.h"
#include "SliderAttacks.h"
#include "Zobrist.h"

#include <cassert>
#include <cstdint>

namespace dorvalex::engine {

namespace test {
class TEngineProbe;
}

// What a move changed that its reversal cannot read off the board.
struct TUndo
{
    TMove move;
    std::int32_t captured; // piece code that stood on the destination, NoPiece when empty
    std::int32_t castling, epSquare, halfMoves;
    std::int32_t placement[2];
    std::uint64_t key;
};

// Castling rights that survive a move from or to each square.
inline constexpr std::int32_t CastleKeep[64] = {7, 15, 15, 15, 3, 15, 15, 11, //
    15, 15, 15, 15, 15, 15, 15, 15, //
    15, 15, 15, 15, 15, 15, 15, 15, //
    15, 15, 15, 15, 15, 15, 15, 15, //
    15, 15, 15, 15, 15, 15, 15, 15, //
    15, 15, 15, 15, 15, 15, 15, 15, //
    15, 15, 15, 15, 15, 15, 15, 15, //
    13, 15, 15, 15, 12, 15, 15, 14};

// Squares are numbered 0 (a8) to 63 (h1).
class TEngineBoard
{
public:
    static constexpr int MaxPly = 64;
    using TPieceSets = TBitboard[6];
    using TSquareValues = std::int32_t[2][6][64];

    TEngineBoard();

    // A castling right whose king or rook is not at home and an en passant square that no
    // pawn has just passed over are dropped.
    void LoadPosition(const char* placement64, bool whiteToMove, unsigned castlingBits, int enPassant);
    EnginePosition Position() const;
    // The position becomes the root of what follows: the moves that led to it are forgotten
    // and the fifty-move count starts again.
    void MakeRoot()
    {
        FPly = 0;
        FHalfMoves = 0;
    }

    // Material and placement of each piece by colour, piece and square: the placement sums
    // follow them from now on.
    void SetSquareValues(const TSquareValues& values);

    // --- The move routine ---
    // What a search node knows of the check on its side's king, so that the move routine can
    // refuse most illegal moves without making them.
    struct TCheckInfo
    {
        bool inCheck;
        TBitboard evasions; // squares a piece other than the king may go to: all when not in check
    };
    TCheckInfo CheckInfo() const;
    // Makes a pseudo-legal move; one that leaves the mover's king attacked is refused and
    // changes nothing.
    bool MakeMove(TMove m) { return MakeMoveFor(m, nullptr); }
    bool MakeMoveFor(TMove m, const TCheckInfo* check);
    // The same, built with the search's processor copies.
    DORVALEX_CPU_CLONES bool MakeSearchMove(TMove m, const TCheckInfo& check);
    // The board changes of a move that touches only its two squares, known to be legal.
    void MakePlainMove(TMove m);
    void UnmakeMove();
    // Passes the move to the opponent (the null move of null-move pruning); the side to move
    // must not be in check. Taken back by UnmakeNullMove only.
    void MakeNullMove();
    void UnmakeNullMove();

    // --- Attacks ---
    bool IsInCheck(int colour) const
    {
        const TBitboard kings = FPieces[colour][King];
        return kings && IsAttacked(LowestSquare(kings), colour ^ 1);
    }
    bool IsAttacked(int sq, int colour) const { return IsAttackedThrough(sq, colour, AllPieces()); }
    // The same with the sliding pieces' lines drawn through the given occupied squares.
    bool IsAttackedThrough(int sq, int colour, TBitboard occupied) const;
    TBitboard AttackersOf(int sq, int colour) const;

    // --- What stands where ---
    TPiece PieceOn(int sq) const { return FPiece[sq]; }
    TColour ColourOn(int sq) const { return FColour[sq]; }
    const TPiece* Mailbox() const { return FPiece; }
    const TPieceSets& Pieces(int colour) const { return FPieces[colour]; }
    TBitboard Occupied(int colour) const { return FOccupied[colour]; }
    TBitboard AllPieces() const { return FOccupied[Light] | FOccupied[Dark]; }
    int SideToMove() const { return FSide; }
    int Opponent() const { return FOpponent; }
    int Castling() const { return FCastling; }
    int EpSquare() const { return FEpSquare; } // -1: none
    int HalfMoves() const { return FHalfMoves; }
    int Ply() const { return FPly; } // moves made since the root
    const std::int32_t (&Placement() const)[2] { return FPlacement; }
    // The position's Zobrist key: pieces, side to move, castling rights, en passant file.
    std::uint64_t Key() const { return FKey; }
    // The same worked out from the board alone.
    std::uint64_t KeyFromScratch() const;
    std::int32_t SquareValue(int colour, int piece, int sq) const { return FSquareValue[colour][piece][sq]; }

    // Every copy of the board agrees: the square-by-square board with the sets of squares,
    // the occupied squares with the pieces, the placement sums with the pieces' values, the
    // key with the position.
    bool IsConsistent() const;

private:
    friend class test::TEngineProbe;

    DORVALEX_CPU_CLONES bool MakeSpecialMove(TMove m, const TCheckInfo* check);
    DORVALEX_CPU_CLONES void UnmakeSpecialMove();
    // What every move changes: its two squares, the rights, the counts and the sums, with its
    // undo record; and back. Special: the piece placed may be a promotion's.
    template<bool Special>
    DORVALEX_FORCE_INLINE void ChangeSquares(TMove m);
    template<bool Special>
    DORVALEX_FORCE_INLINE void RestoreSquares(const TUndo& u);
    // Whether a move from this square left the mover's king attacked. answered: a piece other
    // than the king went onto the check's evasion squares, so only a line opened through the
    // square left can reach the king.
    DORVALEX_FORCE_INLINE bool KingExposed(int from, bool answered) const;
    void PutPiece(int sq, int colour, int piece);
    void RemovePiece(int sq);

    // Square by square.
    TColour FColour[64];
    TPiece FPiece[64];
    std::int32_t FSide, FOpponent, FCastling, FEpSquare, FHalfMoves, FPly;
    TUndo FUndo[MaxPly];
    std::int32_t FSquareValue[2][6][64];
    // As sets of squares.
    TBitboard FPieces[2][6];
    TBitboard FOccupied[2];
    // Sum of FSquareValue over each colour's pieces.
    std::int32_t FPlacement[2];
    std::uint64_t FKey = 0;
};

inline bool TEngineBoard::IsAttackedThrough(int sq, int colour, TBitboard occupied) const
{
    const TBitboard(&pieces)[6] = FPieces[colour];
    if ((PawnAttackers[colour][sq] & pieces[Pawn]) || (KnightAttacks[sq] & pieces[Knight])
        || (KingAttacks[sq] & pieces[King]))
        return true;
    // A sliding piece on one of the square's lines attacks it when nothing stands between.
    TBitboard sliders = (LineMasks[Diagonals][sq] & (pieces[Bishop] | pieces[Queen]))
        | (LineMasks[Straights][sq] & (pieces[Rook] | pieces[Queen]));
    for (; sliders; sliders &= sliders - 1)
        if (!(Lines.between[sq][LowestSquare(sliders)] & occupied))
            return true;
    return false;
}

template<bool Special>
inline void TEngineBoard::ChangeSquares(TMove m)
{
    const int flags = MoveFlags(m);
    const int from = MoveFrom(m), to = MoveTo(m);
    const int side = FSide, opponent = FOpponent;
    const int moving = FPiece[from], captured = FPiece[to];
    const int placed = Special && (flags & FlagPromotion) ? MovePromotion(m) : moving;
    const TBitboard fromBit = Bit(from), toBit = Bit(to);
    const int p = FPly;
    TUndo& u = FUndo[p];
    u.move = m;
    u.captured = captured;
    u.castling = FCastling;
    u.epSquare = FEpSquare;
    u.halfMoves = FHalfMoves;
    u.placement[Light] = FPlacement[Light];
    u.placement[Dark] = FPlacement[Dark];
    u.key = FKey;
    FPly = p + 1;
    std::uint64_t key = FKey ^ Zobrist.side ^ Zobrist.castling[FCastling];
    if (FEpSquare >= 0)
        key ^= Zobrist.epFile[FEpSquare & 7];
    FCastling &= CastleKeep[from] & CastleKeep[to];
    FEpSquare = (flags & FlagDouble) ? (side == Light ? to + 8 : to - 8) : -1;
    FHalfMoves = (flags & (FlagCapture | FlagPawn)) ? 0 : FHalfMoves + 1;
    key ^= Zobrist.castling[FCastling] ^ Zobrist.piece[side][moving][from] ^ Zobrist.piece[side][placed][to];
    if (FEpSquare >= 0)
        key ^= Zobrist.epFile[FEpSquare & 7];
    if (captured != NoPiece) {
        FPieces[opponent][captured] ^= toBit;
        FOccupied[opponent] ^= toBit;
        FPlacement[opponent] -= FSquareValue[opponent][captured][to];
        key ^= Zobrist.piece[opponent][captured][to];
    }
    FKey = key;
    if (Special) {
        FPieces[side][moving] ^= fromBit;
        FPieces[side][placed] ^= toBit;
    } else {
        FPieces[side][moving] ^= fromBit | toBit;
    }
    FOccupied[side] ^= fromBit | toBit;
    FPlacement[side] += FSquareValue[side][placed][to] - FSquareValue[side][moving][from];
    FColour[to] = TColour(side);
    FPiece[to] = TPiece(placed);
    FColour[from] = NoColour;
    FPiece[from] = NoPiece;
    FSide = opponent;
    FOpponent = side;
}

template<bool Special>
inline void TEngineBoard::RestoreSquares(const TUndo& u)
{
    const TMove m = u.move;
    const int side = FOpponent, opponent = FSide; // the side that moved
    FSide = side;
    FOpponent = opponent;
    --FPly;
    const int from = MoveFrom(m), to = MoveTo(m);
    const int placed = FPiece[to];
    const int moving = Special && (MoveFlags(m) & FlagPromotion) ? int(Pawn) : placed;
    const int captured = u.captured;
    const TBitboard fromBit = Bit(from), toBit = Bit(to);
    if (Special) {
        FPieces[side][placed] ^= toBit;
        FPieces[side][moving] ^= fromBit;
    } else {
        FPieces[side][moving] ^= fromBit | toBit;
    }
    FOccupied[side] ^= fromBit | toBit;
    FColour[from] = TColour(side);
    FPiece[from] = TPiece(moving);
    if (captured != NoPiece) {
        FPieces[opponent][captured] ^= toBit;
        FOccupied[opponent] ^= toBit;
        FColour[to] = TColour(opponent);
        FPiece[to] = TPiece(captured);
    } else {
        FColour[to] = NoColour;
        FPiece[to] = NoPiece;
    }
    // The placement sums come back from the undo record.
    FCastling = u.castling;
    FEpSquare = u.epSquare;
    FHalfMoves = u.halfMoves;
    FPlacement[Light] = u.placement[Light];
    FPlacement[Dark] = u.placement[Dark];
    FKey = u.key;
}

inline bool TEngineBoard::KingExposed(int from, bool answered) const
{
    const int side = FOpponent, opponent = FSide; // the side that moved
    const TBitboard kings = FPieces[side][King];
    if (!kings)
        return false;
    const int king = LowestSquare(kings);
    if (!answered)
        return IsAttacked(king, opponent);
    // Any check is answered by now: only a sliding piece behind the square just left can
    // reach the king.
    const int direction = Lines.direction[king][from];
    if (direction < 0)
        return false;
    const TBitboard(&theirs)[6] = FPieces[opponent];
    const TBitboard sliders = theirs[Queen] | (IsDiagonal(direction) ? theirs[Bishop] : theirs[Rook]);
    return (Rays[direction][king] & sliders) && (RayAttacks(direction, king, AllPieces()) & sliders);
}

inline void TEngineBoard::MakePlainMove(TMove m)
{
    ChangeSquares<false>(m);
    assert(IsConsistent());
}

// The move routine for the moves that touch only their two squares; the others go to
// MakeSpecialMove.
inline bool TEngineBoard::MakeMoveFor(TMove m, const TCheckInfo* check)
{
    if (IsSpecialMove(m))
        return MakeSpecialMove(m, check);
    const int from = MoveFrom(m), to = MoveTo(m);
    const int moving = FPiece[from];
    // In check, a piece other than the king must take the checking piece or step between.
    if (check && moving != King && !(check->evasions & Bit(to)))
        return false;
    MakePlainMove(m);
    // KingExposed's test written out: through it the search's hot path takes 0.4 M more
    // instructions in the bench.
    const int side = FOpponent, opponent = FSide; // the side that moved
    const TBitboard kings = FPieces[side][King];
    if (!kings)
        return true;
    const int king = LowestSquare(kings);
    bool exposed;
    if (check && moving != King) {
        const int direction = Lines.direction[king][from];
        exposed = false;
        if (direction >= 0) {
            const TBitboard(&theirs)[6] = FPieces[opponent];
            const TBitboard sliders = theirs[Queen] | (IsDiagonal(direction) ? theirs[Bishop] : theirs[Rook]);
            exposed
                = (Rays[direction][king] & sliders) && (RayAttacks(direction, king, AllPieces()) & sliders);
        }
    } else {
        exposed = IsAttacked(king, opponent);
    }
    if (exposed) {
        UnmakeMove();
        return false;
    }
    return true;
}

inline void TEngineBoard::UnmakeMove()
{
    const TUndo& u = FUndo[FPly - 1];
    if (IsSpecialMove(u.move)) {
        UnmakeSpecialMove();
        return;
    }
    RestoreSquares<false>(u);
    assert(IsConsistent());
}

inline TBitboard TEngineBoard::AttackersOf(int sq, int colour) const
{
    const TBitboard(&pieces)[6] = FPieces[colour];
    TBitboard attackers = (PawnAttackers[colour][sq] & pieces[Pawn]) | (KnightAttacks[sq] & pieces[Knight])
        | (KingAttacks[sq] & pieces[King]);
    const TBitboard diagonal = pieces[Bishop] | pieces[Queen], straight = pieces[Rook] | pieces[Queen];
    const TBitboard all = AllPieces();
    if (LineMasks[Diagonals][sq] & diagonal)
        attackers |= BishopAttacks(sq, all) & diagonal;
    if (LineMasks[Straights][sq] & straight)
        attackers |= RookAttacks(sq, all) & straight;
    return attackers;
}

inline TEngineBoard::TCheckInfo TEngineBoard::CheckInfo() const
{
    const TBitboard kings = FPieces[FSide][King];
    if (!kings)
        return {false, ~TBitboard(0)};
    const int king = LowestSquare(kings);
    const TBitboard checkers = AttackersOf(king, FOpponent);
    if (!checkers)
        return {false, ~TBitboard(0)};
    if (checkers & (checkers - 1)) // a double check: only the king may move
        return {true, 0};
    const int checker = LowestSquare(checkers);
    return {true, Lines.between[king][checker] | checkers};
}

} // namespace dorvalex::engine
