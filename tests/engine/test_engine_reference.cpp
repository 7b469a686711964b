// The fast engine against the plain reference engine: same moves in the same order with the
// same scores, same evaluation, and every search with the same move, score, line and node
// count, on many positions.
#include "Bench.h"
#include "EngineTestSupport.h"
#include "ReferenceEngine.h"

#include <memory>
#include <random>
#include <sstream>
#include <vector>

using namespace dorvalex::engine;
using namespace dorvalex::engine::test;
using reference::TReferenceEngine;

namespace {

// Every result of one search, iteration by iteration.
template<class Engine>
std::vector<std::string> SearchTrace(Engine& engine, const EnginePosition& position, int depth)
{
    std::vector<std::string> trace;
    engine.SetIterationCallback([&trace](const SearchInfo& info) {
        std::ostringstream line;
        line << "depth " << info.depth << " score " << info.score << " nodes " << info.nodes << " pv";
        for (int i = 0; i < info.pvLength; ++i)
            line << ' ' << MoveToText(info.pv[i]);
        trace.push_back(line.str());
    });
    engine.LoadPosition(position.placement, position.whiteToMove, position.castling, position.enPassant);
    engine.Think(depth);
    engine.SetIterationCallback({});
    std::ostringstream last;
    last << "best " << MoveToText(engine.BestMove()) << " score " << engine.Score() << " nodes "
         << engine.Nodes();
    trace.push_back(last.str());
    return trace;
}

using TMoveList = std::vector<std::string>;

TMoveList StackOf(const TEngineProbe& probe)
{
    const TEngineCore& core = probe.Core();
    TMoveList list;
    for (int i = core.FirstMove(); i < core.EndOfMoves(); ++i) {
        const TMove m = core.MoveAt(i);
        list.push_back(
            MoveText(m) + " f" + std::to_string(MoveFlags(m)) + " s" + std::to_string(probe.Score(i)));
    }
    return list;
}

TMoveList StackOf(const TReferenceEngine& engine)
{
    TMoveList list;
    for (int i = engine.FPlyFirst[engine.FPly]; i < engine.FPlyEnd[engine.FPly]; ++i) {
        const auto m = engine.FMoves[i].move;
        const EngineMove move {m.from + 1, m.to + 1, m.promotion ? "?nbrq"[m.promotion] : char(0)};
        list.push_back(MoveToText(move) + " f" + std::to_string(m.flags) + " s"
            + std::to_string(engine.FMoves[i].score));
    }
    return list;
}

std::string BoardOf(const TReferenceEngine& engine)
{
    std::string text;
    for (int s = 0; s < 64; ++s)
        text += engine.FPiece[s] == 6 ? '.' : "pnbrqk"[engine.FPiece[s]] - (engine.FColour[s] == 0 ? 32 : 0);
    return text + " " + std::to_string(engine.FSide) + " " + std::to_string(engine.FCastling) + " "
        + std::to_string(engine.FEpSquare);
}

std::string BoardOf(const TEngineCore& core)
{
    std::string text;
    for (int s = 0; s < 64; ++s)
        text += core.PieceOn(s) == NoPiece ? '.'
                                           : "pnbrqk"[core.PieceOn(s)] - (core.ColourOn(s) == Light ? 32 : 0);
    return text + " " + std::to_string(core.SideToMove()) + " " + std::to_string(core.Castling()) + " "
        + std::to_string(core.EpSquare());
}

// Positions off the beaten track: edited boards, special moves, ends of games.
const char* const SpecialPositions[] = {
    "P3k3/8/8/8/8/8/8/4K2p w - -", // pawns on their last ranks
    "P3k3/8/8/8/8/8/8/4K2p b - -",
    "4k3/8/8/8/8/8/PPP5/8 w - -", // White without a king
    "4k3/8/8/8/8/8/PPP5/8 b - -",
    "8/8/3q4/8/8/3Q4/8/8 w - -", // no kings at all
    "4k3/8/8/8/8/8/8/K3K3 w - -", // two White kings
    "r3k3/1P6/8/8/8/8/6p1/4K2R w K -",
    "8/PPPk4/8/8/8/8/4Kppp/8 w - -", // promotions
    "8/PPPk4/8/8/8/8/4Kppp/8 b - -",
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6", // en passant
    "8/8/8/KPp4r/8/8/8/4k3 w - c6", // en passant that would expose the king
    "rnbqkbnr/pppp1ppp/8/8/3Pp3/8/PPP1PPPP/RNBQKBNR b KQkq d3",
    "r3k2r/8/8/8/8/5b2/8/R3K2R w KQkq -", // castling across attacked squares
    "r3k2r/8/8/8/8/8/6B1/R3K2R b KQkq -",
    "r3k2r/8/8/8/4q3/8/8/R3K2R w KQkq -", // castling out of check
    "4k3/8/8/8/8/8/8/4K3 w KQkq -", // rights without rooks
    "r3k2r/8/8/8/8/8/8/R3K2R w KQkq e6", // an en passant square no pawn passed
    "7k/5Q2/6K1/8/8/8/8/8 b - -", // stalemated
    "7k/6Q1/6K1/8/8/8/8/8 b - -", // mated
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - -", // mate in one
    "3qk3/8/8/8/8/8/8/3QK3 w - -", // long checking lines
    "r1b1k2r/ppppqppp/2n2n2/2b1p3/2B1P3/2N2N2/PPPPQPPP/R1B1K2R w KQkq -", "8/8/8/3k4/8/8/8/R3K3 w Q -",
    "4k3/8/8/8/8/8/4Q3/4K3 w - -", // the side not to move in check: its king can be taken
};

} // namespace

