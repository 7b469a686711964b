/*
 * Tests the parsers for UCI option and info lines, and the client that runs an engine as a child
 * process. The parser and command tests call functions directly. The others queue commands on a
 * client, then let the event loop run while signal spies record what comes back, so a spy has to
 * exist before the signal it counts. A scripted engine, steered by its mode argument, plays both
 * the good and the failing cases; the last two tests use real engines.
 */
#include "ClientUci.h"
#include "ListeMoteurs.h"
#include "OptionUci.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

using namespace dorvalex;

// Lets TOptionUci serve as a test data column in optionLue_data and be read back by QFETCH.
Q_DECLARE_METATYPE(TOptionUci)

namespace {

// Short time-outs keep the failing engines quick.
TClientUci::TDelais DelaisCourts()
{
    // The longest delay, 2000, stays under the 4000 ms that moteurDefaillant waits for its error;
    // raising it past that would make the silent engines fail the test.
    TClientUci::TDelais delais;
    delais.Demarrage = 2000;
    delais.Pret = 1000;
    delais.Arret = 500;
    delais.Fin = 500;
    return delais;
}

TPositionDepart ApresE4()
{
    TPositionDepart position;
    // Black is to move here, so move lists added to this position start with a black move.
    // commandePosition expects this same FEN back word for word, so the two texts must change
    // together.
    LireFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", position);
    return position;
}

} // namespace

// QtTest runs the private slots in the order declared and calls a slot once per row of the
// function that shares its name plus "_data". Each test builds its own client, so no engine is
// carried from one to the next.
class TestClientUci : public QObject
{
    Q_OBJECT

private slots:
    void optionLue_data();
    void optionLue();
    void infoLue();
    void commandePosition();
    void moteurFactice();
    void rechercheArreteeAvantLaPoignee();
    void moteurDefaillant_data();
    void moteurDefaillant();
    void moteurSourdTueEnFin();
    void moteurDorvalex();
    void stockfishAuNiveauElo();
};

// The expected options list name, type, default, minimum, maximum and combo values. Kinds without
// bounds expect 0 and 0.
void TestClientUci::optionLue_data()
{
    QTest::addColumn<QString>("ligne");
    QTest::addColumn<bool>("lue");
    QTest::addColumn<TOptionUci>("attendue");

    using T = TOptionUci::TType;
    QTest::newRow("spin") << "option name Hash type spin default 16 min 1 max 1024" << true
                          << TOptionUci {"Hash", T::Spin, "16", 1, 1024, {}};
    QTest::newRow("nom à espaces") << "option name Skill Level type spin default 20 min 0 max 20" << true
                                   << TOptionUci {"Skill Level", T::Spin, "20", 0, 20, {}};
    // The default is normalised: "False" from the engine is expected as "false".
    QTest::newRow("check") << "option name Ponder type check default False" << true
                           << TOptionUci {"Ponder", T::Check, "false", 0, 0, {}};
    // A combo value runs up to the next "var" or the end of the line, so "Risky mode" stays one
    // value.
    QTest::newRow("combo")
        << "option name Style type combo default Normal var Solid var Normal var Risky mode" << true
        << TOptionUci {"Style", T::Combo, "Normal", 0, 0, {"Solid", "Normal", "Risky mode"}};
    QTest::newRow("string vide") << "option name Book File type string default <empty>" << true
                                 << TOptionUci {"Book File", T::String, "", 0, 0, {}};
    QTest::newRow("string à espaces") << "option name NalimovPath type string default /a b/c" << true
                                      << TOptionUci {"NalimovPath", T::String, "/a b/c", 0, 0, {}};
    QTest::newRow("button") << "option name Clear Hash type button" << true
                            << TOptionUci {"Clear Hash", T::Button, "", 0, 0, {}};
    // A run of blanks, a tab or a trailing space separates words just as one space does.
    QTest::newRow("blancs en trop") << "option  name   Threads\ttype spin default 1 min 1 max 512 " << true
                                    << TOptionUci {"Threads", T::Spin, "1", 1, 512, {}};
    // From here on the lines must be refused: a kind UCI does not have, no name, a spin whose
    // bounds are absent or unreadable, and a different command.
    QTest::newRow("type inconnu") << "option name X type slider default 1" << false << TOptionUci {};
    QTest::newRow("sans nom") << "option type spin default 1 min 0 max 2" << false << TOptionUci {};
    QTest::newRow("spin sans bornes") << "option name X type spin default 1" << false << TOptionUci {};
    QTest::newRow("spin bornes illisibles")
        << "option name X type spin default 1 min a max 3" << false << TOptionUci {};
    QTest::newRow("pas une option") << "id name Truc" << false << TOptionUci {};
}

