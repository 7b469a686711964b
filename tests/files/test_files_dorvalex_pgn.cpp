// The dorvalex-pgn command-line tool, run as a user runs it.
#include "CoupCharge.h"
#include "PartieTest.h"
#include "Pgn.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

using namespace dorvalex;

namespace {

// DORVALEX_PGN_DATA has to be a string literal, since it is joined to the file name at compile
// time. Several tests count on the third game of this file, index 2, failing to replay.
const QString kTroisParties = QStringLiteral(DORVALEX_PGN_DATA "/trois-parties.pgn");
// One game for each side where a pawn's check is answered by taking it en passant.
const QString kEnPassantEchec = QStringLiteral(DORVALEX_PGN_DATA "/en-passant-echec.pgn");

// What one run of the tool gave back. A Statut of -1 means that the run gave no result; the tests
// expect 0 for success, 1 for a file or game that failed and 2 for a bad command line.
struct TResultat
{
    int Statut = -1;
    QString Sortie;
    QString Erreurs;
};

// sortieVers: a file that takes the standard output in place of the pipe.
TResultat Lancer(const QStringList& arguments, const QString& sortieVers = {})
{
    QProcess processus;
    // The redirection has to be set before start(). With it the text no longer comes through the
    // pipe, so Sortie stays empty.
    if (!sortieVers.isEmpty())
        processus.setStandardOutputFile(sortieVers);
    processus.start(QStringLiteral(DORVALEX_PGN_EXE), arguments);
    // False covers a program that could not be started as well as one still running after 30
    // seconds; both give the default result with status -1. In the second case the QProcess
    // destructor kills the child.
    if (!processus.waitForFinished(30000))
        return {};
    return {processus.exitCode(), QString::fromUtf8(processus.readAllStandardOutput()),
        QString::fromUtf8(processus.readAllStandardError())};
}

// The histories of a file's games replayed in a language; a game that fails gives "".
QStringList Histoires(const QString& fichier, int langue)
{
    TPGN pgn;
    pgn.LireFichier(fichier);
    QStringList histoires;
    for (int i = 0; i < pgn.NombreParties(); ++i) {
        // Moves are analysed before the replay, with the piece letters of the given language: the
        // callers pass 0 for English, 1 for French and 3 for German. The history does not depend
        // on those letters, so a file and its translation can be compared as strings.
        pgn.AnalyserCoups(i, langue);
        TChessGame plateau;
        try {
            RejouerPartie(plateau, pgn.Partie(i));
            histoires.append(test::Historique(plateau).join(u'\n'));
        } catch (const std::exception&) {
            // The empty entry keeps the list aligned with the game numbers: entry i is game i,
            // even after a failure.
            histoires.append(QString());
        }
    }
    return histoires;
}

} // namespace

// Each test starts the real executable through Lancer and checks its status, messages and output.
// The conversion tests read the written file back through Histoires or TPGN, so what they compare
// is the games played and not just the text.
class TestDorvalexPgn : public QObject
{
    Q_OBJECT
private slots:
    void lister();
    void convertir();
    void convertirUnePartie();
    void convertirEnPassantContreEchec();
    void mauvaisUsage_data();
    void mauvaisUsage();
    void fichierSansPartie();
    void sortieQuiNEstPasUnFichier();
    void listeSurDisquePlein();
    void conversionSansRienPerdre_data();
    void conversionSansRienPerdre();
    void conversionTueeEnCoursDEcriture();
    void coupsIllisiblesSontUnEchec();
    void positionPoseeConvertie();
};

void TestDorvalexPgn::lister()
{
    const TResultat r = Lancer({QStringLiteral("list"), kTroisParties});
    QCOMPARE(r.Statut, 0);
    // Eleven tab-separated columns under a header line, with games numbered from 0. A missing tag
    // leaves an empty field, so the tabs stay: game 1 ends with three empty fields for the two
    // ratings and the code. The third game is listed with status 0 although it cannot be replayed,
    // as listing does not need its moves.
    QCOMPARE(r.Sortie,
        QStringLiteral("Index\tEvent\tSite\tDate\tRound\tWhite\tBlack\tResult\tWhiteElo\tBlackElo\tECO\n"
                       "0\tChampionnat du club\tLyon FRA\t2021.11.06\t3\tLefèvre, Anaïs\tMartin, "
                       "Paul\t1-0\t1850\t1720\tC41\n"
                       "1\tPartie rapide\tEn ligne\t2023.??.??\t-\tDubois\tMoreau\t1/2-1/2\t\t\t\n"
                       "2\tErreur de saisie\t\t\t\tX\tY\t*\t\t\t\n"));
    QCOMPARE(r.Erreurs, QString());
}

