// The search: mate and stalemate scores, the tie rule, iterations, repeatability, the stop
// flag, from this thread and from another, and searches restricted to some root moves.
#include "Bench.h"
#include "EngineTestSupport.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace dorvalex::engine;
using namespace dorvalex::engine::test;

namespace {

struct TOutcome
{
    std::string move;
    int score;
    std::uint64_t nodes;
    int iterations;
};

TOutcome Search(TChessEngine& engine, const char* fen, int depth)
{
    int iterations = 0;
    engine.SetIterationCallback([&iterations](const SearchInfo&) { ++iterations; });
    engine.LoadPosition(Fen(fen));
    engine.Think(depth);
    engine.SetIterationCallback({});
    return {MoveToText(engine.BestMove()), engine.Score(), engine.Nodes(), iterations};
}

} // namespace

class TestEngineSearch : public QObject
{
    Q_OBJECT
private slots:
    void mateScores_data();
    void mateScores();
    void stalemateIsSeenFromDepthTwo();
    void tiesKeepTheFirstMoveSearched();
    void everyIterationRunsWithASingleMove();
    void depthIsClamped();
    void freshEnginesRepeatTheBench();
    void stopBeforeTheSearch();
    void stopFromAnotherThread();
    void stopUnwindsQuiescence();
    void stoppedSearchKeepsTheLastCompletedDepth_data();
    void stoppedSearchKeepsTheLastCompletedDepth();
    void stoppedBeforeAnyDepth_data();
    void stoppedBeforeAnyDepth();
    void restrictedToEveryMove_data();
    void restrictedToEveryMove();
    void restrictedPlaysTheBestAllowedMove_data();
    void restrictedPlaysTheBestAllowedMove();
    void restrictedToNoLegalMove();
};

void TestEngineSearch::mateScores_data()
{
    QTest::addColumn<QString>("fen");
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("move");
    QTest::addColumn<int>("score");
    // After the mating move the quiescence node is in check with no move: 1 - 10000.
    QTest::newRow("mate in one at depth 1") << "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - -" << 1 << "d1d8" << 9999;
    QTest::newRow("mate in one at depth 3") << "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - -" << 3 << "d1d8" << 9999;
    // The only move, then mate at ply 2.
    QTest::newRow("mated in one") << "7k/R7/1R6/8/8/8/8/6K1 b - -" << 2 << "h8g8" << -9998;
    // No move at the root: mated, or stalemated.
    QTest::newRow("mated now") << "7k/6Q1/6K1/8/8/8/8/8 b - -" << 1 << "a8a8" << -10000;
    QTest::newRow("stalemated now") << "7k/5Q2/6K1/8/8/8/8/8 b - -" << 3 << "a8a8" << 0;
}

void TestEngineSearch::mateScores()
{
    QFETCH(QString, fen);
    QFETCH(int, depth);
    QFETCH(QString, move);
    QFETCH(int, score);
    TChessEngine engine; // a new engine: with no legal move the line keeps its a8-a8
    const TOutcome outcome = Search(engine, fen.toLatin1().constData(), depth);
    QCOMPARE(QString::fromStdString(outcome.move), move);
    QCOMPARE(outcome.score, score);
}

// Taking the last Black piece stalemates. At depth 1 that move is scored by the static score
// of the quiescence node after it and chosen; from depth 2 it scores 0 and is dropped.
void TestEngineSearch::stalemateIsSeenFromDepthTwo()
{
    const char* fen = "k7/p1K5/P7/8/8/8/7n/6B1 w - -";
    TChessEngine engine;
    const TOutcome shallow = Search(engine, fen, 1);
    QCOMPARE(QString::fromStdString(shallow.move), QString("g1h2"));

    TChessEngine after;
    after.LoadPosition(Fen("k7/p1K5/P7/8/8/8/7B/8 b - -"));
    TEngineCore& core = TEngineProbe(after).Core();
    core.PrepareTables();
    QCOMPARE(shallow.score, -core.Evaluate());
    const TOutcome stalemated = Search(after, "k7/p1K5/P7/8/8/8/7B/8 b - -", 1);
    QCOMPARE(stalemated.score, 0);
    QCOMPARE(stalemated.nodes, std::uint64_t(1));

    TChessEngine deeper;
    const TOutcome deep = Search(deeper, fen, 2);
    QVERIFY(deep.move != "g1h2");
    QVERIFY(deep.score > 0);
    QVERIFY(deep.score < shallow.score);
}