void TestClientUci::optionLue()
{
    QFETCH(QString, ligne);
    QFETCH(bool, lue);
    QFETCH(TOptionUci, attendue);
    TOptionUci option;
    QCOMPARE(LireOptionUci(ligne, option), lue);
    // The fields are compared singly first because QCOMPARE prints both values on a mismatch,
    // while the whole comparison would just report false. For a refused line the option is not
    // looked at.
    if (lue) {
        QCOMPARE(option.Nom, attendue.Nom);
        QCOMPARE(option.Defaut, attendue.Defaut);
        QCOMPARE(option.Valeurs, attendue.Valeurs);
        QVERIFY(option == attendue);
    }
}

void TestClientUci::infoLue()
{
    // One object is reused for all the lines on purpose: a field left over from an earlier line
    // would show up in the later checks.
    TInfoUci info;
    // The pv list takes three moves and must stop at "hashfull", which starts another field.
    // "upperbound" makes the score a bound rather than an exact value.
    QVERIFY(LireInfoUci("info depth 12 seldepth 20 multipv 1 score cp -35 upperbound nodes 123456 nps 98765 "
                        "time 1250 pv e2e4 e7e5 g1f3 hashfull 12",
        info));
    QCOMPARE(info.Profondeur, 12);
    QVERIFY(info.ScoreConnu && !info.Mat && info.Borne);
    QCOMPARE(info.Score, -35);
    QCOMPARE(info.Noeuds, 123456);
    QCOMPARE(info.Nps, 98765);
    QCOMPARE(info.TempsMs, 1250);
    QCOMPARE(info.Pv, QStringList({"e2e4", "e7e5", "g1f3"}));

    // Fields may come in any order. With Mat set, Score counts moves to mate, and -3 keeps its
    // sign.
    QVERIFY(LireInfoUci("info score mate -3 depth 5", info));
    QVERIFY(info.Mat);
    QCOMPARE(info.Score, -3);
    QCOMPARE(info.Profondeur, 5);

    // A text is not read as fields, and a broken score is no score.
    QVERIFY(LireInfoUci("info string depth 99 pv a1a2", info));
    // -1 marks a depth that was not given; the 5 read just before must not survive.
    QCOMPARE(info.Profondeur, -1);
    QVERIFY(info.Pv.isEmpty());
    // The line is still accepted as an info line; what is lost is the score alone.
    QVERIFY(LireInfoUci("info score cp", info));
    QVERIFY(!info.ScoreConnu);
    QVERIFY(!LireInfoUci("bestmove e2e4", info));
}

void TestClientUci::commandePosition()
{
    // The start position is sent by its UCI keyword instead of a FEN, and an empty move list
    // leaves out the word "moves".
    QCOMPARE(TClientUci::CommandePosition(PositionInitiale(), {}), QString("position startpos"));
    QCOMPARE(TClientUci::CommandePosition(PositionInitiale(), {"e2e4", "e7e5"}),
        QString("position startpos moves e2e4 e7e5"));
    QCOMPARE(TClientUci::CommandePosition(ApresE4(), {"c7c5"}),
        QString("position fen rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1 moves c7c5"));

    // The move check: castling as the king's step, promotion letters, moves after a start.
    TPositionDepart promotion;
    // White has a pawn on a7, a king on e1 and a rook on h1 with the right to castle short; the
    // black king is on g7.
    QVERIFY(LireFen("8/P5k1/8/8/8/8/8/4K2R w K - 0 1", promotion));
    QVERIFY(TClientUci::CoupLegal(promotion, {}, "a7a8q"));
    QVERIFY(TClientUci::CoupLegal(promotion, {}, "a7a8n"));
    // A pawn reaching the last rank needs its letter, and a king is not a piece it can become.
    QVERIFY(!TClientUci::CoupLegal(promotion, {}, "a7a8"));
    QVERIFY(!TClientUci::CoupLegal(promotion, {}, "a7a8k"));
    QVERIFY(TClientUci::CoupLegal(promotion, {}, "e1g1"));
    // f1f7 is possible only if castling also brought the rook from h1 to f1, so this checks that
    // the earlier moves are really played out.
    QVERIFY(TClientUci::CoupLegal(promotion, {"e1g1", "g7g6"}, "f1f7"));
    QVERIFY(!TClientUci::CoupLegal(PositionInitiale(), {}, "e2e5"));
    QVERIFY(!TClientUci::CoupLegal(PositionInitiale(), {}, "zz"));
    // After e2e4 the square e2 is empty and Black is to move, so the same move cannot be repeated.
    QVERIFY(!TClientUci::CoupLegal(PositionInitiale(), {"e2e4"}, "e2e4"));
}

