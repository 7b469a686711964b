// The game session on the rules core with a stub engine: whole games, taking back, loading a
// file, and the ways a game ends, with no widget at all.
#include "Cadence.h"
#include "PartieEnCours.h"
#include "Pgn.h"
#include "PlateauFactice.h"

#include <QSignalSpy>
#include <QtTest>
#include <memory>

using namespace dorvalex;
using namespace dorvalex::test;

namespace {

Square Case(const char* nom)
{
    return StrToSquare(nom);
}

// Parses a FEN for a test. qFatal aborts the whole program, so a mistyped FEN stops the run there
// instead of letting a test go on from a half-filled position.
TPositionDepart Position(const char* fen)
{
    TPositionDepart position;
    if (!LireFen(fen, position))
        qFatal("FEN refusée : %s", fen);
    return position;
}

} // namespace

// Every test drives one game session through its public calls and plays the computer's part by
// hand with FPlateau->Repondre. Time stands still unless a test adds to FMaintenant, so the clock
// values compared below are exact to the millisecond and nothing has to wait.
class TestPartie : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test recognises this slot by its name and runs it before each test function, and again
    // before each data row, so no game carries over from one row to the next.
    void init();
    void wholeGameAgainstTheComputer();
    void takeBackAndReplayAfterTheEnd();
    void takeBackBetweenPeopleIsOneHalfMove();
    // Qt Test pairs a slot with its _data slot by name alone: the table is built first, then the
    // test runs once per row. Rename both together.
    void drawsOnTheBoard_data();
    void drawsOnTheBoard();
    void endingsByCommand_data();
    void endingsByCommand();
    void promotionAsksOnlyThePerson();
    void loadingKeepsTheRecordAndGoesOn();
    void failedLoadKeepsTheMovesBefore();
    void flagFallEndsTheGame_data();
    void flagFallEndsTheGame();
    void lateMoveLosesOnTime();
    void incrementAndTakeBackRestoreTheClocks();
    void computerKeepsItsTime();
    void pauseStopsBothClocks();
    void loadedClocksGoOn();

private:
    // Declared before FPartie on purpose: members are destroyed in reverse order, so the session
    // goes before the board it was built on.
    std::unique_ptr<TPlateauFactice> FPlateau;
    std::unique_ptr<TPartieEnCours> FPartie;
    // The session's time in milliseconds, read through the lambda given to its constructor.
    qint64 FMaintenant = 0;
    // Sounds and messages in the order they were emitted. Some tests compare the whole list, so
    // one signal too many fails them as surely as a missing one.
    QList<int> FSons;
    QStringList FMessages;
};

void TestPartie::init()
{
    // The previous session must go first: the next line destroys the board it was built on, and
    // there is no cleanup slot here to do it.
    FPartie.reset();
    FPlateau = std::make_unique<TPlateauFactice>();
    FMaintenant = 1000;
    // The lambda captures this, not a value, so a later change to FMaintenant is seen at the
    // session's next reading of the time.
    FPartie = std::make_unique<TPartieEnCours>(*FPlateau, [this] { return FMaintenant; });
    FSons.clear();
    FMessages.clear();
    connect(FPartie.get(), &TPartieEnCours::son, this, [this](int son) { FSons << son; });
    connect(FPartie.get(), &TPartieEnCours::information, this, [this](const QString& m) { FMessages << m; });
}

