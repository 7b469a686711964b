// Board geometry: squares under points, square corners, the square fit of a resized board,
// piece-set proportions and the paths of animated pieces.
#include "AnimationPath.h"
#include "BoardTestSupport.h"

#include <QtTest>

using namespace dorvalex;
using namespace boardtest;

// Checks board geometry in pure numbers, with no window shown. Qt Test runs the private slots in
// turn; a slot with a _data partner runs once per row, fetching its columns by name. Tests that
// need a board construct their own, so nothing set in one row reaches the next. The square lookups
// share one 572-pixel layout set up by a helper, while the path test calls a free function and
// needs no board.
class TestBoardGeometry : public QObject
{
    Q_OBJECT
private slots:
    void defaults();
    void squareAt_data();
    void squareAt();
    void squareOrigin_data();
    void squareOrigin();
    void lightSquares();
    void fitsToSquare_data();
    void fitsToSquare();
    void pieceSetProportions_data();
    void pieceSetProportions();
    void clampedSettings();
    void animationPath_data();
    void animationPath();
};

namespace {

// The main window's board: 572 x 572, 30-pixel frame, 64-pixel squares.
void MakeMainBoard(TChessBrd& board, bool whiteOnTop)
{
    // The three sizes agree: 2 * 30 + 8 * 64 = 572. Setting the square size recomputes the width
    // from frame and squares, so here it leaves the width at 572 and the board stays square.
    board.resize(572, 572);
    board.SetSizeOfBorder(30);
    board.SetSizeOfSquare(64);
    board.SetWhiteOnTop(whiteOnTop);
}

} // namespace

// Reads a board on which no setter has been called. Other tests build on these values: the first
// fitting row starts from 368 pixels, the clamping test from a maximum of 1000, and the built-in
// pieces measure 40 like the squares.
void TestBoardGeometry::defaults()
{
    TChessBrd board(nullptr, nullptr);
    // Two frames of 24 and eight squares of 40: 48 + 320 = 368.
    QCOMPARE(board.size(), QSize(368, 368));
    QCOMPARE(board.SizeOfSquare(), 40);
    QCOMPARE(board.SizeOfBorder(), 24);
    QCOMPARE(board.SquareColorLight(), 0xC0C0C0u);
    QCOMPARE(board.SquareColorDark(), 0x808080u);
    QCOMPARE(board.BorderColor(), 0x000000u);
    QCOMPARE(board.CoordFontColor(), 0xFFFFFFu);
    QCOMPARE(board.CoordFont().pointSize(), 7);
    QCOMPARE(board.DisplayCoords(), CoordSet());
    QVERIFY(!board.BoardLines());
    QVERIFY(!board.WhiteOnTop());
    QVERIFY(!board.Resizable());
    QCOMPARE(board.ResizeMinSize(), 100);
    QCOMPARE(board.ResizeMaxSize(), 1000);
    QVERIFY(board.AnimateMoves());
    QCOMPARE(board.AnimationDelay(), 0);
    QCOMPARE(board.SearchDepth(), 1);
    QCOMPARE(board.ThinkingPriority(), tpNormal);
    QVERIFY(!board.ComputerPlaysWhite() && !board.ComputerPlaysBlack() && !board.CustomEngine());
    QVERIFY(!board.Thinking());
    QVERIFY(board.Version().isEmpty());
    QVERIFY(board.StopRequested()); // construction resets the game, which stops the engine
}

// Squares cover 30 to 541 on both axes: 30 is the first pixel inside, and 30 + 8 * 64 = 542 is
// already frame. Between neighbours, 93 is the last column of a8 and 94 the first of b8.
void TestBoardGeometry::squareAt_data()
{
    QTest::addColumn<bool>("whiteOnTop");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("square");
    QTest::newRow("left of the squares") << false << QPoint(29, 40) << int(None);
    QTest::newRow("right of the squares") << false << QPoint(542, 40) << int(None);
    QTest::newRow("above the squares") << false << QPoint(40, 29) << int(None);
    QTest::newRow("a8 corner") << false << QPoint(30, 30) << int(A8);
    QTest::newRow("a8 far corner") << false << QPoint(93, 93) << int(A8);
    QTest::newRow("b8") << false << QPoint(94, 30) << int(B8);
    QTest::newRow("h1 far corner") << false << QPoint(541, 541) << int(H1);
    QTest::newRow("e2") << false << QPoint(30 + 4 * 64 + 5, 30 + 6 * 64 + 5) << int(E2);
    QTest::newRow("flipped: h1 top left") << true << QPoint(30, 30) << int(H1);
    QTest::newRow("flipped: a8 bottom right") << true << QPoint(541, 541) << int(A8);
    // Turning the board mirrors both axes: e2 moves from column 4, row 6 to column 7 - 4 = 3, row
    // 7 - 6 = 1.
    QTest::newRow("flipped: e2") << true << QPoint(30 + 3 * 64 + 5, 30 + 1 * 64 + 5) << int(E2);
    QTest::newRow("flipped: frame") << true << QPoint(542, 541) << int(None);
}

