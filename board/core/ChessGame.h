#pragma once

#include "CasesEntourees.h"
#include "CastleSet.h"
#include "Fen.h"
#include "MoveInfo.h"
#include "Square.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace dorvalex {

class TChessGame;

// Board events. A handler is raised only when assigned.
using TMoveEvent = std::function<void(TChessGame& Sender, Square oldSq, Square newSq)>;
using TCaptureEvent = std::function<void(TChessGame& Sender, Square oldSq, Square newSq, char CapturedPiece)>;
using TPromotionEvent = std::function<void(TChessGame& Sender, Square oldSq, Square newSq, char& NewPiece)>;
using TOneSquareEvent = std::function<void(TChessGame& Sender, Square square)>;
using TThinkEvent = std::function<void(TChessGame& Sender, Square& oldsq, Square& newsq)>;
using TNotifyEvent = std::function<void(TChessGame& Sender)>;

// The game state of one board and the rules as this program applies them: placement,
// side to move, castling rights, en passant square, history, move execution with its
// events, and end-of-game detection. No widget and no engine here: the board widget
// derives from this class and fills in the view and engine hooks.
class TChessGame
{
public:
    static constexpr const char* InitialPosition
        = "rnbqkbnrpppppppp                                PPPPPPPPRNBQKBNR";

    TChessGame();
    virtual ~TChessGame() = default;
    TChessGame(const TChessGame&) = delete;
    TChessGame& operator=(const TChessGame&) = delete;

    // --- Position and game state -------------------------------------------------
    // The placement as 64 piece letters, A8 first and H1 last, blank for an empty square.
    std::string Position() const;
    // Sets up a placement (see the position-string rules: NUL ends the text, unknown
    // characters leave their square blank, "init"/"newgame" give the initial position).
    void SetPosition(const std::string& text);

    bool WhiteToMove() const { return FWhiteToMove; }
    void SetWhiteToMove(bool value);
    int CurrentMove() const { return FCurrentMove; }
    void SetCurrentMove(int) { } // the move number only changes through play
    CastleSet CastlingAllowed() const { return FCastlingAllowed; }
    void SetCastlingAllowed(CastleSet value) { FCastlingAllowed = value; }
    Square EnPassant() const { return FEnPassant; }
    void SetEnPassant(Square value); // only squares of rank 3 or 6 are accepted
    // No en passant capture in the current position (after an edit of the placement).
    void ClearEnPassant();
    char PromotionPiece() const { return FPromotionPiece; }
    void SetPromotionPiece(char value) { FPromotionPiece = value; }

    // Letter on a square (' ' when empty); None always reads blank.
    char Piece(Square sq) const { return FBoard[sq]; }
    // The squares indexed by Square (0..64), followed by a NUL.
    const char* Squares() const { return FBoard; }
    // 1 White, 0 Black, -1 no piece.
    int PieceColor(Square sq) const { return PieceColorOf(FBoard[sq]); }

    bool GameOver() const { return FGameOver; }
    // Ends the game in the last position of its history, as a resignation or a draw agreed
    // does: no move is legal in that position any more. Stepping back and playing on from
    // an earlier position lifts it (the history is cut there), as does a new game.
    void EndGameHere();
    // The position shown is the one where the game was ended.
    bool EndedHere() const;
    bool StopRequested() const { return FStopRequested; }

    int FirstMove() const { return FFirstMove; }
    bool FirstWhite() const { return FFirstWhite; }
    int LastMove() const { return FLastMove; }
    bool LastWhite() const { return FLastWhite; }

    void ResetGame();
    void NewGame();
    // A new game from a set-up position: its placement, side to move, castling rights, en
    // passant square and move number; the history starts there.
    void NewGameFrom(const TPositionDepart& position);
    // The position the game started from (the initial one unless set up).
    TPositionDepart StartPosition() const;
    // The game did not start from the standard initial position with White to move at move 1.
    bool StartsFromSetUp() const;