// From the initial position e2e4 and d2d4 score the same at depth 1; d2d4 is searched first.
void TestEngineSearch::tiesKeepTheFirstMoveSearched()
{
    TChessEngine engine;
    const TOutcome outcome = Search(engine, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 1);
    QCOMPARE(QString::fromStdString(outcome.move), QString("d2d4"));
    QCOMPARE(outcome.score, 28);
    QCOMPARE(outcome.nodes, std::uint64_t(41));
}

void TestEngineSearch::everyIterationRunsWithASingleMove()
{
    TChessEngine engine;
    QCOMPARE(Search(engine, "7k/R7/1R6/8/8/8/8/6K1 b - -", 4).iterations, 4);
}

void TestEngineSearch::depthIsClamped()
{
    // Below depth 1 are Débutant and Novice (test_engine_graded): one depth-1 report.
    TChessEngine low;
    QCOMPARE(Search(low, "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - -", -4).iterations, 1);
    TChessEngine high;
    QCOMPARE(Search(high, "7k/R7/1R6/8/8/8/8/6K1 b - -", 12).iterations, 8);
}

void TestEngineSearch::freshEnginesRepeatTheBench()
{
    const BenchResult first = RunBench(3);
    const BenchResult second = RunBench(3);
    QCOMPARE(first.signature, second.signature);
    QCOMPARE(first.nodes, second.nodes);
    QVERIFY(first.nodes > 0);
}

void TestEngineSearch::stopBeforeTheSearch()
{
    TChessEngine engine;
    engine.RequestStop();
    QVERIFY(engine.StopRequested());
    const TOutcome stopped = Search(engine, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 5);
    QCOMPARE(stopped.iterations, 0);
    QCOMPARE(stopped.nodes, std::uint64_t(0));
    engine.ClearStop();
    QVERIFY(!engine.StopRequested());
    QCOMPARE(Search(engine, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 2).iterations, 2);
}

// A search at depth 8 on a busy position, stopped once its first iteration is reported: the
// thread returns, no further iteration is reported, and the engine searches again afterwards.
void TestEngineSearch::stopFromAnotherThread()
{
    TChessEngine engine;
    std::mutex mutex;
    std::condition_variable reported;
    int iterations = 0;
    engine.SetIterationCallback([&](const SearchInfo&) {
        std::lock_guard<std::mutex> lock(mutex);
        ++iterations;
        reported.notify_all();
    });
    engine.LoadPosition(Fen("r1b2rk1/2q1b1pp/p2ppn2/1p6/3QP3/1BN1B3/PPP3PP/R4RK1 w - -"));
    std::thread worker([&engine] { engine.Think(8); });
    {
        std::unique_lock<std::mutex> lock(mutex);
        reported.wait(lock, [&] { return iterations > 0; });
    }
    engine.RequestStop();
    worker.join();
    QVERIFY(iterations < 8);
    engine.SetIterationCallback({});
    engine.ClearStop();
    engine.Think(1);
    const std::vector<EngineMove> legal = engine.LegalMoves();
    QVERIFY(std::find(legal.begin(), legal.end(), engine.BestMove()) != legal.end());
}

// Quiescence looks at the stop flag too: a stopped node returns before trying a capture.
void TestEngineSearch::stopUnwindsQuiescence()
{
    TChessEngine engine;
    engine.LoadPosition(Fen("r1b2rk1/2q1b1pp/p2ppn2/1p6/3QP3/1BN1B3/PPP3PP/R4RK1 w - -"));
    TEngineCore& core = TEngineProbe(engine).Core();
    core.PrepareTables();
    const std::uint64_t before = core.Nodes();
    core.Quiescence(-30000, 30000);
    QVERIFY(core.Nodes() > before + 1);
    engine.RequestStop();
    const std::uint64_t stoppedAt = core.Nodes();
    QCOMPARE(core.Quiescence(-30000, 30000), 0);
    QCOMPARE(core.Nodes(), stoppedAt + 1);
}

