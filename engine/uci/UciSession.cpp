/*
 * Carries out UCI commands on a chess engine and writes the answers. Execute() hands each line to
 * its command; "go" starts a worker thread for the search, and a clock thread when time is
 * limited, then returns. Commands that change the engine or the position first wait for the
 * worker, so the engine stays the same during a search. Interrupt() may come from another thread:
 * one mutex guards the engine's replacement, others the output, the flags between search and
 * clock, and the release of an answer held back.
 */
#include "UciSession.h"

#include "Bench.h"
#include "Notation.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

namespace dorvalex::engine {

namespace {

std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// Takes the text only when the whole of it is a number: "12x" uses two of three characters and
// fails, and an empty text makes stoll throw. On failure value keeps what it held, which Bench()
// relies on for its default depths. The clamp comes before the narrowing to int, so 5000000000
// becomes 1000000000.
bool ReadInt(const std::string& text, int& value)
{
    try {
        std::size_t used = 0;
        const long long parsed = std::stoll(text, &used);
        if (used != text.size())
            return false;
        value = int(std::clamp<long long>(parsed, -1000000000LL, 1000000000LL));
        return true;
    } catch (...) {
        return false;
    }
}

// Mate scores lie beyond 9000 on either side and count half-moves from 10000, while the protocol
// wants full moves: 9997 gives (10001 - 9997) / 2 = mate 2, and -9996 gives -4 / 2 = mate -2.
std::string ScoreText(int score)
{
    if (score > 9000)
        return "mate " + std::to_string((10001 - score) / 2);
    if (score < -9000)
        return "mate " + std::to_string(-(10000 + score) / 2);
    return "cp " + std::to_string(score);
}

} // namespace

TUciSession::TUciSession(std::ostream& out)
    : FOut(out)
    , FEngine(std::make_unique<TChessEngine>())
    , FPosition(StartPosition())
{
    FBook.Open(InstalledBookPath());
}

// The threads use this object, and destroying a std::thread that is still joinable ends the
// program, so both must be joined first.
TUciSession::~TUciSession()
{
    StopSearch();
}

// Called from the commands' thread, the worker and, for "isready", the reading thread; the lock
// keeps each line whole. The flush matters because an interface on the other end of a pipe waits
// for the line.
void TUciSession::Say(const std::string& line)
{
    std::lock_guard<std::mutex> lock(FOutMutex);
    FOut << line << '\n';
    FOut.flush();
}

// Returns false for "quit" alone, once the search has been stopped and joined. A blank line does
// nothing. The "isready" branch touches only the output, so it can run on another thread during a
// search.
bool TUciSession::Execute(const std::string& line)
{
    std::istringstream in(line);
    std::string command;
    in >> command;
    std::string arguments;
    std::getline(in, arguments);

    if (command == "uci")
        Uci();
    else if (command == "isready")
        Say("readyok");
    else if (command == "setoption")
        SetOption(arguments);
    else if (command == "ucinewgame")
        NewGame();
    else if (command == "position")
        SetPosition(arguments);
    else if (command == "go")
        Go(arguments);
    else if (command == "stop")
        StopSearch();
    else if (command == "bench")
        Bench(arguments);
    else if (command == "quit") {
        StopSearch();
        return false;
    } else if (!command.empty())
        Say("info string unknown command: " + command);
    return true;
}

void TUciSession::Uci()
{
    Say("id name Dorvalex");
    Say("id author the Dorvalex developers");
    Say("option name Level type spin default " + std::to_string(DefaultLevel) + " min "
        + std::to_string(TChessEngine::DebutantLevel) + " max " + std::to_string(TChessEngine::MasterLevel));
    Say("option name Hash type spin default " + std::to_string(TChessEngine::DefaultHashMegabytes)
        + " min 1 max " + std::to_string(TChessEngine::MaxHashMegabytes));
    Say("option name OwnBook type check default false");
    // "<empty>" is the protocol's way to write an empty string; SetOption() takes it back as no
    // book.
    Say("option name BookFile type string default "
        + (FBook.IsOpen() ? FBook.Path() : std::string("<empty>")));
    Say("uciok");
}

// Words after "name" and "value" are gathered until the other keyword comes, so "name Hash value
// 64" gives "Hash" and "64", and a name or path of several words is joined with single spaces.
void TUciSession::SetOption(const std::string& arguments)
{
    // setoption name <id> [value <x>]
    const std::vector<std::string> words = Words(arguments);
    std::string name, value;
    std::string* target = nullptr;
    for (const std::string& word : words) {
        if (word == "name")
            target = &name;
        else if (word == "value")
            target = &value;
        else if (target)
            *target += (target->empty() ? "" : " ") + word;
    }
    std::string lowered = name;
    // Option names are matched whatever their case. The unsigned char is needed because tolower is
    // undefined for negative values.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
        [](unsigned char c) { return char(std::tolower(c)); });
    int number = 0;
    if (lowered == "hash") {
        if (!ReadInt(value, number)) {
            Say("info string Hash needs a size in megabytes");
            return;
        }
        WaitForSearch();
        FEngine->SetHashSize(number);
        // The size is read back from the engine, not taken from the request, so that NewGame()
        // gives its new engine the size in force.
        FHashMegabytes = FEngine->HashSize();
    } else if (lowered == "ownbook") {
        FOwnBook = value == "true";
    } else if (lowered == "bookfile") {
        if (value.empty() || value == "<empty>")
            FBook.Close();
        else if (!FBook.Open(value))
            Say("info string no opening book in " + value);
    } else if (lowered != "level")
        Say("info string unknown option: " + name);
    else if (!ReadInt(value, number))
        Say("info string Level needs a number from -1 to 9");
    else
        FLevel = std::clamp(number, TChessEngine::DebutantLevel, TChessEngine::MasterLevel);
}

