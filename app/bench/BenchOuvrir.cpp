// Times the games list's Open path on one file: reading and splitting it, filling the table
// and drawing its first rows, as "Ouvrir un fichier" does. Prints the time, the rows, the
// progress bar's redraws, the longest time the window went without drawing during the read,
// and the peak memory against the file's size. Then times the filter over the list read: a
// player, an opening, a result, both, and none again; each time until the rows are drawn.
// The opening column names openings from the table installed with the system, if any.
//
//   dorvalex_bench_ouvrir FICHIER [RUNS] [JOUEUR] [OUVERTURE]    (QT_QPA_PLATFORM=offscreen works)
//
// JOUEUR defaults to the first game's White, OUVERTURE to "sicilienne".
#include "ModeleParties.h"
#include "Ouvrir.h"
#include "Pgn.h"
#include "TableEcoInstallee.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableView>
#include <algorithm>
#include <cstdio>

using namespace dorvalex;

namespace {

// Longest time between two paint events of a widget while the clock runs.
class TEcartsDessin : public QObject
{
public:
    explicit TEcartsDessin(const QElapsedTimer& chrono)
        : FChrono(chrono)
    { }
    void Reinitialiser()
    {
        FDernier = FChrono.elapsed();
        FPlusLong = 0;
        FDessins = 0;
    }
    qint64 PlusLong() const { return std::max(FPlusLong, FChrono.elapsed() - FDernier); }
    int Dessins() const { return FDessins; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const qint64 maintenant = FChrono.elapsed();
            FPlusLong = std::max(FPlusLong, maintenant - FDernier);
            FDernier = maintenant;
            ++FDessins;
        }
        return false;
    }

private:
    const QElapsedTimer& FChrono;
    qint64 FDernier = 0;
    qint64 FPlusLong = 0;
    int FDessins = 0;
};

// Peak resident memory of the process, in kB (Linux), or -1.
long MemoireMaximale()
{
    QFile statut(QStringLiteral("/proc/self/status"));
    if (!statut.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& ligne : statut.readAll().split('\n'))
        if (ligne.startsWith("VmHWM:"))
            return ligne.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 2) {
        std::fputs("Usage : dorvalex_bench_ouvrir FICHIER [ESSAIS]\n", stderr);
        return 2;
    }
    const QString& nom = arguments.at(1);
    const int essais = std::max(1, arguments.value(2, QStringLiteral("3")).toInt());
    const double mo = static_cast<double>(QFileInfo(nom).size()) / (1024.0 * 1024.0);
    const long avant = MemoireMaximale();

    QElapsedTimer chrono;
    chrono.start();
    const QString table = CheminTableEcoInstallee();
    const auto ouvertures = std::make_shared<TChargementEco>(table);
    ouvertures->Attendre();
    std::printf("Table des ouvertures : %s (lue en %.2f s, sur un fil à part dans le programme)\n",
        table.isEmpty() ? "aucune" : qPrintable(table), chrono.nsecsElapsed() / 1e9);

    TPGN pgn;
    TfrmOuvrir liste(pgn, {nom});
    liste.Erreur = [](const QString& message) { std::fprintf(stderr, "%s\n", qPrintable(message)); };
    liste.Modele->SetOuvertures(ouvertures);
    liste.show();
    QApplication::processEvents();

    TEcartsDessin ecarts(chrono);
    liste.Progression->installEventFilter(&ecarts);

    std::printf("Fichier : %s (%.1f Mo)\n", qPrintable(nom), mo);
    std::printf("%-6s %9s %9s %9s %12s %12s\n", "essai", "lecture s", "table s", "total s", "redessins",
        "sans dessin ms");
    for (int i = 0; i < essais; ++i) {
        const int redessinsAvant = liste.NombreRafraichissements();
        chrono.restart();
        ecarts.Reinitialiser();
        if (!liste.LireFichier(nom))
            return 1;
        const double lecture = chrono.nsecsElapsed() / 1e9;
        // The table as the user first sees it: the view lays out and draws its rows.
        liste.Tableau->viewport()->repaint();
        QApplication::processEvents();
        const double total = chrono.nsecsElapsed() / 1e9;
        std::printf("%-6d %9.2f %9.2f %9.2f %12d %12lld\n", i + 1, lecture, total - lecture, total,
            liste.NombreRafraichissements() - redessinsAvant, static_cast<long long>(ecarts.PlusLong()));
    }
    const long pic = MemoireMaximale();
    std::printf("Parties : %d (lignes de la table : %d)\n", pgn.NombreParties(), liste.NombreLignes());

    // The filter, as the user sets it: the rows are filtered, then drawn; at once (the openings
    // not yet worked out are worked out then), and again once the idle work has done them all.
    const QString joueur = arguments.size() > 3 ? arguments.at(3)
        : pgn.NombreParties() > 0               ? pgn.Partie(0).Headers.White().section(u',', 0, 0)
                                                : QString();
    const QString ouverture = arguments.value(4, QStringLiteral("sicilienne"));
    struct TCas
    {
        const char* Nom;
        QString Texte;
        QString Resultat;
    };
    const TCas cas[] = {
        {"joueur", joueur, {}},
        {"ouverture", ouverture, {}},
        {"résultat 1-0", {}, QStringLiteral("1-0")},
        {"joueur et 1-0", joueur, QStringLiteral("1-0")},
        {"sans filtre", {}, {}},
        {"ouverture (2e fois)", ouverture, {}},
    };
    const auto filtrer = [&](const TCas& c) {
        chrono.restart();
        liste.TxtFiltre->setText(c.Texte);
        liste.CmbResultat->setCurrentIndex(std::max(0, liste.CmbResultat->findData(c.Resultat)));
        liste.AppliquerFiltre();
        liste.Tableau->viewport()->repaint();
        QApplication::processEvents();
        std::printf("%-22s %-16s %9d %9.3f\n", c.Nom, qPrintable(c.Texte), liste.NombreLignesAffichees(),
            chrono.nsecsElapsed() / 1e9);
    };
    std::printf(
        "Filtre aussitôt la liste montrée :\n%-22s %-16s %9s %9s\n", "filtre", "texte", "lignes", "s");
    for (const TCas& c : cas)
        filtrer(c);

    // Again on a fresh read, once the openings have been worked out while idle.
    liste.LireFichier(nom);
    chrono.restart();
    while (!liste.Modele->OuverturesCalculees())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    std::printf("Ouvertures des parties calculées en fond en %.2f s\n", chrono.nsecsElapsed() / 1e9);
    std::printf("%-22s %-16s %9s %9s\n", "filtre", "texte", "lignes", "s");
    for (const TCas& c : cas)
        filtrer(c);
    std::printf("Mémoire maximale : %.1f Mo (%.1f Mo avant lecture), soit %.2f fois la taille du fichier\n",
        pic / 1024.0, avant / 1024.0, (pic / 1024.0) / mo);
    return 0;
}
