// Rules of play: legality, check, position string and history ranges.
#include "ChessGame.h"
#include "Materiel.h"
#include "RulesTestSupport.h"

#include <QtTest>
#include <algorithm>

using namespace dorvalex;
using namespace dorvalex::test;

// Qt runs a test slot once per row of the table its _data slot fills. The test bodies build their
// own TChessGame, so no position carries over between rows.
class TestRules : public QObject
{
    Q_OBJECT
private slots:
    void legalMoveCount_data();
    void legalMoveCount();
    void singleMoves_data();
    void singleMoves();
    void positionWrites_data();
    void positionWrites();
    void enPassantWrites_data();
    void enPassantWrites();
    void enPassantAndCheck_data();
    void enPassantAndCheck();
    void pieceRulesOffTheBoard();
    void squareArithmetic();
    void missingKings();
    void materielPourMater_data();
    void materielPourMater();
};

// The small counts can be worked out by hand. In the initial position eight pawns and two knights
// have two moves apiece, so 16 + 4 = 20.
void TestRules::legalMoveCount_data()
{
    QTest::addColumn<QString>("fen");
    QTest::addColumn<int>("count");
    QTest::newRow("initial position") << "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -" << 20;
    QTest::newRow("after 1. e4") << "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3" << 20;
    // Both castlings, 2 rooks x 10 + king 5 + 2 castlings + pawns.
    QTest::newRow("castlings open") << "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -" << 26;
    // The rights field alone makes the difference of two. The a1 rook has 10 moves, the h1 rook 9
    // and the king 5, which gives 24 once e1g1 and e1c1 are gone.
    QTest::newRow("castlings withdrawn") << "r3k2r/8/8/8/8/8/8/R3K2R w - -" << 24;
    QTest::newRow("en passant available") << "4k3/8/8/3pP3/8/8/8/4K3 w - d6" << 7;
    QTest::newRow("en passant not available") << "4k3/8/8/3pP3/8/8/8/4K3 w - -" << 6;
    // The rook on a1 sees along the first rank, and on to f1 once the king has stepped away.
    // Neither pawn can block, d1 is covered and d2 and e2 hold White's own pawns, so e1f2 is the
    // single answer.
    QTest::newRow("king in check, must answer") << "4k3/8/8/8/8/8/3PP3/r3K3 w - -" << 1;
    QTest::newRow("kiwipete middlegame")
        << "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -" << 48;
    // The king is not in check, but the queen covers g8, g7 and h7, its three squares.
    QTest::newRow("stalemated side") << "7k/5Q2/6K1/8/8/8/8/8 b - -" << 0;
}

// The counting helper, the size of the LegalMoves list and the yes-or-no HasLegalMove must agree;
// changing one without the others fails here.
void TestRules::legalMoveCount()
{
    QFETCH(QString, fen);
    QFETCH(int, count);
    TChessGame game;
    SetUpFen(game, fen.toStdString());
    QCOMPARE(CountLegalMoves(game), count);
    QCOMPARE(int(game.LegalMoves().size()), count);
    QCOMPARE(game.HasLegalMove(), count > 0);
}

void TestRules::singleMoves_data()
{
    QTest::addColumn<QString>("fen");
    QTest::addColumn<QString>("move");
    QTest::addColumn<bool>("legal");
    const QString start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
    QTest::newRow("pawn double step") << start << "e2e4" << true;
    QTest::newRow("pawn triple step") << start << "e2e5" << false;
    QTest::newRow("wrong side") << start << "e7e5" << false;
    QTest::newRow("onto own square") << start << "e2e2" << false;
    QTest::newRow("knight jump") << start << "g1f3" << true;
    QTest::newRow("blocked bishop") << start << "f1c4" << false;
    // No black pawn stands on d5. The en passant square in the FEN is enough for IsLegalMove to
    // accept the capture, while the next row shows the same step refused without it.
    QTest::newRow("en passant onto empty squares") << "4k3/8/8/4P3/8/8/8/4K3 w - d6"
                                                   << "e5d6" << true;
    QTest::newRow("no en passant square") << "4k3/8/8/4P3/8/8/8/4K3 w - -"
                                          << "e5d6" << false;
    QTest::newRow("short castling") << "4k3/8/8/8/8/8/8/4K2R w K -"
                                    << "e1g1" << true;
    // The bishop on c3 reaches e1 by way of d2, so the king would be castling out of check; f1 and
    // g1 are not attacked.
    QTest::newRow("castling through attack") << "4k3/8/8/8/8/2b5/8/4K2R w K -"
                                             << "e1g1" << false;
    // A black knight stands on b1. The king would not cross that square, but the rook must, so it
    // has to be empty.
    QTest::newRow("long castling, b1 attacked") << "4k3/8/8/8/8/8/8/Rn2K3 w Q -"
                                                << "e1c1" << false;
    // From a3 the knight covers b1 without standing on it. The king passes over d1 to c1, so the
    // attack on b1 does not matter.
    QTest::newRow("long castling, b1 only attacked") << "4k3/8/8/8/8/n7/8/R3K3 w Q -"
                                                     << "e1c1" << true;
    QTest::newRow("castling without the right") << "4k3/8/8/8/8/8/8/4K2R w - -"
                                                << "e1g1" << false;
    // The right to castle is in the FEN, yet h1 holds a bishop: the rook itself must be there.
    QTest::newRow("castling with a bishop in the corner") << "4k3/8/8/8/8/8/8/4K2B w K -"
                                                          << "e1g1" << false;
    QTest::newRow("king next to the enemy king") << "8/8/8/3k4/8/3K4/8/8 w - -"
                                                 << "d3d4" << false;
    QTest::newRow("pinned knight") << "4k3/4r3/8/8/8/8/4N3/4K3 w - -"
                                   << "e2c3" << false;
}

