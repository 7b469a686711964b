// dorvalex-uci: the protocol as another chess program sees it.
#include "Notation.h"
#include "TimeAllocation.h"
#include "UciReader.h"
#include "UciSession.h"

#include <QtTest>
#include <mutex>
#include <sstream>
#include <streambuf>

using namespace dorvalex::engine;

namespace {

// Runs the commands through one session and returns what it printed, line by line.
QStringList Run(const QStringList& commands)
{
    std::ostringstream out;
    {
        TUciSession session(out);
        for (const QString& command : commands)
            if (!session.Execute(command.toStdString()))
                break;
        session.WaitForSearch();
    }
    return QString::fromStdString(out.str()).split('\n', Qt::SkipEmptyParts);
}

// An output that another thread may read while the session writes to it.
class TSharedOutput : public std::streambuf
{
public:
    QStringList Lines()
    {
        std::lock_guard<std::mutex> lock(FMutex);
        return QString::fromStdString(FText).split('\n', Qt::SkipEmptyParts);
    }

protected:
    int_type overflow(int_type c) override
    {
        if (c != traits_type::eof()) {
            std::lock_guard<std::mutex> lock(FMutex);
            FText += traits_type::to_char_type(c);
        }
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        std::lock_guard<std::mutex> lock(FMutex);
        FText.append(s, std::size_t(n));
        return n;
    }

private:
    std::mutex FMutex;
    std::string FText;
};

QStringList Matching(const QStringList& lines, const QString& pattern)
{
    return lines.filter(QRegularExpression(pattern));
}

} // namespace

class TestUci : public QObject
{
    Q_OBJECT
private slots:
    void handshake();
    void searchReportsEachIteration();
    void scores_data();
    void scores();
    void illegalMoveEndsTheMoveList();
    void badFenKeepsThePosition();
    void impossiblePositionsAreRefused_data();
    void impossiblePositionsAreRefused();
    void perft();
    void perftAnswersAndStops();
    void readingGoesOnDuringASearch();
    void endOfInputIsQuit_data();
    void endOfInputIsQuit();
    void levelOption();
    void newGameGivesAFreshEngine();
    void infiniteSearchWaitsForStop();
    void timedSearchesAnswer_data();
    void timedSearchesAnswer();
    void timeAllocation_data();
    void timeAllocation();
};

void TestUci::handshake()
{
    const QStringList lines = Run({"uci", "isready", "quit", "isready"});
    QCOMPARE(lines,
        (QStringList {"id name Dorvalex", "id author the Dorvalex developers",
            "option name Level type spin default 3 min -1 max 9",
            "option name Hash type spin default 64 min 1 max 4096",
            "option name OwnBook type check default false",
            "option name BookFile type string default "
                + QString::fromStdString(InstalledBookPath().empty() ? "<empty>" : InstalledBookPath()),
            "uciok", "readyok"}));
}

void TestUci::searchReportsEachIteration()
{
    const QStringList lines = Run({"position startpos", "go depth 2"});
    QCOMPARE(lines.size(), 3);
    QVERIFY(QRegularExpression("^info depth 1 score cp 28 nodes 41 nps \\d+ time \\d+ pv d2d4$")
                .match(lines[0])
                .hasMatch());
    QVERIFY(lines[1].startsWith("info depth 2 score cp "));
    QVERIFY(lines[2].startsWith("bestmove "));
    QVERIFY(lines[1].contains(" pv " + lines[2].mid(9)));
}

void TestUci::scores_data()
{
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("go");
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("bestmove");
    QTest::newRow("mate in one") << "position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1"
                                 << "go depth 2"
                                 << "score mate 1"
                                 << "bestmove d1d8";
    QTest::newRow("mated in one") << "position fen 7k/R7/1R6/8/8/8/8/6K1 b - -"
                                  << "go depth 3"
                                  << "score mate -1"
                                  << "bestmove h8g8";
    QTest::newRow("promotion") << "position fen 4k3/1P6/8/8/8/8/8/4K3 w - -"
                               << "go depth 1"
                               << "score cp "
                               << "bestmove b7b8q";
    QTest::newRow("no legal move") << "position fen 7k/5Q2/6K1/8/8/8/8/8 b - -"
                                   << "go depth 3"
                                   << "score cp 0"
                                   << "bestmove 0000";
    QTest::newRow("castling") << "position fen 4k3/8/8/8/8/8/8/4K2R w K - 0 1 moves e1g1 e8d8"
                              << "go depth 1"
                              << "score cp "
                              << "bestmove ";
}

