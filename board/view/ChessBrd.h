#pragma once

#include "ChessGame.h"
#include "EngineSearch.h"
#include "PieceSet.h"
#include "ThreadPriority.h"

#include <QCursor>
#include <QFlags>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace dorvalex {

namespace engine {
class TOpeningBook;
}
class TChessThread;

// Sides of the frame that show coordinates.
enum CoordSide
{
    West = 0x1,
    North = 0x2,
    East = 0x4,
    South = 0x8
};
Q_DECLARE_FLAGS(CoordSet, CoordSide)

// Mouse press on the board, raised before the board arms a drag.
using TBoardMouseEvent = std::function<void(
    TChessGame& Sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)>;
// The computer's search has completed one more depth (1..8).
using TDepthEvent = std::function<void(TChessGame& Sender, int depth)>;
// The computer starts thinking (true), or stops: its move has been played or its search was
// cancelled (false).
using TThinkingEvent = std::function<void(TChessGame& Sender, bool thinking)>;

// The chess board widget: the rules of TChessGame, an engine on its own thread, the
// drawing of the board and pieces, drag and drop, move animation and framed squares.
//
// Drawing is immediate: every Draw... operation paints at once into the board's picture
// (a canvas of the widget's size, at the screen's device pixel ratio); the widget shows that
// picture, with the piece being dragged or animated floating above it. Sizes and positions
// are logical pixels on any screen. Colours are 0xRRGGBB.
class TChessBrd : public QWidget, public TChessGame
{
public:
    // A board playing with the built-in engine.
    explicit TChessBrd(QWidget* parent = nullptr);
    // A board whose engine thread runs the given search instead.
    TChessBrd(QWidget* parent, std::unique_ptr<TEngineSearch> search);
    ~TChessBrd() override;

    // --- Engine ------------------------------------------------------------------------------
    bool ComputerPlaysWhite() const { return FComputerPlaysWhite; }
    void SetComputerPlaysWhite(bool value);
    bool ComputerPlaysBlack() const { return FComputerPlaysBlack; }
    void SetComputerPlaysBlack(bool value);
    // True while a computer search is due or running, until its move has been handed over.
    bool Thinking() const;
    // An engine outside the board (a separate program) is thinking on this position: the
    // player's moves wait, as while the board's own engine thinks.
    bool OutsideThinking() const { return FOutsideThinking; }
    void SetOutsideThinking(bool value) { FOutsideThinking = value; }
    void SetThinking(bool) { }
    TThreadPriority ThinkingPriority() const { return FThinkingPriority; }
    void SetThinkingPriority(TThreadPriority value);
    int SearchDepth() const { return FSearchDepth; }
    // The level: a depth of 1..8, or Débutant (-1) and Novice (0), the two below depth 1
    // (TEngineSearch); clamped to -1..8.
    void SetSearchDepth(int value);
    // The "Maître" level: its own search, thinking MasterMoveTime milliseconds a move, in
    // place of SearchDepth.
    bool MasterLevel() const { return FMasterLevel; }
    void SetMasterLevel(bool value) { FMasterLevel = value; }
    int MasterMoveTime() const { return FMasterMoveTime; }
    void SetMasterMoveTime(int milliseconds); // clamped to 100..60000
    // An opening book in the Polyglot format (empty: none, the default): while the position
    // is in it, the computer plays one of the book's moves allowed here, picked in proportion
    // to the book's weights, instead of searching. False, with no book, when the file is not
    // a book.
    bool SetOpeningBook(const QString& path);
    bool HasOpeningBook() const { return FOpeningBook != nullptr; }
    // With an outside engine the board asks OnCalculateMove for the computer's moves.
    bool CustomEngine() const { return FCustomEngine; }
    void SetCustomEngine(bool value) { FCustomEngine = value; }
    // End of an engine pass: lets the engine go on unless a stop was requested.
    void EnginePassDone();
    // The computer stops thinking and plays at once the best move of its last completed
    // depth (the first legal move if none completed). Nothing happens while it is not
    // thinking. The move arrives through the usual hand-over, after this call returns.
    void PlayNow();
    // True while the computer's move is being played (animated, with all its events).
    bool PlayingEngineMove() const { return FPlayingEngineMove; }

