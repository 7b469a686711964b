// The board on a dense screen: run with QT_SCALE_FACTOR=2, so that every window has two
// device pixels per logical pixel. The board keeps its logical layout, its exported picture
// keeps its size, and what it shows is drawn with the screen's pixels: piece edges as
// sharp as the screen allows, not the 1x picture blown up.
#include "BoardTestSupport.h"

#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace dorvalex;
using namespace boardtest;

class TestBoardHiDpi : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void sharpPieces_data();
    void sharpPieces();
    void slidingPieceIsSharp();
    void pieceImagesPerRatio();
    void detailFileBesideThePicture();
};

namespace {

int Grey(QRgb c)
{
    return (qRed(c) * 11 + qGreen(c) * 16 + qBlue(c) * 5) / 32;
}

struct Sharpness
{
    double energy = 0; // sum of squared neighbour differences
    int strongEdges = 0; // horizontal neighbour differences above a threshold
    int edgesInsidePairs = 0; // of those, between columns 2k and 2k + 1
};

// Measured over the squares of ranks 1, 2, 7 and 8 of a starting position, in device
// pixels (ratio: device pixels per logical pixel of the picture).
Sharpness Measure(const TChessBrd& board, const QImage& picture, int ratio)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    Sharpness s;
    for (int sq = A8; sq <= H1; ++sq) {
        const auto square = static_cast<Square>(sq);
        if (board.Piece(square) == ' ')
            continue;
        const QRect r(
            board.SquareOrigin(square) * ratio, QSize(board.SizeOfSquare(), board.SizeOfSquare()) * ratio);
        for (int y = r.top(); y < r.bottom(); ++y)
            for (int x = r.left(); x < r.right(); ++x) {
                const int here = Grey(image.pixel(x, y));
                const int dx = Grey(image.pixel(x + 1, y)) - here;
                const int dy = Grey(image.pixel(x, y + 1)) - here;
                s.energy += double(dx) * dx + double(dy) * dy;
                if (std::abs(dx) > 48) {
                    ++s.strongEdges;
                    if (x % 2 == 0)
                        ++s.edgesInsidePairs;
                }
            }
    }
    return s;
}

void DressAsMainBoard(TChessBrd& board)
{
    board.resize(572, 572);
    board.SetSizeOfBorder(30);
    board.SetSizeOfSquare(64);
    board.SetSquareLight(QImage(QStringLiteral(":/textures/light.png")));
    board.SetSquareDark(QImage(QStringLiteral(":/textures/dark.png")));
    board.SetBorderBitmap(QImage(QStringLiteral(":/textures/border.png")));
    board.SetDisplayCoords(CoordSet(West) | North | East | South);
}

// A 6 x 2 detailed drawing of one flat colour per piece, transparent in its left half.
QImage FlatDetail(int cell, QRgb colour)
{
    QImage detail(6 * cell, 2 * cell, QImage::Format_ARGB32);
    detail.fill(Qt::transparent);
    QPainter p(&detail);
    for (int i = 0; i < 12; ++i)
        p.fillRect(QRect((i % 6) * cell + cell / 2, (i / 6) * cell, cell - cell / 2, cell), QColor(colour));
    return detail;
}

} // namespace

void TestBoardHiDpi::initTestCase()
{
    // The whole test is about a screen of ratio 2 (set by the test's environment).
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
}

void TestBoardHiDpi::sharpPieces_data()
{
    QTest::addColumn<bool>("mainBoard");
    QTest::addColumn<bool>("pictureFile");
    QTest::newRow("built-in set, default board") << false << false;
    QTest::newRow("built-in set, main board") << true << false;
    QTest::newRow("Pions2D.bmp, main board") << true << true;
}

