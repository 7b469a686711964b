// Times the reader on hostile shapes of one game: a move text made mostly of comments and
// nested variations, and a game of very many distinct tags. Both must take time in
// proportion to their size.
//
//   dorvalex_mesurer_annotations [MO]      (default 12 MB of annotation text)
#include "ChessGame.h"
#include "CoupCharge.h"
#include "ErreurFichier.h"
#include "Pgn.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

using namespace dorvalex;

namespace {

double Secondes(const QElapsedTimer& chrono)
{
    return static_cast<double>(chrono.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const int mo = QCoreApplication::arguments().value(1, QStringLiteral("12")).toInt();
    try {
        // Comments full of move-like words, variations three deep, between real moves.
        const QByteArray motif = "{Qh5 Nf3 [%clk 0:04:58] un commentaire assez long} (1... d5 {c} (1... Nf6 "
                                 "2. c4 (2. Nf3)) 2. exd5) $1 ";
        QByteArray texte = "[Event \"Annotations\"]\n\n1. e4 e5 ";
        while (texte.size() < static_cast<qsizetype>(mo) * 1024 * 1024)
            texte += motif;
        texte += "2. Nf3 *\n";
        QElapsedTimer chrono;
        chrono.start();
        TPGN pgn;
        pgn.LireDonnees(texte);
        const double lecture = Secondes(chrono);
        chrono.restart();
        TChessGame plateau;
        AnalyserEtRejouer(plateau, pgn, 0, 0);
        const double analyse = Secondes(chrono);
        std::printf(
            "annotations      %.1f Mo : lecture %.3f s, analyse et rejeu %.3f s (%zu variantes, %d coups)\n",
            static_cast<double>(texte.size()) / (1024.0 * 1024.0), lecture, analyse,
            pgn.Partie(0).Ligne().Coups.at(1).Variantes.size(), pgn.Partie(0).NombreCoups());

        // 320,000 distinct tags (about 4.4 MB).
        QByteArray balises;
        for (int i = 0; i < 320000; ++i)
            balises += "[B" + QByteArray::number(i) + " \"v\"]\n";
        balises += "\n1. e4 *\n";
        chrono.restart();
        TPGN autre;
        autre.LireDonnees(balises);
        std::printf("balises          %.1f Mo : lecture %.3f s (%d balises gardées)\n",
            static_cast<double>(balises.size()) / (1024.0 * 1024.0), Secondes(chrono),
            autre.Partie(0).Headers.Count());
    } catch (const TErreurFichier& erreur) {
        std::fprintf(stderr, "%s\n", erreur.Message().toUtf8().constData());
        return 1;
    }
    return 0;
}
