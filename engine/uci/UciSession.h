#pragma once

#include "ChessEngine.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

namespace dorvalex::engine {

// The UCI text protocol around one engine: commands come in one line at a time, answers go
// to the output stream. A search runs on a worker thread so that "stop", "isready" and
// "quit" are answered while it thinks.
class TUciSession
{
public:
    static constexpr int DefaultLevel = 3;

    explicit TUciSession(std::ostream& out);
    ~TUciSession();
    TUciSession(const TUciSession&) = delete;
    TUciSession& operator=(const TUciSession&) = delete;

    // Handles one command line; returns false after "quit".
    bool Execute(const std::string& line);
    // Waits until a running search has printed its best move; an infinite one is stopped.
    // "position", "go", "ucinewgame" and "bench" wait so, as the protocol expects.
    void WaitForSearch();

private:
    void Uci();
    void SetOption(const std::string& arguments);
    void NewGame();
    void SetPosition(const std::string& arguments);
    void Go(const std::string& arguments);
    void Perft(int depth);
    void CountLeaves(int depth);
    void Bench(const std::string& arguments);
    void StopSearch();
    void Search(int depth, bool infinite);
    void ReportIteration(const SearchInfo& info);
    void Say(const std::string& line);

    std::ostream& FOut;
    std::mutex FOutMutex;
    std::unique_ptr<TChessEngine> FEngine;
    EnginePosition FPosition;
    int FLevel = DefaultLevel;

    std::thread FWorker;
    std::chrono::steady_clock::time_point FSearchStart;
    EngineMove FLastIterationMove;
    bool FHaveIteration = false;
    // "go infinite" holds its best move until "stop" or "quit".
    std::mutex FHoldMutex;
    std::condition_variable FHoldRelease;
    bool FReleased = false;
    bool FInfinite = false;
};

} // namespace dorvalex::engine