void TestDorvalexPgn::convertir()
{
    QTemporaryDir dossier;
    const QString sortie = dossier.filePath(QStringLiteral("fr.pgn"));
    const TResultat r = Lancer({QStringLiteral("convert"), kTroisParties, sortie, QStringLiteral("--from"),
        QStringLiteral("en"), QStringLiteral("--to"), QStringLiteral("fr")});
    // The third game cannot be replayed: reported, the others written.
    QCOMPARE(r.Statut, 1);
    // The number is the index counted from 0, so "Partie 2" is the third game, and the move is
    // quoted in the source language.
    QCOMPARE(
        r.Erreurs, QStringLiteral("Partie 2 : Une erreur est survenue pendant le chargement. (coup Ke2)\n"));

    const QStringList avant = Histoires(kTroisParties, 0);
    // The source gives three entries, the last one empty; mid(0, 2) keeps the first two. Equality
    // with the whole list of the output also proves that the refused game was left out of it.
    QCOMPARE(Histoires(sortie, 1), avant.mid(0, 2));
    // Without this check, two games that failed to replay on both sides would compare equal as
    // empty strings.
    QVERIFY(!avant.at(0).isEmpty() && !avant.at(1).isEmpty());

    TPGN pgn;
    pgn.LireFichier(sortie);
    const THeaders& b = pgn.Partie(1).Headers;
    // Only the piece letters change: the tags as they were, comments, glyphs, variations.
    QCOMPARE(b.Lignes(),
        QStringList({"EVENT=Partie rapide", "SITE=En ligne", "DATE=2023.??.??", "ROUND=-", "WHITE=Dubois",
            "BLACK=Moreau", "RESULT=1/2-1/2", "NBCONSEILS=2", "DUREEBLANCS=00:03:10",
            "DUREENOIRS=00:04:00"}));
    QCOMPARE(pgn.Partie(0).Headers.GetHeader(QStringLiteral("TimeControl")), QStringLiteral("40/5400"));
    const QString texte = pgn.Partie(0).TexteCoups();
    // The piece letters change inside the main line, around comments and glyphs, and within
    // variations too: the bishop is F, the knight C, the rook T and the queen D. Pawn moves and
    // castling read the same in each language.
    QVERIFY2(texte.contains(QStringLiteral("3. d4 Fg4 {Une suite douteuse.} 4. dxe5")), qPrintable(texte));
    QVERIFY(texte.contains(QStringLiteral("9. Fg5 b5 $6 10. Cxb5 $1 cxb5 11. Fxb5+ Cbd7 12. O-O-O Td8")));
    QVERIFY(texte.contains(QStringLiteral("13. Txd7 Txd7 (13... Cxd7 14. Db8+ Cxb8 15. Td8#) 14. Td1")));
    // A bare LF comes before move 16, while the line that ends the game closes with CRLF.
    QVERIFY(texte.contains(QStringLiteral("\n16. Db8+ Cxb8 17. Td8# 1-0\r\n")));

    // Back to English: the same games again.
    const QString retour = dossier.filePath(QStringLiteral("en.pgn"));
    // The French file holds just the two games that replayed, so this second conversion has
    // nothing to refuse and returns 0.
    QCOMPARE(Lancer({QStringLiteral("convert"), sortie, retour, QStringLiteral("--from"),
                        QStringLiteral("fr"), QStringLiteral("--to"), QStringLiteral("en")})
                 .Statut,
        0);
    QCOMPARE(Histoires(retour, 0), avant.mid(0, 2));
}