// Plays the shortest mate, 1. f3 e5 2. g4 Qh4, with the computer as Black, and follows the clock,
// the sounds and the result from the new game to its end.
void TestPartie::wholeGameAgainstTheComputer()
{
    TPartieEnCours& partie = *FPartie;
    QCOMPARE(partie.Etat(), TEtatPartie::Aucune);
    // Each name is followed by whether the computer plays that side: here White is a person and
    // Black the computer.
    partie.NouvellePartie(QStringLiteral("Anne"), false, QStringLiteral("Dorvalex"), true);
    QCOMPARE(partie.Etat(), TEtatPartie::EnCours);
    QCOMPARE(FSons, QList<int>({TSonsPartie::Nouveau}));
    QVERIFY(partie.TempoHorloge().isActive());
    // White's first move: the computer is asked at once, and not before.
    QVERIFY(!FPlateau->Reflechit());
    FMaintenant += 4000;
    QVERIFY(partie.JouerCoup(Case("f2"), Case("f3")));
    QVERIFY(FPlateau->Reflechit());
    // Repondre returns false when the computer was not asked to move, so this checks the request
    // as well as the reply. FMaintenant does not change meanwhile, so Black is charged nothing.
    QVERIFY(FPlateau->Repondre(Case("e7"), Case("e5")));
    FMaintenant += 3000;
    partie.TopHorloge();
    // This clock counts up: 4000 ms spent on f3 plus the 3000 ms White has been thinking since e5.
    // The tick just before brings in the time of the move still being thought about.
    QCOMPARE(partie.Horloge().TempsBlancs(), qint64(7000));
    QVERIFY(partie.JouerCoup(Case("g2"), Case("g4")));
    QVERIFY(FPlateau->Repondre(Case("d8"), Case("h4")));

    QCOMPARE(partie.Resultat(), QStringLiteral("0-1"));
    QCOMPARE(partie.TexteResultat(), QStringLiteral("0-1 : les Noirs gagnent (mat)"));
    QCOMPARE(partie.Etat(), TEtatPartie::Finie);
    QVERIFY(partie.PartieFinie());
    QVERIFY(!partie.PeutSeTerminer());
    QVERIFY(!partie.TempoHorloge().isActive());
    QCOMPARE(FMessages, QStringList {QStringLiteral("Echec et mat.")});
    // The mating move gives three sounds in this order. Only the tail is compared, because the
    // earlier moves made sounds too.
    QCOMPARE(
        FSons.mid(FSons.size() - 3), QList<int>({TSonsPartie::Legal, TSonsPartie::Echec, TSonsPartie::Mat}));
    QCOMPARE(partie.InfosPartie(QString(), QString()).Resultat, QStringLiteral("0-1"));
    QCOMPARE(partie.InfosPartie(QString(), QString()).NomBlancs, QStringLiteral("Anne"));
}

void TestPartie::takeBackAndReplayAfterTheEnd()
{
    TPartieEnCours& partie = *FPartie;
    partie.NouvellePartie(QStringLiteral("Anne"), false, QStringLiteral("Dorvalex"), true);
    partie.JouerCoup(Case("f2"), Case("f3"));
    FPlateau->Repondre(Case("e7"), Case("e5"));
    partie.JouerCoup(Case("g2"), Case("g4"));
    FPlateau->Repondre(Case("d8"), Case("h4"));
    // The value is the half-move to go back to, not how many to undo. After 4 half-moves, the
    // person's last turn was at 2, before g4.
    QCOMPARE(partie.DemiCoupAnnulable(), 2);

    // Back to the person's last turn: the result is withdrawn, the clock runs again, and the
    // computer waits for the person's move.
    QSignalSpy montree(&partie, &TPartieEnCours::positionMontree);
    QVERIFY(partie.AnnulerCoup());
    // Two half-moves are undone, yet the position is announced once: the one in between is not
    // shown as a step of its own.
    QCOMPARE(montree.count(), 1);
    QCOMPARE(partie.DemiCoupAffiche(), 2);
    QCOMPARE(partie.Resultat(), QStringLiteral("*"));
    QVERIFY(partie.TempoHorloge().isActive());
    QVERIFY(!FPlateau->Reflechit());
    QVERIFY(!partie.PeutSeTerminer()); // an earlier position: no resigning from here

    // Forward again: the computer's mate is the last position, and the game is over again.
    QCOMPARE(partie.DemiCoupRetablissable(), 4);
    // Goes from 2 straight to 4. Stopping at 3 would leave the computer to move and have it think
    // again about a reply already in the history.
    QVERIFY(partie.RetablirCoup());
    QCOMPARE(partie.Resultat(), QStringLiteral("0-1"));
    QCOMPARE(partie.TexteResultat(), QStringLiteral("0-1 : les Noirs gagnent (mat)"));
    QVERIFY(!partie.TempoHorloge().isActive());
    QVERIFY(!partie.RetablirCoup());

    // Back, and another move: the history is cut there and the old end is gone for good.
    QVERIFY(partie.AnnulerCoup());
    QVERIFY(partie.JouerCoup(Case("e2"), Case("e4")));
    // The 2 half-moves kept plus e4. The old g4 and Qh4 are dropped, which is why nothing is left
    // to replay below.
    QCOMPARE(partie.DemiCoupsHistorique(), 3);
    QVERIFY(FPlateau->Reflechit());
    QCOMPARE(partie.Resultat(), QStringLiteral("*"));
    QCOMPARE(partie.DemiCoupRetablissable(), -1);
}

