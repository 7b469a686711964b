#include "TimeAllocation.h"

#include <algorithm>
#include <cstdlib>

namespace dorvalex::engine {

namespace {

// Time lost between the interface's clock and ours: pipes, thread switches, the answer.
constexpr int Overhead = 30;
// Moves a sudden-death clock is shared over: many games are over by then, and the slices
// shrink with the time left, so the last moves still have some.
constexpr int DefaultMovesToGo = 30;

bool ReadMilliseconds(const std::string& text, int& value)
{
    char* end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0')
        return false;
    value = int(std::clamp<long long>(parsed, -1000000000LL, 1000000000LL));
    return true;
}

} // namespace

GoClock GoClock::Parse(const std::vector<std::string>& words)
{
    GoClock clock;
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        int* target = words[i] == "movetime" ? &clock.moveTime
            : words[i] == "wtime"            ? &clock.whiteTime
            : words[i] == "btime"            ? &clock.blackTime
            : words[i] == "winc"             ? &clock.whiteIncrement
            : words[i] == "binc"             ? &clock.blackIncrement
            : words[i] == "movestogo"        ? &clock.movesToGo
                                             : nullptr;
        int value = 0;
        if (target && ReadMilliseconds(words[i + 1], value)) {
            *target = value;
            ++i;
        }
    }
    return clock;
}

TimeSlice AllocateTime(const GoClock& clock, bool whiteToMove)
{
    if (clock.moveTime >= 0) {
        const int hard = std::max(1, clock.moveTime - std::min(Overhead, clock.moveTime / 4));
        return {hard, hard};
    }
    const int left = whiteToMove ? clock.whiteTime : clock.blackTime;
    if (left < 0)
        return {};
    const int increment = std::max(0, whiteToMove ? clock.whiteIncrement : clock.blackIncrement);
    const int movesToGo = clock.movesToGo > 0 ? std::min(clock.movesToGo, 50) : DefaultMovesToGo;
    const int available = std::max(0, left - Overhead);
    // A move uses about its whole slice (an iteration seldom ends just past the soft limit),
    // so the share is of two moves more than are to go: that much stays in reserve.
    const long long share = available / (movesToGo + 2) + increment * 3LL / 4;
    const int hard = std::max(1, int(std::min<long long>(share, available * 4LL / 5)));
    // An iteration takes a few times as long as the one before: one begun after half the
    // slice would rarely end within it.
    return {hard / 2, hard};
}

} // namespace dorvalex::engine
