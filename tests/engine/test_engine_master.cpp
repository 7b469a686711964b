// The "Maître" level's search: its transposition table, repetitions with the game's history,
// mates by distance. Its strength is measured by scripts/master-match, not here.
#include "EngineTestSupport.h"
#include "MasterEvaluation.h"
#include "MasterSearch.h"
#include "StaticExchange.h"
#include "TranspositionTable.h"

using namespace dorvalex::engine;
using namespace dorvalex::engine::test;

class TestEngineMaster : public QObject
{
    Q_OBJECT
private slots:
    void tableKeepsWhatItIsGiven_data();
    void tableKeepsWhatItIsGiven();
    void tableKeepsTheDeeperResultOfASearch();
    void tableIsSizedInMegabytes();
    void matesAreScoredByDistance_data();
    void matesAreScoredByDistance();
    void repetitionSavesTheLostSide();
    void fiftyMoveRuleIsSeen();
    void evaluationIsTheSameForBothColours_data();
    void evaluationIsTheSameForBothColours();
    void exchangeOnASquare_data();
    void exchangeOnASquare();
};

// Entries come back as stored, mates counted from the node that reads them.
void TestEngineMaster::tableKeepsWhatItIsGiven_data()
{
    QTest::addColumn<int>("storePly");
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("bound");
    QTest::addColumn<int>("probePly");
    QTest::addColumn<int>("probed");
    using T = TTranspositionTable;
    QTest::newRow("exact") << 3 << 42 << int(T::Exact) << 7 << 42;
    QTest::newRow("lower bound") << 0 << -150 << int(T::Lower) << 2 << -150;
    QTest::newRow("upper bound") << 5 << 9000 << int(T::Upper) << 5 << 9000;
    // Mate in 5 plies from a node at ply 3 is mate in 5 from that node reached at ply 7.
    QTest::newRow("mate for the side to move") << 3 << 10000 - 8 << int(T::Exact) << 7 << 10000 - 12;
    QTest::newRow("mated") << 4 << -(10000 - 6) << int(T::Upper) << 1 << -(10000 - 3);
}

void TestEngineMaster::tableKeepsWhatItIsGiven()
{
    QFETCH(int, storePly);
    QFETCH(int, score);
    QFETCH(int, bound);
    QFETCH(int, probePly);
    QFETCH(int, probed);
    TTranspositionTable table(1);
    const std::uint64_t key = 0x123456789abcdef0ULL;
    const TMove move = MakeMoveRecord(52, 36, 0, FlagPawn | FlagDouble);
    QVERIFY(!table.Probe(key, storePly).found);
    table.Store(key, storePly, move, score, 6, TTranspositionTable::TBound(bound));
    const TTranspositionTable::TProbe entry = table.Probe(key, probePly);
    QVERIFY(entry.found);
    QCOMPARE(entry.move, move);
    QCOMPARE(entry.depth, 6);
    QCOMPARE(int(entry.bound), bound);
    QCOMPARE(entry.score, probed);
    QVERIFY(!table.Probe(key ^ 1, probePly).found);
    table.Clear();
    QVERIFY(!table.Probe(key, probePly).found);
}

// Two positions that share a slot: within one search the deeper result stays; a later
// search's result replaces it; the same position always takes the new result.
void TestEngineMaster::tableKeepsTheDeeperResultOfASearch()
{
    TTranspositionTable table(1);
    const std::uint64_t deep = 0x1000, shallow = deep + (std::uint64_t(1) << 40);
    table.Store(deep, 0, 0, 10, 8, TTranspositionTable::Exact);
    table.Store(shallow, 0, 0, 20, 2, TTranspositionTable::Exact);
    QVERIFY(table.Probe(deep, 0).found);
    QVERIFY(!table.Probe(shallow, 0).found);
    table.Store(deep, 0, 0, 30, 1, TTranspositionTable::Lower);
    QCOMPARE(table.Probe(deep, 0).score, 30);
    table.NewSearch();
    table.Store(shallow, 0, 0, 20, 2, TTranspositionTable::Exact);
    QVERIFY(table.Probe(shallow, 0).found);
    QVERIFY(!table.Probe(deep, 0).found);
}

