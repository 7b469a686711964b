/*
 * Drives the main window through its board, move list, buttons and menus, and checks that list,
 * board and clock labels agree. Row 0 of the list is the start of the game and row n the position
 * after n half-moves, which is what the row numbers below rely on. Time comes from a value held by
 * the test bench, so the clock test sets it and calls the tick itself. The tables for durations
 * and half-move texts call the formatting functions directly, without going through the window.
 */
#include "FenetreTest.h"
#include "Horloge.h"
#include "Langue.h"
#include "ListeCoups.h"
#include "NotationHistorique.h"
#include "ShapeTrait.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace dorvalex;
using namespace dorvalex::test;

class TestMoveList : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this slot by its name before each test function, and before each row of a
    // data-driven one, so no test sees the game or settings of another.
    void init();
    void listFollowsTheGame();
    void buttonsStepThroughTheHistory();
    void clickAndKeyShowALine();
    void playingOnCutsTheHistory();
    void durationFormat_data();
    void durationFormat();
    void clockChargesTheSideToMove();
    void halfMoveText_data();
    void halfMoveText();
    void notationOptionRewritesTheList();

private:
    QStringList Lignes() const;
    // Replaced at each init; the new bench is built before the assignment destroys the old one.
    std::unique_ptr<TBanc> FBanc;
};

void TestMoveList::init()
{
    FBanc = std::make_unique<TBanc>();
    FBanc->EcrireConfig();
    FBanc->Ouvrir().show();
    // The tests that click in the list or ask whether a marker is visible need a window really on
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(FBanc->Fenetre.get()));
    FBanc->NouvellePartieEntreHumains();
}

QStringList TestMoveList::Lignes() const
{
    QStringList lignes;
    for (int i = 0; i < FBanc->Fenetre->ListeCoups->count(); ++i)
        lignes << FBanc->Fenetre->ListeCoups->item(i)->text();
    return lignes;
}

void TestMoveList::listFollowsTheGame()
{
    TfrmMain& f = *FBanc->Fenetre;
    // The list stays empty until the first move, which adds two lines at once: the start of the
    // game and the move itself.
    QCOMPARE(Lignes(), QStringList());
    f.Echiquier->PlayMove(E2, E4);
    QCOMPARE(Lignes(), (QStringList {"(Début de la partie)", "1. E2-E4"}));
    QCOMPARE(f.ListeCoups->currentRow(), 1);
    f.Echiquier->PlayMove(E7, E5);
    QCOMPARE(Lignes().last(), QStringLiteral("              E7-E5"));
    QCOMPARE(f.ListeCoups->currentRow(), 2);
}

void TestMoveList::buttonsStepThroughTheHistory()
{
    TfrmMain& f = *FBanc->Fenetre;
    // On an empty list nothing moves.
    f.BttnDebut->click();
    f.BttnDernier->click();
    f.BttnSuivant->click();
    // With no line at all the current row is -1, and the buttons must leave it there.
    QCOMPARE(f.ListeCoups->currentRow(), -1);

    const std::string initiale = f.Echiquier->Position();
    f.Echiquier->PlayMove(E2, E4);
    const std::string apresE4 = f.Echiquier->Position();
    f.BttnPrecedent->click();
    QCOMPARE(f.ListeCoups->currentRow(), 0);
    QCOMPARE(f.Echiquier->Position(), initiale);
    QVERIFY(f.Echiquier->WhiteToMove());
    // Already on row 0: a second step back must stop there, not fall to -1, which would mean no
    // selection.
    f.BttnPrecedent->click();
    QCOMPARE(f.ListeCoups->currentRow(), 0);
    f.BttnSuivant->click();
    QCOMPARE(f.Echiquier->Position(), apresE4);
    QVERIFY(!f.Echiquier->WhiteToMove());
    // The same bound at the other end: row 1 is the last line, so Next stays on it.
    f.BttnSuivant->click();
    QCOMPARE(f.ListeCoups->currentRow(), 1);
    f.BttnDebut->click();
    QCOMPARE(f.Echiquier->Position(), initiale);
    f.BttnDernier->click();
    QCOMPARE(f.Echiquier->Position(), apresE4);
    QVERIFY(f.ShapeHaut->isVisible());
}