// Replaces the engine with a fresh one of the same hash size; level and book settings stay as they
// are.
void TUciSession::NewGame()
{
    WaitForSearch();
    auto engine = std::make_unique<TChessEngine>();
    engine->SetHashSize(FHashMegabytes);
    {
        // Interrupt() may be using FEngine on another thread. After the swap the old engine is
        // held by the local pointer and is destroyed when the function ends, out of Interrupt()'s
        // reach.
        std::lock_guard<std::mutex> lock(FEngineMutex);
        FEngine.swap(engine);
    }
    FPosition = StartPosition();
    FEngine->LoadPosition(FPosition);
}

// The position is read into a local first, so a bad FEN leaves both the engine and FPosition
// untouched. The moves are then played on the engine itself, which thus knows the line that led
// here.
void TUciSession::SetPosition(const std::string& arguments)
{
    WaitForSearch();
    const std::vector<std::string> words = Words(arguments);
    std::size_t next = 0;
    EnginePosition position;
    if (next < words.size() && words[next] == "startpos") {
        position = StartPosition();
        ++next;
    } else if (next < words.size() && words[next] == "fen") {
        std::string fen;
        for (++next; next < words.size() && words[next] != "moves"; ++next)
            fen += words[next] + " ";
        std::string error;
        if (!ParseFen(fen, position, &error) || !PossiblePosition(position, &error)) {
            Say("info string " + error + "; position unchanged");
            return;
        }
    } else {
        Say("info string position needs startpos or fen");
        return;
    }
    FEngine->LoadPosition(position);
    if (next < words.size() && words[next] == "moves") {
        for (++next; next < words.size(); ++next) {
            EngineMove move;
            if (!TextToMove(words[next], move) || !FEngine->PlayMove(move)) {
                Say("info string illegal move " + words[next] + ": the rest of the line is ignored");
                break;
            }
        }
    }
    // Taken from the engine so that the two agree even after an illegal move: "startpos moves e2e4
    // e2e4" stops at the second move and keeps the first.
    FPosition = FEngine->Position();
}

