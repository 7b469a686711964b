// The static evaluation: the tables prepared at the root of a search (king tables, shelter)
// and the score of small positions worked out by hand.
#include "EngineTestSupport.h"

using namespace dorvalex::engine;
using namespace dorvalex::engine::test;

class TestEngineEvaluation : public QObject
{
    Q_OBJECT
private slots:
    void initialPositionIsEven();
    void rootTables_data();
    void rootTables();
    void smallPositions_data();
    void smallPositions();
};

// Each side's pieces sum to 3780: pawns 760, knights 560, bishops 560, rooks 1000, queen 900,
// king 0 on its square of the middle-game table, no shelter with the king on the e-file.
void TestEngineEvaluation::initialPositionIsEven()
{
    for (bool whiteToMove : {true, false}) {
        TChessEngine engine;
        EnginePosition position = StartPosition();
        position.whiteToMove = whiteToMove;
        engine.LoadPosition(position);
        TEngineCore& core = TEngineProbe(engine).Core();
        core.PrepareTables();
        QCOMPARE(core.Placement()[Light], 3780);
        QCOMPARE(core.Placement()[Dark], 3780);
        QCOMPARE(core.Evaluate(), 0);
    }
}

void TestEngineEvaluation::rootTables_data()
{
    QTest::addColumn<QString>("fen");
    QTest::addColumn<int>("colour");
    QTest::addColumn<QString>("kingSquare");
    QTest::addColumn<int>("kingValue");
    QTest::addColumn<QString>("pawnSquare");
    QTest::addColumn<int>("pawnValue");
    // A queen and a rook (1400) are not enough for the middle-game table; a knight more is.
    QTest::newRow("queen and rook: endgame table")
        << "r2qk3/8/8/8/8/8/5PPP/6K1 w - -" << int(Light) << "g1" << -5 << "f2" << 100;
    QTest::newRow("queen, rook, knight: middle game and shelter")
        << "rn1qk3/8/8/8/8/8/5PPP/6K1 w - -" << int(Light) << "g1" << 10 << "f2" << 120;
    QTest::newRow("shelter further up")
        << "rn1qk3/8/8/8/8/5P2/6PP/6K1 w - -" << int(Light) << "g1" << 10 << "f3" << 113;
    QTest::newRow("king on the d-file: no shelter")
        << "rn1qk3/8/8/8/8/8/5PPP/3K4 w - -" << int(Light) << "d1" << -20 << "f2" << 100;
    QTest::newRow("queen-side shelter")
        << "rn1qk3/8/8/8/8/8/PPP5/1K6 w - -" << int(Light) << "b1" << 0 << "a2" << 120;
    QTest::newRow("Black, mirrored") << "6k1/5ppp/8/8/8/8/8/RN1QK3 b - -" << int(Dark) << "g8" << 10 << "f7"
                                     << 120;
    // Without a king a colour is taken as having it on the e-file: no shelter.
    QTest::newRow("White without a king")
        << "rn1qk3/8/8/8/8/8/5PPP/8 w - -" << int(Light) << "g1" << 10 << "f2" << 100;
    // Two kings (an edited board): the first from a8 decides.
    QTest::newRow("first king decides")
        << "rn1qk3/8/8/8/8/8/PPP2PPP/1K4K1 w - -" << int(Light) << "b1" << 0 << "f2" << 100;
}

void TestEngineEvaluation::rootTables()
{
    QFETCH(QString, fen);
    QFETCH(int, colour);
    QFETCH(QString, kingSquare);
    QFETCH(int, kingValue);
    QFETCH(QString, pawnSquare);
    QFETCH(int, pawnValue);
    TChessEngine engine;
    engine.LoadPosition(Fen(fen.toLatin1().constData()));
    TEngineCore& core = TEngineProbe(engine).Core();
    core.PrepareTables();
    QCOMPARE(core.SquareValue(colour, King, SquareOf(kingSquare.toLatin1().constData())), kingValue);
    QCOMPARE(core.SquareValue(colour, Pawn, SquareOf(pawnSquare.toLatin1().constData())), pawnValue);
}

void TestEngineEvaluation::smallPositions_data()
{
    QTest::addColumn<QString>("fen");
    QTest::addColumn<int>("score");
    // Pawn a2 worth 100, three times that on a file free of Black pawns (+200), isolated (-20)
    // and more so with no Black pawn on its file (-10); both kings -5 in the endgame table.
    QTest::newRow("lone pawn") << "4k3/8/8/8/8/8/P7/4K3 w - -" << 270;
    QTest::newRow("lone pawn, Black to move") << "4k3/8/8/8/8/8/P7/4K3 b - -" << -270;
    // Two pawns on one file: 5 more each.
    QTest::newRow("doubled pawns") << "4k3/8/8/8/8/P7/P7/4K3 w - -" << 533;
    // A rook on a file without a pawn of its own: 10; 5 more with no pawn at all.
    QTest::newRow("rook facing a pawn") << "4k3/p7/8/8/8/8/8/R3K3 w - -" << 240;
    QTest::newRow("rook on an open file") << "4k3/8/8/8/8/8/8/R3K3 w - -" << 515;
    // A pawn with an opposing pawn on a neighbouring file is not free: a2 100 - 30 and the
    // king -5; b6 worth 102 (b3 mirrored) - 30 and the king -5.
    QTest::newRow("pawns on neighbouring files") << "4k3/8/1p6/8/8/8/P7/4K3 w - -" << -2;
}

void TestEngineEvaluation::smallPositions()
{
    QFETCH(QString, fen);
    QFETCH(int, score);
    TChessEngine engine;
    engine.LoadPosition(Fen(fen.toLatin1().constData()));
    TEngineCore& core = TEngineProbe(engine).Core();
    core.PrepareTables();
    QCOMPARE(core.Evaluate(), score);
}

QTEST_GUILESS_MAIN(TestEngineEvaluation)
#include "test_engine_evaluation.moc"