void TestBoardGeometry::squareAt()
{
    QFETCH(bool, whiteOnTop);
    QFETCH(QPoint, point);
    QFETCH(int, square);
    TChessBrd board(nullptr, nullptr);
    MakeMainBoard(board, whiteOnTop);
    QCOMPARE(int(board.SquareAt(point.x(), point.y())), square);
}

void TestBoardGeometry::squareOrigin_data()
{
    QTest::addColumn<bool>("whiteOnTop");
    QTest::addColumn<int>("square");
    QTest::addColumn<QPoint>("origin");
    QTest::newRow("a8") << false << int(A8) << QPoint(30, 30);
    // The last column and row start at 30 + 7 * 64 = 478.
    QTest::newRow("h1") << false << int(H1) << QPoint(478, 478);
    QTest::newRow("e2") << false << int(E2) << QPoint(286, 414);
    QTest::newRow("flipped: h1") << true << int(H1) << QPoint(30, 30);
    QTest::newRow("flipped: a8") << true << int(A8) << QPoint(478, 478);
    QTest::newRow("flipped: e2") << true << int(E2) << QPoint(222, 94);
}

void TestBoardGeometry::squareOrigin()
{
    QFETCH(bool, whiteOnTop);
    QFETCH(int, square);
    QFETCH(QPoint, origin);
    TChessBrd board(nullptr, nullptr);
    MakeMainBoard(board, whiteOnTop);
    QCOMPARE(board.SquareOrigin(Square(square)), origin);
    // The way back: a square's origin is its own first pixel, so looking it up must give the same
    // square in either orientation.
    QCOMPARE(int(board.SquareAt(origin.x(), origin.y())), square);
}

// Colour follows the parity of column plus row counted from a8: h1 is 7 + 7 = 14 steps away, even
// and light; a1 is 7 steps away, odd and dark. The call is static, so no orientation enters into
// it.
void TestBoardGeometry::lightSquares()
{
    QVERIFY(TChessBrd::IsLightSquare(A8));
    QVERIFY(TChessBrd::IsLightSquare(H1));
    QVERIFY(!TChessBrd::IsLightSquare(B8));
    QVERIFY(!TChessBrd::IsLightSquare(A7));
    QVERIFY(!TChessBrd::IsLightSquare(A1));
}

void TestBoardGeometry::fitsToSquare_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("border");
    QTest::addColumn<int>("square");
    QTest::addColumn<int>("widthAfterSetting");
    QTest::addColumn<int>("fittedSquare");
    QTest::addColumn<int>("fittedSide");
    // Setting SizeOfSquare widens the board; the next paint averages width and height.
    QTest::newRow("default board, squares of 50") << QSize(368, 368) << 24 << 50 << 448 << 45 << 408;
    QTest::newRow("export board") << QSize(342, 342) << 15 << 39 << 342 << 39 << 342;
    QTest::newRow("main board") << QSize(572, 572) << 30 << 64 << 572 << 64 << 572;
}

void TestBoardGeometry::fitsToSquare()
{
    QFETCH(QSize, size);
    QFETCH(int, border);
    QFETCH(int, square);
    QFETCH(int, widthAfterSetting);
    QFETCH(int, fittedSquare);
    QFETCH(int, fittedSide);
    TChessBrd board(nullptr, nullptr);
    board.resize(size);
    board.SetSizeOfBorder(border);
    board.SetSizeOfSquare(square);
    // Must be read before Paint(), which replaces the widened width with the fitted side.
    QCOMPARE(board.width(), widthAfterSetting);
    board.Paint();
    QCOMPARE(board.SizeOfSquare(), fittedSquare);
    QCOMPARE(board.size(), QSize(fittedSide, fittedSide));
    QCOMPARE(board.BoardPicture().size(), QSize(fittedSide, fittedSide));
}

void TestBoardGeometry::pieceSetProportions_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("accepted");
    // A set is six pieces wide and four rows high, so 480 x 320 gives cells of 80 by 80.
    QTest::newRow("80-pixel pieces") << QSize(480, 320) << true;
    QTest::newRow("40-pixel pieces") << QSize(240, 160) << true;
    QTest::newRow("one row too many") << QSize(240, 161) << false;
    QTest::newRow("two rows only") << QSize(240, 80) << false;
}

