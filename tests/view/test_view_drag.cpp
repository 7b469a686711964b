// Moving pieces with the mouse: which drops play a move, which put the piece back and which
// are refused; what the board shows meanwhile; which moves slide.
#include "BoardTestSupport.h"

#include <QtTest>

using namespace dorvalex;
using namespace boardtest;

namespace {

// A shown board with solid pieces that records its animations instead of waiting for them.
class TRecordingBoard : public TChessBrd
{
public:
    // The pieces are 40 pixels wide, the size of the board's squares at the start. Both handlers
    // only record their calls, so a test can count what the board reported.
    explicit TRecordingBoard(std::unique_ptr<TEngineSearch> search = nullptr)
        : TChessBrd(nullptr, std::move(search))
    {
        SetCustomPieceSet(SolidPieceSet(40));
        OnLegalMove = [this](TChessGame&, Square from, Square to) { moves.push_back({from, to}); };
        OnIllegalMove = [this](TChessGame&, Square sq) { illegal.push_back(sq); };
    }

    // Half of a 40-pixel square: right only while the board keeps its first size.
    QPoint Centre(Square sq) const { return SquareOrigin(sq) + QPoint(20, 20); }

    std::vector<std::pair<Square, Square>> moves;
    std::vector<std::pair<Square, Square>> animations;
    // Start squares of the refused or cancelled drags.
    std::vector<Square> illegal;

protected:
    void AnimateMove(Square from, Square to, int delay) override
    {
        // Recorded before the base class runs, so the list holds every request to animate, in
        // order.
        animations.push_back({from, to});
        TChessBrd::AnimateMove(from, to, delay);
    }
};

} // namespace

class TestBoardDrag : public QObject
{
    Q_OBJECT
private slots:
    void drop_data();
    void drop();
    void floatingPieceWhileDragging();
    void noDropWhileThinking();
    void pressOutsidePiecesArmsNothing();
    void moveClearsFrames();
    void pressHandlerCanEndTheDrag();
    void playedMovesSlide();
    void escapeEndsTheDrag();
    void resizeByTheGrip();
};

void TestBoardDrag::drop_data()
{
    // Putting a piece back on its own square is no illegal move, even for the side that is not to
    // move; any other drop that plays nothing is reported.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to"); // a square, or "frame"
    QTest::addColumn<bool>("played");
    QTest::addColumn<bool>("illegal"); // OnIllegalMove raised
    QTest::newRow("legal move") << "e2"
                                << "e4" << true << false;
    QTest::newRow("knight") << "g1"
                            << "f3" << true << false;
    QTest::newRow("illegal move") << "e2"
                                  << "e5" << false << true;
    QTest::newRow("back on its own square") << "e2"
                                            << "e2" << false << false;
    QTest::newRow("dropped on the frame") << "e2"
                                          << "frame" << false << true;
    QTest::newRow("side not to move") << "e7"
                                      << "e5" << false << true;
    QTest::newRow("side not to move, put back") << "e7"
                                                << "e7" << false << false;
}

