// The engine's board: move generation (order, flags, scores), the move routine and its
// refusals, the check test, and how a position is taken in.
#include "EngineTestSupport.h"
#include "SliderAttacks.h"

#include <vector>

using namespace dorvalex::engine;
using namespace dorvalex::engine::test;

namespace {

// Every field of the engine board, the sets of squares and the placement sums included.
struct TBoardState
{
    // Flat list of 166 ints in a fixed order: two for each of 64 squares, fifteen for each colour,
    // six game-state values and the two halves of the key. Two states are equal only if every
    // entry matches, so a field added to the board must also be added to StateOf, or a change in
    // it goes unseen here.
    std::vector<int> fields;
    bool operator==(const TBoardState& other) const { return fields == other.fields; }
};

// Takes a snapshot that two moments of the same board can be compared by. It reads through the
// const core only, so taking it disturbs nothing.
TBoardState StateOf(const TEngineCore& core)
{
    TBoardState state;
    for (int s = 0; s < 64; ++s) {
        state.fields.push_back(core.ColourOn(s));
        state.fields.push_back(core.PieceOn(s));
    }
    for (int c = 0; c < 2; ++c) {
        for (int k = 0; k < 6; ++k) {
            // A set of squares has 64 bits and the list holds ints, so each set goes in as a low
            // and a high half. With the low half alone, a change in the other 32 squares would
            // pass unnoticed.
            state.fields.push_back(int(core.Pieces(c)[k] & 0xffffffff));
            state.fields.push_back(int(core.Pieces(c)[k] >> 32));
        }
        state.fields.push_back(int(core.Occupied(c) & 0xffffffff));
        state.fields.push_back(int(core.Occupied(c) >> 32));
        state.fields.push_back(core.Placement()[c]);
    }
    for (int v :
        {core.SideToMove(), core.Opponent(), core.Castling(), core.EpSquare(), core.HalfMoves(), core.Ply()})
        state.fields.push_back(v);
    state.fields.push_back(int(core.Key() & 0xffffffff));
    state.fields.push_back(int(core.Key() >> 32));
    return state;
}

// Walks every line to the depth, checking after each move, null move and take-back that the
// key kept move by move is the key of the position; returns the positions seen.
int WalkKeys(TEngineCore& core, int depth)
{
    // A wrong key adds -1000000 instead of a count. The walks asked for here, three plies deep,
    // see no more than about a hundred thousand positions, so one failure anywhere leaves the
    // total negative and the caller need only test for a positive result. A much deeper walk would
    // need a larger penalty.
    if (core.Key() != core.KeyFromScratch())
        return -1000000;
    if (depth == 0)
        return 1;
    // Each level of the recursion has its own list, so the moves still to be tried here survive
    // whatever the deeper calls generate.
    TMove moves[256];
    const int count = core.GenerateList(moves, 256, false);
    int seen = 1;
    // Passing is tried only out of check: a side in check that passed would leave its king to be
    // taken. The key must change with the pass, since the side to move does, and must come back
    // with the take-back.
    if (!core.IsInCheck(core.SideToMove())) {
        const std::uint64_t before = core.Key();
        core.MakeNullMove();
        seen += core.Key() == core.KeyFromScratch() && core.Key() != before ? 0 : -1000000;
        core.UnmakeNullMove();
        seen += core.Key() == before ? 0 : -1000000;
    }
    for (int i = 0; i < count; ++i) {
        const std::uint64_t before = core.Key();
        // A refused move has already been undone by MakeMove itself, so there is no UnmakeMove on
        // this path, only the check that the key is the old one. Such moves are not counted.
        if (!core.MakeMove(moves[i])) {
            seen += core.Key() == before ? 0 : -1000000;
            continue;
        }
        // The key after the move is checked at the top of the recursive call, which is why nothing
        // compares it here, even at the last ply.
        seen += WalkKeys(core, depth - 1);
        core.UnmakeMove();
        seen += core.Key() == before ? 0 : -1000000;
    }
    return seen;
}

// Lists the generator's output at the root, in its own order, as "move flags score": "b6a7 17
// 1000010" is b6 takes a7 with flags 17 and score 1000010. Moves that MakeMove would refuse are
// listed too, since nothing is played.
std::vector<std::string> RootMoves(const TEngineProbe& probe, bool capturesOnly = false)
{
    TEngineCore& core = probe.Core();
    core.MakeRoot();
    if (capturesOnly)
        core.GenerateCaptures();
    else
        core.GenerateMoves();
    std::vector<std::string> moves;
    for (int i = core.FirstMove(); i < core.EndOfMoves(); ++i)
        moves.push_back(MoveText(core.MoveAt(i)) + " " + std::to_string(MoveFlags(core.MoveAt(i))) + " "
            + std::to_string(probe.Score(i)));
    return moves;
}

// Finds a generated move by its text, the promotion letter included ("b7b8q"). The move may still
// be one that MakeMove refuses, which is what several tests want. It goes back to the root and
// generates again, so call it before taking a snapshot or walking a move list.
TMove FindMove(TEngineCore& core, const std::string& text)
{
    core.MakeRoot();
    core.GenerateMoves();
    for (int i = core.FirstMove(); i < core.EndOfMoves(); ++i)
        if (MoveText(core.MoveAt(i)) == text)
            return core.MoveAt(i);
    // A mistyped move in a test row ends the whole program here rather than failing one row.
    // qFatal does not return, so no value is needed after the loop.
    qFatal("move %s is not generated", text.c_str());
}

} // namespace

