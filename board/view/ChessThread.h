#pragma once

#include "EngineSearch.h"
#include "ThreadPriority.h"

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace dorvalex {

// The engine thread of one board. It sleeps on a condition variable until the board hands
// it a search (a copy of the position, taken on the GUI thread), runs the search, and hands
// the move back to the GUI thread, waiting there until the board has played it with all its
// events. The board can cancel a search or a pending hand-over at any time; a cancelled
// search delivers nothing. The board can also hurry a search: it then stops and hands over
// the best move of its last completed depth. Everything but the search itself happens on
// the GUI thread, in whose thread this object lives.
class TChessThread : public QObject
{
public:
    struct Job
    {
        std::string placement; // 64 letters, A8 first
        bool whiteToMove = true;
        unsigned castlingBits = 0;
        int enPassant = 0;
        int searchDepth = 1;
        TThreadPriority priority = tpNormal;
        // The root moves the search may choose from; empty for any.
        std::vector<TEngineSearch::Move> rootMoves;
        // The side's only legal move, when it has just one: handed over without a search.
        TEngineSearch::Move onlyMove;
        // The game's positions before this one, oldest first.
        std::vector<TEngineSearch::GamePosition> history;
        int moveTime = 0; // of a search with no depth of its own, ms

        bool SamePosition(const Job& o) const
        {
            return placement == o.placement && whiteToMove == o.whiteToMove && castlingBits == o.castlingBits
                && enPassant == o.enPassant && searchDepth == o.searchDepth && rootMoves == o.rootMoves;
        }
    };

    // Runs on the GUI thread with the job searched and the squares of the move found
    // (1..64, 0 for none).
    using MoveFoundHandler = std::function<void(const Job& job, const TEngineSearch::Move& move)>;
    // Runs on the GUI thread each time the running search has completed one more depth;
    // reports that arrive after the search was cancelled or its move handed over are dropped.
    using DepthHandler = std::function<void(const Job& job, int depth)>;

    TChessThread(
        std::unique_ptr<TEngineSearch> search, MoveFoundHandler onMoveFound, DepthHandler onDepth = {});
    // Stops any search, drops any pending hand-over and ends the thread.
    ~TChessThread() override;

    // GUI thread. Hands over a search; one still running for another position is cancelled.
    void Start(const Job& job);
    // GUI thread. Cancels the search and any pending hand-over and waits until the engine
    // is parked. Inside the engine's own hand-over it does not wait (the engine is waiting
    // for that very call) but still drops whatever the engine was about to do.
    void Stop();
    // GUI thread. The search under way (or about to start) stops and hands over at once the
    // best move of its last completed depth, or the first legal move when none completed.
    // Nothing happens when no search is due.
    void PlayNow();
    // GUI thread. A new priority for the running search.
    void SetPriority(TThreadPriority priority);

    // A search is due or running and its move not yet handed over.
    bool Thinking() const { return FThinking.load(); }
    // True while the GUI thread runs the engine's hand-over (onMoveFound).
    bool Delivering() const { return FInDelivery; }
    // Number of searches run so far; a sleeping engine does not add to it.
    int SearchCount() const { return FSearchCount.load(); }
    // Native id of the engine thread (for priorities and state checks).
    long NativeThreadId() const { return FNativeId.load(); }

private:
    void Run();
    void Deliver();
    void ReportDepth(std::uint64_t ticket, int depth);

    std::unique_ptr<TEngineSearch> FSearch;
    MoveFoundHandler FOnMoveFound;
    DepthHandler FOnDepth;

    std::mutex FMutex;
    std::condition_variable FChanged;
    std::optional<Job> FPending;
    std::optional<Job> FCurrent; // the job being searched or handed over
    std::uint64_t FPendingTicket = 0;
    std::uint64_t FCurrentTicket = 0; // 0 once the current job was cancelled
    std::uint64_t FNextTicket = 0;
    std::uint64_t FPlayNowTicket = 0; // the job to hurry
    bool FSearching = false;
    bool FAwaitingDelivery = false;
    TEngineSearch::Move FFoundMove;
    bool FTerminate = false;
    bool FInDelivery = false; // GUI thread only

    std::atomic<bool> FThinking {false};
    std::atomic<int> FSearchCount {0};
    std::atomic<long> FNativeId {0};
    std::atomic<TThreadPriority> FPriority {tpNormal};
    std::thread FThread;
};

} // namespace dorvalex
