// Files from other programs: move text after tags holding "1.", set-up positions, files
// mixing encodings, and writing where no temporary file can be made.
#include "CoupCharge.h"
#include "EcriturePgn.h"
#include "ErreurFichier.h"
#include "Fichiers.h"
#include "Langue.h"
#include "PartieTest.h"
#include "Pgn.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace dorvalex;

namespace {

const QString kFichiersReels = QStringLiteral(DORVALEX_PGN_DATA "/fichiers-reels.pgn");

// Reads, parses in English and replays one game; the board ends where the game ends.
void Rejouer(TPGN& pgn, int index, TChessGame& plateau)
{
    pgn.AnalyserCoups(index, 0);
    PreparerDepart(plateau, pgn.Partie(index).Headers);
    RejouerPartie(plateau, pgn.Partie(index));
}

TInfosEnregistrement Infos()
{
    TInfosEnregistrement infos;
    infos.Titre = QStringLiteral("Essai");
    infos.Manche = QStringLiteral("1.0");
    infos.DateDepart = QStringLiteral("04/03/2025");
    return infos;
}

} // namespace

class TestFichiersReels : public QObject
{
    Q_OBJECT
private slots:
    void moveTextStartsAfterTheTags();
    void setUpGameLoadsFromItsPosition();
    void setUpGameWrittenAndReadBack();
    void mixedEncodingsReadAndAppendedPerLine();
    void writableFileInReadOnlyFolderIsWritten();
    void failedWriteInPlaceKeepsTheOldContent();
    void utf16IsReadAsText_data();
    void utf16IsReadAsText();
};

void TestFichiersReels::moveTextStartsAfterTheTags()
{
    // The date 2011.01.15 and the opening's "6.Bg5" stand before the moves; a comment too.
    TPGN pgn;
    pgn.LireFichier(kFichiersReels);
    QCOMPARE(pgn.NombreParties(), 2);
    QVERIFY(!pgn.Partie(0).TexteCoups().contains(QStringLiteral("Sicilian")));
    TChessGame plateau;
    Rejouer(pgn, 0, plateau);
    QCOMPARE(pgn.Partie(0).NombreCoups(), 15);
    QCOMPARE(pgn.Partie(0).Coup(0).CoupBlanc.Arrivee, QStringLiteral("e4"));
    QCOMPARE(plateau.Piece(F8), 'b');
    QCOMPARE(plateau.Piece(F6), 'P');
    QCOMPARE(plateau.Piece(C1), 'K');

    // A tagless file starting with the first move.
    TPGN sansBalises;
    sansBalises.LireDonnees("1. e4 e5 2. Nf3 *\n");
    sansBalises.AnalyserCoups(0, 0);
    QCOMPARE(sansBalises.Partie(0).NombreCoups(), 2);
}

void TestFichiersReels::setUpGameLoadsFromItsPosition()
{
    TPGN pgn;
    pgn.LireFichier(kFichiersReels);
    TChessGame plateau;
    Rejouer(pgn, 1, plateau);
    QVERIFY(plateau.StartsFromSetUp());
    QCOMPARE(plateau.Piece(D7), 'k');
    QCOMPARE(plateau.Piece(C6), 'R');
    QCOMPARE(plateau.Piece(E1), 'r');
    QCOMPARE(plateau.CurrentMove(), 44);
    QVERIFY(plateau.WhiteToMove());

    // A FEN record that cannot be read stops the load with a message.
    TPGN casse;
    casse.LireDonnees("[Event \"x\"]\n[SetUp \"1\"]\n[FEN \"8/8/8 w - - 0 1\"]\n\n1. e4 *\n");
    casse.AnalyserCoups(0, 0);
    TChessGame autre;
    QVERIFY_THROWS_EXCEPTION(TErreurFichier, PreparerDepart(autre, casse.Partie(0).Headers));

    // Nor does a position where the side to move could take the king.
    TPGN impossible;
    impossible.LireDonnees(
        "[Event \"x\"]\n[SetUp \"1\"]\n[FEN \"4k3/4Q3/8/8/8/8/8/4K3 w - - 0 1\"]\n\n1. Qxe8 *\n");
    impossible.AnalyserCoups(0, 0);
    try {
        PreparerDepart(autre, impossible.Partie(0).Headers);
        QFAIL("position accepted");
    } catch (const TErreurFichier& erreur) {
        QVERIFY2(erreur.Message().contains(QStringLiteral("en échec")), qPrintable(erreur.Message()));
    }
}

