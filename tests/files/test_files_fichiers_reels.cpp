// Files from other programs: move text after tags holding "1.", set-up positions, files
// mixing encodings, and writing where no temporary file can be made.
#include "CoupCharge.h"
#include "EcriturePgn.h"
#include "ErreurFichier.h"
#include "Fichiers.h"
#include "Langue.h"
#include "PartieTest.h"
#include "Pgn.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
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

QTEST_GUILESS_MAIN(TestFichiersReels)
#include "test_files_fichiers_reels.moc"
