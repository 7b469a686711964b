// Clocks in game files: "[%clk h:mm:ss]" after each move and the TimeControl tag, written
// and read back.
#include "CoupCharge.h"
#include "EcriturePgn.h"
#include "Langue.h"
#include "PartieTest.h"
#include "Pendule.h"
#include "PendulePgn.h"
#include "Pgn.h"

#include <QtTest>

using namespace dorvalex;
using dorvalex::test::Historique;
using dorvalex::test::Jouer;

namespace {

// Writes a game, reads the text back and replays it on a board.
TPGN EcrireEtRelire(
    const TChessGame& partie, const TInfosEnregistrement& infos, const TPartieLue* lue = nullptr)
{
    TPGN pgn;
    // Both steps use language index 0: the piece letters must be read in the language they were
    // written in, or the moves would not be understood. The record holds one game, hence index 0
    // below. Its moves are analysed on return, ready for RejouerPartie and HorlogesDeLaLigne.
    pgn.LireDonnees(OctetsDesLignes(LignesEnregistrement(partie, infos, LangueSelonIndex(0), lue)));
    pgn.AnalyserCoups(0, 0);
    return pgn;
}

QString Texte(const TChessGame& partie, const TInfosEnregistrement& infos, const TPartieLue* lue = nullptr)
{
    // Same record as in EcrireEtRelire but kept as text, for checks on the exact layout that a
    // read back would hide.
    return QString::fromUtf8(OctetsDesLignes(LignesEnregistrement(partie, infos, LangueSelonIndex(0), lue)));
}

} // namespace

// Checks that clock times survive the way from TPendule to the text of a game and back. The first
// slots test the pieces alone: reading a clock command, writing one, and placing it among a move's
// comments. The later ones join them, playing or loading a game, writing it through
// LignesEnregistrement and then looking at the text or at the game read back. Written times are
// cut to whole seconds, or to tenths below ten seconds, so comparisons after a round trip must
// allow for that loss.
class TestPendulesPgn : public QObject
{
    Q_OBJECT
private slots:
    void lireClk_data();
    void lireClk();
    void commandeClk_data();
    void commandeClk();
    void commentairesAvecClk_data();
    void commentairesAvecClk();
    void allerRetour();
    void handicapEtErreurs();
    void partieChargeeEnregistree();
};