// Qt Test runs each private slot as a test, once for each row of the slot of the same name ending
// in _data, if there is one. The tests share no members: those that need an engine build their
// own, load a position in it and reach the board behind it through TEngineProbe. They can
// therefore run alone or in any order.
class TestEngineMoveGeneration : public QObject
{
    Q_OBJECT
private slots:
    void perft_data();
    void perft();
    void initialPositionOrderAndScores();
    void pawnMoves_data();
    void pawnMoves();
    void moveCountMatchesTheGenerator_data();
    void moveCountMatchesTheGenerator();
    void castling_data();
    void castling();
    void refusedMoveChangesNothing_data();
    void refusedMoveChangesNothing();
    void everyMoveIsTakenBackExactly();
    void keysFollowEveryMove_data();
    void keysFollowEveryMove();
    void keysTellPositionsApart();
    void consistencyCheckSeesEachCopyDisagree_data();
    void consistencyCheckSeesEachCopyDisagree();
    void colourWithoutKingIsNeverInCheck();
    void perftStopsAtTheEndOfTheMoveStack();
    void impossibleRightsAreDropped_data();
    void impossibleRightsAreDropped();
    void sliderLookUpsMatchTheRays();
};

// Known leaf counts for positions that between them bring in castling, pins, en passant and
// promotion. keysFollowEveryMove takes its rows from here as well and reads only the "fen" column,
// so that column must keep its name.
void TestEngineMoveGeneration::perft_data()
{
    QTest::addColumn<QString>("fen");
    QTest::addColumn<int>("depth");
    QTest::addColumn<qulonglong>("leaves");
    QTest::newRow("initial position")
        << "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -" << 5 << qulonglong(4865609);
    QTest::newRow("castlings and pins")
        << "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -" << 4 << qulonglong(4085603);
    QTest::newRow("en passant and checks")
        << "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -" << 5 << qulonglong(674624);
    QTest::newRow("promotions") << "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -" << 4
                                << qulonglong(422333);
    QTest::newRow("promotion with check")
        << "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -" << 4 << qulonglong(2103487);
}

void TestEngineMoveGeneration::perft()
{
    QFETCH(QString, fen);
    QFETCH(int, depth);
    QFETCH(qulonglong, leaves);
    TChessEngine engine;
    engine.LoadPosition(Fen(fen.toLatin1().constData()));
    // One total covers generation, refusal and take-back together: a move missing, added or badly
    // undone anywhere in the tree normally changes the count. It does not tell which move is
    // wrong, which the narrower tests below do.
    QCOMPARE(qulonglong(engine.Perft(depth)), leaves);
}