void TestMoveList::clickAndKeyShowALine()
{
    TfrmMain& f = *FBanc->Fenetre;
    f.Echiquier->PlayMove(E2, E4);
    f.Echiquier->PlayMove(E7, E5);
    const std::string apresE5 = f.Echiquier->Position();
    f.Echiquier->PlayMove(G1, F3);

    TListeCoups* liste = f.ListeCoups;
    // Row 2 is E7-E5, one half-move before the latest. The rectangle is in viewport coordinates,
    // so the click below goes to the viewport and not to the list widget.
    const QRect ligne2 = liste->visualItemRect(liste->item(2));
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, ligne2.center());
    QCOMPARE(f.Echiquier->Position(), apresE5);
    QVERIFY(f.Echiquier->WhiteToMove());

    // Arrow keys and character keys choose the selected line, as a click does.
    liste->setFocus();
    QTest::keyClick(liste, Qt::Key_Up);
    QCOMPARE(liste->currentRow(), 1);
    QVERIFY(!f.Echiquier->WhiteToMove());
    // Selecting a row from code does not change the board: F3 is still empty, as after 1. E2-E4.
    // The key press that follows is what shows row 3, with the knight on F3.
    liste->setCurrentRow(3);
    QCOMPARE(f.Echiquier->Piece(F3), ' ');
    QTest::keyClick(liste, Qt::Key_A);
    QCOMPARE(f.Echiquier->Piece(F3), 'N');
}

void TestMoveList::playingOnCutsTheHistory()
{
    TfrmMain& f = *FBanc->Fenetre;
    f.Echiquier->PlayMove(E2, E4);
    f.Echiquier->PlayMove(E7, E5);
    f.Echiquier->PlayMove(G1, F3);
    f.ListeCoups->setCurrentRow(2);
    // Needed after setCurrentRow, which only selects. The board must really be at row 2 before
    // D2-D4 is played, so that the move replaces G1-F3 instead of following it.
    f.AllerAuCoup();
    QVERIFY(f.Echiquier->PlayMove(D2, D4));
    QCOMPARE(Lignes(), (QStringList {"(Début de la partie)", "1. E2-E4", "              E7-E5", "2. D2-D4"}));
    QCOMPARE(f.ListeCoups->currentRow(), 3);
    // The knight is back on G1: the dropped move has left the board as well as the list.
    QCOMPARE(f.Echiquier->Piece(G1), 'N');
}

