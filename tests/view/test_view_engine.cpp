// The board and its engine thread: when the computer searches, how its moves reach the
// board, how searches are stopped, and that a board can go away at any moment.
#include "BoardTestSupport.h"
#include "BookTestSupport.h"
#include "ChessThread.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <algorithm>

using namespace dorvalex;
using namespace boardtest;

namespace {

constexpr int kTimeout = 20000;

class TEngineBoard : public TChessBrd
{
public:
    explicit TEngineBoard(std::unique_ptr<TEngineSearch> search)
        : TChessBrd(nullptr, std::move(search))
    {
        OnLegalMove = [this](TChessGame&, Square from, Square to) { moves.push_back({from, to}); };
    }

    using TChessBrd::EngineThread;

    // Nice value of the engine thread; 99 where unknown.
    int EngineThreadNice() const
    {
        const QList<QByteArray> fields = StatFields();
        return fields.size() > 16 ? fields.at(16).toInt() : 99;
    }

    // Scheduler state of the engine thread ('S' sleeping, 'R' running); '?' where unknown.
    char EngineThreadState() const
    {
        const QList<QByteArray> fields = StatFields();
        return fields.isEmpty() || fields.at(0).isEmpty() ? '?' : fields.at(0).at(0);
    }

    // The fields of /proc/self/task/<tid>/stat after the thread's name: state first.
    QList<QByteArray> StatFields() const
    {
        QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(EngineThread()->NativeThreadId()));
        if (!stat.open(QIODevice::ReadOnly))
            return {};
        const QByteArray line = stat.readAll();
        const int afterName = line.lastIndexOf(')');
        return afterName < 0 ? QList<QByteArray>() : line.mid(afterName + 2).trimmed().split(' ');
    }

    std::vector<std::pair<Square, Square>> moves;
    std::vector<std::pair<Square, Square>> animations;

protected:
    void AnimateMove(Square from, Square to, int) override { animations.push_back({from, to}); }
};

// Fool's mate: White is mated and to move.
void PlayFoolsMate(TChessBrd& board)
{
    for (auto [from, to] : {std::pair {F2, F3}, {E7, E5}, {G2, G4}, {D8, H4}})
        QVERIFY(board.PlayMove(from, to));
}

} // namespace

class TestBoardEngine : public QObject
{
    Q_OBJECT
private slots:
    void searchesOnlyOnItsTurn();
    void idleEngineSleeps();
    void playsBothSides();
    void wholeGameAgainstItself();
    void positionChangeStopsTheSearch();
    void destroyedDuringSearch();
    void destroyedWithAMoveOnItsWay();
    void stopFromInsideItsOwnMove();
    void searchSeesASnapshot();
    void castlingRightsMatchThePieces_data();
    void castlingRightsMatchThePieces();
    void refusedMoveGetsTheNextBest();
    void refusedAgainPlaysTheFirstAcceptable();
    void enPassantOutOfCheck();
    void outsideEngine();
    void playNowHandsOverAtOnce();
    void playNowWithTheBuiltInEngine();
    void thinkingIsReported();
    void forcedMoveIsPlayedWithoutASearch();
    void masterLevelKeepsToItsMoveTime();
    void computerPromotesToTheEnginesPiece_data();
    void computerPromotesToTheEnginesPiece();
    void bookMovesWithoutASearch();
    void bookLeavesRepeatedPositions();
};

// "Maître" has no depth of its own: only its move time ends its search.
void TestBoardEngine::masterLevelKeepsToItsMoveTime()
{
    TEngineBoard board(MakeBuiltInSearch());
    board.Paint();
    board.SetMasterLevel(true);
    board.SetMasterMoveTime(0);
    QCOMPARE(board.MasterMoveTime(), 100);
    board.SetComputerPlaysWhite(true);
    board.SetComputerPlaysBlack(true);
    QTRY_VERIFY_WITH_TIMEOUT(board.moves.size() >= 4, kTimeout);
    board.SetComputerPlaysWhite(false);
    board.SetComputerPlaysBlack(false);
}