void TestPartie::takeBackBetweenPeopleIsOneHalfMove()
{
    TPartieEnCours& partie = *FPartie;
    partie.NouvellePartie(QStringLiteral("Anne"), false, QStringLiteral("Bruno"), false);
    // -1 stands for nothing to take back. 0 could not serve, since it is a real target: the
    // initial position.
    QCOMPARE(partie.DemiCoupAnnulable(), -1);
    QVERIFY(!partie.AnnulerCoup());
    partie.JouerCoup(Case("e2"), Case("e4"));
    partie.JouerCoup(Case("e7"), Case("e5"));
    QVERIFY(partie.AnnulerCoup());
    QCOMPARE(partie.DemiCoupAffiche(), 1);
    QVERIFY(!partie.Jeu().WhiteToMove());
    QVERIFY(partie.RetablirCoup());
    QCOMPARE(partie.DemiCoupAffiche(), 2);
    // An edited position has no history to step through.
    std::string position = partie.Jeu().Position();
    // The position is a string with one character per square, at the square's number minus one,
    // and a space for an empty square. This removes White's a2 pawn.
    position[Case("a2") - 1] = ' ';
    partie.ModifierPosition(position);
    QVERIFY(!partie.HistoriqueLibre());
    QVERIFY(!partie.AnnulerCoup());
    QVERIFY(!partie.Enregistrable());
}

void TestPartie::drawsOnTheBoard_data()
{
    QTest::addColumn<QString>("fen");
    QTest::addColumn<QStringList>("coups");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("message");
    // After Qf7 the black king on h8 is not attacked, but g8, g7 and h7 all are: stalemate.
    QTest::newRow("pat") << QStringLiteral("7k/4Q3/6K1/8/8/8/8/8 w - - 0 1")
                         << QStringList {QStringLiteral("e7f7")} << QStringLiteral("½-½ : pat")
                         << QStringLiteral("Pat par blocage.");
    // The king takes the undefended rook, which leaves two bare kings.
    QTest::newRow("roi contre roi") << QStringLiteral("7k/8/8/8/8/8/6r1/6K1 w - - 0 1")
                                    << QStringList {QStringLiteral("g1g2")}
                                    << QStringLiteral("½-½ : nulle, matériel insuffisant")
                                    << QStringLiteral("Pat matériel.");
    // The knights go out and come back twice, so the initial position stands on the board at
    // half-moves 0, 4 and 8. The eighth half-move makes the third occurrence.
    QTest::newRow("triple répétition")
        << QString() << QStringLiteral("g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8").split(u' ')
        << QStringLiteral("½-½ : nulle par triple répétition") << QStringLiteral("Pat par 3 positions.");
}

void TestPartie::drawsOnTheBoard()
{
    QFETCH(QString, fen);
    QFETCH(QStringList, coups);
    QFETCH(QString, texte);
    QFETCH(QString, message);
    TPartieEnCours& partie = *FPartie;
    partie.NouvellePartie(QStringLiteral("Anne"), false, QStringLiteral("Bruno"), false);
    // The first call sets the two players and the second replaces only the starting position. With
    // an empty FEN the game simply stays at the initial position.
    if (!fen.isEmpty())
        partie.NouvellePartieDepuis(Position(fen.toLatin1().constData()));
    // Each move is two squares of two characters: "e7f7" is cut into "e7" and "f7". Every one must
    // be accepted, the last being the one that ends the game.
    for (const QString& coup : coups)
        QVERIFY(partie.JouerCoup(
            Case(coup.left(2).toLatin1().constData()), Case(coup.mid(2).toLatin1().constData())));
    QCOMPARE(partie.Resultat(), QStringLiteral("1/2-1/2"));
    QCOMPARE(partie.TexteResultat(), texte);
    QCOMPARE(FMessages, QStringList {message});
    QCOMPARE(FSons.last(), int(TSonsPartie::Pat));
    QVERIFY(!partie.TempoHorloge().isActive());
}