void TestClientUci::moteurFactice()
{
    TClientUci client;
    QSignalSpy pret(&client, &TClientUci::Pret);
    QSignalSpy erreur(&client, &TClientUci::Erreur);
    QSignalSpy infos(&client, &TClientUci::Info);
    QSignalSpy coups(&client, &TClientUci::MeilleurCoup);

    // Noise before the hand-shake is ignored; commands given early wait for it.
    client.Demarrer(MOTEUR_FACTICE, {"bavard"});
    client.DefinirOption("Hash", "64");
    client.NouvellePartie();
    client.DefinirPosition(PositionInitiale());
    client.Chercher({100});
    QVERIFY(coups.wait(3000));
    QCOMPARE(erreur.count(), 0);
    QVERIFY(pret.count() >= 1);
    QCOMPARE(client.Nom(), QString("Factice"));
    QCOMPARE(client.Auteur(), QString("Personne"));
    QCOMPARE(client.Options().size(), 5);
    QCOMPARE(client.Options().at(2).Valeurs, QStringList({"Prudent", "Normal", "Risqué"}));
    // The signal carries the move, then the move the engine expects in reply.
    QCOMPARE(coups.first(), QVariantList({"e2e4", "e7e5"}));
    // The scripted engine writes two info lines before its move, so both have been read once the
    // move arrives.
    QCOMPARE(infos.count(), 2);
    const auto info = infos.first().first().value<TInfoUci>();
    QCOMPARE(info.Score, 12);
    QCOMPARE(info.Pv, QStringList {"e2e4"});
    QCOMPARE(client.Etat(), TClientUci::TEtat::Pret);

    // "stop" ends an endless search; its move is checked against the position given.
    client.DefinirPosition(PositionInitiale(), {"e2e4"});
    TLimitesUci infinie;
    infinie.Infinie = true;
    // For an endless search the scripted engine sends its info lines but holds back the move until
    // "stop", so the state stays at Recherche until Arreter.
    client.Chercher(infinie);
    QCOMPARE(client.Etat(), TClientUci::TEtat::Recherche);
    client.Arreter();
    QVERIFY(coups.wait(2000));
    // The engine answers e2e4 for a bare "startpos" and e7e5 otherwise, so this move shows that
    // the list with e2e4 reached it.
    QCOMPARE(coups.last().first().toString(), QString("e7e5"));
    QCOMPARE(erreur.count(), 0);

    // A position the rules here hold drawn (a third repetition) is not judged: the engine
    // plays on there.
    const QStringList allerRetour {"g1f3", "g8f6", "f3g1", "f6g8"};
    // The eight moves bring the start position up for the third time: at the outset, after four
    // moves and after eight. White is to move, yet the scripted engine answers e7e5, a black move.
    // It gets through without an error because the legality check is skipped here.
    client.DefinirPosition(PositionInitiale(), allerRetour + allerRetour);
    client.Chercher({50});
    // The isEmpty test keeps first() away from an empty list when the wait fails without any error
    // signal.
    QVERIFY2(coups.wait(3000), erreur.isEmpty() ? "" : qPrintable(erreur.first().first().toString()));
    QCOMPARE(coups.last().first().toString(), QString("e7e5"));
    QCOMPARE(erreur.count(), 0);

    // The process ends later, in the event loop, hence the wait on the state. An exit that was
    // asked for must not be reported as an unexpected stop.
    client.Quitter();
    QTRY_COMPARE(client.Etat(), TClientUci::TEtat::Arrete);
    QCOMPARE(erreur.count(), 0);
}

