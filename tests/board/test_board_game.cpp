// Playing moves: the events of a move in their order and what handlers see, end-of-game
// detection, and the history (stepping back, playing on, move list, long games).
#include "ChessGame.h"
#include "RulesTestSupport.h"

#include <QtTest>
#include <algorithm>
#include <random>
#include <set>

using namespace dorvalex;
using namespace dorvalex::test;

namespace {

// Gives the square in capitals, such as E2, the form used in the expected event lines.
QString Name(Square sq)
{
    return QString::fromStdString(SquareText(sq));
}

// Records every event of a game as one text line.
struct EventLog
{
    QStringList lines;
    char promoteTo = 0; // the promotion handler's choice, 0 to leave it alone

    // The handlers keep a pointer to this log, so it must stay in place for as long as the game
    // raises events. Attaching replaces the handlers set before.
    void Attach(TChessGame& game)
    {
        // Builds one handler per event name, since these five events share a signature. Only the
        // pointer to the name is kept, which is enough for string literals.
        auto move = [this](const char* name) {
            return [this, name](TChessGame&, Square a, Square b) {
                lines << QString("%1 %2 %3").arg(name, Name(a), Name(b));
            };
        };
        auto notify = [this](const char* name) { return [this, name](TChessGame&) { lines << name; }; };
        game.OnLegalMove = move("LegalMove");
        game.OnCastle = move("Castle");
        game.OnCheck = move("Check");
        game.OnMate = move("Mate");
        game.OnStaleMate = move("StaleMate");
        game.OnCapture = [this](TChessGame&, Square a, Square b, char captured) {
            lines << QString("Capture %1 %2 %3").arg(Name(a), Name(b), QChar(captured));
        };
        game.OnPromotion = [this](TChessGame&, Square a, Square b, char& piece) {
            // Written down before the choice is made, so the line shows the piece the game
            // offered, not the one that ends up on the board.
            lines << QString("Promotion %1 %2 %3").arg(Name(a), Name(b), QChar(piece));
            if (promoteTo != 0)
                piece = promoteTo;
        };
        game.OnNoMatingMaterial = notify("NoMatingMaterial");
        game.OnThreefoldPosition = notify("ThreefoldPosition");
        game.OnDraw = notify("Draw");
        game.OnPaint = notify("Paint");
    }
};

Square Sq(const QString& name)
{
    return StrToSquare(name.toStdString());
}

} // namespace

// The history is addressed by move number and side. Slot (n, White) holds the position before
// White's nth move and, once it is played, that move; the newest slot holds the position reached,
// with no move yet. Thus after 1. e4 slot (1, White) has E2 and E4, and (1, Black) has None.
class TestGame : public QObject
{
    Q_OBJECT
private slots:
    void eventsOfOneMove_data();
    void eventsOfOneMove();
    void firstMoveState();
    void handlersSeeTheStatesOfTheirStep();
    void promotionPieceIsTheLastChosen();
    void threefoldRepetitionFreezesTheGame();
    void steppingBackAndPlayingOn();
    void abandonedLineCannotFakeAnEnding();
    void moveListLines();
    void outOfRangeSlots();
    void gamesPastMove256();
    void wholeGameReplays();
};

