// Time controls in their PGN form, and the two clocks driven by a fake monotonic time.
#include "Cadence.h"
#include "Pendule.h"

#include <QtTest>

using namespace dorvalex;

Q_DECLARE_METATYPE(std::string)

namespace {

// A time source the test moves by hand.
struct THorlogeFactice
{
    // In milliseconds, from an arbitrary origin. A test adds to it to let time pass; the instant
    // of a flag fall is given on this same scale.
    std::int64_t Maintenant = 1'000'000;
    // The returned function holds a pointer to this object, so the object has to outlive the
    // TPendule that reads it and must not be copied elsewhere meanwhile. The tests declare the
    // source before the clock, which destroys it after the clock. A change to Maintenant shows at
    // the next reading, with no call to the clock.
    TSourceTemps Source()
    {
        return [this] { return Maintenant; };
    }
};

// One control given to TCadence serves both sides. Ok is not looked at here, so pass well-formed
// text; refused texts are tested through LireTimeControl itself in erreurs().
TCadence Cadence(const char* timeControl)
{
    return TCadence(LireTimeControl(timeControl).Controle);
}

} // namespace

// Qt Test runs a slot once per row of the slot with the same name plus _data, so the two names
// must change together. The other tests each build their own time source and clock, and share no
// state.
class TestClock : public QObject
{
    Q_OBJECT
private slots:
    void lireEcrire_data();
    void lireEcrire();
    void erreurs_data();
    void erreurs();
    void libelles();
    void increment();
    void periodes();
    void handicap();
    void retourEnArriereRestaure();
    void chuteDuDrapeau();
    void pauseEtArret();
    void sansLimiteCompteLeTempsPasse();
    void partieChargee();
};

void TestClock::lireEcrire_data()
{
    QTest::addColumn<QString>("lu");
    QTest::addColumn<QString>("ecrit"); // how the program writes it back
    QTest::addColumn<QString>("periodes"); // coups/ms+ms per period
    // "-" and "?" both give an empty list of periods, yet each is written back as it was read: the
    // control has to keep which of the two it was.
    QTest::newRow("sans limite") << "-"
                                 << "-"
                                 << "";
    QTest::newRow("inconnue") << "?"
                              << "?"
                              << "";
    // PGN counts in seconds and the periods in milliseconds, hence 300 read as 300000. A move
    // count of 0 marks a period that lasts for the rest of the game.
    QTest::newRow("mort subite") << "300"
                                 << "300"
                                 << "0/300000+0";
    QTest::newRow("incrément") << "180+2"
                               << "180+2"
                               << "0/180000+2000";
    QTest::newRow("deux périodes") << "40/5400:1800"
                                   << "40/5400:1800"
                                   << "40/5400000+0 0/1800000+0";
    // The outer blanks are dropped, so the text written back differs from the one read. The
    // increment after the last period belongs to that period alone: the first two keep +0.
    QTest::newRow("trois périodes, incrément") << " 40/7200:20/3600:900+30 "
                                               << "40/7200:20/3600:900+30"
                                               << "40/7200000+0 20/3600000+0 0/900000+30000";
    // A last period may carry a move count. It then repeats, as periodes() checks on the clock.
    QTest::newRow("période répétée avec incrément") << "40/5400+30"
                                                    << "40/5400+30"
                                                    << "40/5400000+30000";
}

void TestClock::lireEcrire()
{
    QFETCH(QString, lu);
    QFETCH(QString, ecrit);
    QFETCH(QString, periodes);
    const TLectureCadence lecture = LireTimeControl(lu.toStdString());
    QVERIFY2(lecture.Ok, lecture.Erreur.c_str());
    QCOMPARE(QString::fromStdString(EcrireTimeControl(lecture.Controle)), ecrit);
    QStringList vues;
    // Turning the periods into one text lets a single comparison cover their number, their order
    // and the three fields. No period at all gives the empty text that the first two rows expect.
    for (const TPeriode& p : lecture.Controle.Periodes)
        vues << QStringLiteral("%1/%2+%3").arg(p.Coups).arg(p.TempsMs).arg(p.IncrementMs);
    QCOMPARE(vues.join(u' '), periodes);
}