// Stopped from the iteration callback once depth N is reported, the search hands back the
// move a plain depth-N search plays, whatever the interrupted iteration had in its line.
void TestEngineSearch::stoppedSearchKeepsTheLastCompletedDepth_data()
{
    QTest::addColumn<QString>("fen");
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("restricted"); // to every legal move but the depth-N best one
    QTest::newRow("initial position, 1")
        << "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -" << 1 << false;
    QTest::newRow("middle game, 3") << "r1b2rk1/2q1b1pp/p2ppn2/1p6/3QP3/1BN1B3/PPP3PP/R4RK1 w - -" << 3
                                    << false;
    QTest::newRow("in check, 2") << "rnbqkbnr/ppp2ppp/8/1B1pp3/4P3/8/PPPP1PPP/RNBQK1NR b KQkq -" << 2
                                 << false;
    QTest::newRow("restricted, 2") << "r1b2rk1/2q1b1pp/p2ppn2/1p6/3QP3/1BN1B3/PPP3PP/R4RK1 w - -" << 2
                                   << true;
}

void TestEngineSearch::stoppedSearchKeepsTheLastCompletedDepth()
{
    QFETCH(QString, fen);
    QFETCH(int, depth);
    QFETCH(bool, restricted);
    const EnginePosition position = Fen(fen.toLatin1().constData());
    std::vector<EngineMove> allowed;
    if (restricted) {
        TChessEngine first;
        first.LoadPosition(position);
        first.Think(depth);
        allowed = first.LegalMoves();
        allowed.erase(std::remove(allowed.begin(), allowed.end(), first.BestMove()), allowed.end());
    }
    TChessEngine plain;
    plain.LoadPosition(position);
    plain.SetRootMoves(allowed);
    plain.Think(depth);

    TChessEngine stopped;
    stopped.LoadPosition(position);
    stopped.SetRootMoves(allowed);
    stopped.SetIterationCallback([&stopped, depth](const SearchInfo& info) {
        if (info.depth == depth)
            stopped.RequestStop();
    });
    stopped.Think(TChessEngine::MaxDepth);
    QVERIFY(stopped.StopRequested());
    QCOMPARE(stopped.CompletedDepth(), depth);
    QCOMPARE(MoveToText(stopped.BestCompletedMove()), MoveToText(plain.BestMove()));
    QCOMPARE(MoveToText(plain.BestCompletedMove()), MoveToText(plain.BestMove()));
}

// Stopped before its first iteration ended, the search still hands back a move while there
// is one: the first legal move (of those allowed); none when mated or stalemated.
void TestEngineSearch::stoppedBeforeAnyDepth_data()
{
    QTest::addColumn<QString>("fen");
    QTest::addColumn<QString>("allowed"); // root moves, space-separated; empty: all
    QTest::addColumn<QString>("move");
    QTest::newRow("initial position") << "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -"
                                      << ""
                                      << "";
    QTest::newRow("restricted") << "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -"
                                << "g1f3"
                                << "g1f3";
    QTest::newRow("mated") << "7k/6Q1/6K1/8/8/8/8/8 b - -"
                           << ""
                           << "0000";
}

void TestEngineSearch::stoppedBeforeAnyDepth()
{
    QFETCH(QString, fen);
    QFETCH(QString, allowed);
    QFETCH(QString, move);
    TChessEngine engine;
    engine.LoadPosition(Fen(fen.toLatin1().constData()));
    std::vector<EngineMove> roots;
    for (const QString& text : allowed.split(' ', Qt::SkipEmptyParts)) {
        EngineMove m;
        QVERIFY(TextToMove(text.toStdString(), m));
        roots.push_back(m);
    }
    engine.SetRootMoves(roots);
    const std::vector<EngineMove> legal = engine.LegalMoves();
    engine.RequestStop();
    engine.Think(5);
    QCOMPARE(engine.CompletedDepth(), 0);
    const EngineMove played = engine.BestCompletedMove();
    if (move.isEmpty())
        QCOMPARE(MoveToText(played), MoveToText(legal.front()));
    else if (move == "0000")
        QCOMPARE(played.from, 0);
    else
        QCOMPARE(QString::fromStdString(MoveToText(played)), move);
}

