/*
 * Drives the New game, Promotion, About and donation dialogs directly, without a main window. The
 * table-driven tests take their rows from the function of the same name ending in _data, and check
 * the widgets' state or the value the dialog hands back. Time controls also make a round trip
 * through a settings file in a temporary folder. Links are caught by a URL handler that records
 * them in FLiens, which each link test clears before it starts.
 */
#include "About.h"
#include "Don.h"
#include "Nouveau.h"
#include "Promotion.h"
#include "XmlConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

using namespace dorvalex;

class TestDialogs : public QObject
{
    Q_OBJECT
private slots:
    void newGameFilledFromSettings_data();
    void newGameFilledFromSettings();
    void newGameBoxesFollowTheUser();
    void newGameOpenFileAnswer();
    void newGameCadenceThroughSettings_data();
    void newGameCadenceThroughSettings();
    void newGameCustomCadence();
    void promotionChoice_data();
    void promotionChoice();
    void aboutBoxTextsAndLink_data();
    void aboutBoxTextsAndLink();
    void donationDialogLinks_data();
    void donationDialogLinks();

public slots:
    // Stands in for the desktop's web browser.
    void OuvrirLien(const QUrl& lien) { FLiens << lien.toString(); }

private:
    // One object runs all the rows, so links recorded by an earlier row stay here until cleared.
    QStringList FLiens;
};

namespace {
const QString kSite = QStringLiteral("https://dorvalex.example.org/");
}

void TestDialogs::newGameFilledFromSettings_data()
{
    QTest::addColumn<QString>("nomBlancs");
    QTest::addColumn<bool>("ordiBlancs");
    QTest::addColumn<QString>("nomNoirs");
    QTest::addColumn<bool>("ordiNoirs");
    // Expected: both texts, then checked and enabled states as "BN" strings (1 = true).
    QTest::addColumn<QString>("txtBlancs");
    QTest::addColumn<QString>("txtNoirs");
    QTest::addColumn<QString>("coches");
    QTest::addColumn<QString>("casesActives");
    QTest::addColumn<QString>("champsActifs");

    // Read "01" as White no, Black yes: only Black's computer box is ticked. White's box is then
    // locked, so that both sides cannot be given to the computer, and Black's name field is locked
    // because the computer's name is imposed.
    QTest::newRow("person against computer") << "Joueur" << false << "Dorvalex" << true << "Joueur"
                                             << "Dorvalex"
                                             << "01"
                                             << "01"
                                             << "10";
    QTest::newRow("two people: Black's stored name replaced") << "Anne" << false << "Bruno" << false << "Anne"
                                                              << "Noirs"
                                                              << "00"
                                                              << "11"
                                                              << "11";
    // At most one side stays with the computer: White keeps it, and Black becomes a person under
    // the default name.
    QTest::newRow("both computer: Black goes back to a person") << "X" << true << "Y" << true << "Dorvalex"
                                                                << "Noirs"
                                                                << "10"
                                                                << "10"
                                                                << "01";
    QTest::newRow("computer White, person Black") << "Dorvalex" << true << "Bruno" << false << "Dorvalex"
                                                  << "Noirs"
                                                  << "10"
                                                  << "10"
                                                  << "01";
}

void TestDialogs::newGameFilledFromSettings()
{
    QFETCH(QString, nomBlancs);
    QFETCH(bool, ordiBlancs);
    QFETCH(QString, nomNoirs);
    QFETCH(bool, ordiNoirs);
    TfrmNouveau d;
    QCOMPARE(d.windowTitle(), QStringLiteral("Dorvalex - Nouveau"));
    d.Remplir(nomBlancs, ordiBlancs, nomNoirs, ordiNoirs);

    // Packs a White and Black pair into one string to match the table, for example (false, true)
    // gives "01".
    auto bits = [](bool b, bool n) { return QString::number(int(b)) + QString::number(int(n)); };
    // QTEST compares with the current row's column of that name, which is why the expected columns
    // are not fetched above.
    QTEST(d.TxtBlancs->text(), "txtBlancs");
    QTEST(d.TxtNoirs->text(), "txtNoirs");
    QTEST(bits(d.ChkBlancs->isChecked(), d.ChkNoirs->isChecked()), "coches");
    QTEST(bits(d.ChkBlancs->isEnabled(), d.ChkNoirs->isEnabled()), "casesActives");
    QTEST(bits(d.TxtBlancs->isEnabled(), d.TxtNoirs->isEnabled()), "champsActifs");
}

void TestDialogs::newGameBoxesFollowTheUser()
{
    TfrmNouveau d;
    d.Remplir(QStringLiteral("Anne"), false, QStringLiteral("Dorvalex"), true);
    // Unticking Black gives its field the default name, reopens it and frees White's box. The next
    // click then hands White to the computer, and the locks change sides.
    QTest::mouseClick(d.ChkNoirs, Qt::LeftButton);
    QCOMPARE(d.TxtNoirs->text(), QStringLiteral("Noirs"));
    QVERIFY(d.TxtNoirs->isEnabled());
    QVERIFY(d.ChkBlancs->isEnabled());
    QTest::mouseClick(d.ChkBlancs, Qt::LeftButton);
    QCOMPARE(d.TxtBlancs->text(), QStringLiteral("Dorvalex"));
    QVERIFY(!d.TxtBlancs->isEnabled());
    QVERIFY(!d.ChkNoirs->isEnabled());
}

