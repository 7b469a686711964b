/*
 * Checks how the settings are read, changed and saved, on a config.xml in a new temporary
 * directory for each test and each data row. Ouvrir loads the file, or falls back to defaults, and
 * returns a message that is empty on success; XML() then leads to the typed values, and
 * Enregistrer writes the document if it is marked as modified. What was saved is checked by
 * reading the bytes back with Lire and looking an element up with Valeur, which do not go through
 * TXMLConfig. A file that cannot be used must end up under a backup name, with defaults saved in
 * its place.
 */
#include "XmlConfig.h"

#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace dorvalex;

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a test for absence
// has to ask QFile::exists instead.
QByteArray Lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opening with WriteOnly empties a file that is already there. The destructor of f flushes and
// closes it, so the content can be read by name as soon as this returns.
void Ecrire(const QString& chemin, const QByteArray& contenu)
{
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenu);
}

// The text of the element at a path such as "Options/Jeu/Niveau" below the root.
QString Valeur(const QByteArray& xml, const QString& chemin)
{
    QDomDocument dom;
    // The two markers keep failures apart from an element that is there but empty: Pions is
    // expected to give "", which a missing element must not be mistaken for.
    if (!dom.setContent(xml))
        return QStringLiteral("<malformed>");
    // The path starts below the root, so "Options/Jeu/Niveau" is looked up from the root element
    // whatever its name. At each step the first child of that name is taken.
    QDomElement e = dom.documentElement();
    for (const QString& nom : chemin.split('/')) {
        e = e.firstChildElement(nom);
        if (e.isNull())
            return QStringLiteral("<missing>");
    }
    return e.text();
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void firstStartWritesCompleteDefaults_data();
    void firstStartWritesCompleteDefaults();
    void roundTripKeepsEveryValue();
    void unchangedDocumentIsNotRewritten();
    void missingElementsAreAddedAtTheEndOfTheirParent();
    void badLeafValuesReadAsDefaults_data();
    void badLeafValuesReadAsDefaults();
    void unusableFileIsKeptAsideAndDefaultsUsed_data();
    void unusableFileIsKeptAsideAndDefaultsUsed();
    void failedSaveKeepsTheEarlierFile();
    void onlyARegularFileOfSensibleSizeIsRead_data();
    void onlyARegularFileOfSensibleSizeIsRead();

private:
    // Replacing the pointer destroys the earlier QTemporaryDir, which removes its directory and
    // all it holds, backups included.
    std::unique_ptr<QTemporaryDir> FDossier;
    QString FFichier;
};

// Qt Test calls this before each test function and again before each data row. Only the path is
// prepared: config.xml does not exist yet, which is the state of a first start.
void TestSettings::init()
{
    FDossier = std::make_unique<QTemporaryDir>();
    FFichier = FDossier->filePath("config.xml");
}

void TestSettings::firstStartWritesCompleteDefaults_data()
{
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<QString>("valeur");
    QTest::newRow("flip") << "Options/Affichage/InverserPlateau"
                          << "False";
    QTest::newRow("coords") << "Options/Affichage/Coordonnees"
                            << "True";
    QTest::newRow("lines") << "Options/Affichage/Bordures"
                           << "False";
    QTest::newRow("last move") << "Options/Affichage/DernierCoup"
                               << "False";
    QTest::newRow("pieces") << "Options/Affichage/Pions"
                            << "";
    QTest::newRow("history panel") << "Options/Affichage/Panneaux/PanHistorique"
                                   << "False";
    QTest::newRow("help panel") << "Options/Affichage/Panneaux/PanAide"
                                << "False";
    QTest::newRow("white name") << "Options/Jeu/Blancs/Nom"
                                << "Blancs";
    QTest::newRow("white human") << "Options/Jeu/Blancs/Ordinateur"
                                 << "False";
    QTest::newRow("black name") << "Options/Jeu/Noirs/Nom"
                                << "Dorvalex";
    QTest::newRow("black computer") << "Options/Jeu/Noirs/Ordinateur"
                                    << "True";
    QTest::newRow("speed") << "Options/Jeu/Vitesse"
                           << "1";
    QTest::newRow("level") << "Options/Jeu/Niveau"
                           << "4";
    QTest::newRow("sound") << "Options/Jeu/Muet"
                           << "False";
    QTest::newRow("notation") << "Options/Jeu/Notation"
                              << "1";
}

