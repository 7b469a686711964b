// TChessBrd: dragging pieces with the mouse, moves by two clicks, move animation and resizing
// by the corner grip.
#include "AnimationPath.h"
#include "ChessBrd.h"
#include "ReentryGuard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <chrono>
#include <thread>

namespace dorvalex {

namespace {

bool IsSizeCursor(Qt::CursorShape shape)
{
    return shape == Qt::SizeFDiagCursor || shape == Qt::SizeVerCursor || shape == Qt::SizeHorCursor;
}

} // namespace

// --- Floating piece ----------------------------------------------------------------------------------

void TChessBrd::ShowFloatingPiece(char letter, const QPoint& topLeft)
{
    FFloatingImage = FPieceSet.Image(PieceImageIndex(letter), DrawnPieceSize(), devicePixelRatioF());
    FFloating = true;
    FFloatingPos = topLeft;
    update(QRect(FFloatingPos, FFloatingImage.deviceIndependentSize().toSize()));
}

void TChessBrd::MoveFloatingPiece(const QPoint& topLeft, bool now)
{
    const QRect before(FFloatingPos, FFloatingImage.deviceIndependentSize().toSize());
    FFloatingPos = topLeft;
    const QRect touched = before.united(QRect(FFloatingPos, FFloatingImage.deviceIndependentSize().toSize()));
    if (now)
        repaint(touched);
    else
        update(touched);
}

void TChessBrd::HideFloatingPiece()
{
    if (!FFloating)
        return;
    FFloating = false;
    update(QRect(FFloatingPos, FFloatingImage.deviceIndependentSize().toSize()));
    FFloatingImage = QImage();
}

// --- Drag and drop ---------------------------------------------------------------------------------

bool TChessBrd::DropAccepted(Square target) const
{
    if (target == None || Thinking() || FOutsideThinking)
        return false;
    return target == FDragFrom || IsLegalMove(FDragFrom, target);
}

void TChessBrd::StartDrag()
{
    // The start square shows empty and the piece floats under the pointer; a picked piece is
    // forgotten, the drag being a move of its own.
    ClearSelection();
    FClickPending = false;
    FDragState = DragState::Dragging;
    FCursorBeforeDrag = cursor();
    UpdateKeyFilter(); // Escape ends the drag, wherever the focus is
    DrawSquare(FDragFrom);
    DrawFrames();
    ShowFloatingPiece(Piece(FDragFrom), FFloatingPos);
}

void TChessBrd::DragOver(const QPoint& pos)
{
    // Outside the board the piece stays where it was last put.
    if (!rect().contains(pos)) {
        setCursor(Qt::ForbiddenCursor);
        return;
    }
    const int half = FSizeOfSquare / 2;
    MoveFloatingPiece(pos - QPoint(half, half), false);
    setCursor(DropAccepted(SquareAt(pos.x(), pos.y())) ? FDragCursor : QCursor(Qt::ForbiddenCursor));
}

void TChessBrd::EndDrag(const QPoint& pos)
{
    const Square target = rect().contains(pos) ? SquareAt(pos.x(), pos.y()) : None;
    if (!DropAccepted(target)) {
        CancelDrag();
        return;
    }
    FDragState = DragState::Idle;
    HideFloatingPiece();
    setCursor(FCursorBeforeDrag);
    UpdateKeyFilter();
    FDropTo = target;
    if (FDropTo == FDragFrom)
        DrawPiece(FDragFrom, Piece(FDragFrom));
    else
        PlayMove(FDragFrom, FDropTo);
}

void TChessBrd::CancelDrag()
{
    if (FDragState == DragState::Idle) {
        // Called from the press handler: the drag this press was about to arm is ended.
        if (FInMousePress)
            FDragCancelledInPress = true;
        return;
    }
    const bool started = FDragState == DragState::Dragging;
    FDragState = DragState::Idle;
    HideFloatingPiece();
    if (started) {
        setCursor(FCursorBeforeDrag);
        UpdateKeyFilter();
    }
    DrawPiece(FDragFrom, Piece(FDragFrom));
    if (OnIllegalMove)
        OnIllegalMove(*this, FDragFrom);
}

void TChessBrd::mousePressEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    FDragCancelledInPress = false;
    FClickPending = false;
    {
        TReentryGuard inPress(FInMousePress);
        if (OnMouseDown)
            OnMouseDown(*this, e->button(), e->modifiers(), pos.x(), pos.y());
    }
    if (FResizable && e->button() == Qt::LeftButton && cursor().shape() == Qt::SizeFDiagCursor) {
        FResizing = true;
        return;
    }
    if (FDragCancelledInPress || FDragState != DragState::Idle)
        return;
    // Any button arms a drag on a piece; it starts once the pointer has moved far enough.
    // A left press on any square may also end as a click, if the pointer stays put.
    const Square sq = SquareAt(pos.x(), pos.y());
    FPressPos = pos;
    FClickPending = e->button() == Qt::LeftButton;
    FClickSquare = sq;
    if (sq == None || Piece(sq) == ' ')
        return;
    FDragFrom = sq;
    FDragState = DragState::Armed;
    FDragButton = e->button();
}

void TChessBrd::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    if (FDragState == DragState::Idle && FResizable)
        UpdateResizeCursor(pos, e->buttons());
    if (FResizing) {
        const int side = std::min(std::max(std::max(pos.x(), pos.y()), FResizeMinSize), FResizeMaxSize);
        if (side != width())
            resize(side, height());
        return;
    }
    if (FClickPending
        && (!(e->buttons() & Qt::LeftButton)
            || (pos - FPressPos).manhattanLength() >= QApplication::startDragDistance()))
        FClickPending = false;
    if (FDragState == DragState::Idle)
        return;
    // The button went up where the board could not see it (a menu took the release).
    if (!(e->buttons() & FDragButton)) {
        CancelDrag();
        return;
    }
    if (FDragState == DragState::Armed) {
        if ((pos - FPressPos).manhattanLength() < QApplication::startDragDistance())
            return;
        const int half = FSizeOfSquare / 2;
        FFloatingPos = pos - QPoint(half, half);
        StartDrag();
    }
    DragOver(pos);
}

