#include "ActeFonctions.h"
#include "FenetreTest.h"
#include "LblRelief.h"
#include "ListeCoups.h"
#include "Nouveau.h"
#include "PanneauRepliable.h"
#include "ShapeTrait.h"

#include <QAction>
#include <QSignalSpy>
#include <QtTest>

using namespace dorvalex;
using namespace dorvalex::test;

namespace {
QString Valeur(const QByteArray& xml, const QString& chemin)
{
    QDomDocument dom;
    dom.setContent(xml);
    QDomElement e = dom.documentElement();
    for (const QString& nom : chemin.split('/'))
        e = e.firstChildElement(nom);
    return e.isNull() ? QStringLiteral("<missing>") : e.text();
}
} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void firstStartUsesAndStoresDefaults();
    void speedAndLevelFromSettings_data();
    void speedAndLevelFromSettings();
    void displaySettingsAppliedAndToggled();
    void pieceSetFileFromSettings_data();
    void pieceSetFileFromSettings();
    void unusableSettingsReportedOnceTheSplashHasGone();
    void cancellingTheFirstDialogEndsTheProgramAndKeepsPanels();
    void oneParameterOpensTheFileInsteadOfTheDialog();
    void programFolderEndsWithOneSeparator_data();
    void programFolderEndsWithOneSeparator();
};

void TestStartup::firstStartUsesAndStoresDefaults()
{
    TBanc banc;
    TfrmMain& f = banc.Ouvrir();
    QVERIFY(f.Demarrage);
    QVERIFY(f.mnuCoordonnes->isChecked());
    QVERIFY(!f.mnuBordures->isChecked());
    QVERIFY(f.mnuVitesse[1]->isChecked());
    QCOMPARE(f.Echiquier->SearchDepth(), 4);
    QCOMPARE(f.Echiquier->DragCursor().shape(), Qt::SizeAllCursor);
    QVERIFY(!f.mnuSon->isChecked());
    f.close();
    QVERIFY(banc.Erreurs.isEmpty());
    const QByteArray xml = banc.LireConfig();
    QCOMPARE(Valeur(xml, "Options/Jeu/Noirs/Nom"), QStringLiteral("Dorvalex"));
    QCOMPARE(Valeur(xml, "Options/Jeu/Noirs/Ordinateur"), QStringLiteral("True"));
    QCOMPARE(Valeur(xml, "Options/Affichage/Panneaux/PanHistorique"), QStringLiteral("False"));
}

void TestStartup::speedAndLevelFromSettings_data()
{
    QTest::addColumn<QByteArray>("jeu");
    QTest::addColumn<int>("menuVitesse");
    QTest::addColumn<int>("delai");
    QTest::addColumn<int>("menuNiveau");
    QTest::addColumn<int>("profondeur");
    QTest::addColumn<QString>("vitesseStockee");
    QTest::addColumn<QString>("niveauStocke");
    QTest::newRow("speed 5 is normal, stored as 1")
        << QByteArray("<Vitesse>5</Vitesse><Niveau>5</Niveau>") << 1 << 1 << 5 << 5 << "1"
        << "5";
    QTest::newRow("slow, empty level")
        << QByteArray("<Vitesse>2</Vitesse><Niveau></Niveau>") << 2 << 12 << 4 << 4 << "2"
        << "4";
    QTest::newRow("instant, level 0")
        << QByteArray("<Vitesse>0</Vitesse><Niveau>0</Niveau>") << 0 << 0 << 1 << 1 << "0"
        << "0";
    QTest::newRow("no speed, level 9 is Maître")
        << QByteArray("<Vitesse>x</Vitesse><Niveau>9</Niveau>") << 1 << 1 << 9 << 8 << "1"
        << "9";
    QTest::newRow("level 10") << QByteArray("<Vitesse>2</Vitesse><Niveau>10</Niveau>") << 2 << 12 << 1 << 8
                              << "2"
                              << "10";
}