void TestBoardEngine::searchesOnlyOnItsTurn()
{
    auto log = std::make_shared<TSearchLog>();
    TEngineBoard board(ScriptedSearch(log));
    board.Paint(); // the first paint lets the engine start
    board.SetComputerPlaysBlack(true);
    QCoreApplication::processEvents();
    QCOMPARE(log->Searches(), 0); // White to move
    QVERIFY(!board.Thinking());

    board.SetComputerPlaysBlack(false);
    board.SetComputerPlaysWhite(true);
    QTRY_COMPARE_WITH_TIMEOUT(board.moves.size(), std::size_t(1), kTimeout);
    QVERIFY(!board.WhiteToMove());
    QVERIFY(!board.Thinking());
    QCOMPARE(log->Searches(), 1);
    // An engine move slides when animation is on.
    QCOMPARE(board.animations, board.moves);
}

void TestBoardEngine::idleEngineSleeps()
{
    auto log = std::make_shared<TSearchLog>();
    TEngineBoard board(ScriptedSearch(log));
    board.Paint();
    PlayFoolsMate(board);
    // The computer takes the mated side: nothing to search.
    board.SetComputerPlaysWhite(true);
    board.SetComputerPlaysBlack(true);
    QVERIFY(!board.Thinking());
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        QCOMPARE(log->Searches(), 0);
    }
#ifdef __linux__
    // Blocked on its condition variable, not spinning.
    QTRY_COMPARE_WITH_TIMEOUT(board.EngineThreadState(), 'S', kTimeout);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(board.EngineThreadState(), 'S');
#endif
    QCOMPARE(board.EngineThread()->SearchCount(), 0);

    // A lower priority reaches the sleeping thread at once.
    board.SetThinkingPriority(tpLower);
#ifdef __linux__
    QCOMPARE(board.EngineThreadNice(), 5);
#endif
}

void TestBoardEngine::playsBothSides()
{
    auto log = std::make_shared<TSearchLog>();
    TEngineBoard board(ScriptedSearch(log));
    board.SetComputerPlaysBlack(true); // White to move: no search yet
    board.SetComputerPlaysWhite(true);
    QTRY_VERIFY_WITH_TIMEOUT(board.CurrentMove() >= 5, kTimeout);
    board.SetComputerPlaysWhite(false);
    board.SetComputerPlaysBlack(false);
    const std::size_t played = board.moves.size();
    QVERIFY(!board.Thinking());
    // One search per move, and perhaps two more that delivered nothing: the one stopped by
    // the first setter, and the one it resumed for Black, stopped by the second.
    QVERIFY(log->Searches() - int(played) <= 2);
    QCoreApplication::processEvents();
    QCOMPARE(board.moves.size(), played);
}

void TestBoardEngine::wholeGameAgainstItself()
{
    // The program's own engine, as the application uses it.
    TChessBrd board;
    board.SetThinkingPriority(tpLower);
    board.SetAnimateMoves(false);
    int halfMoves = 0;
    bool over = false;
    const auto finish = [&] {
        // Runs inside the engine's own move: must not wait for the engine.
        over = true;
        board.SetComputerPlaysWhite(false);
        board.SetComputerPlaysBlack(false);
    };
    board.OnLegalMove = [&](TChessGame&, Square, Square) {
        if (++halfMoves >= 600)
            finish();
    };
    board.OnMate = [&](TChessGame&, Square, Square) { finish(); };
    board.OnDraw = [&](TChessGame&) { finish(); };
    board.SetComputerPlaysWhite(true);
    board.SetComputerPlaysBlack(true);
    QTRY_VERIFY_WITH_TIMEOUT(over, 120000);
    QVERIFY(!board.Thinking());
    QVERIFY(halfMoves > 4);
}