void TestRules::singleMoves()
{
    QFETCH(QString, fen);
    QFETCH(QString, move);
    QFETCH(bool, legal);
    TChessGame game;
    SetUpFen(game, fen.toStdString());
    const std::string m = move.toStdString();
    QCOMPARE(game.IsLegalMove(StrToSquare(m.substr(0, 2)), StrToSquare(m.substr(2, 2))), legal);
}

void TestRules::positionWrites_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray initial = TChessGame::InitialPosition;
    QTest::newRow("empty") << QByteArray() << QByteArray(64, ' ');
    QTest::newRow("init") << QByteArray("INIT") << initial;
    QTest::newRow("Init") << QByteArray("Init") << initial;
    QTest::newRow("NewGame") << QByteArray("NewGame") << initial;
    QTest::newRow("rank 8 only") << QByteArray("rnbqkbnr") << QByteArray("rnbqkbnr") + QByteArray(56, ' ');
    QTest::newRow("70 characters") << QByteArray(64, 'Q') + QByteArray("kkkkkk") << QByteArray(64, 'Q');
    // The text has 1 + 62 + 1 characters. The x becomes a blank instead of being skipped, so the K
    // still lands on the last square, h1.
    QTest::newRow("unknown character keeps its place")
        << QByteArray("x") + QByteArray(62, ' ') + "K" << QByteArray(63, ' ') + "K";
    // The NUL is appended separately because building from a literal would stop at it. Nine
    // characters survive, 55 blanks follow, and the six pawns after the NUL must not appear.
    QByteArray withNul("rnbqkbnrp");
    withNul.append('\0');
    withNul.append("pppppp");
    QTest::newRow("NUL ends the text") << withNul << QByteArray("rnbqkbnrp") + QByteArray(55, ' ');
}

// e2e4 is played first to give Black the turn and set e3 as the en passant square; a SetPosition
// that reset the game state would be noticed below.
void TestRules::positionWrites()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    TChessGame game;
    game.PlayMove(E2, E4);
    // The explicit length carries the embedded NUL through to SetPosition; the one-argument form
    // would cut the text before the call.
    game.SetPosition(std::string(text.constData(), static_cast<std::size_t>(text.size())));
    QCOMPARE(QByteArray::fromStdString(game.Position()), expected);
    // Only the placement changes.
    QCOMPARE(game.WhiteToMove(), false);
    QCOMPARE(game.CurrentMove(), 1);
    QCOMPARE(game.EnPassant(), E3);
}

void TestRules::enPassantWrites_data()
{
    QTest::addColumn<int>("written");
    QTest::addColumn<int>("expected");
    QTest::newRow("rank 3 accepted") << int(E3) << int(E3);
    QTest::newRow("rank 6 accepted") << int(A6) << int(A6);
    QTest::newRow("rank 4 ignored") << int(E4) << int(H3);
    QTest::newRow("None ignored") << int(None) << int(H3);
}

void TestRules::enPassantWrites()
{
    QFETCH(int, written);
    QFETCH(int, expected);
    TChessGame game;
    // H3 goes in first, so a refused write shows up as H3 still standing.
    game.SetEnPassant(H3);
    game.SetEnPassant(Square(written));
    QCOMPARE(int(game.EnPassant()), expected);
}