void TestSettings::firstStartWritesCompleteDefaults()
{
    QFETCH(QString, chemin);
    QFETCH(QString, valeur);
    {
        TXMLConfig config;
        QCOMPARE(config.Ouvrir(FFichier), QString());
        // With no file to read, the defaults exist only in memory. The document has to count as
        // modified, or Enregistrer would write nothing.
        QVERIFY(config.Modifie());
        QCOMPARE(config.Enregistrer(), QString());
    }
    const QByteArray xml = Lire(FFichier);
    QVERIFY(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // The layout is part of the check, with one tab for each level below the root: Options has
    // one, Jeu two and Vitesse three.
    QVERIFY2(xml.contains("\n\t\t\t<Vitesse>1</Vitesse>\n"), xml.constData());
    QCOMPARE(Valeur(xml, chemin), valeur);
}

void TestSettings::roundTripKeepsEveryValue()
{
    {
        TXMLConfig config;
        config.Ouvrir(FFichier);
        // These objects are views on the document held by config: values set through them, though
        // they are const, are what config saves.
        const TXMLOptionsType options = config.XML().Options();
        options.Affichage().SetInverserPlateau(true);
        options.Affichage().SetCoordonnees(false);
        options.Affichage().SetBordures(true);
        options.Affichage().SetDernierCoup(true);
        // The accent, the spaces, the quotes and above all <, & and > must survive being escaped
        // in the XML and read back.
        options.Affichage().SetPions(QStringLiteral("/tmp/pièces <&> \"2D\".bmp"));
        options.Affichage().Panneaux().SetPanHorloge(true);
        options.Jeu().Blancs().SetNom(QStringLiteral("Éloïse"));
        options.Jeu().Blancs().SetOrdinateur(false);
        options.Jeu().Noirs().SetNom(QStringLiteral("Dorvalex"));
        options.Jeu().Noirs().SetOrdinateur(true);
        options.Jeu().SetVitesse(2);
        options.Jeu().SetNiveau(7);
        options.Jeu().SetMuet(true);
        options.Jeu().SetNotation(3);
        QCOMPARE(config.Enregistrer(), QString());
    }
    // A second object has to load the file, so the values compared come from the disk and not from
    // the memory of the one that wrote them.
    TXMLConfig config;
    QCOMPARE(config.Ouvrir(FFichier), QString());
    const TXMLOptionsType options = config.XML().Options();
    QCOMPARE(options.Affichage().InverserPlateau(), true);
    QCOMPARE(options.Affichage().Coordonnees(), false);
    QCOMPARE(options.Affichage().Bordures(), true);
    QCOMPARE(options.Affichage().DernierCoup(), true);
    QCOMPARE(options.Affichage().Pions(), QStringLiteral("/tmp/pièces <&> \"2D\".bmp"));
    QCOMPARE(options.Affichage().Panneaux().PanHorloge(), true);
    // This panel was not set above: its default must come through unchanged beside the PanHorloge
    // that was.
    QCOMPARE(options.Affichage().Panneaux().PanHistorique(), false);
    QCOMPARE(options.Jeu().Blancs().Nom(), QStringLiteral("Éloïse"));
    QCOMPARE(options.Jeu().Noirs().Ordinateur(), true);
    QCOMPARE(options.Jeu().Vitesse(), 2);
    QCOMPARE(options.Jeu().Niveau(), 7);
    QCOMPARE(options.Jeu().Muet(), true);
    QCOMPARE(options.Jeu().Notation(), 3);
}

void TestSettings::unchangedDocumentIsNotRewritten()
{
    {
        TXMLConfig config;
        config.Ouvrir(FFichier);
        config.Enregistrer();
    }
    TXMLConfig config;
    config.Ouvrir(FFichier);
    QVERIFY(!config.Modifie());
    // Toggling a value twice, or writing the value it holds, is no change.
    const TXMLAffichageType affichage = config.XML().Options().Affichage();
    // A value other than the stored one marks the document at once. This object is not saved, so
    // the file is still as first written when autre opens it.
    affichage.SetCoordonnees(!affichage.Coordonnees());
    QVERIFY(config.Modifie());
    TXMLConfig autre;
    autre.Ouvrir(FFichier);
    autre.XML().Options().Affichage().SetCoordonnees(autre.XML().Options().Affichage().Coordonnees());
    QVERIFY(!autre.Modifie());
    // With the file gone, any write would show as a new file. Enregistrer must report success and
    // yet leave nothing behind.
    QFile::remove(FFichier);
    QCOMPARE(autre.Enregistrer(), QString());
    QVERIFY(!QFile::exists(FFichier));
}

void TestSettings::missingElementsAreAddedAtTheEndOfTheirParent()
{
    Ecrire(FFichier,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XML><Options><Jeu><Niveau>6</Niveau>"
        "<!-- mine --></Jeu></Options></XML>\n");
    TXMLConfig config;
    QCOMPARE(config.Ouvrir(FFichier), QString());
    QVERIFY(config.Modifie());
    // The value the file held wins over the default of 4; being incomplete does not make the file
    // unusable.
    QCOMPARE(config.XML().Options().Jeu().Niveau(), 6);
    config.Enregistrer();
    const QByteArray xml = Lire(FFichier);
    // Jeu was there before Affichage was created: the new element follows it, and inside Jeu the
    // new leaves follow what the file held, comment included.
    QVERIFY2(xml.indexOf("<Jeu>") < xml.indexOf("<Affichage>"), xml.constData());
    QVERIFY2(
        xml.contains("\t\t\t<Niveau>6</Niveau>\n\t\t\t<!-- mine -->\n\t\t\t<Blancs>\n"), xml.constData());
    QCOMPARE(Valeur(xml, "Options/Jeu/Muet"), QStringLiteral("False"));
}

// The expected values are the defaults, 1 and false, when the text cannot be read as the type. A
// number that can be read is returned as it is, so 5 stays 5.
void TestSettings::badLeafValuesReadAsDefaults_data()
{
    QTest::addColumn<QByteArray>("jeu");
    QTest::addColumn<int>("vitesse");
    QTest::addColumn<bool>("muet");
    QTest::newRow("empty") << QByteArray("<Vitesse/><Muet></Muet>") << 1 << false;
    QTest::newRow("not numbers") << QByteArray("<Vitesse>vite</Vitesse><Muet>oui</Muet>") << 1 << false;
    QTest::newRow("out of range kept") << QByteArray("<Vitesse>5</Vitesse><Muet>TRUE</Muet>") << 5 << true;
    QTest::newRow("spaces, numeric bool") << QByteArray("<Vitesse> 2 </Vitesse><Muet>1</Muet>") << 2 << true;
}

void TestSettings::badLeafValuesReadAsDefaults()
{
    QFETCH(QByteArray, jeu);
    QFETCH(int, vitesse);
    QFETCH(bool, muet);
    Ecrire(FFichier, "<XML><Options><Jeu>" + jeu + "</Jeu></Options></XML>");
    TXMLConfig config;
    // An unreadable value concerns its own element only: opening the file still gives no message.
    QCOMPARE(config.Ouvrir(FFichier), QString());
    QCOMPARE(config.XML().Options().Jeu().Vitesse(), vitesse);
    QCOMPARE(config.XML().Options().Jeu().Muet(), muet);
}

// Where a row holds a level it is 8, not the default of 4, so reading 4 afterwards shows that
// nothing was taken from the refused file.
void TestSettings::unusableFileIsKeptAsideAndDefaultsUsed_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::newRow("truncated") << QByteArray("<XML><Options><Jeu><Niveau>8</Niveau>");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("not xml") << QByteArray("Niveau=8\n");
    QTest::newRow("other root") << QByteArray("<Reglages><Niveau>8</Niveau></Reglages>");
    // Far deeper than any settings file: refused before the document model is built.
    QTest::newRow("nested too deep") << "<XML>" + QByteArray("<a>").repeated(10000)
            + QByteArray("</a>").repeated(10000) + "</XML>";
}