void TestClock::erreurs_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("message"); // part of the French message
    QTest::newRow("vide") << "  "
                          << "vide";
    QTest::newRow("sablier") << "*180"
                             << "sablier";
    QTest::newRow("lettres") << "5 min"
                             << "illisible";
    QTest::newRow("négatif") << "-300"
                             << "illisible";
    QTest::newRow("deux-points final") << "300:"
                                       << "illisible";
    // A count of 0 is what a period without moves holds once read, but it cannot be written that
    // way in the text.
    QTest::newRow("zéro coup") << "0/300"
                               << "illisible";
    // A period without a move count takes up the rest of the game, so nothing may follow it.
    QTest::newRow("mort subite au milieu") << "300:40/600"
                                           << "dernière période";
    QTest::newRow("aucun temps") << "0"
                                 << "aucun temps";
    // Twenty digits exceed what a 64-bit integer holds (about 9.2e18); the reader must refuse the
    // number rather than wrap it round.
    QTest::newRow("démesuré") << "99999999999999999999"
                              << "illisible";
    QTest::newRow("incrément vide") << "300+"
                                    << "illisible";
}

void TestClock::erreurs()
{
    QFETCH(QString, texte);
    QFETCH(QString, message);
    const TLectureCadence lecture = LireTimeControl(texte.toStdString());
    QVERIFY(!lecture.Ok);
    // Only a fragment is looked for, so the message may be reworded around it. When the fragment
    // is missing, the whole message is printed.
    QVERIFY2(QString::fromStdString(lecture.Erreur).contains(message), lecture.Erreur.c_str());
}

void TestClock::libelles()
{
    QStringList predefinies;
    for (const TCadencePredefinie& c : CadencesPredefinies())
        predefinies << QString::fromStdString(c.Libelle) + u'='
                + QString::fromStdString(EcrireTimeControl(c.Controle));
    // Label and control are checked together, as is the order of the list: adding, moving or
    // renaming a preset means changing this list too.
    QCOMPARE(predefinies,
        QStringList({"1 min=60", "3 min + 2 s=180+2", "5 min + 3 s=300+3", "10 min + 5 s=600+5",
            "15 min + 10 s=900+10", "30 min=1800", "90 min + 30 s=5400+30"}));
    QCOMPARE(QString::fromStdString(LibelleControle(LireTimeControl("40/5400:1800+30").Controle)),
        QStringLiteral("40 coups en 90 min, puis 30 min + 30 s"));
    // When the two sides differ, the label names each of them. 90'000 ms is not a whole number of
    // minutes and gives "1 min 30 s".
    QCOMPARE(QString::fromStdString(LibelleCadence(
                 TCadence(TControleTemps::Simple(300'000, 3000), TControleTemps::Simple(90'000, 0)))),
        QStringLiteral("Blancs : 5 min + 3 s, Noirs : 1 min 30 s"));
    QCOMPARE(QString::fromStdString(LibelleCadence(TCadence())), QStringLiteral("Sans limite"));
}