// Reads the limits, tries the book, then starts the search. The words are taken in order, so
// "infinite" after "depth 5" replaces that depth. Waiting first is required: assigning to a thread
// that is still joinable ends the program.
void TUciSession::Go(const std::string& arguments)
{
    WaitForSearch();
    const std::vector<std::string> words = Words(arguments);
    const bool master = FLevel >= TChessEngine::MasterLevel;
    // Débutant and Novice keep their own shallow search whatever depth is asked for.
    const bool graded = FLevel <= TChessEngine::NoviceLevel;
    int depth = master ? 0 : FLevel; // 0: "Maître" as deep as time allows
    bool infinite = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        int value = 0;
        if (words[i] == "perft") {
            if (i + 1 < words.size() && ReadInt(words[i + 1], value))
                Perft(value);
            else
                Say("info string go perft needs a depth");
            return;
        }
        if (words[i] == "depth" && !graded && i + 1 < words.size() && ReadInt(words[i + 1], value))
            depth = std::clamp(value, TChessEngine::MinDepth,
                master ? TChessEngine::MasterMaxDepth : TChessEngine::MaxDepth);
        if (words[i] == "infinite") {
            infinite = true;
            if (!graded)
                depth = master ? 0 : TChessEngine::MaxDepth;
        }
    }
    // An infinite search must not answer before "stop", so the book, which answers at once, is
    // passed over.
    if (!infinite && PlayBookMove())
        return;
    // The engine holds the position and the moves that led to it (for repetitions).
    FEngine->ClearStop();
    GoClock clock = GoClock::Parse(words);
    // "Maître" has no depth of its own: with neither clock nor depth it thinks a fixed time.
    if (master && depth == 0 && !infinite && clock.moveTime < 0
        && (FPosition.whiteToMove ? clock.whiteTime : clock.blackTime) < 0)
        clock.moveTime = MasterDefaultMoveTime;
    // With 60000 ms left, no increment and no movestogo, the share is 59970 / 32, so hard is 1874
    // and soft 937. An infinite search gets the default slice, which has no limit and so starts no
    // clock thread.
    FSlice = infinite ? TimeSlice {} : AllocateTime(clock, FPosition.whiteToMove);
    // A forced move costs no time on the clock.
    if (FSlice.Limited() && FEngine->LegalMoves().size() == 1)
        FEngine->RequestStop();
    {
        // Locked because Interrupt() can come at any moment. A stop that came before this reset is
        // lost here, but the reader calls Interrupt() again after this command while a "stop" or
        // "quit" is still queued.
        std::lock_guard<std::mutex> lock(FHoldMutex);
        FReleased = false;
    }
    // No thread of an earlier search is left, so these fields need no lock here; they must be set
    // before the new threads start, since those read them.
    FInfinite = infinite;
    FSearchOver = false;
    FIterationDone = false;
    FSearchStart = std::chrono::steady_clock::now();
    FWorker = std::thread([this, depth, infinite, master] { Search(depth, infinite, master); });
    if (FSlice.Limited()) {
        const auto deadline = FSearchStart + std::chrono::milliseconds(FSlice.hard);
        FClock = std::thread([this, deadline] { RunClock(deadline); });
    }
}

// Answers "go" from the book and returns true, or returns false with nothing said, and the caller
// searches.
bool TUciSession::PlayBookMove()
{
    if (!FOwnBook || !FBook.IsOpen())
        return false;
    // The engine holds the position already, with the moves that led to it.
    const std::vector<EngineMove> legal = FEngine->LegalMoves();
    std::vector<TOpeningBook::Entry> entries = FBook.Entries(FPosition);
    // A damaged book may hold moves the position does not allow: they are never played.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                      [&legal](const TOpeningBook::Entry& entry) {
                          return std::find(legal.begin(), legal.end(), entry.move) == legal.end();
                      }),
        entries.end());
    // The illegal entries are gone by now, so the chances are shared among the legal moves alone:
    // weights 30 and 10 give three to one.
    const std::optional<EngineMove> move = TOpeningBook::Pick(entries, FRandom());
    if (!move)
        return false;
    Say("info string book move");
    Say("bestmove " + MoveToText(*move));
    return true;
}

// Enforces the hard limit from its own thread in two waits: up to the deadline, then, if no
// iteration is complete yet, until the first one is. The end of the search ends either wait.
void TUciSession::RunClock(std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock<std::mutex> lock(FClockMutex);
    // A finished iteration also wakes this wait, but the condition looks only at FSearchOver, so
    // the clock goes back to sleep until the deadline.
    if (FClockChanged.wait_until(lock, deadline, [this] { return FSearchOver; }))
        return;
    // However short the clock, the first depth is finished: its move is worth more than a
    // move picked blind (it takes milliseconds).
    FClockChanged.wait(lock, [this] { return FSearchOver || FIterationDone; });
    if (!FSearchOver)
        FEngine->RequestStop();
}