void TestSettings::unusableFileIsKeptAsideAndDefaultsUsed()
{
    QFETCH(QByteArray, contenu);
    Ecrire(FFichier, contenu);
    // Taking the name config.xml.bak beforehand forces the new backup to become config.xml.bak.1.
    Ecrire(FFichier + ".bak", "an older copy");
    {
        TXMLConfig config;
        const QString message = config.Ouvrir(FFichier);
        QVERIFY(message.contains(QStringLiteral("config.xml")));
        QVERIFY(message.contains(QStringLiteral("config.xml.bak.1")));
        QCOMPARE(config.XML().Options().Jeu().Niveau(), 4);
        QCOMPARE(config.Enregistrer(), QString());
    }
    // The earlier backup stays; the new one takes the next free name.
    QCOMPARE(Lire(FFichier + ".bak"), QByteArray("an older copy"));
    QCOMPARE(Lire(FFichier + ".bak.1"), contenu);
    QCOMPARE(Valeur(Lire(FFichier), "Options/Jeu/Niveau"), QStringLiteral("4"));
}

// A full disk, as a file-size limit of nothing (the signal it raises ignored): a French
// message, and the earlier file whole.
void TestSettings::failedSaveKeepsTheEarlierFile()
{
    {
        TXMLConfig config;
        QCOMPARE(config.Ouvrir(FFichier), QString());
        QCOMPARE(config.Enregistrer(), QString());
    }
    const QByteArray avant = Lire(FFichier);
    TXMLConfig config;
    QCOMPARE(config.Ouvrir(FFichier), QString());
    // Nothing has changed since the file was opened, so without this mark Enregistrer would skip
    // the write and the limit would never be met.
    config.MarquerModifie();

    rlimit limite {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &limite), 0);
    const rlimit gardee = limite;
    // Only the soft limit is lowered. The hard limit stays as it was, which lets the process raise
    // the soft one again without special rights.
    limite.rlim_cur = 0;
    // By default SIGXFSZ ends the process. Once it is ignored, a write beyond the limit fails with
    // an error that the save can report.
    const auto signalGarde = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limite), 0);
    const QString message = config.Enregistrer();
    // Limit and signal are put back before any check, because they hold for the whole process: a
    // test log sent to a file would be cut off too.
    setrlimit(RLIMIT_FSIZE, &gardee);
    std::signal(SIGXFSZ, signalGarde);

    QVERIFY2(message.startsWith(QStringLiteral("Impossible d'enregistrer les réglages dans « ")),
        qPrintable(message));
    QCOMPARE(Lire(FFichier), avant);
    QVERIFY(config.Modifie()); // to be saved again at the next chance
}

