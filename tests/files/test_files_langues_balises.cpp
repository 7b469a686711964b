// Notation languages, the tag store, and the small text and date routines.
#include "DatesPgn.h"
#include "ErreurFichier.h"
#include "Headers.h"
#include "Langue.h"
#include "Texte.h"

#include <QtTest>

using namespace dorvalex;

// Checks the language tables, the THeaders tag store and the text, date and duration helpers with
// fixed inputs and exact expected results. Slots ending in _data fill a table, and Qt Test runs
// the slot of the same name once per row, handing it the values through QFETCH. The class has no
// fields, so a slot builds what it needs and leaves nothing for the next one. In the tag test,
// though, the steps build on one store and their order matters.
class TestLanguesBalises : public QObject
{
    Q_OBJECT
private slots:
    void lettresParLangue_data();
    void lettresParLangue();
    void langueInvalide_data();
    void langueInvalide();
    void lettreLueSelonLangue();
    void balises();
    void textes();
    void dates_data();
    void dates();
    void durees();
};

void TestLanguesBalises::lettresParLangue_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("lettres"); // king, queen, bishop, knight, rook
    // The letters stand in the order of the internal codes "KQBNR", so position i names the same
    // piece in both strings: in French, "D" at position 1 is the internal "Q".
    QTest::newRow("anglais") << 0 << "KQBNR";
    QTest::newRow("français") << 1 << "RDFCT";
    QTest::newRow("espagnol") << 2 << "RDACT";
    QTest::newRow("allemand") << 3 << "KDLST";
}

void TestLanguesBalises::lettresParLangue()
{
    QFETCH(int, index);
    QFETCH(QString, lettres);
    const TLangue& langue = LangueSelonIndex(index);
    const QString internes = QStringLiteral("KQBNR");
    for (int i = 0; i < 5; ++i) {
        const QString lettre = lettres.mid(i, 1);
        QCOMPARE(langue.LettreDe(internes.at(i)), lettre);
        QCOMPARE(langue.PieceInterne(lettre), internes.mid(i, 1));
        // The king is left out because no pawn promotes to it; lettreLueSelonLangue shows what its
        // letter gives in that place.
        if (i > 0)
            QCOMPARE(langue.PromotionInterne(lettre), internes.mid(i, 1));
    }
    // A pawn has no letter, so a missing or unknown letter reads as a pawn. A missing promotion
    // letter must stay empty instead, or plain moves would seem to promote.
    QCOMPARE(langue.LettreDe(u'P'), QString());
    QCOMPARE(langue.PieceInterne(QString()), QStringLiteral("P"));
    QCOMPARE(langue.PieceInterne(QStringLiteral("x")), QStringLiteral("P"));
    QCOMPARE(langue.PromotionInterne(QString()), QString());
}

void TestLanguesBalises::langueInvalide_data()
{
    QTest::addColumn<int>("index");
    // The two rows sit just outside the valid indexes, 0 to 3.
    QTest::newRow("-1") << -1;
    QTest::newRow("4") << 4;
}

void TestLanguesBalises::langueInvalide()
{
    QFETCH(int, index);
    try {
        // The result is dropped on purpose: the call has to throw, and reaching the next line
        // fails the test.
        LangueSelonIndex(index);
        QFAIL("no error");
    } catch (const TErreurFichier& erreur) {
        QCOMPARE(erreur.Message(), QStringLiteral("Aucune langue valide sélectionnée."));
    }
}

void TestLanguesBalises::lettreLueSelonLangue()
{
    // "R" is the king in French and Spanish, the rook in English.
    QCOMPARE(LangueFrancais().PieceInterne(QStringLiteral("R")), QStringLiteral("K"));
    QCOMPARE(LangueEspagnol().PieceInterne(QStringLiteral("R")), QStringLiteral("K"));
    QCOMPARE(LangueAnglais().PieceInterne(QStringLiteral("R")), QStringLiteral("R"));
    // "R" is the French king, which is no promotion piece, so the letter comes back as it was
    // instead of turning into "K".
    QCOMPARE(LangueFrancais().PromotionInterne(QStringLiteral("R")), QStringLiteral("R")); // no French piece
}

