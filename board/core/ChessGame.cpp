/*
 * Holds a chess game: a board of 64 letters, the state a move depends on, and a history with one
 * slot per half-move. The legality tests work on copies of the placement, so asking about a move
 * changes nothing. ExecuteMove checks a move, records it in the slot of the position it leaves,
 * changes the board, then records the new position before looking for mate, stalemate and draws;
 * its handlers run between these steps. GoToMove puts a recorded slot back on the board, and a
 * move played from there makes that line the game.
 */
#include "ChessGame.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace dorvalex {

namespace {

constexpr int kDiagonals[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
constexpr int kLines[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
constexpr int kKnightJumps[8][2] = {{1, 2}, {1, -2}, {-1, 2}, {-1, -2}, {2, 1}, {2, -1}, {-2, 1}, {-2, -1}};

// The blank counts as placeable. strchr also finds the closing '\0' of this list, so code that
// filters letters with it has to test for '\0' separately.
constexpr const char* kPlaceableLetters = " PNBRQKpnbrqk";

int HalfMoveIndex(int moveNumber, bool white)
{
    // One index per half-move: White's move 1 is 0, Black's move 1 is 1, Black's move 3 is 5. Even
    // indexes are White's turns.
    return (moveNumber - 1) * 2 + (white ? 0 : 1);
}

std::string Lowered(const std::string& text)
{
    std::string result = text;
    std::transform(result.begin(), result.end(), result.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

// Letter on a square of a 64-character placement; off the board reads as blank.
char At(const std::string& placement, Square sq)
{
    return sq == None ? ' ' : placement[sq - 1];
}

// The square of the pawn taken when a pawn lands on newSq, the en passant square, or None:
// what the move routine takes off, and the check test with it.
Square EnPassantVictim(char pawn, Square newSq, Square enPassant)
{
    if (newSq != enPassant || newSq == None)
        return None;
    // The victim stands one rank behind the landing square: a White pawn landing on D6 takes the
    // pawn on D5.
    if (pawn == 'P' && RankOf(newSq) == 6)
        return SquareOf(FileOf(newSq), 5);
    if (pawn == 'p' && RankOf(newSq) == 3)
        return SquareOf(FileOf(newSq), 4);
    return None;
}

constexpr bool OnBoard(Square sq)
{
    return sq >= A8 && sq <= H1;
}

} // namespace

TChessGame::TChessGame()
{
    std::memset(FBoard, ' ', sizeof FBoard);
    FBoard[65] = '\0';
    ResetGame();
}

// --- Position and game state -----------------------------------------------------------

std::string TChessGame::Position() const
{
    return std::string(FBoard + 1, 64);
}

// Places up to 64 letters, leaves a square blank for a letter that is not placeable, and stops at
// a '\0'. The board alone changes: the side to move, the castling rights and the history stay as
// they are.
void TChessGame::SetPosition(const std::string& text)
{
    StopThinking();
    std::memset(FBoard + 1, ' ', 64);
    const std::size_t count = std::min<std::size_t>(text.size(), 64);
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[i];
        if (c == '\0')
            break;
        if (std::strchr(kPlaceableLetters, c) != nullptr)
            FBoard[i + 1] = c;
    }
    const std::string lowered = Lowered(text);
    // The loop above may have placed letters of the word itself, such as the n of init; copying
    // all 64 squares replaces them.
    if (lowered == "init" || lowered == "newgame")
        std::memcpy(FBoard + 1, InitialPosition, 64);
    Repaint();
}

void TChessGame::SetWhiteToMove(bool value)
{
    StopThinking();
    FWhiteToMove = value;
}

void TChessGame::SetEnPassant(Square value)
{
    const bool rank6 = value >= A6 && value <= H6;
    const bool rank3 = value >= A3 && value <= H3;
    // Values off ranks 3 and 6 are ignored, None included, so the square is cleared through
    // ClearEnPassant instead.
    if (!rank6 && !rank3)
        return;
    StopThinking();
    FEnPassant = value;
}

void TChessGame::ClearEnPassant()
{
    StopThinking();
    FEnPassant = None;
}

void TChessGame::ResetGame()
{
    StopThinking();
    std::memcpy(FBoard + 1, InitialPosition, 64);
    FWhiteToMove = true;
    FCurrentMove = 1;
    FFirstMove = 1;
    FFirstWhite = true;
    FLastMove = 1;
    FLastWhite = true;
    FEnPassant = None;
    FCastlingAllowed = CastleSet::All();
    FEndedAt = -1;
    // The first slot describes the position the game starts from, as every last slot does.
    RecordCurrentSlot(None, None);
}

void TChessGame::NewGame()
{
    ResetGame();
    Repaint();
}

void TChessGame::NewGameFrom(const TPositionDepart& position)
{
    ResetGame();
    // ResetGame has just recorded the usual starting position in slot 0. Without this, a game set
    // up to start at a later move would keep that position in its history, where the repetition
    // walk would read it.
    FHistory.clear();
    std::memset(FBoard + 1, ' ', 64);
    for (std::size_t i = 0; i < 64 && i < position.Placement.size(); ++i)
        if (std::strchr(kPlaceableLetters, position.Placement[i]) != nullptr && position.Placement[i] != '\0')
            FBoard[i + 1] = position.Placement[i];
    FWhiteToMove = position.WhiteToMove;
    // A move number below 1 would give a negative history index.
    FCurrentMove = std::max(1, position.MoveNumber);
    FFirstMove = FCurrentMove;
    FFirstWhite = FWhiteToMove;
    FLastMove = FCurrentMove;
    FLastWhite = FWhiteToMove;
    FCastlingAllowed = position.Castling;
    FEnPassant = None;
    SetEnPassant(position.EnPassant);
    RecordCurrentSlot(None, None);
    Repaint();
}

TPositionDepart TChessGame::StartPosition() const
{
    TPositionDepart position;
    const MoveInfo debut = GetMoveInfo(FFirstMove, FFirstWhite);
    position.Placement = debut.Position;
    position.WhiteToMove = FFirstWhite;
    position.Castling = debut.Castling;
    position.EnPassant = debut.EnPassant;
    position.MoveNumber = FFirstMove;
    return position;
}

bool TChessGame::StartsFromSetUp() const
{
    return StartPosition() != PositionInitiale();
}

// --- Rules --------------------------------------------------------------------------------

bool TChessGame::IsLegalMove(Square oldSq, Square newSq) const
{
    if (oldSq < A8 || oldSq > H1 || newSq < A8 || newSq > H1)
        return false;
    // The cheap tests first: the repetition walk reads the whole history.
    const int mover = PieceColor(oldSq);
    // PieceColor is compared with 1 for White and 0 for Black. The second test refuses captures of
    // one's own pieces, and also a move to the starting square, which holds the mover itself.
    if (mover != (FWhiteToMove ? 1 : 0) || PieceColor(newSq) == mover)
        return false;
    if (EndedHere() || IsThreefoldRepetition())
        return false;
    return IsLegalIgnoringRepetition(oldSq, newSq);
}

// Tests the side, then the piece's way of moving, then that the mover's king is not left in check.
// It indexes the board without a range check: IsLegalMove checks both squares first, and the
// legal-move walk stays between A8 and H1.
bool TChessGame::IsLegalIgnoringRepetition(Square oldSq, Square newSq) const
{
    const int mover = PieceColor(oldSq);
    if (mover != (FWhiteToMove ? 1 : 0))
        return false;
    if (PieceColor(newSq) == mover)
        return false;

    bool movementOk = true;
    switch (std::tolower(static_cast<unsigned char>(FBoard[oldSq]))) {
    case 'p':
        movementOk = PawnMoveOk(oldSq, newSq);
        break;
    case 'n':
        movementOk = KnightMoveOk(oldSq, newSq);
        break;
    case 'b':
        movementOk = BishopMoveOk(oldSq, newSq);
        break;
    case 'r':
        movementOk = RookMoveOk(oldSq, newSq);
        break;
    case 'q':
        movementOk = QueenMoveOk(oldSq, newSq);
        break;
    case 'k':
        movementOk = KingMoveOk(oldSq, newSq);
        break;
    default:
        break; // a letter supplied by a promotion handler moves freely
    }
    if (!movementOk)
        return false;
    return !InCheckAfter(mover == 1, oldSq, newSq);
}

bool TChessGame::PawnMoveOk(Square oldSq, Square newSq) const
{
    if (!OnBoard(oldSq) || !OnBoard(newSq))
        return false;
    const int color = PieceColor(oldSq);
    if (color < 0)
        return false;
    const int forward = color == 1 ? 1 : -1;
    const int enemy = 1 - color;
    const int df = std::abs(FileOf(newSq) - FileOf(oldSq));

    if (RankOf(newSq) == RankOf(oldSq) + forward) {
        if (df == 0)
            return FBoard[newSq] == ' ';
        if (df == 1)
            return PieceColor(newSq) == enemy || newSq == FEnPassant;
        return false;
    }
    const int startRank = color == 1 ? 2 : 7;
    const int doubleRank = color == 1 ? 4 : 5;
    // Squares are numbered rank by rank, so the mean of E2 and E4 is E3, the square the pawn
    // passes over; a piece there blocks the double step.
    return RankOf(oldSq) == startRank && RankOf(newSq) == doubleRank && df == 0 && FBoard[newSq] == ' '
        && FBoard[(oldSq + newSq) / 2] == ' ';
}

bool TChessGame::KnightMoveOk(Square oldSq, Square newSq) const
{
    if (!OnBoard(oldSq) || !OnBoard(newSq))
        return false;
    const int df = std::abs(FileOf(newSq) - FileOf(oldSq));
    const int dr = std::abs(RankOf(newSq) - RankOf(oldSq));
    return (df == 1 && dr == 2) || (df == 2 && dr == 1);
}

bool TChessGame::SlideReaches(Square oldSq, Square newSq, const int (*steps)[2]) const
{
    if (!OnBoard(oldSq) || !OnBoard(newSq))
        return false;
    const int mover = PieceColor(oldSq);
    const int file = FileOf(oldSq);
    const int rank = RankOf(oldSq);
    for (int d = 0; d < 4; ++d) {
        for (int k = 1; k <= 7; ++k) {
            const Square sq = SquareOf(file + k * steps[d][0], rank + k * steps[d][1]);
            // The target is tested before the blocker, so a capture is reached but nothing behind
            // it: with an enemy on A4, a rook on A1 reaches A4 at k = 3, while A5 fails because
            // the walk stops there.
            if (sq == newSq && sq != None && PieceColor(sq) != mover)
                return true;
            if (FBoard[sq] != ' ')
                break;
        }
    }
    return false;
}

bool TChessGame::BishopMoveOk(Square oldSq, Square newSq) const
{
    return SlideReaches(oldSq, newSq, kDiagonals);
}

bool TChessGame::RookMoveOk(Square oldSq, Square newSq) const
{
    return SlideReaches(oldSq, newSq, kLines);
}

bool TChessGame::QueenMoveOk(Square oldSq, Square newSq) const
{
    return BishopMoveOk(oldSq, newSq) || RookMoveOk(oldSq, newSq);
}

bool TChessGame::KingMoveOk(Square oldSq, Square newSq) const
{
    if (!OnBoard(oldSq) || !OnBoard(newSq))
        return false;
    const int df = std::abs(FileOf(newSq) - FileOf(oldSq));
    const int dr = std::abs(RankOf(newSq) - RankOf(oldSq));
    // Staying in place would pass here, but IsLegalIgnoringRepetition has already refused a square
    // held by the mover's side.
    if (df <= 1 && dr <= 1)
        return true;

    struct Castling
    {
        Square from, to;
        CanStillCastle right;
        Square rookSq;
        char rook;
        Square mustBeEmpty[3];
        Square kingPath[3];
        bool white;
    };
    // The empty squares and the king's path differ: on the queen side B1 must be empty but may be
    // attacked, as the king crosses D1 and stops on C1. None fills the unused place on the king
    // side.
    static constexpr Castling kCastlings[4] = {
        {E1, G1, WhiteKingSide, H1, 'R', {F1, G1, None}, {E1, F1, G1}, true},
        {E1, C1, WhiteQueenSide, A1, 'R', {B1, C1, D1}, {E1, D1, C1}, true},
        {E8, G8, BlackKingSide, H8, 'r', {F8, G8, None}, {E8, F8, G8}, false},
        {E8, C8, BlackQueenSide, A8, 'r', {B8, C8, D8}, {E8, D8, C8}, false},
    };
    for (const Castling& c : kCastlings) {
        if (oldSq != c.from || newSq != c.to)
            continue;
        // The corner is checked as well as the right, because ExecuteMove withdraws rights by the
        // square a piece leaves: a rook captured at home leaves its right set.
        if (!FCastlingAllowed.Contains(c.right) || FBoard[c.rookSq] != c.rook)
            return false;
        for (Square sq : c.mustBeEmpty)
            if (sq != None && FBoard[sq] != ' ')
                return false;
        // The first square of the path is the king's own, which asks whether it is in check now; a
        // king may not castle out of check, through it or into it.
        for (Square sq : c.kingPath)
            if (InCheckAfter(c.white, c.from, sq))
                return false;
        return true;
    }
    return false;
}

bool TChessGame::InCheckAfter(bool whiteKing, Square oldSq, Square newSq) const
{
    return KingAttacked(PlacementAfter(oldSq, newSq), whiteKing);
}

// The placement once the piece on oldSq stands on newSq. An en passant capture also takes
// its victim off, as the move will; a castling rook stays in its corner.
std::string TChessGame::PlacementAfter(Square oldSq, Square newSq) const
{
    std::string copy = Position();
    // Equal squares give the placement unchanged, which KingMoveOk uses to judge the king where it
    // stands.
    if (!OnBoard(oldSq) || !OnBoard(newSq) || oldSq == newSq)
        return copy;
    const char moving = copy[oldSq - 1];
    copy[oldSq - 1] = ' ';
    copy[newSq - 1] = moving;
    // Two pieces can leave one rank at once. On a rank holding just a White king on A5, a White
    // pawn on B5, a Black pawn on C5 and a Black rook on H5, B5 to C6 en passant clears B5 and C5,
    // and the rook then attacks the king.
    const Square victim = EnPassantVictim(moving, newSq, FEnPassant);
    if (victim != None)
        copy[victim - 1] = ' ';
    return copy;
}

// Looks outwards from the king for each kind of enemy piece, rather than listing the enemy's
// moves. If the placement holds several kings of that colour, the first one from A8 is judged.
bool TChessGame::KingAttacked(const std::string& placement, bool whiteKing) const
{
    const char king = whiteKing ? 'K' : 'k';
    const std::size_t at = placement.find(king);
    if (at == std::string::npos)
        return !whiteKing; // no White king: never attacked; no Black king: always attacked
    const Square kingSq = static_cast<Square>(at + 1);
    const int file = FileOf(kingSq);
    const int rank = RankOf(kingSq);

    const char pawn = whiteKing ? 'p' : 'P';
    const char knight = whiteKing ? 'n' : 'N';
    const char bishop = whiteKing ? 'b' : 'B';
    const char rook = whiteKing ? 'r' : 'R';
    const char queen = whiteKing ? 'q' : 'Q';
    const char enemyKing = whiteKing ? 'k' : 'K';
    // An enemy pawn attacks from the rank in front of the king: for a White king on E1, Black
    // pawns on D2 and F2.
    const int pawnRank = whiteKing ? rank + 1 : rank - 1;

    if (At(placement, SquareOf(file - 1, pawnRank)) == pawn
        || At(placement, SquareOf(file + 1, pawnRank)) == pawn)
        return true;
    for (const auto& jump : kKnightJumps)
        if (At(placement, SquareOf(file + jump[0], rank + jump[1])) == knight)
            return true;

    auto rayHits = [&](const int(*steps)[2], char slider) {
        for (int d = 0; d < 4; ++d) {
            for (int k = 1; k <= 7; ++k) {
                const Square sq = SquareOf(file + k * steps[d][0], rank + k * steps[d][1]);
                if (sq == None)
                    break;
                const char c = placement[sq - 1];
                if (c == ' ')
                    continue;
                // The first piece met decides the direction. The enemy king counts at distance 1
                // alone, which keeps the two kings apart.
                if (c == slider || c == queen || (c == enemyKing && k == 1))
                    return true;
                break;
            }
        }
        return false;
    };
    return rayHits(kDiagonals, bishop) || rayHits(kLines, rook);
}

bool TChessGame::HasLegalMove() const
{
    // A repeated position freezes the game: no move is legal there.
    return !EndedHere() && !IsThreefoldRepetition() && HasLegalMoveByRules();
}

// The one walk over the side to move's legal moves, by the rules alone (a repeated position
// is the callers' concern), from-squares A8 to H1; it ends as soon as visit answers false.
// A template so the visit inlines: dorvalex_bench_rules measured it no slower than the two copies.
template<typename Visit>
void TChessGame::ForEachLegalMoveByRules(Visit&& visit) const
{
    const int side = FWhiteToMove ? 1 : 0;
    for (int from = A8; from <= H1; ++from) {
        if (PieceColor(static_cast<Square>(from)) != side)
            continue;
        for (int to = A8; to <= H1; ++to)
            if (IsLegalIgnoringRepetition(static_cast<Square>(from), static_cast<Square>(to))
                && !visit(static_cast<Square>(from), static_cast<Square>(to)))
                return;
    }
}

std::vector<std::pair<Square, Square>> TChessGame::LegalMoves() const
{
    // dorvalex_bench_rules picks a move by its index in this list and hashes the move played, so
    // another order of moves would change its games and its signature.
    std::vector<std::pair<Square, Square>> moves;
    if (EndedHere() || IsThreefoldRepetition())
        return moves;
    ForEachLegalMoveByRules([&moves](Square from, Square to) {
        moves.emplace_back(from, to);
        return true;
    });
    return moves;
}

bool TChessGame::HasLegalMoveByRules() const
{
    bool found = false;
    ForEachLegalMoveByRules([&found](Square, Square) {
        found = true;
        return false;
    });
    return found;
}

// --- Playing and history ------------------------------------------------------------------

bool TChessGame::ExecuteMove(Square oldSq, Square newSq)
{
    // 1-2. Refused moves change nothing and raise nothing.
    FGameOver = false;
    if (!IsLegalMove(oldSq, newSq))
        return false;
    // A move played from an earlier position cuts the history, an end made there included.
    FEndedAt = -1;

    // 3. Check is judged on a copy where the moving piece has moved and an en passant victim
    // is gone; a castling move is judged again once its rook has moved (step 15).
    bool givesCheck = WhiteInCheckAfter(oldSq, newSq) || BlackInCheckAfter(oldSq, newSq);
    // Collects stalemate, insufficient material and repetition, so that OnDraw is raised at most
    // once for a move.
    bool draw = false;
    const Square oldEnPassant = FEnPassant;

    // 5. The slot of the side to move records the position and the move played from it.
    RecordCurrentSlot(oldSq, newSq);

    // 6-8. Move the piece.
    DrawSquare(oldSq);
    AnimateMoveIfDue(oldSq, newSq);
    // Read before the landing square is overwritten. It stays blank for an en passant capture,
    // which step 13 reports.
    const char captured = FBoard[newSq];
    FBoard[newSq] = FBoard[oldSq];
    FBoard[oldSq] = ' ';
    DrawSquare(newSq);
    if (FFrames.Nombre() > 0) {
        FFrames.Vider();
        DrawSquares();
        DrawBorder();
        DrawPieces();
        DrawFrames();
    } else {
        DrawPiece(newSq, FBoard[newSq]);
    }

    // 9. Hand the move over.
    if (!FWhiteToMove)
        ++FCurrentMove;
    FWhiteToMove = !FWhiteToMove;
    // The game now ends at the new position: later moves recorded on an abandoned line fall
    // outside InValidRange.
    FLastMove = FCurrentMove;
    FLastWhite = FWhiteToMove;

    // 10-11.
    if (OnLegalMove)
        OnLegalMove(*this, oldSq, newSq);
    // By now the turn has passed to the other side, but a promotion, an en passant victim and a
    // castling rook are still to be dealt with.
    if (captured != ' ' && OnCapture)
        OnCapture(*this, oldSq, newSq, captured);

    // 12. Promotion: the handler may change the promotion piece for good.
    const char moved = FBoard[newSq];
    if ((moved == 'P' || moved == 'p') && (RankOf(newSq) == 8 || RankOf(newSq) == 1)) {
        if (OnPromotion)
            OnPromotion(*this, oldSq, newSq, FPromotionPiece);
        ApplyPromotion(newSq);
        // The earlier answer was for a pawn on this square; the new piece may give check where the
        // pawn did not, or the reverse.
        givesCheck = WhiteInCheckAfter(newSq, newSq) || BlackInCheckAfter(newSq, newSq);
    }

    // 13. En passant victim.
    {
        const Square victim = EnPassantVictim(FBoard[newSq], newSq, oldEnPassant);
        if (victim != None) {
            if (OnCapture)
                OnCapture(*this, oldSq, newSq, FBoard[victim]);
            FBoard[victim] = ' ';
            DrawSquare(victim);
            DrawFrames();
        }
    }

    // 14. New en passant square.
    const char landed = FBoard[newSq];
    if ((landed == 'P' && RankOf(oldSq) == 2 && RankOf(newSq) == 4)
        || (landed == 'p' && RankOf(oldSq) == 7 && RankOf(newSq) == 5))
        FEnPassant = static_cast<Square>((oldSq + newSq) / 2);
    else
        FEnPassant = None;

    // 15. Castling rook.
    struct RookJump
    {
        char king;
        Square from, to, corner, rookTo;
        char rook;
    };
    static constexpr RookJump kRookJumps[4] = {
        {'K', E1, G1, H1, F1, 'R'},
        {'K', E1, C1, A1, D1, 'R'},
        {'k', E8, G8, H8, F8, 'r'},
        {'k', E8, C8, A8, D8, 'r'},
    };
    for (const RookJump& j : kRookJumps) {
        // IsLegalMove lets a king go from E1 to G1 by castling alone, so these squares identify
        // the move without a separate mark.
        if (landed != j.king || oldSq != j.from || newSq != j.to)
            continue;
        FBoard[j.rookTo] = j.rook;
        FBoard[j.corner] = ' ';
        DrawSquare(j.corner);
        DrawPiece(j.rookTo, j.rook);
        DrawFrames();
        // The rook on its new square may give check, and mate.
        givesCheck = WhiteInCheckAfter(newSq, newSq) || BlackInCheckAfter(newSq, newSq);
        if (OnCastle)
            OnCastle(*this, oldSq, newSq);
    }

    // 16. Rights are withdrawn by the square a piece leaves, never by a capture.
    switch (oldSq) {
    case A1:
        FCastlingAllowed.Exclude(WhiteQueenSide);
        break;
    case E1:
        FCastlingAllowed.Exclude(WhiteQueenSide);
        FCastlingAllowed.Exclude(WhiteKingSide);
        break;
    case H1:
        FCastlingAllowed.Exclude(WhiteKingSide);
        break;
    case A8:
        FCastlingAllowed.Exclude(BlackQueenSide);
        break;
    case E8:
        FCastlingAllowed.Exclude(BlackQueenSide);
        FCastlingAllowed.Exclude(BlackKingSide);
        break;
    case H8:
        FCastlingAllowed.Exclude(BlackKingSide);
        break;
    default:
        break;
    }

    // The new position goes into its slot before anything asks for legal moves, so a
    // slot left over from an abandoned line can never take part in the repetition test.
    RecordCurrentSlot(None, None);

    // 17-18. Check, mate, stalemate. Mate and stalemate are judged by the rules alone: a
    // repeated position is reported as such below, not as a side without moves.
    const bool canMove = HasLegalMoveByRules();
    if (givesCheck) {
        if (OnCheck)
            OnCheck(*this, oldSq, newSq);
        if (!canMove && OnMate) {
            FGameOver = true;
            OnMate(*this, oldSq, newSq);
        }
    } else if (!canMove) {
        if (OnStaleMate)
            OnStaleMate(*this, oldSq, newSq);
        draw = true;
    }

    // 19. Insufficient material: pawns, rooks and queens 5, bishops 3, knights 2.
    int whiteSum = 0;
    int blackSum = 0;
    for (int sq = A8; sq <= H1; ++sq) {
        const char c = FBoard[sq];
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const int value = (lower == 'p' || lower == 'r' || lower == 'q') ? 5
            : lower == 'b'                                               ? 3
            : lower == 'n'                                               ? 2
                                                                         : 0;
        if (c >= 'A' && c <= 'Z')
            whiteSum += value;
        else
            blackSum += value;
    }
    // Both sides must be short: two knights make 4 and a lone bishop 3, so knights against bishop
    // is a draw, while bishop and knight make 5 and play on.
    if (whiteSum < 5 && blackSum < 5) {
        if (OnNoMatingMaterial)
            OnNoMatingMaterial(*this);
        draw = true;
    }

    // 20. (Recorded above; the handlers may not change the position.)
    RecordCurrentSlot(None, None);

    // 21-23.
    if (IsThreefoldRepetition()) {
        if (OnThreefoldPosition)
            OnThreefoldPosition(*this);
        draw = true;
    }
    if (draw && OnDraw) {
        FGameOver = true;
        OnDraw(*this);
    }
    if (OnPaint)
        OnPaint(*this);
    return true;
}

bool TChessGame::PlayMove(Square oldSq, Square newSq)
{
    StopThinking();
    const bool played = ExecuteMove(oldSq, newSq);
    // The stop request is withdrawn and the engine woken even when the move was refused, since it
    // was stopped before the test.
    FStopRequested = false;
    ResumeThinking();
    return played;
}

void TChessGame::ApplyPromotion(Square sq)
{
    // The piece letter may come in either case. Adding 32 turns an upper-case ASCII letter into
    // lower case, 'Q' (81) into 'q' (113), for a Black pawn on rank 1.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(FPromotionPiece)));
    if (RankOf(sq) == 8)
        FBoard[sq] = upper;
    else if (RankOf(sq) == 1)
        FBoard[sq] = static_cast<char>(upper + 32);
    DrawSquare(sq);
    DrawPiece(sq, FBoard[sq]);
    DrawFrames();
}

bool TChessGame::IsThreefoldRepetition() const
{
    const int current = HalfMoveIndex(FCurrentMove, FWhiteToMove);
    if (current < 0 || current >= static_cast<int>(FHistory.size()))
        return false;
    const std::string& placement = FHistory[static_cast<std::size_t>(current)].Position;
    int count = 0;
    // Two earlier slots with the same placement make this the third. If both sides bring a knight
    // out and back twice from the start, slots 0, 4 and 8 are equal, and at 8 the count is 2.
    for (int i = current - 1; i >= 0; --i)
        if (FHistory[static_cast<std::size_t>(i)].Position == placement)
            ++count;
    return count >= 2;
}

void TChessGame::EndGameHere()
{
    // The mark belongs to one half-move: earlier positions can still be played from, and
    // ExecuteMove removes it when a move is made there.
    FEndedAt = HalfMoveIndex(FLastMove, FLastWhite);
}

bool TChessGame::EndedHere() const
{
    return FEndedAt >= 0 && HalfMoveIndex(FCurrentMove, FWhiteToMove) == FEndedAt;
}

bool TChessGame::InValidRange(int moveNumber, bool white) const
{
    // The game's last position is included. With White to move at move 5, Black's move 4 is in
    // range and Black's move 5 is not.
    if (moveNumber > FLastMove || (moveNumber == FLastMove && FLastWhite && !white))
        return false;
    if (moveNumber < FFirstMove || (moveNumber == FFirstMove && !FFirstWhite && white))
        return false;
    return true;
}

bool TChessGame::GoToMove(int moveNumber, bool white)
{
    StopThinking();
    if (!InValidRange(moveNumber, white))
        return false;
    // FLastMove is left alone, so one can go forward again until a move is played.
    FCurrentMove = moveNumber;
    FWhiteToMove = white;
    const std::string kept = Position();
    const MoveInfo& slot = Slot(moveNumber, white);
    std::memcpy(FBoard + 1, slot.Position.data(), std::min<std::size_t>(slot.Position.size(), 64));
    FEnPassant = slot.EnPassant;
    FCastlingAllowed = slot.Castling;
    RedrawChanges(kept);
    return true;
}

MoveInfo TChessGame::GetMoveInfo(int moveNumber, bool white) const
{
    if (!InValidRange(moveNumber, white))
        return MoveInfo {};
    const auto index = static_cast<std::size_t>(HalfMoveIndex(moveNumber, white));
    return index < FHistory.size() ? FHistory[index] : MoveInfo {};
}

void TChessGame::FillMoveList(std::vector<std::string>& lines) const
{
    const int last = HalfMoveIndex(FLastMove, FLastWhite);
    // The last slot is left out, as no move has been made from it. Index 4 gives a line starting
    // with "3. ", White's third move; index 5 is indented instead.
    for (int index = HalfMoveIndex(FFirstMove, FFirstWhite); index < last; ++index) {
        const MoveInfo& slot = FHistory[static_cast<std::size_t>(index)];
        const std::string move = SquareText(slot.OldSq) + "-" + SquareText(slot.NewSq);
        if (index % 2 == 0)
            lines.push_back(std::to_string(index / 2 + 1) + ". " + move);
        else
            lines.push_back(std::string(14, ' ') + move);
    }
}

void TChessGame::RedrawChanges(const std::string& oldPosition)
{
    for (int sq = A8; sq <= H1; ++sq) {
        const auto i = static_cast<std::size_t>(sq - 1);
        const char before = i < oldPosition.size() ? oldPosition[i] : '\0';
        if (FBoard[sq] == before)
            continue;
        DrawSquare(static_cast<Square>(sq));
        if (FBoard[sq] != ' ')
            DrawPiece(static_cast<Square>(sq), FBoard[sq]);
    }
    DrawFrames();
}

void TChessGame::StopThinking()
{
    StopEngine();
    FStopRequested = true;
}

void TChessGame::ResumeThinking()
{
    WakeEngine();
}

// --- Helpers ----------------------------------------------------------------------------------

MoveInfo& TChessGame::Slot(int moveNumber, bool white)
{
    const auto index = static_cast<std::size_t>(HalfMoveIndex(moveNumber, white));
    if (index >= FHistory.size()) {
        MoveInfo empty;
        // An empty placement cannot equal a recorded one of 64 letters, so skipped slots are not
        // counted as repetitions.
        empty.Position.clear();
        FHistory.resize(index + 1, empty);
    }
    // A later call that grows the history may move the slots, so this reference is for use at
    // once.
    return FHistory[index];
}

// Writes the position on the board and the move made from it. ExecuteMove calls it before the move
// with its squares, and afterwards for the next half-move with None, as nothing has been played
// from there yet.
void TChessGame::RecordCurrentSlot(Square oldSq, Square newSq)
{
    MoveInfo& slot = Slot(FCurrentMove, FWhiteToMove);
    slot.Position = Position();
    slot.Castling = FCastlingAllowed;
    slot.EnPassant = FEnPassant;
    slot.OldSq = oldSq;
    slot.NewSq = newSq;
}

} // namespace dorvalex