void TestPartie::endingsByCommand_data()
{
    QTest::addColumn<bool>("ordinateur");
    QTest::addColumn<int>("commande"); // 0 resign, 1 draw offered, 2 draw agreed
    // The sign decides the draw rows. The person is to move, so 100 means the computer stands
    // worse and accepts, and -100 means it stands better and refuses.
    QTest::addColumn<int>("score"); // the side to move's (the person's) evaluation
    QTest::addColumn<QString>("resultat");
    QTest::addColumn<QString>("texte");
    QTest::newRow("abandon contre l'ordinateur")
        << true << 0 << 0 << QStringLiteral("0-1") << QStringLiteral("0-1 : les Blancs abandonnent");
    QTest::newRow("abandon entre deux personnes")
        << false << 0 << 0 << QStringLiteral("0-1") << QStringLiteral("0-1 : les Blancs abandonnent");
    QTest::newRow("nulle acceptée, l'ordinateur moins bien")
        << true << 1 << 100 << QStringLiteral("1/2-1/2")
        << QStringLiteral("½-½ : nulle acceptée par l'ordinateur");
    QTest::newRow("nulle refusée, l'ordinateur mieux")
        << true << 1 << -100 << QStringLiteral("*") << QString();
    QTest::newRow("nulle proposée entre deux personnes: rien")
        << false << 1 << 0 << QStringLiteral("*") << QString();
    QTest::newRow("nulle d'un commun accord")
        << false << 2 << 0 << QStringLiteral("1/2-1/2") << QStringLiteral("½-½ : nulle d'un commun accord");
    QTest::newRow("accord impossible contre l'ordinateur")
        << true << 2 << 0 << QStringLiteral("*") << QString();
}

void TestPartie::endingsByCommand()
{
    QFETCH(bool, ordinateur);
    QFETCH(int, commande);
    QFETCH(int, score);
    QFETCH(QString, resultat);
    QFETCH(QString, texte);
    TPartieEnCours& partie = *FPartie;
    partie.NouvellePartie(QStringLiteral("Anne"), false, QStringLiteral("Bruno"), ordinateur);
    // The stub returns this number for any evaluation, so it must be in place before the draw is
    // offered. No move is played first: White is to move, which is why resigning gives 0-1.
    FPlateau->Score = score;
    if (commande == 0)
        partie.Abandonner();
    else if (commande == 1)
        partie.ProposerNulle();
    else
        partie.NulleAccord();
    QCOMPARE(partie.Resultat(), resultat);
    QCOMPARE(partie.TexteResultat(), texte);
    // Rows where the command must change nothing: the clock still runs, and the checks below,
    // meant for a finished game, do not apply.
    if (resultat == QLatin1String("*")) {
        QVERIFY(partie.TempoHorloge().isActive());
        return;
    }
    // Nobody may move in that position any more, nor end the game again.
    QVERIFY(!partie.TempoHorloge().isActive());
    QVERIFY(!partie.JouerCoup(Case("e2"), Case("e4")));
    QVERIFY(!partie.PeutSeTerminer());
    QVERIFY(!FPlateau->Reflechit());
}

