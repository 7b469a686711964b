// Reviewing a game: which loss of winning chances makes which mark, the game as an engine is
// given it, the marks and evaluations written into a game file and read back, and a review by
// the program's own engine that finds a queen left en prise.
#include "AnnotationsRevue.h"
#include "CoupCharge.h"
#include "EcriturePgn.h"
#include "EvaluationPgn.h"
#include "Langue.h"
#include "Marques.h"
#include "PartieTest.h"
#include "PartieUci.h"
#include "Pgn.h"
#include "Revue.h"

#include <QSignalSpy>
#include <QtTest>

using namespace dorvalex;
using dorvalex::test::Jouer;

Q_DECLARE_METATYPE(dorvalex::TEvaluation)
Q_DECLARE_METATYPE(dorvalex::TMarque)

namespace {

TEvaluation Cp(int centipions)
{
    return TEvaluation::DeCentipions(centipions);
}

TEvaluation Mat(int coups, bool blancsMatent)
{
    return TEvaluation::DeMat(coups, blancsMatent);
}

// 3...Qg5?? leaves the queen to the knight on f3.
const char* const kDameEnPrise = "e2e4 e7e5 g1f3 b8c6 f1b5 d8g5 f3g5";

TChessGame* NouveauJeu(const QString& coups, const TPositionDepart& depart = PositionInitiale())
{
    auto* jeu = new TChessGame;
    jeu->NewGameFrom(depart);
    if (!Jouer(*jeu, coups))
        qFatal("coups refusés");
    return jeu;
}

TRevue::TReglages Reglages(int tempsMs)
{
    TRevue::TReglages reglages;
    reglages.Moteur.Nom = QStringLiteral("Dorvalex");
    reglages.Moteur.Chemin = QStringLiteral(MOTEUR_DORVALEX);
    reglages.TempsParPositionMs = tempsMs;
    return reglages;
}

} // namespace

class TestRevue : public QObject
{
    Q_OBJECT
private slots:
    void marques_data()
    {
        QTest::addColumn<TEvaluation>("avant");
        QTest::addColumn<TEvaluation>("apres");
        QTest::addColumn<bool>("blancsJouent");
        QTest::addColumn<TMarque>("marque");
        // From a level position: about half a pawn, a pawn, 1.7 pawns.
        QTest::newRow("égalité, -0,40") << Cp(0) << Cp(-40) << true << TMarque::Aucune;
        QTest::newRow("égalité, -0,60") << Cp(0) << Cp(-60) << true << TMarque::Imprecision;
        QTest::newRow("égalité, -1,20") << Cp(0) << Cp(-120) << true << TMarque::Erreur;
        QTest::newRow("égalité, -2,00") << Cp(0) << Cp(-200) << true << TMarque::Gaffe;
        // The same loss counts for Black the other way round.
        QTest::newRow("Noirs, -0,30 à +1,00") << Cp(-30) << Cp(100) << false << TMarque::Erreur;
        QTest::newRow("Noirs qui gagnent") << Cp(-30) << Cp(-100) << false << TMarque::Aucune;
        // Two pawns given away in a won game are no blunder.
        QTest::newRow("+9,00 à +7,00") << Cp(900) << Cp(700) << true << TMarque::Aucune;
        QTest::newRow("+3,00 à +1,50") << Cp(300) << Cp(150) << true << TMarque::Erreur;
        // Mates: a forced mate let go, one walked into, one kept or still suffered.
        QTest::newRow("mat laissé, +10") << Mat(3, true) << Cp(1000) << true << TMarque::Imprecision;
        QTest::newRow("mat laissé, +1") << Mat(3, true) << Cp(100) << true << TMarque::Gaffe;
        QTest::newRow("mat plus long") << Mat(2, true) << Mat(5, true) << true << TMarque::Aucune;
        QTest::newRow("mat subi, égalité") << Cp(0) << Mat(2, false) << true << TMarque::Gaffe;
        QTest::newRow("mat subi, déjà perdu") << Cp(-900) << Mat(2, false) << true << TMarque::Imprecision;
        QTest::newRow("mat subi, Noirs") << Cp(50) << Mat(1, true) << false << TMarque::Gaffe;
        QTest::newRow("mat déjà subi") << Mat(4, false) << Mat(2, false) << true << TMarque::Aucune;
        QTest::newRow("inconnue") << TEvaluation() << Cp(-500) << true << TMarque::Aucune;
    }