void TestFichiersReels::setUpGameWrittenAndReadBack()
{
    TPGN pgn;
    pgn.LireFichier(kFichiersReels);
    TChessGame plateau;
    Rejouer(pgn, 1, plateau);
    const QStringList lignes = LignesEnregistrement(plateau, Infos(), LangueSelonIndex(1));
    QCOMPARE(lignes.at(10), QStringLiteral("[DureeNoirs \"00:00:00\"]"));
    QCOMPARE(lignes.at(11), QStringLiteral("[SetUp \"1\"]"));
    QCOMPARE(lignes.at(12), QStringLiteral("[FEN \"8/8/4k3/8/2R5/5K2/8/3r4 b - - 0 40\"]"));
    QCOMPARE(lignes.at(13), QString());
    QCOMPARE(lignes.at(14), QStringLiteral("40... Tf1+ 41. Re3 Te1+ 42. Rd4 Rd6 43. Tc6+ Rd7  *"));

    TPGN relu;
    relu.LireDonnees(OctetsDesLignes(lignes));
    relu.AnalyserCoups(0, 1);
    TChessGame rejoue;
    PreparerDepart(rejoue, relu.Partie(0).Headers);
    RejouerPartie(rejoue, relu.Partie(0));
    QCOMPARE(test::Historique(rejoue), test::Historique(plateau));

    // A game from the initial position is written as ever: no SetUp, no FEN.
    TChessGame normale;
    QVERIFY(test::Jouer(normale, "e2e4 e7e5"));
    const QStringList ordinaires = LignesEnregistrement(normale, Infos(), LangueSelonIndex(0));
    QCOMPARE(ordinaires.size(), 13);
    QVERIFY(!ordinaires.join(u'\n').contains(QStringLiteral("FEN")));
}

void TestFichiersReels::mixedEncodingsReadAndAppendedPerLine()
{
    // One game written in UTF-8, one appended by a program writing Windows-1252.
    const QByteArray octets = "[Event \"A\"]\r\n[White \"Andr\xC3\xA9s\"]\r\n\r\n1. e4 *\r\n\r\n"
                              "[Event \"B\"]\r\n[White \"Jos\xE9\"]\r\n\r\n1. d4 *\r\n";
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("melange.pgn"));
    QFile f(fichier);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(octets);
    f.close();

    TPGN pgn;
    pgn.LireFichier(fichier);
    QCOMPARE(pgn.Partie(0).Headers.White(), QStringLiteral("Andrés"));
    QCOMPARE(pgn.Partie(1).Headers.White(), QStringLiteral("José"));

    // Appending writes UTF-8 and damages neither name.
    TChessGame plateau;
    EnregistrerPartie(fichier, plateau, Infos(), 0, TModeEnregistrement::Ajouter);
    TPGN relu;
    relu.LireFichier(fichier);
    QCOMPARE(relu.NombreParties(), 3);
    QCOMPARE(relu.Partie(0).Headers.White(), QStringLiteral("Andrés"));
    QCOMPARE(relu.Partie(1).Headers.White(), QStringLiteral("José"));
    QVERIFY(LireOctetsFichier(fichier).isValidUtf8());
}

void TestFichiersReels::writableFileInReadOnlyFolderIsWritten()
{
    if (::geteuid() == 0)
        QSKIP("folder permissions do not bind the superuser");
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("partie.pgn"));
    QFile f(fichier);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("ancien\r\n");
    f.close();
    QFile::setPermissions(dossier.path(), QFile::ReadOwner | QFile::ExeOwner);
    TChessGame plateau;
    EnregistrerPartie(fichier, plateau, Infos(), 0, TModeEnregistrement::Remplacer);
    QFile::setPermissions(dossier.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(LireOctetsFichier(fichier).startsWith("[Event \"Essai\"]"));
}