    // --- Rules (read-only) ---------------------------------------------------------
    bool IsLegalMove(Square oldSq, Square newSq) const;
    // Whether that side's king is attacked once the piece on oldSq stands on newSq (an en
    // passant victim taken off, a castling rook left in its corner); oldSq = newSq tests the
    // placement as it stands.
    bool InCheckAfter(bool whiteKing, Square oldSq, Square newSq) const;
    bool WhiteInCheckAfter(Square oldSq, Square newSq) const { return InCheckAfter(true, oldSq, newSq); }
    bool BlackInCheckAfter(Square oldSq, Square newSq) const { return InCheckAfter(false, oldSq, newSq); }
    bool HasLegalMove() const;
    // Every legal (from, to) pair of the side to move, from-squares A8 to H1.
    std::vector<std::pair<Square, Square>> LegalMoves() const;
    // The movement rules of each piece, without the king's safety; a square outside A8..H1
    // is never legal.
    bool PawnMoveOk(Square oldSq, Square newSq) const;
    bool KnightMoveOk(Square oldSq, Square newSq) const;
    bool BishopMoveOk(Square oldSq, Square newSq) const;
    bool RookMoveOk(Square oldSq, Square newSq) const;
    bool QueenMoveOk(Square oldSq, Square newSq) const;
    bool KingMoveOk(Square oldSq, Square newSq) const;

    // --- Playing and history ---------------------------------------------------------
    bool ExecuteMove(Square oldSq, Square newSq);
    bool PlayMove(Square oldSq, Square newSq);
    void ApplyPromotion(Square sq);
    bool IsThreefoldRepetition() const;
    bool GoToMove(int moveNumber, bool white);
    MoveInfo GetMoveInfo(int moveNumber, bool white) const;
    // Appends one line per played half-move of the valid history ("1. E2-E4").
    void FillMoveList(std::vector<std::string>& lines) const;
    void RedrawChanges(const std::string& oldPosition);

    // --- Framed squares --------------------------------------------------------------
    TCasesEntourees& Frames() { return FFrames; }
    const TCasesEntourees& Frames() const { return FFrames; }

    // --- Engine hand-off ---------------------------------------------------------------
    // Stops the engine and waits until it is parked; always leaves StopRequested set.
    void StopThinking();
    // Lets the engine think again if the computer has the move.
    void ResumeThinking();

    // --- Events --------------------------------------------------------------------------
    TMoveEvent OnLegalMove;
    TCaptureEvent OnCapture;
    TPromotionEvent OnPromotion;
    TMoveEvent OnCastle;
    TMoveEvent OnCheck;
    TMoveEvent OnMate;
    TMoveEvent OnStaleMate;
    TNotifyEvent OnNoMatingMaterial;
    TNotifyEvent OnThreefoldPosition;
    TNotifyEvent OnDraw;
    TNotifyEvent OnPaint;

protected:
    // Engine hooks: nothing happens until an engine thread exists.
    virtual void StopEngine() { }
    virtual void WakeEngine() { }

    // View hooks: nothing is drawn until a view exists.
    virtual void Repaint() { }
    virtual void DrawBorder() { }
    virtual void DrawSquares() { }
    virtual void DrawSquare(Square) { }
    virtual void DrawPieces() { }
    virtual void DrawPiece(Square, char) { }
    virtual void DrawFrames() { }
    // Called as a move starts, after its origin square was redrawn: the view animates
    // moves that were not just dropped by the player.
    virtual void AnimateMoveIfDue(Square, Square) { }

    bool FStopRequested = false;

private:
    // Slots are kept for every half-move ever reached; a game of any length fits.
    MoveInfo& Slot(int moveNumber, bool white);
    bool InValidRange(int moveNumber, bool white) const;
    bool IsLegalIgnoringRepetition(Square oldSq, Square newSq) const;
    template<typename Visit>
    void ForEachLegalMoveByRules(Visit&& visit) const;
    bool HasLegalMoveByRules() const;
    std::string PlacementAfter(Square oldSq, Square newSq) const;
    bool KingAttacked(const std::string& placement, bool whiteKing) const;
    bool SlideReaches(Square oldSq, Square newSq, const int (*steps)[2]) const;
    void RecordCurrentSlot(Square oldSq, Square newSq);

    char FBoard[66];
    bool FWhiteToMove = true;
    int FCurrentMove = 1;
    CastleSet FCastlingAllowed = CastleSet::All();
    Square FEnPassant = None;
    char FPromotionPiece = 'q';
    bool FGameOver = false;
    // Half-move index of the slot where EndGameHere ended the game, -1 when it was not.
    int FEndedAt = -1;

    std::vector<MoveInfo> FHistory;
    int FFirstMove = 1;
    bool FFirstWhite = true;
    int FLastMove = 1;
    bool FLastWhite = true;

    TCasesEntourees FFrames;
};

} // namespace dorvalex
