/*
 * Takes the main window of a chess program through starting, reading settings and resizing, and
 * checks both what it shows and what it stores. Tests that need a window each build their own
 * TBanc and, unless they start from nothing, write a configuration before calling Ouvrir, because
 * the settings are applied on opening. Closing the window stores them again, and Valeur reads
 * single entries back from the XML. The bench also records dialogs and errors, so a test can check
 * which came up. MesurerPieces turns the drawn pieces into numbers, so that board pictures can be
 * compared.
 */
#include "ActeFonctions.h"
#include "ExportPlateau.h"
#include "FenetreTest.h"
#include "LblRelief.h"
#include "ListeCoups.h"
#include "Niveaux.h"
#include "Nouveau.h"
#include "PanneauRepliable.h"
#include "ShapeTrait.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

using namespace dorvalex;
using namespace dorvalex::test;

namespace {
// What the pieces of the first two and last two ranks look like on a board of plain squares.
struct Pieces
{
    int pixels = 0; // pixels that are not their square's colour
    double energie = 0; // sum of squared differences between neighbouring pixels
};

// Goes square by square and leaves out the empty ones, so the sums cover pieces only. The side and
// origin of each square are read from plateau as it stands at the call, not from image. The pixel
// count grows with the square of cote, so counts taken at different sides need scaling before they
// are compared.
Pieces MesurerPieces(const TChessBrd& plateau, const QImage& image, int cote)
{
    Pieces mesure;
    const int s = plateau.SizeOfSquare();
    for (int sq = A8; sq <= H1; ++sq) {
        const auto square = static_cast<Square>(sq);
        if (plateau.Piece(square) == ' ')
            continue;
        // Each square at the side asked, so that boards of different sizes compare.
        const QImage carre = image.copy(QRect(plateau.SquareOrigin(square), QSize(s, s)))
                                 .scaled(cote, cote, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                 .convertToFormat(QImage::Format_RGB32);
        // Must match the plain colours the board paints without square images; otherwise whole
        // squares would count as pieces.
        const QRgb fond = TChessBrd::IsLightSquare(square) ? 0xFFEBD6B4 : 0xFFB48C64;
        // The last row and column are left out, because each pixel is compared with its right and
        // lower neighbours. With cote at 64, 63 x 63 = 3969 pixels per square are read.
        for (int y = 0; y + 1 < cote; ++y)
            for (int x = 0; x + 1 < cote; ++x) {
                const QRgb ici = carre.pixel(x, y);
                // The light colour has grey 215 and the dark one 147, so a pixel counts below 203
                // or above 227 on a light square, and below 135 or above 159 on a dark one.
                // Smaller differences are taken as background.
                mesure.pixels += qAbs(qGray(ici) - qGray(fond)) > 12 ? 1 : 0;
                const int dx = qGray(carre.pixel(x + 1, y)) - qGray(ici);
                const int dy = qGray(carre.pixel(x, y + 1)) - qGray(ici);
                // Squaring favours sharp edges: one step of 100 adds 10000, two steps of 50 only
                // 5000. The sum is a double because a whole board could overflow an int.
                mesure.energie += double(dx) * dx + double(dy) * dy;
            }
    }
    return mesure;
}

// Follows chemin down from the root element, whose own name is not part of the path. A null
// element asked for a child gives a null element again, so a step missing anywhere ends in the
// marker text, while an element that is there but empty gives an empty string.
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

// Qt Test runs the private slots in the order declared, except those ending in _data, which supply
// the rows for the slot of the same name. Both names of a pair must therefore change together.
class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void firstStartUsesAndStoresDefaults();
    void speedAndLevelFromSettings_data();
    void speedAndLevelFromSettings();
    void levelMenuFromBeginnersToMaster();
    void displaySettingsAppliedAndToggled();
    void pieceSetFileFromSettings_data();
    void pieceSetFileFromSettings();
    void unusableSettingsReportedOnceTheSplashHasGone();
    void cancellingTheFirstDialogEndsTheProgramAndKeepsPanels();
    void oneParameterOpensTheFileInsteadOfTheDialog();
    void fileMenuAccessKeysAreDistinct();
    void programFolderEndsWithOneSeparator_data();
    void programFolderEndsWithOneSeparator();
    void boardGrowsWithTheWindow();
    void windowPlaceAndSizeKept();
};

void TestStartup::firstStartUsesAndStoresDefaults()
{
    // No configuration is written first, so the values checked below are the program's own
    // defaults.
    TBanc banc;
    TfrmMain& f = banc.Ouvrir();
    QVERIFY(f.Partie->Demarrage());
    QVERIFY(f.mnuCoordonnes->isChecked());
    QVERIFY(!f.mnuBordures->isChecked());
    QVERIFY(f.mnuVitesse[1]->isChecked());
    QCOMPARE(f.Echiquier->SearchDepth(), 4);
    QCOMPARE(f.Echiquier->DragCursor().shape(), Qt::SizeAllCursor);
    QVERIFY(!f.mnuSon->isChecked());
    // The test has set none of the values read below: closing must write out the defaults too.
    f.close();
    QVERIFY(banc.Erreurs.isEmpty());
    const QByteArray xml = banc.LireConfig();
    QCOMPARE(Valeur(xml, "Options/Jeu/Noirs/Nom"), QStringLiteral("Dorvalex"));
    QCOMPARE(Valeur(xml, "Options/Jeu/Noirs/Ordinateur"), QStringLiteral("True"));
    QCOMPARE(Valeur(xml, "Options/Affichage/Panneaux/PanHistorique"), QStringLiteral("False"));
}

void TestStartup::speedAndLevelFromSettings_data()
{
    // menuVitesse is an index into mnuVitesse, while menuNiveau is a level, which may be -1, and
    // not a menu position. The values of each row must follow the order and the types of these
    // columns.
    QTest::addColumn<QByteArray>("jeu");
    QTest::addColumn<int>("menuVitesse");
    QTest::addColumn<int>("delai");
    QTest::addColumn<int>("menuNiveau");
    QTest::addColumn<int>("profondeur");
    QTest::addColumn<QString>("vitesseStockee");
    QTest::addColumn<QString>("niveauStocke");
    // A speed that has no menu entry falls back to 1, and the corrected value is what gets stored.
    QTest::newRow("speed 5 is normal, stored as 1")
        << QByteArray("<Vitesse>5</Vitesse><Niveau>5</Niveau>") << 1 << 1 << 5 << 5 << "1"
        << "5";
    // An empty level falls back to 4. Slow means a delay of 12, against 1 for normal.
    QTest::newRow("slow, empty level")
        << QByteArray("<Vitesse>2</Vitesse><Niveau></Niveau>") << 2 << 12 << 4 << 4 << "2"
        << "4";
    QTest::newRow("instant, level 0 is Novice")
        << QByteArray("<Vitesse>0</Vitesse><Niveau>0</Niveau>") << 0 << 0 << 0 << 0 << "0"
        << "0";
    QTest::newRow("level -1 is Débutant")
        << QByteArray("<Vitesse>0</Vitesse><Niveau>-1</Niveau>") << 0 << 0 << -1 << -1 << "0"
        << "-1";
    // Level and depth are separate columns because they can differ: level 9 searches to depth 8.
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
    // Speed 0 turns the animation off altogether, besides setting its delay to 0.
    QCOMPARE(f.Echiquier->AnimateMoves(), menuVitesse != 0);
    QTEST(f.Echiquier->AnimationDelay(), "delai");
    // Levels start at -1 and cannot index the array directly, so IndexNiveau converts them first.
    QVERIFY(f.mnuNiveau[std::size_t(IndexNiveau(menuNiveau))]->isChecked());
    QTEST(f.Echiquier->SearchDepth(), "profondeur");
    QCOMPARE(f.Echiquier->MasterLevel(), menuNiveau == 9);
    QCOMPARE(f.Echiquier->MasterMoveTime(), 5000); // its time per move, by default
    f.close();
    QTEST(Valeur(banc.LireConfig(), "Options/Jeu/Vitesse"), "vitesseStockee");
    QTEST(Valeur(banc.LireConfig(), "Options/Jeu/Niveau"), "niveauStocke");
}

// Débutant first, each level with its strength, "Maître" last; a beginner level is kept.
void TestStartup::levelMenuFromBeginnersToMaster()
{
    TBanc banc;
    banc.EcrireConfig();
    TfrmMain& f = banc.Ouvrir();
    const QList<QAction*> niveaux = f.mnuNiveau[0]->actionGroup()->actions();
    // Levels -1 to 9 make 11 entries, so level 3 stands at position 4.
    QCOMPARE(niveaux.size(), 11);
    QCOMPARE(niveaux[0]->text(), QStringLiteral("&Débutant (≈ %1)").arg(Niveaux[0].elo));
    QVERIFY(niveaux[1]->text().startsWith(QStringLiteral("&Novice (≈ ")));
    QCOMPARE(niveaux[4]->text(), QStringLiteral("Niveau &3 (≈ %1)").arg(Niveaux[4].elo));
    QCOMPARE(niveaux[10]->text(), QStringLiteral("&Maître"));
    // Triggering the action takes the same path as a choice in the menu, so the board and the
    // stored level must both follow.
    niveaux[0]->trigger();
    QCOMPARE(f.Echiquier->SearchDepth(), -1);
    QVERIFY(!f.Echiquier->MasterLevel());
    f.close();
    QCOMPARE(Valeur(banc.LireConfig(), "Options/Jeu/Niveau"), QStringLiteral("-1"));
}

void TestStartup::displaySettingsAppliedAndToggled()
{
    TBanc banc;
    banc.EcrireConfig({},
        "<InverserPlateau>True</InverserPlateau><Coordonnees>False</Coordonnees><Bordures>True</Bordures>");
    TfrmMain& f = banc.Ouvrir();
    QVERIFY(f.Echiquier->WhiteOnTop());
    QVERIFY(f.mnuInverserPlateau->isChecked());
    // Compares pointers, not texts: with White on top, NomBlancs is the upper label itself.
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
    // show returns before the window is on the screen, and the key press below has to reach a menu
    // shortcut through it.
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.ListeCoups->setFocus();
    // Lists often take Ctrl+C as Copy, so this checks that the menu command still gets it when the
    // move list has the focus.
    QTest::keyClick(f.ListeCoups, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(f.Echiquier->DisplayCoords(), CoordSet(West | North | East | South));
    QVERIFY(f.mnuCoordonnes->isChecked());
    f.mnuCoordonnes->trigger();
    QCOMPARE(f.Echiquier->DisplayCoords(), CoordSet());
    QVERIFY(!f.mnuCoordonnes->isChecked());
    f.close();
    // The coordinates went from False to True and back, the side from True to False with one
    // trigger; the final states are what must be stored.
    QCOMPARE(Valeur(banc.LireConfig(), "Options/Affichage/Coordonnees"), QStringLiteral("False"));
    QCOMPARE(Valeur(banc.LireConfig(), "Options/Affichage/InverserPlateau"), QStringLiteral("False"));
}

void TestStartup::pieceSetFileFromSettings_data()
{
    QTest::addColumn<QSize>("taille");
    QTest::addColumn<int>("piece"); // 0: refused, the pieces stay as they were
    // 240 / 6 = 40 and 80 / 2 = 40, so the cells are square. In the next row 100 / 2 = 50 does not
    // match 40, and the file is refused.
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
    // The space and the accent check that such a path survives the trip through the settings file.
    const QString fichier = banc.Dossier.filePath(QStringLiteral("mes pièces.bmp"));
    QVERIFY(image.save(fichier));
    banc.EcrireConfig({}, "<Pions>" + fichier.toUtf8() + "</Pions>");
    TfrmMain& f = banc.Ouvrir();
    if (piece) {
        QCOMPARE(f.Echiquier->PieceSize(), piece);
        // The set is held at twice the height of the file: 240 x 80 becomes 240 x 160.
        QCOMPARE(f.Echiquier->CustomPieceSet().size(), QSize(taille.width(), taille.height() * 2));
    } else {
        QVERIFY(f.Echiquier->CustomPieceSet().isNull());
    }
    // Holds for both rows: a refused file keeps its path in the settings.
    QCOMPARE(f.XMLConfig().XML().Options().Affichage().Pions(), fichier);
}

void TestStartup::unusableSettingsReportedOnceTheSplashHasGone()
{
    TBanc banc;
    QFile f(banc.FichierConfig());
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Both elements are left open, so this is not well-formed XML.
    f.write("<XML><Options>");
    f.close();
    // -1 tells a dialog that never came from one that came before the error was reported, which
    // would give 0.
    int erreursAuDialogue = -1;
    // Counts the errors while the dialog is up; once it has gone, the two lists no longer show
    // which came first.
    banc.Repondre = [&](QDialog&) {
        erreursAuDialogue = banc.Erreurs.size();
        return int(QDialog::Rejected);
    };
    TfrmMain& fenetre = banc.Ouvrir({}, true);
    fenetre.show();
    // Checked before events are processed again: opening and showing the window must not report
    // the error yet.
    QVERIFY(banc.Erreurs.isEmpty());
    QTRY_COMPARE(banc.Dialogues, QStringList {"dorvalex::TfrmNouveau"});
    QCOMPARE(erreursAuDialogue, 1);
    QVERIFY(banc.Erreurs.first().contains(QStringLiteral("config.xml.bak")));
    QFile copie(banc.FichierConfig() + ".bak");
    QVERIFY(copie.open(QIODevice::ReadOnly));
    // The copy must keep the damaged text byte for byte, since the configuration itself now holds
    // defaults, as level 4 below shows.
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
        // Folded before the dialog comes, so that the cancelled start has a changed panel to
        // store.
        f.PanHistorique->SetReplie(true);
        // The retry runs the event loop, in which the first dialog opens and is cancelled; the
        // hidden window is the sign that the program has ended.
        QTRY_VERIFY(!f.isVisible());
        QCOMPARE(banc.Dialogues.size(), 1);
        QCOMPARE(
            Valeur(banc.LireConfig(), "Options/Affichage/Panneaux/PanHistorique"), QStringLiteral("True"));
    }
    // The second window must find the panel state left by the first, although that start was
    // cancelled.
    TfrmMain& f = banc.Ouvrir();
    f.show();
    QVERIFY(f.PanHistorique->Replie());
    QVERIFY(!f.PanHorloge->Replie());
    // Later on, cancelling changes nothing.
    banc.NouvellePartieEntreHumains();
    // With a move played, a board wrongly reset by the cancelled dialog would show, as E4 would be
    // empty.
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
    // A spy counts only what is sent after it is connected, so it must exist before the timer
    // function runs.
    QSignalSpy ouvrir(f.mnuOuvrir, &QAction::triggered);
    // Called directly rather than waited for, so both dialogs have come and gone when it returns.
    f.TempoDemarrageTimer();
    QCOMPARE(ouvrir.count(), 1);
    // The games list comes first; cancelled, it leads to the New game dialog.
    QCOMPARE(banc.Dialogues, (QStringList {"dorvalex::TfrmOuvrir", "dorvalex::TfrmNouveau"}));
}

void TestStartup::fileMenuAccessKeysAreDistinct()
{
    TBanc banc;
    banc.EcrireConfig();
    TfrmMain& f = banc.Ouvrir();
    QMenu* fichier = f.menuBar()->actions().constFirst()->menu();
    QCOMPARE(fichier->title(), QStringLiteral("&Fichier"));
    QStringList touches;
    for (const QAction* article : fichier->actions()) {
        if (article->isSeparator())
            continue;
        const QString texte = article->text();
        const int esperluette = texte.indexOf(u'&');
        // Without an ampersand the index is -1, and one at the very end marks no letter; both fail
        // with the item's text as message.
        QVERIFY2(esperluette >= 0 && esperluette + 1 < texte.size(), qPrintable(texte));
        // Access keys ignore case, so an item marked &O and one marked &o would clash.
        const QString touche = texte.mid(esperluette + 1, 1).toLower();
        QVERIFY2(!touches.contains(touche), qPrintable(texte));
        touches << touche;
    }
}

void TestStartup::programFolderEndsWithOneSeparator_data()
{
    QTest::addColumn<QString>("dossier");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("plain") << "/opt/jeux"
                           << "/opt/jeux/";
    QTest::newRow("already ended") << "/opt/jeux/"
                                   << "/opt/jeux/";
    // A separator added without looking would give two here.
    QTest::newRow("root") << "/"
                          << "/";
    QTest::newRow("empty") << ""
                           << "";
}

void TestStartup::programFolderEndsWithOneSeparator()
{
    QFETCH(QString, dossier);
    QTEST(TActeFonctions::AvecSeparateur(dossier), "attendu");
    // The real folder differs from one machine to another, so only its ending can be checked.
    QVERIFY(TActeFonctions::DossierProgramme().endsWith('/'));
    QVERIFY(!TActeFonctions::DossierProgramme().endsWith("//"));
}

void TestStartup::boardGrowsWithTheWindow()
{
    TBanc banc;
    banc.EcrireConfig();
    TfrmMain& f = banc.Ouvrir();
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    banc.NouvellePartieEntreHumains();
    TChessBrd& plateau = *f.Echiquier;
    // Plain squares, so that only the pieces draw anything inside them.
    plateau.SetSquareLight(QImage());
    plateau.SetSquareDark(QImage());

    // The smallest size is the usual layout.
    QCOMPARE(f.centralWidget()->size(), QSize(TfrmMain::LargeurClient, TfrmMain::HauteurClient));
    // 572 = 8 x 64 + 60: eight squares and a margin of 30 pixels on each side.
    QCOMPARE(plateau.geometry(), QRect(8, 44, 572, 572));
    QCOMPARE(plateau.SizeOfSquare(), 64);
    const QImage petit = plateau.grab().toImage();
    // Measured before the resize, because MesurerPieces asks the board for its present squares.
    const Pieces petites = MesurerPieces(plateau, petit, 64);
    const QImage exportee = ImagePlateau(plateau, TfrmMain::CoteEchiquier);
    QCOMPARE(exportee.size(), QSize(572, 572));

    f.resize(f.size() + QSize(400, 300));
    // The new size may only arrive once events are processed, hence the retry. It is the smallest
    // size, 883 x 662, plus 400 x 300.
    QTRY_COMPARE(f.centralWidget()->size(), QSize(1283, 962));
    const int s = plateau.SizeOfSquare();
    // The height decides: 962 - 90 - 60 leaves 812, and 812 / 8 rounds down to 101. At the
    // smallest size, 662 - 150 = 512 gives 64.
    QCOMPARE(s, (962 - 90 - 60) / 8);
    // Square, with whole squares that fill the frame exactly.
    QCOMPARE(plateau.size(), QSize(8 * s + 60, 8 * s + 60));
    QCOMPARE(plateau.SquareOrigin(H1) + QPoint(s, s), QPoint(plateau.width() - 30, plateau.height() - 30));
    // The panels keep their width at the right; the names stay against the board.
    QCOMPARE(f.Classeur->geometry(), QRect(1283 - 291, 0, 291, 962));
    QVERIFY(plateau.geometry().right() < f.Classeur->x());
    QCOMPARE(f.LblHaut->geometry().width(), plateau.width());
    // QRect::bottom is the last row inside the rectangle, so + 2 leaves one free row above the
    // board; the + 3 below leaves two under it.
    QCOMPARE(f.ShapeHaut->geometry().bottom() + 2, plateau.y());
    QCOMPARE(f.ShapeBas->geometry().top(), plateau.geometry().bottom() + 3);
    QVERIFY(f.ShapeBas->geometry().bottom() < 962);

    // Every square of the empty ranks shows its colour from its first pixel to its last.
    const QImage grand = plateau.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Ranks 6 to 3 hold no piece at the start of a game, so both corner pixels must have the plain
    // colour. A gap left by rounding would show there.
    for (int sq = A6; sq <= H3; ++sq) {
        const auto square = static_cast<Square>(sq);
        const QRgb couleur = TChessBrd::IsLightSquare(square) ? 0xFFEBD6B4 : 0xFFB48C64;
        const QPoint o = plateau.SquareOrigin(square);
        QCOMPARE(grand.pixel(o), couleur);
        QCOMPARE(grand.pixel(o + QPoint(s - 1, s - 1)), couleur);
    }

    // The pieces grow with their squares, drawn again from the detailed drawing: sharper than
    // the smaller board's pieces blown up to the same size.
    const Pieces grandes = MesurerPieces(plateau, grand, s);
    const Pieces agrandies = MesurerPieces(plateau, petit, s);
    const double aire = double(s * s) / (64 * 64);
    qInfo("opaque pixels %d (small board %d); gradient energy %.3g (small board blown up %.3g)",
        grandes.pixels, petites.pixels, grandes.energie, agrandies.energie);
    // The count should grow with the area: 101 x 101 / (64 x 64) is about 2.49, so between about
    // 1.99 and 2.99 times the small board's count is accepted.
    QVERIFY(grandes.pixels > 0.8 * aire * petites.pixels && grandes.pixels < 1.2 * aire * petites.pixels);
    QVERIFY2(grandes.energie > 1.3 * agrandies.energie, "pieces blurred");

    // The exported picture keeps its size and its look; the board its size on the screen.
    QCOMPARE(ImagePlateau(plateau, TfrmMain::CoteEchiquier), exportee);
    QCOMPARE(plateau.size(), QSize(8 * s + 60, 8 * s + 60));

    // Back to the smallest size, back to the usual layout.
    f.resize(f.minimumSizeHint());
    QTRY_COMPARE(plateau.geometry(), QRect(8, 44, 572, 572));
    // 883 - 291 = 592, to the right of the board, whose last column is 579.
    QCOMPARE(f.Classeur->x(), TfrmMain::LargeurClient - 291);
}

void TestStartup::windowPlaceAndSizeKept()
{
    TBanc banc;
    banc.EcrireConfig();
    {
        TfrmMain& f = banc.Ouvrir();
        // Never stored: the smallest size.
        f.MontrerFenetre();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(f.centralWidget()->size(), QSize(TfrmMain::LargeurClient, TfrmMain::HauteurClient));
        f.setGeometry(QRect(40, 50, 1100, 800));
        // The window system may apply the geometry later; closing before that could store the old
        // one.
        QTRY_COMPARE(f.geometry(), QRect(40, 50, 1100, 800));
        f.close();
        const QByteArray xml = banc.LireConfig();
        QCOMPARE(Valeur(xml, "Options/Affichage/Fenetre/Gauche"), QStringLiteral("40"));
        QCOMPARE(Valeur(xml, "Options/Affichage/Fenetre/Haut"), QStringLiteral("50"));
        QCOMPARE(Valeur(xml, "Options/Affichage/Fenetre/Largeur"), QStringLiteral("1100"));
        QCOMPARE(Valeur(xml, "Options/Affichage/Fenetre/Hauteur"), QStringLiteral("800"));
        QCOMPARE(Valeur(xml, "Options/Affichage/Fenetre/Agrandie"), QStringLiteral("False"));
    }
    {
        // Opened again on the same bench, so the place and size must come from what the first
        // window stored.
        TfrmMain& f = banc.Ouvrir();
        f.MontrerFenetre();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(f.geometry(), QRect(40, 50, 1100, 800));
    }
    // A place on no screen any more (a screen unplugged) is forgotten; the size is kept.
    banc.EcrireConfig({},
        "<Fenetre><Gauche>-30000</Gauche><Haut>50</Haut><Largeur>1100</Largeur>"
        "<Hauteur>800</Hauteur></Fenetre>");
    TfrmMain& f = banc.Ouvrir();
    f.MontrerFenetre();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.size(), QSize(1100, 800));
    // An overlap is enough, as the exact new place is not fixed by the test.
    QVERIFY(f.screen()->availableGeometry().intersects(f.geometry()));
}

// QTEST_MAIN supplies a main with the application object that widgets need. The moc output is
// included after it because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TestStartup)
#include "test_app_startup.moc"