// Pawns square by square (a2 to h2), then the knights, then the two castlings; every score 0
// on a new engine; both castlings refused since f1 and b1 are taken.
void TestEngineMoveGeneration::initialPositionOrderAndScores()
{
    TChessEngine engine;
    engine.LoadPosition(StartPosition());
    const TEngineProbe probe(engine);
    TEngineCore& core = probe.Core();
    const std::vector<std::string> expected
        = {"a2a3 16 0", "a2a4 24 0", "b2b3 16 0", "b2b4 24 0", "c2c3 16 0", "c2c4 24 0", "d2d3 16 0",
            "d2d4 24 0", "e2e3 16 0", "e2e4 24 0", "f2f3 16 0", "f2f4 24 0", "g2g3 16 0", "g2g4 24 0",
            "h2h3 16 0", "h2h4 24 0", "b1a3 0 0", "b1c3 0 0", "g1f3 0 0", "g1h3 0 0", "e1g1 2 0", "e1c1 2 0"};
    // The order is part of what is tested, as the vectors are compared entry by entry. The flags
    // add up: 16 for a pawn, 8 more for its double step, 2 for castling.
    QCOMPARE(RootMoves(probe), expected);
    QVERIFY(!core.MakeMove(FindMove(core, "e1g1")));
    QVERIFY(!core.MakeMove(FindMove(core, "e1c1")));
    // The generator gives 22 moves here; without the two castlings that MakeMove refuses, 20 legal
    // ones remain.
    QCOMPARE(int(engine.LegalMoves().size()), 20);
    QVERIFY(RootMoves(probe, true).empty());
}

void TestEngineMoveGeneration::pawnMoves_data()
{
    // The second number in each expected move is a sum of flags: 16 pawn, 1 capture, 4 en passant,
    // 32 promotion. So 17 is a pawn capture, 21 = 16 + 4 + 1 an en passant capture, 48 a promotion
    // by a push and 49 one by a capture. Captures and promotions score from 1000000 up, far above
    // the 0 of a quiet move on a new engine.
    QTest::addColumn<QString>("fen");
    QTest::addColumn<bool>("capturesOnly");
    QTest::addColumn<QStringList>("moves");
    QTest::newRow("capture onto the seventh rank")
        << "4k3/n7/1P6/8/8/8/8/4K3 w - -" << false << QStringList {"b6a7 17 1000010", "b6b7 16 0"};
    // Together with the row above, this guards the edge of the promotion rule: reaching the
    // seventh rank carries no promotion flag and gives one move, not four.
    QTest::newRow("push onto the seventh rank")
        << "4k3/8/P7/8/8/8/8/K7 w - -" << false << QStringList {"a6a7 16 0"};
    // Knight, bishop, rook and queen, in that order, for the capture and then for the push;
    // a promotion scores by the new piece, whatever it takes.
    QTest::newRow("promotions") << "n3k3/1P6/8/8/8/8/8/7K w - -" << false
                                << QStringList {"b7a8n 49 1000010", "b7a8b 49 1000020", "b7a8r 49 1000030",
                                       "b7a8q 49 1000040", "b7b8n 48 1000010", "b7b8b 48 1000020",
                                       "b7b8r 48 1000030", "b7b8q 48 1000040"};
    // The g2 pawn could go to g3 or g4, and neither may appear. The pushes to b8 take nothing but
    // are listed, because promotions belong to the captures-only list.
    QTest::newRow("quiescence: promotions and captures only")
        << "n3k3/1P6/8/8/8/8/6P1/7K w - -" << true
        << QStringList {"b7a8n 49 1000010", "b7a8b 49 1000020", "b7a8r 49 1000030", "b7a8q 49 1000040",
               "b7b8n 48 1000010", "b7b8b 48 1000020", "b7b8r 48 1000030", "b7b8q 48 1000040"};
    QTest::newRow("en passant, above every capture")
        << "4k3/8/8/3pP3/8/8/8/7K w - d6" << true << QStringList {"e5d6 21 1000060"};
    QTest::newRow("Black pawns") << "4k3/8/8/8/8/8/1p6/R3K3 b - -" << true
                                 << QStringList {"b2a1n 49 1000010", "b2a1b 49 1000020", "b2a1r 49 1000030",
                                        "b2a1q 49 1000040", "b2b1n 48 1000010", "b2b1b 48 1000020",
                                        "b2b1r 48 1000030", "b2b1q 48 1000040"};
    // Edited positions: a pawn on its own last rank goes nowhere and leaves the board alone.
    QTest::newRow("White pawn on the eighth rank") << "P6k/8/8/8/8/8/8/7K w - -" << true << QStringList {};
    QTest::newRow("Black pawn on the first rank") << "7k/8/8/8/8/8/8/p6K b - -" << true << QStringList {};
}