    void marques()
    {
        QFETCH(TEvaluation, avant);
        QFETCH(TEvaluation, apres);
        QFETCH(bool, blancsJouent);
        QFETCH(TMarque, marque);
        QCOMPARE(MarqueDuCoup(avant, apres, blancsJouent), marque);
    }

    void bilanParJoueur()
    {
        // White: 0 → -2,00 (blunder), Black gives it back (-2,00 → +0,60), then half a pawn.
        const TRevuePartie revue
            = TRevuePartie::DesEvaluations({Cp(0), Cp(-200), Cp(60), Cp(60), Cp(120)}, true);
        QCOMPARE(revue.Marques,
            (std::vector<TMarque> {TMarque::Gaffe, TMarque::Gaffe, TMarque::Aucune, TMarque::Imprecision}));
        const TBilanJoueur blancs = revue.Bilan(true);
        QCOMPARE(blancs.Coups, 2);
        QCOMPARE(blancs.Gaffes, 1);
        QCOMPARE(blancs.Imprecisions, 0);
        // Half of the 32 points White lost on its first move.
        QVERIFY(std::abs(blancs.PerteMoyenne - 100 * PerteDeChances(Cp(0), Cp(-200), true) / 2) < 1e-9);
        QCOMPARE(revue.Bilan(false).Imprecisions, 1);
    }

    void partieUci_data()
    {
        QTest::addColumn<QString>("fen");
        QTest::addColumn<QString>("coups");
        QTest::addColumn<QString>("uci");
        QTest::addColumn<TEvaluation>("fin");
        QTest::newRow("en cours") << QString() << "e2e4 e7e5"
                                  << "e2e4 e7e5" << TEvaluation();
        QTest::newRow("mat du berger") << QString() << "e2e4 e7e5 d1h5 b8c6 f1c4 g8f6 h5f7"
                                       << "e2e4 e7e5 d1h5 b8c6 f1c4 g8f6 h5f7" << Mat(0, true);
        // A promotion says its piece, also on the last move; the Noirs move first.
        QTest::newRow("promotion en cavalier") << "8/8/8/8/8/5k2/1p6/4K3 b - - 0 1"
                                               << "b2b1n"
                                               << "b2b1n" << TEvaluation();
        QTest::newRow("pat") << "7k/5Q2/6K1/8/8/8/8/8 w - - 0 1"
                             << "f7f6 h8g8 f6e7 g8h8 e7f7"
                             << "f7f6 h8g8 f6e7 g8h8 e7f7" << Cp(0);
    }

    void partieUci()
    {
        QFETCH(QString, fen);
        QFETCH(QString, coups);
        QFETCH(QString, uci);
        QFETCH(TEvaluation, fin);
        TPositionDepart depart = PositionInitiale();
        if (!fen.isEmpty())
            QVERIFY(LireFen(fen.toStdString(), depart));
        const std::unique_ptr<TChessGame> jeu(NouveauJeu(coups, depart));
        // Whatever position is shown.
        jeu->GoToMove(jeu->FirstMove(), jeu->FirstWhite());
        const TPartieUci partie = PartieUciDuJeu(*jeu);
        QCOMPARE(partie.Depart, depart);
        QCOMPARE(partie.Coups.join(u' '), uci);
        QCOMPARE(partie.Fin, fin);
        QCOMPARE(partie.BlancsAuTrait(0), depart.WhiteToMove);
    }