void TestClientUci::rechercheArreteeAvantLaPoignee()
{
    // A search stopped while the engine starts is never sent.
    TClientUci client;
    QSignalSpy pret(&client, &TClientUci::Pret);
    QSignalSpy coups(&client, &TClientUci::MeilleurCoup);
    QSignalSpy lignes(&client, &TClientUci::LigneRecue);
    client.Demarrer(MOTEUR_FACTICE, {"bon"});
    client.DefinirOption("Hash", "32");
    client.Chercher({50});
    client.Arreter();
    QVERIFY(pret.wait(3000));
    // That something does not happen can only be checked by leaving time for it, so the loop runs
    // on after Pret.
    QTest::qWait(200);
    QCOMPARE(coups.count(), 0);
    QCOMPARE(client.Etat(), TClientUci::TEtat::Pret);
    // In this mode the engine answers any "go" with info lines at once, so their absence shows
    // that the search was never sent.
    for (const auto& ligne : lignes)
        QVERIFY(!ligne.first().toString().startsWith("info"));
}

// The message is a part of the expected text. Before the hand-shake the engine is named after its
// program file ("moteur-factice"); once it has given its name, that one is used ("Factice").
void TestClientUci::moteurDefaillant_data()
{
    QTest::addColumn<QString>("programme");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("message");

    const QString factice = MOTEUR_FACTICE;
    QTest::newRow("introuvable") << "/nulle/part/moteur"
                                 << ""
                                 << "Le moteur « moteur » est introuvable";
    // This source file serves as a file that exists but cannot be executed, a different case from
    // a missing one.
    QTest::newRow("pas un programme") << QFINDTESTDATA("test_moteurs_client.cpp") << ""
                                      << "n'est pas un programme exécutable";
    QTest::newRow("plante au départ") << factice << "plante-depart"
                                      << "Le moteur « moteur-factice » s'est arrêté de façon inattendue.";
    QTest::newRow("plante en cherchant") << factice << "plante-recherche"
                                         << "Le moteur « Factice » s'est arrêté de façon inattendue.";
    QTest::newRow("pas de uciok") << factice << "muet-uciok"
                                  << "ne répond pas comme un moteur UCI";
    QTest::newRow("pas de readyok") << factice << "muet-readyok"
                                    << "Le moteur « Factice » ne répond plus.";
    QTest::newRow("stop sans réponse") << factice << "sourd-stop"
                                       << "Le moteur « Factice » ne répond plus.";
    QTest::newRow("coup illégal") << factice << "illegal"
                                  << "a joué un coup illégal (e2e5)";
    QTest::newRow("ligne sans fin") << factice << "ligne-longue"
                                    << "envoie des lignes trop longues";
    // This flood has no line end either, but it comes before the hand-shake, so the message
    // differs from that of the row above.
    QTest::newRow("déchets") << factice << "dechets"
                             << "ne répond pas comme un moteur UCI";
}

void TestClientUci::moteurDefaillant()
{
    QFETCH(QString, programme);
    QFETCH(QString, mode);
    QFETCH(QString, message);

    TClientUci client;
    client.SetDelais(DelaisCourts());
    QSignalSpy erreur(&client, &TClientUci::Erreur);
    QSignalSpy coups(&client, &TClientUci::MeilleurCoup);
    client.Demarrer(programme, {mode});
    client.DefinirPosition(PositionInitiale());
    TLimitesUci limites;
    // This engine fails only when told to stop, so it needs a search that does not end by itself.
    limites.Infinie = mode == "sourd-stop";
    limites.Profondeur = 3;
    client.Chercher(limites);
    if (limites.Infinie) {
        // Arreter has to wait for the search to be under way: called earlier, it would drop the
        // queued search and the engine would never receive "stop".
        QTRY_COMPARE(client.Etat(), TClientUci::TEtat::Recherche);
        client.Arreter();
    }
    QTRY_COMPARE_WITH_TIMEOUT(erreur.count(), 1, 4000);
    QVERIFY2(
        erreur.first().first().toString().contains(message), qPrintable(erreur.first().first().toString()));
    QCOMPARE(coups.count(), 0);
    QCOMPARE(client.Etat(), TClientUci::TEtat::Arrete);

    // No second message, and the client starts again with a sound engine.
    QTest::qWait(50);
    QCOMPARE(erreur.count(), 1);
    client.Demarrer(MOTEUR_FACTICE, {"bon"});
    client.DefinirPosition(PositionInitiale());
    client.Chercher({50});
    QVERIFY(coups.wait(3000));
    QCOMPARE(erreur.count(), 1);
}

