#include "ThreadPriority.h"

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace dorvalex {

#ifdef __linux__

void ApplyThreadPriority(long nativeThreadId, TThreadPriority priority)
{
    // Linux threads carry their own nice value; the normal scheduler ignores the static
    // priorities that the thread libraries offer.
    static constexpr int kNice[] = {19, 10, 5, 0, -5, -10, -15};
    if (nativeThreadId <= 0)
        return;
    const int nice = kNice[static_cast<int>(priority)];
    if (getpriority(PRIO_PROCESS, static_cast<id_t>(nativeThreadId)) == nice)
        return;
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(nativeThreadId), nice);
}

long CurrentNativeThreadId()
{
    return static_cast<long>(syscall(SYS_gettid));
}

#else

void ApplyThreadPriority(long, TThreadPriority) { }

long CurrentNativeThreadId()
{
    return 0;
}

#endif

} // namespace dorvalex
