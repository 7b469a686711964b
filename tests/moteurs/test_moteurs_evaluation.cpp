/*
 * Checks the path from an engine's info line to what the player sees: the line is parsed, its
 * score is turned to White's point of view, then written as text or as winning chances between 0
 * and 1. UCI gives scores for the side to move, so the same line reads differently depending on
 * whose turn it is.
 */
#include "ClientUci.h"
#include "Evaluation.h"

#include <QTest>

using namespace dorvalex;

// An engine's score, read from an "info" line with either side to move, as the player reads
// it and as winning chances.
class TestEvaluation : public QObject
{
    Q_OBJECT

private slots:
    void texte_data()
    {
        QTest::addColumn<QString>("ligne");
        QTest::addColumn<bool>("blancsAuTrait");
        QTest::addColumn<QString>("texte");

        QTest::newRow("avantage blanc") << "info depth 9 score cp 35 pv e2e4" << true << "+0,35";
        // With Black to move, 35 centipawns are Black's advantage, so the sign is turned: -0,35
        // for White.
        QTest::newRow("trait aux noirs, retourné") << "info depth 9 score cp 35 pv e7e5" << false << "-0,35";
        QTest::newRow("égalité") << "info depth 3 score cp 0" << true << "0,00";
        QTest::newRow("plus d'un pion") << "info depth 12 score cp -1207" << true << "-12,07";
        QTest::newRow("borne gardée") << "info depth 5 score cp 8 lowerbound" << false << "-0,08";
        QTest::newRow("les blancs matent") << "info depth 20 score mate 3" << true << "Mat en 3 (Blancs)";
        QTest::newRow("les noirs matent, trait aux blancs")
            << "info depth 20 score mate -2" << true << "Mat en 2 (Noirs)";
        // Mate in 4 for the side to move, Black, becomes a black win; the text names the winner
        // and carries no sign.
        QTest::newRow("les noirs matent, trait aux noirs")
            << "info depth 20 score mate 4" << false << "Mat en 4 (Noirs)";
        // With mate 0 the side to move is already mated. Zero has no sign to turn, so the winner
        // must be kept apart from the count: Black to move means White has won.
        QTest::newRow("mat sur l'échiquier") << "info depth 0 score mate 0" << false << "Mat (Blancs)";
        // A line without a score is still valid and must give an empty text, not "0,00".
        QTest::newRow("sans score") << "info depth 4 nodes 1000" << true << "";
    }

    void texte()
    {
        QFETCH(QString, ligne);
        QFETCH(bool, blancsAuTrait);
        QFETCH(QString, texte);
        TInfoUci info;
        QVERIFY(LireInfoUci(ligne, info));
        QCOMPARE(TexteEvaluation(EvaluationBlancs(info, blancsAuTrait)), texte);
    }

    void chances()
    {
        // An evaluation with no score counts as even chances.
        QCOMPARE(ChancesBlancs(TEvaluation()), 0.5);
        QCOMPARE(ChancesBlancs(TEvaluation::DeCentipions(0)), 0.5);
        QCOMPARE(ChancesBlancs(TEvaluation::DeMat(5, true)), 1.0);
        // The winner decides even when the count is 0.
        QCOMPARE(ChancesBlancs(TEvaluation::DeMat(0, false)), 0.0);
        // Symmetric, rising, and a pawn is worth a fair but not a decisive share.
        const double pion = ChancesBlancs(TEvaluation::DeCentipions(100));
        // Equal advantages for either side must add up to 1; the sum is compared with a tolerance
        // for rounding.
        QVERIFY(qFuzzyCompare(pion + ChancesBlancs(TEvaluation::DeCentipions(-100)), 1.0));
        QVERIFY(pion > 0.55 && pion < 0.65);
        QVERIFY(
            ChancesBlancs(TEvaluation::DeCentipions(900)) > ChancesBlancs(TEvaluation::DeCentipions(300)));
        // Only a mate reaches 1.0; nine pawns must stay below it.
        QVERIFY(ChancesBlancs(TEvaluation::DeCentipions(900)) < 1.0);
    }
};

QTEST_GUILESS_MAIN(TestEvaluation)
#include "test_moteurs_evaluation.moc"
