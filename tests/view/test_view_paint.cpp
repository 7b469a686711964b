// What the board draws: frame, coordinates, squares, textures, lines, frames and pieces,
// checked on the board's picture pixel by pixel.
#include "BoardTestSupport.h"

#include <QtTest>

using namespace dorvalex;
using namespace boardtest;

class TestBoardPaint : public QObject
{
    Q_OBJECT
private slots:
    void frameSquaresAndOutlines();
    void texturesTiledFromOrigin();
    void singleSquareLinesAreBlack();
    void flippedCoordinates();
    void framesUnderPieces();
    void piecesThroughMasks_data();
    void piecesThroughMasks();
    void suspendedPainting();
    void widgetShowsThePicture();
    void everyPaintRaisesOnPaint();
};

namespace {

constexpr QRgb kBorder = 0x123456;
constexpr QRgb kLight = 0xEEDDCC;
constexpr QRgb kDark = 0x665544;

// Default geometry (40-pixel squares, 24-pixel frame) with recognisable colours.
void Colour(TChessBrd& board)
{
    board.SetBorderColor(kBorder);
    board.SetSquareColorLight(kLight);
    board.SetSquareColorDark(kDark);
}

QPoint Inside(const TChessBrd& board, Square sq, int dx = 20, int dy = 20)
{
    return board.SquareOrigin(sq) + QPoint(dx, dy);
}

QImage Region(const QImage& image, QRect r)
{
    return image.copy(r);
}

// Every pixel of one texture cell carries its own coordinates.
QImage CoordinateTexture(int w, int h, int blue)
{
    QImage t(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t.setPixel(x, y, qRgb(x * 7 % 256, y * 5 % 256, blue));
    return t;
}

} // namespace

void TestBoardPaint::frameSquaresAndOutlines()
{
    TChessBrd board(nullptr, nullptr);
    Colour(board);
    board.SetPosition(std::string(64, ' '));
    const QImage picture = board.BoardPicture();
    QCOMPARE(picture.size(), QSize(368, 368));
    // Outer outline, frame, inner outline (just outside the squares), squares.
    QCOMPARE(Pixel(picture, 0, 100), 0x000000u);
    QCOMPARE(Pixel(picture, 367, 100), 0x000000u);
    QCOMPARE(Pixel(picture, 5, 100), kBorder);
    QCOMPARE(Pixel(picture, 23, 100), 0x000000u);
    QCOMPARE(Pixel(picture, 344, 100), 0x000000u);
    QCOMPARE(Pixel(picture, 100, 344), 0x000000u);
    QCOMPARE(Pixel(picture, 22, 100), kBorder);
    QCOMPARE(Pixel(picture, Inside(board, A8)), kLight);
    QCOMPARE(Pixel(picture, Inside(board, B8)), kDark);
    QCOMPARE(Pixel(picture, Inside(board, A1)), kDark);
    QCOMPARE(Pixel(picture, Inside(board, H1)), kLight);
    QCOMPARE(Pixel(picture, Inside(board, A8, 0, 0)), kLight); // no lines by default

    // Turned round, the screen pattern stays: the top-left square is light.
    board.SetWhiteOnTop(true);
    QCOMPARE(Pixel(board.BoardPicture(), 30, 30), kLight);
}

void TestBoardPaint::texturesTiledFromOrigin()
{
    TChessBrd board(nullptr, nullptr);
    Colour(board);
    const QImage dark = CoordinateTexture(16, 16, 10);
    const QImage border = CoordinateTexture(32, 24, 20);
    board.SetSquareDark(dark);
    board.SetBorderBitmap(border);
    const QImage picture = board.BoardPicture();
    // The grain runs on from the widget's origin, not from each square's corner.
    for (const QPoint p : {Inside(board, B8, 3, 9), Inside(board, C1, 31, 2), Inside(board, E5, 17, 39)})
        QCOMPARE(Pixel(picture, p), dark.pixel(p.x() % 16, p.y() % 16) & 0xFFFFFF);
    for (const QPoint p : {QPoint(5, 5), QPoint(200, 10), QPoint(10, 300), QPoint(350, 350)})
        QCOMPARE(Pixel(picture, p), border.pixel(p.x() % 32, p.y() % 24) & 0xFFFFFF);
    QCOMPARE(Pixel(picture, Inside(board, A6)), kLight); // no light texture: the colour

    // A square redrawn alone keeps the same grain.
    board.DrawSquare(B8);
    const QPoint p = Inside(board, B8, 3, 9);
    QCOMPARE(Pixel(board.BoardPicture(), p), dark.pixel(p.x() % 16, p.y() % 16) & 0xFFFFFF);
}

void TestBoardPaint::singleSquareLinesAreBlack()
{
    TChessBrd board(nullptr, nullptr);
    Colour(board);
    board.SetPosition(std::string(64, ' '));
    board.SetLineStyle(QPen(QColor(255, 0, 0)));
    board.SetBoardLines(true);
    const QPoint b8 = board.SquareOrigin(B8); // its left edge is the line between a8 and b8
    const QPoint b7 = board.SquareOrigin(B7); // its top edge is the line between b8 and b7
    QImage picture = board.BoardPicture();
    QCOMPARE(Pixel(picture, b8 + QPoint(0, 10)), 0xFF0000u);
    QCOMPARE(Pixel(picture, b7 + QPoint(10, 0)), 0xFF0000u);
    QCOMPARE(Pixel(picture, b8 + QPoint(1, 10)), kDark);
    QCOMPARE(Pixel(picture, 24, 24), kLight); // no line along the outside edge of a8

    board.DrawSquare(B8);
    picture = board.BoardPicture();
    QCOMPARE(Pixel(picture, b8 + QPoint(0, 10)), 0x000000u);
    QCOMPARE(Pixel(picture, b7 + QPoint(10, 0)), 0xFF0000u); // b7's own edge is untouched

    board.SetBoardLines(false);
    board.DrawSquare(B8);
    QCOMPARE(Pixel(board.BoardPicture(), b8 + QPoint(0, 10)), kDark);
}

void TestBoardPaint::flippedCoordinates()
{
    TChessBrd normal(nullptr, nullptr);
    TChessBrd flipped(nullptr, nullptr);
    for (TChessBrd* board : {&normal, &flipped}) {
        Colour(*board);
        board->SetDisplayCoords(CoordSet(West) | North);
    }
    flipped.SetWhiteOnTop(true);
    const QImage a = normal.BoardPicture();
    const QImage b = flipped.BoardPicture();
    const auto westCell = [](int row) { return QRect(1, 24 + row * 40, 22, 40); };
    const auto northCell = [](int column) { return QRect(24 + column * 40, 1, 40, 22); };
    QVERIFY(Region(a, westCell(0)) != Region(a, westCell(7))); // "8" and "1" are drawn
    // Turned round, the top row reads 1 and the left column H.
    QCOMPARE(Region(b, westCell(0)), Region(a, westCell(7)));
    QCOMPARE(Region(b, westCell(7)), Region(a, westCell(0)));
    QCOMPARE(Region(b, northCell(0)), Region(a, northCell(7)));
    QVERIFY(Region(b, northCell(0)) != Region(a, northCell(0)));

    // Without coordinates the frame is still painted and outlined.
    normal.SetDisplayCoords(CoordSet());
    const QImage bare = normal.BoardPicture();
    QImage plainCell(22, 40, QImage::Format_RGB32);
    plainCell.fill(QColor::fromRgb(kBorder));
    QCOMPARE(Region(bare, westCell(0)).convertToFormat(QImage::Format_RGB32), plainCell);
    QCOMPARE(Pixel(bare, 0, 50), 0x000000u);
}

void TestBoardPaint::framesUnderPieces()
{
    TChessBrd board(nullptr, nullptr);
    Colour(board);
    QVERIFY(board.SetCustomPieceSet(SolidPieceSet(40)));
    board.Frames().Ajouter(E2, 0xFF0000);
    board.Frames().Ajouter(E4, 0x00FF00);
    board.Paint();
    const QImage picture = board.BoardPicture();
    const QPoint e2 = board.SquareOrigin(E2);
    const QPoint e4 = board.SquareOrigin(E4);
    // The 4-pixel frame sits on the square's edge; the pawn drawn afterwards covers the
    // inner half, the empty square above shows the outer half.
    QCOMPARE(Pixel(picture, e2 + QPoint(10, 1)), SolidPieceColour('P'));
    QCOMPARE(Pixel(picture, e2 + QPoint(10, -2)), 0xFF0000u);
    QCOMPARE(Pixel(picture, e2 + QPoint(10, -3)), kDark); // e3
    // An empty framed square shows its whole band.
    QCOMPARE(Pixel(picture, e4 + QPoint(10, 1)), 0x00FF00u);
    QCOMPARE(Pixel(picture, e4 + QPoint(10, 2)), kLight);
    QCOMPARE(Pixel(picture, e4 + QPoint(40, 10)), 0x00FF00u); // right edge, on f4
    QCOMPARE(Pixel(picture, e4 + QPoint(42, 10)), kDark);
}

void TestBoardPaint::piecesThroughMasks_data()
{
    QTest::addColumn<int>("square");
    QTest::addColumn<int>("border");
    QTest::addColumn<int>("pieceSize");
    QTest::addColumn<int>("offset");
    QTest::newRow("pieces as large as squares") << 40 << 24 << 40 << 0;
    QTest::newRow("export board: one pixel larger") << 39 << 15 << 40 << 0;
    QTest::newRow("80-pixel pieces on 64-pixel squares") << 64 << 30 << 80 << -8;
    QTest::newRow("smaller pieces centred") << 64 << 30 << 40 << 12;
}

void TestBoardPaint::piecesThroughMasks()
{
    QFETCH(int, square);
    QFETCH(int, border);
    QFETCH(int, pieceSize);
    QFETCH(int, offset);
    TChessBrd board(nullptr, nullptr);
    Colour(board);
    board.resize(8 * square + 2 * border, 8 * square + 2 * border);
    board.SetSizeOfBorder(border);
    board.SetSizeOfSquare(square);
    QVERIFY(board.SetCustomPieceSet(SolidPieceSet(pieceSize, true)));
    board.SetPosition(std::string(35, ' ') + "q");
    QCOMPARE(board.SizeOfSquare(), square);
    const QImage picture = board.BoardPicture();
    const QPoint corner = board.SquareOrigin(Square(36)) + QPoint(offset, offset); // d4, dark
    // The left half of the mask is pure white: the square shows through.
    QCOMPARE(Pixel(picture, corner + QPoint(pieceSize - 1, pieceSize - 1)), SolidPieceColour('q'));
    QCOMPARE(Pixel(picture, corner + QPoint(pieceSize / 2, 0)), SolidPieceColour('q'));
    QCOMPARE(Pixel(picture, corner + QPoint(pieceSize / 2 - 1, pieceSize / 2)), kDark);
}

void TestBoardPaint::suspendedPainting()
{
    TChessBrd board(nullptr, nullptr);
    int paints = 0;
    board.OnPaint = [&](TChessGame&) { ++paints; };
    Colour(board);
    const int before = paints;
    board.SuspendPainting();
    board.SetSquareColorLight(0x00FF00);
    board.DrawSquare(A6);
    QCOMPARE(paints, before);
    QCOMPARE(Pixel(board.BoardPicture(), Inside(board, A6)), kLight);
    board.ResumePainting();
    QCOMPARE(paints, before + 1);
    QCOMPARE(Pixel(board.BoardPicture(), Inside(board, A6)), 0x00FF00u);
}

void TestBoardPaint::widgetShowsThePicture()
{
    TChessBrd board(nullptr, nullptr);
    Colour(board);
    board.Frames().Ajouter(D5, 0xFFFF00);
    board.SetBoardLines(true);
    board.SetDisplayCoords(CoordSet(West) | North | East | South);
    const QImage shown = board.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown, board.BoardPicture());
}

// Paints the window system asks for raise OnPaint too, not only those of the program.
void TestBoardPaint::everyPaintRaisesOnPaint()
{
    TChessBrd board(nullptr, nullptr);
    Colour(board);
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    int paints = 0;
    board.OnPaint = [&](TChessGame&) { ++paints; };
    board.repaint(); // as for a window uncovered: only the kept picture is shown
    QCOMPARE(paints, 1);
    board.grab();
    QCOMPARE(paints, 2);
    board.SuspendPainting();
    board.repaint();
    QCOMPARE(paints, 2);
}

QTEST_MAIN(TestBoardPaint)
#include "test_view_paint.moc"