void TestPartie::promotionAsksOnlyThePerson()
{
    TPartieEnCours& partie = *FPartie;
    QList<bool> demandes;
    // Stands in for the question put to the person. It always answers rook and notes the side it
    // was asked for, true being White, so the test can count the questions.
    partie.ChoisirPromotion = [&demandes](bool blancs) {
        demandes << blancs;
        return 'R';
    };
    partie.NouvellePartie(QStringLiteral("Anne"), false, QStringLiteral("Dorvalex"), true);
    // Both sides have a pawn one step from promotion, White's on a7 and Black's on a2, so one
    // position tests the person's choice and then the computer's.
    partie.NouvellePartieDepuis(Position("8/P6k/8/8/8/8/p7/7K w - - 0 1"));
    QVERIFY(partie.JouerCoup(Case("a7"), Case("a8")));
    QCOMPARE(partie.Jeu().Piece(Case("a8")), 'R');
    QCOMPARE(demandes, QList<bool> {true});
    // The computer's promotion asks nobody.
    QVERIFY(FPlateau->Repondre(Case("a2"), Case("a1")));
    QCOMPARE(demandes.size(), 1);
    QVERIFY(partie.Jeu().Piece(Case("a1")) != ' ');
    // A piece named with the move answers in place of the person.
    QVERIFY(partie.AnnulerCoup());
    // The take-back above undid both promotions, so the a7 pawn is there again. The letter is
    // given in lower case, and the piece on the board takes White's upper case.
    QVERIFY(partie.JouerCoup(Case("a7"), Case("a8"), 'n'));
    QCOMPARE(partie.Jeu().Piece(Case("a8")), 'N');
    QCOMPARE(demandes.size(), 1);
    // The named piece must hold for that one move only, or a later promotion could be settled by
    // it without asking.
    QVERIFY(partie.PromotionImposee().isEmpty());
}

void TestPartie::loadingKeepsTheRecordAndGoesOn()
{
    TPGN pgn;
    pgn.LireDonnees("[Event \"Essai\"]\r\n[Date \"2024.03.??\"]\r\n[White \"Anne\"]\r\n[Black \"Bruno\"]\r\n"
                    "[Result \"1-0\"]\r\n[NbConseils \"3\"]\r\n[DureeBlancs \"00:01:00\"]\r\n"
                    "[DureeNoirs \"00:00:30\"]\r\n\r\n1. e4 {Bien.} e5 2. Nf3 1-0\r\n");
    // Parses the moves of game 0 in language 0, the one with English piece letters as in Nf3. It
    // comes before Charger, which is then handed that game.
    pgn.AnalyserCoups(0, 0);
    TPartieEnCours& partie = *FPartie;
    QSignalSpy rejeu(&partie, &TPartieEnCours::rejeu);
    QCOMPARE(partie.Charger(pgn.Partie(0), 0), QString());
    QCOMPARE(partie.Etat(), TEtatPartie::EnCours);
    QVERIFY(!partie.Demarrage());
    // Two signals for three half-moves: the replay is not announced move by move.
    QCOMPARE(rejeu.count(), 2);
    QCOMPARE(partie.DemiCoupAffiche(), 3);
    QCOMPARE(partie.NomBlancs(), QStringLiteral("Anne"));
    QCOMPARE(partie.NomNoirs(), QStringLiteral("Bruno"));
    // The unknown day stays as question marks while the date is turned to day first. The backslash
    // breaks up the sequence of two question marks and a slash, which is a trigraph for a
    // backslash in older C++ standards.
    QCOMPARE(partie.DateDepart(), QStringLiteral("?\?/03/2024"));
    QCOMPARE(partie.NbConseils(), 3);
    QVERIFY(partie.PartieLue());
    // Counts the half-moves from the start that are still the file's own. It falls to 2 below,
    // when d4 replaces Nf3, and the file's 1-0 is then no longer written.
    QCOMPARE(partie.DemiCoupsGardes(), 3);
    // The file's result stands while its moves are all kept.
    QCOMPARE(partie.ResultatAEcrire(), QStringLiteral("1-0"));

    // The clocks go on from the file's times: Black to move is charged.
    FMaintenant += 2000;
    partie.TopHorloge();
    QCOMPARE(partie.Horloge().TempsBlancs(), qint64(60000));
    // The file gives Black 00:00:30, and the 2 seconds just spent make 32000 ms. White's minute
    // does not change, since it is not White's turn.
    QCOMPARE(partie.Horloge().TempsNoirs(), qint64(32000));

    // Played on between two people: a take-back is one half-move; another move than the
    // file's makes the record ours from there.
    QVERIFY(partie.AnnulerCoup());
    QCOMPARE(partie.DemiCoupAffiche(), 2);
    QVERIFY(partie.JouerCoup(Case("d2"), Case("d4")));
    QCOMPARE(partie.DemiCoupsGardes(), 2);
    QCOMPARE(partie.ResultatAEcrire(), QStringLiteral("*"));
    // A new game forgets the file.
    partie.NouvellePartie(QStringLiteral("Anne"), false, QStringLiteral("Bruno"), false);
    QVERIFY(!partie.PartieLue());
    QCOMPARE(partie.NbConseils(), 0);
}