// The worker thread's whole run: search, release the clock, choose the move, answer.
void TUciSession::Search(int depth, bool infinite, bool master)
{
    FEngine->SetIterationCallback([this](const SearchInfo& info) { ReportIteration(info); });
    if (master)
        FEngine->ThinkMaster(depth);
    else
        FEngine->Think(depth);
    FEngine->SetIterationCallback({});
    {
        // Set under the clock's mutex so that the change cannot fall between the clock's test of
        // the flag and its going to sleep, where the notice would be missed.
        std::lock_guard<std::mutex> lock(FClockMutex);
        FSearchOver = true;
    }
    FClockChanged.notify_all();

    const std::vector<EngineMove> legal = FEngine->LegalMoves();
    // A stopped search plays the best move of its last completed iteration.
    const EngineMove best = FEngine->StopRequested() ? FEngine->BestCompletedMove() : FEngine->BestMove();
    // The search may reach its last depth by itself, yet the protocol wants no answer to "go
    // infinite" before "stop"; Interrupt() sets FReleased.
    if (infinite) {
        std::unique_lock<std::mutex> lock(FHoldMutex);
        FHoldRelease.wait(lock, [this] { return FReleased; });
    }
    // "0000" is the protocol's null move, sent in mate or stalemate, or when the engine's move is
    // not among the legal ones.
    const bool none = legal.empty() || std::find(legal.begin(), legal.end(), best) == legal.end();
    Say("bestmove " + (none ? std::string("0000") : MoveToText(best)));
}

// Runs on the worker thread, called by the engine during the search. It prints the iteration, lets
// the clock know that a move is at hand, and asks for a stop past the soft limit: with soft at
// 937, an iteration that ends at 940 ms is the last.
void TUciSession::ReportIteration(const SearchInfo& info)
{
    const auto elapsed = std::chrono::steady_clock::now() - FSearchStart;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    const double seconds = std::chrono::duration<double>(elapsed).count();
    // Guards against a division by zero when no time has been measured.
    const std::uint64_t nps = seconds > 0 ? std::uint64_t(double(info.nodes) / seconds) : 0;
    std::string line = "info depth " + std::to_string(info.depth) + " score " + ScoreText(info.score)
        + " nodes " + std::to_string(info.nodes) + " nps " + std::to_string(nps) + " time "
        + std::to_string(ms) + " pv";
    for (int i = 0; i < info.pvLength; ++i)
        line += " " + MoveToText(info.pv[i]);
    Say(line);
    {
        std::lock_guard<std::mutex> lock(FClockMutex);
        FIterationDone = true;
    }
    FClockChanged.notify_all();
    // Past the soft limit the next iteration would not end in time: play this one's move.
    if (FSlice.Limited() && ms >= FSlice.soft)
        FEngine->RequestStop();
}

// With no worker there is nothing to stop, and a stray "stop" gets no answer. Otherwise this
// returns after the worker has written its last line.
void TUciSession::StopSearch()
{
    if (!FWorker.joinable())
        return;
    Interrupt();
    JoinSearch();
}

// Asks for the end without waiting for it, so another thread may call it. Both steps are needed:
// the worker may still be searching, or may have finished and be holding its answer.
void TUciSession::Interrupt()
{
    {
        // Keeps NewGame() from swapping the engine away during the call.
        std::lock_guard<std::mutex> lock(FEngineMutex);
        FEngine->RequestStop();
    }
    {
        std::lock_guard<std::mutex> lock(FHoldMutex);
        FReleased = true;
    }
    FHoldRelease.notify_all();
}

// Lets a search with an end of its own run to it and give its answer; commands that must not
// disturb the engine call this first.
void TUciSession::WaitForSearch()
{
    if (!FWorker.joinable())
        return;
    if (FInfinite) { // it would never end by itself
        StopSearch();
        return;
    }
    JoinSearch();
}