void TestStartup::speedAndLevelFromSettings()
{
    QFETCH(QByteArray, jeu);
    QFETCH(int, menuVitesse);
    QFETCH(int, menuNiveau);
    TBanc banc;
    banc.EcrireConfig(jeu);
    TfrmMain& f = banc.Ouvrir();
    QVERIFY(f.mnuVitesse[menuVitesse]->isChecked());
    QCOMPARE(f.Echiquier->AnimateMoves(), menuVitesse != 0);
    QTEST(f.Echiquier->AnimationDelay(), "delai");
    QVERIFY(f.mnuNiveau[menuNiveau - 1]->isChecked());
    QTEST(f.Echiquier->SearchDepth(), "profondeur");
    QCOMPARE(f.Echiquier->MasterLevel(), menuNiveau == 9);
    QCOMPARE(f.Echiquier->MasterMoveTime(), 5000); // its time per move, by default
    f.close();
    QTEST(Valeur(banc.LireConfig(), "Options/Jeu/Vitesse"), "vitesseStockee");
    QTEST(Valeur(banc.LireConfig(), "Options/Jeu/Niveau"), "niveauStocke");
}

void TestStartup::displaySettingsAppliedAndToggled()
{
    TBanc banc;
    banc.EcrireConfig({},
        "<InverserPlateau>True</InverserPlateau><Coordonnees>False</Coordonnees><Bordures>True</Bordures>");
    TfrmMain& f = banc.Ouvrir();
    QVERIFY(f.Echiquier->WhiteOnTop());
    QVERIFY(f.mnuInverserPlateau->isChecked());
    QCOMPARE(f.NomBlancs, f.LblHaut);
    QCOMPARE(f.Echiquier->DisplayCoords(), CoordSet());
    QVERIFY(f.Echiquier->BoardLines());
    QVERIFY(f.mnuBordures->isChecked());

    // Turning the board round moves the names with their sides.
    banc.NouvellePartieEntreHumains(QStringLiteral("Anne"), QStringLiteral("Bruno"));
    QCOMPARE(f.LblHaut->text(), QStringLiteral("Anne"));
    f.mnuInverserPlateau->trigger();
    QVERIFY(!f.Echiquier->WhiteOnTop());
    QCOMPARE(f.LblBas->text(), QStringLiteral("Anne"));
    QCOMPARE(f.LblHaut->text(), QStringLiteral("Bruno"));
    QVERIFY(!f.ShapeHaut->isHidden() && !f.TemoinBlancs->Marque() && !f.TemoinNoirs->Marque());

    // Toggling twice from the stored value comes back to it; the keys reach the command
    // also from the move list.
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.ListeCoups->setFocus();
    QTest::keyClick(f.ListeCoups, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(f.Echiquier->DisplayCoords(), CoordSet(West | North | East | South));
    QVERIFY(f.mnuCoordonnes->isChecked());
    f.mnuCoordonnes->trigger();
    QCOMPARE(f.Echiquier->DisplayCoords(), CoordSet());
    QVERIFY(!f.mnuCoordonnes->isChecked());
    f.close();
    QCOMPARE(Valeur(banc.LireConfig(), "Options/Affichage/Coordonnees"), QStringLiteral("False"));
    QCOMPARE(Valeur(banc.LireConfig(), "Options/Affichage/InverserPlateau"), QStringLiteral("False"));
}

void TestStartup::pieceSetFileFromSettings_data()
{
    QTest::addColumn<QSize>("taille");
    QTest::addColumn<int>("piece"); // 0: refused, the pieces stay as they were
    QTest::newRow("6 x 2 cells of 40") << QSize(240, 80) << 40;
    QTest::newRow("wrong proportions") << QSize(240, 100) << 0;
}

void TestStartup::pieceSetFileFromSettings()
{
    QFETCH(QSize, taille);
    QFETCH(int, piece);
    TBanc banc;
    QImage image(taille, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixelColor(5, 5, Qt::black);
    const QString fichier = banc.Dossier.filePath(QStringLiteral("mes pièces.bmp"));
    QVERIFY(image.save(fichier));
    banc.EcrireConfig({}, "<Pions>" + fichier.toUtf8() + "</Pions>");
    TfrmMain& f = banc.Ouvrir();
    if (piece) {
        QCOMPARE(f.Echiquier->PieceSize(), piece);
        QCOMPARE(f.Echiquier->CustomPieceSet().size(), QSize(taille.width(), taille.height() * 2));
    } else {
        QVERIFY(f.Echiquier->CustomPieceSet().isNull());
    }
    QCOMPARE(f.XMLConfig().XML().Options().Affichage().Pions(), fichier);
}

void TestStartup::unusableSettingsReportedOnceTheSplashHasGone()
{
    TBanc banc;
    QFile f(banc.FichierConfig());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<XML><Options>");
    f.close();
    int erreursAuDialogue = -1;
    banc.Repondre = [&](QDialog&) {
        erreursAuDialogue = banc.Erreurs.size();
        return int(QDialog::Rejected);
    };
    TfrmMain& fenetre = banc.Ouvrir({}, true);
    fenetre.show();
    QVERIFY(banc.Erreurs.isEmpty());
    QTRY_COMPARE(banc.Dialogues, QStringList {"dorvalex::TfrmNouveau"});
    QCOMPARE(erreursAuDialogue, 1);
    QVERIFY(banc.Erreurs.first().contains(QStringLiteral("config.xml.bak")));
    QFile copie(banc.FichierConfig() + ".bak");
    QVERIFY(copie.open(QIODevice::ReadOnly));
    QCOMPARE(copie.readAll(), QByteArray("<XML><Options>"));
    QCOMPARE(Valeur(banc.LireConfig(), "Options/Jeu/Niveau"), QStringLiteral("4"));
}

void TestStartup::cancellingTheFirstDialogEndsTheProgramAndKeepsPanels()
{
    TBanc banc;
    banc.EcrireConfig();
    {
        TfrmMain& f = banc.Ouvrir({}, true);
        f.show();
        f.PanHistorique->SetReplie(true);
        QTRY_VERIFY(!f.isVisible());
        QCOMPARE(banc.Dialogues.size(), 1);
        QCOMPARE(
            Valeur(banc.LireConfig(), "Options/Affichage/Panneaux/PanHistorique"), QStringLiteral("True"));
    }
    TfrmMain& f = banc.Ouvrir();
    f.show();
    QVERIFY(f.PanHistorique->Replie());
    QVERIFY(!f.PanHorloge->Replie());
    // Later on, cancelling changes nothing.
    banc.NouvellePartieEntreHumains();
    f.Echiquier->PlayMove(E2, E4);
    f.mnuNouveauExecute();
    QVERIFY(f.isVisible());
    QCOMPARE(f.NomBlancs->text(), QStringLiteral("Anne"));
    QCOMPARE(f.Echiquier->Piece(E4), 'P');
}

void TestStartup::oneParameterOpensTheFileInsteadOfTheDialog()
{
    TBanc banc;
    banc.EcrireConfig();
    TfrmMain& f = banc.Ouvrir({banc.Dossier.filePath("parties.pgn")});
    QSignalSpy ouvrir(f.mnuOuvrir, &QAction::triggered);
    f.TempoDemarrageTimer();
    QCOMPARE(ouvrir.count(), 1);
    // The games list comes first; cancelled, it leads to the New game dialog.
    QCOMPARE(banc.Dialogues, (QStringList {"dorvalex::TfrmOuvrir", "dorvalex::TfrmNouveau"}));
}

void TestStartup::programFolderEndsWithOneSeparator_data()
{
    QTest::addColumn<QString>("dossier");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("plain") << "/opt/jeux"
                           << "/opt/jeux/";
    QTest::newRow("already ended") << "/opt/jeux/"
                                   << "/opt/jeux/";
    QTest::newRow("root") << "/"
                          << "/";
    QTest::newRow("empty") << ""
                           << "";
}

void TestStartup::programFolderEndsWithOneSeparator()
{
    QFETCH(QString, dossier);
    QTEST(TActeFonctions::AvecSeparateur(dossier), "attendu");
    QVERIFY(TActeFonctions::DossierProgramme().endsWith('/'));
    QVERIFY(!TActeFonctions::DossierProgramme().endsWith("//"));
}

QTEST_MAIN(TestStartup)
#include "test_app_startup.moc"