void TestDorvalexPgn::convertirUnePartie()
{
    QTemporaryDir dossier;
    const QString sortie = dossier.filePath(QStringLiteral("de.pgn"));
    // --game counts from 0, so 1 selects the second game, the one that mid(1, 1) takes from the
    // source. The status is 0 because the faulty third game is not asked for.
    const TResultat r = Lancer(
        {QStringLiteral("convert"), kTroisParties, sortie, QStringLiteral("--from"), QStringLiteral("en"),
            QStringLiteral("--to"), QStringLiteral("de"), QStringLiteral("--game"), QStringLiteral("1")});
    QCOMPARE(r.Statut, 0);
    QCOMPARE(Histoires(sortie, 3), Histoires(kTroisParties, 0).mid(1, 1));

    // The file has games 0 to 2, so 3 is the first index past the end. The command line is well
    // formed, hence status 1 and not 2.
    const TResultat horsLimite = Lancer(
        {QStringLiteral("convert"), kTroisParties, sortie, QStringLiteral("--from"), QStringLiteral("en"),
            QStringLiteral("--to"), QStringLiteral("de"), QStringLiteral("--game"), QStringLiteral("3")});
    QCOMPARE(horsLimite.Statut, 1);
    QVERIFY2(horsLimite.Erreurs.startsWith(QStringLiteral("La partie 3 n'existe pas")),
        qPrintable(horsLimite.Erreurs));
}

void TestDorvalexPgn::convertirEnPassantContreEchec()
{
    QTemporaryDir dossier;
    const QString sortie = dossier.filePath(QStringLiteral("fr.pgn"));
    const TResultat r = Lancer({QStringLiteral("convert"), kEnPassantEchec, sortie, QStringLiteral("--from"),
        QStringLiteral("en"), QStringLiteral("--to"), QStringLiteral("fr")});
    // The messages are compared before the status, so a failure shows what the tool said.
    QCOMPARE(r.Erreurs, QString());
    QCOMPARE(r.Statut, 0);
    const QStringList avant = Histoires(kEnPassantEchec, 0);
    QCOMPARE(avant.size(), 2);
    QVERIFY(!avant.at(0).isEmpty() && !avant.at(1).isEmpty()); // both replayed
    QCOMPARE(Histoires(sortie, 1), avant);
    TPGN pgn;
    pgn.LireFichier(sortie);
    // In French R is the king (roi), so 5. Re4 is a king move. The pawn's double step to d5 gives
    // check, and exd6 takes that pawn en passant; the second game has the same for Black with d4+
    // exd3.
    QVERIFY(pgn.Partie(0).TexteCoups().contains(QStringLiteral("5. Re4 d5+ 6. exd6 cxd6")));
    QVERIFY(pgn.Partie(1).TexteCoups().contains(QStringLiteral("6. d4+ exd3 7. cxd3")));
}

void TestDorvalexPgn::mauvaisUsage_data()
{
    // Each row is the full argument list of a run expected to end with status 2. The names a, b
    // and c stand for files that the tool has no need to open, since the command line is already
    // wrong.
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("rien") << QStringList {};
    QTest::newRow("commande inconnue") << QStringList {"lister", "a.pgn"};
    QTest::newRow("list sans fichier") << QStringList {"list"};
    QTest::newRow("langue inconnue") << QStringList {"convert", "a", "b", "--from", "it", "--to", "fr"};
    QTest::newRow("--to manquant") << QStringList {"convert", "a", "b", "--from", "en"};
    QTest::newRow("valeur manquante") << QStringList {"convert", "a", "b", "--from", "en", "--to"};
    QTest::newRow("partie négative") << QStringList {
        "convert", "a", "b", "--from", "en", "--to", "fr", "--game", "-1"};
    QTest::newRow("option inconnue") << QStringList {
        "convert", "a", "b", "--from", "en", "--to", "fr", "--vite"};
    QTest::newRow("trois fichiers") << QStringList {"convert", "a", "b", "c", "--from", "en", "--to", "fr"};
}