void TestGame::eventsOfOneMove_data()
{
    QTest::addColumn<QString>("fen");
    QTest::addColumn<QString>("moves"); // played first, events not recorded
    QTest::addColumn<QString>("move");
    QTest::addColumn<char>("promoteTo");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("placementAfter"); // squares to check, "e1=K f1=R h1=_" (_ blank)

    const QString start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
    QTest::newRow("1. e4") << start << ""
                           << "e2e4" << char(0) << QStringList {"LegalMove E2 E4", "Paint"} << "e2=_ e4=P";
    // The order matters to handlers: capture first, then promotion, then check, judged with the
    // new piece on the board. The queen on a8 checks the king on h8 along the emptied rank.
    QTest::newRow("capture with promotion")
        << "r6k/1P6/8/8/8/8/8/4K3 w - -"
        << ""
        << "b7a8" << char(0)
        << QStringList {"LegalMove B7 A8", "Capture B7 A8 r", "Promotion B7 A8 q", "Check B7 A8", "Paint"}
        << "a8=Q b7=_";
    // A knight on a8 does not attack h8, so there is no Check line although a queen would have
    // given one. The pawn on h2 keeps enough material on the board; without it a draw would be
    // announced as well.
    QTest::newRow("under-promotion judges check again")
        << "r6k/1P6/8/8/8/8/7P/4K3 w - -"
        << ""
        << "b7a8" << 'n' << QStringList {"LegalMove B7 A8", "Capture B7 A8 r", "Promotion B7 A8 q", "Paint"}
        << "a8=N";
    // The choice is passed in lower case for either side. The board shows q here and Q for White.
    QTest::newRow("black promotes on rank 1")
        << "4k3/8/8/8/8/8/p7/4K3 b - -"
        << ""
        << "a2a1" << char(0) << QStringList {"LegalMove A2 A1", "Promotion A2 A1 q", "Check A2 A1", "Paint"}
        << "a1=q";
    // The capture is reported on D6, where the taking pawn lands, although the taken pawn stood on
    // d5. That square must be emptied too.
    QTest::newRow("en passant") << "4k3/3p4/8/4P3/8/8/8/4K3 b - -"
                                << "d7d5"
                                << "e5d6" << char(0)
                                << QStringList {"LegalMove E5 D6", "Capture E5 D6 p", "Paint"}
                                << "d6=P d5=_ e5=_";
    QTest::newRow("king-side castling")
        << "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -"
        << ""
        << "e1g1" << char(0) << QStringList {"LegalMove E1 G1", "Castle E1 G1", "Paint"}
        << "g1=K f1=R h1=_ e1=_";
    QTest::newRow("black queen-side castling")
        << "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -"
        << ""
        << "e8c8" << char(0) << QStringList {"LegalMove E8 C8", "Castle E8 C8", "Paint"} << "c8=k d8=r a8=_";
    // The check test of a castling sees the rook on its new square: its check is announced...
    QTest::newRow("castling check is announced")
        << "5k2/8/8/8/8/8/8/4K2R w K -"
        << ""
        << "e1g1" << char(0) << QStringList {"LegalMove E1 G1", "Castle E1 G1", "Check E1 G1", "Paint"}
        << "f1=R";
    QTest::newRow("queen-side castling check is announced")
        << "r3k3/8/8/8/8/8/8/3K4 b q -"
        << ""
        << "e8c8" << char(0) << QStringList {"LegalMove E8 C8", "Castle E8 C8", "Check E8 C8", "Paint"}
        << "d8=r";
    // ... and a mate given by the castling rook is a mate.
    QTest::newRow("castling mate is a mate")
        << "8/8/8/8/1NN5/8/8/k3K2R w K -"
        << ""
        << "e1g1" << char(0)
        << QStringList {"LegalMove E1 G1", "Castle E1 G1", "Check E1 G1", "Mate E1 G1", "Paint"} << "f1=R";
    // Rights are withdrawn by the squares pieces leave: a rook that comes to h1 after the first
    // one was taken there castles.
    QTest::newRow("castling with a rook come to h1")
        << "4k3/8/8/8/7R/8/6b1/4K2R b K -"
        << "g2h1 h4h1 e8d8"
        << "e1g1" << char(0) << QStringList {"LegalMove E1 G1", "Castle E1 G1", "Paint"} << "g1=K f1=R h1=_";
    // Repetition compares the placement alone: the side to move and the rights play no part.
    QTest::newRow("repetition with the other side to move")
        << "k5n1/p7/8/8/8/8/P7/4K3 w - -"
        << "e1d1 g8f6 d1d2 f6g8 d2e1 g8f6 e1d1 f6g8"
        << "d1e1" << char(0) << QStringList {"LegalMove D1 E1", "ThreefoldPosition", "Draw", "Paint"}
        << "e1=K g8=n";
    // The starting placement returns after half-moves 4 and 8, which makes three occurrences. K
    // and k were lost on the way, and the first occurrence counts all the same.
    QTest::newRow("repetition with other castling rights")
        << "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -"
        << "h1h2 h8h7 h2h1 h7h8 h1h2 h8h7 h2h1"
        << "h7h8" << char(0) << QStringList {"LegalMove H7 H8", "ThreefoldPosition", "Draw", "Paint"}
        << "h8=r h1=R";
    // Check comes before Mate, and a mate raises no Draw.
    QTest::newRow("Fool's mate") << start << "f2f3 e7e5 g2g4"
                                 << "d8h4" << char(0)
                                 << QStringList {"LegalMove D8 H4", "Check D8 H4", "Mate D8 H4", "Paint"}
                                 << "h4=q";
    // The black king is not attacked, so there is no Check line. Stalemate is followed by Draw, as
    // the other drawn endings are.
    QTest::newRow("stalemate") << "7k/8/6K1/8/8/8/8/5Q2 w - -"
                               << ""
                               << "f1f7" << char(0)
                               << QStringList {"LegalMove F1 F7", "StaleMate F1 F7", "Draw", "Paint"}
                               << "f7=Q";
    // Taking the last pawn leaves one bishop against one knight. The draw is declared at once,
    // even though each side still has a piece.
    QTest::newRow("bishop against knight")
        << "4k3/8/1n6/8/2P5/3B4/8/4K3 b - -"
        << ""
        << "b6c4" << char(0)
        << QStringList {"LegalMove B6 C4", "Capture B6 C4 P", "NoMatingMaterial", "Draw", "Paint"} << "c4=n";
    // Two knights count 4: below what it takes to mate.
    QTest::newRow("two knights against a king")
        << "4k3/8/8/8/8/8/3p4/1N1K2N1 w - -"
        << ""
        << "d1d2" << char(0)
        << QStringList {"LegalMove D1 D2", "Capture D1 D2 p", "NoMatingMaterial", "Draw", "Paint"} << "d2=K";
}