    // Raised on the GUI thread while the computer thinks, once per depth completed.
    TDepthEvent OnSearchDepth;
    // Raised on the GUI thread when the computer starts or stops thinking; it stops once its
    // move has been played with all its events.
    TThinkingEvent OnThinkingChanged;

    TThinkEvent OnCalculateMove;
    TMoveEvent OnCalculationFailed;

    // --- Display -----------------------------------------------------------------------------
    int SizeOfSquare() const { return FSizeOfSquare; }
    void SetSizeOfSquare(int value);
    int SizeOfBorder() const { return FSizeOfBorder; }
    void SetSizeOfBorder(int value);
    std::uint32_t SquareColorLight() const { return FSquareColorLight; }
    void SetSquareColorLight(std::uint32_t value);
    std::uint32_t SquareColorDark() const { return FSquareColorDark; }
    void SetSquareColorDark(std::uint32_t value);
    const QImage& SquareLight() const { return FSquareLight; }
    void SetSquareLight(const QImage& value);
    const QImage& SquareDark() const { return FSquareDark; }
    void SetSquareDark(const QImage& value);
    std::uint32_t BorderColor() const { return FBorderColor; }
    void SetBorderColor(std::uint32_t value);
    const QImage& BorderBitmap() const { return FBorderBitmap; }
    void SetBorderBitmap(const QImage& value);
    bool BoardLines() const { return FBoardLines; }
    void SetBoardLines(bool value);
    // Colour and width of the board lines and outlines.
    const QPen& LineStyle() const { return FLineStyle; }
    void SetLineStyle(const QPen& value);
    CoordSet DisplayCoords() const { return FDisplayCoords; }
    void SetDisplayCoords(CoordSet value);
    const QFont& CoordFont() const { return FCoordFont; }
    void SetCoordFont(const QFont& value);
    std::uint32_t CoordFontColor() const { return FCoordFontColor; }
    void SetCoordFontColor(std::uint32_t value);
    // A picture of 6 x 4 cells (pieces and masks); a null image brings back the built-in
    // set. A picture of other proportions is refused (false) and changes nothing. detail:
    // the same pieces drawn larger, for dense screens (see TPieceSet); optional.
    const QImage& CustomPieceSet() const { return FCustomPieceSet; }
    const QImage& CustomPieceSetDetail() const { return FCustomPieceSetDetail; }
    bool SetCustomPieceSet(const QImage& value, const QImage& detail = QImage());
    // Tints the two squares of the move that led to the position shown. The board does not
    // repaint by itself when the position changes: its owner calls Paint.
    bool ShowLastMove() const { return FShowLastMove; }
    void SetShowLastMove(bool value);
    // The squares of the half-move that led to the position shown; None, None at the start.
    std::pair<Square, Square> LastMoveSquares() const;
    bool WhiteOnTop() const { return FWhiteOnTop; }
    void SetWhiteOnTop(bool value);
    // The square side at which pieces are drawn at their own size; on a board whose squares
    // are larger or smaller they grow or shrink with them, drawn again from the set's
    // detailed drawing. 0 (the default): pieces keep their own size on any square.
    int PieceReferenceSquare() const { return FPieceReferenceSquare; }
    void SetPieceReferenceSquare(int value);
    // Side of the pieces as drawn, in logical pixels.
    int DrawnPieceSize() const;
    QString Version() const { return QString(); }
    void SetVersion(const QString&) { }

    // --- Mouse, animation --------------------------------------------------------------------
    bool AnimateMoves() const { return FAnimateMoves; }
    void SetAnimateMoves(bool value) { FAnimateMoves = value; }
    int AnimationDelay() const { return FAnimationDelay; }
    void SetAnimationDelay(int value) { FAnimationDelay = value; }
    const QCursor& DragCursor() const { return FDragCursor; }
    void SetDragCursor(const QCursor& value) { FDragCursor = value; }
    bool Resizable() const { return FResizable; }
    void SetResizable(bool value) { FResizable = value; }
    int ResizeMinSize() const { return FResizeMinSize; }
    void SetResizeMinSize(int value);
    int ResizeMaxSize() const { return FResizeMaxSize; }
    void SetResizeMaxSize(int value);
    // Square on which the last drag was armed, and on which it was dropped.
    Square DragFrom() const { return FDragFrom; }
    Square DropTo() const { return FDropTo; }
    // Ends an armed or running drag without a drop: the piece goes back, OnIllegalMove.
    void CancelDrag();

