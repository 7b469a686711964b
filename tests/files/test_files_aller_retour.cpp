// Replaying read half-moves on the rules core, and the round trip: a game played, written
// in each language, read back and replayed gives the same history.
#include "CoupCharge.h"
#include "EcriturePgn.h"
#include "ErreurFichier.h"
#include "Langue.h"
#include "PartieTest.h"
#include "Pgn.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace dorvalex;
using dorvalex::test::Historique;
using dorvalex::test::Jouer;

namespace {

// A game of random legal moves, the same for the same seed.
void JouerAuHasard(TChessGame& plateau, quint32 graine, int demiCoups)
{
    // Two numbers are drawn per half-move, first the move and then the promotion letter, even when
    // the move is not a promotion. Changing the number or order of draws gives different games for
    // the same seeds.
    QRandomGenerator hasard(graine);
    // The array has five elements because of the terminating null character; bounded(4) yields 0
    // to 3, so the null is never picked.
    const char promotions[] = "qrbn";
    for (int i = 0; i < demiCoups; ++i) {
        const auto legaux = plateau.LegalMoves();
        // After mate or stalemate there is nothing left to choose, so the game may be shorter than
        // demiCoups.
        if (legaux.empty())
            return;
        const auto coup = legaux.at(hasard.bounded(static_cast<quint32>(legaux.size())));
        const char promotion = promotions[hasard.bounded(4)];
        // The letter is captured by value because the handler outlives this turn of the loop: it
        // stays set on the board until the next turn replaces it.
        plateau.OnPromotion = [promotion](TChessGame&, Square, Square, char& piece) { piece = promotion; };
        QVERIFY(plateau.PlayMove(coup.first, coup.second));
    }
}

// Writes a game in a language, reads the file back, replays it; the history must match.
void AllerRetour(const TChessGame& partie, int langue)
{
    TInfosEnregistrement infos;
    infos.Titre = QStringLiteral("Aller-retour");
    // The game goes through the bytes of a file but stays in memory, so no temporary file is
    // needed.
    const QByteArray fichier = OctetsDesLignes(LignesEnregistrement(partie, infos, LangueSelonIndex(langue)));
    TPGN pgn;
    pgn.LireDonnees(fichier);
    // Checked first because index 0 is used below, and because a single game written must not be
    // read as several.
    QCOMPARE(pgn.NombreParties(), 1);
    // The reading language must be the writing one: the same letter can name different pieces, as
    // R does for the French king and the English rook.
    pgn.AnalyserCoups(0, langue);
    TChessGame relue;
    try {
        RejouerPartie(relue, pgn.Partie(0));
    } catch (const TErreurFichier& erreur) {
        // The whole written text is added to the message, so that a failure on a random game can
        // be studied without running it again.
        QFAIL(qPrintable(erreur.Message() + u'\n' + QString::fromUtf8(fichier)));
    }
    // The comparison covers the position, both squares, the castling bits and the en passant
    // square after each half-move, so a wrong piece choice shows up even if later moves still fit.
    QCOMPARE(Historique(relue), Historique(partie));
}

} // namespace

// Tests the replay from the bottom up: square names, then one loaded move given by piece,
// destination, origin hint and promotion, then whole games. The whole games are played on one
// board, written, parsed and replayed on a second board, and the two histories are compared.
class TestAllerRetour : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with its table by name: nomCase runs once per row of nomCase_data.
    // Renaming one without the other breaks the pair.
    void nomCase_data();
    void nomCase();
    void coupCharge_data();
    void coupCharge();
    void coupImpossible();
    void gestionnaireDePromotionRendu();
    void allerRetour_data();
    void allerRetour();
    void allerRetourAuHasard_data();
    void allerRetourAuHasard();
};

void TestAllerRetour::nomCase_data()
{
    // The column names and types must match the QFETCH calls of the test that reads them.
    QTest::addColumn<int>("square");
    QTest::addColumn<QString>("nom");
    // Squares count from a8 along the rank, then down the board: 8 is h8, 57 is a1 and 64 is h1.
    QTest::newRow("1") << 1 << "a8";
    QTest::newRow("8") << 8 << "h8";
    QTest::newRow("57") << 57 << "a1";
    QTest::newRow("64") << 64 << "h1";
    // 0 and 65 lie just outside the range 1 to 64 and give an empty name instead of an error.
    QTest::newRow("0") << 0 << "";
    QTest::newRow("65") << 65 << "";
}

void TestAllerRetour::nomCase()
{
    QFETCH(int, square);
    QFETCH(QString, nom);
    QCOMPARE(NomCase(square), nom);
}