void TestBoardDrag::drop()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, played);
    QFETCH(bool, illegal);
    TRecordingBoard board;
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    const Square fromSq = StrToSquare(from.toStdString());
    // In the "frame" row this is no real square. The result is used only when a move is played or
    // not refused, and that row is neither.
    const Square toSq = StrToSquare(to.toStdString());
    const std::string before = board.Position();
    // Five pixels from the left edge, outside the squares.
    const QPoint target = to == "frame" ? QPoint(5, 200) : board.Centre(toSq);

    Drag(board, board.Centre(fromSq), target);

    // Compares two booleans, so a refused drop must also leave the position untouched.
    QCOMPARE(board.Position() != before, played);
    QCOMPARE(board.moves.size(), std::size_t(played ? 1 : 0));
    QCOMPARE(board.illegal.size(), std::size_t(illegal ? 1 : 0));
    // The handler is given the square the piece came from, not the one it was dropped on.
    if (illegal)
        QCOMPARE(board.illegal.front(), fromSq);
    // The start square can still be read after the drag has ended, whatever its outcome.
    QCOMPARE(board.DragFrom(), fromSq);
    if (!illegal)
        QCOMPARE(board.DropTo(), toSq);
    QVERIFY(board.animations.empty()); // the player's own move does not slide
    // Whatever happened, the piece stands where the board says it is.
    const QImage picture = board.BoardPicture();
    const Square shown = played ? toSq : fromSq;
    // Each kind and colour of piece has its own solid colour, so one pixel at the centre tells
    // which piece is drawn.
    QCOMPARE(Pixel(picture, board.Centre(shown)), SolidPieceColour(board.Piece(shown)));
    if (played)
        QVERIFY(Pixel(picture, board.Centre(fromSq)) != SolidPieceColour(board.Piece(toSq)));
}