    // Moves by two clicks: a left click on a piece of the side to move picks it (its square
    // is tinted), a click on a square it may go to plays the move as a drop would. A click
    // on another piece of the same side picks that one; a click on the picked piece, on any
    // other square, or Escape forgets it, as does any change of the position, a drag and
    // turning the board round.
    Square SelectedSquare() const { return FSelected; }
    void ClearSelection();
    // The player may move, by a drop, two clicks or otherwise: the computer is not thinking.
    // (Shown an earlier position where the computer is to move, it waits for the player.)
    bool PlayerMayMove() const;

    TOneSquareEvent OnIllegalMove;
    TBoardMouseEvent OnMouseDown;

    // --- Drawing -----------------------------------------------------------------------------
    // The whole board: fits the geometry, then frame, squares, frames and pieces.
    void Paint();
    void DrawBorder() override;
    void DrawSquares() override;
    void DrawSquare(Square sq) override;
    void DrawPieces() override;
    void DrawPiece(Square sq, char letter) override;
    void DrawFrames() override;
    void SuspendPainting() { FPaintSuspended = true; }
    void ResumePainting();
    bool PaintSuspended() const { return FPaintSuspended; }
    // The board as shown (frame, coordinates, squares, frames, pieces), without the piece
    // being dragged: the picture the board exports, one pixel per logical pixel whatever
    // the screen.
    QImage BoardPicture();

    // --- Geometry and pieces -----------------------------------------------------------------
    // Square under a point of the widget, None outside the squares.
    Square SquareAt(int x, int y) const;
    // Top-left pixel of a square as drawn.
    QPoint SquareOrigin(Square sq) const;
    static bool IsLightSquare(Square sq);
    static int PieceImageIndex(char letter) { return TPieceSet::PieceImageIndex(letter); }
    static bool IsValidPieceSet(const QImage& bitmap) { return TPieceSet::IsValidPieceSet(bitmap); }
    static bool HasPicture(const QImage& bitmap) { return TPieceSet::HasPicture(bitmap); }
    // Side of one piece image.
    int PieceSize() const { return FPieceSet.PieceSize(); }
    // The board's piece images (and their copies for dense screens).
    const TPieceSet& PieceImages() const { return FPieceSet; }
    void BuildPieceImages();
    void LoadDefaultPieceSet();

    QSize sizeHint() const override;

protected:
    // Slides the image of the piece on from to to, one pixel step at a time, waiting at
    // least delay milliseconds per step; blocks the thread meanwhile.
    virtual void AnimateMove(Square from, Square to, int delay);
    // The engine thread, for tests that check its state.
    const TChessThread* EngineThread() const { return FEngine.get(); }

    void StopEngine() override;
    void WakeEngine() override;
    void Repaint() override { Paint(); }
    void AnimateMoveIfDue(Square from, Square to) override;

    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    enum class DragState
    {
        Idle,
        Armed,
        Dragging
    };

    void Construct(std::unique_ptr<TEngineSearch> search);
    bool IsComputersTurn() const;
    unsigned EngineCastlingBits() const;
    // rootMoves: the moves the engine may choose from, empty for any.
    void StartEngineSearch(std::vector<TEngineSearch::Move> rootMoves = {});
    // A move of the opening book for the position, among these legal ones; none out of the book.
    std::optional<TEngineSearch::Move> BookMove(const std::vector<std::pair<Square, Square>>& legal);
    // Raises OnThinkingChanged when the computer's thinking state changes.
    void ShowThinking(bool thinking);
    void DeliverEngineMove(const std::string& searchedPlacement, bool searchedWhiteToMove, bool restricted,
        TEngineSearch::Move move);
    void AskCustomEngine();
    void CheckCustomEngine();

    void FitGeometry();
    // The canvas matches the widget's size and the screen's device pixel ratio.
    bool CanvasFits() const;
    void EnsureCanvas();
    int CoordFontPoints() const;
    void TileOrFill(
        class QPainter& p, const QImage& texture, std::uint32_t colour, const class QRegion& clip);
    // A texture at the device pixel ratio of what p paints on: smoothly scaled, seamless.
    const QImage& ScreenTexture(const QImage& texture, qreal ratio);
    void PaintBorder(QPainter& p);
    void PaintSquares(QPainter& p);
    void PaintPieces(QPainter& p);
    void PaintSquareBackground(QPainter& p, Square sq, bool blackLines);
    void PaintBoardLines(QPainter& p, const QColor& colour);
    void PaintFrames(QPainter& p);
    void PaintPiece(QPainter& p, Square sq, char letter);