void TestEngineMoveGeneration::pawnMoves()
{
    QFETCH(QString, fen);
    QFETCH(bool, capturesOnly);
    QFETCH(QStringList, moves);
    TChessEngine engine;
    engine.LoadPosition(Fen(fen.toLatin1().constData()));
    QStringList pawnMoves;
    const TEngineProbe probe(engine);
    for (const std::string& move : RootMoves(probe, capturesOnly)) {
        // The text starts with the square the move leaves, so the piece standing there tells
        // whether it is a pawn move. Castlings and king moves drop out, and the order among the
        // pawn moves is kept.
        const int from = SquareOf(move.c_str());
        if (probe.Core().PieceOn(from) == Pawn)
            pawnMoves << QString::fromStdString(move);
    }
    QCOMPARE(pawnMoves, moves);
}

// The search counts the moves of a side in check without writing them; the count must be the
// generator's, edited positions included (a White pawn on the first rank steps twice, as the
// generator has it).
void TestEngineMoveGeneration::moveCountMatchesTheGenerator_data()
{
    QTest::addColumn<QString>("fen");
    // Each position also serves as its row's name, so a failure says at once which board it was.
    // The last four put pawns on the first and eighth ranks, where one colour's pawn has no move
    // and the other's still steps forward.
    for (const char* fen : {
             "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
             "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq -",
             "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -",
             "n3k3/1P6/8/8/8/8/6p1/4K2N w - -",
             "n3k3/1P6/8/8/8/8/6p1/4K2N b - -",
             "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6",
             "P3k3/8/8/8/8/8/8/4K2p w - -",
             "P3k3/8/8/8/8/8/8/4K2p b - -",
             "4k2P/8/8/8/8/8/8/P3K3 w - -",
             "p3k3/8/8/8/8/8/8/4K2p b - -",
         })
        QTest::newRow(fen) << QString(fen);
}

void TestEngineMoveGeneration::moveCountMatchesTheGenerator()
{
    QFETCH(QString, fen);
    TChessEngine engine;
    engine.LoadPosition(Fen(fen.toLatin1().constData()));
    const TEngineProbe probe(engine);
    TEngineCore& core = probe.Core();
    // Both sides include moves that would leave the king attacked, as neither tries them on the
    // board. Comparing with the number of legal moves would be wrong.
    QCOMPARE(core.CountMoves(), int(RootMoves(probe).size()));
}