void TestDorvalexPgn::mauvaisUsage()
{
    QFETCH(QStringList, arguments);
    const TResultat r = Lancer(arguments);
    QCOMPARE(r.Statut, 2);
    QVERIFY(r.Erreurs.startsWith(QStringLiteral("dorvalex-pgn : ")));
    QVERIFY(r.Erreurs.contains(QStringLiteral("Usage :")));
    // Usage goes to the error stream, so a script that reads the standard output gets nothing from
    // a bad call.
    QCOMPARE(r.Sortie, QString());
}

void TestDorvalexPgn::fichierSansPartie()
{
    QTemporaryDir dossier;
    const QString vide = dossier.filePath(QStringLiteral("vide.pgn"));
    QFile fichier(vide);
    // Opening for writing creates the file, and closing it at once leaves it with zero bytes: it
    // can be read but holds no game, unlike the absent file tested below, which gets another
    // message.
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    fichier.close();
    const TResultat liste = Lancer({QStringLiteral("list"), vide});
    QCOMPARE(liste.Statut, 1);
    QVERIFY2(liste.Erreurs.startsWith(QStringLiteral("Aucune partie dans le fichier « ")),
        qPrintable(liste.Erreurs));

    const QString sortie = dossier.filePath(QStringLiteral("sortie.pgn"));
    const TResultat conversion = Lancer({QStringLiteral("convert"), vide, sortie, QStringLiteral("--from"),
        QStringLiteral("en"), QStringLiteral("--to"), QStringLiteral("fr")});
    QCOMPARE(conversion.Statut, 1);
    // A conversion with nothing to convert must not leave an empty output file behind.
    QVERIFY(!QFile::exists(sortie));

    const TResultat absent = Lancer({QStringLiteral("list"), dossier.filePath(QStringLiteral("absent.pgn"))});
    QCOMPARE(absent.Statut, 1);
    QVERIFY2(absent.Erreurs.startsWith(QStringLiteral("Impossible de lire le fichier « ")),
        qPrintable(absent.Erreurs));
}

// A pipe named as the output is refused and stays a pipe; nothing replaces it.
void TestDorvalexPgn::sortieQuiNEstPasUnFichier()
{
    QTemporaryDir dossier;
    const QString tube = dossier.filePath(QStringLiteral("tube"));
    QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {tube}), 0);
    // Opening a pipe for writing normally blocks until someone reads it. A tool that tried would
    // hang here until the limit in Lancer and give -1 instead of 1.
    const TResultat r = Lancer({QStringLiteral("convert"), kTroisParties, tube, QStringLiteral("--from"),
        QStringLiteral("en"), QStringLiteral("--to"), QStringLiteral("fr")});
    QCOMPARE(r.Statut, 1);
    QVERIFY2(r.Erreurs.contains(QStringLiteral("ce n'est pas un fichier ordinaire")), qPrintable(r.Erreurs));
    const QFileInfo info(tube);
    QVERIFY(info.exists() && !info.isFile());
    // QDir::System is needed for the pipe to be listed, as it is not a regular file. A count of 1
    // means the pipe alone, with no temporary file beside it.
    QCOMPARE(QDir(dossier.path()).entryList(QDir::Files | QDir::System | QDir::Hidden).size(), 1);
}

void TestDorvalexPgn::listeSurDisquePlein()
{
    // Writes to /dev/full fail as if the disk had no space left. Systems without that device skip
    // the test.
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full here");
    const TResultat r = Lancer({QStringLiteral("list"), kTroisParties}, QStringLiteral("/dev/full"));
    QCOMPARE(r.Statut, 1);
    QCOMPARE(
        r.Erreurs, QStringLiteral("Impossible d'écrire la liste : erreur d'écriture (disque plein ?).\n"));
}

// A write that fails leaves the earlier file as it was, with a French message: a full disk (a
// file-size limit of nothing at all, the signal it raises ignored) and, for a user other than root, a
// read-only file in a folder that cannot be written.
void TestDorvalexPgn::conversionSansRienPerdre_data()
{
    // cas chooses how the write is made to fail, and raison is the end of the message expected
    // from the tool.
    QTest::addColumn<QString>("cas");
    QTest::addColumn<QString>("raison");
    QTest::newRow("disque plein") << "plein"
                                  << "erreur d'écriture (disque plein ?)";
    QTest::newRow("dossier en lecture seule") << "lecture seule"
                                              << "accès refusé";
}