void TestBoardEngine::positionChangeStopsTheSearch()
{
    auto log = std::make_shared<TSearchLog>();
    log->Hold(true);
    TEngineBoard board(ScriptedSearch(log));
    board.Paint();
    board.SetComputerPlaysWhite(true);
    QTRY_VERIFY_WITH_TIMEOUT(log->Searching(), kTimeout);
    QVERIFY(board.Thinking());

    board.SetPosition("rnbqkbnrpppppppp                                PPPP PPPRNBQKBNR");
    QVERIFY(!board.Thinking());
    QCOMPARE(log->Finished(), 1); // the search was over when the setter returned
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    QVERIFY(board.moves.empty());
    QCOMPARE(log->Searches(), 1); // parked until something lets it think again

    log->Hold(false);
    board.SetComputerPlaysWhite(true);
    QTRY_COMPARE_WITH_TIMEOUT(board.moves.size(), std::size_t(1), kTimeout);
    QCOMPARE(log->Searches(), 2);
}

void TestBoardEngine::destroyedDuringSearch()
{
    auto log = std::make_shared<TSearchLog>();
    log->Hold(true);
    bool moved = false;
    {
        TChessBrd board(nullptr, ScriptedSearch(log));
        board.OnLegalMove = [&](TChessGame&, Square, Square) { moved = true; };
        board.SetComputerPlaysWhite(true);
        QTRY_VERIFY_WITH_TIMEOUT(log->Searching(), kTimeout);
    }
    QCOMPARE(log->Finished(), 1); // stopped and joined
    QCoreApplication::processEvents();
    QVERIFY(!moved);
}

void TestBoardEngine::destroyedWithAMoveOnItsWay()
{
    // The engine has found its move and asked the GUI thread to play it; the board goes
    // before that call runs.
    auto log = std::make_shared<TSearchLog>();
    bool moved = false;
    {
        TChessBrd board(nullptr, ScriptedSearch(log));
        board.OnLegalMove = [&](TChessGame&, Square, Square) { moved = true; };
        board.SetComputerPlaysWhite(true);
        std::unique_lock<std::mutex> lock(log->mutex);
        QVERIFY(log->changed.wait_for(lock, std::chrono::seconds(20), [&] { return log->finished == 1; }));
    }
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QVERIFY(!moved);
}

void TestBoardEngine::stopFromInsideItsOwnMove()
{
    auto log = std::make_shared<TSearchLog>();
    TEngineBoard board(ScriptedSearch(log));
    int handled = 0;
    board.OnLegalMove = [&](TChessGame&, Square, Square) {
        // What a new game does from an end-of-game handler: stop, change, resume.
        ++handled;
        board.SetComputerPlaysWhite(false);
        board.SetPosition("init");
        board.SetWhiteToMove(true);
    };
    board.SetComputerPlaysWhite(true);
    QTRY_COMPARE_WITH_TIMEOUT(handled, 1, kTimeout);
    QVERIFY(!board.Thinking());
    QCoreApplication::processEvents();
    QCOMPARE(log->Searches(), 1);
    QCOMPARE(board.Position(), std::string(TChessGame::InitialPosition));
}

void TestBoardEngine::searchSeesASnapshot()
{
    auto log = std::make_shared<TSearchLog>();
    log->Hold(true);
    TEngineBoard board(ScriptedSearch(log));
    board.SetSearchDepth(5);
    QVERIFY(board.PlayMove(E2, E4));
    board.SetComputerPlaysBlack(true);
    QTRY_VERIFY_WITH_TIMEOUT(log->Searching(), kTimeout);
    {
        std::lock_guard<std::mutex> lock(log->mutex);
        QCOMPARE(log->placement, board.Position());
        QVERIFY(!log->whiteToMove);
        QCOMPARE(log->enPassant, int(E3));
        QCOMPARE(log->castlingBits, 15u);
        QCOMPARE(log->depth, 5);
    }
    board.SetSearchDepth(2); // for the next search only
    board.SetComputerPlaysBlack(false);
    log->Hold(false);
    board.SetComputerPlaysBlack(true);
    QTRY_COMPARE_WITH_TIMEOUT(board.moves.size(), std::size_t(2), kTimeout);
    std::lock_guard<std::mutex> lock(log->mutex);
    QCOMPARE(log->depth, 2);
}

