// Parsing a game's move text in one of the four languages.
#include "CoupCharge.h"
#include "ErreurFichier.h"
#include "Langue.h"
#include "Pgn.h"

#include <QtTest>

using namespace dorvalex;

namespace {

// Puts the fields of a half-move end to end: piece P, origin g, destination f1 and promotion B
// give "Pgf1=B". The piece letters are the English ones whatever language was read.
QString Ecrire(const TDemiCoup& d)
{
    return d.Piece + d.Depart + d.Arrivee + (d.Promotion.isEmpty() ? QString() : u'=' + d.Promotion);
}

// "Pe4 Pe5|Nf3 Nc6": the full moves, each White's half-move then Black's if any.
QString Ecrire(const TPartie& partie)
{
    QStringList coups;
    for (const TCoup& coup : partie.Coups()) {
        QString texte = Ecrire(coup.CoupBlanc);
        // A game may end on White's move; its last group then holds one half-move, as in "Pe4
        // Pe5|Nf3".
        if (!coup.CoupNoir.EstVide())
            texte += u' ' + Ecrire(coup.CoupNoir);
        coups.append(texte);
    }
    return coups.join(u'|');
}

} // namespace

// Tests the parser by turning the parsed moves into a short text and comparing it with the
// expected one. Most tests need no board, so the moves parsed may be impossible to play; the last
// test joins parsing and replay.
class TestAnalyseCoups : public QObject
{
    Q_OBJECT
private slots:
    void analyser_data();
    void analyser();
    void analyserDeuxFois();
    void langueInvalide();
    void rejouerSArreteAuCoupInjouable();
};

void TestAnalyseCoups::analyser_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("langue");
    QTest::addColumn<QString>("coups");

    QTest::newRow("numéros collés") << "1.e4 e5 2.Nf3 Nc6 *" << 0 << "Pe4 Pe5|Nf3 Nc6";
    // The number "1..." after a comment must not open a new full move: e5 stays Black's reply to
    // e4.
    QTest::newRow("commentaire et 1...") << "1. e4 {un commentaire} 1... e5 *" << 0 << "Pe4 Pe5";
    QTest::newRow("commentaire sur deux lignes")
        << "1. e4 {un\r\ncommentaire} e5\r\n2. d4 *" << 0 << "Pe4 Pe5|Pd4";
    QTest::newRow("NAG et $ seul") << "1. e4 $1 e5 $14 2. Nf3 $ Nc6 *" << 0 << "Pe4 Pe5|Nf3 Nc6";
    QTest::newRow("variation") << "1. e4 (1. d4 d5) e5 *" << 0 << "Pe4 Pe5";
    // Closing the inner variation must return to the outer one, not to the game, or d5 and Nf3
    // would be taken for played moves.
    QTest::newRow("variation imbriquée") << "1. e4 (1. d4 (1. c4 c5) d5 Nf3) e5 *" << 0 << "Pe4 Pe5";
    QTest::newRow("variation imbriquée suivie de coups")
        << "1. e4 e5 (1... c5 2. Nf3 (2. c3) 2... d6 3. d4) 2. Nf3 Nc6 *" << 0 << "Pe4 Pe5|Nf3 Nc6";
    // After a semicolon the rest of the line is hidden, including a brace that would otherwise
    // open a comment and swallow e5. A line starting with % is skipped whole.
    QTest::newRow("commentaire ; et ligne %")
        << "1. e4 ; e6 {pas un commentaire\r\n% d6 ligne ignorée\r\ne5 *" << 0 << "Pe4 Pe5";
    QTest::newRow("marques d'échec et d'appréciation")
        << "1. e4!? e5?! 2. Qh5 Nc6 3. Bc4 Nf6?? 4. Qxf7# 1-0" << 0 << "Pe4 Pe5|Qh5 Nc6|Bc4 Nf6|Qf7";
    // Castling is written with the letter O. The form with zeros is skipped, so the O-O after it
    // takes White's place in move 4 and gives Kg1, not Kg8.
    QTest::newRow("0-0 n'est pas un roque")
        << "1. Nf3 Nf6 2. g3 g6 3. Bg2 Bg7 4. 0-0 O-O *" << 0 << "Nf3 Nf6|Pg3 Pg6|Bg2 Bg7|Kg1";
    // Castling becomes a king move whose rank depends on the side: the first and third half-moves
    // go to rank 1, the second and fourth to rank 8.
    QTest::newRow("roques en minuscules") << "1. o-o O-O-O 2. O-o-o o-o *" << 0 << "Kg1 Kc8|Kc1 Kg8";
    QTest::newRow("promotion avec échec") << "1. e8=Q+ e1=N *" << 0 << "Pe8=Q Pe1=N";
    // Without the equals sign the promotion is not recognised and the word is dropped, so d5
    // becomes White's first move.
    QTest::newRow("promotion sans =") << "1. e8Q d5 *" << 0 << "Pd5";
    QTest::newRow("prise en passant") << "1. exd6 e.p. Kxd6 *" << 0 << "Ped6 Kd6";
    QTest::newRow("prise en passant E.P.") << "1. exd6 E.P. *" << 0 << "Ped6";
    QTest::newRow("désambiguïsation") << "1. Nbd2 R1a3 2. Qh4xe1 *" << 0 << "Nbd2 R1a3|P4e1";
    QTest::newRow("résultats ignorés") << "1. d4 d5 1/2-1/2" << 0 << "Pd4 Pd5";
    QTest::newRow("dernier coup en fin de texte") << "1. d4 d5" << 0 << "Pd4 Pd5";
    QTest::newRow("français") << "1. e4 e5 2. Cf3 Cc6 3. Fb5 a6 4. Dd1 Tb8 5. Re2 *" << 1
                              << "Pe4 Pe5|Nf3 Nc6|Bb5 Pa6|Qd1 Rb8|Ke2";
    // Letters that are not pieces in the chosen language are passed over, so Cf3 is read as a pawn
    // move instead of being refused.
    QTest::newRow("le français lu en anglais")
        << "1. e4 e5 2. Cf3 Cc6 3. Fb5 a6 *" << 0 << "Pe4 Pe5|Pf3 Pc6|Pb5 Pa6";
    // The same text gives a king in French and a rook in English, which is why the language cannot
    // be left out.
    QTest::newRow("Rf1 en français") << "1. Rf1 *" << 1 << "Kf1";
    QTest::newRow("Rf1 en anglais") << "1. Rf1 *" << 0 << "Rf1";
    QTest::newRow("espagnol") << "1. Ac4 Cf6 2. Dh5 Td8 3. Rf1 gxf1=A *" << 2 << "Bc4 Nf6|Qh5 Rd8|Kf1 Pgf1=B";
    QTest::newRow("allemand") << "1. Sf3 Lc5 2. Dd1 Ta1 3. Kg1 e8=S *" << 3 << "Nf3 Bc5|Qd1 Ra1|Kg1 Pe8=N";
    // The promotion letter must belong to the chosen language too. Q is not a French piece letter,
    // so the move is dropped.
    QTest::newRow("promotion en lettre anglaise lue en français") << "1. e8=Q *" << 1 << "";
    QTest::newRow("sans coup") << "* " << 0 << "";
}