void TestLanguesBalises::balises()
{
    THeaders b;
    // Names are stored in capitals and looked up without regard to case, so three spellings of one
    // name reach the same tag.
    b.SetHeader(QStringLiteral("whiteelo"), QStringLiteral("2700"));
    b.SetHeader(QStringLiteral("Black"), QStringLiteral("Dupont"));
    b.SetHeader(QStringLiteral("Event"), QStringLiteral("a=b"));
    QCOMPARE(b.WhiteElo(), QStringLiteral("2700"));
    QCOMPARE(b.GetHeader(QStringLiteral("WHITEelo")), QStringLiteral("2700"));
    QCOMPARE(b.Event(), QStringLiteral("a=b"));
    // Only the first "=" of a line separates name from value; "EVENT=a=b" holds the value "a=b".
    QCOMPARE(b.Lignes(), QStringList({"WHITEELO=2700", "BLACK=Dupont", "EVENT=a=b"}));

    b.SetHeader(QStringLiteral("BLACK"), QStringLiteral("Durand")); // replaces, keeps its place
    QCOMPARE(b.Count(), 3);
    QCOMPARE(b.Nom(1), QStringLiteral("BLACK"));
    QCOMPARE(b.Black(), QStringLiteral("Durand"));

    b.SetHeader(QStringLiteral("Black"), QString()); // an empty value removes the tag
    QCOMPARE(b.Count(), 2);
    QCOMPARE(b.Black(), QString());
    b.SetHeader(QStringLiteral("Site"), QString()); // and stores nothing when absent
    QCOMPARE(b.Count(), 2);
    QCOMPARE(b.GetHeader(QStringLiteral("JamaisVu")), QString());

    // A removed tag loses its place: set again, BLACK goes to the end, index 2, after WHITEELO and
    // EVENT.
    b.SetHeader(QStringLiteral("Black"), QStringLiteral("Martin"));
    QCOMPARE(b.Black(), QStringLiteral("Martin"));
    QCOMPARE(b.Nom(2), QStringLiteral("BLACK"));
}

void TestLanguesBalises::textes()
{
    QCOMPARE(RemplacerTout(QStringLiteral("o-o O-O"), QStringLiteral("o-o"), QStringLiteral("X")),
        QStringLiteral("X O-O"));
    QCOMPARE(
        RemplacerToutSansCasse(QStringLiteral("o-o O-O E.P."), QStringLiteral("o-o"), QStringLiteral("X")),
        QStringLiteral("X X E.P."));
    // An empty search text leaves the input unchanged; it must not match between the characters.
    QCOMPARE(RemplacerTout(QStringLiteral("abc"), QString(), QStringLiteral("X")), QStringLiteral("abc"));
    QCOMPARE(Droite(QStringLiteral("abcdef"), 2), QStringLiteral("ef"));
    QCOMPARE(Droite(QStringLiteral("ab"), 5), QStringLiteral("ab"));
    // A length beyond the text gives the whole text, and a negative one gives an empty text.
    QCOMPARE(Droite(QStringLiteral("ab"), -1), QString());
}

void TestLanguesBalises::dates_data()
{
    QTest::addColumn<QString>("datePgn");
    QTest::addColumn<QString>("affichee");
    QTest::addColumn<QString>("relue"); // the shown date written back as a PGN date
    QTest::newRow("complète") << "2005.03.04"
                              << "04/03/2005"
                              << "2005.03.04";
    QTest::newRow("inconnue en partie") << "2005.??.??"
                                        << "?\?/?\?/2005"
                                        << "2005.??.??";
    // Text that lacks the full yyyy.mm.dd shape is shown untouched, and reading it back gives the
    // unknown date: even the year 2005 is lost.
    QTest::newRow("courte") << "2005"
                            << "2005"
                            << "????.??.??";
    QTest::newRow("vide") << ""
                          << ""
                          << "????.??.??";
    QTest::newRow("autre forme") << "2005.3.4"
                                 << "2005.3.4"
                                 << "????.??.??";
    QTest::newRow("trop longue") << "2005.03.04x"
                                 << "2005.03.04x"
                                 << "????.??.??";
}

void TestLanguesBalises::dates()
{
    QFETCH(QString, datePgn);
    QFETCH(QString, affichee);
    QFETCH(QString, relue);
    QCOMPARE(DateAffichee(datePgn), affichee);
    // The input is the expected label, not the result of the line above, so each direction is
    // checked by itself.
    QCOMPARE(DatePgnDepuisLibelle(affichee), relue);
}

void TestLanguesBalises::durees()
{
    QCOMPARE(TexteDuree(0), QStringLiteral("00:00:00"));
    // 3,725,999 ms is 1 h 2 min 5.999 s; the fraction is cut, not rounded up to 6 s.
    QCOMPARE(TexteDuree(3725999), QStringLiteral("01:02:05"));
    // Hours keep counting past 24 and do not wrap to a day.
    QCOMPARE(TexteDuree(25 * 3600 * 1000LL), QStringLiteral("25:00:00"));
    qint64 ms = -1;
    QVERIFY(LireDuree(QStringLiteral("00:10:00"), ms));
    QCOMPARE(ms, 600000);
    QVERIFY(LireDuree(TexteDuree(25 * 3600 * 1000LL), ms));
    QCOMPARE(ms, 25 * 3600 * 1000LL);
    // A refused text also resets ms to 0, so the 90,000,000 left by the previous read does not
    // survive.
    QVERIFY(!LireDuree(QStringLiteral("10:00"), ms));
    QCOMPARE(ms, 0);
    QVERIFY(!LireDuree(QStringLiteral("00:61:00"), ms));
    QCOMPARE(LireNbConseils(QStringLiteral("3")), 3);
    QCOMPARE(LireNbConseils(QStringLiteral("trois")), 0);
    QCOMPARE(LireNbConseils(QString()), 0);
}

QTEST_GUILESS_MAIN(TestLanguesBalises)
#include "test_files_langues_balises.moc"