void TChessBrd::mouseReleaseEvent(QMouseEvent* e)
{
    FResizing = false;
    const bool click = FClickPending && e->button() == Qt::LeftButton;
    FClickPending = false;
    // A click on a square the picked piece may go to plays the move; the drag its press armed
    // on a piece taken there never started and is simply dropped.
    if (click && ClickPlaysMove(FClickSquare)) {
        FDragState = DragState::Idle;
        PlayClickedMove(FClickSquare);
        return;
    }
    if (FDragState != DragState::Idle && e->button() == FDragButton) {
        if (FDragState == DragState::Armed)
            CancelDrag(); // released before the drag started
        else
            EndDrag(e->position().toPoint());
    }
    if (click)
        ClickSquare(FClickSquare);
}

bool TChessBrd::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        if (FDragState == DragState::Dragging) {
            CancelDrag();
            return true;
        }
        // Escape in the board's own window forgets the picked piece; other windows keep theirs.
        const auto* w = qobject_cast<const QWidget*>(watched);
        if (FSelected != None && w && w->window() == window()) {
            ClearSelection();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void TChessBrd::UpdateKeyFilter()
{
    const bool wanted = FDragState == DragState::Dragging || FSelected != None;
    if (wanted == FKeyFilter)
        return;
    FKeyFilter = wanted;
    if (wanted)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

// --- Moves by two clicks ---------------------------------------------------------------------------

bool TChessBrd::PlayerMayMove() const
{
    return !Thinking() && !FOutsideThinking;
}

bool TChessBrd::ClickPlaysMove(Square target) const
{
    // The same test as a drop's.
    return FSelected != None && target != None && target != FSelected && PlayerMayMove()
        && IsLegalMove(FSelected, target);
}

void TChessBrd::PlayClickedMove(Square target)
{
    // Played as a drop: the piece jumps to its square, as the player asked, without sliding.
    const Square from = FSelected;
    ClearSelection();
    FDragFrom = from;
    FDropTo = target;
    PlayMove(from, target);
}

void TChessBrd::ClickSquare(Square sq)
{
    const bool ownPiece = sq != None && PieceColor(sq) == (WhiteToMove() ? 1 : 0);
    if (sq == FSelected || !ownPiece || !PlayerMayMove()) {
        ClearSelection();
        return;
    }
    ClearSelection();
    FSelected = sq;
    UpdateKeyFilter();
    RedrawSquare(sq);
}

void TChessBrd::ClearSelection()
{
    if (FSelected == None)
        return;
    const Square sq = FSelected;
    FSelected = None;
    UpdateKeyFilter();
    RedrawSquare(sq);
}

void TChessBrd::RedrawSquare(Square sq)
{
    DrawSquare(sq);
    if (Piece(sq) != ' ' && !(FDragState == DragState::Dragging && sq == FDragFrom))
        DrawPiece(sq, Piece(sq));
    DrawFrames();
}

void TChessBrd::UpdateResizeCursor(const QPoint& pos, Qt::MouseButtons buttons)
{
    if (!IsSizeCursor(cursor().shape()))
        FSavedCursor = cursor();
    const bool inGrip
        = pos.x() >= width() - 10 && pos.x() <= width() && pos.y() >= height() - 10 && pos.y() <= height();
    if (inGrip) {
        setCursor(Qt::SizeFDiagCursor);
        if (buttons & Qt::LeftButton)
            FResizing = true;
    } else if (!FResizing) {
        setCursor(FSavedCursor);
    }
}

// --- Animation -------------------------------------------------------------------------------------

void TChessBrd::AnimateMoveIfDue(Square from, Square to)
{
    // The move the player has just dropped is already where it belongs.
    if (!FAnimateMoves || (from == FDragFrom && to == FDropTo))
        return;
    DrawFrames();
    AnimateMove(from, to, FAnimationDelay);
}

void TChessBrd::AnimateMove(Square from, Square to, int delay)
{
    // Nothing to see on a hidden board, and a piece being dragged keeps the floating image.
    if (FFloating || FPaintSuspended || !isVisible() || from < A8 || from > H1 || to < A8 || to > H1)
        return;
    const char letter = Piece(from);
    const QPoint start = SquareOrigin(from);
    ShowFloatingPiece(letter, start);
    const std::vector<QPoint> path = AnimationPath(start, SquareOrigin(to), letter == 'N' || letter == 'n');

    // The interface waits while the piece slides: each step is painted at once and lasts
    // more than delay milliseconds.
    const qint64 stepNanoseconds = static_cast<qint64>(std::max(0, delay)) * 1000000;
    QElapsedTimer clock;
    clock.start();
    for (const QPoint& point : path) {
        const qint64 stepStart = clock.nsecsElapsed();
        MoveFloatingPiece(point, true);
        if (stepNanoseconds <= 0)
            continue;
        for (qint64 waited = clock.nsecsElapsed() - stepStart; waited <= stepNanoseconds;
             waited = clock.nsecsElapsed() - stepStart)
            std::this_thread::sleep_for(std::chrono::nanoseconds(stepNanoseconds - waited + 1));
    }
    HideFloatingPiece();
}

} // namespace dorvalex