void TestBoardEngine::castlingRightsMatchThePieces_data()
{
    QTest::addColumn<QString>("placement");
    QTest::addColumn<uint>("bits");
    QTest::newRow("all at home") << QString(TChessGame::InitialPosition) << 15u;
    QTest::newRow("no rook on h1") << QString("r   k  r" + QString(48, ' ') + "R   K   ") << (2u | 4u | 8u);
    QTest::newRow("king away from e8") << QString("r  k   r" + QString(48, ' ') + "R   K  R") << (1u | 2u);
    QTest::newRow("black rook on a8 only") << QString("r   k   " + QString(48, ' ') + "    K   ") << 8u;
}

void TestBoardEngine::castlingRightsMatchThePieces()
{
    QFETCH(QString, placement);
    QFETCH(uint, bits);
    auto log = std::make_shared<TSearchLog>();
    log->Hold(true);
    TEngineBoard board(ScriptedSearch(log));
    board.SetPosition(placement.toStdString());
    board.SetCastlingAllowed(CastleSet::All()); // the rights alone say every castling is open
    board.SetComputerPlaysWhite(true);
    QTRY_VERIFY_WITH_TIMEOUT(log->Searching(), kTimeout);
    std::lock_guard<std::mutex> lock(log->mutex);
    QCOMPARE(log->castlingBits, bits);
}

// The board refuses the engine's choice: the engine chooses again among the moves the board
// accepts, and the computer plays its next best.
void TestBoardEngine::refusedMoveGetsTheNextBest()
{
    auto log = std::make_shared<TSearchLog>();
    log->answer = TEngineSearch::Move {E2, E5};
    log->restrictedPreferences = {{E2, E5}, {G1, F3}, {D2, D4}};
    TEngineBoard board(ScriptedSearch(log));
    board.SetComputerPlaysWhite(true);
    QTRY_COMPARE_WITH_TIMEOUT(board.moves.size(), std::size_t(1), kTimeout);
    QCOMPARE(board.moves.front(), std::pair(G1, F3));
    QCOMPARE(log->Searches(), 2);
    std::lock_guard<std::mutex> lock(log->mutex);
    QCOMPARE(log->rootMoves.size(), std::size_t(20));
}

// Even restricted, the engine answers a move the board refuses: the board's first acceptable
// move is played, and the engine does not search the position again.
void TestBoardEngine::refusedAgainPlaysTheFirstAcceptable()
{
    auto log = std::make_shared<TSearchLog>();
    log->answer = TEngineSearch::Move {E2, E5};
    log->restrictedPreferences = {{E2, E5}};
    TEngineBoard board(ScriptedSearch(log));
    board.SetComputerPlaysWhite(true);
    QTRY_COMPARE_WITH_TIMEOUT(board.moves.size(), std::size_t(1), kTimeout);
    QCOMPARE(board.moves.front(), std::pair(A2, A4)); // from A8 to H1, then to A8 to H1
    QCOMPARE(log->Searches(), 2);
}

// The board's own engine answers the check of a pawn by taking it en passant; the board
// accepts the capture and the computer moves (it once stopped there for good).
void TestBoardEngine::enPassantOutOfCheck()
{
    TEngineBoard board(MakeBuiltInSearch());
    // 7k/p7/2p5/3pP3/4K3/8/P7/8 w - d6
    board.SetPosition("       k"
                      "p       "
                      "  p     "
                      "   pP   "
                      "    K   "
                      "        "
                      "P       "
                      "        ");
    board.SetCastlingAllowed(CastleSet());
    board.SetEnPassant(D6);
    board.SetSearchDepth(3);
    board.SetComputerPlaysWhite(true);
    QTRY_COMPARE_WITH_TIMEOUT(board.moves.size(), std::size_t(1), kTimeout);
    QCOMPARE(board.moves.front(), std::pair(E5, D6));
    QCOMPARE(board.Piece(D5), ' ');
    QVERIFY(!board.WhiteToMove());
}