class TestEngineReference : public QObject
{
    Q_OBJECT
private slots:
    void searchesMatch_data();
    void searchesMatch();
    void gamesMatch_data();
    void gamesMatch();
    void randomPositionsMatch();
    void evasionOrderMatchesPicking();
    void cutShortLinesMatch();
};

void TestEngineReference::searchesMatch_data()
{
    QTest::addColumn<QString>("fen");
    QTest::addColumn<int>("depth");
    int index = 0;
    for (const std::string& fen : BenchPositions())
        QTest::newRow(("bench " + std::to_string(++index)).c_str()) << QString::fromStdString(fen) << 4;
    for (const char* fen : SpecialPositions)
        QTest::newRow(fen) << QString(fen) << 4;
}

void TestEngineReference::searchesMatch()
{
    QFETCH(QString, fen);
    QFETCH(int, depth);
    const EnginePosition position = Fen(fen.toLatin1().constData());
    TChessEngine engine;
    auto plain = std::make_unique<TReferenceEngine>();
    QCOMPARE(SearchTrace(engine, position, depth), SearchTrace(*plain, position, depth));
}

void TestEngineReference::gamesMatch_data()
{
    QTest::addColumn<QString>("fen");
    QTest::newRow("opening") << "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
    QTest::newRow("middlegame") << "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -";
    QTest::newRow("tactics") << "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -";
    QTest::newRow("endgame") << "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -";
    QTest::newRow("promotion race") << "8/PPPk4/8/8/8/8/4Kppp/8 w - -";
}

// The engines play a game against themselves, each keeping its tables from one search to
// the next, as the board's engine does: the previous line carries over into the next search.
void TestEngineReference::gamesMatch()
{
    QFETCH(QString, fen);
    EnginePosition position = Fen(fen.toLatin1().constData());
    TChessEngine engine;
    auto plain = std::make_unique<TReferenceEngine>();
    for (int move = 0; move < 12; ++move) {
        const int depth = 2 + move % 3;
        const auto trace = SearchTrace(engine, position, depth);
        QCOMPARE(trace, SearchTrace(*plain, position, depth));
        engine.LoadPosition(position);
        if (!engine.PlayMove(engine.BestMove()))
            break; // the game is over
        position = engine.Position();
    }
}

