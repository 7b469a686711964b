// Writing a game record: notation, move-text layout, tags, and the file (replace, append).
#include "EcriturePgn.h"
#include "ErreurFichier.h"
#include "Langue.h"
#include "PartieTest.h"
#include "Pgn.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace dorvalex;
using dorvalex::test::Jouer;

namespace {

// Moves are given as start and end squares. The last one, e5d6, takes en passant the pawn that has
// just gone from d7 to d5.
const char kEnPassant[] = "e2e4 a7a6 e4e5 d7d5 e5d6";
// White castles short with e1g1 and Black long with e8c8. Black's castling is the last half-move,
// number 14, so the game stops at the end of move 7.
const char kRoques[] = "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 e1g1 d7d6 d2d3 c8e6 b1c3 d8d7 a2a3 e8c8";
// The n after g7h8 is the piece chosen for the promotion, an English letter whatever language the
// text is written in.
const char kSousPromotion[] = "h2h4 g7g5 h4g5 g8f6 g5g6 f6e4 g6g7 e4c5 g7h8n";
// Fifteen full moves: eight pairs on the first line and seven on the second, 30 half-moves in all.
// Tests that need move 16 append h3h4 h6h5.
const char kSeizeCoups[] = "a2a3 a7a6 b2b3 b7b6 c2c3 c7c6 d2d3 d7d6 e2e3 e7e6 f2f3 f7f6 g2g3 g7g6 h2h3 h7h6 "
                           "a3a4 a6a5 b3b4 b6b5 c3c4 c6c5 d3d4 d6d5 e3e4 e6e5 f3f4 f6f5 g3g4 g6g5";

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray LireOctets(const QString& nom)
{
    QFile fichier(nom);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

// Returns void because QVERIFY leaves the function with a plain return. The file is closed on
// leaving, so the bytes are on disk when the caller goes on.
void EcrireOctets(const QString& nom, const QByteArray& octets)
{
    QFile fichier(nom);
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    fichier.write(octets);
}

} // namespace

// The first two tests check the text built in memory from a played game, and the last two the file
// made from it, byte for byte. The expected strings include trailing spaces and bare line feeds,
// which are part of the format.
class TestEcriturePgn : public QObject
{
    Q_OBJECT
private slots:
    void texteDesCoups_data();
    void texteDesCoups();
    void enregistrement();
    void ajouterEtRemplacer();
    void erreursDeFichier();
};

void TestEcriturePgn::texteDesCoups_data()
{
    QTest::addColumn<QString>("coups");
    // Index given to LangueSelonIndex: 0 English, 1 French, 2 Spanish, 3 German.
    QTest::addColumn<int>("langue");
    QTest::addColumn<QString>("texte");

    QTest::newRow("partie vide") << "" << 0 << "";
    // The knights on b1 and f3 can both reach d2, so the starting file is added.
    QTest::newRow("Nbd2") << "d2d4 d7d5 g1f3 g8f6 b1d2" << 0 << "1. d4 d5 2. Nf3 Nf6 3. Nbd2";
    // At move 5 the rooks on a1 and h3 can both go to a3, and the file tells them apart: Rha3. At
    // move 7 they stand on a1 and a5, on the same file, so the rank is used: R1a3.
    QTest::newRow("Rha3 puis R1a3") << "a2a4 b7b5 a4b5 h7h6 h2h4 h6h5 h1h3 g7g6 h3a3 g6g5 a3a5 g5g4 a1a3" << 0
                                    << "1. a4 b5 2. axb5 h6 3. h4 h5 4. Rh3 g6 5. Rha3 g5 6. Ra5 g4 7. R1a3";
    QTest::newRow("prise en passant") << kEnPassant << 0 << "1. e4 a6 2. e5 d5 3. exd6";
    // Mate gets + and not #. A black move is followed by a space even when it ends the game,
    // whereas a white move in last place has none.
    QTest::newRow("échec et mat marqué +, noir en dernier")
        << "f2f3 e7e5 g2g4 d8h4" << 0 << "1. f3 e5 2. g4 Qh4+ ";
    QTest::newRow("prise avec échec") << "e2e4 e7e5 f1c4 b8c6 c4f7" << 1 << "1. e4 e5 2. Fc4 Cc6 3. Fxf7+";
    QTest::newRow("sous-promotion anglais")
        << kSousPromotion << 0 << "1. h4 g5 2. hxg5 Nf6 3. g6 Ne4 4. g7 Nc5 5. gxh8=N";
    QTest::newRow("sous-promotion français")
        << kSousPromotion << 1 << "1. h4 g5 2. hxg5 Cf6 3. g6 Ce4 4. g7 Cc5 5. gxh8=C";
    QTest::newRow("sous-promotion espagnol")
        << kSousPromotion << 2 << "1. h4 g5 2. hxg5 Cf6 3. g6 Ce4 4. g7 Cc5 5. gxh8=C";
    QTest::newRow("sous-promotion allemand")
        << kSousPromotion << 3 << "1. h4 g5 2. hxg5 Sf6 3. g6 Se4 4. g7 Sc5 5. gxh8=S";
    QTest::newRow("promotion en dame") << "b2b4 a7a5 b4a5 b7b6 a5b6 h7h6 b6b7 h6h5 b7a8q" << 0
                                       << "1. b4 a5 2. bxa5 b6 3. axb6 h6 4. b7 h5 5. bxa8=Q";
    // The text ends with a space and a line feed: the break that precedes move 8 is written once
    // Black has played move 7, even if no move 8 follows.
    QTest::newRow("roques anglais")
        << kRoques << 0 << "1. e4 e5 2. Nf3 Nc6 3. Bc4 Bc5 4. O-O d6 5. d3 Be6 6. Nc3 Qd7 7. a3 O-O-O \n";
    QTest::newRow("roques français")
        << kRoques << 1 << "1. e4 e5 2. Cf3 Cc6 3. Fc4 Fc5 4. O-O d6 5. d3 Fe6 6. Cc3 Dd7 7. a3 O-O-O \n";
    QTest::newRow("roques espagnol")
        << kRoques << 2 << "1. e4 e5 2. Cf3 Cc6 3. Ac4 Ac5 4. O-O d6 5. d3 Ae6 6. Cc3 Dd7 7. a3 O-O-O \n";
    QTest::newRow("roques allemand")
        << kRoques << 3 << "1. e4 e5 2. Sf3 Sc6 3. Lc4 Lc5 4. O-O d6 5. d3 Le6 6. Sc3 Dd7 7. a3 O-O-O \n";
    // After castling, the rook on d1 gives check to the king on d6 along the open file, yet the
    // expected text is O-O-O without a +.
    QTest::newRow("roque qui donne échec")
        << "d2d4 e7e5 d4e5 d7d6 c1f4 d6e5 b1c3 e8e7 d1d3 a7a6 d3f3 e7d6 e1c1" << 0
        << "1. d4 e5 2. dxe5 d6 3. Bf4 dxe5 4. Nc3 Ke7 5. Qd3 a6 6. Qf3 Kd6 7. O-O-O";
    QTest::newRow("LF avant les coups 8 et 16, blanc en dernier")
        << QString::fromLatin1(kSeizeCoups) + " h3h4 h6h5 b1c3" << 0
        << "1. a3 a6 2. b3 b6 3. c3 c6 4. d3 d6 5. e3 e6 6. f3 f6 7. g3 g6 \n8. h3 h6 9. a4 a5 10. b4 b5 "
           "11. c4 c5 12. d4 d5 13. e4 e5 14. f4 f5 15. g4 g5 \n16. h4 h5 17. Nc3";
    QTest::newRow("noir en dernier au coup 15")
        << QString::fromLatin1(kSeizeCoups) << 0
        << "1. a3 a6 2. b3 b6 3. c3 c6 4. d3 d6 5. e3 e6 6. f3 f6 7. g3 g6 "
           "\n8. h3 h6 9. a4 a5 10. b4 b5 11. c4 c5 12. d4 d5 13. e4 e5 "
           "14. f4 f5 15. g4 g5 \n";
}

void TestEcriturePgn::texteDesCoups()
{
    QFETCH(QString, coups);
    QFETCH(int, langue);
    QFETCH(QString, texte);
    TChessGame partie;
    QString rate;
    // If a move cannot be played, rate is shown as the failure message.
    QVERIFY2(Jouer(partie, coups, &rate), qPrintable(rate));
    QCOMPARE(TexteDesCoups(partie, LangueSelonIndex(langue)), texte);
}

void TestEcriturePgn::enregistrement()
{
    TChessGame partie;
    QVERIFY(Jouer(partie, QStringLiteral("e2e4 e7e5 g1f3")));
    TInfosEnregistrement infos;
    infos.Titre = TitreParDefaut(QStringLiteral("04/03/2005"));
    infos.Manche = QStringLiteral("1.0");
    // The date is read as day/month/year: 04/03/2005 becomes 2005.03.04 in both Date and
    // EventDate.
    infos.DateDepart = QStringLiteral("04/03/2005");
    infos.NomBlancs = QStringLiteral("Jérôme");
    infos.NomNoirs = QStringLiteral("Noirs");
    infos.Resultat = QStringLiteral("1-0");
    infos.NbConseils = 3;
    // Durations are in milliseconds: 600000 is ten minutes, written 00:10:00, and 720000 gives
    // 00:12:00.
    infos.DureeBlancs = 600000;
    infos.DureeNoirs = 720000;
    const QStringList attendues {"[Event \"Partie du 04/03/2005\"]", "[Site \"Dorvalex\"]",
        "[Date \"2005.03.04\"]", "[Round \"1.0\"]", "[White \"Jérôme\"]", "[Black \"Noirs\"]",
        "[Result \"1-0\"]", "[EventDate \"2005.03.04\"]", "[NbConseils \"3\"]", "[DureeBlancs \"00:10:00\"]",
        "[DureeNoirs \"00:12:00\"]", "", "1. e4 e5 2. Nf3 1-0"};
    QCOMPARE(LignesEnregistrement(partie, infos, LangueAnglais()), attendues);

    // A game without a move, and a start date of another form.
    TChessGame vide;
    infos.Resultat = QStringLiteral("*");
    // A date that is not in the day/month/year form gives the PGN form for an unknown date, not an
    // error.
    infos.DateDepart = QStringLiteral("2005");
    const QStringList lignes = LignesEnregistrement(vide, infos, LangueAnglais());
    QCOMPARE(lignes.at(2), QStringLiteral("[Date \"????.??.??\"]"));
    // The result follows the move text after a space, so an empty text leaves that space at the
    // start of the line.
    QCOMPARE(lignes.last(), QStringLiteral(" *"));

    // Only the four results reach the file: other text would come back as moves.
    for (const char* resultat : {"f3 *", "1-0 2. e4", "", "draw", "0-1 "}) {
        // The match is exact: "0-1 " with its trailing space is replaced by * just like "draw".
        // Index 6 below is the Result tag, and the same * has to close the move text.
        infos.Resultat = QString::fromLatin1(resultat);
        const QStringList autres = LignesEnregistrement(partie, infos, LangueAnglais());
        QCOMPARE(autres.at(6), QStringLiteral("[Result \"*\"]"));
        QCOMPARE(autres.last(), QStringLiteral("1. e4 e5 2. Nf3 *"));
    }
}

void TestEcriturePgn::ajouterEtRemplacer()
{
    QTemporaryDir dossier;
    const QString nom = dossier.filePath(QStringLiteral("parties.pgn"));
    TChessGame partie;
    QVERIFY(Jouer(partie, QString::fromLatin1(kSeizeCoups) + " h3h4 h6h5"));
    TInfosEnregistrement infos;
    infos.Titre = QStringLiteral("Nouvelle");

    // An earlier file from an old Windows program: Windows-1252, LF line ends.
    EcrireOctets(nom, "[Event \"Ancienne\"]\n[White \"J\xE9r\xF4me\"]\n\n1. e4 *\n");
    EnregistrerPartie(nom, partie, infos, 0, TModeEnregistrement::Ajouter);
    // The expected record is built by the same functions that are checked line by line above, so
    // this test is about how it is joined to the file.
    const QByteArray record = OctetsDesLignes(LignesEnregistrement(partie, infos, LangueAnglais()));
    // Appending rewrites the earlier text as well: LF becomes CRLF, and the single bytes E9 and F4
    // become the UTF-8 pairs C3 A9 and C3 B4. An empty line then separates the two games.
    QCOMPARE(LireOctets(nom),
        QByteArray("[Event \"Ancienne\"]\r\n[White \"J\xC3\xA9r\xC3\xB4me\"]\r\n\r\n1. e4 *\r\n\r\n")
            + record);
    QVERIFY(record.contains("7. g3 g6 \n8. h3 h6")); // the bare LF stays bare
    // Two spaces before the star: one written after Black's last move, the other in front of the
    // result.
    QVERIFY(record.endsWith("16. h4 h5  *\r\n"));

    TPGN pgn;
    pgn.LireFichier(nom);
    QCOMPARE(pgn.NombreParties(), 2);
    QCOMPARE(pgn.Partie(0).Headers.White(), QStringLiteral("Jérôme"));
    QCOMPARE(pgn.Partie(1).Headers.Event(), QStringLiteral("Nouvelle"));

    // Replacing drops both games of the file and leaves the new record alone, this time with
    // French piece letters.
    EnregistrerPartie(nom, partie, infos, 1, TModeEnregistrement::Remplacer);
    QCOMPARE(LireOctets(nom), OctetsDesLignes(LignesEnregistrement(partie, infos, LangueFrancais())));
}

void TestEcriturePgn::erreursDeFichier()
{
    QTemporaryDir dossier;
    TChessGame partie;
    const TInfosEnregistrement infos;
    const QString existant = dossier.filePath(QStringLiteral("garde.pgn"));
    EcrireOctets(existant, "[Event \"A\"]\r\n");

    // One row per failure: a folder that does not exist, a path that is itself a folder, an append
    // to a missing file, and a language index out of range. The append fails with the reading
    // message because the earlier text has to be read first.
    const struct
    {
        QString Nom;
        int Langue;
        TModeEnregistrement Mode;
        QString Debut;
    } cas[] = {
        {dossier.filePath(QStringLiteral("absent/p.pgn")), 0, TModeEnregistrement::Remplacer,
            QStringLiteral("Impossible d'écrire le fichier « ")},
        {dossier.path(), 0, TModeEnregistrement::Remplacer,
            QStringLiteral("Impossible d'écrire le fichier « ")},
        {dossier.filePath(QStringLiteral("absent.pgn")), 0, TModeEnregistrement::Ajouter,
            QStringLiteral("Impossible de lire le fichier « ")},
        {existant, -1, TModeEnregistrement::Remplacer, QStringLiteral("Aucune langue valide sélectionnée.")},
    };
    for (const auto& c : cas) {
        try {
            // The call has to throw; if it returns, QFAIL on the next line ends the test.
            EnregistrerPartie(c.Nom, partie, infos, c.Langue, c.Mode);
            QFAIL("no error");
        } catch (const TErreurFichier& erreur) {
            QVERIFY2(erreur.Message().startsWith(c.Debut), qPrintable(erreur.Message()));
        }
    }
    // A failed append must not create the file it could not read.
    QVERIFY(!QFile::exists(dossier.filePath(QStringLiteral("absent.pgn"))));
    // The case with language -1 asked to replace this file, so unchanged bytes show that the
    // language is checked before anything is written.
    QCOMPARE(LireOctets(existant), QByteArray("[Event \"A\"]\r\n"));
}

QTEST_GUILESS_MAIN(TestEcriturePgn)
#include "test_files_ecriture_pgn.moc"
