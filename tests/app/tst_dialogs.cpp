/*
 * Fills and operates the new game and promotion dialogs on their own, without the main window, and
 * checks their fields and answers. In the new game dialog the boxes and names depend on each
 * other: a side played by the computer locks its own name and the other side's box. Where a dialog
 * is run with exec, a single-shot timer set beforehand ends it from inside its own event loop.
 */
#include "Nouveau.h"
#include "Promotion.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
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
    void promotionChoice_data();
    void promotionChoice();
};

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

    // Black is the computer, so its name is locked (10) and so is White's box (01): the two sides
    // cannot both be given to the computer.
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
    // Only White stays a computer. Its stored name X gives way to Dorvalex, and Black becomes a
    // person called Noirs.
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

    auto bits = [](bool b, bool n) { return QString::number(int(b)) + QString::number(int(n)); };
    // QTEST looks up the expected value by column name and needs the same type, so the names here
    // must match the data function.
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
    QTest::mouseClick(d.ChkNoirs, Qt::LeftButton);
    QCOMPARE(d.TxtNoirs->text(), QStringLiteral("Noirs"));
    QVERIFY(d.TxtNoirs->isEnabled());
    // Unchecking Black's box must free White's, or the next click would land on a disabled box and
    // do nothing.
    QVERIFY(d.ChkBlancs->isEnabled());
    QTest::mouseClick(d.ChkBlancs, Qt::LeftButton);
    QCOMPARE(d.TxtBlancs->text(), QStringLiteral("Dorvalex"));
    QVERIFY(!d.TxtBlancs->isEnabled());
    QVERIFY(!d.ChkNoirs->isEnabled());
}

void TestDialogs::newGameOpenFileAnswer()
{
    TfrmNouveau d;
    // exec returns only when the dialog ends, so the click is queued first and delivered while it
    // runs. Placed after exec, it would come too late to end it.
    QTimer::singleShot(0, d.BttnOuvrir, &QPushButton::click);
    QCOMPARE(d.exec(), TfrmNouveau::ResultatOuvrir);
}

void TestDialogs::promotionChoice_data()
{
    // Otherwise a position in the boutons array of the test, so the rows and that array must keep
    // the same order.
    QTest::addColumn<int>("bouton"); // -1: none touched
    QTest::addColumn<bool>("fermeParAnnulation");
    QTest::addColumn<char>("piece");
    QTest::newRow("queen by default") << -1 << false << 'Q';
    QTest::newRow("knight") << 0 << false << 'N';
    QTest::newRow("bishop") << 1 << false << 'B';
    // Ending the dialog with reject does not undo the choice: the checked piece is still the
    // answer.
    QTest::newRow("rook, window closed") << 2 << true << 'R';
}

void TestDialogs::promotionChoice()
{
    QFETCH(int, bouton);
    QFETCH(bool, fermeParAnnulation);
    TfrmPromotion d(false, nullptr);
    QRadioButton* boutons[3] = {d.Cavalier, d.Fou, d.Tour};
    // With -1 the dialog keeps the selection it was built with, which must give the queen.
    if (bouton >= 0)
        boutons[bouton]->setChecked(true);
    QTimer::singleShot(0, &d, fermeParAnnulation ? &QDialog::reject : &QDialog::accept);
    d.exec();
    // Read after exec, whichever way the dialog ended; d is a local object and still exists here.
    QTEST(d.PieceChoisie(), "piece");
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