// The check test judges an en passant capture on the board as it will be: the capturing pawn
// on its new square and the taken pawn gone.
void TestRules::enPassantAndCheck_data()
{
    QTest::addColumn<QString>("fen");
    QTest::addColumn<QString>("move");
    QTest::addColumn<bool>("legal");
    QTest::addColumn<bool>("givesCheck");
    QTest::newRow("white, queen side, ordinary") << "4k3/8/8/3pP3/8/8/8/4K3 w - d6"
                                                 << "e5d6" << true << false;
    QTest::newRow("white, king side, ordinary") << "4k3/8/8/4Pp2/8/8/8/4K3 w - f6"
                                                << "e5f6" << true << false;
    // The pawn on d5 gives check to e4 but is taken by a move that lands on d6, so it is the
    // removal of the victim that ends the check.
    QTest::newRow("white, queen side, takes the checking pawn") << "7k/8/8/3pP3/4K3/8/8/8 w - d6"
                                                                << "e5d6" << true << false;
    QTest::newRow("white, king side, takes the checking pawn") << "7k/8/8/4Pp2/4K3/8/8/8 w - f6"
                                                               << "e5f6" << true << false;
    // Both pawns leave the fifth rank at once, which opens it from the rook on h5 to the king on
    // a5. Neither pawn is pinned when looked at alone.
    QTest::newRow("white, queen side, opens the rank") << "8/8/8/K2pP2r/8/8/8/7k w - d6"
                                                       << "e5d6" << false << false;
    QTest::newRow("white, king side, opens the rank") << "8/8/8/r3PpK1/8/8/8/k7 w - f6"
                                                      << "e5f6" << false << false;
    QTest::newRow("black, king side, ordinary") << "4k3/8/8/8/3pP3/8/8/4K3 b - e3"
                                                << "d4e3" << true << false;
    QTest::newRow("black, queen side, ordinary") << "4k3/8/8/8/2Pp4/8/8/4K3 b - c3"
                                                 << "d4c3" << true << false;
    QTest::newRow("black, king side, takes the checking pawn") << "8/8/8/3k4/3pP3/8/8/7K b - e3"
                                                               << "d4e3" << true << false;
    QTest::newRow("black, queen side, takes the checking pawn") << "8/8/8/3k4/2Pp4/8/8/7K b - c3"
                                                                << "d4c3" << true << false;
    QTest::newRow("black, king side, opens the rank") << "8/8/8/8/k2pP2R/8/8/7K b - e3"
                                                      << "d4e3" << false << false;
    QTest::newRow("black, queen side, opens the rank") << "8/8/8/8/R1Pp2k1/8/8/7K b - c3"
                                                       << "d4c3" << false << false;
    // The taken pawn stood between a rook and the enemy king: the capture gives check.
    QTest::newRow("white, discovered check") << "8/8/8/R2pP2k/8/8/8/7K w - d6"
                                             << "e5d6" << true << true;
    QTest::newRow("black, discovered check") << "8/8/8/8/K2pP2r/8/8/7k b - e3"
                                             << "d4e3" << true << true;
}

void TestRules::enPassantAndCheck()
{
    QFETCH(QString, fen);
    QFETCH(QString, move);
    QFETCH(bool, legal);
    QFETCH(bool, givesCheck);
    TChessGame game;
    SetUpFen(game, fen.toStdString());
    const std::string m = move.toStdString();
    const Square from = StrToSquare(m.substr(0, 2));
    const Square to = StrToSquare(m.substr(2, 2));
    QCOMPARE(game.IsLegalMove(from, to), legal);
    const std::vector<std::pair<Square, Square>> moves = game.LegalMoves();
    // A legal move must be listed exactly once; a duplicate would make the count 2 and fail just
    // as an absence does.
    QCOMPARE(std::count(moves.begin(), moves.end(), std::pair {from, to}) == 1, legal);
    if (!legal)
        return;
    int checks = 0;
    // The handler is attached after the position is set up, so the counter sees this one move and
    // nothing from the setup.
    game.OnCheck = [&](TChessGame&, Square, Square) { ++checks; };
    QVERIFY(game.ExecuteMove(from, to));
    // The taken pawn's square joins the target's file to the starting rank: e5d6 gives d5.
    QCOMPARE(game.Piece(StrToSquare(m.substr(2, 1) + m.substr(1, 1))), ' ');
    QCOMPARE(checks, givesCheck ? 1 : 0);
}

// The per-piece rules are public: a square off the board is never legal and never read.
void TestRules::pieceRulesOffTheBoard()
{
    TChessGame game;
    SetUpFen(game, "k7/8/8/8/8/8/8/RNBQK3 w Q -");
    using Rule = bool (TChessGame::*)(Square, Square) const;
    for (Rule rule : {&TChessGame::PawnMoveOk, &TChessGame::KnightMoveOk, &TChessGame::BishopMoveOk,
             &TChessGame::RookMoveOk, &TChessGame::QueenMoveOk, &TChessGame::KingMoveOk}) {
        // 0 and 65 lie just outside the 64 squares, and 255 is the top of an 8-bit value. Bad
        // squares go in both as start and as target, since the rules must check both arguments.
        for (int bad : {0, 65, 66, 200, 255}) {
            for (int good : {A6, A8, B7, E1, H1, D1}) {
                QVERIFY(!(game.*rule)(Square(bad), Square(good)));
                QVERIFY(!(game.*rule)(Square(good), Square(bad)));
            }
        }
    }
}

