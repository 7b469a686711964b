// Self-play soak: the program's engine plays itself through the real board and its engine
// thread, many games at levels 1 to 3 from varied openings. After every move the board must
// have accepted the engine's move, every game must end (mate, draw, or the half-move cap),
// and a watchdog fails the run when the engine goes quiet. Not part of the default run:
//   ctest -L soak --output-on-failure      (DORVALEX_SOAK_GAMES=N sets the number of games)
// The openings come from a seed, printed first: DORVALEX_SOAK_SEED=S plays the same games again
// (CI gives a new seed each run; without one the seed is 0, the openings of earlier runs).
#include "ChessBrd.h"

#include <QElapsedTimer>
#include <QtTest>
#include <random>

using namespace dorvalex;

namespace {

constexpr int kHalfMoveCap = 600;
constexpr qint64 kWatchdogMs = 60000; // no engine move for this long: a hang
constexpr qint64 kRefusalMs = 2000; // the computer's turn with no search running: a refused move

std::string Fen(const TChessGame& game)
{
    std::string text = game.Position();
    for (char& c : text)
        if (c == ' ')
            c = '.';
    return text + (game.WhiteToMove() ? " w" : " b");
}

struct TTotals
{
    int games = 0, halfMoves = 0, mates = 0, draws = 0, capped = 0;
};

} // namespace

class TestSelfPlaySoak : public QObject
{
    Q_OBJECT
private slots:
    void soak();

private:
    void PlayOne(int index, TTotals& totals);

    unsigned FSeed = 0;
};

void TestSelfPlaySoak::PlayOne(int index, TTotals& totals)
{
    TChessBrd board;
    board.SetAnimateMoves(false);
    board.SetThinkingPriority(tpLower);
    const int level = 1 + index % 3;
    board.SetSearchDepth(level);

    // A varied opening: two to nine random legal half-moves, the same for a given index.
    std::mt19937 random(static_cast<unsigned>(index) * 2654435761u + 17u + FSeed * 40503u);
    const int openingLength = 2 + index % 8;
    for (int i = 0; i < openingLength && !board.GameOver(); ++i) {
        const auto legal = board.LegalMoves();
        if (legal.empty())
            break;
        const auto [from, to] = legal[random() % legal.size()];
        QVERIFY(board.PlayMove(from, to));
    }
    if (board.GameOver() || !board.HasLegalMove())
        return;

    int engineMoves = 0;
    bool over = false;
    std::string before = Fen(board);
    const auto finish = [&] {
        over = true; // inside the engine's own move: must not wait for the engine
        board.SetComputerPlaysWhite(false);
        board.SetComputerPlaysBlack(false);
    };
    board.OnLegalMove = [&](TChessGame& game, Square, Square) {
        ++engineMoves;
        before = Fen(game);
        if (engineMoves >= kHalfMoveCap) {
            ++totals.capped;
            finish();
        }
    };
    board.OnMate = [&](TChessGame&, Square, Square) {
        ++totals.mates;
        finish();
    };
    board.OnDraw = [&](TChessGame&) {
        ++totals.draws;
        finish();
    };
    board.SetComputerPlaysWhite(true);
    board.SetComputerPlaysBlack(true);

    QElapsedTimer sinceMove, idle;
    sinceMove.start();
    int seen = 0;
    while (!over) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (engineMoves != seen) {
            seen = engineMoves;
            sinceMove.restart();
            idle.invalidate();
            continue;
        }
        if (board.Thinking()) {
            idle.invalidate();
        } else if (!idle.isValid()) {
            idle.start();
        }
        const QString where = QStringLiteral("seed %5, game %1, level %2, after %3 engine moves, position %4")
                                  .arg(index)
                                  .arg(level)
                                  .arg(engineMoves)
                                  .arg(QString::fromStdString(before))
                                  .arg(FSeed);
        QVERIFY2(!(idle.isValid() && idle.elapsed() > kRefusalMs),
            qPrintable(QStringLiteral("the board refused the engine's move or no search started: ") + where));
        QVERIFY2(sinceMove.elapsed() < kWatchdogMs, qPrintable(QStringLiteral("the engine hung: ") + where));
    }
    QVERIFY(!board.Thinking());
    ++totals.games;
    totals.halfMoves += engineMoves;
}

void TestSelfPlaySoak::soak()
{
    const int games = qEnvironmentVariableIntValue("DORVALEX_SOAK_GAMES") > 0
        ? qEnvironmentVariableIntValue("DORVALEX_SOAK_GAMES")
        : 500;
    FSeed = qEnvironmentVariable("DORVALEX_SOAK_SEED").toUInt();
    qInfo("Soak: seed %u (DORVALEX_SOAK_SEED=%u replays these games), %d games", FSeed, FSeed, games);
    TTotals totals;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < games; ++i) {
        PlayOne(i, totals);
        if (QTest::currentTestFailed())
            return;
        if ((i + 1) % 50 == 0)
            qInfo("%d games, %d engine half-moves, %lld s", i + 1, totals.halfMoves, timer.elapsed() / 1000);
    }
    qInfo("Soak: %d games played to their end (%d mates, %d draws, %d capped at %d half-moves), "
          "%d engine half-moves, %lld s",
        totals.games, totals.mates, totals.draws, totals.capped, kHalfMoveCap, totals.halfMoves,
        timer.elapsed() / 1000);
}

QTEST_MAIN(TestSelfPlaySoak)
#include "test_view_selfplay_soak.moc"
