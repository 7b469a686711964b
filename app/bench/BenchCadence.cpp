// The program's own game flow playing itself on a clock, headless: a game session over the
// board widget and its engine thread, the computer on both sides, each game from one of a few
// short openings, then from an opening book when one is given (its random picks make the
// games differ). One line per game, then the run's figures: games lost on time by the
// computer, the median and the lowest time left on a clock after a move, the longest move.
//
//   dorvalex_bench_cadence [--games 100] [--control 60+1] [--level 8] [--max-plies 200]
//       [--book /usr/share/games/gnuchess/book.bin]
#include "Cadence.h"
#include "ChessBrd.h"
#include "PartieEnCours.h"
#include "PlateauEchiquier.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

using namespace dorvalex;

namespace {

// Moves are a from-square and a to-square run together, split at spaces by JouerUnePartie. The
// empty entry leaves the game at its first position.
const char* const kOuvertures[] = {"", "e2e4 e7e5", "d2d4 d7d5", "e2e4 c7c5", "d2d4 g8f6 c2c4 e7e6",
    "c2c4 e7e5", "e2e4 e7e6 d2d4 d7d5", "g1f3 d7d5 g2g3"};

// One instance gathers the figures of the whole run; times are in milliseconds.
struct TMesures
{
    int Parties = 0;
    int PertesAuTemps = 0;
    // Games whose result was still "*" when their loop ended.
    int Inachevees = 0;
    std::vector<qint64> TempsRestants; // the mover's clock after each move
    qint64 CoupLePlusLong = 0;
};

// Milliseconds since the first call. The game session gets this same function as its clock, so the
// move times measured here and the session's own times share one origin.
qint64 Maintenant()
{
    static QElapsedTimer depart = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return depart.elapsed();
}

// Plays one game to its result or to the half-move limit inside a local event loop, then adds its
// figures to mesures. Board, session and loop are local, so nothing of them carries over to the
// next game.
void JouerUnePartie(int numero, const TCadence& cadence, int niveau, int maxDemiCoups, const QString& livre,
    TMesures& mesures)
{
    TChessBrd echiquier;
    echiquier.SetAnimateMoves(false);
    echiquier.SetOpeningBook(livre);
    // Level 9 turns the master level on and keeps the search depth at 8; levels 1 to 8 are the
    // depth itself.
    echiquier.SetMasterLevel(niveau > 8);
    echiquier.SetSearchDepth(std::min(niveau, 8));
    TPlateauEchiquier plateau(echiquier);
    TPartieEnCours partie(plateau, &Maintenant);

    // Declared after partie, so destroyed before it; as the context object of both connections, it
    // takes them down with it.
    QEventLoop boucle;
    // The computer plays both sides: a move takes the time since the move before.
    qint64 coupPrecedent = -1;
    int demiCoups = 0;
    qint64 plusBas = -1;
    QObject::connect(&partie, &TPartieEnCours::coupJoue, &boucle, [&] {
        ++demiCoups;
        if (coupPrecedent >= 0)
            mesures.CoupLePlusLong = std::max(mesures.CoupLePlusLong, Maintenant() - coupPrecedent);
        coupPrecedent = Maintenant();
        // The side to move has already changed when the signal comes, hence the negation: after
        // White's move, WhiteToMove() is false and White's clock is read.
        const qint64 reste = partie.Pendule().Temps(!partie.Jeu().WhiteToMove());
        mesures.TempsRestants.push_back(reste);
        plusBas = plusBas < 0 ? reste : std::min(plusBas, reste);
        // The test is >= because quit() does nothing before exec() has started: a limit passed
        // during the opening moves takes effect at the next move instead.
        if (demiCoups >= maxDemiCoups)
            boucle.quit();
    });
    QObject::connect(&partie, &TPartieEnCours::resultatChange, &boucle, [&] {
        if (partie.Resultat() != QLatin1String("*"))
            boucle.quit();
    });

    // Neither side is the computer's yet, so that the opening can be entered by hand below before
    // the engine is given both sides.
    partie.NouvellePartie(QStringLiteral("Dorvalex"), false, QStringLiteral("Dorvalex"), false, cadence);
    const QString ouverture = QString::fromLatin1(kOuvertures[numero % std::size(kOuvertures)]);
    for (const QString& coup : ouverture.split(u' ', Qt::SkipEmptyParts))
        partie.JouerCoup(StrToSquare(coup.left(2).toStdString()), StrToSquare(coup.mid(2).toStdString()));
    // Restarts the measure, so the computer's first move is timed from here and not from the
    // opening.
    coupPrecedent = Maintenant();
    partie.SetOrdinateur(true, true);
    boucle.exec();
    // At the half-move limit the game is still going on: both sides are taken from the computer
    // and the clock is stopped before the result is read.
    partie.SetOrdinateur(false, false);
    partie.ArreterHorloge();

    ++mesures.Parties;
    // A loss on time is recognised by the word "temps" in the French result text, so rewording
    // that text would change this count.
    const bool auTemps = partie.TexteResultat().contains(QStringLiteral("temps"));
    mesures.PertesAuTemps += auTemps ? 1 : 0;
    mesures.Inachevees += partie.Resultat() == QLatin1String("*") ? 1 : 0;
    std::printf("partie %3d  %-8s %3d demi-coups  plus bas %7.1f s  %s\n", numero + 1,
        qPrintable(partie.Resultat()), demiCoups, plusBas / 1000.0, qPrintable(partie.TexteResultat()));
    // Shows each game's line as soon as it ends, even when the output goes to a file or a pipe.
    std::fflush(stdout);
}

} // namespace

