// Reading a file: splitting into games, tags, the raw move text, encodings, progress.
#include "ErreurFichier.h"
#include "Pgn.h"
#include "SourcePgn.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace dorvalex;

namespace {

// The Event tag of each game, joined by "|".
QString Evenements(const TPGN& pgn)
{
    // A game without an Event tag adds an empty item: two such games give "|", while a single one
    // gives "", just like no game at all. Callers that care check the number of games too.
    QStringList evenements;
    for (int i = 0; i < pgn.NombreParties(); ++i)
        evenements.append(pgn.Partie(i).Headers.Event());
    return evenements.join(u'|');
}

// A random text over a few characters that matter to the reader.
QByteArray TexteAuHasard(QRandomGenerator& hasard, const QList<QByteArray>& morceaux, int longueur)
{
    QByteArray texte;
    // The length counts pieces, not bytes, as one piece may hold several characters. The list must
    // not be empty, since the drawn index has to be below its size.
    for (int i = 0; i < longueur; ++i)
        texte += morceaux.at(static_cast<qsizetype>(hasard.bounded(static_cast<quint32>(morceaux.size()))));
    return texte;
}

// The games of a text as the reading rules state them, built the slow way: lines split by
// the text routine, start lines and tags found with the patterns themselves.
QStringList PartiesDeReference(const QByteArray& octets)
{
    // The groups are greedy, so the value is what stands between the last two quotes that come
    // before a closing bracket, and everything earlier falls into the name. For [Event "le "grand"
    // tournoi"] group 2 is Event "le "grand and group 4 is " tournoi".
    static const QRegularExpression kBalise(
        QStringLiteral("([\\[])(.*)(\")(.*)(\")(.*)([\\]])"), QRegularExpression::DotMatchesEverythingOption);
    // Decoding as UTF-8 is enough here because the pieces used by commeLesMotifs are each valid
    // UTF-8, the two-byte "é" being one piece. They hold no brace or semicolon either, so this
    // version needs no rule for comments.
    const QStringList lignes = DecouperLignes(QString::fromUtf8(octets));
    // A game starts at the first tag line, and at a tag line after a move text.
    QList<int> debuts;
    // Tells whether move text has been met since the last tag line. Without it, each tag of a
    // header would open a game of its own.
    bool texteVu = false;
    for (int i = 0; i < lignes.size(); ++i) {
        const QString& ligne = lignes.at(i);
        if (ligne.startsWith(u'[')) {
            if (debuts.isEmpty() || texteVu)
                debuts.append(i);
            // Consecutive tag lines belong to one header. Lines holding only spaces or tabs, and
            // escape lines starting with "%", do not count as move text, so they may stand between
            // two tags.
            texteVu = false;
        } else if (!debuts.isEmpty() && !QString(ligne).remove(u' ').remove(u'\t').isEmpty()
            && !ligne.startsWith(u'%')) {
            texteVu = true;
        }
    }
    const bool sansBalise = debuts.isEmpty();
    if (debuts.isEmpty() && !lignes.isEmpty())
        debuts.append(0);
    // With no lines this is -1, but then there are no starts either and the loop below does not
    // run.
    const int derniere = static_cast<int>(lignes.size()) - 1;
    QStringList parties;
    for (int k = 0; k < debuts.size(); ++k) {
        // The end is exclusive: the next game's start line, or one past the last line for the last
        // game.
        const int fin = k + 1 < debuts.size() ? debuts.at(k + 1) : derniere + 1;
        THeaders balises;
        QString texte;
        for (int i = debuts.at(k); i < fin; ++i) {
            const QRegularExpressionMatch m = kBalise.match(lignes.at(i));
            // The pattern is not anchored and could match in the middle of a line, so the line
            // must also begin with "[". Spaces are taken out of the name, which makes "White Elo"
            // and "WhiteElo" one tag.
            if (m.hasMatch() && !sansBalise && lignes.at(i).startsWith(u'['))
                balises.SetHeader(m.captured(2).remove(u' '), m.captured(4));
            // Whatever break the source used, the raw text gets CR LF after each line, the last
            // one included.
            texte += lignes.at(i) + QLatin1String("\r\n");
        }
        // commeLesMotifs builds the reader's result in this same form, tags, "#", raw text; a
        // change here has to be made there too.
        parties.append(balises.Lignes().join(u'|') + u'#' + texte);
        if (k + 1 < debuts.size() && debuts.at(k + 1) >= derniere)
            break; // a start line that is the last line starts no game
    }
    return parties;
}

} // namespace