// Random games from several starts: at every position the two generators, the check test,
// the evaluation and the move routine agree.
void TestEngineReference::randomPositionsMatch()
{
    const char* const starts[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -",
        "8/PPPk4/8/8/8/8/4Kppp/8 w - -",
        "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6",
    };
    std::mt19937 random(20240601);
    int positions = 0;
    for (const char* start : starts) {
        for (int game = 0; game < 6; ++game) {
            TChessEngine engine;
            auto plain = std::make_unique<TReferenceEngine>();
            EnginePosition position = Fen(start);
            for (int ply = 0; ply < 60; ++ply) {
                ++positions;
                engine.LoadPosition(position);
                plain->LoadPosition(
                    position.placement, position.whiteToMove, position.castling, position.enPassant);
                const TEngineProbe probe(engine);
                TEngineCore& core = probe.Core();
                QCOMPARE(BoardOf(core), BoardOf(*plain));

                core.GenerateMoves();
                plain->GenerateMoves();
                QCOMPARE(StackOf(probe), StackOf(*plain));
                QCOMPARE(core.CountMoves(), core.EndOfMoves() - core.FirstMove());
                core.GenerateCaptures();
                plain->GenerateCaptures();
                QCOMPARE(StackOf(probe), StackOf(*plain));
                QCOMPARE(core.IsInCheck(Light), plain->IsInCheck(0));
                QCOMPARE(core.IsInCheck(Dark), plain->IsInCheck(1));
                core.PrepareTables();
                plain->PrepareTables();
                QCOMPARE(core.Evaluate(), plain->Evaluate());

                // Every move, made and taken back, in both engines; what the fast engine
                // foresees of it is what making it gives.
                core.GenerateMoves();
                plain->GenerateMoves();
                const TEngineCore::TCheckInfo check = core.CheckInfo();
                QVERIFY(core.Foreseeable());
                for (int i = core.FirstMove(); i < core.EndOfMoves(); ++i) {
                    const TMove m = core.MoveAt(i);
                    int ownScore = TEngineCore::UnknownScore, childScore = 0;
                    const TEngineCore::TForecast forecast = core.Forecast(m, check, ownScore, childScore);
                    const bool special = IsSpecialMove(m);
                    const bool legal = core.MakeMove(m);
                    QCOMPARE(legal, plain->MakeMove(plain->FMoves[i].move));
                    if (special) {
                        QCOMPARE(forecast, TEngineCore::Unforeseen);
                    } else {
                        QCOMPARE(forecast == TEngineCore::Refused, !legal);
                        // Unforeseen only when the move gives check.
                        if (legal)
                            QCOMPARE(forecast == TEngineCore::Unforeseen, core.IsInCheck(core.SideToMove()));
                    }
                    if (forecast == TEngineCore::Foreseen)
                        QCOMPARE(childScore, core.Evaluate());
                    if (!legal)
                        continue;
                    QCOMPARE(BoardOf(core), BoardOf(*plain));
                    QCOMPARE(core.Evaluate(), plain->Evaluate());
                    core.UnmakeMove();
                    plain->UnmakeMove();
                }
                QCOMPARE(BoardOf(core), BoardOf(*plain));
                QCOMPARE(engine.Perft(2), plain->Perft(2));

                const std::vector<EngineMove> legal = engine.LegalMoves();
                if (legal.empty())
                    break;
                engine.LoadPosition(position);
                QVERIFY(engine.PlayMove(legal[random() % legal.size()]));
                position = engine.Position();
            }
        }
    }
    QVERIFY(positions > 500);
}

