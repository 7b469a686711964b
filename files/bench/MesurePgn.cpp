// Times the reader on one file as the games list uses it: reading and splitting with tags,
// then the ten tag columns of every game, then parsing and replaying one picked game.
//
//   dorvalex_mesurer_pgn FICHIER [LANGUE]
#include "ChessGame.h"
#include "CoupCharge.h"
#include "ErreurFichier.h"
#include "Pgn.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

using namespace dorvalex;

// Runs three timings in sequence on one loaded TPGN. Returns 2 when the file argument is missing,
// 1 when a file error is thrown and 0 otherwise.
int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) {
        std::fputs("Usage : dorvalex_mesurer_pgn FICHIER [LANGUE]\n", stderr);
        return 2;
    }
    const QString& nom = arguments.at(1);
    // Taken before the clock starts, so the size lookup isn't part of the reading time.
    const double mo = static_cast<double>(QFileInfo(nom).size()) / (1024.0 * 1024.0);
    try {
        TPGN pgn;
        QElapsedTimer chrono;
        chrono.start();
        pgn.LireFichier(nom);
        const double lecture = static_cast<double>(chrono.nsecsElapsed()) / 1e9;

        chrono.restart();
        // Adding up the lengths makes the loop use the tag values it fetches; the total is printed
        // with the time.
        qsizetype caracteres = 0;
        for (int i = 0; i < pgn.NombreParties(); ++i) {
            const THeaders& b = pgn.Partie(i).Headers;
            for (const QString& v : {b.Event(), b.Site(), b.Date(), b.Round(), b.White(), b.Black(),
                     b.Result(), b.WhiteElo(), b.BlackElo(), b.ECO()})
                caracteres += v.size();
        }
        const double colonnes = static_cast<double>(chrono.nsecsElapsed()) / 1e9;

        // The middle game, counted from 0: of 5 games, number 2.
        const int choisie = pgn.NombreParties() / 2;
        chrono.restart();
        // LANGUE is a numeric index here, not a code such as "fr": text that isn't a number
        // converts to 0, which is also the default.
        pgn.AnalyserCoups(choisie, arguments.value(2, QStringLiteral("0")).toInt());
        TChessGame plateau;
        RejouerPartie(plateau, pgn.Partie(choisie));
        // Dividing by 1e6 gives milliseconds, where the two timings above are in seconds.
        const double unePartie = static_cast<double>(chrono.nsecsElapsed()) / 1e6;

        std::printf("fichier          %.1f Mo, %d parties\n", mo, pgn.NombreParties());
        std::printf("lecture          %.3f s  (%.0f Mo/s, %.0f parties/s)\n", lecture, mo / lecture,
            pgn.NombreParties() / lecture);
        std::printf(
            "dix colonnes     %.3f s  (%lld caractères)\n", colonnes, static_cast<long long>(caracteres));
        std::printf("partie n° %d     %.2f ms pour analyser et rejouer %d coups\n", choisie, unePartie,
            pgn.Partie(choisie).NombreCoups());
    } catch (const TErreurFichier& erreur) {
        std::fprintf(stderr, "%s\n", erreur.Message().toUtf8().constData());
        return 1;
    }
    return 0;
}