void TestClock::increment()
{
    THorlogeFactice temps;
    TPendule pendule(temps.Source());
    pendule.Nouvelle(Cadence("300+3"));
    QCOMPARE(pendule.Temps(true), 300'000);
    pendule.Demarrer();
    temps.Maintenant += 10'000;
    QCOMPARE(pendule.Temps(true), 290'000); // White's clock runs
    QCOMPARE(pendule.Temps(false), 300'000);
    QVERIFY(pendule.CoupJoue());
    // 300'000 - 10'000 + 3'000 = 293'000: the increment comes with the move, not while the clock
    // runs.
    QCOMPARE(pendule.Temps(true), 293'000); // increment added
    temps.Maintenant += 4'500;
    QCOMPARE(pendule.Temps(false), 295'500);
    QVERIFY(pendule.CoupJoue());
    QCOMPARE(pendule.Temps(false), 298'500);
    QCOMPARE(pendule.Temps(true), 293'000);
    // Time spent leaves the increment out: White used 10'000 although the clock shows only 7'000
    // less than at the start.
    QCOMPARE(pendule.Depense(true), 10'000);
    QCOMPARE(pendule.Depense(false), 4'500);
    QCOMPARE(pendule.Increment(true), 3000);
    QCOMPARE(pendule.CoupsAvantControle(true), 0);
}

void TestClock::periodes()
{
    // 2 moves in 60 s, then 30 s + 1 s for the rest.
    THorlogeFactice temps;
    TPendule pendule(temps.Source());
    pendule.Nouvelle(Cadence("2/60:30+1"));
    pendule.Demarrer();
    QCOMPARE(pendule.CoupsAvantControle(true), 2);
    QCOMPARE(pendule.Increment(true), 0);
    // White thinks 10 s per move: 60 - 10 = 50, then 50 - 10 + 30 = 70 as the second move opens
    // the next period, then 70 - 10 + 1 = 61.
    const std::int64_t attendusBlancs[] = {50'000, 70'000, 61'000};
    for (const std::int64_t attendu : attendusBlancs) {
        temps.Maintenant += 10'000;
        QVERIFY(pendule.CoupJoue()); // White
        QCOMPARE(pendule.Temps(true), attendu);
        QVERIFY(pendule.CoupJoue()); // Black, at once
    }
    // Black spends nothing: 60, then 60 + 30 = 90, then 90 + 1 = 91. The move that completes the
    // first period brings the new 30 s but not yet the increment of 1 s.
    QCOMPARE(pendule.Temps(false), 91'000);
    QCOMPARE(pendule.CoupsAvantControle(true), 0);
    QCOMPARE(pendule.Increment(true), 1000);

    // Every period counted in moves: the last one comes round again.
    TControleTemps repete = LireTimeControl("2/60").Controle;
    // The argument is the number of moves already made: after 3, one more reaches the control at
    // move 4.
    QCOMPARE(repete.CoupsAvantFinDePeriode(3), 1);
    QVERIFY(repete.FinDePeriode(2));
    QVERIFY(!repete.FinDePeriode(3));
    QVERIFY(repete.FinDePeriode(4));
    pendule.Nouvelle(TCadence(repete));
    // Time stands still here, so the clocks change by the added periods alone. Eight half-moves
    // make 4 moves a side, with a period added at moves 2 and 4: 60 + 60 + 60 = 180 s.
    for (int i = 0; i < 8; ++i)
        QVERIFY(pendule.CoupJoue());
    QCOMPARE(pendule.Temps(true), 3 * 60'000); // two periods more after 4 moves
}

void TestClock::handicap()
{
    THorlogeFactice temps;
    TPendule pendule(temps.Source());
    pendule.Nouvelle(
        TCadence(TControleTemps::Simple(300'000, 0), TControleTemps::Simple(60'000, 2000)), false);
    QCOMPARE(pendule.Temps(true), 300'000);
    QCOMPARE(pendule.Temps(false), 60'000);
    QVERIFY(!pendule.BlancsAuTrait()); // a set-up game with Black to move
    pendule.Demarrer();
    temps.Maintenant += 5'000;
    QVERIFY(pendule.CoupJoue());
    // 60 - 5 + 2 = 57 s with Black's own control; White below has no increment and goes from 300
    // to 295 s.
    QCOMPARE(pendule.Temps(false), 57'000);
    temps.Maintenant += 5'000;
    QVERIFY(pendule.CoupJoue());
    QCOMPARE(pendule.Temps(true), 295'000);
    QCOMPARE(pendule.Etat().CoupsNoirs, 1);
    QCOMPARE(pendule.Etat().CoupsBlancs, 1);

    // A side without limit counts up beside a side that counts down.
    pendule.Nouvelle(TCadence(TControleTemps::SansLimite(), TControleTemps::Simple(60'000, 0)));
    pendule.Demarrer();
    temps.Maintenant += 7'000;
    QVERIFY(pendule.CoupJoue());
    temps.Maintenant += 3'000;
    QCOMPARE(pendule.Temps(true), 7'000);
    QCOMPARE(pendule.Temps(false), 57'000);
}

void TestClock::retourEnArriereRestaure()
{
    THorlogeFactice temps;
    TPendule pendule(temps.Source());
    pendule.Nouvelle(Cadence("60+1"));
    pendule.Demarrer();
    for (int i = 1; i <= 4; ++i) {
        temps.Maintenant += i * 1000;
        QVERIFY(pendule.CoupJoue());
    }
    // After 4 half-moves: White spent 1+3 s, Black 2+4 s, each with 2 increments.
    QCOMPARE(pendule.Temps(true), 58'000);
    QCOMPARE(pendule.Temps(false), 56'000);
    QCOMPARE(pendule.DemiCoups(), 4);

    // Take back two half-moves: both clocks as after the 2nd, White to move, running from now.
    temps.Maintenant += 20'000; // the time thinking over the take-back is nobody's
    // The clock starts again from the present instant, without another Demarrer, which is why 500
    // ms more are charged to White further down.
    pendule.RevenirA(2);
    QCOMPARE(pendule.Temps(true), 60'000);
    QCOMPARE(pendule.Temps(false), 59'000);
    QVERIFY(pendule.BlancsAuTrait());
    QCOMPARE(pendule.CoupsAvantControle(true), 0);
    temps.Maintenant += 500;
    QCOMPARE(pendule.Temps(true), 59'500);

    // Replay forward: the recorded states come back as they were.
    pendule.RevenirA(4);
    QCOMPARE(pendule.Temps(false), 56'000);
    // EtatApres reads a recorded state by its number of half-moves without moving the clock there:
    // after the third, White had 60 - 3 + 1 = 58 s.
    QCOMPARE(pendule.EtatApres(3).Blancs, 58'000);

    // A new move after a take-back replaces what followed.
    pendule.RevenirA(1);
    QVERIFY(pendule.CoupJoue());
    QCOMPARE(pendule.DemiCoups(), 2);
    QCOMPARE(pendule.Etat().CoupsNoirs, 1);
}

void TestClock::chuteDuDrapeau()
{
    THorlogeFactice temps;
    TPendule pendule(temps.Source());
    pendule.Nouvelle(Cadence("10"));
    pendule.Demarrer();
    temps.Maintenant += 4'000;
    QVERIFY(pendule.CoupJoue());
    // One millisecond short of Black's 10 s: the flag still stands.
    temps.Maintenant += 9'999;
    QVERIFY(!pendule.VerifierDrapeau());
    QCOMPARE(pendule.Temps(false), 1);

    // Noticed late, the fall is dated when the time ran out.
    const std::int64_t finNoirs = temps.Maintenant + 1;
    temps.Maintenant += 250;
    const auto chute = pendule.VerifierDrapeau();
    QVERIFY(chute);
    QVERIFY(!chute->Blancs);
    QCOMPARE(chute->Instant, finNoirs);
    QCOMPARE(pendule.Temps(false), 0);
    // Spent time stops at the 10 s Black had; the 250 ms before the fall was noticed are not
    // counted.
    QCOMPARE(pendule.Depense(false), 10'000);
    QVERIFY(!pendule.EnMarche());
    temps.Maintenant += 1000;
    QCOMPARE(pendule.Temps(true), 6'000); // stopped
    QVERIFY(!pendule.CoupJoue());
    QVERIFY(!pendule.VerifierDrapeau()); // reported once

    // A move made too late is refused and the fall recorded.
    pendule.Nouvelle(Cadence("10+5"));
    pendule.Demarrer();
    const std::int64_t finBlancs = temps.Maintenant + 10'000;
    temps.Maintenant += 12'000;
    // 12 s used out of 10: the increment of 5 s cannot save the move, since it would be earned
    // only by a move made in time. The half-move count stays at 0.
    QVERIFY(!pendule.CoupJoue());
    QVERIFY(pendule.Drapeau());
    QVERIFY(pendule.Drapeau()->Blancs);
    QCOMPARE(pendule.Drapeau()->Instant, finBlancs);
    QCOMPARE(pendule.DemiCoups(), 0);

    // Taking the move back lifts the flag.
    pendule.RevenirA(0);
    QVERIFY(!pendule.Drapeau());
    QCOMPARE(pendule.Temps(true), 10'000);
}

void TestClock::pauseEtArret()
{
    THorlogeFactice temps;
    TPendule pendule(temps.Source());
    pendule.Nouvelle(Cadence("60"));
    temps.Maintenant += 5'000; // not started yet
    QCOMPARE(pendule.Temps(true), 60'000);
    pendule.Demarrer();
    temps.Maintenant += 2'000;
    pendule.Pause();
    QVERIFY(pendule.EnPause());
    temps.Maintenant += 600'000; // a long pause, far beyond the time left
    QVERIFY(!pendule.VerifierDrapeau());
    QCOMPARE(pendule.Temps(true), 58'000);
    pendule.Reprendre();
    temps.Maintenant += 1'000;
    QCOMPARE(pendule.Temps(true), 57'000);
    QVERIFY(pendule.CoupJoue());
    pendule.Pause();
    // The move still passes the turn and is recorded, so White is the side whose time must stay at
    // 57'000 at the end.
    QVERIFY(pendule.CoupJoue()); // a move while paused costs nothing
    QCOMPARE(pendule.Temps(false), 60'000);
    pendule.Reprendre();

    pendule.Arreter();
    temps.Maintenant += 3'000;
    QCOMPARE(pendule.Temps(true), 57'000);
    QVERIFY(!pendule.EnMarche());
}

void TestClock::sansLimiteCompteLeTempsPasse()
{
    THorlogeFactice temps;
    TPendule pendule(temps.Source());
    pendule.Nouvelle(TCadence());
    pendule.Demarrer();
    temps.Maintenant += 3'600'000;
    QVERIFY(!pendule.VerifierDrapeau());
    QVERIFY(pendule.CoupJoue());
    temps.Maintenant += 1'500;
    // Without a limit Temps shows the time used, counting up from 0, so Temps and Depense agree
    // and no flag can fall.
    QCOMPARE(pendule.Temps(true), 3'600'000);
    QCOMPARE(pendule.Temps(false), 1'500);
    QCOMPARE(pendule.CoupsAvantControle(false), 0);
    // A loaded game brings its times spent.
    pendule.FixerTemps(70'000, 80'000);
    QCOMPARE(pendule.Temps(true), 70'000);
    QCOMPARE(pendule.Depense(false), 80'000);
}

void TestClock::partieChargee()
{
    THorlogeFactice temps;
    TPendule pendule(temps.Source());
    // Each read time is the clock of the side that just moved; a missing one carries on.
    pendule.Charger(Cadence("180+2"), true, {178'000, 181'000, std::nullopt, 150'500});
    QCOMPARE(pendule.DemiCoups(), 4);
    QCOMPARE(pendule.DemiCoupCourant(), 4);
    QCOMPARE(pendule.EtatApres(1).Blancs, 178'000);
    QCOMPARE(pendule.EtatApres(1).Noirs, 180'000);
    // The missing time is worked out as a move that took nothing: 178'000 + 2'000 of increment =
    // 180'000.
    QCOMPARE(pendule.EtatApres(3).Blancs, 180'000);
    QCOMPARE(pendule.Temps(false), 150'500);
    // Worked back from the read times with the increment put in: 180'000 + 2'000 - 181'000 =
    // 1'000, then 181'000 + 2'000 - 150'500 = 32'500.
    QCOMPARE(pendule.Depense(false), 1'000 + 32'500);
    QVERIFY(!pendule.EnMarche());
    // Continued from there.
    pendule.Demarrer();
    temps.Maintenant += 1'000;
    QCOMPARE(pendule.Temps(true), 179'000);
    pendule.RevenirA(1);
    // After one half-move Black has not played yet and has the full starting time again.
    QCOMPARE(pendule.Temps(false), 180'000);
}

QTEST_GUILESS_MAIN(TestClock)
#include "test_board_clock.moc"