// Returns 0 when no game was lost on time, 1 when at least one was, and 2 when the time control or
// the book is refused.
int main(int argc, char** argv)
{
    // Must come before QApplication is built, which reads the variable then; a platform chosen by
    // the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QCommandLineParser options;
    options.addHelpOption();
    options.addOption({QStringLiteral("games"), QStringLiteral("Parties jouées."), QStringLiteral("n"),
        QStringLiteral("100")});
    options.addOption({QStringLiteral("control"), QStringLiteral("Cadence, forme TimeControl (60+1)."),
        QStringLiteral("cadence"), QStringLiteral("60+1")});
    options.addOption({QStringLiteral("level"), QStringLiteral("Niveau, 1 à 8, 9 pour Maître."),
        QStringLiteral("n"), QStringLiteral("8")});
    options.addOption({QStringLiteral("max-plies"), QStringLiteral("Demi-coups au plus par partie."),
        QStringLiteral("n"), QStringLiteral("200")});
    options.addOption({QStringLiteral("book"), QStringLiteral("Livre d'ouvertures Polyglot des deux camps."),
        QStringLiteral("fichier")});
    options.process(application);

    const TLectureCadence lecture = LireTimeControl(options.value(QStringLiteral("control")).toStdString());
    // A control that reads well but is not a countdown is refused too.
    if (!lecture.Ok || !lecture.Controle.CompteARebours()) {
        std::fprintf(stderr, "Cadence illisible : %s\n", lecture.Erreur.c_str());
        return 2;
    }
    const int parties = options.value(QStringLiteral("games")).toInt();
    // Text that is not a number reads as 0, which becomes level 1; 12 becomes 9.
    const int niveau = std::clamp(options.value(QStringLiteral("level")).toInt(), 1, 9);
    const int maxDemiCoups = std::max(1, options.value(QStringLiteral("max-plies")).toInt());
    const QString livre = options.value(QStringLiteral("book"));
    // Tried once on a temporary board, so that an unreadable book ends the run before any game;
    // JouerUnePartie does not check it again.
    if (!livre.isEmpty() && !TChessBrd().SetOpeningBook(livre)) {
        std::fprintf(stderr, "Livre d'ouvertures illisible : %s\n", qPrintable(livre));
        return 2;
    }
    std::printf("cadence %s, niveau %d, %d parties%s\n", LibelleControle(lecture.Controle).c_str(), niveau,
        parties, livre.isEmpty() ? "" : ", livre d'ouvertures");

    TMesures mesures;
    for (int i = 0; i < parties; ++i)
        JouerUnePartie(i, TCadence(lecture.Controle), niveau, maxDemiCoups, livre, mesures);

    std::vector<qint64>& restes = mesures.TempsRestants;
    // Sorted in place, which loses the order of play; only the median and the lowest value are
    // taken from it afterwards.
    std::sort(restes.begin(), restes.end());
    // With an even count this is the upper of the two middle values: 10, 20, 30 and 40 s give 30.
    const double median = restes.empty() ? 0.0 : restes[restes.size() / 2] / 1000.0;
    const double plusBas = restes.empty() ? 0.0 : restes.front() / 1000.0;
    std::printf("parties %d, perdues au temps %d, arrêtées à la limite de demi-coups %d\n", mesures.Parties,
        mesures.PertesAuTemps, mesures.Inachevees);
    std::printf("temps restant après un coup : médiane %.1f s, plus bas %.1f s ; coup le plus long %.2f s\n",
        median, plusBas, mesures.CoupLePlusLong / 1000.0);
    return mesures.PertesAuTemps == 0 ? 0 : 1;
}