void TestBoardHiDpi::sharpPieces()
{
    QFETCH(bool, mainBoard);
    QFETCH(bool, pictureFile);
    TChessBrd board;
    if (mainBoard)
        DressAsMainBoard(board);
    if (pictureFile) {
        const QString file = QStringLiteral(DORVALEX_PIONS2D_BMP);
        QVERIFY(
            board.SetCustomPieceSet(TPieceSet::FromTwoRowPicture(QImage(file)), TPieceSet::DetailFor(file)));
        QVERIFY(board.PieceImages().HasDetail());
    }
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    QCOMPARE(board.devicePixelRatioF(), 2.0);

    // Layout and export in logical pixels; the screen gets twice as many.
    const QSize logical = board.size();
    QCOMPARE(logical, mainBoard ? QSize(572, 572) : QSize(368, 368));
    const QImage exported = board.BoardPicture();
    QCOMPARE(exported.size(), logical);
    QCOMPARE(exported.devicePixelRatio(), 1.0);
    const QImage shown = board.grab().toImage();
    QCOMPARE(shown.size(), logical * 2);

    // The same board, as the screen shows it and as the 1x picture scaled up would.
    const Sharpness dense = Measure(board, shown, 2);
    const Sharpness blown
        = Measure(board, exported.scaled(logical * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 2);
    const Sharpness blocky = Measure(board, exported.scaled(logical * 2), 2);
    qInfo("gradient energy %.3g (1x smoothly scaled up: %.3g); strong edges %d, %d inside pixel pairs "
          "(1x scaled by pixel doubling: %d, %d)",
        dense.energy, blown.energy, dense.strongEdges, dense.edgesInsidePairs, blocky.strongEdges,
        blocky.edgesInsidePairs);
    // Sharper than the blurred picture by a wide margin...
    QVERIFY2(dense.energy > 1.5 * blown.energy, "pieces are blurred");
    // ... and not jagged: edges fall between any two device pixels, not only on the
    // boundaries of doubled pixels (where all of them fall in the doubled picture).
    QCOMPARE(blocky.edgesInsidePairs, 0);
    QVERIFY2(dense.edgesInsidePairs > dense.strongEdges / 4, "pieces are jagged");
}

void TestBoardHiDpi::slidingPieceIsSharp()
{
    // The piece lifted by the mouse (the same floating image slides the computer's moves)
    // is drawn with the screen's pixels, not the 1x image blown up.
    TChessBrd board;
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    const QPoint e2 = board.SquareOrigin(E2) + QPoint(20, 20);
    const QPoint pointer = e2 + QPoint(13, -57);
    SendMouse(board, QEvent::MouseButtonPress, e2, Qt::LeftButton, Qt::LeftButton);
    SendMouse(board, QEvent::MouseMove, pointer, Qt::NoButton, Qt::LeftButton);
    const QImage shown = board.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    SendMouse(board, QEvent::MouseButtonRelease, pointer, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(board.DragFrom(), E2);

    // Centred under the pointer: its top-left corner half a square up and left of it.
    const QImage pawn = board.PieceImages()
                            .Image(TPieceSet::PieceImageIndex('P'), 2.0)
                            .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(pawn.size(), QSize(80, 80));
    const QPoint at = (pointer - QPoint(20, 20)) * 2;
    int opaque = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
            if (qAlpha(pawn.pixel(x, y)) == 255) {
                ++opaque;
                QCOMPARE(shown.pixel(at.x() + x, at.y() + y), pawn.pixel(x, y));
            }
    QVERIFY(opaque > 80 * 80 / 5);
}

void TestBoardHiDpi::pieceImagesPerRatio()
{
    TPieceSet set;
    const QImage base = SolidPieceSet(40);
    set.Build(base);
    const int pawn = TPieceSet::PieceImageIndex('P');
    // Ratio 1: the set's own image.
    QCOMPARE(set.Image(pawn, 1.0).size(), QSize(40, 40));
    QCOMPARE(set.Image(pawn, 1.0).cacheKey(), set.Image(pawn).cacheKey());
    // Other ratios: the screen's pixels, the same logical size, made once.
    for (const qreal ratio : {1.5, 2.0, 3.0}) {
        const QImage& image = set.Image(pawn, ratio);
        QCOMPARE(image.size(), QSize(qRound(40 * ratio), qRound(40 * ratio)));
        QCOMPARE(image.deviceIndependentSize(), QSizeF(40, 40));
        QCOMPARE(set.Image(pawn, ratio).cacheKey(), image.cacheKey());
    }
    QVERIFY(!set.HasDetail());

    // With a detailed drawing the large images come from it: its colour, its transparency.
    set.Build(base, FlatDetail(160, 0x3366CC));
    QVERIFY(set.HasDetail());
    const QImage image = set.Image(pawn, 2.0);
    QCOMPARE(image.size(), QSize(80, 80));
    QCOMPARE(image.pixel(60, 40) & 0xFFFFFF, 0x3366CCu);
    QCOMPARE(qAlpha(image.pixel(20, 40)), 0);
    QCOMPARE(set.Image(pawn, 1.0).pixel(20, 20), base.pixel(20, 20) | 0xFF000000);

    // A drawing of the wrong proportions, or no larger than the set, is not used.
    set.Build(base, FlatDetail(160, 0x3366CC).copy(0, 0, 960, 300));
    QVERIFY(!set.HasDetail());
    set.Build(base, FlatDetail(40, 0x3366CC));
    QVERIFY(!set.HasDetail());
}

void TestBoardHiDpi::detailFileBesideThePicture()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString picture = dir.filePath(QStringLiteral("Jeu.bmp"));
    QVERIFY(QImage(120, 40, QImage::Format_RGB32).save(picture));
    QVERIFY(TPieceSet::DetailFor(picture).isNull());

    // The largest "@Nx" drawing there is, PNG or the picture's own format.
    QVERIFY(FlatDetail(40, 0x00FF00).save(dir.filePath(QStringLiteral("Jeu@2x.png"))));
    QCOMPARE(TPieceSet::DetailFor(picture).size(), QSize(240, 80));
    QImage white(360, 120, QImage::Format_RGB32);
    white.fill(Qt::white);
    QVERIFY(white.save(dir.filePath(QStringLiteral("Jeu@3x.bmp"))));
    QCOMPARE(TPieceSet::DetailFor(picture).size(), QSize(360, 120));
    // Pure white is transparent in a drawing without an alpha channel.
    TPieceSet set;
    set.Build(SolidPieceSet(40), TPieceSet::DetailFor(picture));
    QCOMPARE(qAlpha(set.Image(0, 2.0).pixel(40, 40)), 0);

    // A file of the wrong proportions is passed over.
    QVERIFY(QImage(400, 100, QImage::Format_RGB32).save(dir.filePath(QStringLiteral("Jeu@4x.png"))));
    QCOMPARE(TPieceSet::DetailFor(picture).size(), QSize(360, 120));
}

QTEST_MAIN(TestBoardHiDpi)
#include "test_view_hidpi.moc"
