/*
 * Checks that a list of chess engines survives being saved to an XML settings file and read back,
 * that engines reported by the system cannot be removed, and that a requested Elo becomes the
 * right UCI option values. Charger merges two sources: the engines passed in as found on the
 * system, and the entries kept in the configuration. The list's Enregistrer only updates the
 * configuration object; the configuration's own Enregistrer then writes the file. The strength
 * tests are table driven and need no list.
 */
#include "ListeMoteurs.h"
#include "OptionUci.h"
#include "XmlConfig.h"

#include <QAbstractItemModelTester>
#include <QTemporaryDir>
#include <QTest>

using namespace dorvalex;

using TReglages = QList<QPair<QString, QString>>;

namespace {

TOptionUci Option(const QString& ligne)
{
    TOptionUci option;
    LireOptionUci(ligne, option);
    return option;
}

const TMoteurConnu Dorvalex {"Dorvalex", "/opt/dorvalex/dorvalex-uci", TListeMoteurs::IdDorvalex, {}};
const TMoteurConnu Stockfish {"Stockfish", "/usr/games/stockfish", TListeMoteurs::IdStockfish, {}};

} // namespace

class TestListeMoteurs : public QObject
{
    Q_OBJECT

private slots:
    void gardeeDansLesReglages();
    void integresNonSupprimables();
    void optionsDeForce_data();
    void optionsDeForce();
};

void TestListeMoteurs::gardeeDansLesReglages()
{
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath("config.xml");
    {
        TXMLConfig config;
        // The file does not exist yet; opening must accept that and return an empty text.
        QVERIFY(config.Ouvrir(fichier).isEmpty());
        TListeMoteurs liste;
        // The tester watches the model from before the first load, so wrongly announced insertions
        // or resets fail the test as they happen.
        QAbstractItemModelTester testeur(&liste);
        liste.Charger(config, {Dorvalex, Stockfish});
        QCOMPARE(liste.rowCount(), 2);
        QCOMPARE(liste.Ajouter("Mon moteur", "/home/a/moteur"), 2);
        // A name already taken gets a number; no name takes the file's.
        QCOMPARE(liste.Ajouter("mon moteur", "/home/a/autre"), 3);
        QCOMPARE(liste.Moteur(3).Nom, QString("mon moteur (2)"));
        QCOMPARE(liste.Moteur(liste.Ajouter(" ", "/usr/bin/fruit")).Nom, QString("fruit"));
        // Row 1 is Stockfish and row 2 the first added engine. The spaces in the option name and
        // in the path check that both survive the XML file.
        liste.SetValeur(1, "UCI_Elo", "1800");
        liste.SetValeur(2, "Book File", "/a b/livre.bin");
        liste.Enregistrer(config);
        QVERIFY(config.Modifie());
        QVERIFY(config.Enregistrer().isEmpty());
        // Nothing changed: nothing to write.
        liste.Enregistrer(config);
        QVERIFY(!config.Modifie());
    }
    // A second configuration object reads the file afresh, so the values below come from disk and
    // not from memory.
    TXMLConfig config;
    QVERIFY(config.Ouvrir(fichier).isEmpty());
    TListeMoteurs liste;
    // Stockfish is gone from the system, Dorvalex moved: the list follows, the values stay.
    const TMoteurConnu deplace {"Dorvalex", "/usr/games/dorvalex-uci", TListeMoteurs::IdDorvalex, {}};
    liste.Charger(config, {deplace});
    // Five entries were saved; Stockfish is left out, so four remain and each added engine moves
    // up one row.
    QCOMPARE(liste.rowCount(), 4);
    QCOMPARE(liste.Moteur(0).Chemin, deplace.Chemin);
    QCOMPARE(liste.data(liste.index(1)).toString(), QString("Mon moteur"));
    QCOMPARE(liste.Moteur(1).Chemin, QString("/home/a/moteur"));
    QCOMPARE(liste.Moteur(1).Valeurs.value("Book File"), QString("/a b/livre.bin"));
    QVERIFY(!liste.Moteur(1).EstIntegre());
    QCOMPARE(liste.Moteur(3).Nom, QString("fruit"));
    // Back on the system before the list is saved again, Stockfish finds its values.
    liste.Charger(config, {deplace, Stockfish});
    QCOMPARE(liste.Moteur(1).Valeurs.value("UCI_Elo"), QString("1800"));
}

void TestListeMoteurs::integresNonSupprimables()
{
    TXMLConfig config;
    TListeMoteurs liste;
    liste.Charger(config, {Dorvalex, Stockfish});
    liste.Ajouter("Autre", "/bin/autre");
    QVERIFY(!liste.Supprimer(0));
    QVERIFY(!liste.Supprimer(1));
    // Row 3 is just past the end of the three rows, so it is refused too.
    QVERIFY(!liste.Supprimer(3));
    QVERIFY(liste.Supprimer(2));
    QCOMPARE(liste.rowCount(), 2);
}

void TestListeMoteurs::optionsDeForce_data()
{
    QTest::addColumn<QList<TOptionUci>>("options");
    QTest::addColumn<int>("elo");
    QTest::addColumn<TReglages>("attendus");

    const TOptionUci limite = Option("option name UCI_LimitStrength type check default false");
    const TOptionUci elo = Option("option name UCI_Elo type spin default 1320 min 1320 max 3190");
    const TOptionUci niveau = Option("option name Skill Level type spin default 20 min 0 max 20");
    const TOptionUci hash = Option("option name Hash type spin default 16 min 1 max 1024");
    // QCOMPARE compares lists in order, so the limit has to come before the Elo.
    const TReglages fort {{"UCI_LimitStrength", "true"}, {"UCI_Elo", "1800"}};

    QTest::newRow("elo") << QList {hash, limite, elo} << 1800 << fort;
    QTest::newRow("elo préféré au niveau") << QList {niveau, limite, elo} << 1800 << fort;
    QTest::newRow("elo borné bas") << QList {limite, elo} << 800
                                   << TReglages {{"UCI_LimitStrength", "true"}, {"UCI_Elo", "1320"}};
    QTest::newRow("elo borné haut") << QList {limite, elo} << 4000
                                    << TReglages {{"UCI_LimitStrength", "true"}, {"UCI_Elo", "3190"}};
    // Only three points are pinned: 1000 gives the minimum 0, 2100 gives 10 and 3000 the maximum
    // 20.
    QTest::newRow("niveau milieu") << QList {niveau} << 2100 << TReglages {{"Skill Level", "10"}};
    QTest::newRow("niveau bas") << QList {niveau} << 1000 << TReglages {{"Skill Level", "0"}};
    QTest::newRow("niveau haut") << QList {niveau} << 3000 << TReglages {{"Skill Level", "20"}};
    // UCI_Elo takes effect only with UCI_LimitStrength on, so without that option nothing is set.
    QTest::newRow("elo sans limite") << QList {elo} << 1800 << TReglages {};
    QTest::newRow("rien") << QList {hash} << 1800 << TReglages {};
}

void TestListeMoteurs::optionsDeForce()
{
    QFETCH(QList<TOptionUci>, options);
    QFETCH(int, elo);
    QFETCH(TReglages, attendus);
    QCOMPARE(OptionsPourElo(options, elo), attendus);
}

QTEST_GUILESS_MAIN(TestListeMoteurs)
#include "test_moteurs_liste.moc"