// In check the search tries only the moves that may answer the check, in the order the
// picking would reach them, from the whole list or from the answers alone. On random
// positions in check, with history scores full of ties and now and then a boosted move, that
// order of the accepted moves is the picking's, and the count of the moves the generator's.
void TestEngineReference::evasionOrderMatchesPicking()
{
    std::mt19937 random(7);
    const char* const starts[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
        "8/PPPk4/8/8/8/8/4Kppp/8 w - -",
        "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6",
        "4k3/8/8/8/8/8/8/K3K3 w - -",
    };
    int positions = 0, answered = 0;
    for (const char* start : starts) {
        for (int game = 0; game < 8; ++game) {
            TChessEngine engine;
            const TEngineProbe probe(engine);
            TEngineCore& core = probe.Core();
            EnginePosition position = Fen(start);
            for (int ply = 0; ply < 80; ++ply) {
                engine.LoadPosition(position);
                const std::vector<EngineMove> legal = engine.LegalMoves();
                if (legal.empty())
                    break;
                for (const EngineMove& move : legal) {
                    // Every position in check one move away.
                    engine.LoadPosition(position);
                    QVERIFY(engine.PlayMove(move));
                    const TEngineCore::TCheckInfo check = core.CheckInfo();
                    if (!check.inCheck)
                        continue;
                    ++positions;
                    // Sparse small scores give many ties, wide ones few.
                    const bool sparse = random() % 2 == 0;
                    for (int from = 0; from < 64; ++from)
                        for (int to = 0; to < 64; ++to)
                            probe.History(from, to)
                                = sparse ? (random() % 4 == 0 ? int(random() % 3) : 0) : int(random() % 5000);
                    probe.SetPly(0, int(random() % 8));
                    int order[TEngineCore::MaxEvasions];
                    const int answers = core.GenerateMovesInCheck(check, order);
                    const int first = core.FirstMove(), end = core.EndOfMoves();
                    const bool boosted = random() % 4 == 0;
                    if (boosted)
                        probe.Score(first + int(random() % unsigned(end - first))) += 10000000;
                    std::vector<TMove> moves;
                    std::vector<std::int32_t> scores;
                    for (int i = first; i < end; ++i) {
                        moves.push_back(core.MoveAt(i));
                        scores.push_back(probe.Score(i));
                    }
                    auto accepted = [&core, &check](TMove m) {
                        if (!core.MakeMoveFor(m, &check))
                            return false;
                        core.UnmakeMove();
                        return true;
                    };
                    // The picking: the first entry scoring above every one before it (from -1)
                    // comes to the front.
                    std::vector<std::string> picked;
                    std::vector<TMove> list = moves;
                    for (std::size_t i = 0; i < list.size(); ++i) {
                        std::size_t best = i;
                        std::int32_t bestScore = -1;
                        for (std::size_t j = i; j < list.size(); ++j)
                            if (scores[j] > bestScore) {
                                bestScore = scores[j];
                                best = j;
                            }
                        std::swap(list[i], list[best]);
                        std::swap(scores[i], scores[best]);
                        if (accepted(list[i]))
                            picked.push_back(MoveText(list[i]));
                    }
                    // Every accepted move must have been noted.
                    QVERIFY(answers >= 0);
                    auto acceptedInOrder = [&](int count) {
                        std::vector<std::string> fast;
                        for (int k = 0; k < count; ++k)
                            if (accepted(core.MoveAt(order[k])))
                                fast.push_back(MoveText(core.MoveAt(order[k])));
                        return fast;
                    };
                    // History scores are never below 0 here, so the order is always found.
                    const int count = core.OrderEvasions(order, answers);
                    QCOMPARE(count, answers);
                    QCOMPARE(acceptedInOrder(count), picked);
                    // Without the boost, the answers alone, when they score differently.
                    if (boosted || !core.Foreseeable())
                        continue;
                    // Ties kept: the answers in front of the first tie come first in the
                    // picking's order too, and the whole list settles the rest.
                    TEngineCore::TAnswerOrder lazy;
                    lazy.count = core.CountMovesInCheck(check, order, &lazy.safeSteps, &lazy.settled);
                    if (lazy.count != TEngineCore::PickEveryMove) {
                        lazy.state = TEngineCore::TAnswerState::Ordered;
                        QCOMPARE(core.EndOfMoves(), end);
                        QVERIFY(lazy.settled >= 0 && lazy.settled <= lazy.count);
                        const std::vector<std::string> front = acceptedInOrder(lazy.settled);
                        QCOMPARE(
                            front, std::vector<std::string>(picked.begin(), picked.begin() + front.size()));
                        if (lazy.settled < lazy.count) {
                            const int done = lazy.settled;
                            QCOMPARE(core.SettleAnswers(check, order, done, lazy), done);
                            QCOMPARE(core.EndOfMoves(), end);
                            QCOMPARE(acceptedInOrder(lazy.count), picked);
                        }
                    }
                    const int counted = core.CountMovesInCheck(check, order);
                    if (counted == TEngineCore::PickEveryMove)
                        continue;
                    ++answered;
                    QCOMPARE(core.EndOfMoves(), end);
                    QCOMPARE(acceptedInOrder(counted), picked);
                }
                engine.LoadPosition(position);
                QVERIFY(engine.PlayMove(legal[random() % legal.size()]));
                position = engine.Position();
            }
        }
    }
    QVERIFY(positions > 1000);
    QVERIFY(answered > positions / 4);
}

// A node with no room left for another ply, or whose moves would not fit on the move stack,
// is a leaf that returns the static evaluation, in both engines.
void TestEngineReference::cutShortLinesMatch()
{
    const EnginePosition position = Fen("r1b1k2r/ppppqppp/2n2n2/2b1p3/2B1P3/2N2N2/PPPPQPPP/R1B1K2R w KQkq -");
    TChessEngine engine;
    const TEngineProbe probe(engine);
    TEngineCore& core = probe.Core();
    auto plain = std::make_unique<TReferenceEngine>();
    engine.LoadPosition(position);
    plain->LoadPosition(position.placement, position.whiteToMove, position.castling, position.enPassant);
    core.PrepareTables();
    plain->PrepareTables();
    const int atRoot = core.Evaluate();
    QCOMPARE(plain->Evaluate(), atRoot);

    // No room for another ply; no room for the twenty-odd moves; room for the few captures.
    struct Case
    {
        int ply, firstMove;
        bool leaf;
    };
    for (Case c :
        {Case {63, 0, true}, Case {10, 4090, true}, Case {62, 4090, true}, Case {20, 4080, false}}) {
        probe.SetPly(c.ply, c.firstMove);
        plain->FPly = c.ply;
        plain->FPlyFirst[c.ply] = c.firstMove;
        const int fast = core.AlphaBeta(-10000, 10000, 3);
        QCOMPARE(plain->AlphaBeta(-10000, 10000, 3), fast);
        if (c.leaf)
            QCOMPARE(fast, atRoot);
        QCOMPARE(core.Quiescence(-10000, 10000), plain->Quiescence(-10000, 10000));
        QCOMPARE(core.Ply(), c.ply);
    }
}

QTEST_GUILESS_MAIN(TestEngineReference)
#include "test_engine_reference.moc"
