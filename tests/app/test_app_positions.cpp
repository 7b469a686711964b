/*
 * Drives the main window's copy and paste commands through the system clipboard, then compares the
 * text and the board with exact expected values. init() gives each test, and each data row, a
 * fresh bench with an open window and a game between two humans. Tests play moves through Jouer,
 * trigger a menu action, then read the clipboard, the board and the errors the bench has recorded.
 * Refused positions come as rows from a _data function, one run per row.
 */
#include "FenetreTest.h"
#include "ListeCoups.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>

using namespace dorvalex;
using namespace dorvalex::test;

// Positions and games through the clipboard.
class TestPositions : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void copiedPositionPastesBack();
    void badPositionsAreRefused_data();
    void badPositionsAreRefused();
    void gameIsCopiedAsPgn();
    void setUpGameIsCopiedWithItsClock();

private:
    void Jouer(std::initializer_list<std::pair<Square, Square>> coups);
    std::unique_ptr<TBanc> FBanc;
};

void TestPositions::init()
{
    FBanc = std::make_unique<TBanc>();
    FBanc->EcrireConfig();
    FBanc->Ouvrir();
    FBanc->NouvellePartieEntreHumains();
}

// Each pair is a start and an arrival square. A failing QVERIFY returns from this helper only: the
// test is marked failed, but its remaining lines still run.
void TestPositions::Jouer(std::initializer_list<std::pair<Square, Square>> coups)
{
    for (auto [de, vers] : coups)
        QVERIFY(FBanc->Fenetre->Echiquier->PlayMove(de, vers));
}

void TestPositions::copiedPositionPastesBack()
{
    TfrmMain& f = *FBanc->Fenetre;
    Jouer({{E2, E4}, {C7, C5}, {G1, F3}});
    f.mnuCopierPosition->trigger();
    // The counters are part of the check: 1. e4 c5 2. Nf3 leaves "1 2", one half-move since the
    // last pawn move, in move 2.
    const QString fen = QStringLiteral("rnbqkbnr/pp1ppppp/8/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2");
    QCOMPARE(QGuiApplication::clipboard()->text(), fen);
    const std::string placement = f.Echiquier->Position();

    // A new game first, so that the comparisons below can succeed only if the paste really changed
    // the board.
    FBanc->NouvellePartieEntreHumains();
    f.mnuCollerPosition->trigger();
    QVERIFY(FBanc->Erreurs.isEmpty());
    QCOMPARE(f.Echiquier->Position(), placement);
    QVERIFY(!f.Echiquier->WhiteToMove());
    QCOMPARE(f.ListeCoups->count(), 0);
    // Like an edited position, it cannot be saved until the next new game.
    QVERIFY(!f.mnuEnregistrer->isEnabled());
    // Emptied so that the text compared next must come from the second copy, not from the first.
    QGuiApplication::clipboard()->clear();
    f.mnuCopierPosition->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), fen);

    // Play goes on from there, and the position copied later counts from it.
    Jouer({{D7, D6}, {D2, D4}});
    // From "1 2", d6 resets the clock and opens move 3, and d4 resets it again: "0 3". The square
    // d3 is written after the double step although no black pawn could take there.
    f.mnuCopierPosition->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(),
        QStringLiteral("rnbqkbnr/pp2pppp/3p4/2p5/3PP3/5N2/PPP2PPP/RNBQKB1R b KQkq d3 0 3"));
    FBanc->NouvellePartieEntreHumains();
    QVERIFY(f.mnuEnregistrer->isEnabled());
}

