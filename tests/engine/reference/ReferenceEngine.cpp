/*
 * Searches chess positions with negamax alpha-beta over a mailbox board. LoadPosition fills the
 * board; Think then builds the evaluation tables for it and deepens one ply at a time, with
 * AlphaBeta handing over to Quiescence at depth zero. Nodes generate moves onto one shared stack,
 * where FPly selects the slice in use, and MakeMove refuses those that leave the king attacked. A
 * successful MakeMove must be paired with UnmakeMove before the next sibling is tried. Perft walks
 * the same tree to count moves. Squares run from a8 = 0 to h1 = 63 inside, but from 1 to 64 in the
 * moves handed out.
 */
#include "ReferenceEngine.h"

#include <algorithm>
#include <cstring>

namespace dorvalex::engine::reference {

namespace {

// The colours differ in the lowest bit, so colour ^ 1 is the other side. Empty lies outside both
// the colours and the piece kinds and marks a vacant square in FColour and FPiece alike.
enum
{
    Light = 0,
    Dark = 1,
    Empty = 6
};
// These values index the tables and the "?nbrq" promotion letters, and loops run from Knight to
// Queen, so the order matters.
enum
{
    Pawn = 0,
    Knight = 1,
    Bishop = 2,
    Rook = 3,
    Queen = 4,
    King = 5
};
// Bits that combine; the generators pass the sums as plain numbers: 17 is a pawn capture, 24 a
// pawn's double step and 21 an en passant capture.
enum
{
    FlagCapture = 1,
    FlagCastle = 2,
    FlagEnPassant = 4,
    FlagDouble = 8,
    FlagPawn = 16,
    FlagPromotion = 32
};

// Opens the search window. Mate is scored as ply minus this, so being mated at ply 3 is -9997,
// better than -9999 at ply 1.
constexpr int Infinity = 10000;
constexpr int PieceValue[6] = {100, 300, 300, 500, 900, 0};

// Placement tables, rank 8 first, as seen from White.
constexpr int PawnTable[64] = {0, 0, 0, 0, 0, 0, 0, 0, 5, 10, 15, 20, 20, 15, 10, 5, 4, 8, 12, 16, 16, 12, 8,
    4, 3, 6, 9, 12, 12, 9, 6, 3, 2, 4, 6, 8, 8, 6, 4, 2, 1, 2, 3, 4, 4, 3, 2, 1, 0, 0, 0, -20, -20, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0};
// Bonus for pawns on the f, g and h files: 20 at home, 10 after one step, 5 after two. The next
// table does the same for a to c.
constexpr int KingSideShelter[64]
    = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 5, 5, 5, 0, 0, 0, 0, 0, 10, 10, 10, 0, 0, 0, 0, 0, 20, 20, 20, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr int QueenSideShelter[64]
    = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 5,
        5, 0, 0, 0, 0, 0, 10, 10, 10, 0, 0, 0, 0, 0, 20, 20, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr int MinorTable[64] = {-10, -10, -10, -10, -10, -10, -10, -10, -10, 0, 0, 0, 0, 0, 0, -10, -10, 0, 5,
    5, 5, 5, 0, -10, -10, 0, 5, 10, 10, 5, 0, -10, -10, 0, 5, 10, 10, 5, 0, -10, -10, 0, 5, 5, 5, 5, 0, -10,
    -10, 0, 0, 0, 0, 0, 0, -10, -20, -20, -20, -20, -20, -20, -20, -20};
constexpr int KingMiddleTable[64] = {-40, -40, -40, -40, -40, -40, -40, -40, -40, -40, -40, -40, -40, -40,
    -40, -40, -40, -40, -40, -40, -40, -40, -40, -40, -40, -40, -40, -40, -40, -40, -40, -40, -40, -40, -40,
    -40, -40, -40, -40, -40, -40, -40, -40, -40, -40, -40, -40, -40, -20, -20, -20, -20, -20, -20, -20, -20,
    -10, 0, 10, -20, 0, -20, 10, 0};
constexpr int KingEndTable[64] = {-5, -5, -5, -5, -5, -5, -5, -5, -5, 0, 0, 0, 0, 0, 0, -5, -5, 0, 5, 5, 5, 5,
    0, -5, -5, 0, 5, 10, 10, 5, 0, -5, -5, 0, 5, 10, 10, 5, 0, -5, -5, 0, 5, 5, 5, 5, 0, -5, -5, 0, 0, 0, 0,
    0, 0, -5, -5, -5, -5, -5, -5, -5, -5, -5};

int FileOf(int sq)
{
    return sq & 7;
}
int RowOf(int sq)
{
    return sq >> 3;
}
// Flips the rank and keeps the file, e1 (60) to e8 (4), so tables written from White's side also
// serve Black.
int Mirror(int sq)
{
    return sq ^ 56;
}

} // namespace

TReferenceEngine::TReferenceEngine()
{
    std::memset(FSquareValue, 0, sizeof FSquareValue);
    std::fill(std::begin(FColour), std::end(FColour), Empty);
    std::fill(std::begin(FPiece), std::end(FPiece), Empty);
    FSide = Light;
    FOpponent = Dark;
    FCastling = 0;
    FEpSquare = -1;
    FHalfMoves = 0;
    FPly = 0;
    std::fill(std::begin(FMoves), std::end(FMoves), TMoveEntry {});
    std::memset(FPlyFirst, 0, sizeof FPlyFirst);
    std::memset(FPlyEnd, 0, sizeof FPlyEnd);
    std::memset(FHistoryScore, 0, sizeof FHistoryScore);
    std::fill(std::begin(FUndo), std::end(FUndo), TUndo {});
    std::memset(FLine, 0, sizeof FLine);
    std::memset(FLineLength, 0, sizeof FLineLength);

    for (int i = 0; i < 120; ++i)
        FMailbox[i] = -1;
    for (int sq = 0; sq < 64; ++sq) {
        // The board sits inside a 10 by 12 grid whose border cells hold -1, so a step over an edge
        // is caught by one lookup. a8 maps to 21 and h1 to 98. With knight steps of up to 21,
        // indices stay between 0 and 119, which is why two border rows are needed above and below.
        FMailboxIndex[sq] = 21 + 10 * RowOf(sq) + FileOf(sq);
        FMailbox[FMailboxIndex[sq]] = sq;
    }
    const bool slides[6] = {false, false, true, true, true, false};
    const int dirCount[6] = {0, 8, 4, 4, 8, 8};
    // Steps in the grid: 10 is one rank, 1 is one file. The zeros are filler beyond dirCount.
    // Pawns have no directions because their moves are coded separately.
    const int directions[6][8]
        = {{0, 0, 0, 0, 0, 0, 0, 0}, {-21, -19, -12, -8, 8, 12, 19, 21}, {-11, -9, 9, 11, 0, 0, 0, 0},
            {-10, -1, 1, 10, 0, 0, 0, 0}, {-11, -10, -9, -1, 1, 9, 10, 11}, {-11, -10, -9, -1, 1, 9, 10, 11}};
    for (int k = 0; k < 6; ++k) {
        FSlides[k] = slides[k];
        FDirCount[k] = dirCount[k];
        for (int d = 0; d < 8; ++d)
            FDirections[k][d] = directions[k][d];
    }
    for (int sq = 0; sq < 64; ++sq)
        FCastleKeep[sq] = 15;
    // A mask holds the rights that survive a move from or to its square. Bits 1 and 2 are White's
    // short and long castling, 4 and 8 Black's. a8 drops 8 (15 - 8 = 7), while e1 drops both White
    // bits (12).
    FCastleKeep[0] = 7;
    FCastleKeep[4] = 3;
    FCastleKeep[7] = 11;
    FCastleKeep[56] = 13;
    FCastleKeep[60] = 12;
    FCastleKeep[63] = 14;
}

// --- Position ---------------------------------------------------------------------------

void TReferenceEngine::LoadPosition(
    const char* placement64, bool whiteToMove, unsigned castlingBits, int enPassant)
{
    for (int i = 0; i < 64; ++i) {
        const char c = placement64[i];
        int piece = Empty;
        // Letters are lowered for the match; the original case then gives the colour. Characters
        // other than the six piece letters leave the square empty.
        switch (c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) {
        case 'p':
            piece = Pawn;
            break;
        case 'n':
            piece = Knight;
            break;
        case 'b':
            piece = Bishop;
            break;
        case 'r':
            piece = Rook;
            break;
        case 'q':
            piece = Queen;
            break;
        case 'k':
            piece = King;
            break;
        default:
            break;
        }
        FPiece[i] = piece;
        FColour[i] = piece == Empty ? Empty : (c >= 'a' ? Dark : Light);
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

    // An en passant square must be one the opponent's pawn just passed over: empty, on the
    // right rank, with that pawn in front of it. Anything else would corrupt the board.
    FEpSquare = -1;
    // The argument counts from 1, and values outside 1 to 64 mean no square. With White to move,
    // 20 becomes 19 (d6), which is kept if it is empty and a black pawn stands on 27 (d5).
    if (enPassant >= 1 && enPassant <= 64) {
        const int e = enPassant - 1;
        if (FColour[e] == Empty) {
            if (FSide == Light && RowOf(e) == 2 && holds(e + 8, Dark, Pawn))
                FEpSquare = e;
            if (FSide == Dark && RowOf(e) == 5 && holds(e - 8, Light, Pawn))
                FEpSquare = e;
        }
    }
    FHalfMoves = 0;
    FPly = 0;
    FPlyFirst[0] = 0;
}

// --- Move generation --------------------------------------------------------------------

void TReferenceEngine::AddMove(int from, int to, int flags)
{
    // A pawn reaching its last rank is split into four promotions, so callers need no special
    // case.
    if ((flags & FlagPawn) && ((FSide == Light && to <= 7) || (FSide == Dark && to >= 56))) {
        AddPromotions(from, to, flags);
        return;
    }
    const int p = FPly;
    // A full stack drops the move and raises FStackFull; the search then discards the partial list
    // and treats the node as a leaf.
    if (FPlyEnd[p] >= MoveStackSize) {
        FStackFull = true;
        return;
    }
    TMoveEntry& e = FMoves[FPlyEnd[p]++];
    e.move = {std::uint8_t(from), std::uint8_t(to), 0, std::uint8_t(flags)};
    // Captures rank by victim first, then by the cheaper attacker: pawn takes queen scores
    // 1000040, queen takes pawn 999996. On an en passant target FPiece is Empty (6), which gives
    // 1000060.
    if (flags & FlagCapture)
        e.score = 1000000 + 10 * FPiece[to] - FPiece[from];
    else
        e.score = FHistoryScore[from][to];
}

void TReferenceEngine::AddPromotions(int from, int to, int flags)
{
    const int p = FPly;
    for (int k = Knight; k <= Queen; ++k) {
        if (FPlyEnd[p] >= MoveStackSize) {
            FStackFull = true;
            return;
        }
        // The queen scores 1000040 and the knight 1000010, so PickMove tries the queen first.
        TMoveEntry& e = FMoves[FPlyEnd[p]++];
        e.move = {std::uint8_t(from), std::uint8_t(to), std::uint8_t(k), std::uint8_t(flags + FlagPromotion)};
        e.score = 1000000 + 10 * k;
    }
}

// Writes the moves of the side to move into the slice from FPlyFirst[p] to FPlyEnd[p]. They are
// pseudo-legal: a king left in check, or a castling path that is blocked or attacked, is found
// later by MakeMove.
void TReferenceEngine::GenerateMoves()
{
    const int p = FPly;
    FPlyEnd[p] = FPlyFirst[p];
    for (int i = 0; i < 64; ++i) {
        if (FColour[i] != FSide)
            continue;
        const int k = FPiece[i];
        if (k == Pawn) {
            if (FSide == Light) {
                if (RowOf(i) == 0) // a pawn on its last rank has nowhere to go
                    continue;
                // The file test stops a wrap round the edge: from a5 (24), 24 - 9 is 15, which is
                // h7.
                if (FileOf(i) != 0 && FColour[i - 9] == Dark)
                    AddMove(i, i - 9, 17);
                if (FileOf(i) != 7 && FColour[i - 7] == Dark)
                    AddMove(i, i - 7, 17);
                if (FColour[i - 8] == Empty) {
                    AddMove(i, i - 8, 16);
                    // Nested under the single step, so a pawn on its home rank cannot jump over a
                    // piece.
                    if (i >= 48 && FColour[i - 16] == Empty)
                        AddMove(i, i - 16, 24);
                }
            } else {
                if (RowOf(i) == 7)
                    continue;
                if (FileOf(i) != 0 && FColour[i + 7] == Light)
                    AddMove(i, i + 7, 17);
                if (FileOf(i) != 7 && FColour[i + 9] == Light)
                    AddMove(i, i + 9, 17);
                if (FColour[i + 8] == Empty) {
                    AddMove(i, i + 8, 16);
                    if (i <= 15 && FColour[i + 16] == Empty)
                        AddMove(i, i + 16, 24);
                }
            }
            continue;
        }
        for (int d = 0; d < FDirCount[k]; ++d) {
            int n = i;
            for (;;) {
                n = FMailbox[FMailboxIndex[n] + FDirections[k][d]];
                if (n == -1)
                    break;
                if (FColour[n] == Empty) {
                    AddMove(i, n, 0);
                    if (!FSlides[k])
                        break;
                    continue;
                }
                if (FColour[n] == FOpponent)
                    AddMove(i, n, 1);
                break;
            }
        }
    }
    if (FSide == Light) {
        // The right alone is enough to list castling; LoadPosition and the masks in MakeMove
        // guarantee that king and rook are still at home.
        if (FCastling & 1)
            AddMove(60, 62, 2);
        if (FCastling & 2)
            AddMove(60, 58, 2);
    } else {
        if (FCastling & 4)
            AddMove(4, 6, 2);
        if (FCastling & 8)
            AddMove(4, 2, 2);
    }
    const int e = FEpSquare;
    if (e != -1) {
        if (FSide == Light) {
            // Looks back from the target to the pawns that could take: for d6 (19) these are c5
            // (26) and e5 (28). The file tests again prevent a wrap.
            if (FileOf(e) != 0 && FColour[e + 7] == Light && FPiece[e + 7] == Pawn)
                AddMove(e + 7, e, 21);
            if (FileOf(e) != 7 && FColour[e + 9] == Light && FPiece[e + 9] == Pawn)
                AddMove(e + 9, e, 21);
        } else {
            if (FileOf(e) != 0 && FColour[e - 9] == Dark && FPiece[e - 9] == Pawn)
                AddMove(e - 9, e, 21);
            if (FileOf(e) != 7 && FColour[e - 7] == Dark && FPiece[e - 7] == Pawn)
                AddMove(e - 7, e, 21);
        }
    }
    // The child's slice starts where this one ends, so deeper nodes leave this node's remaining
    // moves untouched.
    FPlyFirst[p + 1] = FPlyEnd[p];
}

// The short list for Quiescence: captures, en passant, and pawn steps onto the last rank, since a
// promotion changes material as a capture does. It fills the stack slice in the same way as
// GenerateMoves.
void TReferenceEngine::GenerateCaptures()
{
    const int p = FPly;
    FPlyEnd[p] = FPlyFirst[p];
    for (int i = 0; i < 64; ++i) {
        if (FColour[i] != FSide)
            continue;
        const int k = FPiece[i];
        if (k == Pawn) {
            if (FSide == Light) {
                if (RowOf(i) == 0)
                    continue;
                if (FileOf(i) != 0 && FColour[i - 9] == Dark)
                    AddMove(i, i - 9, 17);
                if (FileOf(i) != 7 && FColour[i - 7] == Dark)
                    AddMove(i, i - 7, 17);
                // Row 0 was skipped above, so i <= 15 means a pawn one step from promotion.
                if (i <= 15 && FColour[i - 8] == Empty)
                    AddMove(i, i - 8, 16);
            } else {
                if (RowOf(i) == 7)
                    continue;
                if (FileOf(i) != 0 && FColour[i + 7] == Light)
                    AddMove(i, i + 7, 17);
                if (FileOf(i) != 7 && FColour[i + 9] == Light)
                    AddMove(i, i + 9, 17);
                if (i >= 48 && FColour[i + 8] == Empty)
                    AddMove(i, i + 8, 16);
            }
            continue;
        }
        for (int d = 0; d < FDirCount[k]; ++d) {
            int n = i;
            for (;;) {
                n = FMailbox[FMailboxIndex[n] + FDirections[k][d]];
                if (n == -1)
                    break;
                if (FColour[n] == Empty) {
                    if (!FSlides[k])
                        break;
                    continue;
                }
                if (FColour[n] == FOpponent)
                    AddMove(i, n, 1);
                break;
            }
        }
    }
    const int e = FEpSquare;
    if (e != -1) {
        if (FSide == Light) {
            if (FileOf(e) != 0 && FColour[e + 7] == Light && FPiece[e + 7] == Pawn)
                AddMove(e + 7, e, 21);
            if (FileOf(e) != 7 && FColour[e + 9] == Light && FPiece[e + 9] == Pawn)
                AddMove(e + 9, e, 21);
        } else {
            if (FileOf(e) != 0 && FColour[e - 9] == Dark && FPiece[e - 9] == Pawn)
                AddMove(e - 9, e, 21);
            if (FileOf(e) != 7 && FColour[e - 7] == Dark && FPiece[e - 7] == Pawn)
                AddMove(e - 7, e, 21);
        }
    }
    FPlyFirst[p + 1] = FPlyEnd[p];
}

// --- Making and taking back moves --------------------------------------------------------

bool TReferenceEngine::MakeMove(TMove m)
{
    const int from = m.from, to = m.to, flags = m.flags;
    const int p = FPly;
    // The castling tests come before any change to the board, so returning false here needs no
    // undo.
    if (flags & FlagCastle) {
        if (IsInCheck(FSide))
            return false;
        auto vacant = [this](int sq) { return FColour[sq] == Empty; };
        auto safe = [this](int sq) { return !IsAttacked(sq, FOpponent); };
        int rookFrom = -1, rookTo = -1;
        switch (to) {
        case 62:
            if (!vacant(61) || !vacant(62) || !safe(61) || !safe(62))
                return false;
            rookFrom = 63, rookTo = 61;
            break;
        case 58:
            // b1 (57) must be vacant for the rook but may be attacked, because the king does not
            // cross it.
            if (!vacant(57) || !vacant(58) || !vacant(59) || !safe(58) || !safe(59))
                return false;
            rookFrom = 56, rookTo = 59;
            break;
        case 6:
            if (!vacant(5) || !vacant(6) || !safe(5) || !safe(6))
                return false;
            rookFrom = 7, rookTo = 5;
            break;
        case 2:
            if (!vacant(1) || !vacant(2) || !vacant(3) || !safe(2) || !safe(3))
                return false;
            rookFrom = 0, rookTo = 3;
            break;
        default:
            return false;
        }
        // Moves the rook alone; the king goes through the common code below.
        FColour[rookTo] = FSide;
        FPiece[rookTo] = Rook;
        FColour[rookFrom] = Empty;
        FPiece[rookFrom] = Empty;
    }
    // Saved before the state below is overwritten. For an en passant capture the target is vacant,
    // so the saved piece is Empty and the victim is restored separately.
    FUndo[p] = {m, FPiece[to], FCastling, FEpSquare, FHalfMoves};
    FPly = p + 1;
    // The target square counts too, since a rook may be captured at home: Rh1xh8 applies 14 & 11 =
    // 10, leaving the two long castlings.
    FCastling = FCastling & FCastleKeep[from] & FCastleKeep[to];
    // Records the square passed over: after e2e4 the target is 36 and the en passant square 44,
    // which is e3.
    if (flags & FlagDouble)
        FEpSquare = FSide == Light ? to + 8 : to - 8;
    else
        FEpSquare = -1;
    if (flags & (FlagCapture | FlagPawn))
        FHalfMoves = 0;
    else
        ++FHalfMoves;
    FColour[to] = FSide;
    FPiece[to] = (flags & FlagPromotion) ? m.promotion : FPiece[from];
    FColour[from] = Empty;
    FPiece[from] = Empty;
    if (flags & FlagEnPassant) {
        const int victim = FSide == Light ? to + 8 : to - 8;
        FColour[victim] = Empty;
        FPiece[victim] = Empty;
    }
    std::swap(FSide, FOpponent);
    // The sides are already swapped, so FOpponent is the one that moved. A refused move is taken
    // back here; a caller that gets false must not call UnmakeMove.
    if (IsInCheck(FOpponent)) {
        UnmakeMove();
        return false;
    }
    return true;
}

void TReferenceEngine::UnmakeMove()
{
    // The swap comes first so that FSide is again the mover in the lines that follow.
    std::swap(FSide, FOpponent);
    --FPly;
    const TUndo& u = FUndo[FPly];
    FCastling = u.castling;
    FEpSquare = u.epSquare;
    FHalfMoves = u.halfMoves;
    const int from = u.move.from, to = u.move.to, flags = u.move.flags;
    FColour[from] = FSide;
    // A promoted piece turns back into the pawn it was; other pieces are read from the target
    // before it is cleared.
    FPiece[from] = (flags & FlagPromotion) ? Pawn : FPiece[to];
    if (u.captured == Empty) {
        FColour[to] = Empty;
        FPiece[to] = Empty;
    } else {
        FColour[to] = FOpponent;
        FPiece[to] = u.captured;
    }
    if (flags & FlagCastle) {
        int rookFrom = -1, rookTo = -1;
        switch (to) {
        case 62:
            rookFrom = 61, rookTo = 63;
            break;
        case 58:
            rookFrom = 59, rookTo = 56;
            break;
        case 6:
            rookFrom = 5, rookTo = 7;
            break;
        case 2:
            rookFrom = 3, rookTo = 0;
            break;
        default:
            break;
        }
        if (rookFrom >= 0) {
            FColour[rookTo] = FSide;
            FPiece[rookTo] = Rook;
            FColour[rookFrom] = Empty;
            FPiece[rookFrom] = Empty;
        }
    }
    if (flags & FlagEnPassant) {
        const int victim = FSide == Light ? to + 8 : to - 8;
        FColour[victim] = FOpponent;
        FPiece[victim] = Pawn;
    }
}

// --- Attacks -----------------------------------------------------------------------------

bool TReferenceEngine::IsInCheck(int colour) const
{
    for (int i = 0; i < 64; ++i)
        if (FColour[i] == colour && FPiece[i] == King)
            return IsAttacked(i, colour ^ 1);
    // A side without a king is never in check, so no move of its is refused for that reason.
    return false;
}

// Walks outward from the pieces of the given colour until one reaches sq. Pawns count for their
// two diagonals even when sq is empty, which the castling test relies on.
bool TReferenceEngine::IsAttacked(int sq, int colour) const
{
    for (int i = 0; i < 64; ++i) {
        if (FColour[i] != colour)
            continue;
        const int k = FPiece[i];
        if (k == Pawn) {
            if (colour == Light) {
                if (FileOf(i) != 0 && i - 9 == sq)
                    return true;
                if (FileOf(i) != 7 && i - 7 == sq)
                    return true;
            } else {
                if (FileOf(i) != 0 && i + 7 == sq)
                    return true;
                if (FileOf(i) != 7 && i + 9 == sq)
                    return true;
            }
            continue;
        }
        for (int d = 0; d < FDirCount[k]; ++d) {
            int n = i;
            for (;;) {
                n = FMailbox[FMailboxIndex[n] + FDirections[k][d]];
                if (n == -1)
                    break;
                // The target is compared before the blocker test, so an occupied sq still counts
                // as attacked.
                if (n == sq)
                    return true;
                if (FColour[n] != Empty || !FSlides[k])
                    break;
            }
        }
    }
    return false;
}

// --- Evaluation --------------------------------------------------------------------------

void TReferenceEngine::PrepareTables()
{
    std::memset(FSquareValue, 0, sizeof FSquareValue);
    for (int s = 0; s < 64; ++s) {
        FSquareValue[Light][Pawn][s] = PawnTable[s] + 100;
        FSquareValue[Light][Knight][s] = MinorTable[s] + 300;
        FSquareValue[Light][Bishop][s] = MinorTable[s] + 300;
        FSquareValue[Light][Rook][s] = 500;
        FSquareValue[Light][Queen][s] = 900;
        FSquareValue[Dark][Pawn][s] = PawnTable[Mirror(s)] + 100;
        FSquareValue[Dark][Knight][s] = MinorTable[Mirror(s)] + 300;
        FSquareValue[Dark][Bishop][s] = MinorTable[Mirror(s)] + 300;
        FSquareValue[Dark][Rook][s] = 500;
        FSquareValue[Dark][Queen][s] = 900;
    }
    for (int colour = Light; colour <= Dark; ++colour) {
        int material = 0; // the opponent's pieces other than pawns and king
        int kingFile = 4; // a colour without a king is treated as one on the e-file: no shelter
        bool kingFound = false;
        for (int s = 0; s < 64; ++s) {
            if (FColour[s] == (colour ^ 1) && FPiece[s] >= Knight && FPiece[s] <= Queen)
                material += PieceValue[FPiece[s]];
            if (!kingFound && FColour[s] == colour && FPiece[s] == King) {
                kingFile = FileOf(s);
                kingFound = true;
            }
        }
        for (int s = 0; s < 64; ++s) {
            const int t = colour == Light ? s : Mirror(s);
            // The opponent's pieces decide the phase. Queen and rook make exactly 1400 and count
            // as an endgame; adding a knight gives 1700 and selects the middlegame king table and
            // pawn shelter. Kings on the d or e file get no shelter bonus.
            if (material > 1400) {
                FSquareValue[colour][King][s] = KingMiddleTable[t];
                if (kingFile >= 5)
                    FSquareValue[colour][Pawn][s] += KingSideShelter[t];
                if (kingFile <= 2)
                    FSquareValue[colour][Pawn][s] += QueenSideShelter[t];
            } else {
                FSquareValue[colour][King][s] = KingEndTable[t];
            }
        }
    }
}

int TReferenceEngine::Evaluate() const
{
    int score[2] = {0, 0};
    // Files are shifted by one, so columns 0 and 9 stay zero and the neighbour tests for the a and
    // h files need no bounds check.
    int pawns[2][10] = {};
    for (int s = 0; s < 64; ++s) {
        const int c = FColour[s];
        if (c == Empty)
            continue;
        score[c] += FSquareValue[c][FPiece[s]][s];
        if (FPiece[s] == Pawn)
            ++pawns[c][FileOf(s) + 1];
    }
    for (int s = 0; s < 64; ++s) {
        const int c = FColour[s];
        if (c == Empty)
            continue;
        const int o = c ^ 1;
        const int f = FileOf(s) + 1;
        if (FPiece[s] == Pawn) {
            if (pawns[c][f] > 1)
                score[c] -= 5;
            // No friendly pawn on either neighbouring file costs 20, and 10 more when the pawn's
            // own file has no enemy pawn.
            if (pawns[c][f - 1] == 0 && pawns[c][f + 1] == 0) {
                score[c] -= 20;
                if (pawns[o][f] == 0)
                    score[c] -= 10;
            }
            // A pawn counts as passed when the enemy has no pawn on its file or the two beside it,
            // whatever the rank. A white pawn on e4 is worth 108 and gains another 216.
            if (pawns[o][f - 1] == 0 && pawns[o][f] == 0 && pawns[o][f + 1] == 0)
                score[c] += 2 * FSquareValue[c][Pawn][s];
        } else if (FPiece[s] == Rook) {
            if (pawns[c][f] == 0) {
                score[c] += 10;
                if (pawns[o][f] == 0)
                    score[c] += 5;
            }
        }
    }
    // Seen from the side to move, as the sign changes in the search require.
    return score[FSide] - score[FOpponent];
}

// --- Search ------------------------------------------------------------------------------

void TReferenceEngine::Think(int searchDepth)
{
    const int depth = std::clamp(searchDepth, 1, 8);
    FHalfMoves = 0;
    FPly = 0;
    FPlyFirst[0] = 0;
    // Must precede the search, because Evaluate reads these tables. They are built from the root
    // position and stay fixed while kings move in the tree.
    PrepareTables();
    std::memset(FHistoryScore, 0, sizeof FHistoryScore);
    FNodes = 0;
    FScore = 0;
    for (int d = 1; d <= depth; ++d) {
        if (StopRequested())
            break;
        // Makes the new iteration try the previous one's best line first, which gives earlier
        // cutoffs.
        FFollowLine = true;
        const int score = AlphaBeta(-Infinity, Infinity, d);
        // A stopped iteration returns an unfinished score, so FScore keeps the last completed one.
        if (StopRequested())
            break;
        FScore = score;
        if (FOnIteration) {
            const int length = FLineLength[0];
            for (int j = 0; j < length; ++j) {
                const TMove m = FLine[0][j];
                FPv[j] = {m.from + 1, m.to + 1, m.promotion ? "?nbrq"[m.promotion] : char(0)};
            }
            FOnIteration(SearchInfo {d, score, FNodes, FPv, length});
        }
    }
}

// The child's score is negated and its window passed as (-beta, -alpha), so one routine serves
// both sides. A score of beta or more ends the node; one above alpha becomes the new bound and
// extends the best line.
int TReferenceEngine::AlphaBeta(int alpha, int beta, int depth)
{
    ++FNodes;
    const int p = FPly;
    if (StopRequested())
        return 0;
    if (depth == 0)
        return Quiescence(alpha, beta);
    // A length equal to the ply means an empty line, so a leaf leaves nothing stale for its parent
    // to copy.
    FLineLength[p] = p;
    if (p >= MaxPly - 1) // no room for another ply: a leaf
        return Evaluate();
    const bool inCheck = IsInCheck(FSide);
    // Checks are searched one ply deeper, so a node in check does not drop into Quiescence; the
    // MaxPly test above bounds the extension.
    if (inCheck)
        ++depth;
    FStackFull = false;
    GenerateMoves();
    if (FStackFull) // the moves do not fit on the stack: a leaf
        return Evaluate();
    if (FFollowLine)
        BoostLineMove();
    bool anyLegal = false;
    const int first = FPlyFirst[p], end = FPlyEnd[p];
    for (int i = first; i < end; ++i) {
        if (StopRequested())
            break;
        PickMove(i);
        const TMove m = FMoves[i].move;
        if (!MakeMove(m))
            continue;
        anyLegal = true;
        const int x = -AlphaBeta(-beta, -alpha, depth - 1);
        UnmakeMove();
        if (x > alpha) {
            // Wrapping addition: the counter may grow past 2^31 in a very long search.
            FHistoryScore[m.from][m.to]
                = std::int32_t(std::uint32_t(FHistoryScore[m.from][m.to]) + std::uint32_t(depth));
            if (x >= beta)
                return beta;
            alpha = x;
            UpdateLine(p, m);
        }
    }
    // Legality is known only after the moves have been tried. With none, a check means mate, with
    // quicker mates scoring lower, and no check means stalemate.
    if (!anyLegal)
        return inCheck ? p - Infinity : 0;
    // Placed after the loop so that mate takes precedence over the draw. The count starts at zero
    // in Think, so moves played before the search are not included.
    if (FHalfMoves > 100)
        return 0;
    return alpha;
}

int TReferenceEngine::Quiescence(int alpha, int beta)
{
    ++FNodes;
    const int p = FPly;
    FLineLength[p] = p;
    if (p >= MaxPly - 1)
        return Evaluate();
    const bool inCheck = IsInCheck(FSide);
    FStackFull = false;
    // In check, standing still is no option, so the evaluation is not used as a lower bound and
    // all replies are tried.
    if (inCheck) {
        GenerateMoves();
    } else {
        const int x = Evaluate();
        if (x >= beta)
            return beta;
        if (x > alpha)
            alpha = x;
        GenerateCaptures();
    }
    if (FStackFull)
        return Evaluate();
    if (FFollowLine)
        BoostLineMove();
    bool anyLegal = false;
    const int first = FPlyFirst[p], end = FPlyEnd[p];
    for (int i = first; i < end; ++i) {
        PickMove(i);
        const TMove m = FMoves[i].move;
        if (!MakeMove(m))
            continue;
        anyLegal = true;
        const int x = -Quiescence(-beta, -alpha);
        UnmakeMove();
        if (x > alpha) {
            if (x >= beta)
                return beta;
            alpha = x;
            UpdateLine(p, m);
        }
    }
    // Without check, an empty capture list says nothing about mate or stalemate, so alpha stands.
    if (!anyLegal && inCheck)
        return p - Infinity;
    return alpha;
}

// Puts m in front of the child's line. With p = 2 and a child length of 5, slot 2 takes m, slots 3
// and 4 are copied from row 3, and the length becomes 5.
void TReferenceEngine::UpdateLine(int p, TMove m)
{
    FLine[p][p] = m;
    for (int j = p + 1; j < FLineLength[p + 1]; ++j)
        FLine[p][j] = FLine[p + 1][j];
    FLineLength[p] = FLineLength[p + 1];
}

void TReferenceEngine::BoostLineMove()
{
    const int p = FPly;
    // Cleared first and set again on a match, so once a node lacks the expected move the old line
    // is abandoned. The bonus of 10000000 lifts the move above the captures.
    FFollowLine = false;
    const TMove target = FLine[0][p];
    for (int i = FPlyFirst[p]; i < FPlyEnd[p]; ++i) {
        if (FMoves[i].move.from == target.from && FMoves[i].move.to == target.to) {
            FFollowLine = true;
            FMoves[i].score += 10000000;
            return;
        }
    }
}

// One step of a selection sort, done per move so that a cutoff saves sorting the rest. If the
// remaining scores are negative, as a wrapped history counter can be, the move at i stays; on a
// tie the earlier one wins.
void TReferenceEngine::PickMove(int i)
{
    const int p = FPly;
    int best = -1, bestIndex = i;
    for (int j = i; j < FPlyEnd[p]; ++j) {
        if (FMoves[j].score > best) {
            best = FMoves[j].score;
            bestIndex = j;
        }
    }
    std::swap(FMoves[i], FMoves[bestIndex]);
}

EngineMove TReferenceEngine::BestMove() const
{
    // Until a search has filled it, the line holds zeros, which come out as square 1 to square 1.
    const TMove m = FLine[0][0];
    return {m.from + 1, m.to + 1, m.promotion >= 1 && m.promotion <= 4 ? "?nbrq"[m.promotion] : char(0)};
}

// --- Perft -------------------------------------------------------------------------------

std::uint64_t TReferenceEngine::Perft(int depth)
{
    FPly = 0;
    FPlyFirst[0] = 0;
    FStackFull = false;
    // Depths below 1 count as 1, and the upper limit keeps FPly inside the per-ply arrays.
    return PerftFromHere(std::clamp(depth, 1, MaxPly - 1));
}

std::uint64_t TReferenceEngine::PerftFromHere(int depth)
{
    GenerateMoves();
    const int p = FPly;
    std::uint64_t count = 0;
    for (int i = FPlyFirst[p]; i < FPlyEnd[p]; ++i) {
        if (!MakeMove(FMoves[i].move))
            continue;
        // Even at depth 1 the move has been made, since that is how its legality is tested. The
        // initial position gives 20 at depth 1 and 400 at depth 2.
        count += depth == 1 ? 1 : PerftFromHere(depth - 1);
        UnmakeMove();
    }
    return count;
}

} // namespace dorvalex::engine::reference
