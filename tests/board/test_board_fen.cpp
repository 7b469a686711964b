// Positions a game can start from: reading and writing FEN, and games set up from one.
#include "ChessGame.h"
#include "Fen.h"

#include <QtTest>

using namespace dorvalex;

// Lets TRefusFen be the type of a test data column. The macro has to stand outside any namespace,
// hence the qualified name.
Q_DECLARE_METATYPE(dorvalex::TRefusFen)

class TestFen : public QObject
{
    Q_OBJECT
private slots:
    void readsAndWritesBack_data();
    void readsAndWritesBack();
    void refusesBrokenRecords_data();
    void refusesBrokenRecords();
    void gameFromASetUpPosition();
};

void TestFen::readsAndWritesBack_data()
{
    QTest::addColumn<QString>("fen");
    QTest::addColumn<QString>("ecrite");
    QTest::newRow("initial") << "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
                             << "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    QTest::newRow("black to move, en passant")
        << "rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 3"
        << "rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 3";
    // The two counters may be left out together and then read as 0 and 1. A record with just one
    // of them is refused, as the "five fields" row below checks.
    QTest::newRow("counters missing") << "4k3/8/8/8/8/8/4P3/4K3 w - -"
                                      << "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1";
    // Black's king on e8 and rook on h8 support k alone; K, Q and q have no rook on their corner.
    QTest::newRow("rights without their rook dropped") << "4k2r/8/8/8/8/8/8/4K3 w KQkq - 12 40"
                                                       << "4k2r/8/8/8/8/8/8/4K3 w k - 12 40";
    QTest::newRow("side to move in check") << "4k3/4Q3/8/8/8/8/8/4K3 b - - 0 1"
                                           << "4k3/4Q3/8/8/8/8/8/4K3 b - - 0 1";
    QTest::newRow("move number 0 read as 1") << "r1b2k1r/8/8/8/8/8/8/R3R1K1 w - - 1 0"
                                             << "r1b2k1r/8/8/8/8/8/8/R3R1K1 w - - 1 1";
    // The record is accepted and its square cleared, rather than the whole record refused.
    QTest::newRow("en passant no pawn can take ignored") << "4k3/8/8/8/8/8/8/4K3 w - e6 0 1"
                                                         << "4k3/8/8/8/8/8/8/4K3 w - - 0 1";
}

void TestFen::readsAndWritesBack()
{
    QFETCH(QString, fen);
    TPositionDepart position;
    QVERIFY(LireFen(fen.toStdString(), position));
    QTEST(QString::fromStdString(EcrireFen(position)), "ecrite");
}

void TestFen::refusesBrokenRecords_data()
{
    QTest::addColumn<QString>("fen");
    QTest::addColumn<TRefusFen>("refus");
    // For the records that cannot be read as a position. The rows added without it hold readable
    // positions in which the side that is not to move stands in check.
    const auto illisible = [](const char* nom, const char* fen) {
        QTest::newRow(nom) << QString::fromLatin1(fen) << TRefusFen::Illisible;
    };
    illisible("empty", "");
    illisible("seven ranks", "8/8/8/8/8/8/4K2k w - - 0 1");
    illisible("rank of nine", "4k3/9/8/8/8/8/8/4K3 w - - 0 1");
    illisible("unknown letter", "4k3/8/8/8/8/8/8/4X3 w - - 0 1");
    illisible("no black king", "8/8/8/8/8/8/8/4K3 w - - 0 1");
    illisible("side", "4k3/8/8/8/8/8/8/4K3 x - - 0 1");
    illisible("castling letter", "4k3/8/8/8/8/8/8/4K3 w A - 0 1");
    illisible("five fields", "4k3/8/8/8/8/8/8/4K3 w - - 0");
    // The side to move could take the king.
    QTest::newRow("Black in check, White to move")
        << "4k3/4Q3/8/8/8/8/8/4K3 w - - 0 1" << TRefusFen::CampSansTraitEnEchec;
    QTest::newRow("White in check by a knight, Black to move")
        << "4k3/8/8/8/8/3n4/8/4K3 b - - 0 1" << TRefusFen::CampSansTraitEnEchec;
}

void TestFen::refusesBrokenRecords()
{
    QFETCH(QString, fen);
    // Starts from a known position, so that the last check can tell whether a refused record left
    // the caller's position untouched.
    TPositionDepart position = PositionInitiale();
    TRefusFen refus = TRefusFen::Aucun;
    QVERIFY(!LireFen(fen.toStdString(), position, &refus));
    QTEST(refus, "refus");
    QVERIFY(position == PositionInitiale());
}

void TestFen::gameFromASetUpPosition()
{
    // Black to move at move 3 may take en passant; White may castle short only.
    TPositionDepart depart;
    QVERIFY(LireFen("r3k2r/ppp1pppp/8/8/3pP3/8/PPPP1PPP/R3K2R b Kkq e3 0 3", depart));
    TChessGame jeu;
    jeu.NewGameFrom(depart);
    QVERIFY(jeu.StartsFromSetUp());
    QVERIFY(!jeu.WhiteToMove());
    QCOMPARE(jeu.CurrentMove(), 3);
    QVERIFY(jeu.PlayMove(D4, E3));
    QCOMPARE(jeu.Piece(E4), ' ');
    // The king and the a1 rook are in place with nothing between them; what forbids the move is
    // the Q missing from the record.
    QVERIFY(!jeu.IsLegalMove(E1, C1));
    QVERIFY(jeu.PlayMove(E1, G1));
    QCOMPARE(jeu.Piece(F1), 'R');
    QVERIFY(jeu.StartPosition() == depart);
    // Stepping back reaches the set-up position, and no further.
    QVERIFY(jeu.GoToMove(3, false));
    // Slot (3, Black) is the first one here, because Black opens the game at move 3. Slot (3,
    // White) would come before it and does not exist.
    QCOMPARE(jeu.Position(), depart.Placement);
    QVERIFY(!jeu.GoToMove(3, true));
    QVERIFY(!jeu.GoToMove(1, true));
    std::vector<std::string> lignes;
    jeu.FillMoveList(lignes);
    // Both half-moves are still listed although the game has been stepped back to its start.
    QCOMPARE(lignes.size(), std::size_t(2));

    jeu.NewGame();
    QVERIFY(!jeu.StartsFromSetUp());
}

QTEST_GUILESS_MAIN(TestFen)
#include "test_board_fen.moc"
