// The two levels below level 1: a move drawn among the best, never a queen given away.
#include "EngineTestSupport.h"
#include "GradedChoice.h"

#include <QtTest>
#include <algorithm>
#include <set>

using namespace dorvalex::engine;
using namespace dorvalex::engine::test;

class TestGraded : public QObject
{
    Q_OBJECT

private slots:
    void weightsFallWithTheLoss();
    void drawsFollowTheWeights();
    void choiceIsLegalAndVaried_data();
    void choiceIsLegalAndVaried();
    void neverHangsTheQueen_data();
    void neverHangsTheQueen();
    void sameSeedSameGame();
    void keepsToAllowedRootMoves();
};

void TestGraded::weightsFallWithTheLoss()
{
    const GradedSettings settings {1, 100, 3};
    // Scores 50, 150, -50, 40 and a fifth below the three best: out of the draw.
    const std::vector<GradedCandidate> candidates = {{{1, 2}, 50, false}, {{3, 4}, -50, false},
        {{5, 6}, 150, false}, {{7, 8}, 40, false}, {{9, 10}, -60, false}};
    const std::vector<double> weights = GradedWeights(candidates, settings);
    QCOMPARE(weights.size(), candidates.size());
    QCOMPARE(weights[2], 1.0); // the best
    QVERIFY(qAbs(weights[0] - std::exp(-1.0)) < 1e-12);
    QVERIFY(qAbs(weights[3] - std::exp(-1.1)) < 1e-12);
    QCOMPARE(weights[1], 0.0); // fourth best: only three may be drawn
    QCOMPARE(weights[4], 0.0);

    // Leaving the queen to be taken for a loss of QueenLossMargin or more excludes a move and
    // lets the next one in; when every move does, the best of them is still drawn.
    const std::vector<GradedCandidate> hanging = {{{1, 2}, 0, false}, {{3, 4}, -QueenLossMargin, true},
        {{5, 6}, -QueenLossMargin + 1, true}, {{7, 8}, -900, false}};
    const std::vector<double> h = GradedWeights(hanging, settings);
    QCOMPARE(h[1], 0.0);
    QVERIFY(h[2] > 0); // attacked, but not given away: defended or traded
    QVERIFY(h[3] > 0);
    const std::vector<GradedCandidate> allHang = {{{1, 2}, -QueenLossMargin, true}, {{3, 4}, -2000, true}};
    QVERIFY(GradedWeights(allHang, settings)[0] > 0);
    QCOMPARE(PickGraded({}, settings, 0), -1);
}

void TestGraded::drawsFollowTheWeights()
{
    // Two moves 100 centipawns apart at temperature 100: drawn in the ratio e to 1.
    const GradedSettings settings {1, 100, 8};
    const std::vector<GradedCandidate> candidates = {{{1, 2}, 0, false}, {{3, 4}, 100, false}};
    std::mt19937_64 random(7);
    int worse = 0;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i)
        worse += PickGraded(candidates, settings, random()) == 0;
    const double expected = draws / (1 + std::exp(1.0));
    QVERIFY2(qAbs(worse - expected) < 0.05 * expected, qPrintable(QString::number(worse)));
    // The ends of the range: the first share, the last one.
    QCOMPARE(PickGraded(candidates, settings, 0), 0);
    QCOMPARE(PickGraded(candidates, settings, ~std::uint64_t(0)), 1);
}

void TestGraded::choiceIsLegalAndVaried_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("fen");
    for (const int level : {TChessEngine::DebutantLevel, TChessEngine::NoviceLevel}) {
        const char* name = level < 0 ? "Débutant" : "Novice";
        QTest::addRow("%s, start", name)
            << level << "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
        QTest::addRow("%s, Italian", name)
            << level << "r1bqk1nr/pppp1ppp/2n5/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4";
        QTest::addRow("%s, middlegame", name)
            << level << "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10";
        QTest::addRow("%s, rook endgame", name) << level << "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1";
    }
}

