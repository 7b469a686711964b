// The game session against an external engine: its moves played with the game's clocks, a
// move for a position left behind dropped, and an engine that fails handing its side over.
#include "Cadence.h"
#include "ListeMoteurs.h"
#include "PartieEnCours.h"
#include "PlateauFactice.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace dorvalex;
using namespace dorvalex::test;

namespace {

Square Case(const char* nom)
{
    return StrToSquare(nom);
}

TMoteurAdversaire Factice()
{
    TMoteurAdversaire moteur;
    moteur.Nom = QStringLiteral("Factice");
    moteur.Chemin = QStringLiteral(MOTEUR_FACTICE);
    return moteur;
}

} // namespace

class TestAdversaire : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void playsWithTheGameClocks();
    void playsAFewMovesAtAnElo_data();
    void playsAFewMovesAtAnElo();
    void moveForAPositionLeftIsDropped();
    void playNowStopsTheSearchAndPlaysItsMove();
    void failingEngineHandsItsSideOver_data();
    void failingEngineHandsItsSideOver();

private:
    // A new game against the scripted engine in that mode, which logs what it receives.
    void Contre(const QString& mode, bool ordiBlancs, const TCadence& cadence = TCadence());
    QStringList Journal() const;

    std::unique_ptr<TPlateauFactice> FPlateau;
    std::unique_ptr<TPartieEnCours> FPartie;
    std::unique_ptr<QTemporaryDir> FDossier;
    qint64 FMaintenant = 0;
    QStringList FMessages;
};

void TestAdversaire::init()
{
    FPlateau = std::make_unique<TPlateauFactice>();
    FMaintenant = 1000;
    FPartie = std::make_unique<TPartieEnCours>(*FPlateau, [this] { return FMaintenant; });
    FMessages.clear();
    connect(FPartie.get(), &TPartieEnCours::information, this, [this](const QString& m) { FMessages << m; });
    FDossier = std::make_unique<QTemporaryDir>();
    qputenv("FAUX_JOURNAL", FDossier->filePath(QStringLiteral("journal")).toLocal8Bit());
}

void TestAdversaire::cleanup()
{
    FPartie.reset();
    FPlateau.reset();
    qunsetenv("FAUX_JOURNAL");
    qunsetenv("FAUX_MODE");
}