    bool DropAccepted(Square target) const;
    void StartDrag();
    void DragOver(const QPoint& pos);
    void MoveFloatingPiece(const QPoint& topLeft, bool now);
    void ShowFloatingPiece(char letter, const QPoint& topLeft);
    void HideFloatingPiece();
    void EndDrag(const QPoint& pos);
    void UpdateResizeCursor(const QPoint& pos, Qt::MouseButtons buttons);
    bool ClickPlaysMove(Square target) const;
    void PlayClickedMove(Square target);
    void ClickSquare(Square sq);
    void RedrawSquare(Square sq);
    // Escape is watched, wherever the focus is, while a drag runs or a piece is picked.
    void UpdateKeyFilter();

    // Engine
    std::unique_ptr<TChessThread> FEngine;
    std::unique_ptr<engine::TOpeningBook> FOpeningBook;
    std::unique_ptr<std::mt19937_64> FBookRandom;
    bool FComputerPlaysWhite = false;
    bool FComputerPlaysBlack = false;
    TThreadPriority FThinkingPriority = tpNormal;
    int FSearchDepth = 1;
    bool FMasterLevel = false;
    int FMasterMoveTime = 5000;
    bool FCustomEngine = false;
    bool FStopSearch = false;
    bool FAskingCustomEngine = false;
    bool FHurried = false; // PlayNow was asked of the current search
    bool FThinkingShown = false; // last state raised through OnThinkingChanged
    bool FPlayingEngineMove = false;
    bool FOutsideThinking = false;

    // Display
    int FSizeOfSquare = 40;
    int FSizeOfBorder = 24;
    std::uint32_t FSquareColorLight = 0xC0C0C0;
    std::uint32_t FSquareColorDark = 0x808080;
    QImage FSquareLight;
    QImage FSquareDark;
    std::uint32_t FBorderColor = 0x000000;
    QImage FBorderBitmap;
    bool FBoardLines = false;
    QPen FLineStyle;
    CoordSet FDisplayCoords;
    QFont FCoordFont;
    std::uint32_t FCoordFontColor = 0xFFFFFF;
    QImage FCustomPieceSet;
    QImage FCustomPieceSetDetail;
    QImage FDefaultPieceSet;
    QImage FDefaultPieceSetDetail;
    TPieceSet FPieceSet;
    bool FWhiteOnTop = false;
    int FPieceReferenceSquare = 0;
    bool FShowLastMove = false;
    bool FPaintSuspended = false;
    bool FFirstPaintDone = false;
    bool FInPaint = false;
    QImage FCanvas;
    // Textures scaled for the canvas's device pixel ratio: (texture's cache key, ratio).
    struct ScreenTextureEntry
    {
        qint64 key;
        qreal ratio;
        QImage image;
    };
    std::vector<ScreenTextureEntry> FScreenTextures;
    QTimer FTimer;

    // Mouse and animation
    bool FAnimateMoves = true;
    int FAnimationDelay = 0;
    QCursor FDragCursor {Qt::DragMoveCursor};
    bool FResizable = false;
    int FResizeMinSize = 100;
    int FResizeMaxSize = 1000;
    bool FResizing = false;
    QCursor FSavedCursor;
    Square FDragFrom = None;
    Square FDropTo = None;
    DragState FDragState = DragState::Idle;
    Qt::MouseButton FDragButton = Qt::NoButton;
    QPoint FPressPos;
    bool FClickPending = false; // a left press that may still end as a click
    Square FClickSquare = None;
    Square FSelected = None;
    bool FKeyFilter = false;
    bool FInMousePress = false;
    bool FDragCancelledInPress = false;
    QCursor FCursorBeforeDrag;
    bool FFloating = false;
    QImage FFloatingImage;
    QPoint FFloatingPos;
};

} // namespace dorvalex

Q_DECLARE_OPERATORS_FOR_FLAGS(dorvalex::CoordSet)