// A pipe would hold up the start for ever, a link to an endless device or a huge file would
// never finish: each is set aside unread, as an unusable file is.
void TestSettings::onlyARegularFileOfSensibleSizeIsRead_data()
{
    QTest::addColumn<QString>("sorte");
    QTest::addColumn<QString>("raison");
    QTest::newRow("pipe") << "pipe"
                          << "ce n'est pas un fichier ordinaire";
    QTest::newRow("link to an endless device") << "device"
                                               << "ce n'est pas un fichier ordinaire";
    QTest::newRow("200 MB") << "large"
                            << "il est trop grand";
}

// Each kind is created at the settings path itself, then the same checks follow: the reason and
// the backup name in the message, the default level, and a normal save.
void TestSettings::onlyARegularFileOfSensibleSizeIsRead()
{
    QFETCH(QString, sorte);
    QFETCH(QString, raison);
    if (sorte == "pipe") {
        QCOMPARE(mkfifo(QFile::encodeName(FFichier).constData(), 0600), 0);
    } else if (sorte == "device") {
        QVERIFY(QFile::link("/dev/zero", FFichier));
    } else {
        QFile gros(FFichier); // sparse: no disk space used
        QVERIFY(gros.open(QIODevice::WriteOnly));
        QVERIFY(gros.resize(200 * 1024 * 1024));
    }
    TXMLConfig config;
    const QString message = config.Ouvrir(FFichier);
    QVERIFY2(
        message.contains(raison) && message.contains(QStringLiteral("config.xml.bak")), qPrintable(message));
    QCOMPARE(config.XML().Options().Jeu().Niveau(), 4);
    QCOMPARE(config.Enregistrer(), QString());
    // The save must have made a new file there, not written through the link or into the pipe.
    // isFile follows links, hence the separate test for one.
    QVERIFY(QFileInfo(FFichier).isFile() && !QFileInfo(FFichier).isSymLink());
    QCOMPARE(Valeur(Lire(FFichier), "Options/Jeu/Niveau"), QStringLiteral("4"));
}

// The guiless main creates a QCoreApplication, so these tests need no display. The .moc file is
// included because a class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSettings)
#include "test_files_settings.moc"