// The last column is what MakeMove must answer, not whether the move is generated: the generator
// offers castling in every row, even with a piece in the way or the king in check.
void TestEngineMoveGeneration::castling_data()
{
    QTest::addColumn<QString>("fen");
    QTest::addColumn<QString>("move");
    QTest::addColumn<bool>("legal");
    const char* free = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -";
    QTest::newRow("king side") << free << "e1g1" << true;
    QTest::newRow("queen side") << free << "e1c1" << true;
    QTest::newRow("Black king side") << "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -"
                                     << "e8g8" << true;
    QTest::newRow("Black queen side") << "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -"
                                      << "e8c8" << true;
    // The rook on e4 checks the king along the open e-file, which rules out castling on either
    // side.
    QTest::newRow("out of check") << "r3k2r/8/8/8/4r3/8/8/R3K2R w KQkq -"
                                  << "e1g1" << false;
    QTest::newRow("out of check, long") << "r3k2r/8/8/8/4r3/8/8/R3K2R w KQkq -"
                                        << "e1c1" << false;
    // The rook on f2 does not attack e1 or g1, only f1 between them, so this row fails only if the
    // crossed square is not tested. The next row attacks the arrival square alone.
    QTest::newRow("across f1") << "r3k2r/8/8/8/8/8/5r2/R3K2R w KQkq -"
                               << "e1g1" << false;
    QTest::newRow("onto g1") << "r3k2r/8/8/8/8/8/6r1/R3K2R w KQkq -"
                             << "e1g1" << false;
    QTest::newRow("across d1") << "r3k2r/8/8/8/8/8/3r4/R3K2R w KQkq -"
                               << "e1c1" << false;
    QTest::newRow("onto c1") << "r3k2r/8/8/8/8/8/2r5/R3K2R w KQkq -"
                             << "e1c1" << false;
    // The king's own path, d1 and c1, is clear; the knight stands where only the rook has to pass.
    QTest::newRow("b1 taken") << "r3k2r/8/8/8/8/8/8/RN2K2R w KQkq -"
                              << "e1c1" << false;
    // The king never touches b1, so an attack on that square does not forbid castling, unlike a
    // piece standing on it in the row above.
    QTest::newRow("b1 attacked only") << "r3k2r/8/8/8/8/8/1r6/R3K2R w KQkq -"
                                      << "e1c1" << true;
    // White's rook on f1 looks up the open file to f8, which the Black king would have to cross.
    QTest::newRow("across f8") << "r3k2r/8/8/8/8/8/8/R3KR2 b KQkq -"
                               << "e8g8" << false;
}

void TestEngineMoveGeneration::castling()
{
    QFETCH(QString, fen);
    QFETCH(QString, move);
    QFETCH(bool, legal);
    TChessEngine engine;
    engine.LoadPosition(Fen(fen.toLatin1().constData()));
    const TEngineProbe probe(engine);
    TEngineCore& core = probe.Core();
    const TMove m = FindMove(core, move.toStdString());
    QCOMPARE(MoveFlags(m), int(FlagCastle));
    QCOMPARE(core.MakeMove(m), legal);
    if (legal) { // the rook has crossed over, and comes back
        // The rook lands on the square between the king's two: numbered k and k + 2 on the king
        // side they average k + 1, and k and k - 2 on the queen side average k - 1.
        const int rookTo
            = (SquareOf(move.toLatin1().constData() + 2) + SquareOf(move.toLatin1().constData())) / 2;
        QCOMPARE(int(core.PieceOn(rookTo)), int(Rook));
        core.UnmakeMove();
        // An empty square again shows that the take-back moved the rook as well as the king.
        QCOMPARE(int(core.PieceOn(rookTo)), int(NoPiece));
    }
}

void TestEngineMoveGeneration::refusedMoveChangesNothing_data()
{
    QTest::addColumn<QString>("fen");
    QTest::addColumn<QString>("move");
    // The knight on e2 stands between its king on e1 and the rook on e4, so any knight move opens
    // the file.
    QTest::newRow("pinned knight") << "4k3/8/8/8/4r3/8/4N3/4K3 w - -"
                                   << "e2c3";
    QTest::newRow("king into check") << "4k3/8/8/8/8/8/3r4/4K3 w - -"
                                     << "e1d1";
    // The bishop on f3 attacks d1 through e2, so the king would cross an attacked square although
    // neither e1 nor c1 is attacked.
    QTest::newRow("castling across an attack") << "r3k2r/8/8/8/8/5b2/8/R3K2R w KQkq -"
                                               << "e1c1";
    // Taking en passant empties two squares of the fifth rank at once, b5 and c5, which opens the
    // line from the rook on h5 to the king on a5. Neither pawn alone is pinned, so a test for pins
    // that looks at one piece at a time would miss it.
    QTest::newRow("en passant uncovering the king") << "8/8/8/KPp4r/8/8/8/4k3 w - c6"
                                                    << "b5c6";
    // The rook on a1 already gives check along the first rank and the new queen on b8 does not
    // answer it. The refusal must turn the queen back into a pawn.
    QTest::newRow("promotion leaving check") << "4k3/1P6/8/8/8/8/8/r3K3 w - -"
                                             << "b7b8q";
    // The king may not take the bishop on d2 because the knight on b3 guards it. The refusal has
    // to put the captured bishop back.
    QTest::newRow("capture leaving check") << "4k3/8/8/8/8/1n6/3b4/r3K3 w - -"
                                           << "e1d2";
}