// Needs a joinable worker, which both callers check. The worker is joined first because it sets
// the flag that lets the clock thread return.
void TUciSession::JoinSearch()
{
    FWorker.join();
    if (FClock.joinable()) // the search is over: the clock returns at once
        FClock.join();
}

// Counted on the worker thread, like a search, so that "stop", "isready" and "quit" are
// answered meanwhile.
void TUciSession::Perft(int depth)
{
    FEngine->ClearStop();
    FEngine->LoadPosition(FPosition);
    // Left over from an earlier "go infinite", a true value would make WaitForSearch() stop the
    // count instead of waiting for it.
    FInfinite = false;
    // Go() has already joined the previous worker. The depth is brought into 1 to 63, so 0 counts
    // one ply.
    FWorker = std::thread([this, depth] { CountLeaves(std::clamp(depth, 1, 63)); });
}

void TUciSession::CountLeaves(int depth)
{
    const std::uint64_t total
        = FEngine->PerftDivide(depth, [this](const EngineMove& move, std::uint64_t count) {
              Say(MoveToText(move) + ": " + std::to_string(count));
          });
    // A stopped count has a total that means nothing, so it is not printed; the lines already
    // written for single moves stay.
    if (FEngine->StopRequested()) {
        Say("info string go perft stopped: the count is incomplete");
        return;
    }
    Say("");
    Say("Nodes searched: " + std::to_string(total));
    if (!FEngine->PerftComplete())
        Say("info string the move stack is too small for this depth: the count is short");
}

// "bench": the eight levels' search at its bench depth, then the "Maître" search at its own;
// "bench N": the levels' alone at depth N; "bench master [N]": the "Maître" search alone.
void TUciSession::Bench(const std::string& arguments)
{
    // The bench runs on the calling thread, not on the worker, so Execute() returns only when it
    // is done.
    WaitForSearch();
    const std::vector<std::string> words = Words(arguments);
    if (!words.empty() && words[0] == "master") {
        int depth = MasterBenchDepth;
        if (words.size() > 1 && ReadInt(words[1], depth))
            depth = std::clamp(depth, 1, TChessEngine::MasterMaxDepth);
        PrintBench(depth, true);
        return;
    }
    int depth = BenchDepth;
    if (!words.empty() && ReadInt(words[0], depth))
        depth = std::clamp(depth, TChessEngine::MinDepth, TChessEngine::MaxDepth);
    PrintBench(depth, false);
    // This tests for words, not for a readable depth: "bench x" runs the levels alone at
    // BenchDepth.
    if (words.empty()) {
        Say("");
        PrintBench(MasterBenchDepth, true);
    }
}

void TUciSession::PrintBench(int depth, bool master)
{
    const int count = int(BenchPositions().size());
    const auto perPosition = [this, count](const BenchEntry& entry) {
        char text[160];
        std::snprintf(text, sizeof text, "Position %2d/%d: %-6s score %6d nodes %10llu  ", entry.index, count,
            MoveToText(entry.bestMove).c_str(), entry.score, static_cast<unsigned long long>(entry.nodes));
        // The FEN is joined on outside the fixed buffer, so its length cannot cut the line short.
        Say(text + entry.fen);
    };
    const BenchResult result = master ? RunMasterBench(depth, perPosition) : RunBench(depth, perPosition);
    char text[64];
    Say("===========================");
    Say(master ? "Level           : 9 (Maitre)" : "Levels          : 1 to 8");
    Say("Depth           : " + std::to_string(depth));
    Say("Total time (ms) : " + std::to_string(std::uint64_t(result.seconds * 1000)));
    Say("Nodes searched  : " + std::to_string(result.nodes));
    Say("Nodes/second    : "
        + std::to_string(result.seconds > 0 ? std::uint64_t(double(result.nodes) / result.seconds) : 0));
    // Padded with zeros to eight hexadecimal digits: 255 prints as 000000ff.
    std::snprintf(text, sizeof text, "%08x", unsigned(result.signature));
    Say(std::string("Signature       : ") + text);
    Say(std::string(master ? "Bench level 9: " : "Bench: ") + text + " " + std::to_string(result.nodes));
}

} // namespace dorvalex::engine