void TestBoardEngine::outsideEngine()
{
    auto log = std::make_shared<TSearchLog>();
    TEngineBoard board(ScriptedSearch(log));
    board.SetCustomEngine(true);
    int asked = 0;
    int failed = 0;
    std::pair<Square, Square> answer {None, None};
    board.OnCalculateMove = [&](TChessGame&, Square& from, Square& to) {
        ++asked;
        from = answer.first;
        to = answer.second;
    };
    board.OnCalculationFailed = [&](TChessGame&, Square, Square) { ++failed; };
    board.Paint(); // starts the board's timer

    // A new board and every change of side leave a stop request: nobody is asked yet.
    board.SetComputerPlaysBlack(true);
    QCoreApplication::processEvents();
    QCOMPARE(asked, 0);

    // After a move played on the board, the outside engine is asked; a move it leaves
    // empty is refused and reported, and asked again on every tick.
    QVERIFY(board.PlayMove(E2, E4));
    QCOMPARE(asked, 1);
    QCOMPARE(failed, 1);
    QTRY_VERIFY_WITH_TIMEOUT(asked >= 2, kTimeout);
    QCOMPARE(failed, asked);

    answer = {E7, E5};
    QTRY_COMPARE_WITH_TIMEOUT(board.Piece(E5), 'p', kTimeout);
    QVERIFY(board.WhiteToMove());
    const int askedAfterMove = asked;
    QCoreApplication::processEvents();
    QCOMPARE(asked, askedAfterMove); // White is the player's side
    QCOMPARE(log->Searches(), 0); // the built-in engine never ran
}

// Hurried, a search that would otherwise run until stopped hands over its move, where a
// cancelled one (positionChangeStopsTheSearch) delivers nothing.
void TestBoardEngine::playNowHandsOverAtOnce()
{
    auto log = std::make_shared<TSearchLog>();
    log->Hold(true);
    log->answer = TEngineSearch::Move {G1, F3};
    TEngineBoard board(ScriptedSearch(log));
    board.Paint();
    board.PlayNow(); // not thinking: nothing happens
    board.SetComputerPlaysWhite(true);
    QTRY_VERIFY_WITH_TIMEOUT(log->Searching(), kTimeout);
    board.PlayNow();
    QTRY_COMPARE_WITH_TIMEOUT(board.moves.size(), std::size_t(1), kTimeout);
    QCOMPARE(board.moves.front(), (std::pair {G1, F3}));
    QCOMPARE(board.Piece(F3), 'N');
    QVERIFY(!board.Thinking());
    QCOMPARE(log->Searches(), 1);
}

// The built-in engine at its deepest level reports each depth on the GUI thread; hurried
// after the first, it plays a legal move long before its search would have ended.
void TestBoardEngine::playNowWithTheBuiltInEngine()
{
    TEngineBoard board(MakeBuiltInSearch());
    board.Paint();
    board.SetSearchDepth(8);
    // A busy middle game, White to move.
    board.SetPosition("r b  rk   q b ppp  ppn   p         QP    BN B   PPP   PPR    RK ");
    board.SetCastlingAllowed(CastleSet());
    std::vector<int> depths;
    board.OnSearchDepth = [&](TChessGame&, int depth) {
        QVERIFY(QThread::currentThread() == board.thread());
        depths.push_back(depth);
        if (depths.size() == 1)
            board.PlayNow();
    };
    board.SetComputerPlaysWhite(true);
    QTRY_COMPARE_WITH_TIMEOUT(board.moves.size(), std::size_t(1), 120000);
    QVERIFY(!depths.empty());
    QCOMPARE(depths.front(), 1);
    QVERIFY(std::is_sorted(depths.begin(), depths.end()));
    QVERIFY(!board.WhiteToMove());
    QVERIFY(!board.Thinking());
}

