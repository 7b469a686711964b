// Openings in the window: the games list's opening column and its filter, and the opening of
// the position shown, over the moves.
#include "EtiquetteOuverture.h"
#include "FenetreTest.h"
#include "FiltreParties.h"
#include "ModeleParties.h"
#include "Ouvrir.h"
#include "Pgn.h"
#include "TableEcoInstallee.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace dorvalex;

namespace {

// The two literals are joined at compile time, so the macro must expand to a string literal.
const QString kTable = QStringLiteral(DORVALEX_ECO_DATA "/ouvertures.eco");

// Four games: opening named by its tags, by its code only, from its moves, and by nothing.
const QByteArray kParties
    = "[Event \"Open de Paris\"]\n[Site \"Paris\"]\n[White \"Anne Martin\"]\n"
      "[Black \"Bruno Petit\"]\n[Result \"1-0\"]\n[ECO \"B20\"]\n[Opening \"Sicilian\"]\n\n"
      "1. e4 c5 1-0\n\n"
      "[Event \"Tournoi d'été\"]\n[Site \"Lyon\"]\n[White \"Bruno Petit\"]\n"
      "[Black \"Claire Roux\"]\n[Result \"0-1\"]\n[ECO \"C20\"]\n\n1. e4 e5 0-1\n\n"
      "[Event \"Blitz\"]\n[Site \"Nice\"]\n[White \"Claire Roux\"]\n"
      "[Black \"Anne Martin\"]\n[Result \"1/2-1/2\"]\n\n1. Nf3 c5 2. e4 Nc6 1/2-1/2\n\n"
      "[Event \"Partie libre\"]\n[Site \"Paris\"]\n[White \"Denis\"]\n"
      "[Black \"Eve\"]\n[Result \"*\"]\n\n1. h4 *\n";

} // namespace

// The first tests work on the games model and its filter alone, the next on the dialog that uses
// them, and the last two on the main window's label.
class TestOuvertures : public QObject
{
    Q_OBJECT
private slots:
    void colonneOuverture()
    {
        TPGN pgn;
        pgn.LireDonnees(kParties);
        TModeleParties modele(pgn);
        modele.SetOuvertures(std::make_shared<TChargementEco>(kTable));
        modele.Remplir();
        // One source per row, in order of priority. Game 0 keeps its tag's English name although
        // the table has a French one. Game 1 has only a code, and the table supplies the name.
        // Game 2 reaches 1. e4 c5 2. Nf3 by another order of moves and still gets B27. Game 3
        // matches nothing and stays empty.
        const QStringList attendues
            = {QStringLiteral("B20 Sicilian"), QStringLiteral("C20 Début du pion roi"),
                QStringLiteral("B27 Défense sicilienne, 2.Cf3"), QString()};
        for (int i = 0; i < attendues.size(); ++i)
            QCOMPARE(modele.index(i, TModeleParties::ColOuverture).data().toString(), attendues.at(i));
        QCOMPARE(modele.headerData(TModeleParties::ColOuverture, Qt::Horizontal).toString(),
            QStringLiteral("Ouverture"));
        // Without a table, only the tags name an opening.
        modele.SetOuvertures(nullptr);
        // The cells follow the change without another Remplir: the code from the tag remains, but
        // the name that came from the table is gone.
        QCOMPARE(modele.index(1, TModeleParties::ColOuverture).data().toString(), QStringLiteral("C20"));
        QCOMPARE(modele.index(2, TModeleParties::ColOuverture).data().toString(), QString());
    }

