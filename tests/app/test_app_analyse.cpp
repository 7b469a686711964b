// The live analysis panel: its line of play written as a player reads it, and the panel and
// the evaluation bar run by the program's own engine.
#include "Analyse.h"
#include "BarreEvaluation.h"
#include "FenetreTest.h"
#include "Langue.h"
#include "LigneAnalyse.h"
#include "ListeMoteurs.h"
#include "PanneauRepliable.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace dorvalex;
using namespace dorvalex::test;

namespace {

// The program's own engine as the window's engines list names it here.
const QString kMoteurEssai = QStringLiteral("Dorvalex (essai)");
const QString kSuspendue = QStringLiteral("Analyse suspendue pendant la partie contre l'ordinateur");
constexpr int kAttente = 20000;

} // namespace

class TestAnalyse : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void texteLigne_data();
    void texteLigne();
    void analyseLaPositionMontree();
    void suspendueContreOrdinateur();
    void moteurIntrouvable();

private:
    // The window with the engines list holding this engine, chosen for the analysis.
    TfrmMain& Ouvrir(const QString& nom, const QString& chemin);

    std::unique_ptr<TBanc> FBanc;
};

void TestAnalyse::init()
{
    FBanc = std::make_unique<TBanc>();
    FBanc->EcrireConfig();
}

TfrmMain& TestAnalyse::Ouvrir(const QString& nom, const QString& chemin)
{
    TfrmMain& fenetre = FBanc->Ouvrir();
    TListeMoteurs liste;
    liste.Charger(fenetre.XMLConfig(), {});
    liste.Ajouter(nom, chemin);
    liste.Enregistrer(fenetre.XMLConfig());
    fenetre.XMLConfig().XML().Options().Affichage().SetMoteurAnalyse(nom);
    return fenetre;
}

