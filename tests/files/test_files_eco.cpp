// Opening names by position: reading both table formats, transpositions, the longest line a
// game follows, games read from a file, and the tables the system installs.
#include "ChessGame.h"
#include "PartieTest.h"
#include "Pgn.h"
#include "TableEco.h"
#include "TableEcoInstallee.h"

#include <QFile>
#include <QtTest>

using namespace dorvalex;

namespace {

const QString kTable = QStringLiteral(DORVALEX_ECO_DATA "/ouvertures.eco");

QString Nom(const TOuverture* ouverture)
{
    return ouverture ? ouverture->Texte() : QString();
}

} // namespace

class TestEco : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        FTable = TTableEco::LireFichier(kTable);
        QVERIFY(!FTable.EstVide());
    }

    void lectureScid()
    {
        // Windows-1252 accents and the typographic apostrophe; the finer code "A04/2" read as A04;
        // the impossible line refused and said why; names start with a capital.
        QCOMPARE(FTable.NombreEntrees(), 8);
        QCOMPARE(FTable.NombrePositions(), 7);
        QCOMPARE(FTable.Refus().size(), std::size_t(1));
        QVERIFY2(FTable.Refus().front().startsWith(QStringLiteral("C21 Ligne impossible : ")),
            qPrintable(FTable.Refus().front()));
        QCOMPARE(FTable.NomDuCode(QStringLiteral("A04")), QStringLiteral("Attaque Réti"));
        QCOMPARE(FTable.NomDuCode(QStringLiteral("B20")), QStringLiteral("Défense sicilienne"));
        QCOMPARE(FTable.NomDuCode(QStringLiteral("E99")), QString());
        QCOMPARE(FTable.DemiCoupsMax(), 4);
    }

    void ouvertureDuPlateau_data()
    {
        QTest::addColumn<QString>("coups");
        QTest::addColumn<int>("retour"); // half-moves stepped back before looking
        QTest::addColumn<QString>("attendue");
        QTest::newRow("une ligne") << "e2e4 c7c5" << 0 << "B20 Défense sicilienne";
        QTest::newRow("la plus longue") << "e2e4 c7c5 g1f3 d7d6" << 0 << "B50 Défense sicilienne, 2...d6";
        QTest::newRow("au-delà de la table")
            << "e2e4 c7c5 g1f3 d7d6 d2d4 c5d4 f3d4" << 0 << "B50 Défense sicilienne, 2...d6";
        // 2.e4 leaves an en passant square that no pawn can use: the same position as 2.Cf3.
        QTest::newRow("transposition") << "g1f3 c7c5 e2e4" << 0 << "B27 Défense sicilienne, 2.Cf3";
        QTest::newRow("apostrophe") << "g1f3 c7c5" << 0 << "A04 Attaque Réti, ligne de l’autre ordre";
        QTest::newRow("position montrée") << "e2e4 c7c5 g1f3 d7d6" << 2 << "B20 Défense sicilienne";
        QTest::newRow("position initiale") << "e2e4 c7c5" << 2 << "";
        QTest::newRow("aucune") << "h2h4 e7e5" << 0 << "";
        QTest::newRow("sortie de la table") << "h2h4 e7e5 e2e4" << 0 << "";
    }
    void ouvertureDuPlateau()
    {
        QFETCH(QString, coups);
        QFETCH(int, retour);
        QFETCH(QString, attendue);
        TChessGame plateau;
        QVERIFY(test::Jouer(plateau, coups));
        int demiCoup = static_cast<int>(coups.split(u' ').size()) - retour;
        QVERIFY(plateau.GoToMove(demiCoup / 2 + 1, demiCoup % 2 == 0));
        QCOMPARE(Nom(FTable.OuvertureDe(plateau)), attendue);
    }

    void priseEnPassantPossible()
    {
        // Here the en passant square is real: the key differs from the same placement without it.
        TChessGame plateau;
        QVERIFY(test::Jouer(plateau, "e2e4 a7a6 e4e5 d7d5"));
        const std::string avec
            = CleEco(plateau.Position(), true, plateau.CastlingAllowed(), plateau.EnPassant());
        const std::string sans = CleEco(plateau.Position(), true, plateau.CastlingAllowed(), None);
        QVERIFY(avec != sans);
    }

    void ouvertureDUnePartieLue()
    {
        TPGN pgn;
        pgn.LireDonnees("[Event \"a\"]\n\n1. e4 c5 2. Nf3 d6 3. d4 cxd4 1-0\n\n"
                        "[Event \"b\"]\n\n1. Nf3 c5 2. e4 Nc6 0-1\n\n"
                        "[Event \"c\"]\n\n1. a3 a6 *\n\n"
                        "[Event \"d\"]\n\n1. e4 c5 2. Ke3 *\n");
        QCOMPARE(
            Nom(FTable.OuvertureDePartie(pgn.Partie(0))), QStringLiteral("B50 Défense sicilienne, 2...d6"));
        QCOMPARE(
            Nom(FTable.OuvertureDePartie(pgn.Partie(1))), QStringLiteral("B27 Défense sicilienne, 2.Cf3"));
        QCOMPARE(Nom(FTable.OuvertureDePartie(pgn.Partie(2))), QString());
        // The positions before a move that cannot be played still count.
        QCOMPARE(Nom(FTable.OuvertureDePartie(pgn.Partie(3))), QStringLiteral("B20 Défense sicilienne"));
    }

    void lecturePgn()
    {
        const TTableEco table = TTableEco::LirePgn(
            "{ comment }\n\n[ECO \"B20\"]\n[Opening \"Sicilian defence\"]\n\n1. e4 c5 *\n\n"
            "[ECO \"B21\"]\n[Opening \"Sicilian\"]\n[Variation \"Smith-Morra gambit\"]\n\n"
            "1. e4 c5 2. d4 *\n");
        QCOMPARE(table.NombreEntrees(), 2);
        QVERIFY(table.Refus().empty());
        TChessGame plateau;
        QVERIFY(test::Jouer(plateau, "e2e4 c7c5 d2d4 c5d4"));
        QCOMPARE(Nom(table.OuvertureDe(plateau)), QStringLiteral("B21 Sicilian, Smith-Morra gambit"));
    }

    void fichierAbsent()
    {
        QVERIFY(TTableEco::LireFichier(QStringLiteral("/nulle/part.eco")).EstVide());
        TChargementEco aucun {QString()};
        QVERIFY(!aucun.Prevue());
        QVERIFY(!aucun.Attendre());
        TChargementEco illisible {QStringLiteral("/nulle/part.eco")};
        QVERIFY(!illisible.Attendre());
        TChargementEco chargement {kTable};
        QVERIFY(chargement.Attendre());
        QCOMPARE(chargement.Prete()->NombrePositions(), 7);
    }

    // The tables the system installs: every entry replays, but for the known faults of the
    // files themselves (see the notes of each).
    void tablesInstallees_data()
    {
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<int>("entrees");
        QTest::addColumn<int>("refusees");
        QTest::newRow("scid_fr.eco") << "/usr/share/scid/data/scid_fr.eco" << 2364 << 0;
        QTest::newRow("eco.pgn") << "/usr/share/pgn-extract/eco.pgn" << 2014 << 0;
    }
    void tablesInstallees()
    {
        QFETCH(QString, chemin);
        QFETCH(int, entrees);
        QFETCH(int, refusees);
        if (!QFile::exists(chemin))
            QSKIP("table not installed");
        const TTableEco table = TTableEco::LireFichier(chemin);
        for (const QString& refus : table.Refus())
            qInfo("%s", qPrintable(refus));
        QCOMPARE(table.NombreEntrees(), entrees);
        QCOMPARE(static_cast<int>(table.Refus().size()), refusees);
    }

private:
    TTableEco FTable;
};

QTEST_GUILESS_MAIN(TestEco)
#include "test_files_eco.moc"
