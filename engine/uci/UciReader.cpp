#include "UciReader.h"

#include <sstream>

namespace dorvalex::engine {

namespace {

std::string CommandOf(const std::string& line)
{
    std::istringstream in(line);
    std::string command;
    in >> command;
    return command;
}

} // namespace

TUciReader::TUciReader(TUciSession& session)
    : FSession(session)
    , FCommands([this] { RunCommands(); })
{ }

TUciReader::~TUciReader()
{
    Finish();
}

bool TUciReader::Receive(std::string line)
{
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    const std::string command = CommandOf(line);
    if (command == "isready") {
        // Answered now, even while the session waits for a search: the protocol asks it.
        std::lock_guard<std::mutex> lock(FMutex);
        if (!FQuit)
            FSession.Execute(line);
        return !FQuit;
    }
    {
        std::lock_guard<std::mutex> lock(FMutex);
        if (FQuit)
            return false;
        if (command == "quit")
            FQuit = true;
        if (command == "stop" || command == "quit") {
            ++FStopsQueued;
            FSession.Interrupt();
        }
        FLines.push_back(std::move(line));
    }
    FQueued.notify_one();
    return command != "quit";
}

void TUciReader::Finish()
{
    Receive("quit");
    if (FCommands.joinable())
        FCommands.join();
}

void TUciReader::RunCommands()
{
    for (;;) {
        std::string line;
        {
            std::unique_lock<std::mutex> lock(FMutex);
            FQueued.wait(lock, [this] { return !FLines.empty(); });
            line = std::move(FLines.front());
            FLines.pop_front();
            const std::string command = CommandOf(line);
            if (command == "stop" || command == "quit")
                --FStopsQueued;
        }
        if (!FSession.Execute(line))
            return;
        // What was queued before a "stop" or "quit" still runs in order, but a search it
        // starts ends at once: the stop was meant for it too.
        std::lock_guard<std::mutex> lock(FMutex);
        if (FStopsQueued > 0)
            FSession.Interrupt();
    }
}

} // namespace dorvalex::engine