void TestGame::eventsOfOneMove()
{
    QFETCH(QString, fen);
    QFETCH(QString, moves);
    QFETCH(QString, move);
    QFETCH(char, promoteTo);
    QFETCH(QStringList, events);
    QFETCH(QString, placementAfter);

    TChessGame game;
    SetUpFen(game, fen.toStdString());
    // Played before the log is attached, so the log holds the events of the tested move alone.
    QVERIFY(PlayMoves(game, moves.toStdString()));
    EventLog log;
    log.promoteTo = promoteTo;
    log.Attach(game);
    QVERIFY(game.PlayMove(Sq(move.left(2)), Sq(move.mid(2, 2))));
    QCOMPARE(log.lines, events);
    for (const QString& check : placementAfter.split(' ')) {
        // An entry such as "e2=_" has the square in its first two characters and the piece in the
        // fourth; the underscore stands for the blank of an empty square.
        const QChar expected = check.at(3) == '_' ? QChar(' ') : check.at(3);
        QCOMPARE(QChar(game.Piece(Sq(check.left(2)))), expected);
    }
    // The game is over exactly when a draw or a mate was announced. The blank after "Mate" keeps
    // the word from matching inside NoMatingMaterial.
    QCOMPARE(game.GameOver(), events.contains("Draw") || events.join(' ').contains("Mate "));
}