    void filtre_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("resultat");
        // The expected games are given by their index in the PGN data, not by their row in the
        // filtered list.
        QTest::addColumn<QList<int>>("parties");
        QTest::newRow("sans filtre") << ""
                                     << "" << QList<int> {0, 1, 2, 3};
        // Anne is White in game 0 and Black in game 2, so both names are searched.
        QTest::newRow("blancs ou noirs, sans casse") << "ANNE"
                                                     << "" << QList<int> {0, 2};
        QTest::newRow("événement et lieu") << "paris"
                                           << "" << QList<int> {0, 3};
        QTest::newRow("lieu") << "lyon"
                              << "" << QList<int> {1};
        QTest::newRow("événement accentué") << "été"
                                            << "" << QList<int> {1};
        // Only the tag of game 0 contains this word; the table's French name for game 2 has
        // "sicilienne", which does not match.
        QTest::newRow("ouverture des balises") << "sicilian"
                                               << "" << QList<int> {0};
        QTest::newRow("ouverture du code") << "pion roi"
                                           << "" << QList<int> {1};
        QTest::newRow("ouverture des coups") << "sicilienne"
                                             << "" << QList<int> {2};
        // Every word must be found, but not in the same column: here one is in a player's name and
        // the other in the opening.
        QTest::newRow("chaque mot, où qu'il soit") << "anne sicil"
                                                   << "" << QList<int> {0, 2};
        QTest::newRow("aucune") << "zèbre"
                                << "" << QList<int> {};
        QTest::newRow("résultat") << ""
                                  << "1-0" << QList<int> {0};
        QTest::newRow("inachevée") << ""
                                   << "*" << QList<int> {3};
        // Bruno plays in games 0 and 1; the result must match as well, which leaves game 1.
        QTest::newRow("texte et résultat") << "bruno"
                                           << "0-1" << QList<int> {1};
        QTest::newRow("texte sans ce résultat") << "bruno"
                                                << "1/2-1/2" << QList<int> {};
    }
    void filtre()
    {
        QFETCH(QString, texte);
        QFETCH(QString, resultat);
        QFETCH(QList<int>, parties);
        TPGN pgn;
        pgn.LireDonnees(kParties);
        TModeleParties modele(pgn);
        modele.SetOuvertures(std::make_shared<TChargementEco>(kTable));
        TFiltreParties filtre;
        // Attached before the source model is set, so that it checks the filter's signals and
        // indexes through the filling and both filter changes.
        QAbstractItemModelTester testeur(&filtre);
        filtre.setSourceModel(&modele);
        modele.Remplir();
        filtre.SetTexte(texte);
        filtre.SetResultat(resultat);
        QList<int> montrees;
        // RoleIndex turns a filtered row back into the game's index. The comparison also covers
        // the order, which must stay that of the file.
        for (int ligne = 0; ligne < filtre.rowCount(); ++ligne)
            montrees << filtre.index(ligne, 0).data(TModeleParties::RoleIndex).toInt();
        QCOMPARE(montrees, parties);
    }

    void filtreDeLaListe()
    {
        // The dialog picks the game through the filter, and shows a new file whole.
        QTemporaryDir dossier;
        const QString fichier = dossier.filePath(QStringLiteral("parties.pgn"));
        {
            // The inner block closes the file before the dialog reads it, so all the bytes are on
            // disk by then.
            QFile f(fichier);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(kParties);
        }
        TPGN pgn;
        TfrmOuvrir liste(pgn, {});
        QVERIFY(liste.LireFichier(fichier));
        liste.TxtFiltre->setText(QStringLiteral("claire"));
        liste.CmbResultat->setCurrentIndex(liste.CmbResultat->findData(QStringLiteral("1/2-1/2")));
        // Applies the filter at once, so the counts below can be read directly. "claire" keeps
        // games 1 and 2, and the draw leaves only game 2.
        liste.AppliquerFiltre();
        QCOMPARE(liste.NombreLignesAffichees(), 1);
        QCOMPARE(liste.NombreLignes(), 4);
        // The filtered list has a single row, row 0, yet the index must be 2: callers need the
        // game's place in the file.
        QCOMPARE(liste.IndexPartie(), 2);
        // Reading even the same file again clears the filter, so all four games show.
        QVERIFY(liste.LireFichier(fichier));
        QVERIFY(liste.TxtFiltre->text().isEmpty());
        QCOMPARE(liste.NombreLignesAffichees(), 4);
    }

    void ouvertureDeLaPositionMontree()
    {
        test::TBanc banc;
        banc.EcrireConfig();
        // Set before the window is opened; sansTable leaves it out and expects the label to stay
        // hidden.
        banc.TableOuvertures = kTable;
        TfrmMain& f = banc.Ouvrir();
        banc.NouvellePartieEntreHumains();
        // isVisibleTo asks whether the label would show if the window did, so the window need not
        // be on screen.
        QVERIFY(f.LblOuverture->isVisibleTo(&f));
        f.Echiquier->PlayMove(E2, E4);
        f.Echiquier->PlayMove(C7, C5);
        // The label may be updated only once events have run, so each check retries instead of
        // comparing once.
        QTRY_COMPARE(f.LblOuverture->Ouverture(), QStringLiteral("B20 Défense sicilienne"));
        f.Echiquier->PlayMove(G1, F3);
        QTRY_COMPARE(f.LblOuverture->Ouverture(), QStringLiteral("B27 Défense sicilienne, 2.Cf3"));
        // The label follows the position shown, not the end of the game: one step back from 2. Nf3
        // gives B20 again.
        f.BttnPrecedentClick();
        QTRY_COMPARE(f.LblOuverture->Ouverture(), QStringLiteral("B20 Défense sicilienne"));
        f.BttnDebutClick();
        // The initial position has no name, so the previous one must be cleared and not left in
        // place.
        QTRY_COMPARE(f.LblOuverture->Ouverture(), QString());
        f.BttnDernierClick();
        QTRY_COMPARE(f.LblOuverture->Ouverture(), QStringLiteral("B27 Défense sicilienne, 2.Cf3"));
    }

    void sansTable()
    {
        test::TBanc banc;
        banc.EcrireConfig();
        TfrmMain& f = banc.Ouvrir();
        QVERIFY(!f.LblOuverture->isVisibleTo(&f));
    }
};

QTEST_MAIN(TestOuvertures)
#include "test_app_ouvertures.moc"