void TestRules::squareArithmetic()
{
    QCOMPARE(StrToSquare("h1"), H1);
    QCOMPARE(StrToSquare("E4"), E4);
    for (const char* bad : {"i1", "e0", "e", "e44", ""})
        QCOMPARE(StrToSquare(bad), None);
    // SquareOf takes the file first, then the rank, both counted from 1, so 0 and 9 are off the
    // board.
    QCOMPARE(SquareOf(0, 5), None);
    QCOMPARE(SquareOf(9, 5), None);
    QCOMPARE(SquareOf(3, 0), None);
    QCOMPARE(SquareOf(1, 1), A1);
    QCOMPARE(FileOf(H1), 8);
    QCOMPARE(RankOf(A8), 8);
    QCOMPARE(SquareText(E2), std::string("E2"));
    TChessGame game;
    // -1 stands for an empty square, 1 for White and 0 for Black, so the result cannot be used as
    // a plain yes or no.
    QCOMPARE(game.PieceColor(E4), -1);
    QCOMPARE(game.PieceColor(E1), 1);
    QCOMPARE(game.PieceColor(E8), 0);
}

void TestRules::missingKings()
{
    TChessGame game;
    SetUpFen(game, "8/8/8/8/8/8/4P3/8 w - -"); // no king at all
    QVERIFY(game.IsLegalMove(E2, E4)); // White moves by its movement rules alone
    SetUpFen(game, "8/4p3/8/8/8/8/8/8 b - -");
    QVERIFY(!game.IsLegalMove(E7, E5)); // a Black side without its king never moves
    QVERIFY(!game.HasLegalMove());
}

void TestRules::materielPourMater_data()
{
    QTest::addColumn<QString>("fen");
    QTest::addColumn<bool>("blancsSansMateriel");
    QTest::addColumn<bool>("noirsSansMateriel");
    QTest::addColumn<QString>("blancsSansTemps"); // the result when White's flag falls
    QTest::newRow("rois seuls") << "8/8/4k3/8/8/2K5/8/8 w - -" << true << true << "1/2-1/2";
    QTest::newRow("roi et fou contre roi et dame")
        << "8/8/4k3/8/8/2K5/8/4Bq2 w - -" << true << false << "0-1";
    QTest::newRow("roi et cavalier contre roi et pion")
        << "8/8/4k3/8/4p3/2K5/8/4N3 w - -" << true << false << "0-1";
    QTest::newRow("noirs : roi et cavalier") << "8/8/4kn2/8/8/2KR4/8/8 w - -" << false << true << "1/2-1/2";
    QTest::newRow("noirs : roi et fou") << "8/8/4kb2/8/8/2KR4/8/8 w - -" << false << true << "1/2-1/2";
    // One knight or one bishop is too little to mate with here, while two minor pieces, two
    // knights included, count as enough, as does a rook.
    QTest::newRow("noirs : deux cavaliers") << "8/8/4kn2/8/8/2KR4/8/6n1 w - -" << false << false << "0-1";
    QTest::newRow("noirs : fou et cavalier") << "8/8/4kn2/8/8/2KR4/8/6b1 w - -" << false << false << "0-1";
    QTest::newRow("noirs : une tour") << "8/8/4kr2/8/8/2KR4/8/8 w - -" << false << false << "0-1";
    QTest::newRow("départ") << "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -" << false << false
                            << "0-1";
}

// When a flag falls the other side wins if it has material to mate with; otherwise the game is
// drawn. The boolean is true for White, both for the material examined and for the flag that fell.
void TestRules::materielPourMater()
{
    QFETCH(QString, fen);
    QFETCH(bool, blancsSansMateriel);
    QFETCH(bool, noirsSansMateriel);
    QFETCH(QString, blancsSansTemps);
    TChessGame game;
    SetUpFen(game, fen.toStdString());
    const std::string position = game.Position();
    QCOMPARE(SansMaterielPourMater(position, true), blancsSansMateriel);
    QCOMPARE(SansMaterielPourMater(position, false), noirsSansMateriel);
    QCOMPARE(QString::fromLatin1(ResultatTempsEcoule(position, true)), blancsSansTemps);
    // Black's flag: White wins unless White has nothing to mate with.
    QCOMPARE(QString::fromLatin1(ResultatTempsEcoule(position, false)),
        QString::fromLatin1(blancsSansMateriel ? "1/2-1/2" : "1-0"));
}

// Supplies a main without a GUI application. The moc include after it is needed because the
// Q_OBJECT class is defined in a .cpp.
QTEST_GUILESS_MAIN(TestRules)
#include "test_board_rules.moc"