// Feeds byte texts to TPGN and checks how they are cut into games, which tags are kept, where the
// move text begins and how the bytes are decoded. Most slots take their cases from a _data table;
// commeLesMotifs instead compares the reader with PartiesDeReference, a slower second
// implementation, on random texts. The last slots cover the progress callback and files that
// cannot be opened. A rule changed in the reader may have to change in both the tables and the
// reference.
class TestLecturePgn : public QObject
{
    Q_OBJECT
private slots:
    void decoupage_data();
    void decoupage();
    void balises_data();
    void balises();
    void texteCoups_data();
    void texteCoups();
    void encodages_data();
    void encodages();
    void commeLesMotifs();
    void progression();
    void fichierIllisible();
};

void TestLecturePgn::decoupage_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<int>("parties");
    QTest::addColumn<QString>("evenements");
    QTest::addColumn<QString>("texteDerniere"); // the last game's lines, as joined by the reader

    // The blank line between the games belongs to the first one, so it does not appear in the
    // expected text of the last.
    QTest::newRow("séparées par une ligne vide")
        << QByteArray("[Event \"A\"]\r\n1. e4 *\r\n\r\n[Event \"B\"]\r\n1. d4 *\r\n") << 2 << "A|B"
        << "[Event \"B\"]\r\n1. d4 *\r\n";
    QTest::newRow("texte avant la première")
        << QByteArray("Mes parties\n\n[Event \"A\"]\n1. e4 *\n") << 1 << "A"
        << "[Event \"A\"]\r\n1. e4 *\r\n";
    // What comes before the first tag line is dropped, and any tag can open a game, not just
    // Event.
    QTest::newRow("sans balise Event") << QByteArray("\n[White \"X\"]\n1. e4 *") << 1 << ""
                                       << "[White \"X\"]\r\n1. e4 *\r\n";
    QTest::newRow("parties sans Event")
        << QByteArray("[White \"X\"]\n[Black \"Y\"]\n\n1. e4 *\n\n[White \"Z\"]\n1. d4 *\n") << 2 << "|"
        << "[White \"Z\"]\r\n1. d4 *\r\n";
    // The brace is still open when the Site line comes, so that line stays in the move text of A.
    // Once the comment is closed, the next tag line opens a game again.
    QTest::newRow("balise dans un commentaire")
        << QByteArray("[Event \"A\"]\n1. e4 {une note\n[Site \"S\"] suite}\ne5 *\n[Event \"B\"]\n1. d4 *")
        << 2 << "A|B"
        << "[Event \"B\"]\r\n1. d4 *\r\n";
    // The brace stands in a comment that runs to the end of its line, so it opens nothing and B is
    // still found.
    QTest::newRow("commentaire de fin de ligne")
        << QByteArray("[Event \"A\"]\n1. e4 ; ouvre { rien\n[Event \"B\"]\n1. d4 *") << 2 << "A|B"
        << "[Event \"B\"]\r\n1. d4 *\r\n";
    // An unclosed brace must not swallow the rest of the file: Site stays with A, but the Event
    // line still starts B.
    QTest::newRow("commentaire jamais fermé")
        << QByteArray("[Event \"A\"]\n1. e4 {oubli\n[Site \"S\"]\n[Event \"B\"]\n1. d4 *") << 2 << "A|B"
        << "[Event \"B\"]\r\n1. d4 *\r\n";
    QTest::newRow("sans balise, balise dans un commentaire")
        << QByteArray("1. f4 {une note\n[Site \"S\"] suite} *\n") << 1 << ""
        << "1. f4 {une note\r\n[Site \"S\"] suite} *\r\n";
    // The escape line is not move text, so Site continues the same header instead of opening a
    // second game.
    QTest::newRow("ligne d'échappement")
        << QByteArray("[Event \"A\"]\n% note\n[Site \"S\"]\n1. e4 *\n") << 1 << "A"
        << "[Event \"A\"]\r\n% note\r\n[Site \"S\"]\r\n1. e4 *\r\n";
    // A tag must begin in the first column; after a space, the line is ordinary text of the
    // current game.
    QTest::newRow("Event décalé n'ouvre pas de partie")
        << QByteArray("[Event \"A\"]\n1. e4 *\n [Event \"B\"]\n1. d4 *\n") << 1 << "A"
        << "[Event \"A\"]\r\n1. e4 *\r\n [Event \"B\"]\r\n1. d4 *\r\n";
    // The dropped start line goes to neither game: A's text ends just before it.
    QTest::newRow("Event en dernière ligne")
        << QByteArray("[Event \"A\"]\n1. e4 *\n[Event \"B\"]") << 1 << "A"
        << "[Event \"A\"]\r\n1. e4 *\r\n";
    // A final line break does not add an empty line, so the Event line is still the last one and
    // the result is the same.
    QTest::newRow("Event en dernière ligne, suivi d'un saut")
        << QByteArray("[Event \"A\"]\n1. e4 *\n[Event \"B\"]\r\n") << 1 << "A"
        << "[Event \"A\"]\r\n1. e4 *\r\n";
    QTest::newRow("seule ligne, première partie") << QByteArray("[Event \"A\"]") << 1 << "A"
                                                  << "[Event \"A\"]\r\n";
    QTest::newRow("CR seuls") << QByteArray("[Event \"A\"]\r1. e4 *\r[Event \"B\"]\r1. d4 *") << 2 << "A|B"
                              << "[Event \"B\"]\r\n1. d4 *\r\n";
    // CR LF is one break, but LF CR is two, which leaves an empty line between the tag and the
    // move.
    QTest::newRow("LF CR fait deux lignes") << QByteArray("[Event \"A\"]\n\r1. e4 *") << 1 << "A"
                                            << "[Event \"A\"]\r\n\r\n1. e4 *\r\n";
    QTest::newRow("fichier vide") << QByteArray() << 0 << ""
                                  << "";
    QTest::newRow("marque d'ordre seule") << QByteArray("\xEF\xBB\xBF") << 0 << ""
                                          << "";
    // One break alone makes one empty line, and a text with at least one line holds a game; only a
    // text with no line, such as an empty one or a lone byte order mark, gives none.
    QTest::newRow("un saut de ligne seul") << QByteArray("\n") << 1 << ""
                                           << "\r\n";
}

