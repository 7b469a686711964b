/*
 * Tests the engine settings dialogue together with the list model behind it. Selecting a row makes
 * the dialogue start that engine and build a form from the options it declares, so the fields
 * appear later and are awaited with QTRY. Edits go straight into the list, where the tests read
 * them back. Real widgets are created, so the program needs a full QApplication.
 */
#include "ListeMoteurs.h"
#include "Moteurs.h"
#include "XmlConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace dorvalex;

class TestDialogueMoteurs : public QObject
{
    Q_OBJECT

private slots:
    void formulaireDesOptions();
    void moteurIntrouvable();
};

void TestDialogueMoteurs::formulaireDesOptions()
{
    TXMLConfig config;
    TListeMoteurs liste;
    // Row 0 is the built-in engine, which cannot be removed; its path need not exist, as its
    // options are not examined here.
    liste.Charger(config, {{"Dorvalex", "/nulle/part/dorvalex-uci", TListeMoteurs::IdDorvalex, {}}});
    liste.Ajouter("Factice", MOTEUR_FACTICE);
    liste.SetValeur(1, "Hash", "128");
    TfrmMoteurs dialogue(liste);
    QVERIFY(!dialogue.BttnSupprimer->isEnabled());
    dialogue.Selectionner(1);
    QVERIFY(dialogue.BttnSupprimer->isEnabled());

    // One field per declared option, of its kind, showing the value kept or the default.
    QSpinBox* hash = nullptr;
    // The field's object name is the option's name, which is how the test finds it.
    QTRY_VERIFY((hash = dialogue.findChild<QSpinBox*>("Hash")));
    QCOMPARE(hash->minimum(), 1);
    QCOMPARE(hash->maximum(), 512);
    // The kept value, 128, wins over the engine's default of 16.
    QCOMPARE(hash->value(), 128);
    auto* ponder = dialogue.findChild<QCheckBox*>("Ponder");
    QVERIFY(ponder && !ponder->isChecked());
    auto* style = dialogue.findChild<QComboBox*>("Style");
    QVERIFY(style);
    QCOMPARE(style->count(), 3);
    QCOMPARE(style->currentText(), QString("Normal"));
    auto* livre = dialogue.findChild<QLineEdit*>("Book File");
    QVERIFY(livre && livre->text().isEmpty());
    QVERIFY(dialogue.findChild<QPushButton*>("Clear Hash"));
    QVERIFY(dialogue.LblEtat->text().contains("Factice, par Personne"));

    // Changes are kept in the list; the defaults come back on demand.
    ponder->setChecked(true);
    style->setCurrentText("Risqué");
    hash->setValue(256);
    QCOMPARE(liste.Moteur(1).Valeurs.value("Ponder"), QString("true"));
    QCOMPARE(liste.Moteur(1).Valeurs.value("Style"), QString("Risqué"));
    QCOMPARE(liste.Moteur(1).Valeurs.value("Hash"), QString("256"));
    dialogue.BttnDefaut->click();
    QVERIFY(liste.Moteur(1).Valeurs.isEmpty());
    // The field is looked up afresh at each try, as the form may be rebuilt and the earlier
    // pointer no longer hold.
    QTRY_COMPARE(dialogue.findChild<QSpinBox*>("Hash")->value(), 16);

    // An added engine can be removed.
    dialogue.BttnSupprimer->click();
    QCOMPARE(liste.rowCount(), 1);
    QCOMPARE(dialogue.LigneSelectionnee(), 0);
}

void TestDialogueMoteurs::moteurIntrouvable()
{
    TXMLConfig config;
    TListeMoteurs liste;
    liste.Charger(config, {});
    TfrmMoteurs dialogue(liste);
    // The list starts empty, so the added engine becomes row 0 and is selected at once.
    dialogue.AjouterMoteur("/nulle/part/moteur", "Fantôme");
    QCOMPARE(dialogue.LigneSelectionnee(), 0);
    QTRY_VERIFY(dialogue.LblEtat->text().contains("Le moteur « Fantôme » est introuvable"));
    QVERIFY(!dialogue.findChild<QSpinBox*>());
}

QTEST_MAIN(TestDialogueMoteurs)
#include "test_moteurs_dialogue.moc"