void TestUci::scores()
{
    QFETCH(QString, position);
    QFETCH(QString, go);
    QFETCH(QString, score);
    QFETCH(QString, bestmove);
    const QStringList lines = Run({position, go});
    QVERIFY2(Matching(lines, "^info string").isEmpty(), qPrintable(lines.join(" | ")));
    QVERIFY2(!Matching(lines, "^info depth \\d+ " + score).isEmpty(), qPrintable(lines.join(" | ")));
    QVERIFY2(lines.last().startsWith(bestmove), qPrintable(lines.last()));
}

// e1e3 is not a move: the position stays after e7e5, where White has 29 moves.
void TestUci::illegalMoveEndsTheMoveList()
{
    const QStringList lines = Run({"position startpos moves e2e4 e7e5 e1e3 d2d4", "go perft 1"});
    QCOMPARE(Matching(lines, "^info string .*e1e3").size(), 1);
    QCOMPARE(lines.last(), QString("Nodes searched: 29"));
}

void TestUci::badFenKeepsThePosition()
{
    const QStringList lines
        = Run({"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 moves e2e4",
            "position fen rnbqkbnr/ppppXppp/8 w", "go perft 1"});
    QCOMPARE(Matching(lines, "^info string ").size(), 1);
    QCOMPARE(lines.last(), QString("Nodes searched: 20"));
}

void TestUci::impossiblePositionsAreRefused_data()
{
    QTest::addColumn<QString>("fen");
    QTest::newRow("no black king") << "8/8/8/8/8/8/8/4K3 w - -";
    QTest::newRow("two white kings") << "4k3/8/8/8/8/8/8/3KK3 w - -";
    QTest::newRow("pawn on the last rank") << "P3k3/8/8/8/8/8/8/4K3 w - -";
    QTest::newRow("pawn on the first rank") << "4k3/8/8/8/8/8/8/p3K3 b - -";
    QTest::newRow("ten queens") << "QQQQQQQQ/QQ2k3/8/8/8/8/8/4K3 w - -";
    QTest::newRow("nine pawns") << "4k3/8/8/8/8/P7/PPPPPPPP/4K3 w - -";
    QTest::newRow("seventeen pieces") << "4k3/8/8/8/PPPPPPPP/PPPPPPPP/8/4K3 w - -";
    // The side not to move in check: its king could be taken.
    QTest::newRow("black in check by a rook, white to move") << "4k3/8/8/8/8/8/8/4RK2 w - -";
    QTest::newRow("black in check by a pawn, white to move") << "4k3/3P4/8/8/8/8/8/4K3 w - -";
    QTest::newRow("white in check, black to move") << "4k3/8/8/8/8/8/8/r3K3 b - -";
}

// Refused with a reason; the position before stays (Black has 20 moves after e2e4).
void TestUci::impossiblePositionsAreRefused()
{
    QFETCH(QString, fen);
    const QStringList lines = Run({"position startpos moves e2e4", "position fen " + fen, "go perft 1"});
    QVERIFY2(
        Matching(lines, "^info string .*position unchanged$").size() == 1, qPrintable(lines.join(" | ")));
    QCOMPARE(lines.last(), QString("Nodes searched: 20"));
}

void TestUci::perft()
{
    const QStringList lines = Run({"position startpos", "go perft 3"});
    QCOMPARE(Matching(lines, "^[a-h][1-8][a-h][1-8]: \\d+$").size(), 20);
    QVERIFY(lines.contains("a2a3: 380"));
    QCOMPARE(lines.last(), QString("Nodes searched: 8902"));
}

// A deep count runs on the worker thread: "isready" is answered at once and "stop" ends it.
void TestUci::perftAnswersAndStops()
{
    const QStringList lines = Run({"position startpos", "go perft 8", "isready", "stop", "go perft 2"});
    QVERIFY(lines.contains("readyok"));
    QCOMPARE(Matching(lines, "^info string go perft stopped").size(), 1);
    QCOMPARE(Matching(lines, "^Nodes searched").size(), 1);
    QCOMPARE(lines.last(), QString("Nodes searched: 400"));
}

// Fed line by line as from a pipe: commands that wait for the running count do not hold
// up "isready", "stop" ends the count, and what waited then runs in order.
void TestUci::readingGoesOnDuringASearch()
{
    TSharedOutput output;
    std::ostream out(&output);
    TUciSession session(out);
    TUciReader reader(session);
    for (const char* line : {"position startpos", "go perft 9", "position startpos moves e2e4", "ucinewgame",
             "position startpos moves e2e4", "isready"})
        QVERIFY(reader.Receive(line));
    // readyok comes while the count runs: nothing ends it but the "stop" below.
    QTRY_VERIFY_WITH_TIMEOUT(output.Lines().contains("readyok"), 60000);
    QVERIFY(reader.Receive("stop"));
    QVERIFY(reader.Receive("go perft 1"));
    QTRY_VERIFY_WITH_TIMEOUT(!Matching(output.Lines(), "^Nodes searched").isEmpty(), 60000);
    QVERIFY(!reader.Receive("quit"));
    QVERIFY(!reader.Receive("go perft 2")); // after quit: ignored
    reader.Finish();
    const QStringList lines = output.Lines();
    QVERIFY2(lines.indexOf("readyok") < lines.indexOf(QRegularExpression("info string go perft stopped.*")),
        qPrintable(lines.join(" | ")));
    QCOMPARE(Matching(lines, "^Nodes searched").size(), 1);
    QCOMPARE(lines.last(), QString("Nodes searched: 20")); // Black's moves after e2e4
}