// A king cannot go from e1 to e3, so the second white move is refused. The load returns an error
// but leaves a playable game holding the two half-moves before it.
void TestPartie::failedLoadKeepsTheMovesBefore()
{
    TPGN pgn;
    pgn.LireDonnees("[Event \"Essai\"]\r\n[White \"Anne\"]\r\n\r\n1. e4 e5 2. Ke3 *\r\n");
    pgn.AnalyserCoups(0, 0);
    TPartieEnCours& partie = *FPartie;
    const QString erreur = partie.Charger(pgn.Partie(0), 0);
    QVERIFY(erreur.startsWith(QStringLiteral("Une erreur est survenue pendant le chargement.")));
    QCOMPARE(partie.DemiCoupAffiche(), 2);
    QCOMPARE(partie.Etat(), TEtatPartie::EnCours);
    QVERIFY(partie.HistoriqueLibre());
    // After a failed load the game does not count as read from a file, though the name in its tags
    // is kept. Black has no tag and gets the default name.
    QVERIFY(!partie.PartieLue());
    QCOMPARE(partie.NomBlancs(), QStringLiteral("Anne"));
    QCOMPARE(partie.NomNoirs(), QStringLiteral("Noirs"));
}

void TestPartie::flagFallEndsTheGame_data()
{
    QTest::addColumn<QString>("fen"); // empty: the initial position, after 1. e4
    QTest::addColumn<QString>("resultat");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("son");
    QTest::newRow("perte au temps") << QString() << QStringLiteral("1-0")
                                    << QStringLiteral("1-0 : les Noirs perdent au temps")
                                    << int(TSonsPartie::Mat);
    // Black has a queen but runs out of time against a lone king. White could never mate, so the
    // game is drawn instead of won by White.
    QTest::newRow("nulle contre un roi seul")
        << QStringLiteral("kq6/8/8/8/8/8/8/7K b - - 0 1") << QStringLiteral("1/2-1/2")
        << QStringLiteral("½-½ : temps écoulé, matériel insuffisant pour mater") << int(TSonsPartie::Pat);
}

