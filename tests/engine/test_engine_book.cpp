// Opening books in the Polyglot format: keys, moves, the weighted pick, and the UCI options.
#include "BookTestSupport.h"
#include "ChessEngine.h"
#include "Notation.h"
#include "OpeningBook.h"
#include "PolyglotKey.h"
#include "UciSession.h"

#include <QTemporaryDir>
#include <QtTest>
#include <sstream>

using namespace dorvalex::engine;

namespace {

// The position after these moves (coordinates) from the initial one, played by the engine.
EnginePosition After(const QString& moves)
{
    // Each move is played from the position the moves before it left, so their order matters. An
    // empty string gives no parts to play and so returns the initial position.
    TChessEngine engine;
    engine.LoadPosition(StartPosition());
    for (const QString& text : moves.split(' ', Qt::SkipEmptyParts)) {
        EngineMove move;
        // The parse comes first, so a move that could not be read is never played.
        if (!TextToMove(text.toStdString(), move) || !engine.PlayMove(move))
            qFatal("illegal move in a test line: %s", qPrintable(text));
    }
    return engine.Position();
}

// A book of these entries in a temporary folder.
QString WriteBook(const QTemporaryDir& dir, std::vector<test::BookFileEntry> entries)
{
    // A Polyglot book holds its entries in ascending key order, which lets a reader search it by
    // halves. Sorting here lets a test list them in any order.
    std::sort(entries.begin(), entries.end(),
        [](const test::BookFileEntry& a, const test::BookFileEntry& b) { return a.key < b.key; });
    const QString path = dir.filePath("book.bin");
    if (!test::WriteBook(path, entries))
        qFatal("cannot write the test book");
    return path;
}

// Feeds the commands to a fresh session in order and returns what it wrote, one item per line that
// is not empty.
QStringList RunUci(const QStringList& commands)
{
    std::ostringstream out;
    {
        TUciSession session(out);
        for (const QString& command : commands)
            session.Execute(command.toStdString());
        // A search may still be running after the last command. Without this wait its bestmove
        // line could be absent from the text.
        session.WaitForSearch();
    }
    // The session refers to the stream, so the inner block ends it before the text is read.
    return QString::fromStdString(out.str()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

// Qt Test runs the private slots as tests. One with a matching _data slot runs once for every row
// of it.
class TestBook : public QObject
{
    Q_OBJECT
private slots:
    void publishedKeys_data();
    void publishedKeys();
    void entriesAndCastling();
    void weightedPick();
    void notABook_data();
    void notABook();
    void installedBook();
    void uciOptions();
};

// The keys the format's description gives for these lines.
void TestBook::publishedKeys_data()
{
    QTest::addColumn<QString>("moves");
    QTest::addColumn<quint64>("key");
    QTest::newRow("initial") << "" << Q_UINT64_C(0x463b96181691fc9c);
    // The key leaves out en passant here, since no Black pawn stands beside e4 to take the pawn.
    QTest::newRow("e4") << "e2e4" << Q_UINT64_C(0x823c9b50fd114196);
    QTest::newRow("e4 d5") << "e2e4 d7d5" << Q_UINT64_C(0x0756b94461c50fb0);
    QTest::newRow("e4 d5 e5") << "e2e4 d7d5 e4e5" << Q_UINT64_C(0x662fafb965db29d4);
    // White's pawn on e5 stands beside f5, so the en passant file enters the key.
    QTest::newRow("f5, en passant possible") << "e2e4 d7d5 e4e5 f7f5" << Q_UINT64_C(0x22a48b5a8e47ff78);
    QTest::newRow("Ke2, rights lost") << "e2e4 d7d5 e4e5 f7f5 e1e2" << Q_UINT64_C(0x652a607ca3f242c1);
    QTest::newRow("Kf7") << "e2e4 d7d5 e4e5 f7f5 e1e2 e8f7" << Q_UINT64_C(0x00fdd303c946bdd9);
    QTest::newRow("c4, en passant possible") << "a2a4 b7b5 h2h4 b5b4 c2c4" << Q_UINT64_C(0x3c8123ea7b067637);
    // The pawn on b4 takes c4 in passing, so the pawn removed is not on the target square c3. The
    // rook's move then ends White's queen-side right.
    QTest::newRow("bxc3 Ra3") << "a2a4 b7b5 h2h4 b5b4 c2c4 b4c3 a1a3" << Q_UINT64_C(0x5c3f9b829b279560);
}

void TestBook::publishedKeys()
{
    QFETCH(QString, moves);
    QFETCH(quint64, key);
    // The two 64-bit types can differ by platform, and QCOMPARE wants the same type on both sides.
    QCOMPARE(quint64(PolyglotKey(After(moves))), key);
}

void TestBook::entriesAndCastling()
{
    QTemporaryDir dir;
    const EnginePosition start = StartPosition();
    const EnginePosition castle = After("e2e4 e7e5 g1f3 b8c6 f1c4 g8f6");
    const std::uint64_t startKey = PolyglotKey(start), castleKey = PolyglotKey(castle);
    const QString path = WriteBook(dir,
        {{startKey, test::StoredMove("e2e4"), 3}, {startKey, test::StoredMove("d2d4"), 1},
            {castleKey, test::StoredMove("e1h1"), 5}});
    TOpeningBook book;
    QVERIFY(book.Open(path.toStdString()));

    const auto first = book.Entries(start);
    QCOMPARE(int(first.size()), 2);
    QCOMPARE(QString::fromStdString(MoveToText(first[0].move)), QString("e2e4"));
    QCOMPARE(first[0].weight, std::uint16_t(3));
    QCOMPARE(QString::fromStdString(MoveToText(first[1].move)), QString("d2d4"));
    // The king taking its own rook is castling, the king's two-square move.
    const auto castling = book.Entries(castle);
    QCOMPARE(int(castling.size()), 1);
    QCOMPARE(QString::fromStdString(MoveToText(castling[0].move)), QString("e1g1"));
    // No entry has this position's key, which gives an empty list.
    QVERIFY(book.Entries(After("g1f3")).empty());
}

void TestBook::weightedPick()
{
    const std::vector<TOpeningBook::Entry> entries {{{52, 36, 0}, 3}, {{51, 35, 0}, 0}, {{53, 37, 0}, 1}};
    // Four chances in all: three for the first move, none for the second, one for the third.
    for (std::uint64_t value : {0, 1, 2, 4, 6})
        QCOMPARE(TOpeningBook::Pick(entries, value)->to, 36);
    // The value wraps round at the total weight of 4: 3 and 7 both leave 3, just past the first
    // move's 0 to 2.
    for (std::uint64_t value : {3, 7})
        QCOMPARE(TOpeningBook::Pick(entries, value)->to, 37);
    // With a total weight of zero there is nothing to choose from, so no move comes back, just as
    // for an empty list.
    QVERIFY(!TOpeningBook::Pick({{{52, 36, 0}, 0}}, 5));
    QVERIFY(!TOpeningBook::Pick({}, 5));
}

void TestBook::notABook_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty") << QByteArray();
    // A Polyglot entry takes 16 bytes, so 17 leave one over.
    QTest::newRow("not whole entries") << QByteArray(17, 'x');
}

void TestBook::notABook()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    QFile file(dir.filePath("book.bin"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    // Closing writes out the buffered bytes before the book opens the file by its name.
    file.close();
    TOpeningBook book;
    QVERIFY(!book.Open(file.fileName().toStdString()));
    QVERIFY(!book.IsOpen());
    QVERIFY(!book.Open(dir.path().toStdString())); // a folder
    QVERIFY(!book.Open(dir.filePath("missing.bin").toStdString()));
}

// Debian's gnuchess-book, when installed: the initial position is in it, with legal moves.
void TestBook::installedBook()
{
    const std::string path = InstalledBookPath();
    if (path.empty())
        QSKIP("no opening book installed");
    TOpeningBook book;
    QVERIFY(book.Open(path));
    const auto entries = book.Entries(StartPosition());
    QVERIFY(entries.size() >= 2);
    TChessEngine engine;
    engine.LoadPosition(StartPosition());
    const auto legal = engine.LegalMoves();
    // Comparing whole moves with the engine's own list also catches an entry whose squares were
    // decoded wrongly.
    for (const auto& entry : entries)
        QVERIFY(std::find(legal.begin(), legal.end(), entry.move) != legal.end());
}

void TestBook::uciOptions()
{
    QTemporaryDir dir;
    // The book's move differs from the d2d4 that a search to depth 1 finds, so the answer shows
    // which of the two was used.
    const QString path = WriteBook(dir, {{PolyglotKey(StartPosition()), test::StoredMove("b1c3"), 1}});
    // Off by default; on, the book's move comes at once, and searching resumes out of the book.
    const QStringList off
        = RunUci({"setoption name BookFile value " + path, "position startpos", "go depth 1"});
    // Naming a file is not enough to use the book. This move depends on the search and evaluation,
    // so a change to either may alter it.
    QCOMPARE(off.last(), QString("bestmove d2d4"));
    const QStringList on
        = RunUci({"setoption name BookFile value " + path, "setoption name OwnBook value true",
            "position startpos", "go depth 1", "position startpos moves e2e4", "go depth 1"});
    QCOMPARE(on.filter("bestmove").first(), QString("bestmove b1c3"));
    QVERIFY(on.contains("info string book move"));
    // Two go commands but one line for depth 1: the book answered the first without a search, and
    // the position after e2e4, not in the book, was searched.
    QVERIFY(on.filter(QRegularExpression("^info depth 1 ")).size() == 1);
    const QStringList missing = RunUci({"setoption name BookFile value " + dir.filePath("none.bin")});
    // The whole output is compared, so a missing file must give this one line and nothing else.
    QCOMPARE(missing, QStringList {"info string no opening book in " + dir.filePath("none.bin")});
}

QTEST_GUILESS_MAIN(TestBook)
#include "test_engine_book.moc"