// The end of input ends a count or a search at once, as "quit" does.
void TestUci::endOfInputIsQuit_data()
{
    QTest::addColumn<QString>("go");
    QTest::addColumn<QString>("last");
    QTest::newRow("perft") << "go perft 9"
                           << "info string go perft stopped";
    QTest::newRow("deep search") << "go depth 8"
                                 << "bestmove ";
}

void TestUci::endOfInputIsQuit()
{
    QFETCH(QString, go);
    QFETCH(QString, last);
    TSharedOutput output;
    std::ostream out(&output);
    TUciSession session(out);
    {
        TUciReader reader(session);
        QVERIFY(reader.Receive("position fen r1b2rk1/2q1b1pp/p2ppn2/1p6/3QP3/1BN1B3/PPP3PP/R4RK1 w - - 0 1"));
        QVERIFY(reader.Receive(go.toStdString()));
        reader.Finish();
    }
    const QStringList lines = output.Lines();
    QVERIFY(!lines.isEmpty());
    QVERIFY2(lines.last().startsWith(last), qPrintable(lines.last()));
}

void TestUci::levelOption()
{
    const QStringList lines = Run({"setoption name Level value 2", "position startpos", "go"});
    QCOMPARE(Matching(lines, "^info depth").size(), 2);
    // Novice (0) and Débutant (-1, and anything below) draw their move after one shallow
    // search, whatever depth is asked for.
    for (const char* level : {"0", "-1", "-7"}) {
        const QStringList graded = Run({QString("setoption name Level value ") + level, "position startpos",
            "go depth 5", "position startpos moves e2e4", "go wtime 1000 btime 1000"});
        QCOMPARE(Matching(graded, "^info depth 1 ").size(), 2);
        QCOMPARE(Matching(graded, "^info depth").size(), 2);
        QCOMPARE(Matching(graded, "^bestmove [a-h][1-8][a-h][1-8]$").size(), 2);
    }
    QVERIFY(
        !Matching(Run({"setoption name Level value easy"}), "^info string Level needs a number from -1 to 9")
             .isEmpty());
    QCOMPARE(
        Matching(Run({"position fen 7k/R7/1R6/8/8/8/8/6K1 b - -", "go depth 99"}), "^info depth").size(), 8);
    QVERIFY(Matching(Run({"setoption name Hash value 16"}), "^info string").isEmpty());
    QVERIFY(!Matching(Run({"setoption name Hash value lots"}), "^info string").isEmpty());
    QVERIFY(!Matching(Run({"setoption name Contempt value 16"}), "^info string").isEmpty());
    // "Maître" goes past the eight levels' depth.
    QCOMPARE(
        Matching(Run({"setoption name Level value 12", "position startpos", "go depth 10"}), "^info depth")
            .size(),
        10);
}

// The line of a search carries over to the next one; ucinewgame starts again from nothing.
void TestUci::newGameGivesAFreshEngine()
{
    const QStringList first = Run({"position startpos", "go depth 3"});
    const QStringList again
        = Run({"position startpos", "go depth 3", "ucinewgame", "position startpos", "go depth 3"});
    const QStringList firstInfo = Matching(first, "^info depth 3");
    const QStringList repeated = Matching(again, "^info depth 3");
    QCOMPARE(repeated.size(), 2);
    auto nodes = [](const QString& line) { return line.section(" nodes ", 1).section(' ', 0, 0); };
    QCOMPARE(nodes(repeated[1]), nodes(firstInfo[0]));
}

void TestUci::infiniteSearchWaitsForStop()
{
    const QStringList lines
        = Run({"position fen 7k/R7/1R6/8/8/8/8/6K1 b - -", "go infinite", "isready", "stop"});
    QVERIFY(lines.contains("readyok"));
    QCOMPARE(lines.last(), QString("bestmove h8g8"));
}