void TestEngineMaster::tableIsSizedInMegabytes()
{
    TChessEngine engine;
    QCOMPARE(engine.HashSize(), TChessEngine::DefaultHashMegabytes);
    engine.SetHashSize(0);
    QCOMPARE(engine.HashSize(), 1);
    engine.SetHashSize(100000);
    QCOMPARE(engine.HashSize(), TChessEngine::MaxHashMegabytes);
}

// A mate n plies away scores 10000 - n, whichever path (and table entry) finds it.
void TestEngineMaster::matesAreScoredByDistance_data()
{
    QTest::addColumn<QString>("fen");
    QTest::addColumn<int>("score");
    QTest::addColumn<QString>("move");
    QTest::newRow("mate in one") << "7k/R7/1R6/8/8/8/8/6K1 w - -" << 10000 - 1 << "b6b8";
    QTest::newRow("mate in two") << "7k/8/5K2/8/8/8/8/R7 w - -" << 10000 - 3 << "";
    QTest::newRow("mated in two") << "7k/8/6K1/8/8/8/8/R7 b - -" << -(10000 - 2) << "h8g8";
}

void TestEngineMaster::matesAreScoredByDistance()
{
    QFETCH(QString, fen);
    QFETCH(int, score);
    QFETCH(QString, move);
    TChessEngine engine;
    engine.SetHashSize(1);
    engine.LoadPosition(Fen(fen.toLatin1().constData()));
    engine.ThinkMaster(12);
    QCOMPARE(engine.Score(), score);
    if (!move.isEmpty())
        QCOMPARE(QString::fromStdString(MoveToText(engine.BestMove())), move);
}

// White, a queen for a rook down, can only go back to a position of the game: a draw it takes, which
// it cannot know of without the game's history.
void TestEngineMaster::repetitionSavesTheLostSide()
{
    const EnginePosition start = Fen("6k1/8/8/3q4/8/8/6PP/R6K w - -");
    TChessEngine engine;
    engine.SetHashSize(1);
    engine.LoadPosition(start);
    engine.ThinkMaster(6);
    QVERIFY(engine.Score() < -100);

    engine.NewGame();
    for (const char* text : {"h1g1", "d5c6", "g1h1", "c6d5"}) {
        EngineMove move;
        QVERIFY(TextToMove(text, move));
        QVERIFY(engine.PlayMove(move));
    }
    engine.ThinkMaster(6);
    QCOMPARE(engine.Score(), 0);
    QCOMPARE(QString::fromStdString(MoveToText(engine.BestMove())), QString("h1g1"));

    // The same history handed over as positions, as the board does.
    TChessEngine board;
    board.SetHashSize(1);
    std::vector<EnginePosition> earlier;
    for (const char* fen : {"6k1/8/8/3q4/8/8/6PP/R6K w - -", "6k1/8/8/3q4/8/8/6PP/R5K1 b - -",
             "6k1/8/2q5/8/8/8/6PP/R5K1 w - -", "6k1/8/2q5/8/8/8/6PP/R6K b - -"})
        earlier.push_back(Fen(fen));
    board.LoadPosition(start);
    board.SetGameHistory(earlier);
    board.ThinkMaster(6);
    QCOMPARE(board.Score(), 0);
}

// Ninety-nine half-moves without a capture or a pawn move: the lone king's next move draws.
void TestEngineMaster::fiftyMoveRuleIsSeen()
{
    const EnginePosition position = Fen("7k/8/8/8/8/8/8/3Q2K1 b - -");
    TChessEngine engine;
    engine.SetHashSize(1);
    engine.LoadPosition(position);
    engine.ThinkMaster(4);
    QVERIFY(engine.Score() < -300);
    engine.LoadPosition(position);
    engine.SetGameHistory({}, 99);
    engine.ThinkMaster(4);
    QCOMPARE(engine.Score(), 0);
}

