// A scripted UCI engine for the client's tests. Its one argument (else FAUX_MODE) picks how it
// behaves:
//   bon             answers as an engine should (its move is e2e4 from the start, e7e5 after e2e4)
//   bavard          the same, after lines that are not UCI
//   plante-depart   dies before answering
//   plante-recherche dies on "go"
//   muet-uciok      never says "uciok"
//   muet-readyok    never says "readyok"
//   sourd-stop      never answers "stop"
//   sourd-quit      ignores "quit" (and the end of its input)
//   illegal         answers an illegal move
//   ligne-longue    answers "go" with an endless line
//   dechets         sends a flood of bytes without a line end
//   lent            answers as "bon", each move 400 ms after its "go"
//   elo             answers as "bon", and declares UCI_LimitStrength and UCI_Elo
// With FAUX_PID set, it writes its process id to that file; with FAUX_JOURNAL set, it appends
// every line it receives to that file.
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

void Dire(const std::string& ligne)
{
    std::cout << ligne << '\n' << std::flush;
}

void Dormir()
{
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

} // namespace

int main(int argc, char** argv)
{
    const char* modeEnvironnement = std::getenv("FAUX_MODE");
    const std::string mode = argc > 1 ? argv[1] : modeEnvironnement ? modeEnvironnement : "bon";
    if (const char* fichier = std::getenv("FAUX_PID"))
        std::ofstream(fichier) << getpid() << '\n';
    if (mode == "plante-depart")
        return 3;
    if (mode == "sourd-quit")
        std::signal(SIGTERM, SIG_IGN);
    if (mode == "dechets") {
        const std::string bloc(4096, '#');
        for (;;)
            std::cout << bloc << std::flush;
    }

    std::string position = "startpos";
    bool infinie = false;
    std::ofstream journal;
    if (const char* fichier = std::getenv("FAUX_JOURNAL"))
        journal.open(fichier, std::ios::app);
    std::string ligne;
    while (std::getline(std::cin, ligne)) {
        if (journal.is_open())
            journal << ligne << std::endl;
        if (ligne == "uci") {
            if (mode == "bavard")
                Dire("Factice 1.0 par personne\nbonjour\n\x01\x02 n'importe quoi");
            Dire("id name Factice");
            Dire("id author Personne");
            Dire("option name Hash type spin default 16 min 1 max 512");
            Dire("option name Ponder type check default false");
            Dire("option name Style type combo default Normal var Prudent var Normal var Risqué");
            Dire("option name Book File type string default <empty>");
            Dire("option name Clear Hash type button");
            if (mode == "elo") {
                Dire("option name UCI_LimitStrength type check default false");
                Dire("option name UCI_Elo type spin default 1320 min 1320 max 3190");
            }
            if (mode != "muet-uciok")
                Dire("uciok");
        } else if (ligne == "isready") {
            if (mode != "muet-readyok")
                Dire("readyok");
        } else if (ligne.rfind("position ", 0) == 0) {
            position = ligne.substr(9);
        } else if (ligne.rfind("go", 0) == 0) {
            if (mode == "plante-recherche")
                std::abort();
            if (mode == "ligne-longue") {
                std::cout << "info string ";
                for (;;)
                    std::cout << std::string(4096, 'x') << std::flush;
            }
            const bool debut = position == "startpos";
            Dire(std::string("info depth 1 score cp 12 nodes 20 nps 2000 pv ") + (debut ? "e2e4" : "e7e5"));
            Dire("info depth 2 score mate -3 pv e2e4 e7e5");
            infinie = ligne.find("infinite") != std::string::npos;
            if (mode == "lent")
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
            if (!infinie)
                Dire(mode == "illegal" ? "bestmove e2e5"
                        : debut        ? "bestmove e2e4 ponder e7e5"
                                       : "bestmove e7e5");
        } else if (ligne == "stop") {
            if (infinie && mode != "sourd-stop")
                Dire(position == "startpos" ? "bestmove e2e4" : "bestmove e7e5");
            infinie = false;
        } else if (ligne == "quit" && mode != "sourd-quit") {
            return 0;
        }
    }
    if (mode == "sourd-quit")
        Dormir();
    return 0;
}
