#include "ChessThread.h"

#include <QMetaObject>

namespace dorvalex {

TChessThread::TChessThread(
    std::unique_ptr<TEngineSearch> search, MoveFoundHandler onMoveFound, DepthHandler onDepth)
    : FSearch(std::move(search))
    , FOnMoveFound(std::move(onMoveFound))
    , FOnDepth(std::move(onDepth))
{
    FThread = std::thread([this] { Run(); });
}

TChessThread::~TChessThread()
{
    {
        std::lock_guard<std::mutex> lock(FMutex);
        FTerminate = true;
        FPending.reset();
        FCurrentTicket = 0;
        if (FSearching)
            FSearch->RequestStop();
        FAwaitingDelivery = false;
    }
    FChanged.notify_all();
    FThread.join();
    FThinking = false;
    // A hand-over the engine had already posted dies with this object (Qt drops the
    // posted calls of a destroyed receiver), so nothing reaches a freed board.
}

void TChessThread::Start(const Job& job)
{
    {
        std::lock_guard<std::mutex> lock(FMutex);
        if (FTerminate)
            return;
        if (FPending && FPending->SamePosition(job))
            return;
        const bool runningSame = !FPending && FCurrentTicket != 0 && FCurrent && FCurrent->SamePosition(job)
            && (FSearching || (FAwaitingDelivery && !FInDelivery));
        if (runningSame)
            return;
        // Whatever runs now was for another position: it delivers nothing.
        if (FSearching)
            FSearch->RequestStop();
        if (FAwaitingDelivery && !FInDelivery)
            FAwaitingDelivery = false;
        FCurrentTicket = 0;
        FPending = job;
        FPendingTicket = ++FNextTicket;
        FThinking = true;
    }
    FChanged.notify_all();
}

void TChessThread::Stop()
{
    std::unique_lock<std::mutex> lock(FMutex);
    FPending.reset();
    FCurrentTicket = 0;
    if (FSearching)
        FSearch->RequestStop();
    if (FAwaitingDelivery && !FInDelivery)
        FAwaitingDelivery = false;
    FChanged.notify_all();
    // Inside the hand-over the engine thread is waiting for us: it is parked already, and
    // waiting for it here would never end.
    if (!FInDelivery)
        FChanged.wait(lock, [this] { return FTerminate || (!FSearching && !FAwaitingDelivery); });
    FThinking = false;
}

void TChessThread::PlayNow()
{
    std::lock_guard<std::mutex> lock(FMutex);
    if (FPending) {
        FPlayNowTicket = FPendingTicket; // stopped as soon as it starts
    } else if (FSearching && FCurrentTicket != 0) {
        FPlayNowTicket = FCurrentTicket;
        FSearch->RequestStop();
    }
}

void TChessThread::SetPriority(TThreadPriority priority)
{
    // Before the thread knows its id, it applies the stored priority itself as it starts.
    FPriority = priority;
    ApplyThreadPriority(FNativeId.load(), priority);
}

void TChessThread::Run()
{
    FNativeId = CurrentNativeThreadId();
    ApplyThreadPriority(FNativeId.load(), FPriority.load());
    std::unique_lock<std::mutex> lock(FMutex);
    for (;;) {
        FChanged.wait(lock, [this] { return FTerminate || FPending.has_value(); });
        if (FTerminate)
            break;

        // Take the job and prepare the search under the lock, so that a stop requested
        // from now on cannot be wiped out by ClearStop.
        const Job job = *FPending;
        const std::uint64_t ticket = FPendingTicket;
        FPending.reset();
        FCurrent = job;
        FCurrentTicket = ticket;
        FSearching = true;
        FSearch->LoadPosition(job.placement, job.whiteToMove, job.castlingBits, job.enPassant);
        FSearch->RestrictRootMoves(job.rootMoves);
        FSearch->SetGameHistory(job.history);
        FSearch->SetMoveTime(job.moveTime);
        FSearch->ClearStop();
        if (FPlayNowTicket == ticket)
            FSearch->RequestStop();
        lock.unlock();

        TEngineSearch::Move move = job.onlyMove;
        if (move.from == 0) {
            FPriority = job.priority;
            ApplyThreadPriority(FNativeId.load(), job.priority);
            ++FSearchCount;
            if (FOnDepth)
                FSearch->SetDepthCallback([this, ticket](int depth) {
                    QMetaObject::invokeMethod(
                        this, [this, ticket, depth] { ReportDepth(ticket, depth); }, Qt::QueuedConnection);
                });
            FSearch->Think(job.searchDepth);
            FSearch->SetDepthCallback({});
        }

        lock.lock();
        if (move.from == 0) {
            // Hurried, the search plays what it has; a search cancelled meanwhile delivers
            // nothing anyway.
            move = FPlayNowTicket == ticket ? FSearch->BestCompletedMove() : FSearch->BestMove();
        }
        FSearching = false;
        if (FTerminate)
            break;
        if (FCurrentTicket == ticket) {
            FAwaitingDelivery = true;
            FFoundMove = move;
            lock.unlock();
            // The move itself stays here, under the lock: the call only says it is ready.
            QMetaObject::invokeMethod(this, &TChessThread::Deliver, Qt::QueuedConnection);
            lock.lock();
            FChanged.wait(lock, [this] { return FTerminate || !FAwaitingDelivery; });
            if (FTerminate)
                break;
        }
        if (FCurrentTicket == ticket)
            FCurrentTicket = 0;
        FChanged.notify_all();
    }
    FSearching = false;
    FAwaitingDelivery = false;
    FChanged.notify_all();
}

void TChessThread::ReportDepth(std::uint64_t ticket, int depth)
{
    Job job;
    {
        std::lock_guard<std::mutex> lock(FMutex);
        if (ticket != FCurrentTicket || !FCurrent || FInDelivery)
            return; // cancelled, superseded or being played: the report is stale
        job = *FCurrent;
    }
    FOnDepth(job, depth);
}

void TChessThread::Deliver()
{
    Job job;
    TEngineSearch::Move move;
    {
        std::lock_guard<std::mutex> lock(FMutex);
        if (FInDelivery || !FAwaitingDelivery || FCurrentTicket == 0 || !FCurrent)
            return; // cancelled meanwhile, or already delivered
        FInDelivery = true;
        job = *FCurrent;
        move = FFoundMove;
    }
    FThinking = false;
    FOnMoveFound(job, move);
    {
        std::lock_guard<std::mutex> lock(FMutex);
        FInDelivery = false;
        FAwaitingDelivery = false;
    }
    FChanged.notify_all();
}

} // namespace dorvalex
