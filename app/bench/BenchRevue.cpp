// Times "Analyser la partie" on one game without a window: every position searched at the
// dialog's default setting (the time per position, two engine processes), as the program does.
// Prints the time taken, the positions, and each side's marks.
//
//   dorvalex_bench_revue [FICHIER.pgn] [--moteur PROGRAMME] [--temps MS] [--processus N]
//
// FICHIER defaults to the 40-move game of the tests' data, the engine to Dorvalex's own.
#include "CoupCharge.h"
#include "EcriturePgn.h"
#include "Langue.h"
#include "Marques.h"
#include "PartieUci.h"
#include "Pgn.h"
#include "Revue.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

using namespace dorvalex;

// Replays the first game of a PGN file onto a chess game, turns it into a start position with UCI
// moves, and hands that to a TRevue. The review works through signals, so the event loop runs
// until one of them ends it. The evaluations it leaves are then turned into marks, which are
// printed beside the moves read back from the replayed game. The exit status is 1 for an
// unreadable file, no game, an empty engine path or a failed review.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser options;
    options.addPositionalArgument(QStringLiteral("fichier"), QStringLiteral("the game (its first one)"));
    const QCommandLineOption moteur(
        QStringLiteral("moteur"), QStringLiteral("engine program"), QStringLiteral("chemin"));
    // The defaults come from TRevue itself, so a change there reaches the bench too; they are
    // passed as text because option values are strings, parsed back with toInt below.
    const QCommandLineOption temps(QStringLiteral("temps"), QStringLiteral("ms per position"),
        QStringLiteral("ms"), QString::number(TRevue::TempsParDefautMs));
    const QCommandLineOption processus(QStringLiteral("processus"), QStringLiteral("engine processes"),
        QStringLiteral("n"), QString::number(TRevue::ProcessusParDefaut));
    options.addOptions({moteur, temps, processus});
    options.addHelpOption();
    // Ends the program by itself on --help or an unknown option, so the code below runs only with
    // options that were understood.
    options.process(app);

    const QString fichier
        = options.positionalArguments().value(0, QStringLiteral(DORVALEX_BENCH_DATA "/revue-40-coups.pgn"));
    QFile source(fichier);
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(fichier));
        return 1;
    }
    TPGN pgn;
    pgn.LireDonnees(source.readAll());
    if (pgn.NombreParties() < 1) {
        std::fprintf(stderr, "no game in %s\n", qPrintable(fichier));
        return 1;
    }
    TChessGame jeu;
    // The starting position comes from the headers, so it must be set before the moves are
    // replayed on it.
    PreparerDepart(jeu, pgn.Partie(0).Headers);
    AnalyserEtRejouer(jeu, pgn, 0, 0);
    const TPartieUci partie = PartieUciDuJeu(jeu);

    TRevue::TReglages reglages;
    reglages.Moteur.Nom = QStringLiteral("Dorvalex");
    // The build tree's engine: this program is not beside it.
    reglages.Moteur.Chemin
        = options.isSet(moteur) ? options.value(moteur) : QStringLiteral(DORVALEX_BENCH_MOTEUR);
    reglages.TempsParPositionMs = options.value(temps).toInt();
    reglages.Processus = options.value(processus).toInt();
    if (reglages.Moteur.Chemin.isEmpty()) {
        std::fprintf(stderr, "no engine found\n");
        return 1;
    }

    TRevue revue;
    QElapsedTimer chrono;
    int code = 0;
    // Connected before Lancer, so that a signal sent while the review is still starting is not
    // lost.
    QObject::connect(&revue, &TRevue::Terminee, &app, [&] { app.quit(); });
    QObject::connect(&revue, &TRevue::Erreur, &app, [&](const QString& message) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        code = 1;
        app.quit();
    });
    chrono.start();
    revue.Lancer(partie, reglages);
    // A review that ended or failed inside Lancer has already called quit, which does nothing
    // before the loop runs; entering exec then would wait for ever.
    if (revue.EnCours())
        app.exec();
    const double secondes = chrono.elapsed() / 1000.0;
    if (code != 0)
        return code;

    // The side to move at the start tells which player each evaluated half-move belongs to.
    const TRevuePartie resultat
        = TRevuePartie::DesEvaluations(revue.Evaluations(), partie.Depart.WhiteToMove);
    std::printf("engine %s, %d ms per position, %d processes\n", qPrintable(reglages.Moteur.Chemin),
        reglages.TempsParPositionMs, reglages.Processus);
    std::printf("%d half-moves, %d positions reviewed in %.1f s\n", static_cast<int>(partie.Coups.size()),
        revue.Total(), secondes);
    // The marked moves, with the evaluations around them.
    static const char* const kSymboles[] = {"", "?!", "?", "??"};
    // Half-move k lies between evaluations k and k + 1, so there must be one more evaluation than
    // half-moves.
    for (int k = 0; k < resultat.DemiCoups(); ++k) {
        const TMarque marque = resultat.Marques[static_cast<std::size_t>(k)];
        if (marque == TMarque::Aucune)
            continue;
        // Shifted by one when Black starts, so that an even number is always White's. From move 12
        // with Black to move, k = 0 gives demi 1 and "12...", then k = 1 gives demi 2 and "13.".
        const int demi = k + (partie.Depart.WhiteToMove ? 0 : 1);
        const int numero = partie.Depart.MoveNumber + demi / 2;
        const bool blanc = demi % 2 == 0;
        // The mark's numeric value indexes kSymboles, so the table must follow the order of
        // TMarque's values.
        std::printf("  %d%s %s%s  %s -> %s\n", numero, blanc ? "." : "...",
            qPrintable(NotationDuDemiCoup(jeu, numero, blanc, LangueAnglais())),
            kSymboles[static_cast<int>(marque)],
            qPrintable(TexteEvaluation(resultat.Evaluations[static_cast<std::size_t>(k)])),
            qPrintable(TexteEvaluation(resultat.Evaluations[static_cast<std::size_t>(k) + 1])));
    }
    for (const bool blancs : {true, false}) {
        const TBilanJoueur bilan = resultat.Bilan(blancs);
        std::printf("%s: %d moves, %d inaccuracies, %d mistakes, %d blunders, average loss %.1f %%\n",
            blancs ? "White" : "Black", bilan.Coups, bilan.Imprecisions, bilan.Erreurs, bilan.Gaffes,
            bilan.PerteMoyenne);
    }
    return 0;
}