// In a read-only folder the file is written over in place: a full disk during that write (a
// file-size limit below the new content, its signal ignored) puts the old content back, and
// no copy is left behind in the temporary folder.
void TestFichiersReels::failedWriteInPlaceKeepsTheOldContent()
{
    if (::geteuid() == 0)
        QSKIP("folder permissions do not bind the superuser");
    QTemporaryDir dossier;
    QTemporaryDir temporaire;
    const QByteArray tmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporaire.path()));
    const QString fichier = dossier.filePath(QStringLiteral("partie.pgn"));
    const QByteArray ancien = QByteArray("[Event \"ancienne\"]\r\n\r\n1. e4 *\r\n").repeated(20);
    {
        QFile f(fichier);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(ancien) == ancien.size());
    }
    QFile::setPermissions(dossier.path(), QFile::ReadOwner | QFile::ExeOwner);

    rlimit limite {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &limite), 0);
    const rlimit gardee = limite;
    limite.rlim_cur = static_cast<rlim_t>(ancien.size() + 10);
    const auto signalGarde = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limite), 0);
    QString message;
    try {
        RemplacerFichier(fichier, QByteArray(ancien.size() * 4, 'x'));
    } catch (const TErreurFichier& erreur) {
        message = erreur.Message();
    }
    setrlimit(RLIMIT_FSIZE, &gardee);
    std::signal(SIGXFSZ, signalGarde);
    QFile::setPermissions(dossier.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("TMPDIR", tmpdir);

    QVERIFY2(message.endsWith(QStringLiteral("l'ancien contenu a été rétabli.")), qPrintable(message));
    QCOMPARE(LireOctetsFichier(fichier), ancien);
    QVERIFY(QDir(temporaire.path()).isEmpty());
}

// A file in UTF-16 with its byte-order mark, in either byte order, reads as its text; games
// appended to it are written with the earlier ones in UTF-8, none of them garbled.
void TestFichiersReels::utf16IsReadAsText_data()
{
    QTest::addColumn<bool>("petitBoutien");
    QTest::newRow("little-endian") << true;
    QTest::newRow("big-endian") << false;
}

void TestFichiersReels::utf16IsReadAsText()
{
    QFETCH(bool, petitBoutien);
    const QString texte
        = QStringLiteral("[Event \"Été\"]\r\n[White \"Andrés\"]\r\n\r\n1. e4 e5 2. Nf3 *\r\n\r\n"
                         "[Event \"Deux\"]\r\n[Black \"José\"]\r\n\r\n1. d4 *\r\n");
    QStringEncoder encodeur(
        petitBoutien ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE, QStringEncoder::Flag::WriteBom);
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("utf16.pgn"));
    {
        QFile f(fichier);
        const QByteArray octets = encodeur(texte);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size());
    }
    TPGN pgn;
    pgn.LireFichier(fichier);
    QCOMPARE(pgn.NombreParties(), 2);
    QCOMPARE(pgn.Partie(0).Headers.Event(), QStringLiteral("Été"));
    QCOMPARE(pgn.Partie(0).Headers.White(), QStringLiteral("Andrés"));
    QCOMPARE(pgn.Partie(1).Headers.Black(), QStringLiteral("José"));
    TChessGame plateau;
    Rejouer(pgn, 0, plateau);
    QCOMPARE(plateau.CurrentMove(), 2);

    EnregistrerPartie(fichier, TChessGame(), Infos(), 0, TModeEnregistrement::Ajouter);
    TPGN relu;
    relu.LireFichier(fichier);
    QCOMPARE(relu.NombreParties(), 3);
    QCOMPARE(relu.Partie(0).Headers.White(), QStringLiteral("Andrés"));
    QCOMPARE(relu.Partie(1).Headers.Black(), QStringLiteral("José"));
    QCOMPARE(relu.Partie(2).Headers.Event(), QStringLiteral("Essai"));
    QVERIFY(LireOctetsFichier(fichier).isValidUtf8());
}

QTEST_GUILESS_MAIN(TestFichiersReels)
#include "test_files_fichiers_reels.moc"