// The case of the piece letter gives the side, as in "P" and "p", while the promotion letter is
// upper case for both sides. The expected move has a fifth letter only for promotions, in the case
// of the piece on the board.
void TestAllerRetour::coupCharge_data()
{
    QTest::addColumn<QString>("avant"); // coordinate moves played first
    QTest::addColumn<QString>("piece");
    QTest::addColumn<QString>("arrivee");
    QTest::addColumn<QString>("depart");
    QTest::addColumn<QString>("promotion");
    QTest::addColumn<QString>("joue"); // the move made, as origin and destination

    QTest::newRow("pion") << ""
                          << "P"
                          << "e4"
                          << ""
                          << ""
                          << "e2e4";
    // The knights on b1 and f3 can both reach d2. With no hint, the lower square number wins: f3
    // is 46 and b1 is 58, so f3 moves.
    QTest::newRow("deux cavaliers, sans désambiguïsation : le plus proche de a8") << "d2d4 d7d5 g1f3 g8f6"
                                                                                  << "N"
                                                                                  << "d2"
                                                                                  << ""
                                                                                  << ""
                                                                                  << "f3d2";
    QTest::newRow("deux cavaliers, colonne b") << "d2d4 d7d5 g1f3 g8f6"
                                               << "N"
                                               << "d2"
                                               << "b"
                                               << ""
                                               << "b1d2";
    QTest::newRow("deux cavaliers, colonne f") << "d2d4 d7d5 g1f3 g8f6"
                                               << "N"
                                               << "d2"
                                               << "f"
                                               << ""
                                               << "f3d2";
    // The rooks stand on a1 and a5 with a3 free between them. They share the column, so only the
    // rank can tell them apart.
    QTest::newRow("deux tours, rangée 1") << "a2a4 b7b5 a4b5 h7h6 h2h4 h6h5 h1h3 g7g6 h3a3 g6g5 a3a5 g5g4"
                                          << "R"
                                          << "a3"
                                          << "1"
                                          << ""
                                          << "a1a3";
    // Castling is given as a plain king move to its final square, here from e8 to g8.
    QTest::newRow("roque noir") << "e2e4 e7e5 g1f3 g8f6 f1c4 f8c5 e1g1"
                                << "k"
                                << "g8"
                                << ""
                                << ""
                                << "e8g8";
    // White's pawn has reached g7 and takes on h8. An empty promotion must give a queen.
    QTest::newRow("promotion sans lettre : dame") << "h2h4 g7g5 h4g5 g8f6 g5g6 f6e4 g6g7 e4c5"
                                                  << "P"
                                                  << "h8"
                                                  << "g"
                                                  << ""
                                                  << "g7h8Q";
    QTest::newRow("promotion en cavalier, blancs") << "h2h4 g7g5 h4g5 g8f6 g5g6 f6e4 g6g7 e4c5"
                                                   << "P"
                                                   << "h8"
                                                   << "g"
                                                   << "N"
                                                   << "g7h8N";
    // Black's pawn takes on g1 from h2. The upper-case N given must become a lower-case n on the
    // board.
    QTest::newRow("promotion en cavalier, noirs") << "a2a3 h7h5 g2g4 h5g4 a3a4 g4g3 a4a5 g3h2 a5a6"
                                                  << "p"
                                                  << "g1"
                                                  << "h"
                                                  << "N"
                                                  << "h2g1n";
}

void TestAllerRetour::coupCharge()
{
    QFETCH(QString, avant);
    QFETCH(QString, piece);
    QFETCH(QString, arrivee);
    QFETCH(QString, depart);
    QFETCH(QString, promotion);
    QFETCH(QString, joue);
    TChessGame plateau;
    QVERIFY(Jouer(plateau, avant));
    // The side and the move number are read before playing, since the move changes them and they
    // are the key to its history slot.
    const bool blanc = plateau.WhiteToMove();
    const int numero = plateau.CurrentMove();
    JouerCoupCharge(plateau, piece.at(0), arrivee, depart, promotion);
    const MoveInfo info = plateau.GetMoveInfo(numero, blanc);
    QCOMPARE(NomCase(info.OldSq) + NomCase(info.NewSq), joue.left(4));
    // The history slot gives the squares; the piece obtained by promotion is read from the board.
    if (joue.size() > 4)
        QCOMPARE(plateau.Piece(info.NewSq), joue.at(4).toLatin1());
}

void TestAllerRetour::coupImpossible()
{
    // Read in English, the French knight move is a pawn move that no pawn can make.
    TPGN pgn;
    // C is no English piece letter, so Cf3 and Cf6 become the pawn moves f3 and f6, which can be
    // played. Cbd2 becomes a pawn move from column b to d2, and the replay fails there.
    pgn.AjouterPartie().SetTexteCoups(QStringLiteral("1. d4 d5 2. Cf3 Cf6 3. Cbd2 *"));
    pgn.AnalyserCoups(0, 0);
    TChessGame plateau;
    try {
        RejouerPartie(plateau, pgn.Partie(0));
        QFAIL("no error");
    } catch (const TErreurFichier& erreur) {
        // The second line of the message names the failing move as piece, origin hint and
        // destination: P, b, d2.
        QCOMPARE(erreur.Message(), QStringLiteral("Une erreur est survenue pendant le chargement.\nPbd2"));
    }
    // The moves before the failing one stay on the board.
    QCOMPARE(plateau.CurrentMove(), 3);
    // A pawn on f3, not a knight, shows that the second move was replayed as read in English.
    QCOMPARE(plateau.Piece(F3), 'P');

    // The piece letter is named in upper case whatever the side.
    TChessGame autre;
    try {
        // It is White's turn and d7 holds a black pawn, so the black knight cannot make this move.
        JouerCoupCharge(autre, u'n', QStringLiteral("d7"), QStringLiteral("b"), {});
        QFAIL("no error");
    } catch (const TErreurFichier& erreur) {
        QCOMPARE(erreur.Message(), QStringLiteral("Une erreur est survenue pendant le chargement.\nNbd7"));
    }
    QCOMPARE(autre.CurrentMove(), 1);
}