// The window learns when the computer starts and stops thinking: stopped by a change of
// position, or ended by its own move (reported once the move, which the board says it is
// playing meanwhile, has been played).
void TestBoardEngine::thinkingIsReported()
{
    auto log = std::make_shared<TSearchLog>();
    log->Hold(true);
    TEngineBoard board(ScriptedSearch(log));
    QStringList seen;
    board.OnThinkingChanged = [&](TChessGame&, bool thinking) {
        seen << (thinking ? QStringLiteral("on") : QStringLiteral("off"));
    };
    board.OnLegalMove = [&](TChessGame&, Square, Square) {
        seen << (board.PlayingEngineMove() ? QStringLiteral("engine move") : QStringLiteral("move"));
    };
    board.Paint();
    QVERIFY(!board.PlayingEngineMove());
    board.SetComputerPlaysWhite(true);
    QCOMPARE(seen, QStringList {"on"});
    QTRY_VERIFY_WITH_TIMEOUT(log->Searching(), kTimeout);
    board.SetPosition("init");
    QCOMPARE(seen, (QStringList {"on", "off"}));

    board.SetComputerPlaysWhite(true);
    QTRY_VERIFY_WITH_TIMEOUT(log->Searching(), kTimeout);
    board.PlayNow();
    QTRY_COMPARE_WITH_TIMEOUT(seen.size(), 5, kTimeout);
    QCOMPARE(seen, (QStringList {"on", "off", "on", "engine move", "off"}));
    QVERIFY(!board.PlayingEngineMove());
    // Black is not the computer's: nothing more.
    QCoreApplication::processEvents();
    QCOMPARE(seen.size(), 5);
}

// With a single legal move the computer plays it without searching.
void TestBoardEngine::forcedMoveIsPlayedWithoutASearch()
{
    auto log = std::make_shared<TSearchLog>();
    log->Hold(true); // a search would wait for a stop that never comes
    TEngineBoard board(ScriptedSearch(log));
    board.Paint();
    board.SetPosition("       kR        R                                            K ");
    board.SetWhiteToMove(false);
    board.SetCastlingAllowed(CastleSet());
    board.SetComputerPlaysBlack(true);
    QTRY_COMPARE_WITH_TIMEOUT(board.moves.size(), std::size_t(1), kTimeout);
    QCOMPARE(board.moves.front(), (std::pair {H8, G8}));
    QCOMPARE(log->Searches(), 0);
    QCOMPARE(board.EngineThread()->SearchCount(), 0);
}

void TestBoardEngine::computerPromotesToTheEnginesPiece_data()
{
    QTest::addColumn<QString>("placement");
    QTest::addColumn<char>("piece");
    QTest::addColumn<int>("searches");
    const QString pawnOnE7 = QStringLiteral("            P   k       ") + QString(24, ' ');
    // The white king free to move, then hemmed in by a queen: the promotion is then the only
    // pair of squares, yet four moves, and the engine still chooses among them.
    QTest::newRow("knight") << pawnOnE7 + QStringLiteral("               K") << 'n' << 1;
    QTest::newRow("rook, the one pawn move") << pawnOnE7 + QStringLiteral("     q         K") << 'r' << 1;
}

// The computer's pawn becomes the piece its engine chose, not the board's last promotion piece.
void TestBoardEngine::computerPromotesToTheEnginesPiece()
{
    QFETCH(QString, placement);
    QFETCH(char, piece);
    QFETCH(int, searches);
    auto log = std::make_shared<TSearchLog>();
    log->answer = TEngineSearch::Move {E7, E8, piece};
    TEngineBoard board(ScriptedSearch(log));
    board.Paint();
    board.SetPosition(placement.toStdString());
    board.SetCastlingAllowed(CastleSet());
    board.SetComputerPlaysWhite(true);
    QTRY_COMPARE_WITH_TIMEOUT(board.moves.size(), std::size_t(1), kTimeout);
    QCOMPARE(board.Piece(E8), char(std::toupper(static_cast<unsigned char>(piece))));
    QCOMPARE(log->Searches(), searches);
}