void TestPositions::badPositionsAreRefused_data()
{
    QTest::addColumn<QString>("fen");
    QTest::addColumn<QString>("message");
    const QString pasFen = QStringLiteral("Le presse-papiers ne contient pas une position au format FEN.");
    const QString rois = QStringLiteral("La position doit avoir un seul roi blanc et un seul roi noir.");
    const QString pions
        = QStringLiteral("Un pion ne peut pas se trouver sur la première ou la dernière rangée.");
    QTest::newRow("empty") << "" << pasFen;
    QTest::newRow("text") << "1. e4 e5" << pasFen;
    // The fields are well formed but one rank is missing, so the text is refused as not being FEN,
    // before the missing queens or pawns could matter.
    QTest::newRow("seven ranks") << "8/8/8/8/8/8/K6k w - - 0 1" << pasFen;
    QTest::newRow("two white kings") << "4k3/8/8/8/8/8/8/K3K3 w - - 0 1" << rois;
    QTest::newRow("no black king") << "8/8/8/8/8/8/8/4K3 w - - 0 1" << rois;
    // Both kings are present, so the pawn is the only fault this row can report.
    QTest::newRow("pawn on rank 8") << "P3k3/8/8/8/8/8/8/4K3 w - - 0 1" << pions;
    QTest::newRow("pawn on rank 1") << "4k3/8/8/8/8/8/8/p3K3 w - - 0 1" << pions;
    // The side to move would take the king.
    const QString echec
        = QStringLiteral("Cette position est impossible : le roi du camp qui n'a pas le trait est en échec.");
    QTest::newRow("Black in check, White to move") << "4k3/4Q3/8/8/8/8/8/4K3 w - - 0 1" << echec;
    QTest::newRow("White in check, Black to move") << "4k3/8/8/8/8/8/4q3/4K3 b - - 0 1" << echec;
}

void TestPositions::badPositionsAreRefused()
{
    QFETCH(QString, fen);
    TfrmMain& f = *FBanc->Fenetre;
    // With a move played, the board differs from the starting position, so a refusal that reset
    // the game would show.
    Jouer({{E2, E4}});
    const std::string avant = f.Echiquier->Position();
    QGuiApplication::clipboard()->setText(fen);
    f.mnuCollerPosition->trigger();
    QCOMPARE(FBanc->Erreurs.size(), 1);
    QTEST(FBanc->Erreurs.first(), "message");
    QCOMPARE(f.Echiquier->Position(), avant);
    // An accepted paste disables saving; still enabled, the command shows that the refused one
    // left no trace.
    QVERIFY(f.mnuEnregistrer->isEnabled());
}

void TestPositions::gameIsCopiedAsPgn()
{
    TfrmMain& f = *FBanc->Fenetre;
    Jouer({{E2, E4}, {E7, E5}, {G1, F3}, {B8, C6}});
    f.mnuCopierPartie->trigger();
    const QString pgn = QGuiApplication::clipboard()->text();
    QVERIFY2(pgn.contains(QStringLiteral("[White \"Anne\"]")), qPrintable(pgn));
    QVERIFY2(pgn.contains(QStringLiteral("[Black \"Bruno\"]")), qPrintable(pgn));
    QVERIFY2(pgn.contains(QStringLiteral("1. e4 e5 2. Nf3 Nc6")), qPrintable(pgn));
    QVERIFY(!pgn.contains(QLatin1Char('\r')));
}

void TestPositions::setUpGameIsCopiedWithItsClock()
{
    TfrmMain& f = *FBanc->Fenetre;
    QGuiApplication::clipboard()->setText(QStringLiteral("4k3/8/8/8/8/8/8/R3K3 w - - 4 30"));
    f.mnuCollerPosition->trigger();
    // The rook move would bring the clock to 5 with Black to move. The tag must still hold "w - -
    // 4 30", the position the game started from.
    Jouer({{A1, A2}});
    f.mnuCopierPartie->trigger();
    const QString pgn = QGuiApplication::clipboard()->text();
    QVERIFY2(pgn.contains(QStringLiteral("[FEN \"4k3/8/8/8/8/8/8/R3K3 w - - 4 30\"]")), qPrintable(pgn));
}

QTEST_MAIN(TestPositions)
#include "test_app_positions.moc"
