// Moves typed by the player, in coordinates or in the notation of a language, and one
// half-move of the history written back in that notation.
#include "EcriturePgn.h"
#include "Fen.h"
#include "Langue.h"
#include "SaisieCoup.h"

#include <QtTest>

using namespace dorvalex;

namespace {

const char* const kDepart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const char* const kRoques = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
const char* const kPromotion = "8/4P3/8/8/8/8/k7/4K3 w - - 0 1";
const char* const kDeuxCavaliers = "4k3/8/8/8/8/8/8/1N2KN2 w - - 0 1";
// The king on e1 and the rook on a1 can both go to d1, so the move found for Rd1 tells which piece
// the letter R was taken for.
const char* const kTourOuRoi = "4k3/8/8/8/8/8/8/R3K3 w - - 0 1";
const char* const kPrise = "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2";
const char* const kNoirs = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";
// The black rook on e8 gives check, or pins the knight on e2, or guards e1.
const char* const kEchec = "4r2k/8/8/8/8/8/P7/4K3 w - - 0 1";
const char* const kClouage = "4r2k/8/8/8/8/8/4N3/4K3 w - - 0 1";
const char* const kCaseGardee = "4r2k/8/8/8/8/8/8/3K4 w - - 0 1";

// LireFen fills the position and says by its result whether the text could be read; the board is
// set up only when it could. The side to move comes with the position, which is how a row can
// start with Black.
void Preparer(TChessGame& plateau, const char* fen)
{
    TPositionDepart position;
    QVERIFY(LireFen(fen, position));
    plateau.NewGameFrom(position);
}

} // namespace

// Qt Test runs a slot ending in _data first, to fill the rows of the slot it is named after. Both
// tests build a new board for each row, so no row depends on an earlier one.
class TestSaisieCoup : public QObject
{
    Q_OBJECT
private slots:
    void analyser_data();
    void analyser();
    void notationDuDemiCoup_data();
    void notationDuDemiCoup();
};