void TestGame::firstMoveState()
{
    TChessGame game;
    QVERIFY(game.PlayMove(E2, E4));
    // The square the pawn passed over, recorded after a double step even though no black pawn
    // stands ready to take there.
    QCOMPARE(game.EnPassant(), E3);
    QVERIFY(!game.WhiteToMove());
    QCOMPARE(game.CurrentMove(), 1);
    const MoveInfo first = game.GetMoveInfo(1, true);
    QCOMPARE(first.Position, std::string(TChessGame::InitialPosition));
    QCOMPARE(first.OldSq, E2);
    QCOMPARE(first.NewSq, E4);
    // The newest slot: its position and en passant square are filled in, and it waits for Black's
    // move.
    const MoveInfo reached = game.GetMoveInfo(1, false);
    QCOMPARE(reached.Position, game.Position());
    QCOMPARE(reached.OldSq, None);
    QCOMPARE(reached.EnPassant, E3);

    QVERIFY(game.PlayMove(G8, F6));
    QCOMPARE(game.CurrentMove(), 2);
    // The right lasts for one half-move: Black's reply cleared it.
    QCOMPARE(game.EnPassant(), None);

    // Illegal moves change nothing and raise nothing.
    EventLog log;
    log.Attach(game);
    const std::string before = game.Position();
    QVERIFY(!game.PlayMove(E4, E6));
    QVERIFY(log.lines.isEmpty());
    QCOMPARE(game.Position(), before);
}

void TestGame::handlersSeeTheStatesOfTheirStep()
{
    TChessGame game;
    SetUpFen(game, "4k3/8/8/8/8/8/8/4K2R w K -");
    QStringList seen;
    game.OnLegalMove = [&](TChessGame& g, Square, Square) {
        // Piece moved, side switched, rook and rights not yet.
        seen << QString("legal %1%2 rook:%3 right:%4")
                    .arg(QChar(g.Piece(G1)))
                    .arg(g.WhiteToMove() ? "w" : "b")
                    .arg(QChar(g.Piece(H1)))
                    .arg(g.CastlingAllowed().Contains(WhiteKingSide));
    };
    // By now the rook stands on f1, but the right is withdrawn only after this handler, as the
    // check below PlayMove shows. Code in a handler must not take CastlingAllowed as already
    // updated.
    game.OnCastle = [&](TChessGame& g, Square, Square) {
        seen << QString("castle rook:%1 right:%2")
                    .arg(QChar(g.Piece(F1)))
                    .arg(g.CastlingAllowed().Contains(WhiteKingSide));
    };
    QVERIFY(game.PlayMove(E1, G1));
    QCOMPARE(seen, (QStringList {"legal Kb rook:R right:1", "castle rook:R right:1"}));
    QVERIFY(!game.CastlingAllowed().Contains(WhiteKingSide));

    // Fool's mate: the mated side is to move inside OnMate.
    TChessGame fool;
    bool whiteToMoveInMate = false;
    // The side has already been switched when the event is raised, so WhiteToMove names the loser.
    fool.OnMate = [&](TChessGame& g, Square, Square) { whiteToMoveInMate = g.WhiteToMove(); };
    QVERIFY(PlayMoves(fool, "f2f3 e7e5 g2g4 d8h4"));
    QVERIFY(whiteToMoveInMate);
    QVERIFY(fool.GameOver());
    QVERIFY(!fool.HasLegalMove());

    // Rights go by the square a piece leaves: a rook taken on h1 withdraws nothing.
    TChessGame rights;
    SetUpFen(rights, "4k3/8/8/8/8/8/6b1/R3K2R b KQ -");
    QVERIFY(rights.PlayMove(G2, H1));
    QVERIFY(rights.CastlingAllowed().Contains(WhiteKingSide));
    QVERIFY(rights.PlayMove(A1, A2));
    QVERIFY(!rights.CastlingAllowed().Contains(WhiteQueenSide));
    QVERIFY(rights.CastlingAllowed().Contains(WhiteKingSide));
}