    // The review written into a file's game, saved, read again: marks and evaluations come
    // back as written, an earlier evaluation replaced, the other annotations kept.
    void ecritureRelue()
    {
        TPGN pgn;
        pgn.LireDonnees("[Event \"Essai\"]\n[White \"A\"]\n[Black \"B\"]\n[Result \"1-0\"]\n\n"
                        "1. e4 {[%eval 0.10] Le coup du roi.} e5 2. Nf3 Nc6 3. Bb5 $1 Qg5 $2 {[%eval 9.5]} "
                        "4. Nxg5 1-0\n");
        TChessGame jeu;
        PreparerDepart(jeu, pgn.Partie(0).Headers);
        AnalyserEtRejouer(jeu, pgn, 0, 0);
        TPartieLue lue = TPartieLue::Depuis(pgn.Partie(0));
        const TPartieUci partie = PartieUciDuJeu(jeu);
        const TRevuePartie revue = TRevuePartie::DesEvaluations(
            {Cp(20), Cp(35), Cp(30), Cp(25), Cp(20), Cp(-30), Cp(950), Mat(2, true)}, true);
        QCOMPARE(revue.Marques[5], TMarque::Gaffe);
        EcrireRevue(lue.Ligne, revue);

        const QString texte = LignesPartieLue(jeu, lue, LangueAnglais()).join(u'\n');
        QVERIFY2(texte.contains(QStringLiteral("1. e4 {[%eval 0.35] Le coup du roi.}")), qPrintable(texte));
        QVERIFY2(texte.contains(QStringLiteral("Bb5 $1 {[%eval -0.30]}")), qPrintable(texte));
        QVERIFY2(texte.contains(QStringLiteral("Qg5 $4 {[%eval 9.50]}")), qPrintable(texte));
        QVERIFY2(texte.contains(QStringLiteral("Nxg5 {[%eval #2]}")), qPrintable(texte));
        QCOMPARE(texte.count(QStringLiteral("%eval")), 7);

        TPGN relu;
        relu.LireDonnees(texte.toUtf8());
        TChessGame rejoue;
        PreparerDepart(rejoue, relu.Partie(0).Headers);
        AnalyserEtRejouer(rejoue, relu, 0, 0);
        const TRevuePartie relue = RevueDeLaLigne(relu.Partie(0).Ligne(), PartieUciDuJeu(rejoue));
        QCOMPARE(relue.Marques, revue.Marques);
        // The first position has no comment to hold its evaluation.
        QVERIFY(!relue.Evaluations.front().Connue);
        QVERIFY(std::equal(revue.Evaluations.cbegin() + 1, revue.Evaluations.cend(),
            relue.Evaluations.cbegin() + 1, relue.Evaluations.cend()));
    }

    void evalPgn_data()
    {
        QTest::addColumn<QString>("commentaire");
        QTest::addColumn<bool>("lue");
        QTest::addColumn<bool>("mat");
        QTest::addColumn<int>("valeur");
        QTest::newRow("pions") << "[%eval 0.35]" << true << false << 35;
        QTest::newRow("négatif") << "texte [%eval -1.2] texte" << true << false << -120;
        QTest::newRow("profondeur") << "[%eval 0.17,23]" << true << false << 17;
        QTest::newRow("mat des Noirs") << "[%eval #-3]" << true << true << -3;
        QTest::newRow("mat en demi") << "[%eval #1.5]" << false << false << 0;
        QTest::newRow("sans") << "[%clk 0:01:00]" << false << false << 0;
    }

    void evalPgn()
    {
        QFETCH(QString, commentaire);
        QFETCH(bool, lue);
        QFETCH(bool, mat);
        QFETCH(int, valeur);
        const std::optional<TEvalPgn> eval = LireEval(commentaire);
        QCOMPARE(eval.has_value(), lue);
        if (lue) {
            QCOMPARE(eval->Mat, mat);
            QCOMPARE(eval->Valeur, valeur);
            QCOMPARE(LireEval(CommandeEval(*eval)), eval);
        }
    }