void TestAnalyseCoups::analyser()
{
    QFETCH(QString, texte);
    QFETCH(int, langue);
    QFETCH(QString, coups);
    TPGN pgn;
    pgn.AjouterPartie().SetTexteCoups(texte);
    pgn.AnalyserCoups(0, langue);
    QCOMPARE(Ecrire(pgn.Partie(0)), coups);
    // The addresses are compared: the parser must point to the shared language object itself.
    QCOMPARE(pgn.LangueCourante(), &LangueSelonIndex(langue));
}

void TestAnalyseCoups::analyserDeuxFois()
{
    // A game read from a file, parsed twice, then in another language: never doubled.
    TPGN pgn;
    pgn.LireDonnees("[Event \"A\"]\r\n[Round \"1.0\"]\r\n\r\n1. e4 e5 2. Cf3 Cc6 *\r\n");
    pgn.AnalyserCoups(0, 1);
    pgn.AnalyserCoups(0, 1);
    QCOMPARE(Ecrire(pgn.Partie(0)), QStringLiteral("Pe4 Pe5|Nf3 Nc6"));
    // Parsing starts again from the original text, not from the moves already found. The French
    // letters are still there, so English now reads pawns where French read knights.
    pgn.AnalyserCoups(0, 0);
    QCOMPARE(Ecrire(pgn.Partie(0)), QStringLiteral("Pe4 Pe5|Pf3 Pc6"));
}

void TestAnalyseCoups::langueInvalide()
{
    TPGN pgn;
    pgn.AjouterPartie().SetTexteCoups(QStringLiteral("1. e4 e5 *"));
    // A first valid parse in Spanish gives the game a known state, so that the failures below can
    // be seen to leave it alone.
    pgn.AnalyserCoups(0, 2);
    // The valid indices go from 0 to 3; these are the values just outside.
    for (const int langue : {-1, 4}) {
        try {
            pgn.AnalyserCoups(0, langue);
            QFAIL("no error");
        } catch (const TErreurFichier& erreur) {
            QCOMPARE(erreur.Message(), QStringLiteral("Aucune langue valide sélectionnée."));
        }
        // Nothing changed.
        QCOMPARE(pgn.Partie(0).NombreCoups(), 1);
        QCOMPARE(pgn.LangueCourante(), &LangueEspagnol());
    }
    // The language is valid here, but the text holds one game, so index 1 is past the end.
    QVERIFY_THROWS_EXCEPTION(TErreurFichier, pgn.AnalyserCoups(1, 0));
}

// Parsed and played together: a huge move text ends at its first move that cannot be played
// (here Black's e4), with nothing parsed past it.
void TestAnalyseCoups::rejouerSArreteAuCoupInjouable()
{
    TPGN pgn;
    pgn.LireDonnees("[Event \"x\"]\n\n" + QByteArray("1. e4 ").repeated(100000) + "*\n");
    TChessGame plateau;
    QVERIFY_THROWS_EXCEPTION(TErreurFichier, AnalyserEtRejouer(plateau, pgn, 0, 0));
    QCOMPARE(pgn.Partie(0).NombreCoups(), 1);
    // Only White's e4 was played, so the board is still at move 1 with Black to play.
    QCOMPARE(plateau.CurrentMove(), 1);

    // Read in parts: a comment and a variation that run past the first parts' ends, full of
    // move-like words, still hide what they hold.
    const QByteArray bourrage = QByteArray("Qh5 ").repeated(20000);
    // Reading again adds to the games already held, so this one has index 1.
    pgn.LireDonnees("[Event \"y\"]\n\n1. e4 {" + bourrage + "} e5 2. Nf3 (" + bourrage + ") Nc6 3. Bb5 *\n");
    // A new board is needed because the first one already has e4 played on it.
    TChessGame autre;
    AnalyserEtRejouer(autre, pgn, 1, 0);
    QCOMPARE(Ecrire(pgn.Partie(1)), QStringLiteral("Pe4 Pe5|Nf3 Nc6|Bb5"));
    // White's third move is made and Black's is not, so the current move is still 3.
    QCOMPARE(autre.CurrentMove(), 3);
    QCOMPARE(autre.Piece(B5), 'B');
}

QTEST_GUILESS_MAIN(TestAnalyseCoups)
#include "test_files_analyse_coups.moc"