// A promoting pawn becomes the board's promotion piece: a queen until a promotion handler
// chooses another, which then stays for later promotions of either side and for new games.
void TestGame::promotionPieceIsTheLastChosen()
{
    TChessGame game;
    SetUpFen(game, "4k3/P7/8/8/8/8/p7/4K3 w - -");
    QCOMPARE(game.PromotionPiece(), 'q');
    game.OnPromotion = [](TChessGame&, Square, Square, char& piece) { piece = 'n'; };
    QVERIFY(game.PlayMove(A7, A8));
    // The handler answered with a lower-case n, and the game gave it White's capital.
    QCOMPARE(game.Piece(A8), 'N');
    game.OnPromotion = nullptr;
    // With no handler set, the piece chosen for White's promotion is used for Black's.
    QVERIFY(game.PlayMove(A2, A1));
    QCOMPARE(game.Piece(A1), 'n');
    game.NewGame();
    QCOMPARE(game.PromotionPiece(), 'n');
}

void TestGame::threefoldRepetitionFreezesTheGame()
{
    TChessGame game;
    EventLog log;
    log.Attach(game);
    QVERIFY(PlayMoves(game, "g1f3 g8f6 f3g1 f6g8"));
    QVERIFY(!log.lines.contains("ThreefoldPosition")); // one earlier occurrence only
    QVERIFY(PlayMoves(game, "g1f3 g8f6 f3g1"));
    log.lines.clear();
    // Third occurrence of the starting placement: at the start, after 4 half-moves and now after
    // 8.
    QVERIFY(game.PlayMove(F6, G8));
    QCOMPARE(log.lines, (QStringList {"LegalMove F6 G8", "ThreefoldPosition", "Draw", "Paint"}));
    QVERIFY(game.IsThreefoldRepetition());
    // IsLegalMove itself refuses each pair of squares once the game is drawn, so PlayMove is not
    // the only guard.
    QCOMPARE(CountLegalMoves(game), 0);
    QVERIFY(!game.HasLegalMove());

    // Stepping back unfreezes it.
    QVERIFY(game.GoToMove(1, true));
    QCOMPARE(game.Position(), std::string(TChessGame::InitialPosition));
    // Slot (1, White) is the first occurrence, with none before it, so the usual 16 pawn moves and
    // 4 knight moves are legal again.
    QCOMPARE(CountLegalMoves(game), 20);
}

void TestGame::steppingBackAndPlayingOn()
{
    TChessGame game;
    QVERIFY(PlayMoves(game, "e2e4 e7e5 g1f3 b8c6 f1c4"));
    // Five half-moves fill slots (1, White) to (3, White); the position reached is in (3, Black),
    // hence last move 3 and LastWhite false.
    QCOMPARE(game.LastMove(), 3);
    QVERIFY(!game.LastWhite());

    QVERIFY(game.GoToMove(2, true)); // before 2. Nf3
    QCOMPARE(game.CurrentMove(), 2);
    QVERIFY(game.WhiteToMove());
    QCOMPARE(game.Piece(G1), 'N');
    QCOMPARE(game.LastMove(), 3); // later slots can still be shown
    QVERIFY(game.GoToMove(3, false));
    QCOMPARE(game.Piece(C4), 'B');

    QVERIFY(game.GoToMove(2, true));
    QVERIFY(game.PlayMove(D2, D4)); // cuts the history
    // 2. d4 went into slot (2, White) and its result into (2, Black), which is now the last. The
    // slots of move 3 are gone, so both attempts to reach them fail.
    QCOMPARE(game.LastMove(), 2);
    QVERIFY(!game.LastWhite());
    QVERIFY(!game.GoToMove(3, false));
    QVERIFY(!game.GoToMove(3, true));
    QCOMPARE(game.GetMoveInfo(2, true).NewSq, D4);
    std::vector<std::string> lines;
    game.FillMoveList(lines);
    // 1. e4, 1... e5 and 2. d4: the moves of the abandoned line are no longer listed.
    QCOMPARE(lines.size(), std::size_t(3));
    QCOMPARE(lines.back(), std::string("2. D2-D4"));

    // Castling rights and en passant come back with the slot.
    QVERIFY(game.GoToMove(1, false));
    QCOMPARE(game.EnPassant(), E3);
    QVERIFY(game.CastlingAllowed() == CastleSet::All());
}