// A position and its mirror image, colours exchanged, are worth the same to the side to move:
// every term is read the same way for either colour.
void TestEngineMaster::evaluationIsTheSameForBothColours_data()
{
    QTest::addColumn<QString>("fen");
    QTest::newRow("initial position") << "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
    QTest::newRow("open game") << "r1bqk1nr/pppp1ppp/2n5/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq -";
    QTest::newRow("king attack") << "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -";
    QTest::newRow("passed pawns") << "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -";
    QTest::newRow("rooks and pawns") << "2r3k1/pppR1pp1/4p3/4P1P1/5P2/1P4K1/P1P5/8 b - -";
    QTest::newRow("lone minor piece") << "8/8/8/8/8/3k4/8/2B1K3 w - -";
}

void TestEngineMaster::evaluationIsTheSameForBothColours()
{
    QFETCH(QString, fen);
    const EnginePosition position = Fen(fen.toLatin1().constData());
    EnginePosition mirror;
    for (int s = 0; s < 64; ++s) {
        const char c = position.placement[s];
        mirror.placement[s ^ 56]
            = std::isupper(static_cast<unsigned char>(c)) ? char(std::tolower(c)) : char(std::toupper(c));
    }
    mirror.whiteToMove = !position.whiteToMove;
    mirror.castling = (position.castling & 3) << 2 | (position.castling >> 2 & 3);
    mirror.enPassant = position.enPassant ? ((position.enPassant - 1) ^ 56) + 1 : 0;
    TChessEngine a, b;
    a.LoadPosition(position);
    b.LoadPosition(mirror);
    const int score = MasterEvaluate(TEngineProbe(a).Core());
    QCOMPARE(MasterEvaluate(TEngineProbe(b).Core()), score);
}

// What a capture wins once every piece bearing on the square has taken in turn.
void TestEngineMaster::exchangeOnASquare_data()
{
    QTest::addColumn<QString>("fen");
    QTest::addColumn<QString>("move");
    QTest::addColumn<int>("expected");
    QTest::newRow("pawn left alone") << "4k3/8/8/3p4/4P3/8/8/4K3 w - -"
                                     << "e4d5" << 100;
    QTest::newRow("guarded knight for a pawn") << "4k3/2p5/3n4/4P3/8/8/8/4K3 w - -"
                                               << "e5d6" << 220;
    QTest::newRow("queen for a guarded pawn") << "4k3/2p5/3p4/8/8/8/3Q4/4K3 w - -"
                                              << "d2d6" << -850;
    QTest::newRow("en passant") << "4k3/8/8/3pP3/8/8/8/4K3 w - d6"
                                << "e5d6" << 100;
    // Rook and queen behind the front pieces join in; the knight is lost for a pawn.
    QTest::newRow("pieces behind pieces") << "1k1r3q/1ppn3p/p4b2/4p3/8/P2N2P1/1PP1R1BP/2K1Q3 w - -"
                                          << "d3e5" << -220;
}

void TestEngineMaster::exchangeOnASquare()
{
    QFETCH(QString, fen);
    QFETCH(QString, move);
    QFETCH(int, expected);
    TChessEngine engine;
    engine.LoadPosition(Fen(fen.toLatin1().constData()));
    TEngineCore& core = TEngineProbe(engine).Core();
    core.MakeRoot();
    const QByteArray text = move.toLatin1();
    const int from = SquareOf(text.left(2).constData()), to = SquareOf(text.mid(2, 2).constData());
    TMove moves[256];
    const int count = core.GenerateList(moves, 256, false);
    for (int i = 0; i < count; ++i)
        if (MoveFrom(moves[i]) == from && MoveTo(moves[i]) == to) {
            QCOMPARE(StaticExchange(core, moves[i]), expected);
            return;
        }
    QFAIL("the move is not generated");
}

QTEST_GUILESS_MAIN(TestEngineMaster)
#include "test_engine_master.moc"