void TestLecturePgn::decoupage()
{
    QFETCH(QByteArray, contenu);
    QFETCH(int, parties);
    QFETCH(QString, evenements);
    QFETCH(QString, texteDerniere);
    TPGN pgn;
    pgn.LireDonnees(contenu);
    QCOMPARE(pgn.NombreParties(), parties);
    QCOMPARE(Evenements(pgn), evenements);
    // Without this guard the rows with no game would ask for index -1.
    if (parties > 0)
        QCOMPARE(pgn.Partie(parties - 1).TexteBrut(), texteDerniere);

    // Reading appends: the caller empties the list first.
    pgn.LireDonnees(contenu);
    QCOMPARE(pgn.NombreParties(), 2 * parties);
    pgn.ViderParties();
    QCOMPARE(pgn.NombreParties(), 0);
}

void TestLecturePgn::balises_data()
{
    QTest::addColumn<QByteArray>("lignes");
    QTest::addColumn<QStringList>("attendues"); // NAME=value in the order first stored

    QTest::newRow("nom avec un blanc") << QByteArray("[White Elo \"2700\"]") << QStringList {"WHITEELO=2700"};
    // An empty value removes the tag stored earlier, as THeaders does for any caller.
    QTest::newRow("valeur vide retire") << QByteArray("[Black \"X\"]\n[Black \"\"]") << QStringList {};
    // EVENT and Event are one tag: the later value wins but keeps the first position, ahead of
    // SITE.
    QTest::newRow("la dernière valeur l'emporte")
        << QByteArray("[Event \"A\"]\n[Site \"S\"]\n[EVENT \"B\"]") << QStringList {"EVENT=B", "SITE=S"};
    // The split falls at the last pair of quotes, so the earlier quotes end up in the name, which
    // then loses its spaces and is put in capitals.
    QTest::newRow("guillemets dans la valeur")
        << QByteArray("[Event \"le \"grand\" tournoi\"]") << QStringList {"EVENT\"LE\"GRAND= tournoi"};
    QTest::newRow("crochet fermant dans la valeur")
        << QByteArray("[Annotator \"a]b\"]") << QStringList {"ANNOTATOR=a]b"};
    QTest::newRow("valeur avec =") << QByteArray("[Source \"x=y\"]") << QStringList {"SOURCE=x=y"};
    // Each line lacks something: the quotes, the closing bracket, the opening bracket, or a place
    // outside the move text. None may store a tag.
    QTest::newRow("lignes qui n'en sont pas")
        << QByteArray("[Event A]\n[Site \"S\"\nRound \"1\"]\n1. e4 {[%clk 0:01:00]} *") << QStringList {};
    QTest::newRow("pas dans le texte des coups")
        << QByteArray("[Event \"A\"]\n1. e4 {voir [Note \"x\"]} e5 *") << QStringList {"EVENT=A"};
}