void TestPartie::flagFallEndsTheGame()
{
    QFETCH(QString, fen);
    QFETCH(QString, resultat);
    QFETCH(QString, texte);
    QFETCH(int, son);
    TPartieEnCours& partie = *FPartie;
    partie.NouvellePartie(QStringLiteral("Anne"), false, QStringLiteral("Bruno"), false,
        TCadence(TControleTemps::Simple(60'000, 0)));
    // Both branches leave Black to move with a full minute: after 1. e4, or directly from the FEN.
    // The new position keeps the time control set just above.
    if (fen.isEmpty())
        QVERIFY(partie.JouerCoup(Case("e2"), Case("e4")));
    else
        partie.NouvellePartieDepuis(Position(fen.toLatin1().constData()));
    // Black's clock runs out between two ticks: the game ends at the next one.
    FMaintenant += 59'900;
    // 59,900 ms of 60,000 are used, so 100 ms remain and the game must go on. The next 250 ms take
    // Black past the limit.
    partie.TopHorloge();
    QCOMPARE(partie.Resultat(), QStringLiteral("*"));
    FMaintenant += 250;
    partie.TopHorloge();
    QCOMPARE(partie.Resultat(), resultat);
    QCOMPARE(partie.TexteResultat(), texte);
    QVERIFY(FMessages.last().startsWith(QStringLiteral("Temps écoulé pour les Noirs.")));
    QCOMPARE(FSons.last(), son);
    // Black has overrun by 150 ms, but the time left stops at 0 and does not go negative.
    QCOMPARE(partie.Pendule().Temps(false), qint64(0));
    QVERIFY(!partie.TempoHorloge().isActive());
    QVERIFY(!partie.PeutSeTerminer());
}

void TestPartie::incrementAndTakeBackRestoreTheClocks()
{
    TPartieEnCours& partie = *FPartie;
    partie.NouvellePartie(QStringLiteral("Anne"), false, QStringLiteral("Bruno"), false,
        TCadence(TControleTemps::Simple(180'000, 2'000)));
    FMaintenant += 5'000;
    partie.JouerCoup(Case("e2"), Case("e4"));
    FMaintenant += 10'000;
    partie.JouerCoup(Case("e7"), Case("e5"));
    // White: 180,000 - 5,000 + 2,000 of increment. Black, on the next line: 180,000 - 10,000 +
    // 2,000. The increment is added once the move is played.
    QCOMPARE(partie.Pendule().Temps(true), qint64(177'000));
    QCOMPARE(partie.Pendule().Temps(false), qint64(172'000));

    // Back one half-move: both clocks as they were after White's move, Black's running.
    FMaintenant += 7'000;
    QVERIFY(partie.AnnulerCoup());
    QCOMPARE(partie.Pendule().Temps(true), qint64(177'000));
    QCOMPARE(partie.Pendule().Temps(false), qint64(180'000));
    FMaintenant += 1'000;
    // No tick was sent: the countdown works out its value from the current time whenever it is
    // asked.
    QCOMPARE(partie.Pendule().Temps(false), qint64(179'000));
    QVERIFY(partie.RetablirCoup());
    // Replaying the move brings back the clock recorded with it, and the second Black has just
    // spent is forgotten.
    QCOMPARE(partie.Pendule().Temps(false), qint64(172'000));

    // The record carries the time control and each half-move's clock.
    const TInfosEnregistrement infos = partie.InfosPartie(QString(), QString());
    QVERIFY(infos.Cadence.has_value());
    QCOMPARE(EcrireTimeControl(infos.Cadence->Blancs()), std::string("180+2"));
    QCOMPARE(infos.Horloges.size(), std::size_t(2));
    // One entry per half-move, White's first. value_or(-1) makes a missing clock fail the
    // comparison with a readable value.
    QCOMPARE(infos.Horloges.at(0).value_or(-1), std::int64_t(177'000));
    QCOMPARE(infos.Horloges.at(1).value_or(-1), std::int64_t(172'000));
    // Without a limit, nothing of the kind is written.
    partie.NouvellePartie(QStringLiteral("Anne"), false, QStringLiteral("Bruno"), false);
    QVERIFY(!partie.InfosPartie(QString(), QString()).Cadence.has_value());
}

void TestPartie::lateMoveLosesOnTime()
{
    TPartieEnCours& partie = *FPartie;
    partie.NouvellePartie(QStringLiteral("Anne"), false, QStringLiteral("Bruno"), false,
        TCadence(TControleTemps::Simple(60'000, 0)));
    QVERIFY(partie.JouerCoup(Case("e2"), Case("e4")));
    // Black's time runs out, and Black moves before any tick has seen it.
    FMaintenant += 60'050;
    // The move is accepted and returns true, although it comes 50 ms too late. The loss on time
    // must be found while playing it, since no tick has run.
    QVERIFY(partie.JouerCoup(Case("e7"), Case("e5")));
    QCOMPARE(partie.Resultat(), QStringLiteral("1-0"));
    QCOMPARE(partie.TexteResultat(), QStringLiteral("1-0 : les Noirs perdent au temps"));
    QCOMPARE(partie.Pendule().Temps(false), qint64(0));
    QVERIFY(!partie.TempoHorloge().isActive());
}

void TestPartie::computerKeepsItsTime()
{
    TPartieEnCours& partie = *FPartie;
    partie.NouvellePartie(QStringLiteral("Anne"), false, QStringLiteral("Dorvalex"), true,
        TCadence(TControleTemps::Simple(60'000, 1'000)));
    partie.JouerCoup(Case("e2"), Case("e4"));
    QVERIFY(FPlateau->Reflechit());
    // A share of its minute and most of its increment, far from all of it.
    QVERIFY(FPlateau->Hard > 1'000);
    QVERIFY(FPlateau->Hard < 10'000);
    // The first limit is half the second, rounded down, as both are whole milliseconds.
    QCOMPARE(FPlateau->Soft, FPlateau->Hard / 2);
    // Without a limit, the level alone decides.
    partie.NouvellePartie(QStringLiteral("Anne"), false, QStringLiteral("Dorvalex"), true);
    partie.JouerCoup(Case("e2"), Case("e4"));
    // The first game left a limit above 1,000 here, so -1 shows that the second game cleared it
    // and did not just leave it alone.
    QCOMPARE(FPlateau->Hard, -1);
}

void TestPartie::pauseStopsBothClocks()
{
    TPartieEnCours& partie = *FPartie;
    QSignalSpy pause(&partie, &TPartieEnCours::pauseChange);
    partie.NouvellePartie(QStringLiteral("Anne"), false, QStringLiteral("Dorvalex"), true,
        TCadence(TControleTemps::Simple(60'000, 0)));
    partie.JouerCoup(Case("e2"), Case("e4"));
    FMaintenant += 1'000;
    partie.Pause(true);
    QVERIFY(partie.EnPause());
    QVERIFY(!FPlateau->Reflechit());
    // Nobody moves, the computer's side no more than any other.
    QVERIFY(!partie.JouerCoup(Case("e7"), Case("e5")));
    QCOMPARE(partie.DemiCoupsHistorique(), 1);
    FMaintenant += 30'000;
    // Only the second before the pause is counted, and the 30 seconds of pause are charged to
    // nobody. The countdown and the clock that counts up must agree: 59,000 left, 1,000 spent.
    QCOMPARE(partie.Pendule().Temps(false), qint64(59'000));
    QCOMPARE(partie.Horloge().TempsNoirs(), qint64(1'000));
    partie.Pause(false);
    // The pause cancelled the computer's search, so resuming has to ask again, or Black would
    // never move.
    QVERIFY(FPlateau->Reflechit());
    FMaintenant += 1'000;
    partie.TopHorloge();
    QCOMPARE(partie.Pendule().Temps(false), qint64(58'000));
    QCOMPARE(partie.Horloge().TempsNoirs(), qint64(2'000));
    // One signal for the pause and one for the resumption.
    QCOMPARE(pause.count(), 2);
    // No pause once the game is over.
    partie.Abandonner();
    partie.Pause(true);
    QVERIFY(!partie.EnPause());
}

void TestPartie::loadedClocksGoOn()
{
    TPGN pgn;
    pgn.LireDonnees("[Event \"Essai\"]\r\n[TimeControl \"300+3\"]\r\n\r\n"
                    "1. e4 {[%clk 0:04:58]} e5 {[%clk 0:04:50]} *\r\n");
    pgn.AnalyserCoups(0, 0);
    TPartieEnCours& partie = *FPartie;
    QCOMPARE(partie.Charger(pgn.Partie(0), 0), QString());
    QVERIFY(partie.CompteARebours());
    // 0:04:58 is 298 seconds, the time White had left after e4. The clocks come from the comments
    // on the moves, not from the full 300 seconds of the time control.
    QCOMPARE(partie.Pendule().Temps(true), qint64(298'000));
    QCOMPARE(partie.Pendule().Temps(false), qint64(290'000));
    // White's clock runs on from there.
    FMaintenant += 4'000;
    QCOMPARE(partie.Pendule().Temps(true), qint64(294'000));
    // Stepping back through the list shows the clocks of that move.
    partie.MontrerDemiCoup(1);
    // At half-move 1 Black has not moved yet and still has the whole 300 seconds. White shows the
    // 298 recorded there, without the 4 seconds that have run since.
    QCOMPARE(partie.Pendule().Temps(false), qint64(300'000));
    QCOMPARE(partie.Pendule().Temps(true), qint64(298'000));
}

// Writes a main() on QCoreApplication, so the tests need no display. The .moc file included after
// it is required because the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TestPartie)
#include "test_game_partie.moc"