// Over many draws from one seed the moves are legal, and not always the best one.
void TestGraded::choiceIsLegalAndVaried()
{
    QFETCH(int, level);
    QFETCH(QString, fen);
    TChessEngine engine;
    engine.SetRandomSeed(12345);
    engine.LoadPosition(Fen(qPrintable(fen)));
    const std::vector<EngineMove> legal = engine.LegalMoves();
    engine.Think(1);
    const EngineMove best = engine.BestMove();
    const int bestScore = engine.Score();
    std::set<std::pair<int, int>> played;
    for (int i = 0; i < 40; ++i) {
        engine.Think(level);
        const EngineMove move = engine.BestMove();
        QVERIFY(std::find(legal.begin(), legal.end(), move) != legal.end());
        QCOMPARE(engine.BestCompletedMove(), move);
        QCOMPARE(engine.Score(), bestScore); // the position's value, as the best move scores it
        played.insert({move.from, move.to});
    }
    QVERIFY(played.size() > 1);
    QVERIFY(played.size() <= std::size_t(GradedSettingsFor(level).candidates));
    QVERIFY(played.count({best.from, best.to}) == 1); // the best is among them
}

void TestGraded::neverHangsTheQueen_data()
{
    // The queen attacked and not defended, a safe square open to it: most moves leave it to
    // be taken, and Débutant's temperature would draw some of them now and then.
    QTest::addColumn<QString>("fen");
    QTest::newRow("Black's, attacked by a pawn")
        << "rnb1kbnr/pppp1ppp/8/4p3/3q4/2P5/PP1PPPPP/RNBQKBNR b KQkq - 0 3";
    QTest::newRow("White's, attacked by a knight")
        << "rnbqkb1r/pppp1ppp/5n2/4p3/6Q1/8/PPPP1PPP/RNB1KBNR w KQkq - 2 3";
}

void TestGraded::neverHangsTheQueen()
{
    QFETCH(QString, fen);
    const EnginePosition position = Fen(qPrintable(fen));
    const char queen = position.whiteToMove ? 'Q' : 'q';
    TChessEngine engine;
    engine.SetRandomSeed(99);
    std::set<std::pair<int, int>> played;
    for (int i = 0; i < 200; ++i) {
        engine.LoadPosition(position);
        engine.Think(TChessEngine::DebutantLevel);
        const EngineMove move = engine.BestMove();
        played.insert({move.from, move.to});
        QVERIFY(engine.PlayMove(move));
        const EnginePosition after = engine.Position();
        for (const EngineMove& answer : engine.LegalMoves())
            QVERIFY2(after.placement[answer.to - 1] != queen,
                qPrintable(QString::fromStdString(
                    MoveToText(move) + " lets " + MoveToText(answer) + " take the queen")));
    }
    QVERIFY(played.size() > 1); // not only the one best move
}

void TestGraded::sameSeedSameGame()
{
    const auto play = [](std::uint64_t seed) {
        TChessEngine engine;
        engine.SetRandomSeed(seed);
        engine.LoadPosition(StartPosition());
        std::string game;
        for (int ply = 0; ply < 16; ++ply) {
            engine.Think(ply % 2 ? TChessEngine::NoviceLevel : TChessEngine::DebutantLevel);
            const EngineMove move = engine.BestMove();
            game += MoveToText(move) + " ";
            if (!engine.PlayMove(move))
                break;
        }
        return game;
    };
    QCOMPARE(play(1), play(1));
    QVERIFY(play(1) != play(2) || play(1) != play(3));
}

void TestGraded::keepsToAllowedRootMoves()
{
    TChessEngine engine;
    engine.SetRandomSeed(5);
    engine.LoadPosition(StartPosition());
    engine.SetRootMoves({{SquareOf("a2") + 1, SquareOf("a3") + 1}, {SquareOf("h2") + 1, SquareOf("h4") + 1}});
    for (int i = 0; i < 20; ++i) {
        engine.Think(TChessEngine::DebutantLevel);
        const EngineMove move = engine.BestMove();
        QVERIFY(move.from == SquareOf("a2") + 1 || move.from == SquareOf("h2") + 1);
    }
    // Stopped before it starts, it still has a move at hand.
    engine.RequestStop();
    engine.Think(TChessEngine::NoviceLevel);
    QCOMPARE(engine.CompletedDepth(), 0);
    const int from = engine.BestCompletedMove().from;
    QVERIFY(from == SquareOf("a2") + 1 || from == SquareOf("h2") + 1);
}

QTEST_GUILESS_MAIN(TestGraded)
#include "test_engine_graded.moc"
