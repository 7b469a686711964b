// Writes a large, varied PGN file for the reader's benchmark, the same bytes for the same
// seed: random legal games from the rules core, written in short algebraic notation and
// dressed as real databases are, with many tags, UTF-8 names, comments, clock comments,
// NAGs, variations (some nested), black move numbers, long and short lines, CR LF or LF.
//
//   dorvalex_generer_pgn FICHIER TAILLE_MO [GRAINE]
#include "ChessGame.h"
#include "EcriturePgn.h"
#include "Langue.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <cstdio>

using namespace dorvalex;

namespace {

// The move text of a random legal game, as tokens without move numbers.
QStringList PartieAuHasard(QRandomGenerator& hasard)
{
    // Random legal moves are played on the board first, and its own writer then turns them into
    // notation.
    TChessGame plateau;
    // bounded(140) gives 0 to 139, so a game aims at 20 to 159 half-moves.
    const int demiCoups = 20 + static_cast<int>(hasard.bounded(140));
    for (int i = 0; i < demiCoups; ++i) {
        const auto legaux = plateau.LegalMoves();
        // Mate or stalemate leaves no legal move and ends the game early; bounded() and at() below
        // need a list that isn't empty.
        if (legaux.empty())
            break;
        const auto coup = legaux.at(hasard.bounded(static_cast<quint32>(legaux.size())));
        plateau.PlayMove(coup.first, coup.second);
    }
    // Partie() numbers the moves from their index in this list, so "12." or "12..." must not
    // remain as tokens: one left in would shift White and Black for the rest of the game.
    QStringList jetons;
    for (const QString& jeton : TexteDesCoups(plateau, LangueAnglais())
                                    .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        if (!jeton.endsWith(u'.'))
            jetons.append(jeton);
    return jetons;
}

// Picks one element with a single draw. The list must not be empty, and the result is a reference
// into it, so the list has to outlive its use.
template<typename T>
const T& Choisir(QRandomGenerator& hasard, const QList<T>& liste)
{
    return liste.at(static_cast<qsizetype>(hasard.bounded(static_cast<quint32>(liste.size()))));
}

// Accents and several scripts take more than one byte per character in UTF-8, and the comma sits
// inside the quoted tag value.
const QStringList kNoms {"Lefèvre, Anaïs", "Müller, Jürgen", "Øberg, Sølvi", "Šťastný, Jiří", "王, 芳",
    "Дмитриев, Пётр", "García Pérez, José", "O'Brien, Seán", "Nakamura, Hikari", "Kowalczyk, Łukasz",
    "Dubois, Élise", "Smith, John", "Nguyễn, Văn An", "Yılmaz, Çağrı", "Andersen, Åse",
    "Papadopoulos, Γιώργος"};
const QStringList kEvenements {"Championnat du club", "Open international de Lyon", "Coupe d'hiver",
    "Tournoi rapide du dimanche", "Bundesliga 2019/20", "Torneo de Navidad", "Partie amicale",
    "Rated blitz game"};
const QStringList kLieux {
    "Lyon FRA", "Berlin GER", "Madrid ESP", "Oslo NOR", "En ligne", "?", "Montréal CAN"};
const QStringList kResultats {"1-0", "0-1", "1/2-1/2", "*"};
// A brace comment ends at the first "}", so no text here may contain one. The last entry is longer
// than 80 characters and gives an overlong line even in a wrapped game.
const QStringList kCommentaires {"Une idée intéressante.", "Le coup naturel.", "Erreur décisive !",
    "Les Noirs égalisent facilement.", "Mieux était de roquer.", "Zeitnot", "Только так.", "好棋",
    "Avec l'idée de jouer f4 et f5, puis d'ouvrir la colonne f.",
    // One long note written over two lines.
    // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
    "A long note that goes on and on, as annotators like to write, weighing every plan of both sides "
    "before settling for the simple move on the board."};

// Builds one game as tags, a blank line and dressed move text. Choices come from the shared
// generator in sequence, so adding, removing or moving a draw changes the output that follows for
// the same seed.
QByteArray Partie(QRandomGenerator& hasard, const QList<QStringList>& reserve, int numero)
{
    // Three games in four use CR LF. The choice holds for the whole game, so one file mixes both
    // line endings between games.
    const bool crlf = hasard.bounded(4) != 0;
    const QString fin = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    // Drawn without looking at the moves. The same value goes into the Result tag and ends the
    // move text, so the two agree.
    const QString resultat = Choisir(hasard, kResultats);
    QString texte;
    // The value goes between the quotes unescaped; it must hold no quote or backslash.
    auto balise = [&](const QString& nom, const QString& valeur) {
        texte += u'[' + nom + QStringLiteral(" \"") + valeur + QStringLiteral("\"]") + fin;
    };
    // Years run from 1950 to 2024, and days stop at 28 so that the date exists in every month.
    // Month and day are padded: 3 becomes "03".
    const QString date = QStringLiteral("%1.%2.%3")
                             .arg(1950 + hasard.bounded(75))
                             .arg(1 + hasard.bounded(12), 2, 10, QLatin1Char('0'))
                             .arg(1 + hasard.bounded(28), 2, 10, QLatin1Char('0'));
    balise(QStringLiteral("Event"), Choisir(hasard, kEvenements));
    balise(QStringLiteral("Site"), Choisir(hasard, kLieux));
    balise(QStringLiteral("Date"), hasard.bounded(10) == 0 ? date.left(4) + QStringLiteral(".??.??") : date);
    balise(QStringLiteral("Round"),
        QString::number(1 + hasard.bounded(11)) + (hasard.bounded(3) == 0 ? ".1" : ""));
    balise(QStringLiteral("White"), Choisir(hasard, kNoms));
    balise(QStringLiteral("Black"), Choisir(hasard, kNoms));
    balise(QStringLiteral("Result"), resultat);
    // Both ratings are written or neither is; values go from 1200 to 2799.
    if (hasard.bounded(4) != 0) {
        balise(QStringLiteral("WhiteElo"), QString::number(1200 + hasard.bounded(1600)));
        balise(QStringLiteral("BlackElo"), QString::number(1200 + hasard.bounded(1600)));
    }
    // A letter from A to E and two digits, such as "B07", drawn independently of the moves.
    balise(QStringLiteral("ECO"),
        QStringLiteral("%1%2")
            .arg(QChar(u'A' + hasard.bounded(5)))
            .arg(hasard.bounded(100), 2, 10, QLatin1Char('0')));
    if (hasard.bounded(2) == 0) {
        balise(QStringLiteral("EventDate"), date);
        balise(QStringLiteral("TimeControl"), QStringLiteral("40/5400:1800+30"));
        balise(QStringLiteral("Termination"), QStringLiteral("normal"));
    }
    if (hasard.bounded(5) == 0)
        balise(QStringLiteral("Annotator"), Choisir(hasard, kNoms));
    texte += fin;

    // Moves, with the numbers, dressed up; lines wrapped at 80 columns, or one long line.
    const QStringList& jetons = reserve.at(numero % reserve.size());
    // One game in five gets a limit of 1,048,576 characters, which in practice puts its move text
    // on one line.
    const int largeur = hasard.bounded(5) == 0 ? 1 << 20 : 80;
    const bool horloges = hasard.bounded(3) == 0;
    QString ligne;
    // Appends one piece, starting a new line first if it would not fit. At 76 characters "Nf3"
    // still fits (76 + 1 + 3 = 80), while "Nxf3" goes to the next line. A piece is never split,
    // and the last line stays in "ligne" until the end.
    auto ajouter = [&](const QString& morceau) {
        if (!ligne.isEmpty() && ligne.size() + 1 + morceau.size() > largeur) {
            texte += ligne + fin;
            ligne.clear();
        }
        ligne += (ligne.isEmpty() ? QString() : QStringLiteral(" ")) + morceau;
    };
    for (int i = 0; i < jetons.size(); ++i) {
        const bool blanc = i % 2 == 0;
        // Set when a comment or a variation follows the move; a NAG alone doesn't set it.
        bool interrompu = false;
        if (blanc)
            ajouter(QString::number(i / 2 + 1) + u'.');
        ajouter(jetons.at(i));
        if (hasard.bounded(12) == 0)
            ajouter(u'$' + QString::number(1 + hasard.bounded(20)));
        if (horloges) {
            // arg() replaces "%" followed by a digit, so "%clk" comes through intact: "{[%clk
            // 0:07:42]}".
            ajouter(QStringLiteral("{[%clk 0:%1:%2]}")
                        .arg(hasard.bounded(60), 2, 10, QLatin1Char('0'))
                        .arg(hasard.bounded(60), 2, 10, QLatin1Char('0')));
            interrompu = true;
        }
        if (hasard.bounded(15) == 0) {
            ajouter(u'{' + Choisir(hasard, kCommentaires) + u'}');
            interrompu = true;
        }
        // The bound covers the nested move at i + 3 even when it isn't used: with 40 tokens the
        // last i that qualifies is 36.
        if (hasard.bounded(25) == 0 && i + 3 < jetons.size()) {
            // A variation of the following moves; now and then one nested inside.
            QString variation = u'(' + jetons.at(i + 1) + u' ' + jetons.at(i + 2);
            if (hasard.bounded(3) == 0)
                variation += QStringLiteral(" (") + jetons.at(i + 3) + u')';
            ajouter(variation + u')');
            interrompu = true;
        }
        // After an interruption Black's reply repeats the number: at i = 4, White's third move,
        // "3..." is added, provided a reply follows.
        if (blanc && interrompu && i + 1 < jetons.size())
            ajouter(QString::number(i / 2 + 1) + QStringLiteral("..."));
    }
    ajouter(resultat);
    // Writes out the line still pending, then a blank line that separates this game from the next.
    texte += ligne + fin + fin;
    return texte.toUtf8();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // value() gives an empty string for a missing argument, and its conversion fails, so "ok" also
    // covers a missing size.
    bool ok = false;
    const qint64 mo = arguments.value(2).toLongLong(&ok);
    if (arguments.size() < 3 || !ok || mo <= 0) {
        std::fputs("Usage : dorvalex_generer_pgn FICHIER TAILLE_MO [GRAINE]\n", stderr);
        return 2;
    }
    // A seed that isn't a number converts to 0 and is accepted as such.
    QRandomGenerator hasard(arguments.value(3, QStringLiteral("2024")).toUInt());
    // The move lists are made once and reused in turn: games 0 and 400 share their moves but get
    // their own tags and dressing. Partie() takes a remainder by this list's size, so it can't be
    // empty.
    QList<QStringList> reserve;
    for (int i = 0; i < 400; ++i)
        reserve.append(PartieAuHasard(hasard));

    QFile fichier(arguments.at(1));
    if (!fichier.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "Impossible d'écrire %s\n", qPrintable(arguments.at(1)));
        return 1;
    }
    fichier.write("; Fichier d'essai de dorvalex_generer_pgn\r\n\r\n");
    const qint64 taille = mo * 1024 * 1024;
    int parties = 0;
    // Whole games are written until the size is reached, so the file may exceed it by part of the
    // last one.
    while (fichier.size() < taille)
        fichier.write(Partie(hasard, reserve, parties++));
    std::printf("%d parties, %lld octets\n", parties, static_cast<long long>(fichier.size()));
    return 0;
}