void TestBoardDrag::floatingPieceWhileDragging()
{
    TRecordingBoard board;
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    const QPoint e2 = board.Centre(E2);
    const QPoint over(200, 100);
    // A press only arms the drag; the move that follows, beyond the drag threshold, starts it.
    SendMouse(board, QEvent::MouseButtonPress, e2, Qt::LeftButton, Qt::LeftButton);
    SendMouse(board, QEvent::MouseMove, over, Qt::NoButton, Qt::LeftButton);
    // The start square shows empty in the picture; the piece floats centred on the pointer.
    QVERIFY(Pixel(board.BoardPicture(), e2) != SolidPieceColour('P'));
    // The grab shows the whole widget with the floating piece, which BoardPicture leaves out.
    const QImage shown = board.grab().toImage();
    QCOMPARE(Pixel(shown, over), SolidPieceColour('P'));
    // A piece of 40 pixels centred on the pointer starts 20 pixels up and left of it: offset 20 is
    // its first pixel, offset 21 is already the board.
    QCOMPARE(Pixel(shown, over - QPoint(20, 20)), SolidPieceColour('P'));
    QVERIFY(Pixel(shown, over - QPoint(21, 21)) != SolidPieceColour('P'));
    QCOMPARE(board.cursor().shape(), Qt::ForbiddenCursor); // e7 is no square for that pawn
    SendMouse(board, QEvent::MouseMove, board.Centre(E3), Qt::NoButton, Qt::LeftButton);
    // The cursor is worked out again during the drag: back over a legal square, it stops
    // forbidding.
    QCOMPARE(board.cursor().shape(), board.DragCursor().shape());
    SendMouse(board, QEvent::MouseButtonRelease, board.Centre(E3), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(board.Piece(E3), 'P');
    QVERIFY(board.cursor().shape() != Qt::ForbiddenCursor);
}

void TestBoardDrag::noDropWhileThinking()
{
    auto log = std::make_shared<TSearchLog>();
    // Set before the board starts the search; otherwise the scripted search could answer at once
    // and the drags below would meet an idle board.
    log->Hold(true);
    TRecordingBoard board(ScriptedSearch(log));
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    // White is to move, so giving White to the computer starts a search straight away.
    board.SetComputerPlaysWhite(true);
    QVERIFY(board.Thinking());
    const std::string before = board.Position();
    Drag(board, board.Centre(E2), board.Centre(E4));
    QCOMPARE(board.Position(), before);
    QCOMPARE(board.illegal.size(), std::size_t(1));
    // Not even back on its own square: every drag ends cancelled.
    Drag(board, board.Centre(E2), board.Centre(E2));
    QCOMPARE(board.illegal.size(), std::size_t(2));
    // Refused drags must not stop the search either.
    QVERIFY(board.Thinking());
}

void TestBoardDrag::pressOutsidePiecesArmsNothing()
{
    TRecordingBoard board;
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    Drag(board, board.Centre(E4), board.Centre(E5)); // empty square
    Drag(board, QPoint(5, 5), board.Centre(E5)); // frame
    QVERIFY(board.illegal.empty());
    // Neither press landed on a piece, so no start square was recorded.
    QCOMPARE(board.DragFrom(), None);
    // A click on a piece arms a drag that never starts: it ends cancelled.
    SendMouse(board, QEvent::MouseButtonPress, board.Centre(B1), Qt::RightButton, Qt::RightButton);
    SendMouse(board, QEvent::MouseButtonRelease, board.Centre(B1), Qt::RightButton, Qt::NoButton);
    QCOMPARE(board.DragFrom(), B1);
    QCOMPARE(board.illegal, std::vector<Square> {B1});
}

void TestBoardDrag::moveClearsFrames()
{
    TRecordingBoard board;
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    board.Frames().Ajouter(G1, 0x800000);
    board.Frames().Ajouter(F3, 0xFFFF00);
    board.Paint();
    // The middle of the square's top edge, where the frame is drawn and the piece's centre is not
    // involved.
    const QPoint f3Edge = board.SquareOrigin(F3) + QPoint(20, 0);
    QCOMPARE(Pixel(board.BoardPicture(), f3Edge), 0xFFFF00u);
    Drag(board, board.Centre(G1), board.Centre(F3));
    // Playing the move empties the list of frames, not just the two squares involved.
    QCOMPARE(board.Frames().Nombre(), 0);
    QVERIFY(Pixel(board.BoardPicture(), f3Edge - QPoint(0, 2)) != 0xFFFF00u);
}

void TestBoardDrag::pressHandlerCanEndTheDrag()
{
    // The position editor changes the square from its press handler and ends the drag.
    TRecordingBoard board;
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    board.OnMouseDown = [&](TChessGame&, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
        if (button != Qt::RightButton)
            return;
        std::string placement = board.Position();
        // Square numbers start at 1, while the characters of the position start at 0.
        placement[board.SquareAt(x, y) - 1] = 'Q';
        board.SetPosition(placement);
        // Ends the drag that this very press armed. Without it, the move and the release below
        // would carry the new queen off B1.
        board.CancelDrag();
    };
    SendMouse(board, QEvent::MouseButtonPress, board.Centre(B1), Qt::RightButton, Qt::RightButton);
    SendMouse(board, QEvent::MouseMove, board.Centre(C3), Qt::NoButton, Qt::RightButton);
    SendMouse(board, QEvent::MouseButtonRelease, board.Centre(C3), Qt::RightButton, Qt::NoButton);
    QCOMPARE(board.Piece(B1), 'Q');
    QCOMPARE(board.Piece(C3), ' ');
    QCOMPARE(Pixel(board.BoardPicture(), board.Centre(B1)), SolidPieceColour('Q'));

    // An armed drag whose button went up unseen ends at the next move of the pointer.
    board.OnMouseDown = nullptr;
    SendMouse(board, QEvent::MouseButtonPress, board.Centre(G1), Qt::LeftButton, Qt::LeftButton);
    // No button is held in this event, which is how the board learns that the release happened
    // elsewhere.
    SendMouse(board, QEvent::MouseMove, board.Centre(F3), Qt::NoButton, Qt::NoButton);
    QCOMPARE(board.illegal, std::vector<Square> {G1});
    // The late release finds no drag left, so the knight stays on g1.
    SendMouse(board, QEvent::MouseButtonRelease, board.Centre(F3), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(board.Piece(G1), 'N');
}

void TestBoardDrag::playedMovesSlide()
{
    TRecordingBoard board;
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    QVERIFY(board.PlayMove(E2, E4)); // not dropped: slides
    // With animation off, the move is still played but AnimateMove is not called at all.
    board.SetAnimateMoves(false);
    QVERIFY(board.PlayMove(E7, E5));
    board.SetAnimateMoves(true);
    Drag(board, board.Centre(G1), board.Centre(F3)); // dropped: does not
    using Moves = std::vector<std::pair<Square, Square>>;
    // Of three moves played, only the first may have asked for a slide.
    QCOMPARE(board.animations, (Moves {{E2, E4}}));
    QCOMPARE(Pixel(board.BoardPicture(), board.Centre(E4)), SolidPieceColour('P'));
    QCOMPARE(Pixel(board.BoardPicture(), board.Centre(F3)), SolidPieceColour('N'));
}

void TestBoardDrag::escapeEndsTheDrag()
{
    TRecordingBoard board;
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    SendMouse(board, QEvent::MouseButtonPress, board.Centre(E2), Qt::LeftButton, Qt::LeftButton);
    SendMouse(board, QEvent::MouseMove, board.Centre(E4), Qt::NoButton, Qt::LeftButton);
    // The drag has really started by now, so Escape must cancel it and put the floating pawn back.
    QTest::keyClick(&board, Qt::Key_Escape);
    QCOMPARE(board.illegal, std::vector<Square> {E2});
    QCOMPARE(Pixel(board.BoardPicture(), board.Centre(E2)), SolidPieceColour('P'));
    // The button is still down when Escape is pressed. Its release over e4, a legal square for the
    // pawn, must not play the move.
    SendMouse(board, QEvent::MouseButtonRelease, board.Centre(E4), Qt::LeftButton, Qt::NoButton);
    QVERIFY(board.moves.empty());
    QCOMPARE(board.Piece(E2), 'P');
}

void TestBoardDrag::resizeByTheGrip()
{
    TRecordingBoard board;
    // The grip has to be switched on; the limit that follows is in pixels for the whole board.
    board.SetResizable(true);
    board.SetResizeMaxSize(500);
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    SendMouse(board, QEvent::MouseMove, QPoint(100, 100), Qt::NoButton, Qt::NoButton);
    QVERIFY(board.cursor().shape() != Qt::SizeFDiagCursor);
    // The board starts at 8 * 40 + 48 = 368 pixels, so this point is 6 pixels in from the bottom
    // right corner.
    SendMouse(board, QEvent::MouseMove, QPoint(362, 362), Qt::NoButton, Qt::NoButton);
    QCOMPARE(board.cursor().shape(), Qt::SizeFDiagCursor);
    SendMouse(board, QEvent::MouseButtonPress, QPoint(362, 362), Qt::LeftButton, Qt::LeftButton);
    SendMouse(board, QEvent::MouseMove, QPoint(420, 410), Qt::NoButton, Qt::LeftButton);
    // The width follows the pointer; the board squares itself: (420 + 368) / 2 - 48 = 346.
    QCOMPARE(board.SizeOfSquare(), 43);
    QCOMPARE(board.size(), QSize(392, 392));
    SendMouse(board, QEvent::MouseMove, QPoint(900, 900), Qt::NoButton, Qt::LeftButton);
    // The size always falls on whole squares. Under a limit of 500 the largest is 56 pixels, since
    // 8 * 56 + 48 = 496 and 57 would need 504.
    QCOMPARE(board.width(), 8 * board.SizeOfSquare() + 48);
    QVERIFY(board.width() <= 500);
    SendMouse(board, QEvent::MouseButtonRelease, QPoint(900, 900), Qt::LeftButton, Qt::NoButton);
    const QSize released = board.size();
    SendMouse(board, QEvent::MouseMove, QPoint(100, 100), Qt::NoButton, Qt::NoButton);
    // Once the button is up, the pointer no longer drives the size.
    QCOMPARE(board.size(), released);
    QVERIFY(board.cursor().shape() != Qt::SizeFDiagCursor);
    // Pulling the grip must not be taken for dragging a piece.
    QVERIFY(board.illegal.empty() && board.moves.empty());
}

QTEST_MAIN(TestBoardDrag)
#include "test_view_drag.moc"