void TestEngineMoveGeneration::refusedMoveChangesNothing()
{
    QFETCH(QString, fen);
    QFETCH(QString, move);
    TChessEngine engine;
    engine.LoadPosition(Fen(fen.toLatin1().constData()));
    const TEngineProbe probe(engine);
    TEngineCore& core = probe.Core();
    core.PrepareTables();
    // The move is looked up before the snapshot because FindMove goes back to the root and
    // generates, and the snapshot includes the ply.
    const TMove m = FindMove(core, move.toStdString());
    const TBoardState before = StateOf(core);
    const int score = core.Evaluate();
    QVERIFY(!core.MakeMove(m));
    QVERIFY(StateOf(core) == before);
    // The evaluation is compared as well, to show up a leftover change that has its effect outside
    // the recorded fields.
    QCOMPARE(core.Evaluate(), score);
}

// Made and taken back, every move of many positions leaves the board exactly as it was, and
// every copy of it in agreement after the move.
void TestEngineMoveGeneration::keysFollowEveryMove_data()
{
    perft_data();
}

void TestEngineMoveGeneration::keysFollowEveryMove()
{
    QFETCH(QString, fen);
    TChessEngine engine;
    engine.LoadPosition(Fen(fen.toLatin1().constData()));
    TEngineCore& core = TEngineProbe(engine).Core();
    core.MakeRoot();
    // Any positive total means that no key differed at any node; the number itself is not checked.
    QVERIFY(WalkKeys(core, 3) > 0);
}

