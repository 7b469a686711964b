// Times reading an opening table (replaying every line) and the memory it keeps; lists the
// entries that could not be replayed.
//
//   dorvalex_mesurer_eco [FICHIER]      (default: the table installed with the system)
#include "TableEco.h"
#include "TableEcoInstallee.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

using namespace dorvalex;

namespace {

// Resident memory of the process, in kB (Linux), or -1.
long MemoireResidente()
{
    QFile statut(QStringLiteral("/proc/self/status"));
    if (!statut.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& ligne : statut.readAll().split('\n'))
        if (ligne.startsWith("VmRSS:"))
            return ligne.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QString chemin = argc > 1 ? QString::fromLocal8Bit(argv[1]) : CheminTableEcoInstallee();
    if (chemin.isEmpty()) {
        std::fputs("Aucune table d'ouvertures installée.\n", stderr);
        return 2;
    }
    const long avant = MemoireResidente();
    QElapsedTimer chrono;
    chrono.start();
    const TTableEco table = TTableEco::LireFichier(chemin);
    const double secondes = chrono.nsecsElapsed() / 1e9;
    const long apres = MemoireResidente();
    std::printf("Table : %s\n", qPrintable(chemin));
    std::printf("Entrées : %d, positions : %d, refusées : %d, demi-coups au plus : %d\n",
        table.NombreEntrees(), table.NombrePositions(), static_cast<int>(table.Refus().size()),
        table.DemiCoupsMax());
    for (const QString& refus : table.Refus())
        std::printf("  refusée : %s\n", qPrintable(refus));
    std::printf("Lecture : %.3f s ; mémoire gardée : %.1f Mo\n", secondes, (apres - avant) / 1024.0);
    return table.EstVide() ? 1 : 0;
}