void TestPendulesPgn::lireClk_data()
{
    QTest::addColumn<QString>("commentaire");
    QTest::addColumn<qint64>("ms"); // -1: none
    // 4 min 58 s is 298 s, so 298,000 ms.
    QTest::newRow("minutes") << "[%clk 0:04:58]" << qint64(298'000);
    QTest::newRow("heures") << "[%clk 1:30:00]" << qint64(5'400'000);
    QTest::newRow("dixièmes") << "[%clk 0:00:09.4]" << qint64(9'400);
    // The digits after the point are a decimal fraction, not a count of milliseconds: .25 is 250
    // ms and .4 above is 400 ms. Extra blanks inside the brackets are accepted.
    QTest::newRow("centièmes, blancs") << "[%clk  0:00:05.25 ]" << qint64(5'250);
    QTest::newRow("parmi d'autres commandes et du texte")
        << "Bien [%eval 0.3] [%clk 0:01:02] vu" << qint64(62'000);
    QTest::newRow("sans commande") << "Bien joué" << qint64(-1);
    // Minutes above 59 make the whole command unreadable; they are not carried into the hours.
    QTest::newRow("minutes impossibles") << "[%clk 0:61:00]" << qint64(-1);
    QTest::newRow("autre commande") << "[%emt 0:00:03]" << qint64(-1);
}

void TestPendulesPgn::lireClk()
{
    QFETCH(QString, commentaire);
    QFETCH(qint64, ms);
    // No clock becomes -1, which cannot be mistaken for a time since the rows that hold a clock
    // expect a positive value.
    QCOMPARE(LireClk(commentaire).value_or(-1), ms);
}

void TestPendulesPgn::commandeClk_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("commande");
    QTest::newRow("minutes") << qint64(298'000) << "[%clk 0:04:58]";
    // Times are rounded down, so a record does not show more time than the player had.
    QTest::newRow("arrondi vers le bas") << qint64(298'999) << "[%clk 0:04:58]";
    QTest::newRow("heures") << qint64(3'723'000) << "[%clk 1:02:03]";
    // Below ten seconds one decimal is written, also rounded down: 9,480 ms gives 9.4. At exactly
    // 10,000 ms the decimal is gone.
    QTest::newRow("dixièmes sous dix secondes") << qint64(9'480) << "[%clk 0:00:09.4]";
    QTest::newRow("dix secondes") << qint64(10'000) << "[%clk 0:00:10]";
    QTest::newRow("zéro") << qint64(0) << "[%clk 0:00:00.0]";
    // A clock below zero is written as zero, so no minus sign gets into the file.
    QTest::newRow("négatif") << qint64(-5) << "[%clk 0:00:00.0]";
}

void TestPendulesPgn::commandeClk()
{
    QFETCH(qint64, ms);
    QFETCH(QString, commande);
    QCOMPARE(CommandeClk(ms), commande);
    // Reading back gives the rounded time, not the original: 298,999 becomes 298,000 and 9,480
    // becomes 9,400. The negative row is skipped because it was written as zero.
    if (ms >= 0)
        QCOMPARE(LireClk(commande).value_or(-1), ms >= 10'000 ? ms / 1000 * 1000 : ms / 100 * 100);
}

void TestPendulesPgn::commentairesAvecClk_data()
{
    QTest::addColumn<QStringList>("avant");
    QTest::addColumn<QStringList>("apres");
    QTest::newRow("aucun commentaire") << QStringList() << QStringList {"[%clk 0:00:50]"};
    QTest::newRow("texte gardé") << QStringList {"Bien joué"} << QStringList {"[%clk 0:00:50] Bien joué"};
    // Only the old clock is cut out of its comment; the text beside it and the following comment
    // keep their order.
    QTest::newRow("ancienne horloge remplacée") << QStringList {"[%clk 0:01:00] Bien joué", "[%eval 1.2]"}
                                                << QStringList {"[%clk 0:00:50] Bien joué", "[%eval 1.2]"};
    // Removing the old clock leaves the first comment empty, so it disappears and the new clock
    // goes in front of the next one: two comments become one.
    QTest::newRow("commentaire d'horloge seul, puis un autre")
        << QStringList {"[%clk 0:01:00]", "Suite"} << QStringList {"[%clk 0:00:50] Suite"};
}

void TestPendulesPgn::commentairesAvecClk()
{
    QFETCH(QStringList, avant);
    QFETCH(QStringList, apres);
    QCOMPARE(CommentairesAvecClk(avant, 50'000), apres);
}

void TestPendulesPgn::allerRetour()
{
    // A game played on clocks at 3 min + 2 s, each half-move taking a different time.
    std::int64_t maintenant = 0;
    // The clock asks this function for the time, so the test moves time on by changing the
    // variable and does not have to wait. The variable is captured by reference and must outlive
    // the clock.
    TPendule pendule([&maintenant] { return maintenant; });
    const TCadence cadence(LireTimeControl("180+2").Controle);
    pendule.Nouvelle(cadence);
    pendule.Demarrer();
    TChessGame partie;
    partie.NewGame();
    const QStringList coups = QString("e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5c6").split(u' ');
    for (int i = 0; i < coups.size(); ++i) {
        // Half-move i takes 1,000 + 3,456 * i ms. White's first leaves 180,000 - 1,000 + 2,000 =
        // 181,000, written 0:03:01; Black's first takes 4,456 and leaves 177,544, written 0:02:57.
        maintenant += 1'000 + 3'456 * i;
        QVERIFY(Jouer(partie, coups[i]));
        QVERIFY(pendule.CoupJoue());
    }
    TInfosEnregistrement infos;
    infos.Cadence = cadence;
    infos.Horloges = pendule.HorlogesJouees();
    const QString texte = Texte(partie, infos);
    QVERIFY2(texte.contains(QLatin1String("[TimeControl \"180+2\"]\r\n")), qPrintable(texte));
    QVERIFY2(
        texte.contains(QLatin1String("1. e4 {[%clk 0:03:01]} 1... e5 {[%clk 0:02:57]}")), qPrintable(texte));

    const TPGN pgn = EcrireEtRelire(partie, infos);
    TChessGame relue;
    RejouerPartie(relue, pgn.Partie(0));
    QCOMPARE(Historique(relue), Historique(partie));
    const std::optional<TCadence> cadenceLue = CadenceDesBalises(pgn.Partie(0).Headers);
    QVERIFY(cadenceLue);
    QVERIFY(*cadenceLue == cadence);

    // The clocks come back to the second: the game can go on with them.
    const THorlogesDemiCoups lues = HorlogesDeLaLigne(pgn.Partie(0).Ligne());
    QCOMPARE(lues.size(), std::size_t(7));
    TPendule reprise([&maintenant] { return maintenant; });
    reprise.Charger(*cadenceLue, true, lues);
    // State 0 is the one before any move, so seven half-moves give eight states to compare.
    for (int n = 0; n <= 7; ++n) {
        // Compared in whole seconds because the file does not keep the rest: 177,544 ms comes back
        // as 177,000.
        QCOMPARE(reprise.EtatApres(n).Blancs / 1000, pendule.EtatApres(n).Blancs / 1000);
        QCOMPARE(reprise.EtatApres(n).Noirs / 1000, pendule.EtatApres(n).Noirs / 1000);
    }
    // Half-moves count from 1, so 2 is Black's first move. Number 8 is past the seven played and
    // gives no clock.
    QCOMPARE(HorlogeApresDemiCoup(pgn.Partie(0).Ligne(), 2).value_or(-1), 177'000);
    QVERIFY(!HorlogeApresDemiCoup(pgn.Partie(0).Ligne(), 8));

    // Without a time control nor clocks, the record is as it always was.
    const QString simple = Texte(partie, TInfosEnregistrement());
    QVERIFY(!simple.contains(QLatin1String("TimeControl")));
    QVERIFY(!simple.contains(u'{'));
}

void TestPendulesPgn::handicapEtErreurs()
{
    TChessGame partie;
    partie.NewGame();
    QVERIFY(Jouer(partie, "d2d4 d7d5"));
    TInfosEnregistrement infos;
    // The sides have different controls, which one TimeControl tag cannot express: it is written
    // "?" and each colour gets its own tag, read back by CadenceDesBalises.
    infos.Cadence = TCadence(TControleTemps::Simple(300'000, 3'000), TControleTemps::Simple(60'000, 0));
    // A clock only for Black's move; White's stays unwritten.
    infos.Horloges = {std::nullopt, 59'000};
    const QString texte = Texte(partie, infos);
    QVERIFY2(texte.contains(QLatin1String("[TimeControl \"?\"]\r\n[WhiteTimeControl \"300+3\"]\r\n"
                                          "[BlackTimeControl \"60\"]\r\n")),
        qPrintable(texte));
    QVERIFY2(texte.contains(QLatin1String("1. d4 d5 {[%clk 0:00:59]}")), qPrintable(texte));
    const TPGN pgn = EcrireEtRelire(partie, infos);
    const std::optional<TCadence> lue = CadenceDesBalises(pgn.Partie(0).Headers);
    QVERIFY(lue);
    QVERIFY(*lue == *infos.Cadence);

    // An unreadable tag: no control, and the reason.
    THeaders balises;
    // A leading "*" marks an hourglass control in PGN, which is refused; the message has to name
    // it so the user learns why there is no control.
    balises.SetHeader(QStringLiteral("TimeControl"), QStringLiteral("*180"));
    QString erreur;
    QVERIFY(!CadenceDesBalises(balises, &erreur));
    QVERIFY2(erreur.contains(QLatin1String("sablier")), qPrintable(erreur));
    // Having no tag also gives no control; the error argument may be left out.
    QVERIFY(!CadenceDesBalises(THeaders()));
}

void TestPendulesPgn::partieChargeeEnregistree()
{
    // A read game with clocks, comments and its own tag, continued and saved again: its tag
    // and clocks are the new ones, its other comment text stays.
    TPGN pgn;
    pgn.AjouterPartie().SetTexteCoups(QStringLiteral(
        "1. e4 {[%clk 0:05:00] Ouverture du roi} 1... c5 {[%clk 0:04:59]} 2. Nf3 {[%eval 0.3]} *"));
    pgn.Partie(0).Headers.SetHeader(QStringLiteral("TimeControl"), QStringLiteral("300"));
    pgn.Partie(0).Headers.SetHeader(QStringLiteral("Annotator"), QStringLiteral("Moi"));
    pgn.AnalyserCoups(0, 0);
    TChessGame partie;
    RejouerPartie(partie, pgn.Partie(0));
    // This move is not in the game that was read, so the record joins three half-moves with stored
    // comments and one without.
    QVERIFY(Jouer(partie, "d7d6"));
    const TPartieLue lue = TPartieLue::Depuis(pgn.Partie(0));

    TInfosEnregistrement infos;
    infos.Cadence = TCadence(TControleTemps::Simple(300'000, 5'000));
    // The first two clocks equal those in the read text; the third has to be added before an
    // existing command, and the fourth has no comment to join.
    infos.Horloges = {300'000, 299'000, 298'000, 297'000};
    const QString texte = Texte(partie, infos, &lue);
    // The search also finds the tags for each colour, so a count of 1 proves that the old "300"
    // was replaced and that no other control tag was written.
    QCOMPARE(texte.count(QLatin1String("TimeControl")), 1);
    QVERIFY2(texte.contains(QLatin1String("[TimeControl \"300+5\"]")), qPrintable(texte));
    QVERIFY2(texte.contains(QLatin1String("[Annotator \"Moi\"]")), qPrintable(texte));
    QVERIFY2(texte.contains(QLatin1String("1. e4 {[%clk 0:05:00] Ouverture du roi} 1... c5 {[%clk 0:04:59]} "
                                          "2. Nf3 {[%clk 0:04:58] [%eval 0.3]} 2... d6 {[%clk 0:04:57]}")),
        qPrintable(texte));

    // Without clocks the read comments are written as they were read.
    const QString tel = Texte(partie, TInfosEnregistrement(), &lue);
    // With no new clocks the old ones are text like any other: they stay where they were, the
    // added move gets none, and the tag read with the game keeps its value.
    QVERIFY2(tel.contains(QLatin1String("1. e4 {[%clk 0:05:00] Ouverture du roi} 1... c5 {[%clk 0:04:59]} "
                                        "2. Nf3 {[%eval 0.3]} 2... d6")),
        qPrintable(tel));
    QVERIFY2(tel.contains(QLatin1String("[TimeControl \"300\"]")), qPrintable(tel));
}

QTEST_GUILESS_MAIN(TestPendulesPgn)
#include "test_files_pendules.moc"
