#pragma once

#include "ChessEngine.h"
#include "OpeningBook.h"
#include "TimeAllocation.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <ostream>
#include <random>
#include <string>
#include <thread>

namespace dorvalex::engine {

// The UCI text protocol around one engine: commands come in one line at a time, answers go
// to the output stream. A search runs on a worker thread so that "stop", "isready" and
// "quit" are answered while it thinks. A clock or a move time given to "go" bounds the
// search; stopped, it plays the best move of its last completed iteration.
class TUciSession
{
public:
    static constexpr int DefaultLevel = 3;
    // "go" at "Maître" with neither a clock nor a depth thinks this long.
    static constexpr int MasterDefaultMoveTime = 5000;

    explicit TUciSession(std::ostream& out);
    ~TUciSession();
    TUciSession(const TUciSession&) = delete;
    TUciSession& operator=(const TUciSession&) = delete;

    // Handles one command line; returns false after "quit".
    bool Execute(const std::string& line);
    // From another thread than Execute's: asks the running search or count to end now, as
    // "stop" does, without waiting for it. The command that follows ("stop", "quit") waits.
    void Interrupt();
    // Waits until a running search has printed its best move; an infinite one is stopped.
    // "position", "go", "ucinewgame" and "bench" wait so, as the protocol expects.
    void WaitForSearch();

private:
    void Uci();
    void SetOption(const std::string& arguments);
    void NewGame();
    void SetPosition(const std::string& arguments);
    void Go(const std::string& arguments);
    bool PlayBookMove();
    void Perft(int depth);
    void CountLeaves(int depth);
    void Bench(const std::string& arguments);
    void PrintBench(int depth, bool master);
    void StopSearch();
    void JoinSearch();
    void Search(int depth, bool infinite, bool master);
    void MasterBench(int depth);
    void RunClock(std::chrono::steady_clock::time_point deadline);
    void ReportIteration(const SearchInfo& info);
    void Say(const std::string& line);

    std::ostream& FOut;
    std::mutex FOutMutex;
    // Held to replace the engine, and by Interrupt() to reach it from the reading thread.
    std::mutex FEngineMutex;
    std::unique_ptr<TChessEngine> FEngine;
    EnginePosition FPosition;
    int FLevel = DefaultLevel;
    int FHashMegabytes = TChessEngine::DefaultHashMegabytes;
    // "OwnBook": the first moves come from an opening book while the position is in it.
    TOpeningBook FBook;
    bool FOwnBook = false;
    std::mt19937_64 FRandom {std::random_device {}()};

    std::thread FWorker;
    std::chrono::steady_clock::time_point FSearchStart;
    TimeSlice FSlice; // of the running search
    // The clock of a timed search: it stops the search at the end of its slice, unless the
    // search is over first.
    std::thread FClock;
    std::mutex FClockMutex;
    std::condition_variable FClockChanged;
    bool FSearchOver = false;
    bool FIterationDone = false; // the first depth is finished: the clock may stop the search
    // "go infinite" holds its best move until "stop" or "quit".
    std::mutex FHoldMutex;
    std::condition_variable FHoldRelease;
    bool FReleased = false;
    bool FInfinite = false;
};

} // namespace dorvalex::engine
