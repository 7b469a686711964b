// Moving pieces with the mouse: which drops play a move, which put the piece back and which
// are refused; what the board shows meanwhile; which moves slide; moves by two clicks.
#include "BoardTestSupport.h"

#include <QtTest>

using namespace dorvalex;
using namespace boardtest;

namespace {

// A shown board with solid pieces that records its animations instead of waiting for them.
class TRecordingBoard : public TChessBrd
{
public:
    explicit TRecordingBoard(std::unique_ptr<TEngineSearch> search = nullptr)
        : TChessBrd(nullptr, std::move(search))
    {
        SetCustomPieceSet(SolidPieceSet(40));
        OnLegalMove = [this](TChessGame&, Square from, Square to) { moves.push_back({from, to}); };
        OnIllegalMove = [this](TChessGame&, Square sq) { illegal.push_back(sq); };
    }

    QPoint Centre(Square sq) const { return SquareOrigin(sq) + QPoint(20, 20); }
    // A square's centre, or a point of the frame for "frame".
    QPoint Point(const QString& name) const
    {
        return name == QLatin1String("frame") ? QPoint(5, 200) : Centre(StrToSquare(name.toStdString()));
    }

    std::vector<std::pair<Square, Square>> moves;
    std::vector<std::pair<Square, Square>> animations;
    std::vector<Square> illegal;

protected:
    void AnimateMove(Square from, Square to, int delay) override
    {
        animations.push_back({from, to});
        TChessBrd::AnimateMove(from, to, delay);
    }
};

// A press and a release on the same point: a click.
void Click(QWidget& w, QPoint p)
{
    SendMouse(w, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    SendMouse(w, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
}

QString Moves(const std::vector<std::pair<Square, Square>>& moves)
{
    QStringList list;
    for (const auto& [from, to] : moves)
        list << QString::fromStdString(SquareText(from) + SquareText(to)).toLower();
    return list.join(u' ');
}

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
    void clickClick_data();
    void clickClick();
    void pickedPieceIsTinted();
    void pickForgotten_data();
    void pickForgotten();
    void promotionByClicks();
    void noPickWhileTheComputerMoves();
};

void TestBoardDrag::drop_data()
{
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
    const Square toSq = StrToSquare(to.toStdString());
    const std::string before = board.Position();
    const QPoint target = to == "frame" ? QPoint(5, 200) : board.Centre(toSq);

    Drag(board, board.Centre(fromSq), target);

    QCOMPARE(board.Position() != before, played);
    QCOMPARE(board.moves.size(), std::size_t(played ? 1 : 0));
    QCOMPARE(board.illegal.size(), std::size_t(illegal ? 1 : 0));
    if (illegal)
        QCOMPARE(board.illegal.front(), fromSq);
    QCOMPARE(board.DragFrom(), fromSq);
    if (!illegal)
        QCOMPARE(board.DropTo(), toSq);
    QVERIFY(board.animations.empty()); // the player's own move does not slide
    // Whatever happened, the piece stands where the board says it is.
    const QImage picture = board.BoardPicture();
    const Square shown = played ? toSq : fromSq;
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
    SendMouse(board, QEvent::MouseButtonPress, e2, Qt::LeftButton, Qt::LeftButton);
    SendMouse(board, QEvent::MouseMove, over, Qt::NoButton, Qt::LeftButton);
    // The start square shows empty in the picture; the piece floats centred on the pointer.
    QVERIFY(Pixel(board.BoardPicture(), e2) != SolidPieceColour('P'));
    const QImage shown = board.grab().toImage();
    QCOMPARE(Pixel(shown, over), SolidPieceColour('P'));
    QCOMPARE(Pixel(shown, over - QPoint(20, 20)), SolidPieceColour('P'));
    QVERIFY(Pixel(shown, over - QPoint(21, 21)) != SolidPieceColour('P'));
    QCOMPARE(board.cursor().shape(), Qt::ForbiddenCursor); // e7 is no square for that pawn
    SendMouse(board, QEvent::MouseMove, board.Centre(E3), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(board.cursor().shape(), board.DragCursor().shape());
    SendMouse(board, QEvent::MouseButtonRelease, board.Centre(E3), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(board.Piece(E3), 'P');
    QVERIFY(board.cursor().shape() != Qt::ForbiddenCursor);
}

void TestBoardDrag::noDropWhileThinking()
{
    auto log = std::make_shared<TSearchLog>();
    log->Hold(true);
    TRecordingBoard board(ScriptedSearch(log));
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    board.SetComputerPlaysWhite(true);
    QVERIFY(board.Thinking());
    const std::string before = board.Position();
    Drag(board, board.Centre(E2), board.Centre(E4));
    QCOMPARE(board.Position(), before);
    QCOMPARE(board.illegal.size(), std::size_t(1));
    // Not even back on its own square: every drag ends cancelled.
    Drag(board, board.Centre(E2), board.Centre(E2));
    QCOMPARE(board.illegal.size(), std::size_t(2));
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
    const QPoint f3Edge = board.SquareOrigin(F3) + QPoint(20, 0);
    QCOMPARE(Pixel(board.BoardPicture(), f3Edge), 0xFFFF00u);
    Drag(board, board.Centre(G1), board.Centre(F3));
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
        placement[board.SquareAt(x, y) - 1] = 'Q';
        board.SetPosition(placement);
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
    SendMouse(board, QEvent::MouseMove, board.Centre(F3), Qt::NoButton, Qt::NoButton);
    QCOMPARE(board.illegal, std::vector<Square> {G1});
    SendMouse(board, QEvent::MouseButtonRelease, board.Centre(F3), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(board.Piece(G1), 'N');
}

void TestBoardDrag::playedMovesSlide()
{
    TRecordingBoard board;
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    QVERIFY(board.PlayMove(E2, E4)); // not dropped: slides
    board.SetAnimateMoves(false);
    QVERIFY(board.PlayMove(E7, E5));
    board.SetAnimateMoves(true);
    Drag(board, board.Centre(G1), board.Centre(F3)); // dropped: does not
    using Moves = std::vector<std::pair<Square, Square>>;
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
    QTest::keyClick(&board, Qt::Key_Escape);
    QCOMPARE(board.illegal, std::vector<Square> {E2});
    QCOMPARE(Pixel(board.BoardPicture(), board.Centre(E2)), SolidPieceColour('P'));
    SendMouse(board, QEvent::MouseButtonRelease, board.Centre(E4), Qt::LeftButton, Qt::NoButton);
    QVERIFY(board.moves.empty());
    QCOMPARE(board.Piece(E2), 'P');
}

void TestBoardDrag::resizeByTheGrip()
{
    TRecordingBoard board;
    board.SetResizable(true);
    board.SetResizeMaxSize(500);
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    SendMouse(board, QEvent::MouseMove, QPoint(100, 100), Qt::NoButton, Qt::NoButton);
    QVERIFY(board.cursor().shape() != Qt::SizeFDiagCursor);
    SendMouse(board, QEvent::MouseMove, QPoint(362, 362), Qt::NoButton, Qt::NoButton);
    QCOMPARE(board.cursor().shape(), Qt::SizeFDiagCursor);
    SendMouse(board, QEvent::MouseButtonPress, QPoint(362, 362), Qt::LeftButton, Qt::LeftButton);
    SendMouse(board, QEvent::MouseMove, QPoint(420, 410), Qt::NoButton, Qt::LeftButton);
    // The width follows the pointer; the board squares itself: (420 + 368) / 2 - 48 = 346.
    QCOMPARE(board.SizeOfSquare(), 43);
    QCOMPARE(board.size(), QSize(392, 392));
    SendMouse(board, QEvent::MouseMove, QPoint(900, 900), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(board.width(), 8 * board.SizeOfSquare() + 48);
    QVERIFY(board.width() <= 500);
    SendMouse(board, QEvent::MouseButtonRelease, QPoint(900, 900), Qt::LeftButton, Qt::NoButton);
    const QSize released = board.size();
    SendMouse(board, QEvent::MouseMove, QPoint(100, 100), Qt::NoButton, Qt::NoButton);
    QCOMPARE(board.size(), released);
    QVERIFY(board.cursor().shape() != Qt::SizeFDiagCursor);
    QVERIFY(board.illegal.empty() && board.moves.empty());
}

void TestBoardDrag::clickClick_data()
{
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QString>("moves"); // played, in order
    QTest::addColumn<QString>("picked"); // the square picked at the end, if any
    QTest::newRow("legal move") << "e2 e4"
                                << "e2e4"
                                << "";
    QTest::newRow("knight") << "g1 f3"
                            << "g1f3"
                            << "";
    QTest::newRow("illegal target") << "e2 e5"
                                    << ""
                                    << "";
    QTest::newRow("empty square picks nothing") << "e4 e2"
                                                << ""
                                                << "e2";
    QTest::newRow("another piece of the side") << "e2 d2"
                                               << ""
                                               << "d2";
    QTest::newRow("picked again, then moved") << "e2 g1 f3"
                                              << "g1f3"
                                              << "";
    QTest::newRow("the picked piece again") << "e2 e2"
                                            << ""
                                            << "";
    QTest::newRow("side not to move") << "e7"
                                      << ""
                                      << "";
    QTest::newRow("the frame") << "e2 frame"
                               << ""
                               << "";
    QTest::newRow("capture") << "e2 e4 d7 d5 e4 d5"
                             << "e2e4 d7d5 e4d5"
                             << "";
    QTest::newRow("no capture straight ahead") << "e2 e4 e7 e5 e4 e5"
                                               << "e2e4 e7e5"
                                               << "";
}

void TestBoardDrag::clickClick()
{
    QFETCH(QString, clicks);
    QFETCH(QString, moves);
    QFETCH(QString, picked);
    TRecordingBoard board;
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));

    for (const QString& square : clicks.split(u' '))
        Click(board, board.Point(square));

    QCOMPARE(Moves(board.moves), moves);
    QCOMPARE(board.SelectedSquare(), picked.isEmpty() ? None : StrToSquare(picked.toStdString()));
    QVERIFY(board.animations.empty()); // played as a drop: the piece jumps
    if (!board.moves.empty()) {
        const Square to = board.moves.back().second;
        QCOMPARE(Pixel(board.BoardPicture(), board.Centre(to)), SolidPieceColour(board.Piece(to)));
        QCOMPARE(board.DropTo(), to);
    }
}

void TestBoardDrag::pickedPieceIsTinted()
{
    TRecordingBoard board;
    board.SetCustomPieceSet(SolidPieceSet(40, true)); // the square shows through each left half
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    const QPoint e2 = board.Centre(E2) - QPoint(12, 0);
    const QPoint d2 = board.Centre(D2) - QPoint(12, 0);
    const QRgb plain = Pixel(board.BoardPicture(), e2);
    const QRgb plainD2 = Pixel(board.BoardPicture(), d2);
    Click(board, board.Centre(E2));
    QVERIFY(Pixel(board.BoardPicture(), e2) != plain);
    QCOMPARE(Pixel(board.BoardPicture(), board.Centre(E2) + QPoint(12, 0)), SolidPieceColour('P'));
    // Another piece takes the tint with it.
    Click(board, board.Centre(D2));
    QCOMPARE(Pixel(board.BoardPicture(), e2), plain);
    QVERIFY(Pixel(board.BoardPicture(), d2) != plainD2);
    QTest::keyClick(&board, Qt::Key_Escape);
    QCOMPARE(board.SelectedSquare(), None);
    QCOMPARE(Pixel(board.BoardPicture(), d2), plainD2);
}

void TestBoardDrag::pickForgotten_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("escape") << "escape";
    QTest::newRow("new game") << "new game";
    QTest::newRow("board turned round") << "flip";
    QTest::newRow("earlier position") << "history";
    QTest::newRow("a drag, which still plays") << "drag";
    QTest::newRow("a move played otherwise") << "play";
}

void TestBoardDrag::pickForgotten()
{
    QFETCH(QString, action);
    TRecordingBoard board;
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    QVERIFY(board.PlayMove(E2, E4));
    QVERIFY(board.PlayMove(E7, E5));
    Click(board, board.Centre(D2));
    QCOMPARE(board.SelectedSquare(), D2);

    if (action == "escape")
        QTest::keyClick(&board, Qt::Key_Escape);
    else if (action == "new game")
        board.NewGame();
    else if (action == "flip")
        board.SetWhiteOnTop(true);
    else if (action == "history")
        QVERIFY(board.GoToMove(2, true) && board.GoToMove(1, true));
    else if (action == "drag")
        Drag(board, board.Centre(G1), board.Centre(F3));
    else
        QVERIFY(board.PlayMove(G1, F3));

    QCOMPARE(board.SelectedSquare(), None);
    if (action == "drag" || action == "play")
        QCOMPARE(board.Piece(F3), 'N');
    // The next click on an empty square does not play the piece picked before.
    Click(board, board.Centre(D4));
    QVERIFY(board.Piece(D4) == ' ');
}

void TestBoardDrag::promotionByClicks()
{
    TRecordingBoard board;
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    board.SetPosition(std::string("    k   ") + "P       " + std::string(40, ' ') + "    K   ");
    int asked = 0;
    board.OnPromotion = [&asked](TChessGame&, Square from, Square to, char& piece) {
        QCOMPARE(std::make_pair(from, to), std::make_pair(A7, A8));
        ++asked;
        piece = 'n';
    };
    Click(board, board.Centre(A7));
    Click(board, board.Centre(A8));
    QCOMPARE(asked, 1);
    QCOMPARE(board.Piece(A8), 'N');
    QCOMPARE(Pixel(board.BoardPicture(), board.Centre(A8)), SolidPieceColour('N'));
}

void TestBoardDrag::noPickWhileTheComputerMoves()
{
    auto log = std::make_shared<TSearchLog>();
    log->Hold(true);
    TRecordingBoard board(ScriptedSearch(log));
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    board.SetComputerPlaysWhite(true);
    QVERIFY(board.Thinking());
    QVERIFY(!board.PlayerMayMove());
    Click(board, board.Centre(E2));
    QCOMPARE(board.SelectedSquare(), None);
    Click(board, board.Centre(E4));
    QCOMPARE(board.Position(), std::string(TChessGame::InitialPosition));
    // Black's turn after the computer's move would be the player's, the computer not thinking.
    board.SetComputerPlaysWhite(false);
    QVERIFY(board.PlayerMayMove());
}

QTEST_MAIN(TestBoardDrag)
#include "test_view_drag.moc"
