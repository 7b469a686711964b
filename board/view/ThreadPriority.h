#pragma once

namespace dorvalex {

// Scheduling priority of a board's engine thread. The main window's board and every
// off-screen board use tpLower so that the interface stays responsive.
enum TThreadPriority
{
    tpIdle,
    tpLowest,
    tpLower,
    tpNormal,
    tpHigher,
    tpHighest,
    tpTimeCritical
};

// Applies a priority to the thread with the given native id (Linux thread id). Raising a
// priority above normal needs privileges the program usually lacks; a refusal is ignored.
void ApplyThreadPriority(long nativeThreadId, TThreadPriority priority);

// Native id of the calling thread, as ApplyThreadPriority expects it (0 where unknown).
long CurrentNativeThreadId();

} // namespace dorvalex