// Each row types one text on one position. The language indexes, as the rows use them, are 0 for
// English, 1 for French and 3 for German.
void TestSaisieCoup::analyser_data()
{
    QTest::addColumn<QString>("fen");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("langue");
    QTest::addColumn<QString>("coup"); // "e2e4", "e7e8Q" (promotion named), the error's start or whole text

    const auto ligne = [](const char* nom, const char* fen, const char* texte, int langue, const char* coup) {
        QTest::newRow(nom) << QString::fromLatin1(fen) << QString::fromUtf8(texte) << langue
                           << QString::fromUtf8(coup);
    };
    // Coordinates, whatever the language.
    ligne("coordonnées", kDepart, "e2e4", 1, "e2e4");
    ligne("coordonnées avec tiret", kDepart, "e2-e4", 0, "e2e4");
    ligne("comme la liste des coups", kDepart, "E2-E4", 1, "e2e4");
    ligne("blancs autour", kDepart, "  g1 f3 ", 1, "g1f3");
    ligne("avec la lettre de la pièce", kDepart, "Cg1-f3", 1, "g1f3");
    ligne("lettre anglaise acceptée", kDepart, "Ng1f3", 1, "g1f3");
    // The squares alone would make g1f3 a legal move, but F does not name the knight that stands
    // on g1. The text can be read, hence impossible and not illegible.
    ligne("lettre d'une autre pièce", kDepart, "Fg1f3", 1, "Coup impossible");
    ligne("coordonnées illégales", kDepart, "e2e5", 1,
        "Coup impossible : e2e5. Cette pièce ne peut pas aller en e5.");
    ligne("pièce de l'adversaire", kDepart, "e7e5", 1,
        "Coup impossible : e7e5. Aucune de vos pièces n'est en e7.");
    ligne("case vide", kDepart, "e3e4", 1, "Coup impossible : e3e4. Aucune de vos pièces n'est en e3.");
    ligne("promotion hors promotion", kDepart, "e2e4q", 1, "Coup impossible");
    // Short algebraic notation in the language of the settings.
    ligne("français", kDepart, "Cf3", 1, "g1f3");
    ligne("anglais", kDepart, "Nf3", 0, "g1f3");
    ligne("allemand", kDepart, "Sf3", 3, "g1f3");
    // N is no piece letter in French, so the short notation cannot be read. The same letter is
    // accepted above in Ng1f3, where the two squares settle the move.
    ligne("lettre anglaise en français", kDepart, "Nf3", 1, "Coup illisible");
    ligne("pion", kDepart, "e4", 1, "e2e4");
    ligne("marques d'échec et d'appréciation", kDepart, "e4!?", 1, "e2e4");
    ligne("R est le roi en français", kTourOuRoi, "Rd1", 1, "e1d1");
    ligne("R est la tour en anglais", kTourOuRoi, "Rd1", 0, "a1d1");
    ligne("T est la tour en français", kTourOuRoi, "Tb1", 1, "a1b1");
    ligne("noirs", kNoirs, "Cf6", 1, "g8f6");
    ligne("prise de pion", kPrise, "exd5", 1, "e4d5");
    ligne("prise en coordonnées", kPrise, "e4xd5", 1, "e4d5");
    ligne("notation illégale", kDepart, "Cf4", 1,
        "Coup impossible : Cf4. Aucune de vos pièces ne peut aller en f4.");
    // Why a move the piece could make is refused, when the reason is simple.
    ligne("roi en échec", kEchec, "a3", 1, "Coup impossible : a3. Votre roi est en échec.");
    ligne("roi en échec, coordonnées", kEchec, "a2a4", 1, "Coup impossible : a2a4. Votre roi est en échec.");
    ligne("pièce clouée", kClouage, "Cc3", 1,
        "Coup impossible : Cc3. Cette pièce est clouée devant votre roi.");
    ligne("pièce clouée, coordonnées", kClouage, "e2c3", 1,
        "Coup impossible : e2c3. Cette pièce est clouée devant votre roi.");
    ligne("roi vers une case gardée", kCaseGardee, "Re1", 1,
        "Coup impossible : Re1. Votre roi y serait en échec.");
    // The record grants the right to castle, but the bishop on f1 and the knight on g1 stand
    // between king and rook. The message ends after the move, with no reason given.
    ligne("roque sans droit", kDepart, "O-O", 1, "Coup impossible : O-O.");
    // Castling.
    ligne("petit roque", kRoques, "O-O", 1, "e1g1");
    ligne("grand roque avec des zéros", kRoques, "0-0-0", 1, "e1c1");
    ligne("roque en minuscules", kRoques, "o-o", 0, "e1g1");
    ligne("roque en coordonnées", kRoques, "e1g1", 1, "e1g1");
    // Promotion: named in the language or in English engine letters; unnamed, the player is asked.
    ligne("promotion française", kPromotion, "e8=D", 1, "e7e8Q");
    // The letter is read in French and the result expected in English: C is the knight, so e8C
    // gives e7e8N.
    ligne("promotion sans égal", kPromotion, "e8C", 1, "e7e8N");
    ligne("promotion anglaise", kPromotion, "e8=Q+", 0, "e7e8Q");
    ligne("promotion en coordonnées", kPromotion, "e7e8q", 1, "e7e8Q");
    ligne("promotion en coordonnées françaises", kPromotion, "e7e8=t", 1, "e7e8R");
    // With no piece named the move is still valid and Promotion stays 0, so the expected text has
    // no fifth letter.
    ligne("promotion à choisir", kPromotion, "e8", 1, "e7e8");
    ligne("lettre de promotion inconnue", kPromotion, "e7e8x", 1, "Coup illisible");
    // Two pieces can answer.
    ligne("ambigu", kDeuxCavaliers, "Cd2", 1, "Coup ambigu");
    ligne("précisé par la colonne", kDeuxCavaliers, "Cbd2", 1, "b1d2");
    ligne("précisé en anglais", kDeuxCavaliers, "Nfd2", 0, "f1d2");
    // Not a move at all.
    ligne("vide", kDepart, "   ", 1, "Coup illisible");
    ligne("texte", kDepart, "bonjour", 1, "Coup illisible");
    ligne("hors de l'échiquier", kDepart, "e9e4", 1, "Coup illisible");
}