void TestGame::abandonedLineCannotFakeAnEnding()
{
    // The abandoned line leaves the initial placement in slot (5, White), with two earlier
    // occurrences of it: the new position that lands on that slot must be judged for itself.
    TChessGame game;
    QVERIFY(PlayMoves(game, "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8"));
    // The eighth half-move had ended the game by repetition. Slot (4, Black) lies just before it,
    // so play can go on from there, and the next move writes into slot (5, White).
    QVERIFY(game.GoToMove(4, false));
    EventLog log;
    log.Attach(game);
    QVERIFY(game.PlayMove(E7, E5));
    QCOMPARE(log.lines, (QStringList {"LegalMove E7 E5", "Paint"}));
    QVERIFY(!game.IsThreefoldRepetition());
    QVERIFY(game.HasLegalMove());
}

void TestGame::moveListLines()
{
    TChessGame game;
    std::vector<std::string> lines;
    game.FillMoveList(lines);
    QVERIFY(lines.empty());
    QVERIFY(PlayMoves(game, "e2e4 e7e5 g1f3"));
    game.FillMoveList(lines);
    const std::vector<std::string> expected {"1. E2-E4", std::string(14, ' ') + "E7-E5", "2. G1-F3"};
    QCOMPARE(lines, expected);
}

void TestGame::outOfRangeSlots()
{
    TChessGame game;
    const MoveInfo none = game.GetMoveInfo(3, true);
    // A slot that was never reached gives this marker text instead of a 64-character placement, so
    // the caller must not use it as a board.
    QCOMPARE(none.Position, std::string("init"));
    QVERIFY(none.Castling.Empty());
    QCOMPARE(none.OldSq, None);
    QVERIFY(!game.GoToMove(1, false));
    QVERIFY(!game.GoToMove(0, true));
    QVERIFY(game.GoToMove(1, true));
    QCOMPARE(game.GetMoveInfo(1, true).Position, std::string(TChessGame::InitialPosition));
}

void TestGame::gamesPastMove256()
{
    // Kings, rooks and knights wander quietly (no capture, no check), never reaching a
    // placement twice: 600 half-moves, a game far past move 256.
    TChessGame game;
    SetUpFen(game, "1nr4k/8/8/8/8/8/8/K5NR w - -");
    // No fifty-move rule: 600 half-moves without a capture or a pawn move end nothing.
    int draws = 0;
    game.OnDraw = [&draws](TChessGame&) { ++draws; };
    std::set<std::string> seen {game.Position()};
    // A fixed seed keeps runs alike with a given standard library. The result of std::shuffle may
    // differ from one library to another, so nothing below relies on a particular path.
    std::mt19937 random(7);
    for (int half = 0; half < 600; ++half) {
        std::vector<std::pair<Square, Square>> quiet;
        for (int from = A8; from <= H1; ++from)
            for (int to = A8; to <= H1; ++to) {
                const Square a = Square(from), b = Square(to);
                // Asking for an empty target square leaves captures out, so the material never
                // changes.
                if (game.Piece(b) != ' ' || !game.IsLegalMove(a, b))
                    continue;
                // Asks whether the side not on move would stand in check after the move; such
                // moves are left out.
                const bool checks = game.InCheckAfter(!game.WhiteToMove(), a, b);
                if (!checks)
                    quiet.emplace_back(a, b);
            }
        std::shuffle(quiet.begin(), quiet.end(), random);
        bool played = false;
        for (const auto& [from, to] : quiet) {
            // The placement is worked out before the move is played, because playing it is what
            // must not produce a repeat. Squares count from 1 at A8 and the string from 0, hence
            // the - 1. Moving one character is enough: there is no castling, promotion or capture
            // here.
            std::string next = game.Position();
            next[std::size_t(to - 1)] = next[std::size_t(from - 1)];
            next[std::size_t(from - 1)] = ' ';
            // insert reports whether the placement was new. If it had been seen, the next shuffled
            // move is tried.
            if (seen.insert(next).second) {
                QVERIFY(game.PlayMove(from, to));
                played = true;
                break;
            }
        }
        QVERIFY2(played, qPrintable(QString("no fresh move at half-move %1").arg(half)));
    }
    // 600 half-moves are 300 full moves, so the position reached is in slot (301, White).
    QCOMPARE(game.LastMove(), 301);
    QVERIFY(game.LastWhite());
    QCOMPARE(draws, 0);
    std::vector<std::string> lines;
    game.FillMoveList(lines);
    QCOMPARE(lines.size(), std::size_t(600));
    // The list has one line per half-move; index 598 is the 599th, White's 300th move.
    QCOMPARE(lines[598].substr(0, 5), std::string("300. "));

    const std::string end = game.Position();
    const MoveInfo slot = game.GetMoveInfo(280, false);
    // Move 280 lies in the middle of the game, so its slot must hold a move as well as a position.
    QVERIFY(slot.OldSq != None);
    QVERIFY(game.GoToMove(280, false));
    QCOMPARE(game.Position(), slot.Position);
    QVERIFY(game.GoToMove(301, true));
    QCOMPARE(game.Position(), end);
    QVERIFY(!game.GoToMove(301, false));
}