    // The program's own engine finds 3...Qg5?? and marks it; the review ends on its own.
    void gaffeTrouvee()
    {
        const std::unique_ptr<TChessGame> jeu(NouveauJeu(QString::fromLatin1(kDameEnPrise)));
        const TPartieUci partie = PartieUciDuJeu(*jeu);
        TRevue revue;
        QSignalSpy terminee(&revue, &TRevue::Terminee);
        QSignalSpy progression(&revue, &TRevue::Progression);
        QSignalSpy erreur(&revue, &TRevue::Erreur);
        revue.Lancer(partie, Reglages(200));
        QVERIFY(terminee.wait(30000));
        QVERIFY2(erreur.isEmpty(), erreur.isEmpty() ? "" : qPrintable(erreur.first().first().toString()));
        QVERIFY(!revue.EnCours());
        QCOMPARE(progression.last().at(0).toInt(), 8);
        QCOMPARE(progression.last().at(1).toInt(), 8);
        const TRevuePartie resultat = TRevuePartie::DesEvaluations(revue.Evaluations(), true);
        for (const TEvaluation& e : resultat.Evaluations)
            QVERIFY(e.Connue);
        QCOMPARE(resultat.Marques[5], TMarque::Gaffe);
        QCOMPARE(std::count(resultat.Marques.cbegin(), resultat.Marques.cend(), TMarque::Gaffe), 1);
        // White a queen up at the end.
        QVERIFY(resultat.Evaluations.back().Centipions > 500);
    }

    // A lone legal move gets no score from the engine: it is worth the position after it.
    void coupForce()
    {
        TPositionDepart depart;
        QVERIFY(LireFen("7k/8/8/8/8/8/6q1/7K w - - 0 1", depart));
        const std::unique_ptr<TChessGame> jeu(NouveauJeu(QStringLiteral("h1g2 h8g7"), depart));
        TRevue revue;
        QSignalSpy terminee(&revue, &TRevue::Terminee);
        revue.Lancer(PartieUciDuJeu(*jeu), Reglages(100));
        QVERIFY(terminee.wait(30000));
        QCOMPARE(revue.Evaluations().size(), std::size_t(3));
        QVERIFY(revue.Evaluations().at(1).Connue);
        QCOMPARE(revue.Evaluations().at(0), revue.Evaluations().at(1));
    }

    void annulation()
    {
        const std::unique_ptr<TChessGame> jeu(NouveauJeu(QString::fromLatin1(kDameEnPrise)));
        TRevue revue;
        QSignalSpy terminee(&revue, &TRevue::Terminee);
        QSignalSpy progression(&revue, &TRevue::Progression);
        QSignalSpy erreur(&revue, &TRevue::Erreur);
        revue.Lancer(PartieUciDuJeu(*jeu), Reglages(2000));
        QVERIFY(progression.wait(10000));
        revue.Annuler();
        QVERIFY(!revue.EnCours());
        QTest::qWait(300);
        QVERIFY(terminee.isEmpty());
        QVERIFY(erreur.isEmpty());
        // The engines are gone: none of them is a child any more once the events ran.
        QTRY_VERIFY(revue.findChildren<TClientUci*>().isEmpty());
    }

    void moteurIntrouvable()
    {
        const std::unique_ptr<TChessGame> jeu(NouveauJeu(QStringLiteral("e2e4")));
        TRevue revue;
        QSignalSpy erreur(&revue, &TRevue::Erreur);
        TRevue::TReglages reglages = Reglages(100);
        reglages.Moteur.Chemin = QStringLiteral("/nonexistent/moteur");
        revue.Lancer(PartieUciDuJeu(*jeu), reglages);
        QTRY_COMPARE_WITH_TIMEOUT(erreur.count(), 1, 10000);
        QVERIFY(erreur.first().first().toString().contains(QStringLiteral("Dorvalex")));
        QVERIFY(!revue.EnCours());
    }
};

QTEST_GUILESS_MAIN(TestRevue)
#include "test_analyse_revue.moc"