void TestSaisieCoup::analyser()
{
    QFETCH(QString, fen);
    QFETCH(QString, texte);
    QFETCH(int, langue);
    QFETCH(QString, coup);
    TChessGame plateau;
    Preparer(plateau, fen.toLatin1().constData());

    const TCoupSaisi lu = AnalyserCoupSaisi(plateau, texte, LangueSelonIndex(langue));

    // An expected text that starts with "Coup " is a refusal, anything else a move. The final full
    // stop then chooses the comparison: "Coup ambigu" need only be the start of the message, while
    // "Coup impossible : O-O." must be all of it.
    if (coup.startsWith(QLatin1String("Coup "))) {
        // A whole sentence is the whole message; else its start.
        if (coup.endsWith(u'.'))
            QCOMPARE(lu.Erreur, coup);
        else
            QVERIFY2(lu.Erreur.startsWith(coup), qPrintable(lu.Erreur));
        // An unreadable text must also be answered with an example in the chosen language, built
        // from its knight letter: Cf3 in French, Nf3 in English.
        if (coup == QLatin1String("Coup illisible"))
            QVERIFY2(
                lu.Erreur.contains(LangueSelonIndex(langue).LettreCavalier() + "f3"), qPrintable(lu.Erreur));
        return;
    }
    QVERIFY2(lu.Valide(), qPrintable(lu.Erreur));
    // Lowercased before the promotion letter is added, so the squares compare whatever their case
    // while the piece keeps its capital, as in e7e8Q.
    QString joue = QString::fromStdString(SquareText(lu.Depart) + SquareText(lu.Arrivee)).toLower();
    if (lu.Promotion != 0)
        joue += QChar::fromLatin1(lu.Promotion);
    QCOMPARE(joue, coup);
    QVERIFY(plateau.IsLegalMove(lu.Depart, lu.Arrivee));
}

void TestSaisieCoup::notationDuDemiCoup_data()
{
    QTest::addColumn<QString>("fen");
    QTest::addColumn<QString>("coups"); // typed in French, one after the other
    QTest::addColumn<int>("langue");
    QTest::addColumn<QString>("dernier"); // the last one as the history writes it

    QTest::newRow("cavalier") << kDepart << "e4 e5 Cf3" << 1 << "Cf3";
    QTest::newRow("en anglais") << kDepart << "e4 e5 Cf3" << 0 << "Nf3";
    QTest::newRow("coup des noirs") << kDepart << "e4 Cf6" << 1 << "Cf6";
    QTest::newRow("prise en passant") << kDepart << "e4 Cf6 e5 d5 exd6" << 1 << "exd6";
    // Dh5 is typed without its mark and must come back as Dh5+: once the f pawn has left f7, the
    // diagonal from h5 to e8 is open.
    QTest::newRow("échec") << kDepart << "e4 f6 Dh5" << 1 << "Dh5+";
    QTest::newRow("roque") << kRoques << "O-O" << 1 << "O-O";
    QTest::newRow("promotion") << kPromotion << "e8=C" << 1 << "e8=C";
    QTest::newRow("désambiguïsation") << kDeuxCavaliers << "Cfd2" << 1 << "Cfd2";
    QTest::newRow("partie montée, noirs au trait") << kNoirs << "d5 exd5" << 1 << "exd5";
}

void TestSaisieCoup::notationDuDemiCoup()
{
    QFETCH(QString, fen);
    QFETCH(QString, coups);
    QFETCH(int, langue);
    QFETCH(QString, dernier);
    TChessGame plateau;
    Preparer(plateau, fen.toLatin1().constData());
    char promotion = 'q';
    // The callback holds promotion by reference, so it hands over the value the loop sets just
    // before each PlayMove, not the one present when it was installed.
    plateau.OnPromotion = [&promotion](TChessGame&, Square, Square, char& piece) { piece = promotion; };
    int numero = 0;
    bool blanc = true;
    for (const QString& texte : coups.split(u' ')) {
        // Typed moves are read in French in every row; the langue column applies only to the
        // notation written at the end.
        const TCoupSaisi coup = AnalyserCoupSaisi(plateau, texte, LangueFrancais());
        QVERIFY2(coup.Valide(), qPrintable(texte + " : " + coup.Erreur));
        // The parser gives a capital and the callback hands over a small letter: adding 'a' - 'A',
        // which is 32, turns N into n. Where no piece was named, the queen is used.
        promotion = coup.Promotion != 0 ? static_cast<char>(coup.Promotion + ('a' - 'A')) : 'q';
        // Number and side are taken before PlayMove, which moves the board on to the next
        // half-move. After the loop they therefore name the last move played: Black's Cf6 for "e4
        // Cf6".
        numero = plateau.CurrentMove();
        blanc = plateau.WhiteToMove();
        QVERIFY(plateau.PlayMove(coup.Depart, coup.Arrivee));
    }
    QCOMPARE(NotationDuDemiCoup(plateau, numero, blanc, LangueSelonIndex(langue)), dernier);
    // A half-move the history does not hold has no notation.
    QCOMPARE(NotationDuDemiCoup(plateau, plateau.CurrentMove(), plateau.WhiteToMove(), LangueFrancais()),
        QString());
}

QTEST_MAIN(TestSaisieCoup)
#include "test_files_saisie_coup.moc"