void TestAdversaire::playsWithTheGameClocks()
{
    // 3 minutes + 2 seconds: the engine, White, is given both clocks and plays its move.
    Contre(QStringLiteral("bon"), true, TCadence(TControleTemps::Simple(180'000, 2000)));
    TPartieEnCours& partie = *FPartie;
    QVERIFY(partie.ContreOrdinateur());
    QTRY_COMPARE(partie.DemiCoupAffiche(), 1);
    QCOMPARE(partie.Jeu().Piece(Case("e4")), 'P');
    QVERIFY(!partie.OrdinateurReflechit());
    QVERIFY(Journal().contains(QStringLiteral("go wtime 180000 btime 180000 winc 2000 binc 2000")));

    // The person's reply, after ten seconds: the engine's next search sees both clocks as they
    // stand (White got its increment), on the game's moves so far.
    FMaintenant += 10'000;
    QVERIFY(partie.JouerCoup(Case("e7"), Case("e5")));
    QTRY_VERIFY(Journal().contains(QStringLiteral("position startpos moves e2e4 e7e5")));
    QTRY_VERIFY(Journal().contains(QStringLiteral("go wtime 182000 btime 172000 winc 2000 binc 2000")));
}

void TestAdversaire::playsAFewMovesAtAnElo_data()
{
    QTest::addColumn<QString>("chemin");
    QTest::newRow("dorvalex-uci") << QStringLiteral(MOTEUR_DORVALEX);
    QTest::newRow("stockfish") << TListeMoteurs::CheminStockfish();
}

void TestAdversaire::playsAFewMovesAtAnElo()
{
    QFETCH(QString, chemin);
    if (chemin.isEmpty())
        QSKIP("Stockfish n'est pas installé.");
    TMoteurAdversaire moteur;
    moteur.Nom = QStringLiteral("Moteur");
    moteur.Chemin = chemin;
    moteur.Elo = 1350;
    FPartie->SetMoteurOrdinateur(moteur);
    TPartieEnCours& partie = *FPartie;
    // A short game, so that the engine takes about a second a move.
    partie.NouvellePartie(QStringLiteral("Anne"), false, QStringLiteral("Moteur"), true,
        TCadence(TControleTemps::Simple(30'000, 100)));
    // The person plays its first legal move each time; the engine answers every one.
    for (int coup = 1; coup <= 4; ++coup) {
        const auto legaux = partie.Jeu().LegalMoves();
        QVERIFY(partie.JouerCoup(legaux.front().first, legaux.front().second));
        QTRY_COMPARE_WITH_TIMEOUT(partie.DemiCoupAffiche(), 2 * coup, 20000);
        QVERIFY(partie.Jeu().WhiteToMove());
    }
    QVERIFY(FMessages.isEmpty());
    QVERIFY(partie.ContreOrdinateur());
}

void TestAdversaire::moveForAPositionLeftIsDropped()
{
    // The engine answers 400 ms after its "go": the person takes the move back meanwhile.
    Contre(QStringLiteral("lent"), false);
    TPartieEnCours& partie = *FPartie;
    QVERIFY(partie.JouerCoup(Case("e2"), Case("e4")));
    QTRY_VERIFY(Journal().filter(QStringLiteral("go")).size() == 1);
    QVERIFY(partie.OrdinateurReflechit());
    QVERIFY(partie.AnnulerCoup());
    QCOMPARE(partie.DemiCoupAffiche(), 0);
    QTRY_VERIFY(Journal().contains(QStringLiteral("stop")));
    QTest::qWait(700);
    // Its e7e5 came for 1. e4: the board stays at the start, and nothing failed.
    QCOMPARE(partie.DemiCoupAffiche(), 0);
    QVERIFY(!partie.OrdinateurReflechit());
    QVERIFY(FMessages.isEmpty());
    // The game goes on from there with the same engine.
    QVERIFY(partie.JouerCoup(Case("d2"), Case("d4")));
    QTRY_COMPARE(partie.DemiCoupAffiche(), 2);
    QCOMPARE(partie.Jeu().Piece(Case("e5")), 'p');
    QVERIFY(Journal().contains(QStringLiteral("position startpos moves d2d4")));
}

void TestAdversaire::playNowStopsTheSearchAndPlaysItsMove()
{
    Contre(QStringLiteral("lent"), false);
    TPartieEnCours& partie = *FPartie;
    QVERIFY(partie.JouerCoup(Case("e2"), Case("e4")));
    QTRY_VERIFY(partie.OrdinateurReflechit());
    // The engine's side is not the person's to play, on the board or by a typed move.
    QVERIFY(FPlateau->Bloque);
    QVERIFY(!partie.JouerCoup(Case("e7"), Case("e5")));
    partie.JouerMaintenant();
    QTRY_VERIFY(Journal().contains(QStringLiteral("stop")));
    QTRY_COMPARE(partie.DemiCoupAffiche(), 2);
    QVERIFY(!partie.OrdinateurReflechit());
    QVERIFY(!FPlateau->Bloque);
}

void TestAdversaire::failingEngineHandsItsSideOver_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("message");
    QTest::newRow("crash") << QStringLiteral("plante-recherche")
                           << QStringLiteral("s'est arrêté de façon inattendue");
    QTest::newRow("illegal move") << QStringLiteral("illegal")
                                  << QStringLiteral("a joué un coup illégal (e2e5)");
    QTest::newRow("hang") << QStringLiteral("muet-readyok") << QStringLiteral("ne répond plus");
}

void TestAdversaire::failingEngineHandsItsSideOver()
{
    QFETCH(QString, mode);
    QFETCH(QString, message);
    TClientUci::TDelais delais;
    delais.Demarrage = 500;
    FPartie->Adversaire().Client().SetDelais(delais);
    Contre(mode, false, TCadence(TControleTemps::Simple(300'000, 0)));
    TPartieEnCours& partie = *FPartie;
    QVERIFY(partie.JouerCoup(Case("e2"), Case("e4")));
    QTRY_COMPARE(FMessages.size(), 1);
    QVERIFY2(FMessages.front().contains(message), qPrintable(FMessages.front()));
    QVERIFY(FMessages.front().contains(QStringLiteral("La partie continue entre deux joueurs.")));
    // The game and its clocks go on between two people: Black is a person now.
    QVERIFY(!partie.ContreOrdinateur());
    QVERIFY(!partie.OrdinateurReflechit());
    QCOMPARE(partie.Etat(), TEtatPartie::EnCours);
    QVERIFY(partie.CompteARebours());
    QCOMPARE(partie.DemiCoupAffiche(), 1);
    QVERIFY(partie.JouerCoup(Case("e7"), Case("e5")));
    QCOMPARE(partie.DemiCoupAffiche(), 2);
    QCOMPARE(partie.NomNoirs(), QStringLiteral("Factice"));
}

void TestAdversaire::Contre(const QString& mode, bool ordiBlancs, const TCadence& cadence)
{
    qputenv("FAUX_MODE", mode.toLocal8Bit());
    FPartie->SetMoteurOrdinateur(Factice());
    FPartie->NouvellePartie(ordiBlancs ? QStringLiteral("Factice") : QStringLiteral("Anne"), ordiBlancs,
        ordiBlancs ? QStringLiteral("Anne") : QStringLiteral("Factice"), !ordiBlancs, cadence);
}

QStringList TestAdversaire::Journal() const
{
    QFile fichier(FDossier->filePath(QStringLiteral("journal")));
    if (!fichier.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(fichier.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QTEST_GUILESS_MAIN(TestAdversaire)
#include "test_game_adversaire.moc"