// In the opening book the computer plays a book move the rules allow, without a search; out
// of it, it searches as usual.
void TestBoardEngine::bookMovesWithoutASearch()
{
    namespace book = engine::test;
    QTemporaryDir dir;
    const QString path = dir.filePath("book.bin");
    // After 1. e4: a6, which no search would choose, and a move the position does not allow.
    engine::EnginePosition afterE4;
    const std::string placement = "rnbqkbnrpppppppp                    P           PPPP PPPRNBQKBNR";
    std::copy(placement.begin(), placement.end(), afterE4.placement);
    afterE4.whiteToMove = false;
    afterE4.castling = 15;
    const std::uint64_t key = engine::PolyglotKey(afterE4);
    QVERIFY(book::WriteBook(path, {{key, book::StoredMove("a7a6"), 1}, {key, book::StoredMove("a7a4"), 9}}));

    auto log = std::make_shared<TSearchLog>();
    TEngineBoard board(ScriptedSearch(log));
    board.Paint();
    QVERIFY(!board.SetOpeningBook(dir.filePath("missing.bin")));
    QVERIFY(!board.HasOpeningBook());
    QVERIFY(board.SetOpeningBook(path));
    board.SetComputerPlaysBlack(true);
    QVERIFY(board.PlayMove(E2, E4));
    QTRY_COMPARE_WITH_TIMEOUT(board.moves.size(), std::size_t(2), kTimeout);
    QCOMPARE(board.moves.back(), (std::pair {A7, A6}));
    QCOMPARE(log->Searches(), 0);
    QVERIFY(board.PlayMove(D2, D4)); // out of the book
    QTRY_COMPARE_WITH_TIMEOUT(board.moves.size(), std::size_t(4), kTimeout);
    QCOMPARE(log->Searches(), 1);
}

// Book moves may lead round in a circle: in a position the game has seen before, the search
// decides, not the book.
void TestBoardEngine::bookLeavesRepeatedPositions()
{
    namespace book = engine::test;
    QTemporaryDir dir;
    const QString path = dir.filePath("book.bin");
    const auto key = [](const std::string& placement) {
        engine::EnginePosition position;
        std::copy(placement.begin(), placement.end(), position.placement);
        position.whiteToMove = false;
        position.castling = 15;
        return engine::PolyglotKey(position);
    };
    // After 1. Nf3 the book answers Nf6; after 1. Nf3 Nf6 2. Ng1, Ng8.
    const std::string empty(8, ' ');
    const std::string afterNf3 = "rnbqkbnrpppppppp" + empty + empty + empty + "     N  " + "PPPPPPPPRNBQKB R";
    const std::string afterNg1
        = "rnbqkb rpppppppp" + std::string("     n  ") + empty + empty + empty + "PPPPPPPPRNBQKBNR";
    std::vector<book::BookFileEntry> entries {
        {key(afterNf3), book::StoredMove("g8f6"), 1}, {key(afterNg1), book::StoredMove("f6g8"), 1}};
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    QVERIFY(book::WriteBook(path, entries));

    auto log = std::make_shared<TSearchLog>();
    TEngineBoard board(ScriptedSearch(log));
    board.Paint();
    QVERIFY(board.SetOpeningBook(path));
    board.SetComputerPlaysBlack(true);
    QVERIFY(board.PlayMove(G1, F3));
    QTRY_COMPARE_WITH_TIMEOUT(board.moves.size(), std::size_t(2), kTimeout);
    QCOMPARE(board.moves.back(), (std::pair {G8, F6}));
    QVERIFY(board.PlayMove(F3, G1));
    QTRY_COMPARE_WITH_TIMEOUT(board.moves.size(), std::size_t(4), kTimeout);
    QCOMPARE(board.moves.back(), (std::pair {F6, G8}));
    QCOMPARE(log->Searches(), 0);
    // 3. Nf3: the position after 1. Nf3 again.
    QVERIFY(board.PlayMove(G1, F3));
    QTRY_COMPARE_WITH_TIMEOUT(board.moves.size(), std::size_t(6), kTimeout);
    QCOMPARE(log->Searches(), 1);
}

QTEST_MAIN(TestBoardEngine)
#include "test_view_engine.moc"