void TestDorvalexPgn::conversionSansRienPerdre()
{
    QFETCH(QString, cas);
    QFETCH(QString, raison);
    // Permission bits do not stop root, so the write would succeed and the case would prove
    // nothing.
    if (cas == QLatin1String("lecture seule") && geteuid() == 0)
        QSKIP("root writes into a read-only folder");
    QTemporaryDir dossier;
    const QString sortie = dossier.filePath(QStringLiteral("parties.pgn"));
    const QByteArray ancien = QByteArray("[Event \"ancienne\"]\r\n\r\n1. e4 *\r\n").repeated(10);
    {
        // The inner block closes the file, which flushes it to disk before the tool starts.
        QFile fichier(sortie);
        QVERIFY(fichier.open(QIODevice::WriteOnly));
        fichier.write(ancien);
    }
    // Game 0 replays without error, so a status of 1 can come from the failed write alone and not
    // from the third game.
    QStringList arguments {QStringLiteral("convert"), kTroisParties, sortie, QStringLiteral("--from"),
        QStringLiteral("en"), QStringLiteral("--to"), QStringLiteral("fr"), QStringLiteral("--game"),
        QStringLiteral("0")};
    QProcess processus;
    // The first argument after bash's -c text becomes $0, here the tool's path, and the others
    // become "$@". exec replaces the shell, so the exit code read below is the tool's own. The
    // size limit applies to files and not to pipes, so the error message still gets through.
    if (cas == QLatin1String("plein")) {
        // bash's ulimit counts 1024-byte blocks; an ignored signal stays ignored across exec.
        processus.start(QStringLiteral("bash"),
            QStringList {QStringLiteral("-c"),
                QStringLiteral("ulimit -f 0; trap '' XFSZ; exec \"$0\" \"$@\""),
                QStringLiteral(DORVALEX_PGN_EXE)}
                + arguments);
    } else {
        // A writable file there would be written in place: this one is read-only too.
        QVERIFY(QFile::setPermissions(sortie, QFileDevice::ReadOwner));
        // Without write permission on the folder, no file can be created or renamed in it, which
        // also rules out a temporary file put there to replace the old one.
        QVERIFY(QFile::setPermissions(dossier.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        processus.start(QStringLiteral(DORVALEX_PGN_EXE), arguments);
    }
    QVERIFY(processus.waitForFinished(30000));
    const QString erreurs = QString::fromUtf8(processus.readAllStandardError());
    // The folder is made writable again before the checks, because a failed check returns at once
    // and QTemporaryDir could then not delete the contents.
    QFile::setPermissions(
        dossier.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(processus.exitCode(), 1);
    QCOMPARE(erreurs, QStringLiteral("Impossible d'écrire le fichier « %1 » : %2.\n").arg(sortie, raison));
    QFile fichier(sortie);
    QVERIFY(fichier.open(QIODevice::ReadOnly));
    QCOMPARE(fichier.readAll(), ancien);
    QCOMPARE(QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden).size(), 1); // no temporary file left
}

// Killed at any moment of a large conversion, the output holds the earlier file or the whole
// new one, never a part.
void TestDorvalexPgn::conversionTueeEnCoursDEcriture()
{
    QTemporaryDir dossier;
    const QString entree = dossier.filePath(QStringLiteral("grand.pgn"));
    {
        QFile source(kTroisParties);
        QVERIFY(source.open(QIODevice::ReadOnly));
        QFile fichier(entree);
        QVERIFY(fichier.open(QIODevice::WriteOnly));
        // The three games repeated 2000 times make 6000, enough work for the kill to have a chance
        // of landing during the run.
        fichier.write(source.readAll().repeated(2000));
    }
    const QString sortie = dossier.filePath(QStringLiteral("sortie.pgn"));
    const QByteArray ancien("[Event \"ancienne\"]\r\n\r\n1. e4 *\r\n");
    const QStringList arguments {QStringLiteral("convert"), entree, sortie, QStringLiteral("--from"),
        QStringLiteral("en"), QStringLiteral("--to"), QStringLiteral("de")};
    QByteArray complet;
    // Delays in milliseconds, from a kill right after the start to one after a second. Each round
    // puts the old file back first, so no round depends on how the one before it ended.
    for (const int delai : {0, 50, 150, 400, 1000}) {
        {
            QFile fichier(sortie);
            QVERIFY(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
            fichier.write(ancien);
        }
        QProcess processus;
        processus.start(QStringLiteral(DORVALEX_PGN_EXE), arguments);
        QVERIFY(processus.waitForStarted());
        QTest::qWait(delai);
        processus.kill();
        // The process has to be gone before the file is read, or it could still change during the
        // check.
        processus.waitForFinished();
        QFile fichier(sortie);
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        const QByteArray contenu = fichier.readAll();
        if (contenu != ancien) {
            // The reference is built once, and just when a round has replaced the old file, by
            // letting the same command run to its end. It writes over sortie, which does no harm
            // since contenu is already in memory.
            if (complet.isEmpty()) {
                Lancer(arguments); // the third game of each copy is refused: status 1
                QFile entier(sortie);
                QVERIFY(entier.open(QIODevice::ReadOnly));
                complet = entier.readAll();
            }
            // Comparing the sizes first makes a failure show two numbers; the contents are then
            // compared without printing them.
            QCOMPARE(contenu.size(), complet.size());
            QVERIFY(contenu == complet);
        }
    }
}

void TestDorvalexPgn::coupsIllisiblesSontUnEchec()
{
    // Move text in which no move is found is reported, not written as a game without moves.
    QTemporaryDir dossier;
    const QString entree = dossier.filePath(QStringLiteral("illisible.pgn"));
    QFile f(entree);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Game A has move text but no readable move, and game B has a result alone. B is a valid game
    // without moves, so it must not be reported when A is.
    f.write("[Event \"A\"]\r\n\r\n1. Zz9 Yy8 *\r\n\r\n[Event \"B\"]\r\n\r\n*\r\n");
    f.close();
    const QString sortie = dossier.filePath(QStringLiteral("sortie.pgn"));
    const TResultat r = Lancer({QStringLiteral("convert"), entree, sortie, QStringLiteral("--from"),
        QStringLiteral("en"), QStringLiteral("--to"), QStringLiteral("fr")});
    QVERIFY(r.Statut != 0);
    QVERIFY2(r.Erreurs.contains(QStringLiteral("Partie 0")), qPrintable(r.Erreurs));
    QVERIFY(!r.Erreurs.contains(QStringLiteral("Partie 1")));
}

void TestDorvalexPgn::positionPoseeConvertie()
{
    QTemporaryDir dossier;
    const QString sortie = dossier.filePath(QStringLiteral("sortie.pgn"));
    const TResultat r
        = Lancer({QStringLiteral("convert"), QStringLiteral(DORVALEX_PGN_DATA "/fichiers-reels.pgn"), sortie,
            QStringLiteral("--from"), QStringLiteral("en"), QStringLiteral("--to"), QStringLiteral("de")});
    // Status 0 means that no game of this file was refused; if one was, the tool's message is
    // shown.
    QVERIFY2(r.Statut == 0, qPrintable(r.Erreurs));
    QFile f(sortie);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString texte = QString::fromUtf8(f.readAll());
    // Black is to move at move 40 in this position, so the text begins with "40..." and not "1.".
    // The rook becomes T in German, while the letters inside the FEN tag stay English.
    QVERIFY(texte.contains(
        QStringLiteral("[SetUp \"1\"]\r\n[FEN \"8/8/4k3/8/2R5/5K2/8/3r4 b - - 0 40\"]\r\n\r\n40... Tf1+")));
    // One FEN tag in the whole output: the conversion adds none to the other games.
    QCOMPARE(texte.count(QStringLiteral("[FEN ")), 1);
}

// The guiless main creates a QCoreApplication, so no display is needed. The .moc file is included
// below because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestDorvalexPgn)
#include "test_files_dorvalex_pgn.moc"