void TestGame::wholeGameReplays()
{
    // A full game (a short classic) played, stepped back through and replayed.
    const std::string moves
        = "e2e4 e7e5 g1f3 d7d6 d2d4 c8g4 d4e5 g4f3 d1f3 d6e5 f1c4 g8f6 f3b3 d8e7 b1c3 c7c6 "
          "c1g5 b7b5 c3b5 c6b5 c4b5 b8d7 e1c1 a8d8 d1d7 d8d7 h1d1 e7e6 b5d7 f6d7 b3b8 d7b8 "
          "d1d8";
    TChessGame game;
    EventLog log;
    log.Attach(game);
    QVERIFY(PlayMoves(game, moves));
    QVERIFY(log.lines.contains("Mate D1 D8"));
    QVERIFY(log.lines.contains("Castle E1 C1"));
    const std::string finalPosition = game.Position();
    const int lastMove = game.LastMove();

    // Step back through every slot, then replay the recorded moves on a fresh board.
    std::vector<std::pair<Square, Square>> recorded;
    for (int n = 1; n <= lastMove; ++n)
        for (bool white : {true, false}) {
            // Not every move number has both slots: a history that ends on a White slot has no
            // Black one for that move.
            if (!game.GoToMove(n, white))
                continue;
            const MoveInfo slot = game.GetMoveInfo(n, white);
            QCOMPARE(game.Position(), slot.Position);
            // The last slot holds the final position but no move, so it adds nothing to the list.
            if (slot.OldSq != None)
                recorded.emplace_back(slot.OldSq, slot.NewSq);
        }
    // The loop ends on the last slot, so the board must be back at the end of the game, mate
    // included.
    QCOMPARE(game.Position(), finalPosition);
    TChessGame replay;
    // The two squares of each move are enough to play it again, castling included: the rook
    // follows from the king's move.
    for (const auto& [from, to] : recorded)
        QVERIFY(replay.PlayMove(from, to));
    QCOMPARE(replay.Position(), finalPosition);
    std::vector<std::string> a, b;
    game.FillMoveList(a);
    replay.FillMoveList(b);
    // Equal final placements could come from different moves; equal move lists settle that the
    // same game was played.
    QCOMPARE(a, b);
}

QTEST_GUILESS_MAIN(TestGame)
#include "test_board_game.moc"
