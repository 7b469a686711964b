// A board on its own, to look at and play with:
//   dorvalex-board-demo                      you play White against the engine
//   dorvalex-board-demo --self               the engine plays both sides
//   dorvalex-board-demo --png out.png        renders a sample position to a picture
//   dorvalex-board-demo --bench              times full paints, the redrawing of moves, the
//                                            window's refresh and a slide (QT_SCALE_FACTOR=2
//                                            for a high-resolution screen)
// Options: --flip (White on top), --lines (lines between squares), --depth N, --slow,
// --pieces FILE (a piece-set picture), --textures DIR (light.png, dark.png, border.png).
#include "ChessBrd.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QImage>
#include <QWindow>
#include <cstdio>

using namespace dorvalex;

namespace {

// The main window's board: 64-pixel squares, wood textures when built in, coordinates.
void DressAsMainBoard(TChessBrd& board, const QString& textures)
{
    board.resize(572, 572);
    board.SetSizeOfBorder(30);
    board.SetSizeOfSquare(64);
    const QImage light(textures + QStringLiteral("/light.png"));
    const QImage dark(textures + QStringLiteral("/dark.png"));
    const QImage border(textures + QStringLiteral("/border.png"));
    board.SetSquareLight(light);
    board.SetSquareDark(dark);
    board.SetBorderBitmap(border);
    if (light.isNull()) {
        board.SetSquareColorLight(0xEED8B0);
        board.SetSquareColorDark(0xA87C54);
        board.SetBorderColor(0x5A3A1E);
    }
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    font.setBold(true);
    board.SetCoordFont(font);
    board.SetDisplayCoords(CoordSet(West) | North | East | South);
    board.SetDragCursor(QCursor(Qt::SizeAllCursor));
}

// Average time of a full paint and of the drawing of one move (no animation) on the
// main window's board.
int Bench(TChessBrd& board)
{
    constexpr int kRounds = 200;
    board.SetAnimateMoves(false);
    board.Paint();
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kRounds; ++i)
        board.Paint();
    const double paintMs = clock.nsecsElapsed() / 1e6 / kRounds;

    clock.restart();
    for (int i = 0; i < kRounds / 4; ++i) {
        board.PlayMove(G1, F3);
        board.PlayMove(G8, F6);
        board.PlayMove(F3, G1);
        board.PlayMove(F6, G8);
        board.NewGame();
    }
    const double moveMs = clock.nsecsElapsed() / 1e6 / kRounds;

    // The window's refresh of the whole board, and a slide: every step repaints the
    // floating piece's rectangle at once.
    board.show();
    QElapsedTimer waitShown;
    waitShown.start();
    while ((!board.windowHandle() || !board.windowHandle()->isExposed()) && waitShown.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    QApplication::processEvents();
    constexpr int kRefreshes = 100;
    clock.restart();
    for (int i = 0; i < kRefreshes; ++i)
        board.repaint();
    const double refreshMs = clock.nsecsElapsed() / 1e6 / kRefreshes;

    board.SetAnimateMoves(true);
    board.SetAnimationDelay(0);
    constexpr int kSlides = 10;
    clock.restart();
    for (int i = 0; i < kSlides; ++i) {
        board.PlayMove(E2, E4);
        board.NewGame();
    }
    // e2-e4 slides in 2 x SizeOfSquare + 1 steps.
    const double stepUs = clock.nsecsElapsed() / 1e3 / kSlides / (2 * board.SizeOfSquare() + 1);
    std::printf("%dx%d at device pixel ratio %.2f: full paint %.3f ms, one move drawn and played "
                "%.3f ms, window refresh %.3f ms, slide step %.1f us\n",
        board.width(), board.height(), board.devicePixelRatioF(), paintMs, moveMs, refreshMs, stepUs);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption png(
        QStringLiteral("png"), QStringLiteral("Render to a picture."), QStringLiteral("file"));
    const QCommandLineOption self(QStringLiteral("self"), QStringLiteral("The engine plays both sides."));
    const QCommandLineOption flip(QStringLiteral("flip"), QStringLiteral("White on top."));
    const QCommandLineOption lines(QStringLiteral("lines"), QStringLiteral("Lines between the squares."));
    const QCommandLineOption slow(QStringLiteral("slow"), QStringLiteral("Slow animation."));
    const QCommandLineOption pieces(
        QStringLiteral("pieces"), QStringLiteral("Piece-set picture."), QStringLiteral("file"));
    const QCommandLineOption textures(QStringLiteral("textures"),
        QStringLiteral("Folder of the wood textures."), QStringLiteral("dir"), QStringLiteral(":/textures"));
    const QCommandLineOption bench(QStringLiteral("bench"), QStringLiteral("Time the drawing."));
    const QCommandLineOption depth(
        QStringLiteral("depth"), QStringLiteral("Search depth."), QStringLiteral("n"), QStringLiteral("3"));
    parser.addOptions({png, self, flip, lines, slow, pieces, textures, bench, depth});
    parser.process(app);

    TChessBrd board;
    board.setWindowTitle(QStringLiteral("Dorvalex"));
    DressAsMainBoard(board, parser.value(textures));
    board.SetWhiteOnTop(parser.isSet(flip));
    board.SetBoardLines(parser.isSet(lines));
    board.SetSearchDepth(parser.value(depth).toInt());
    board.SetThinkingPriority(tpLower);
    board.SetAnimationDelay(parser.isSet(slow) ? 12 : 0);
    if (parser.isSet(pieces)) {
        const QImage picture(parser.value(pieces));
        const bool twoRows = picture.width() == 3 * picture.height();
        board.SetCustomPieceSet(twoRows ? TPieceSet::FromTwoRowPicture(picture) : picture,
            TPieceSet::DetailFor(parser.value(pieces)));
    }

    if (parser.isSet(bench))
        return Bench(board);

    if (parser.isSet(png)) {
        // A position from an open game, with a hint and possible moves framed.
        board.SetPosition("r bqk  rpppp ppp  n  n    b p     B P      P N  PPP  PPPRNBQK  R");
        board.Frames().Ajouter(F3, 0x800000);
        board.Frames().Ajouter(G5, 0xFFFF00);
        board.Frames().Ajouter(E5, 0x00FF00);
        board.Paint();
        return board.BoardPicture().save(parser.value(png)) ? 0 : 1;
    }

    board.OnMate = [](TChessGame&, Square, Square) {};
    board.OnDraw = [&board](TChessGame&) {
        board.SetComputerPlaysWhite(false);
        board.SetComputerPlaysBlack(false);
    };
    board.show();
    board.SetComputerPlaysBlack(true);
    board.SetComputerPlaysWhite(parser.isSet(self));
    return app.exec();
}
