// The countdown clocks as their labels show them: time left, tenths, colour when time runs low.
#include "AffichageHorloge.h"
#include "Pendule.h"

#include <QLabel>
#include <QtTest>

using namespace dorvalex;

class TestHorloge : public QObject
{
    Q_OBJECT
private slots:
    void tempsRestant_data();
    void tempsRestant();
    void alerte_data();
    void alerte();
    void labelSuitLaPendule();
};

void TestHorloge::tempsRestant_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("texte");
    // 298.7 s must give 4:58: the part of a second is cut off, as rounding would give 4:59.
    QTest::newRow("minutes") << qint64(298'700) << "4:58";
    QTest::newRow("dix minutes") << qint64(600'000) << "10:00";
    QTest::newRow("juste sous l'heure") << qint64(3'599'999) << "59:59";
    QTest::newRow("heure") << qint64(5'400'000) << "1:30:00";
    // Tenths start strictly below ten seconds: 10,000 ms has none, while 9,480 ms gives 0:09.4,
    // cut rather than rounded to .5.
    QTest::newRow("dix secondes, sans dixièmes") << qint64(10'000) << "0:10";
    QTest::newRow("dixièmes") << qint64(9'480) << "0:09.4";
    QTest::newRow("zéro") << qint64(0) << "0:00.0";
    // A clock that has run past its end stays at zero instead of showing a minus sign.
    QTest::newRow("négatif") << qint64(-300) << "0:00.0";
}

void TestHorloge::tempsRestant()
{
    QFETCH(qint64, ms);
    QTEST(FormaterTempsRestant(ms), "texte");
}

void TestHorloge::alerte_data()
{
    QTest::addColumn<qint64>("restant");
    QTest::addColumn<qint64>("depart");
    QTest::addColumn<int>("alerte");
    // The levels go through the table as int, so the enum needs no registration with Qt's
    // meta-type system.
    const int aucune = int(TAlerteTemps::Aucune);
    const int basse = int(TAlerteTemps::Basse);
    const int critique = int(TAlerteTemps::Critique);
    QTest::newRow("1 min : 25 s") << qint64(25'000) << qint64(60'000) << aucune;
    // A tenth of one minute is only 6 s, yet 19 s is already low and 25 s is not: short games use
    // a floor.
    QTest::newRow("1 min : 19 s, seuil plancher") << qint64(19'000) << qint64(60'000) << basse;
    QTest::newRow("5 min : 29 s, un dixième") << qint64(29'000) << qint64(300'000) << basse;
    QTest::newRow("5 min : 31 s") << qint64(31'000) << qint64(300'000) << aucune;
    // A tenth of 90 minutes would be 540 s, but 2 minutes left raises no alert: long games use a
    // ceiling.
    QTest::newRow("90 min : 59 s, seuil plafond") << qint64(59'000) << qint64(5'400'000) << basse;
    QTest::newRow("90 min : 2 min") << qint64(120'000) << qint64(5'400'000) << aucune;
    QTest::newRow("sous dix secondes") << qint64(9'999) << qint64(5'400'000) << critique;
}

void TestHorloge::alerte()
{
    QFETCH(qint64, restant);
    QFETCH(qint64, depart);
    QFETCH(int, alerte);
    QCOMPARE(int(AlerteTemps(restant, depart)), alerte);
}

void TestHorloge::labelSuitLaPendule()
{
    std::int64_t maintenant = 0;
    // The clock reads this variable through the reference, so the test moves time by adding to it
    // and never waits.
    TPendule pendule([&maintenant] { return maintenant; });
    pendule.Nouvelle(TCadence(TControleTemps::Simple(60'000, 0), TControleTemps::SansLimite()));
    QLabel blancs;
    QLabel noirs;
    const QColor normale = blancs.palette().color(QPalette::WindowText);
    pendule.Demarrer();
    // 60 s less 30 s leaves 30 s, above the alert floor, so the label keeps its usual colour.
    maintenant += 30'000;
    AfficherHorloge(&blancs, pendule, true);
    QCOMPARE(blancs.text(), QStringLiteral("0:30"));
    QCOMPARE(blancs.palette().color(QPalette::WindowText), normale);
    // 55 s are now spent and 5 s are left: below ten seconds both tenths and the critical colour
    // appear.
    maintenant += 25'000;
    AfficherHorloge(&blancs, pendule, true);
    QCOMPARE(blancs.text(), QStringLiteral("0:05.0"));
    QCOMPARE(blancs.palette().color(QPalette::WindowText), CouleurAlerte(TAlerteTemps::Critique));
    // The side without limit shows its time spent, in the usual form, never in colour.
    QVERIFY(pendule.CoupJoue());
    // The move has passed the turn, so these 4 s count for Black alone.
    maintenant += 4'000;
    AfficherHorloge(&noirs, pendule, false);
    QCOMPARE(noirs.text(), QStringLiteral("00:00:04"));
    QCOMPARE(noirs.palette().color(QPalette::WindowText), normale);
    // A take-back gives White its time back, and its colour.
    pendule.RevenirA(0);
    AfficherHorloge(&blancs, pendule, true);
    QCOMPARE(blancs.text(), QStringLiteral("1:00"));
    QCOMPARE(blancs.palette().color(QPalette::WindowText), normale);
}

QTEST_MAIN(TestHorloge)
#include "test_app_horloge.moc"