void TestClientUci::moteurSourdTueEnFin()
{
    // An engine that ignores "quit" is killed when its client goes.
    QTemporaryDir dossier;
    const QString fichierPid = dossier.filePath("pid");
    // The child process inherits the environment at its start, so the variable is set before
    // Demarrer and cleared afterwards, to keep later engines from writing the file too.
    qputenv("FAUX_PID", fichierPid.toLocal8Bit());
    auto client = std::make_unique<TClientUci>();
    client->SetDelais(DelaisCourts());
    QSignalSpy pret(client.get(), &TClientUci::Pret);
    client->Demarrer(MOTEUR_FACTICE, {"sourd-quit"});
    // The engine writes and closes its pid file before it reads its first command, so the file is
    // complete once the hand-shake is done.
    QVERIFY(pret.wait(3000));
    qunsetenv("FAUX_PID");
    QFile fichier(fichierPid);
    QVERIFY(fichier.open(QIODevice::ReadOnly));
    const pid_t pid = fichier.readAll().trimmed().toInt();
    QVERIFY(pid > 0);
    // Signal 0 sends nothing and just asks whether the process exists.
    QCOMPARE(::kill(pid, 0), 0);
    // The engine ignores SIGTERM as well as "quit", so a polite end is not enough. The destructor
    // must also collect the dead child before it returns, since a zombie would still answer signal
    // 0.
    client.reset();
    QCOMPARE(::kill(pid, 0), -1);
}

void TestClientUci::moteurDorvalex()
{
    TClientUci client;
    QSignalSpy erreur(&client, &TClientUci::Erreur);
    QSignalSpy coups(&client, &TClientUci::MeilleurCoup);
    QSignalSpy infos(&client, &TClientUci::Info);
    client.Demarrer(MOTEUR_DORVALEX);
    client.NouvellePartie();
    // Black replies first from this position, then White plays g1f3, so the engine searches for
    // Black.
    client.DefinirPosition(ApresE4(), {"e7e5", "g1f3"});
    TLimitesUci profondeur;
    profondeur.Profondeur = 3;
    client.Chercher(profondeur);
    QVERIFY(coups.wait(10000));
    QCOMPARE(erreur.count(), 0);
    QCOMPARE(client.Nom(), QString("Dorvalex"));
    QVERIFY(TrouverOption(client.Options(), "Level"));
    QVERIFY(infos.count() > 0);

    // A clock search, then an endless one stopped.
    TLimitesUci pendule;
    pendule.TempsBlancsMs = 5000;
    pendule.TempsNoirsMs = 5000;
    pendule.IncrementBlancsMs = 100;
    pendule.IncrementNoirsMs = 100;
    // No new position is given, so this search and the next start from the same one.
    client.Chercher(pendule);
    QVERIFY(coups.wait(10000));
    TLimitesUci infinie;
    infinie.Infinie = true;
    client.Chercher(infinie);
    QTest::qWait(100);
    client.Arreter();
    QVERIFY(coups.wait(5000));
    // One move for each of the three searches: a stopped search gives its move once.
    QCOMPARE(coups.count(), 3);
    QCOMPARE(erreur.count(), 0);
}

void TestClientUci::stockfishAuNiveauElo()
{
    const QString stockfish = TListeMoteurs::CheminStockfish();
    if (stockfish.isEmpty())
        QSKIP("Stockfish n'est pas installé.");
    TClientUci client;
    QSignalSpy pret(&client, &TClientUci::Pret);
    QSignalSpy erreur(&client, &TClientUci::Erreur);
    QSignalSpy coups(&client, &TClientUci::MeilleurCoup);
    client.Demarrer(stockfish);
    // Unlike the other tests, this one must wait before setting options: the settings for 1500 are
    // worked out from the options the engine declares in its hand-shake.
    QVERIFY(pret.wait(10000));
    const auto reglages = OptionsPourElo(client.Options(), 1500);
    QVERIFY(!reglages.isEmpty());
    for (const auto& [nom, valeur] : reglages)
        client.DefinirOption(nom, valeur);
    client.NouvellePartie();
    client.DefinirPosition(PositionInitiale(), {"e2e4"});
    client.Chercher({100});
    QVERIFY(coups.wait(5000));
    QCOMPARE(erreur.count(), 0);
}

QTEST_GUILESS_MAIN(TestClientUci)
#include "test_moteurs_client.moc"