void TestBoardGeometry::pieceSetProportions()
{
    QFETCH(QSize, size);
    QFETCH(bool, accepted);
    TChessBrd board(nullptr, nullptr);
    // 32 differs from the built-in 40 and from the sizes in the rows, so a refused picture that
    // fell back to the built-in set would be noticed.
    const QImage previous = SolidPieceSet(32);
    QVERIFY(board.SetCustomPieceSet(previous));
    QImage set(size, QImage::Format_RGB32);
    set.fill(Qt::black);
    QCOMPARE(board.SetCustomPieceSet(set), accepted);
    // A refused picture must leave the previous set in force, both its piece size and its image.
    QCOMPARE(board.PieceSize(), accepted ? size.height() / 4 : 32);
    QCOMPARE(board.CustomPieceSet().size(), accepted ? size : previous.size());

    // No picture brings back the built-in set.
    QVERIFY(board.SetCustomPieceSet(QImage()));
    QVERIFY(board.CustomPieceSet().isNull());
    QCOMPARE(board.PieceSize(), 40);
}

// Out-of-range values are pulled to the nearest limit, not ignored: depth stays within -1 to 8,
// and the two resize limits bound each other.
void TestBoardGeometry::clampedSettings()
{
    TChessBrd board(nullptr, nullptr);
    board.SetSearchDepth(-5); // Débutant, the weakest
    QCOMPARE(board.SearchDepth(), -1);
    board.SetSearchDepth(12);
    QCOMPARE(board.SearchDepth(), 8);
    board.SetSearchDepth(5);
    QCOMPARE(board.SearchDepth(), 5);

    board.SetResizeMinSize(2000); // never above the maximum
    QCOMPARE(board.ResizeMinSize(), 1000);
    // The minimum is 1000 by now, left by the step above, so 50 is raised to 1000 and not to the
    // default minimum of 100.
    board.SetResizeMaxSize(50); // never below the minimum
    QCOMPARE(board.ResizeMaxSize(), 1000);
    // The minimum has to come down first: with it still at 1000, a maximum of 300 would be raised
    // to 1000 again.
    board.SetResizeMinSize(200);
    board.SetResizeMaxSize(300);
    QCOMPARE(board.ResizeMinSize(), 200);
    QCOMPARE(board.ResizeMaxSize(), 300);
}

void TestBoardGeometry::animationPath_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("knight");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QPoint>("corner"); // a point the path must pass (the knight's turn)
    // Main board corners: e2 (286, 414), e4 (286, 286), g1 (414, 478), f3 (350, 350).
    QTest::newRow("e2-e4") << QPoint(286, 414) << QPoint(286, 286) << false << 129 << QPoint(286, 350);
    // Two legs, each with both its ends: 64 + 1 along the rank and 128 + 1 along the file, 194
    // points in all.
    QTest::newRow("g1-f3 knight") << QPoint(414, 478) << QPoint(350, 350) << true << 65 + 129
                                  << QPoint(350, 478);
    QTest::newRow("a1-h8 diagonal") << QPoint(30, 478) << QPoint(478, 30) << false << 449 << QPoint(254, 254);
    // The longer axis sets the count: 128 + 1 points, with y advancing half as fast as x.
    QTest::newRow("shallow slope") << QPoint(0, 0) << QPoint(128, 64) << false << 129 << QPoint(64, 32);
    QTest::newRow("same square") << QPoint(30, 30) << QPoint(30, 30) << false << 0 << QPoint();
}

void TestBoardGeometry::animationPath()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(bool, knight);
    QFETCH(int, steps);
    QFETCH(QPoint, corner);
    const std::vector<QPoint> path = AnimationPath(from, to, knight);
    QCOMPARE(int(path.size()), steps);
    // No movement gives an empty path, on which front() and back() would be undefined.
    if (steps == 0)
        return;
    QCOMPARE(path.front(), from);
    QCOMPARE(path.back(), to);
    QVERIFY(std::find(path.begin(), path.end(), corner) != path.end());
    for (std::size_t i = 1; i < path.size(); ++i) {
        const QPoint step = path[i] - path[i - 1];
        // A zero step passes as well, which the knight's repeated corner needs.
        QVERIFY2(std::abs(step.x()) <= 1 && std::abs(step.y()) <= 1, "one pixel per step");
    }
    if (knight) {
        // First along the rank, the corner twice, then along the file.
        const auto firstLeg = static_cast<std::size_t>(std::abs(to.x() - from.x()) + 1);
        // For g1-f3 the first leg has 65 points, so the corner sits at index 64 as its end and at
        // 65 as the start of the second leg.
        QCOMPARE(path[firstLeg - 1], corner);
        QCOMPARE(path[firstLeg], corner);
        QVERIFY(
            std::all_of(path.begin(), path.begin() + firstLeg, [&](QPoint p) { return p.y() == from.y(); }));
    }
}

QTEST_MAIN(TestBoardGeometry)
#include "test_view_geometry.moc"
