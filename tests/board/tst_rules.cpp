/*
 * Tries the 64 by 64 pairs of start and target squares on a newly built game and expects
 * IsLegalMove to accept exactly twenty.
 */
#include "ChessGame.h"

#include <QtTest>

using namespace dorvalex;

class TestRules : public QObject
{
    Q_OBJECT
private slots:
    void initialPositionHasTwentyMoves();
};

void TestRules::initialPositionHasTwentyMoves()
{
    TChessGame game;
    int count = 0;
    for (int from = A8; from <= H1; ++from)
        for (int to = A8; to <= H1; ++to)
            count += game.IsLegalMove(Square(from), Square(to)) ? 1 : 0;
    QCOMPARE(count, 20);
}

QTEST_GUILESS_MAIN(TestRules)
#include "tst_rules.moc"