void TestLecturePgn::balises()
{
    QFETCH(QByteArray, lignes);
    QFETCH(QStringList, attendues);
    TPGN pgn;
    pgn.LireDonnees(lignes);
    QCOMPARE(pgn.NombreParties(), 1);
    QCOMPARE(pgn.Partie(0).Headers.Lignes(), attendues);
}

void TestLecturePgn::texteCoups_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QString>("texteCoups");

    QTest::newRow("après les balises")
        << QByteArray("[Event \"A\"]\n[Round \"1.0\"]\n\n1. e4 e5 *\n") << "1. e4 e5 *\r\n";
    QTest::newRow("collé au numéro") << QByteArray("[Event \"A\"]\n1.e4 *") << "1.e4 *\r\n";
    // The result mark alone is kept as move text, so a game without moves does not give an empty
    // string.
    QTest::newRow("sans coup") << QByteArray("[Event \"A\"]\n\n*\n") << "*\r\n";
    QTest::newRow("1. en tout début de fichier") << QByteArray("1. e4 *\n") << "1. e4 *\r\n";
    QTest::newRow("commentaire avant les coups")
        << QByteArray("[Event \"A\"]\n\n{Note} 1. e4 *\n") << "{Note} 1. e4 *\r\n";
    // Tags holding "1." never start the move text: a round, a date, an opening's name.
    QTest::newRow("une manche 11.5") << QByteArray("[Event \"A\"]\n[Round \"11.5\"]\n1. d4 *")
                                     << "1. d4 *\r\n";
    QTest::newRow("date et ouverture") << QByteArray(
        "[Event \"A\"]\n[Date \"2011.01.15\"]\n[Opening \"Najdorf, 6.Bg5 e6 line\"]\n\n1. e4 *\n")
                                       << "1. e4 *\r\n";
    // The text begins at move 40, so looking for "1." would not find its start; the move text is
    // what follows the tags, whatever its first number.
    QTest::newRow("position posée: tout le texte")
        << QByteArray("[Event \"A\"]\n[FEN \"4k3/8/8/8/8/8/8/4K3 b - - 0 40\"]\n\n40... Kd7 *\n")
        << "40... Kd7 *\r\n";
}

void TestLecturePgn::texteCoups()
{
    QFETCH(QByteArray, contenu);
    QFETCH(QString, texteCoups);
    TPGN pgn;
    pgn.LireDonnees(contenu);
    QCOMPARE(pgn.Partie(0).TexteCoups(), texteCoups);
    // Text that is set comes back exactly as given, without the CR LF the reader puts after each
    // line.
    pgn.Partie(0).SetTexteCoups(QStringLiteral("1. c4 *"));
    QCOMPARE(pgn.Partie(0).TexteCoups(), QStringLiteral("1. c4 *"));
}

void TestLecturePgn::encodages_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QString>("blancs");

    // The name holds Œ, a dash and curly quotes, which Windows-1252 places in the range 0x80 to
    // 0x9F. Decoding as Latin-1 would give control characters there, so the rows can tell the two
    // apart.
    const QString jerome = QStringLiteral("Jérôme Œuf – “1”");
    QTest::newRow("UTF-8") << QByteArray("[White \"") + jerome.toUtf8() + "\"]" << jerome;
    QTest::newRow("UTF-8 avec marque d'ordre")
        << QByteArray("\xEF\xBB\xBF[Event \"A\"]\n[White \"") + jerome.toUtf8() + "\"]" << jerome;
    // These bytes are not valid UTF-8, which is what makes the reader turn to Windows-1252. The
    // literal is split because a hex escape takes all the hex digits that follow: "\x93" and "1"
    // together would be read as one number.
    QTest::newRow("Windows-1252") << QByteArray("[White \"J\xE9r\xF4me \x8C"
                                                "uf \x96 \x93"
                                                "1\x94\"]")
                                  << jerome;
    // Windows-1252 gives these two bytes no character; they become the code points of the same
    // value instead of being lost or replaced.
    QTest::newRow("octets non définis de Windows-1252")
        << QByteArray("[White \"\x81\x8D\"]") << QStringLiteral("\u0081\u008D");
}