// With a move time or a clock the engine answers with a legal move of its own choosing
// (how fast is measured by the time-control benchmark, not here); a forced move is played
// without a search.
void TestUci::timedSearchesAnswer_data()
{
    QTest::addColumn<QString>("fen");
    QTest::addColumn<QString>("go");
    QTest::addColumn<QString>("move"); // empty: any legal move
    QTest::addColumn<int>("level");
    const QString middleGame = "r1b2rk1/2q1b1pp/p2ppn2/1p6/3QP3/1BN1B3/PPP3PP/R4RK1 w - - 0 1";
    for (const int level : {8, 9}) {
        const QByteArray name = level == 9 ? "Maître, " : "";
        QTest::newRow(name + "movetime 200") << middleGame << "go movetime 200"
                                             << "" << level;
        QTest::newRow(name + "clock") << middleGame << "go wtime 2000 btime 2000 winc 10 binc 10"
                                      << "" << level;
        QTest::newRow(name + "almost no time left") << middleGame << "go wtime 5 btime 60000"
                                                    << "" << level;
        QTest::newRow(name + "forced move") << "7k/R7/1R6/8/8/8/8/6K1 b - - 0 1"
                                            << "go wtime 60000 btime 60000 movestogo 40"
                                            << "h8g8" << level;
    }
    QTest::newRow("Maître, 100 ms from the start")
        << "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
        << "go wtime 100 btime 100"
        << "" << 9;
}

void TestUci::timedSearchesAnswer()
{
    QFETCH(QString, fen);
    QFETCH(QString, go);
    QFETCH(QString, move);
    QFETCH(int, level);
    const QStringList lines
        = Run({QString("setoption name Level value %1").arg(level), "position fen " + fen, go});
    QVERIFY(!lines.isEmpty());
    QVERIFY(lines.last().startsWith("bestmove "));
    const QString played = lines.last().mid(9);
    if (!move.isEmpty()) {
        QCOMPARE(played, move);
        QCOMPARE(Matching(lines, "^info depth").size(), 0);
        return;
    }
    // However short the time, the move comes from a finished depth, not the first one generated.
    QVERIFY(!Matching(lines, "^info depth").isEmpty());
    EnginePosition position;
    QVERIFY(ParseFen(fen.toStdString(), position));
    TChessEngine engine;
    engine.LoadPosition(position);
    EngineMove best;
    QVERIFY(TextToMove(played.toStdString(), best));
    const std::vector<EngineMove> legal = engine.LegalMoves();
    QVERIFY(std::find(legal.begin(), legal.end(), best) != legal.end());
}

// The words of "go" and the slice of one move, in milliseconds.
void TestUci::timeAllocation_data()
{
    QTest::addColumn<QString>("go");
    QTest::addColumn<bool>("whiteToMove");
    QTest::addColumn<int>("soft");
    QTest::addColumn<int>("hard");
    QTest::newRow("no time") << "depth 5" << true << -1 << -1;
    QTest::newRow("infinite words only") << "infinite" << true << -1 << -1;
    QTest::newRow("movetime") << "movetime 200" << true << 170 << 170;
    QTest::newRow("short movetime") << "movetime 20" << false << 15 << 15;
    QTest::newRow("sudden death, white") << "wtime 60000 btime 1000" << true << 937 << 1874;
    QTest::newRow("sudden death, black") << "wtime 60000 btime 1000" << false << 15 << 30;
    QTest::newRow("40 moves in a minute") << "wtime 60000 btime 60000 movestogo 40" << false << 713 << 1427;
    QTest::newRow("increment") << "wtime 60000 btime 50 winc 1000 binc 1000" << true << 1312 << 2624;
    // The increment never takes more than four fifths of what is left.
    QTest::newRow("increment, little left")
        << "wtime 60000 btime 230 winc 1000 binc 1000" << false << 80 << 160;
    QTest::newRow("last move before the control") << "wtime 1030 movestogo 1" << true << 166 << 333;
    QTest::newRow("out of time") << "wtime 0 btime 0" << true << 0 << 1;
    QTest::newRow("clock of the other side only") << "btime 5000" << true << -1 << -1;
    QTest::newRow("not a number") << "wtime soon btime 5000" << true << -1 << -1;
    QTest::newRow("words after the numbers") << "wtime 3030 depth 4 btime 10" << true << 46 << 93;
}

void TestUci::timeAllocation()
{
    QFETCH(QString, go);
    QFETCH(bool, whiteToMove);
    QFETCH(int, soft);
    QFETCH(int, hard);
    std::vector<std::string> words;
    for (const QString& word : go.split(' ', Qt::SkipEmptyParts))
        words.push_back(word.toStdString());
    const TimeSlice slice = AllocateTime(GoClock::Parse(words), whiteToMove);
    QCOMPARE(slice.soft, soft);
    QCOMPARE(slice.hard, hard);
}

QTEST_GUILESS_MAIN(TestUci)
#include "test_engine_uci.moc"
