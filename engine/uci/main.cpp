// dorvalex-uci: the engine behind the UCI protocol, for other chess programs and for
// checking and measuring it from outside. "dorvalex-uci bench [depth]" runs the benchmark.
#include "UciReader.h"
#include "UciSession.h"

#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    // Reading a command must not flush the output: the search thread writes it, under the
    // session's lock, at the same time.
    std::cin.tie(nullptr);
    dorvalex::engine::TUciSession session(std::cout);
    if (argc > 1) {
        // Arguments form one command: "dorvalex-uci bench", "dorvalex-uci go perft 5".
        std::string line;
        for (int i = 1; i < argc; ++i)
            line += std::string(i > 1 ? " " : "") + argv[i];
        session.Execute(line);
        session.WaitForSearch();
        return 0;
    }
    // Input is read on this thread and the commands run on the reader's: a search never
    // keeps "isready", "stop" or "quit" waiting. The end of input is "quit".
    dorvalex::engine::TUciReader reader(session);
    std::string line;
    while (std::getline(std::cin, line))
        if (!reader.Receive(line))
            break;
    reader.Finish();
    return 0;
}