// The same position reached by two move orders has one key; the side to move, the castling
// rights and the en passant square each make another.
void TestEngineMoveGeneration::keysTellPositionsApart()
{
    // Plays the moves on a fresh engine and computes the key from the position it hands back. So
    // the tests below cover what Position() reports, not only the key kept during play.
    auto keyAfter = [](const char* fen, std::initializer_list<const char*> moves) {
        TChessEngine engine;
        engine.LoadPosition(Fen(fen));
        for (const char* text : moves) {
            EngineMove move;
            if (!TextToMove(text, move) || !engine.PlayMove(move))
                qFatal("move %s refused", text);
        }
        return TChessEngine::PositionKey(engine.Position());
    };
    const char* start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
    QCOMPARE(keyAfter(start, {"g1f3", "g8f6", "b1c3"}), keyAfter(start, {"b1c3", "g8f6", "g1f3"}));
    // Four half-moves later the knights are home again and no right was lost, so the key must not
    // depend on how many moves were played.
    QVERIFY(keyAfter(start, {"g1f3", "g8f6", "f3g1", "f6g8"}) == keyAfter(start, {}));
    QVERIFY(TChessEngine::PositionKey(Fen("4k3/8/8/8/8/8/8/4K2R w K -"))
        != TChessEngine::PositionKey(Fen("4k3/8/8/8/8/8/8/4K2R w - -")));
    QVERIFY(TChessEngine::PositionKey(Fen("4k3/8/8/8/8/8/8/4K2R w - -"))
        != TChessEngine::PositionKey(Fen("4k3/8/8/8/8/8/8/4K2R b - -")));
    // The two boards are the same and differ only in the en passant square that the double step
    // leaves behind, although no Black pawn stands ready to take there.
    QVERIFY(keyAfter(start, {"e2e4"})
        != TChessEngine::PositionKey(Fen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq -")));
}

void TestEngineMoveGeneration::everyMoveIsTakenBackExactly()
{
    for (const char* fen : {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
             "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -",
             "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6", "8/PPPk4/8/8/8/8/4Kppp/8 b - -"}) {
        TChessEngine engine;
        engine.LoadPosition(Fen(fen));
        const TEngineProbe probe(engine);
        TEngineCore& core = probe.Core();
        core.PrepareTables();
        core.GenerateMoves();
        const TBoardState before = StateOf(core);
        int made = 0;
        // The bounds are read again on every turn and belong to the current ply, so the loop
        // relies on UnmakeMove returning to the ply that holds this list.
        for (int i = core.FirstMove(); i < core.EndOfMoves(); ++i) {
            if (!core.MakeMove(core.MoveAt(i)))
                continue;
            ++made;
            QVERIFY(core.IsConsistent());
            core.UnmakeMove();
            QVERIFY2(StateOf(core) == before, (std::string(fen) + " " + MoveText(core.MoveAt(i))).c_str());
        }
        // Keeps a position from passing with nothing tested, as would happen if every move were
        // refused.
        QVERIFY(made > 0);
    }
}

// The debug builds' check after each move: each copy of the board that disagrees with the
// others is seen.
void TestEngineMoveGeneration::consistencyCheckSeesEachCopyDisagree_data()
{
    // The number goes to Disturb and picks the copy to alter, so these values must stay in step
    // with the cases there.
    QTest::addColumn<int>("copy");
    QTest::newRow("a piece's set of squares") << 0;
    QTest::newRow("a colour's occupied squares") << 1;
    QTest::newRow("a placement sum") << 2;
    QTest::newRow("the square-by-square board") << 3;
}

void TestEngineMoveGeneration::consistencyCheckSeesEachCopyDisagree()
{
    QFETCH(int, copy);
    TChessEngine engine;
    engine.LoadPosition(StartPosition());
    const TEngineProbe probe(engine);
    probe.Core().PrepareTables();
    // Without this first check, a test that always answered "inconsistent" would pass all four
    // rows.
    QVERIFY(probe.Core().IsConsistent());
    probe.Disturb(copy, SquareOf("e4"));
    QVERIFY(!probe.Core().IsConsistent());
}

void TestEngineMoveGeneration::colourWithoutKingIsNeverInCheck()
{
    TChessEngine engine;
    engine.LoadPosition(Fen("4k3/8/8/8/8/8/3q4/8 w - -")); // White has nothing at all
    const TEngineCore& core = TEngineProbe(engine).Core();
    QVERIFY(!core.IsInCheck(Light));
    // The queen on d2 does attack e1, so the answer above comes from the missing king and not from
    // a lack of attackers.
    QVERIFY(core.IsAttacked(SquareOf("e1"), Dark));
    engine.LoadPosition(Fen("3qk3/8/8/8/8/8/PPP5/8 w - -")); // pawns, no king: every move stands
    // Three pawns on their starting squares have a single and a double step each: 3 x 2 = 6.
    QCOMPARE(int(engine.LegalMoves().size()), 6);
    engine.Think(3);
    QVERIFY(engine.Nodes() > 0);
}

// Moves that would not fit on the move stack are never written past it: the count is short
// and says so.
void TestEngineMoveGeneration::perftStopsAtTheEndOfTheMoveStack()
{
    TChessEngine engine;
    engine.LoadPosition(StartPosition());
    QCOMPARE(engine.Perft(2), std::uint64_t(400));
    QVERIFY(engine.PerftComplete());
    const TEngineProbe probe(engine);
    TEngineCore& core = probe.Core();
    // Places ply 5 so that its moves begin ten entries before the end of the stack. The starting
    // position generates 22, which cannot fit, and the count must then be 0 with the flag raised.
    probe.SetPly(5, TEngineCore::MoveStackSize - 10);
    // Cleared first, so that the flag read below can only come from the call being tested.
    core.ClearPerftShort();
    QCOMPARE(core.PerftFromHere(1), std::uint64_t(0));
    QVERIFY(core.PerftShort());
    core.MakeRoot();
}

void TestEngineMoveGeneration::impossibleRightsAreDropped_data()
{
    QTest::addColumn<QString>("fen");
    QTest::addColumn<int>("castling");
    QTest::addColumn<QString>("enPassant");
    QTest::newRow("rights without rooks") << "4k3/8/8/8/8/8/8/4K3 w KQkq -" << 0 << "-";
    // Castling rights are bits, 1 and 2 for White's king and queen side, 4 and 8 for Black's. Here
    // only the h1 and a8 rooks stand with their kings at home, which leaves 1 | 8 = 9.
    QTest::newRow("rights whose rook or king is away") << "r3k3/8/8/8/8/8/8/4K2R w KQkq -" << (1 | 8) << "-";
    QTest::newRow("king off its square") << "r3k2r/8/8/8/8/8/8/R2K3R w KQkq -" << (4 | 8) << "-";
    QTest::newRow("en passant after a double step") << "4k3/8/8/3pP3/8/8/8/4K3 w - d6" << 0 << "d6";
    QTest::newRow("Black's en passant") << "4k3/8/8/8/3Pp3/8/8/4K3 b - d3" << 0 << "d3";
    QTest::newRow("en passant with no pawn passed") << "4k3/8/8/4P3/8/8/8/4K3 w - d6" << 0 << "-";
    // The pawn on d5 is Black's own and Black is to move, so it cannot be the pawn that has just
    // passed d6.
    QTest::newRow("en passant for the wrong side") << "4k3/8/8/3pP3/8/8/8/4K3 b - d6" << 0 << "-";
    QTest::newRow("en passant on the first rank") << "4k3/8/8/8/8/8/8/4K3 w - d1" << 0 << "-";
    // A pawn cannot have stepped over d6 while a knight stands there.
    QTest::newRow("en passant onto a piece") << "4k3/8/3n4/3pP3/8/8/8/4K3 w - d6" << 0 << "-";
}

void TestEngineMoveGeneration::impossibleRightsAreDropped()
{
    QFETCH(QString, fen);
    QFETCH(int, castling);
    QFETCH(QString, enPassant);
    TChessEngine engine;
    engine.LoadPosition(Fen(fen.toLatin1().constData()));
    // The position is read back from the engine, so the comparison is with what it kept and not
    // with what the row asked for.
    const EnginePosition position = engine.Position();
    QCOMPARE(int(position.castling), castling);
    QCOMPARE(QString::fromStdString(SquareName(position.enPassant)), enPassant);
}

// Every square with boards from empty to crowded: one multiplier sending two arrangements
// that see differently to the same entry would show here.
void TestEngineMoveGeneration::sliderLookUpsMatchTheRays()
{
    // A fixed seed gives the same boards on every run, so a failure can be repeated. It must not
    // be zero: shifts and exclusive-ors would then give zero for ever.
    std::uint64_t state = 0x2545F4914F6CDD1DULL;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int sq = 0; sq < 64; ++sq)
        for (int k = 0; k < 400; ++k) {
            TBitboard occupied = next();
            // Each further draw combined by "and" halves the pieces on average: about 32, 16, 8
            // and 4 squares taken as k % 4 goes from 0 to 3. Each square thus gets a hundred
            // boards of each density.
            for (int thin = k % 4; thin > 0; --thin)
                occupied &= next();
            TBitboard diagonal = 0, straight = 0;
            // Builds the expected sets one ray at a time, independently of the look-up tables,
            // each direction going into the diagonal or the straight set.
            for (int d = UpLeft; d <= DownRight; ++d)
                (IsDiagonal(d) ? diagonal : straight) |= RayAttacks(d, sq, occupied);
            QCOMPARE(BishopAttacks(sq, occupied), diagonal);
            QCOMPARE(RookAttacks(sq, occupied), straight);
        }
}

// Runs without a graphical application, so no display is needed. The .moc include that follows is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestEngineMoveGeneration)
#include "test_engine_movegen.moc"
