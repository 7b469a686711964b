#pragma once

#include "UciSession.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace dorvalex::engine {

// Keeps reading the protocol while the session is busy. The session runs its commands one
// after the other on a thread of their own, and "position", "go" or "ucinewgame" sent during
// a search wait there for the search's end; meanwhile the reading thread answers "isready"
// at once, and "stop" and "quit" end the running search at once before they take their turn.
// The commands queued before a "stop" or "quit" still run, in order, but any search they
// start ends at once. The end of input is "quit".
class TUciReader
{
public:
    explicit TUciReader(TUciSession& session);
    ~TUciReader(); // as Finish()
    TUciReader(const TUciReader&) = delete;
    TUciReader& operator=(const TUciReader&) = delete;

    // One line as read; false once "quit" was read (later lines are ignored).
    bool Receive(std::string line);
    // The end of input, as "quit": returns once the session has done its last command.
    void Finish();

private:
    void RunCommands();

    TUciSession& FSession;
    std::mutex FMutex;
    std::condition_variable FQueued;
    std::deque<std::string> FLines;
    bool FQuit = false;
    int FStopsQueued = 0; // "stop" and "quit" lines waiting in FLines
    std::thread FCommands;
};

} // namespace dorvalex::engine