// Playing a loaded move must choose the promotion piece without asking the board's own handler,
// and must leave that handler in place afterwards.
void TestAllerRetour::gestionnaireDePromotionRendu()
{
    TChessGame plateau;
    QVERIFY(Jouer(plateau, QStringLiteral("h2h4 g7g5 h4g5 g8f6 g5g6 f6e4 g6g7 e4c5")));
    int appels = 0;
    // The handler answers with a rook, so a bishop on h8 cannot have come from it, and the counter
    // tells whether it was called.
    plateau.OnPromotion = [&appels](TChessGame&, Square, Square, char& piece) {
        ++appels;
        piece = 'r';
    };
    JouerCoupCharge(plateau, u'P', QStringLiteral("h8"), QStringLiteral("g"), QStringLiteral("B"));
    QCOMPARE(plateau.Piece(H8), 'B');
    QCOMPARE(appels, 0);
    QVERIFY(plateau.OnPromotion);
    char piece = 'q';
    // Calling the handler directly proves that it is the one set above and not merely some
    // handler: the counter goes from 0 to 1.
    plateau.OnPromotion(plateau, None, None, piece);
    QCOMPARE(appels, 1);
}

void TestAllerRetour::allerRetour_data()
{
    QTest::addColumn<QString>("coups");
    QTest::addColumn<int>("langue");
    const struct
    {
        const char* Nom;
        const char* Coups;
    } parties[] = {
        {"roques et prises en passant",
            "e2e4 d7d5 e4e5 f7f5 e5f6 g8f6 g1f3 b8c6 f1b5 c8d7 e1g1 e7e6 d2d4 d8e7 b1c3 e8c8 b5c6 d7c6 a2a3 "
            "g7g5 "
            "b2b4 g5g4 f3d2 h7h5 f2f4 g4f3 d2f3"},
        {"sous-promotions des deux camps",
            "h2h4 g7g5 h4g5 g8f6 g5g6 f6e4 g6g7 e4c5 g7h8n a7a5 h8g6 a5a4 g6f4 a4a3 f4d3 a3b2 d3c5 b2a1r "
            "c5d7"},
        {"désambiguïsations",
            "a2a4 b7b5 a4b5 h7h6 h2h4 h6h5 h1h3 g7g6 h3a3 g6g5 a3a5 g5g4 a1a3 b8c6 b1c3 g8f6 "
            "c3e4 c6e5 e4g5 e5g6 g1f3 f6d5 f3d4 d5f4"},
    };
    // Three games in four languages make twelve rows, named after both so that a failure tells
    // which pair broke.
    for (const auto& partie : parties)
        for (int langue = 0; langue < 4; ++langue)
            QTest::addRow("%s, %s", partie.Nom, qPrintable(NomsDesLangues().at(langue)))
                << QString::fromLatin1(partie.Coups) << langue;
    // The game ends in mate, so its last move is written with no reply to follow.
    QTest::newRow("mat du berger") << "e2e4 e7e5 f1c4 b8c6 d1h5 g8f6 h5f7" << 1;
    // A game without moves must still be written and read back as one game, with an empty history.
    QTest::newRow("vide") << "" << 2;
}

void TestAllerRetour::allerRetour()
{
    QFETCH(QString, coups);
    QFETCH(int, langue);
    TChessGame partie;
    QString rate;
    QVERIFY2(Jouer(partie, coups, &rate), qPrintable(rate));
    AllerRetour(partie, langue);
}

void TestAllerRetour::allerRetourAuHasard_data()
{
    QTest::addColumn<quint32>("graine");
    // The seed is in the row name, so a failing game can be run again alone.
    for (quint32 graine = 1; graine <= 12; ++graine)
        QTest::addRow("graine %u", graine) << graine;
}

void TestAllerRetour::allerRetourAuHasard()
{
    QFETCH(quint32, graine);
    TChessGame partie;
    // 160 half-moves are at most 80 full moves; the game is played once and then written in the
    // four languages.
    JouerAuHasard(partie, graine, 160);
    for (int langue = 0; langue < 4; ++langue)
        AllerRetour(partie, langue);
}

// These tests need no window system, so the main function creates no GUI application.
QTEST_GUILESS_MAIN(TestAllerRetour)
#include "test_files_aller_retour.moc"
