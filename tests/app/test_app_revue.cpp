// "Analyser la partie…" in the window: a short game with a queen left en prise reviewed by the
// program's own engine, the blunder marked in the list and on the graph, a click on the graph
// showing its position, and the marks saved and opened again.
#include "AnalyserPartie.h"
#include "FenetreRevue.h"
#include "FenetreTest.h"
#include "GraphiqueRevue.h"
#include "ListeCoups.h"
#include "ListeMoteurs.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace dorvalex;
using namespace dorvalex::test;

namespace {

const QString kMoteurEssai = QStringLiteral("Dorvalex (essai)");

// Answers the review dialog: the engine under test, a short time, and the review run to its
// end (or, with existante, the review the game holds).
std::function<int(QDialog&)> Analyser(bool existante = false)
{
    return [existante](QDialog& d) {
        auto* dialogue = qobject_cast<TfrmAnalyserPartie*>(&d);
        if (!dialogue)
            return int(QDialog::Rejected);
        if (existante) {
            if (dialogue->BttnExistante->isHidden())
                return int(QDialog::Rejected);
            dialogue->BttnExistante->click();
            return dialogue->result();
        }
        dialogue->CmbMoteur->setCurrentIndex(dialogue->CmbMoteur->findText(kMoteurEssai));
        dialogue->CmbTemps->setCurrentIndex(dialogue->CmbTemps->findData(100));
        dialogue->BttnAnalyser->click();
        (void)QTest::qWaitFor(
            [dialogue] { return dialogue->result() == QDialog::Accepted || !dialogue->EnCours(); }, 30000);
        return dialogue->result();
    };
}

} // namespace

class TestRevueFenetre : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        FBanc = std::make_unique<TBanc>();
        FBanc->EcrireConfig();
        TfrmMain& f = FBanc->Ouvrir();
        // The engine built with the tests, which the program would not find from here.
        TListeMoteurs moteurs;
        moteurs.Charger(f.XMLConfig());
        moteurs.Ajouter(kMoteurEssai, QStringLiteral(MOTEUR_DORVALEX));
        moteurs.Enregistrer(f.XMLConfig());
        FBanc->NouvellePartieEntreHumains();
    }
    void cleanup() { FBanc.reset(); }

    void blunderMarkedAndShown()
    {
        TfrmMain& f = *FBanc->Fenetre;
        QVERIFY(!f.mnuAnalyserPartie->isEnabled());
        // 3...Qg5?? leaves the queen to the knight.
        for (const auto& [de, vers] :
            {std::pair {E2, E4}, {E7, E5}, {G1, F3}, {B8, C6}, {F1, B5}, {D8, G5}, {F3, G5}})
            QVERIFY(f.Partie->JouerCoup(de, vers));
        QVERIFY(f.mnuAnalyserPartie->isEnabled());
        QCOMPARE(f.mnuAnalyserPartie->text().remove(u'&'), QStringLiteral("Analyser la partie…"));

        FBanc->Repondre = Analyser();
        f.mnuAnalyserPartie->trigger();
        QCOMPARE(FBanc->Dialogues, QStringList {"dorvalex::TfrmAnalyserPartie"});
        QVERIFY(f.frmRevue && f.frmRevue->isVisible());
        TGraphiqueRevue& graphique = *f.frmRevue->Graphique;
        QCOMPARE(graphique.NombrePoints(), 8);
        QCOMPARE(graphique.Revue().Marques.at(5), TMarque::Gaffe);
        QVERIFY2(f.ListeCoups->item(6)->text().endsWith(QStringLiteral(" ??")),
            qPrintable(f.ListeCoups->item(6)->text()));
        QCOMPARE(f.frmRevue->Bilans[1][3]->text(), QStringLiteral("1"));

        // A click near the third position's point shows it on the board.
        QTest::mouseClick(&graphique, Qt::LeftButton, {}, graphique.Point(3).toPoint() + QPoint(2, 0));
        QCOMPARE(f.Partie->DemiCoupAffiche(), 3);
        QCOMPARE(graphique.Courante(), 3);
        QCOMPARE(f.ListeCoups->currentRow(), 3);
        QVERIFY(f.LblCommentaire->text().startsWith(QStringLiteral("Évaluation : ")));

        // Saved with its marks, opened again: the marks are back and the graph needs no engine.
        const QString fichier = FBanc->Dossier.filePath(QStringLiteral("revue.pgn"));
        FBanc->Repondre = [fichier](QDialog& d) {
            if (auto* fichiers = qobject_cast<QFileDialog*>(&d))
                fichiers->selectFile(fichier);
            return int(QDialog::Accepted);
        };
        f.BttnDernierClick();
        f.mnuEnregistrer->trigger();
        QFile ecrit(fichier);
        QVERIFY(ecrit.open(QIODevice::ReadOnly));
        const QByteArray texte = ecrit.readAll();
        // Written as a game played here, with the review's annotations.
        QVERIFY2(texte.contains("[Site \"Dorvalex\"]"), texte.constData());
        QVERIFY2(texte.contains("Qg5 $4 {[%eval "), texte.constData());
        QCOMPARE(texte.count("[%eval "), 7);

        f.PGN.LireDonnees(texte);
        FBanc->Repondre = [](QDialog&) { return int(QDialog::Rejected); };
        f.ChargerPartie(0, 0);
        QVERIFY(!f.frmRevue->isVisible());
        QVERIFY(f.ListeCoups->item(6)->text().endsWith(QStringLiteral(" ??")));
        FBanc->Dialogues.clear();
        FBanc->Repondre = Analyser(true);
        f.mnuAnalyserPartie->trigger();
        QCOMPARE(FBanc->Dialogues, QStringList {"dorvalex::TfrmAnalyserPartie"});
        QVERIFY(f.frmRevue->isVisible());
        // The first position has no comment to hold its evaluation.
        QCOMPARE(graphique.NombrePoints(), 7);
        QCOMPARE(graphique.Revue().Marques.at(5), TMarque::Gaffe);
    }

private:
    std::unique_ptr<TBanc> FBanc;
};

QTEST_MAIN(TestRevueFenetre)
#include "test_app_revue.moc"