void TestMoveList::durationFormat_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("texte");
    QTest::newRow("zero") << qint64(0) << "00:00:00";
    // Parts of a second are cut off, so 999 ms still reads as zero.
    QTest::newRow("just under a second") << qint64(999) << "00:00:00";
    QTest::newRow("minute and seconds") << qint64(65'000) << "00:01:05";
    // Hours run on past 24 instead of turning into days: 25 h plus 61 s gives 25:01:01.
    QTest::newRow("past a day") << qint64(25 * 3'600'000LL + 61'000) << "25:01:01";
}

void TestMoveList::durationFormat()
{
    QFETCH(qint64, ms);
    QTEST(FormaterDuree(ms), "texte");
}

void TestMoveList::clockChargesTheSideToMove()
{
    TBanc& banc = *FBanc;
    TfrmMain& f = *banc.Fenetre;
    // The game starts at a time other than zero, which shows that durations count from the start
    // of the game: at 6,000 White has used 5 s, not 6.
    banc.Horloge = 1'000;
    banc.NouvellePartieEntreHumains();
    QCOMPARE(f.LblDureeBlancs->text(), QStringLiteral("00:00:00"));
    QCOMPARE(f.LblDepart->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    QVERIFY(f.Partie->TempoHorloge().isActive());
    QCOMPARE(f.Partie->TempoHorloge().interval(), 100);

    banc.Horloge = 6'000;
    f.Partie->TopHorloge();
    QCOMPARE(f.LblDureeBlancs->text(), QStringLiteral("00:00:05"));
    f.Echiquier->PlayMove(E2, E4);
    // A late tick loses nothing: the whole gap goes to the side to move at the next one.
    banc.Horloge = 8'500;
    // Black moved on from 6,000 to 8,500, so 2.5 s show as 2. The total is 7.5 s and shows as 7,
    // while White's 5 s no longer change.
    f.Partie->TopHorloge();
    QCOMPARE(f.LblDureeBlancs->text(), QStringLiteral("00:00:05"));
    QCOMPARE(f.LblDureeNoirs->text(), QStringLiteral("00:00:02"));
    QCOMPARE(f.LblDureeTotale->text(), QStringLiteral("00:00:07"));
}

void TestMoveList::halfMoveText_data()
{
    QTest::addColumn<QString>("fen"); // empty: the initial position
    QTest::addColumn<QString>("coups"); // from-to pairs; the last one is written
    QTest::addColumn<int>("langue"); // 0 English, 1 French, 2 Spanish, 3 German
    QTest::addColumn<int>("forme");
    QTest::addColumn<QString>("texte");
    // Left empty, which halfMoveText takes as the initial position.
    const QString depart;
    QTest::newRow("squares, the default form") << depart << "e2e4 e7e5" << 1 << 0 << "E7-E5";
    QTest::newRow("pawn") << depart << "e2e4" << 1 << 1 << "e4";
    QTest::newRow("French knight") << depart << "e2e4 g8f6" << 1 << 1 << "Cf6";
    QTest::newRow("English bishop") << depart << "e2e4 g8f6 f1c4" << 0 << 1 << "Bc4";
    QTest::newRow("German capture") << depart << "e2e4 d7d5 e4d5 d8d5" << 3 << 1 << "Dxd5";
    QTest::newRow("check") << depart << "e2e4 f7f6 d1h5" << 1 << 1 << "Dh5+";
    QTest::newRow("mate") << depart << "f2f3 e7e5 g2g4 d8h4" << 1 << 1 << "Dh4#";
    // The same mating move as the row above, but form 0 writes only the two squares and adds no
    // sign.
    QTest::newRow("mate, squares form unsigned") << depart << "f2f3 e7e5 g2g4 d8h4" << 1 << 0 << "D8-H4";
    // Castling is given as the king's move. The rook lands on f1 and checks the king on f8 along
    // the open file, so the sign must be worked out after the rook has moved too.
    QTest::newRow("castling that checks with its rook") << "5k2/8/8/8/8/8/8/4K2R w K - 0 1"
                                                        << "e1g1" << 1 << 1 << "O-O+";
    // The rook on d1 gives check on the d-file, and Black's own rooks and pawns fill the squares
    // c8, e8, c7 and e7, so it is mate.
    QTest::newRow("castling that mates with its rook") << "2rkr3/2p1p3/8/8/8/8/8/R3K3 w Q - 0 1"
                                                       << "e1c1" << 0 << 1 << "O-O-O#";
    // No piece is named in the move, and the pawn becomes a queen, D in French. From e8 she checks
    // a4 along the diagonal.
    QTest::newRow("promotion that checks") << "8/4P3/8/8/k7/8/8/4K3 w - - 0 1"
                                           << "e7e8" << 1 << 1 << "e8=D+";
}

void TestMoveList::halfMoveText()
{
    QFETCH(QString, fen);
    QFETCH(QString, coups);
    QFETCH(int, langue);
    QFETCH(int, forme);
    TChessGame partie;
    TPositionDepart depart = PositionInitiale();
    if (!fen.isEmpty())
        QVERIFY(LireFen(fen.toStdString(), depart));
    partie.NewGameFrom(depart);
    int numero = partie.CurrentMove();
    bool blanc = partie.WhiteToMove();
    for (const QString& coup : coups.split(' ')) {
        // Number and side are read before each move, because playing it passes the turn. After the
        // loop they still describe the last half-move, the one to be written.
        numero = partie.CurrentMove();
        blanc = partie.WhiteToMove();
        const std::string c = coup.toStdString();
        QVERIFY(partie.PlayMove(StrToSquare(c.substr(0, 2)), StrToSquare(c.substr(2, 2))));
    }
    QTEST(TexteDuDemiCoup(
              partie, numero, blanc, static_cast<TFormeHistorique>(forme), LangueSelonIndex(langue)),
        "texte");
}

void TestMoveList::notationOptionRewritesTheList()
{
    TfrmMain& f = *FBanc->Fenetre;
    QVERIFY(f.mnuNotationHistorique[0]->isChecked());
    for (auto [de, vers] : {std::pair {E2, E4}, {G8, F6}, {F1, C4}})
        QVERIFY(f.Echiquier->PlayMove(de, vers));
    // Steps back to row 2, so that the selection is not on the last line and a rewrite that moved
    // it would show.
    f.BttnPrecedentClick();
    const QStringList cases {"(Début de la partie)", "1. E2-E4", "              G8-F6", "2. F1-C4"};
    QCOMPARE(Lignes(), cases);

    // In short notation, in the language of typed moves (French by default); the selection stays.
    f.mnuNotationHistorique[1]->trigger();
    QCOMPARE(Lignes(), (QStringList {"(Début de la partie)", "1. e4", "              Cf6", "2. Fc4"}));
    QCOMPARE(f.ListeCoups->currentRow(), 2);
    QCOMPARE(f.XMLConfig().XML().Options().Affichage().NotationHistorique(), 1);
    // Changing the language of typed moves rewrites the list at once: the bishop goes from F to B.
    f.mnuNotation[0]->trigger();
    QCOMPARE(Lignes().last(), QStringLiteral("2. Bc4"));
    // Moves played later come in the same form.
    QVERIFY(f.Echiquier->PlayMove(D2, D4));
    QCOMPARE(Lignes().last(), QStringLiteral("2. d4"));
    QVERIFY(f.Echiquier->PlayMove(F6, E4));
    QCOMPARE(Lignes().last(), QStringLiteral("              Nxe4"));

    // Going back to squares rewrites the short moves as well, and the capture Nxe4 becomes F6-E4
    // with no capture sign.
    f.mnuNotationHistorique[0]->trigger();
    QCOMPARE(Lignes().last(), QStringLiteral("              F6-E4"));
    QCOMPARE(f.XMLConfig().XML().Options().Affichage().NotationHistorique(), 0);
}

QTEST_MAIN(TestMoveList)
#include "test_app_movelist.moc"
