// The New game dialog's choice of engine reaching the game: an external engine named as the
// computer's player, set to the strength chosen, playing its moves, and the choice kept.
#include "FenetreTest.h"
#include "LblRelief.h"
#include "ListeMoteurs.h"
#include "Nouveau.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

using namespace dorvalex;
using namespace dorvalex::test;

class TestMoteurPartie : public QObject
{
    Q_OBJECT
private slots:
    void engineChosenPlaysAtItsElo();
};

void TestMoteurPartie::engineChosenPlaysAtItsElo()
{
    TBanc banc;
    const QString journal = banc.Dossier.filePath(QStringLiteral("journal"));
    // The scripted engine declares UCI_Elo from 1320 to 3190, and logs what it is sent.
    qputenv("FAUX_MODE", "elo");
    qputenv("FAUX_JOURNAL", QFile::encodeName(journal));
    banc.EcrireConfig();
    TfrmMain& f = banc.Ouvrir();
    TListeMoteurs liste;
    liste.Charger(f.XMLConfig(), {});
    liste.Ajouter(QStringLiteral("Factice"), QStringLiteral(MOTEUR_FACTICE));
    liste.Enregistrer(f.XMLConfig());

    // What the dialog shows once the engine's options are read.
    QString libelle;
    int minimum = 0;
    int maximum = 0;
    int valeur = 0;
    QString nomNoirs;
    banc.Repondre = [&](QDialog& d) {
        auto& nouveau = dynamic_cast<TfrmNouveau&>(d);
        nouveau.ChkBlancs->setChecked(false);
        nouveau.ChkNoirs->setChecked(true);
        nouveau.TxtBlancs->setText(QStringLiteral("Anne"));
        nouveau.CbMoteur->setCurrentIndex(nouveau.CbMoteur->findText(QStringLiteral("Factice")));
        if (!QTest::qWaitFor([&nouveau] { return !nouveau.SpinForce->isHidden(); }, 10000))
            return int(QDialog::Rejected);
        libelle = nouveau.LblForce->text();
        minimum = nouveau.SpinForce->minimum();
        maximum = nouveau.SpinForce->maximum();
        valeur = nouveau.SpinForce->value();
        nomNoirs = nouveau.TxtNoirs->text();
        nouveau.SpinForce->setValue(1400);
        return int(QDialog::Accepted);
    };
    f.mnuNouveauExecute();
    QCOMPARE(libelle, QStringLiteral("&Force (Elo)"));
    QCOMPARE(minimum, 1320);
    QCOMPARE(maximum, 3190);
    // The Elo kept in the settings by default, within the engine's range.
    QCOMPARE(valeur, 1500);
    QCOMPARE(nomNoirs, QStringLiteral("Factice"));

    QCOMPARE(f.Partie->NomNoirs(), QStringLiteral("Factice"));
    QCOMPARE(f.NomNoirs->text(), QStringLiteral("Factice"));
    QVERIFY(f.Partie->ContreOrdinateur());
    QVERIFY(f.Partie->JouerCoup(StrToSquare("e2"), StrToSquare("e4")));
    QTRY_COMPARE(f.Partie->DemiCoupAffiche(), 2);
    QCOMPARE(f.Echiquier->Piece(StrToSquare("e5")), 'p');
    QVERIFY(banc.Messages.isEmpty());
    QFile fichier(journal);
    QVERIFY(fichier.open(QIODevice::ReadOnly));
    const QByteArray recu = fichier.readAll();
    QVERIFY(recu.contains("setoption name UCI_LimitStrength value true\n"));
    QVERIFY(recu.contains("setoption name UCI_Elo value 1400\n"));

    // The next new game offers the same engine at the same strength.
    const TXMLJeuType jeu = f.XMLConfig().XML().Options().Jeu();
    QCOMPARE(jeu.Moteur(), QStringLiteral("Factice"));
    QCOMPARE(jeu.EloMoteur(), 1400);
    QString moteurPropose;
    banc.Repondre = [&](QDialog& d) {
        auto& nouveau = dynamic_cast<TfrmNouveau&>(d);
        moteurPropose = nouveau.CbMoteur->currentText();
        if (QTest::qWaitFor([&nouveau] { return !nouveau.SpinForce->isHidden(); }, 10000))
            valeur = nouveau.SpinForce->value();
        return int(QDialog::Rejected);
    };
    f.mnuNouveauExecute();
    QCOMPARE(moteurPropose, QStringLiteral("Factice"));
    QCOMPARE(valeur, 1400);
    qunsetenv("FAUX_MODE");
    qunsetenv("FAUX_JOURNAL");
}

QTEST_MAIN(TestMoteurPartie)
#include "test_app_moteur.moc"