void TestLecturePgn::encodages()
{
    QFETCH(QByteArray, contenu);
    QFETCH(QString, blancs);
    TPGN pgn;
    pgn.LireDonnees(contenu);
    QCOMPARE(pgn.Partie(0).Headers.White(), blancs);
}

void TestLecturePgn::commeLesMotifs()
{
    // The hand-written scan of the reader against the patterns, on random texts.
    QRandomGenerator hasard(7);
    // The pieces are those that decide a cut or a tag: brackets, quotes, blanks and all the line
    // breaks, plus a tag opening that random single characters would hardly ever form. A CR piece
    // followed by an LF piece also makes a CR LF pair. The seed is fixed, so a failing text comes
    // back on the next run.
    const QList<QByteArray> morceaux {
        "[", "]", "\"", " ", "a", "\xC3\xA9", "\r", "\n", "\r\n", "[Event \"", "1."};
    for (int essai = 0; essai < 3000; ++essai) {
        // From 0 to 39 pieces, so the empty text is tried as well.
        const QByteArray texte = TexteAuHasard(hasard, morceaux, static_cast<int>(hasard.bounded(40)));
        TPGN pgn;
        pgn.LireDonnees(texte);
        QStringList parties;
        for (int i = 0; i < pgn.NombreParties(); ++i)
            parties.append(pgn.Partie(i).Headers.Lignes().join(u'|') + u'#' + pgn.Partie(i).TexteBrut());
        // Percent encoding makes the line breaks and quotes of a failing text visible in the
        // message.
        QVERIFY2(parties == PartiesDeReference(texte), texte.toPercentEncoding().constData());
    }
}

void TestLecturePgn::progression()
{
    TPGN pgn;
    QList<QPair<qint64, qint64>> appels;
    pgn.OnProgression = [&](qint64 ligne, qint64 derniere) { appels.append({ligne, derniere}); };
    // Lines: 0 junk, 1-3 game A, 4-5 game B, 6-7 game C.
    pgn.LireDonnees("junk\n[Event \"A\"]\n1. e4 *\n\n[Event \"B\"]\n1. d4 *\n[Event \"C\"]\n1. c4 *\n");
    QCOMPARE(Evenements(pgn), QStringLiteral("A|B|C"));
    const QList<QPair<qint64, qint64>> attendus {{4, 7}, {6, 7}, {7, 7}};
    QCOMPARE(appels, attendus);

    // A start line that is the last line: reported, then reading stops.
    appels.clear();
    pgn.ViderParties();
    pgn.LireDonnees("[Event \"A\"]\n1. e4 *\n[Event \"B\"]");
    QCOMPARE(Evenements(pgn), QStringLiteral("A"));
    // B's start is the last line, so the call made for the end of A is also the final one; no
    // second call follows for the end of the text.
    QCOMPARE(appels, (QList<QPair<qint64, qint64>> {{2, 2}}));
}

void TestLecturePgn::fichierIllisible()
{
    QTemporaryDir dossier;
    TPGN pgn;
    pgn.LireDonnees("[Event \"A\"]\n1. e4 *\n");
    // A missing file and a folder fail for different reasons but must give the same kind of
    // message.
    for (const QString& nom : {dossier.filePath(QStringLiteral("absent.pgn")), dossier.path()}) {
        try {
            pgn.LireFichier(nom);
            QFAIL("no error");
        } catch (const TErreurFichier& erreur) {
            QVERIFY2(erreur.Message().startsWith(QStringLiteral("Impossible de lire le fichier « ")),
                qPrintable(erreur.Message()));
        }
        // The list still holds the game read before the loop, so a failed read neither empties it
        // nor adds a partial game.
        QCOMPARE(Evenements(pgn), QStringLiteral("A")); // what was read before stays
    }
}

QTEST_GUILESS_MAIN(TestLecturePgn)
#include "test_files_lecture_pgn.moc"