void TestDialogs::newGameOpenFileAnswer()
{
    TfrmNouveau d;
    // exec() blocks until the dialog closes, so the click is queued first and fires once the
    // dialog's own event loop runs.
    QTimer::singleShot(0, d.BttnOuvrir, &QPushButton::click);
    QCOMPARE(d.exec(), TfrmNouveau::ResultatOuvrir);
}

// Lets Qt Test hold a TCadence in a data column. It has to stand at global scope, ahead of the
// first addColumn or QFETCH of that type.
Q_DECLARE_METATYPE(TCadence)

void TestDialogs::newGameCadenceThroughSettings_data()
{
    QTest::addColumn<TCadence>("cadence");
    QTest::addColumn<QString>("choix"); // the entry the dialog shows
    QTest::newRow("sans limite") << TCadence() << "Sans limite";
    // Simple takes milliseconds, base time then increment: 300'000 is 5 minutes and 3'000 is 3
    // seconds.
    QTest::newRow("prédéfinie") << TCadence(TControleTemps::Simple(300'000, 3'000)) << "5 min + 3 s";
    QTest::newRow("90 min + 30 s") << TCadence(TControleTemps::Simple(5'400'000, 30'000)) << "90 min + 30 s";
    // Two hours for 40 moves. The count of moves in the period makes this a custom entry.
    TControleTemps quarante = TControleTemps::Simple(7'200'000, 0);
    quarante.Periodes.front().Coups = 40;
    QTest::newRow("personnalisée, coups par période") << TCadence(quarante) << "Personnalisée";
    // White's control comes first, Black's second. Here White has 5 min + 3 s and Black 1 min, and
    // two different controls are shown as custom.
    QTest::newRow("handicap") << TCadence(
        TControleTemps::Simple(300'000, 3'000), TControleTemps::Simple(60'000, 0))
                              << "Personnalisée";
}

void TestDialogs::newGameCadenceThroughSettings()
{
    QFETCH(TCadence, cadence);
    QFETCH(QString, choix);
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("config.xml"));
    {
        // This block ends the first dialog and its settings object, so the second half can learn
        // the time control only from the file.
        TfrmNouveau d;
        d.RemplirCadence(cadence);
        QCOMPARE(d.CbCadence->currentText(), choix);
        // isVisibleTo answers for a dialog that is never shown, where isVisible would be false in
        // every case.
        QCOMPARE(d.PanPersonnalisee->isVisibleTo(&d), choix == QStringLiteral("Personnalisée"));
        TXMLConfig config;
        config.Ouvrir(fichier);
        QVERIFY(CadenceDesReglages(config.XML().Options().Jeu()) == TCadence()); // the default
        EnregistrerCadence(config.XML().Options().Jeu(), d.Cadence());
        QCOMPARE(config.Enregistrer(), QString());
    }
    // A fresh settings object and a fresh dialog must give back both the same entry and an equal
    // time control, including what the entry's text does not tell, such as the 40 moves or Black's
    // own clock.
    TXMLConfig relue;
    QCOMPARE(relue.Ouvrir(fichier), QString());
    TfrmNouveau d;
    d.RemplirCadence(CadenceDesReglages(relue.XML().Options().Jeu()));
    QCOMPARE(d.CbCadence->currentText(), choix);
    QVERIFY(d.Cadence() == cadence);
}

void TestDialogs::newGameCustomCadence()
{
    TfrmNouveau d;
    // Shown for real, because isVisible is false for a child of a hidden window.
    d.show();
    QCOMPARE(d.CbCadence->currentText(), QStringLiteral("Sans limite"));
    QVERIFY(!d.PanPersonnalisee->isVisible());
    d.CbCadence->setCurrentIndex(d.IndexPersonnalisee());
    QVERIFY(d.PanPersonnalisee->isVisible());
    // Black's row follows White's until a handicap is asked for.
    QVERIFY(!d.SpinMinutesNoirs->isEnabled());
    // 7 minutes and 2 seconds become 420'000 and 2'000 ms, and Black's row copies them while the
    // handicap is off.
    d.SpinMinutesBlancs->setValue(7);
    d.SpinIncrementBlancs->setValue(2);
    QCOMPARE(d.SpinMinutesNoirs->value(), 7);
    QVERIFY(d.Cadence() == TCadence(TControleTemps::Simple(420'000, 2'000)));
    QTest::mouseClick(d.ChkHandicap, Qt::LeftButton);
    QVERIFY(d.SpinMinutesNoirs->isEnabled());
    d.SpinMinutesNoirs->setValue(3);
    d.SpinCoupsNoirs->setValue(20);
    // Black's increment was not touched after the handicap was ticked, so it keeps the 2 seconds
    // copied from White; only the 3 minutes and the 20 moves are its own.
    TControleTemps noirs = TControleTemps::Simple(180'000, 2'000);
    noirs.Periodes.front().Coups = 20;
    QVERIFY(d.Cadence() == TCadence(TControleTemps::Simple(420'000, 2'000), noirs));

    // A stored value that cannot be read is no limit.
    TXMLConfig config;
    // Such text in the settings must neither fail nor start a countdown.
    config.XML().Options().Jeu().SetCadenceBlancs(QStringLiteral("n'importe quoi"));
    QVERIFY(!CadenceDesReglages(config.XML().Options().Jeu()).Blancs().CompteARebours());
}

void TestDialogs::promotionChoice_data()
{
    QTest::addColumn<int>("bouton"); // -1: none touched
    QTest::addColumn<bool>("fermeParAnnulation");
    QTest::addColumn<char>("piece");
    // With no button touched, accepting gives the queen.
    QTest::newRow("queen by default") << -1 << false << 'Q';
    QTest::newRow("knight") << 0 << false << 'N';
    QTest::newRow("bishop") << 1 << false << 'B';
    // Closing the window does not cancel the promotion: the piece ticked at that moment still
    // counts.
    QTest::newRow("rook, window closed") << 2 << true << 'R';
}

void TestDialogs::promotionChoice()
{
    QFETCH(int, bouton);
    QFETCH(bool, fermeParAnnulation);
    TfrmPromotion d(false, nullptr);
    // Same order as the bouton column, 0 to 2. The queen needs no entry, since -1 leaves the
    // dialog's first choice alone.
    QRadioButton* boutons[3] = {d.Cavalier, d.Fou, d.Tour};
    if (bouton >= 0)
        boutons[bouton]->setChecked(true);
    // Queued before exec(), which would otherwise wait for a user. Both slots have the same
    // signature, so one call serves either way of closing.
    QTimer::singleShot(0, &d, fermeParAnnulation ? &QDialog::reject : &QDialog::accept);
    d.exec();
    QTEST(d.PieceChoisie(), "piece");
}

void TestDialogs::aboutBoxTextsAndLink_data()
{
    QTest::addColumn<QString>("site");
    QTest::newRow("no web site") << QString();
    QTest::newRow("web site") << kSite;
}

void TestDialogs::aboutBoxTextsAndLink()
{
    QFETCH(QString, site);
    FLiens.clear();
    // Sends https links to OuvrirLien instead of the browser. Qt finds the method by its name at
    // run time, so renaming the slot means changing this string too.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "OuvrirLien");
    TfrmAbout a(nullptr, site);
    QCOMPARE(a.size(), QSize(680, 444));
    QCOMPARE(a.LblVersion->text(), QStringLiteral("Version " DORVALEX_VERSION));
    QCOMPARE(a.LblVersion->pos(), QPoint(16, 248));
    QCOMPARE(a.LblDate->text(), QStringLiteral("04/03/2005"));
    QCOMPARE(a.LblDate->pos(), QPoint(16, 264));
    QVERIFY(a.LblVersion->font().bold());
    // The link label shows only when a site is given. The close button stays hidden in both cases.
    QCOMPARE(a.Label3->isVisibleTo(&a), !site.isEmpty());
    QVERIFY(!a.BttnFermer->isVisibleTo(&a));
    if (!site.isEmpty()) {
        QCOMPARE(a.Label3->text(), site);
        QCOMPARE(a.Label3->toolTip(), QStringLiteral("Visitez le site Internet de Dorvalex"));
        QTest::mouseClick(a.Label3, Qt::LeftButton);
        QCOMPARE(FLiens, QStringList {site});
    }
    // The handler is global to the process, so it is removed before the next test.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

void TestDialogs::donationDialogLinks_data()
{
    QTest::addColumn<QString>("site");
    QTest::newRow("no web site") << QString();
    QTest::newRow("web site") << kSite;
}

void TestDialogs::donationDialogLinks()
{
    QFETCH(QString, site);
    FLiens.clear();
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "OuvrirLien");
    TfrmDon d(nullptr, site);
    QCOMPARE(d.windowTitle(), QStringLiteral("Dorvalex - Faire un don"));
    QCOMPARE(d.size(), QSize(618, 435));
    QCOMPARE(d.Panel->geometry(), QRect(16, 16, 585, 353));
    QCOMPARE(d.BttnFermer->geometry(), QRect(487, 376, 113, 41));
    const QString html = TfrmDon::Texte(site);
    // The text carries a link only when there is a site to point to.
    QCOMPARE(html.contains(QStringLiteral("<a ")), !site.isEmpty());
    QVERIFY(d.Panel->toPlainText().contains(QStringLiteral("sans aucune obligation")));
    // The signal is sent by hand, since the row without a site has no link to click. That is why
    // kSite, not the row's site, is expected in both rows.
    emit d.Panel->anchorClicked(QUrl(kSite));
    QCOMPARE(FLiens, QStringList {kSite});
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    d.BttnFermer->click();
    // Closing with the button counts as accepting.
    QCOMPARE(d.result(), int(QDialog::Accepted));
}

// Supplies main() with a QApplication, which widgets need. The .moc include after it is there
// because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TestDialogs)
#include "test_app_dialogs.moc"