void TestAnalyse::texteLigne_data()
{
    QTest::addColumn<QString>("fen");
    QTest::addColumn<QString>("coups");
    QTest::addColumn<int>("langue");
    QTest::addColumn<int>("demiCoupsMax");
    QTest::addColumn<QString>("attendu");

    const QString depart = QStringLiteral("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    QTest::newRow("numbered from move 1, French letters")
        << depart << "e2e4 e7e5 g1f3 b8c6" << 1 << 0 << "1. e4 e5 2. Cf3 Cc6";
    QTest::newRow("English and German letters") << depart << "g1f3 g8f6" << 0 << 0 << "1. Nf3 Nf6";
    QTest::newRow("German") << depart << "g1f3" << 3 << 0 << "1. Sf3";
    QTest::newRow("Black to move at move 12") << "4k3/8/8/2b5/8/4N3/5P2/4K3 b - - 0 12"
                                              << "c5e3 f2e3" << 1 << 0 << "12... Fxe3 13. fxe3";
    QTest::newRow("promotion in the language's letter") << "8/P6k/8/8/8/8/8/K7 w - - 0 40"
                                                        << "a7a8q h7g6" << 1 << 0 << "40. a8=D Rg6";
    QTest::newRow("castling both ways") << "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 5"
                                        << "e1g1 e8c8" << 1 << 0 << "5. O-O O-O-O";
    QTest::newRow("check and mate signs")
        << depart << "f2f3 e7e5 g2g4 d8h4" << 1 << 0 << "1. f3 e5 2. g4 Dh4#";
    QTest::newRow("stops before an illegal move") << depart << "e2e4 e2e4 e7e5" << 1 << 0 << "1. e4";
    QTest::newRow("cut at the most half-moves") << depart << "e2e4 e7e5 g1f3" << 1 << 2 << "1. e4 e5";
    QTest::newRow("no line") << depart << "" << 1 << 0 << "";
}

void TestAnalyse::texteLigne()
{
    QFETCH(QString, fen);
    QFETCH(QString, coups);
    QFETCH(int, langue);
    QFETCH(int, demiCoupsMax);
    QFETCH(QString, attendu);
    TPositionDepart position;
    QVERIFY(LireFen(fen.toStdString(), position));
    const QStringList liste = coups.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QCOMPARE(TexteLigneAnalyse(position, liste, LangueSelonIndex(langue), demiCoupsMax), attendu);
}

void TestAnalyse::analyseLaPositionMontree()
{
    TfrmMain& fenetre = Ouvrir(kMoteurEssai, QStringLiteral(MOTEUR_DORVALEX));
    FBanc->NouvellePartieEntreHumains();
    fenetre.show();
    TAnalyse& analyse = *fenetre.Analyse;
    fenetre.mnuBarreEvaluation->trigger();
    QVERIFY(!fenetre.BarreEvaluation->isVisibleTo(&fenetre));

    fenetre.mnuAnalyse->trigger();
    QVERIFY(fenetre.DockAnalyse->isVisibleTo(&fenetre));
    QCOMPARE(analyse.NomMoteurChoisi(), kMoteurEssai);
    // The start position: an evaluation, the depth and White's line.
    QTRY_VERIFY_WITH_TIMEOUT(analyse.LblLigne->text().startsWith(QLatin1String("1. ")), kAttente);
    QTRY_VERIFY_WITH_TIMEOUT(analyse.Evaluation().Connue, kAttente);
    QVERIFY(!analyse.LblEvaluation->text().isEmpty());
    QVERIFY(analyse.LblProfondeur->text().startsWith(QLatin1String("Profondeur ")));
    // The bar follows the panel's evaluation.
    QVERIFY(fenetre.BarreEvaluation->isVisibleTo(&fenetre));
    QCOMPARE(fenetre.BarreEvaluation->Evaluation(), analyse.Evaluation());
    QCOMPARE(fenetre.BarreEvaluation->BlancsEnHaut(), false);
    fenetre.mnuInverserPlateau->trigger();
    QCOMPARE(fenetre.BarreEvaluation->BlancsEnHaut(), true);

    // A move played: Black's line from move 1, nothing left of the first search's.
    QVERIFY(fenetre.Partie->JouerCoup(E2, E4));
    QTRY_VERIFY_WITH_TIMEOUT(analyse.LblLigne->text().startsWith(QLatin1String("1... ")), kAttente);
    // Stepping back through the list analyses the position shown.
    fenetre.BttnPrecedentClick();
    QTRY_VERIFY_WITH_TIMEOUT(analyse.LblLigne->text().startsWith(QLatin1String("1. ")), kAttente);

    // Folded, the panel stops its search; unfolded, it starts again.
    fenetre.PanAnalyse->SetReplie(true);
    QVERIFY(!analyse.EnCours());
    fenetre.PanAnalyse->SetReplie(false);
    QTRY_VERIFY_WITH_TIMEOUT(analyse.EnCours() && !analyse.LblLigne->text().isEmpty(), kAttente);

    // Switched off: no search, no bar, and the choice kept in the settings.
    fenetre.mnuAnalyse->trigger();
    QVERIFY(!analyse.EnCours());
    QVERIFY(!fenetre.DockAnalyse->isVisibleTo(&fenetre));
    QVERIFY(!fenetre.BarreEvaluation->isVisibleTo(&fenetre));
    QVERIFY(analyse.LblLigne->text().isEmpty());
    QCOMPARE(fenetre.XMLConfig().XML().Options().Affichage().Analyse(), false);
    QCOMPARE(fenetre.XMLConfig().XML().Options().Affichage().BarreEvaluation(), true);
}

void TestAnalyse::suspendueContreOrdinateur()
{
    TfrmMain& fenetre = Ouvrir(kMoteurEssai, QStringLiteral(MOTEUR_DORVALEX));
    fenetre.show();
    TAnalyse& analyse = *fenetre.Analyse;
    fenetre.mnuAnalyse->trigger();
    // The person has White, the computer waits for their move.
    fenetre.Partie->NouvellePartie(QStringLiteral("Anne"), false, QStringLiteral("Dorvalex"), true);
    QTRY_COMPARE(analyse.LblMessage->text(), kSuspendue);
    QVERIFY(!analyse.EnCours());
    QVERIFY(analyse.BttnForcer->isVisibleTo(&fenetre));

    // Asked for, it runs for this game.
    analyse.BttnForcer->click();
    QTRY_VERIFY_WITH_TIMEOUT(analyse.LblLigne->text().startsWith(QLatin1String("1. ")), kAttente);
    QVERIFY(!analyse.BttnForcer->isVisibleTo(&fenetre));

    // The next game waits again.
    fenetre.Partie->NouvellePartie(QStringLiteral("Anne"), false, QStringLiteral("Dorvalex"), true);
    QTRY_COMPARE(analyse.LblMessage->text(), kSuspendue);
    QVERIFY(!analyse.EnCours());

    // A position edited without Black's king is not searched, and the panel says why.
    FBanc->NouvellePartieEntreHumains();
    QTRY_VERIFY_WITH_TIMEOUT(analyse.EnCours(), kAttente);
    std::string position = fenetre.Echiquier->Position();
    position[E8 - 1] = ' ';
    fenetre.Partie->ModifierPosition(position);
    QTRY_VERIFY(analyse.LblMessage->text().startsWith(QLatin1String("Position impossible")));
    QVERIFY(!analyse.EnCours());
}

void TestAnalyse::moteurIntrouvable()
{
    TfrmMain& fenetre = Ouvrir(QStringLiteral("Absent"), FBanc->Dossier.filePath(QStringLiteral("absent")));
    FBanc->NouvellePartieEntreHumains();
    fenetre.show();
    TAnalyse& analyse = *fenetre.Analyse;
    fenetre.mnuBarreEvaluation->trigger();
    fenetre.mnuAnalyse->trigger();
    QTRY_VERIFY(analyse.LblMessage->text().contains(QLatin1String("introuvable")));
    QVERIFY(!analyse.EnCours());
    QVERIFY(!fenetre.BarreEvaluation->isVisibleTo(&fenetre));
    // The game goes on.
    QVERIFY(fenetre.Partie->JouerCoup(E2, E4));
    QVERIFY(FBanc->Erreurs.isEmpty());

    // An engine added meanwhile shows in the panel's list, and choosing it mends the panel.
    TListeMoteurs liste;
    liste.Charger(fenetre.XMLConfig(), {});
    liste.Ajouter(kMoteurEssai, QStringLiteral(MOTEUR_DORVALEX));
    liste.Enregistrer(fenetre.XMLConfig());
    fenetre.ChargerMoteursAnalyse();
    const int ligne = analyse.CbxMoteur->findText(kMoteurEssai);
    QVERIFY(ligne >= 0);
    analyse.CbxMoteur->setCurrentIndex(ligne);
    emit analyse.CbxMoteur->activated(ligne);
    QTRY_VERIFY_WITH_TIMEOUT(analyse.LblLigne->text().startsWith(QLatin1String("1... ")), kAttente);
    QVERIFY(analyse.LblMessage->isHidden());
    QVERIFY(fenetre.BarreEvaluation->isVisibleTo(&fenetre));
    QCOMPARE(fenetre.XMLConfig().XML().Options().Affichage().MoteurAnalyse(), kMoteurEssai);
}

QTEST_MAIN(TestAnalyse)
#include "test_app_analyse.moc"