// Allowed every legal move, the restricted root searches exactly as the usual one.
void TestEngineSearch::restrictedToEveryMove_data()
{
    QTest::addColumn<QString>("fen");
    QTest::addColumn<int>("depth");
    QTest::newRow("initial position") << "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -" << 4;
    QTest::newRow("middle game") << "r1b2rk1/2q1b1pp/p2ppn2/1p6/3QP3/1BN1B3/PPP3PP/R4RK1 w - -" << 3;
    QTest::newRow("in check") << "rnbqkbnr/ppp2ppp/8/1B1pp3/4P3/8/PPPP1PPP/RNBQK1NR b KQkq -" << 3;
    QTest::newRow("mate in one") << "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - -" << 1;
}

void TestEngineSearch::restrictedToEveryMove()
{
    QFETCH(QString, fen);
    QFETCH(int, depth);
    const QByteArray text = fen.toLatin1();
    TChessEngine usual;
    const TOutcome expected = Search(usual, text.constData(), depth);

    TChessEngine restricted;
    restricted.LoadPosition(Fen(text.constData()));
    restricted.SetRootMoves(restricted.LegalMoves());
    restricted.Think(depth);
    QCOMPARE(MoveToText(restricted.BestMove()), expected.move);
    QCOMPARE(restricted.Score(), expected.score);
    QCOMPARE(restricted.Nodes(), expected.nodes);
}

// Without its best move, the engine plays the best of the others: the one whose reply, searched
// one ply shallower from the position after it (as deep, when the root is in check), scores
// least for the opponent.
void TestEngineSearch::restrictedPlaysTheBestAllowedMove_data()
{
    QTest::addColumn<QString>("fen");
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("replyDepth");
    QTest::newRow("initial position") << "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -" << 3 << 2;
    QTest::newRow("middle game") << "r1b2rk1/2q1b1pp/p2ppn2/1p6/3QP3/1BN1B3/PPP3PP/R4RK1 w - -" << 3 << 2;
    QTest::newRow("en passant out of check") << "7k/p7/2p5/3pP3/4K3/8/P7/8 w - d6" << 3 << 3;
}

void TestEngineSearch::restrictedPlaysTheBestAllowedMove()
{
    QFETCH(QString, fen);
    QFETCH(int, depth);
    QFETCH(int, replyDepth);
    const EnginePosition position = Fen(fen.toLatin1().constData());
    TChessEngine engine;
    engine.LoadPosition(position);
    engine.Think(depth);
    const EngineMove best = engine.BestMove();
    const int bestScore = engine.Score();

    std::vector<EngineMove> others = engine.LegalMoves();
    others.erase(std::remove(others.begin(), others.end(), best), others.end());
    QVERIFY(!others.empty());
    int expected = -TEngineCore::Infinity;
    std::vector<int> scores;
    for (const EngineMove& move : others) {
        TChessEngine after;
        after.LoadPosition(position);
        QVERIFY(after.PlayMove(move));
        after.Think(replyDepth);
        scores.push_back(-after.Score());
        expected = std::max(expected, scores.back());
    }

    engine.LoadPosition(position);
    engine.SetRootMoves(others);
    engine.Think(depth);
    const EngineMove chosen = engine.BestMove();
    const auto at = std::find(others.begin(), others.end(), chosen);
    QVERIFY(at != others.end());
    QCOMPARE(engine.Score(), expected);
    QCOMPARE(scores[std::size_t(at - others.begin())], expected);
    QVERIFY(expected <= bestScore);

    // Loading a position lifts the restriction: the best move's score comes back.
    engine.LoadPosition(position);
    engine.Think(depth);
    QCOMPARE(engine.Score(), bestScore);
}

void TestEngineSearch::restrictedToNoLegalMove()
{
    TChessEngine engine;
    engine.LoadPosition(Fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -"));
    EngineMove illegal;
    QVERIFY(TextToMove("e2e5", illegal));
    engine.SetRootMoves({illegal});
    engine.Think(2);
    QCOMPARE(engine.BestMove().from, 0);
    QCOMPARE(engine.BestMove().to, 0);
}

QTEST_GUILESS_MAIN(TestEngineSearch)
#include "test_engine_search.moc"
