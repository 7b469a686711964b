#pragma once

#include <string>
#include <vector>

namespace dorvalex::engine {

// What "go" says about time, in milliseconds; -1 where it says nothing.
struct GoClock
{
    int moveTime = -1;
    int whiteTime = -1;
    int blackTime = -1;
    int whiteIncrement = 0;
    int blackIncrement = 0;
    int movesToGo = 0; // 0: the rest of the game (sudden death)

    // Reads movetime, wtime, btime, winc, binc and movestogo from the words after "go";
    // other words, and these with no number after them, are passed over.
    static GoClock Parse(const std::vector<std::string>& words);
};

// How long one move may think. Past soft no new iteration starts; at hard the search stops
// and plays the best move of its last completed iteration. hard < 0: no limit.
struct TimeSlice
{
    int soft = -1;
    int hard = -1;

    bool Limited() const { return hard >= 0; }
};

// A fixed move time is used almost whole. A clock gives the move its share of the time left
// (over movestogo moves, or 30 when none is given, and two more kept in reserve) and most of
// the increment, never more than four fifths of what is left, so that the game is never lost
// on time.
TimeSlice AllocateTime(const GoClock& clock, bool whiteToMove);

} // namespace dorvalex::engine
