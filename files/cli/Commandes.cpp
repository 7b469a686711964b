/*
 * Runs the two commands of the PGN tool: listing a file's games as tab-separated columns, and
 * rewriting their moves with another language's piece letters. ExecuterCommande picks the command;
 * "convert" goes through LireConversion, which checks the options and fills a TConversion before
 * Convertir opens anything. Both commands load through LireFichierPgn, which reports its own
 * errors, so a caller just returns the failure code. Messages go to the error stream passed in,
 * and results come back as exit codes. Converted text is gathered in memory and handed over for
 * writing once the loop over the games is done.
 */
#include "Commandes.h"

#include "ChessGame.h"
#include "CoupCharge.h"
#include "EcriturePgn.h"
#include "ErreurFichier.h"
#include "Fichiers.h"
#include "Langue.h"
#include "Pgn.h"

#include <QByteArray>
#include <QDir>
#include <optional>

namespace dorvalex {

namespace {

constexpr int kReussite = 0;
// Also returned when a conversion wrote its file but had to leave out some games.
constexpr int kEchec = 1;
constexpr int kMauvaisUsage = 2;

const char kUsage[] = "Usage :\n"
                      "  dorvalex-pgn list FICHIER\n"
                      "      liste les parties du fichier, une ligne par partie, colonnes séparées\n"
                      "      par des tabulations : Index, Event, Site, Date, Round, White, Black,\n"
                      "      Result, WhiteElo, BlackElo, ECO.\n"
                      "  dorvalex-pgn convert ENTREE SORTIE --from LANGUE --to LANGUE [--game N]\n"
                      "      lit les coups de chaque partie (ou de la partie N, comptée à partir de 0\n"
                      "      comme l'Index de list) dans une langue, la rejoue et l'écrit dans l'autre,\n"
                      "      avec ses balises, commentaires, annotations et variantes.\n"
                      "      LANGUE : en (anglais), fr (français), es (espagnol), de (allemand).\n";

// Tells whether the stream accepted all the bytes. A buffered stream may fail later, when it is
// flushed, which is why Lister checks again at the end.
bool Ecrire(std::FILE* flux, const QString& texte)
{
    const QByteArray octets = texte.toUtf8();
    const auto taille = static_cast<std::size_t>(octets.size());
    return std::fwrite(octets.constData(), 1, taille, flux) == taille;
}

// Returns the exit code so that callers can report and leave in one statement.
int MauvaisUsage(std::FILE* erreurs, const QString& raison)
{
    Ecrire(erreurs, QStringLiteral("dorvalex-pgn : %1\n").arg(raison));
    std::fputs(kUsage, erreurs);
    return kMauvaisUsage;
}

QString Fichier(const QString& nom)
{
    return QDir::toNativeSeparators(nom);
}

// A tag value on one tab-separated line: tabs would shift the columns.
QString Colonne(QString valeur)
{
    return valeur.replace(u'\t', u' ');
}

// Returns true only if at least one game was loaded, so callers may count on game 0. On false the
// message is already printed.
bool LireFichierPgn(TPGN& pgn, const QString& nom, std::FILE* erreurs)
{
    try {
        pgn.LireFichier(nom);
    } catch (const TErreurFichier& erreur) {
        Ecrire(erreurs, erreur.Message() + u'\n');
        return false;
    }
    if (pgn.NombreParties() == 0) {
        Ecrire(erreurs, QStringLiteral("Aucune partie dans le fichier « %1 ».\n").arg(Fichier(nom)));
        return false;
    }
    return true;
}

int Lister(const QString& nom, std::FILE* sortie, std::FILE* erreurs)
{
    TPGN pgn;
    if (!LireFichierPgn(pgn, nom, erreurs))
        return kEchec;
    // Every write is checked, and the final flush: a full disk must not pass for a listing.
    bool ecrit
        = std::fputs(
              "Index\tEvent\tSite\tDate\tRound\tWhite\tBlack\tResult\tWhiteElo\tBlackElo\tECO\n", sortie)
        >= 0;
    QString ligne;
    // The loop ends at the first failed write. The index counts from 0, the same number "--game"
    // takes.
    for (int i = 0; ecrit && i < pgn.NombreParties(); ++i) {
        const THeaders& b = pgn.Partie(i).Headers;
        ligne = QString::number(i);
        for (const QString& valeur : {b.Event(), b.Site(), b.Date(), b.Round(), b.White(), b.Black(),
                 b.Result(), b.WhiteElo(), b.BlackElo(), b.ECO()})
            ligne += u'\t' + Colonne(valeur);
        ligne += u'\n';
        ecrit = Ecrire(sortie, ligne);
    }
    // fflush pushes out what is still buffered, so an error that shows up only then still turns
    // into a failure.
    if (!ecrit || std::fflush(sortie) != 0 || std::ferror(sortie)) {
        Ecrire(
            erreurs, QStringLiteral("Impossible d'écrire la liste : erreur d'écriture (disque plein ?).\n"));
        return kEchec;
    }
    return kReussite;
}

// The position in this list is the index passed to LangueSelonIndex and AnalyserEtRejouer, so the
// order must match theirs. Case is ignored: "FR" gives 1.
std::optional<int> IndexLangue(const QString& code)
{
    const QStringList codes {
        QStringLiteral("en"), QStringLiteral("fr"), QStringLiteral("es"), QStringLiteral("de")};
    const qsizetype index = codes.indexOf(code.toLower());
    if (index < 0)
        return std::nullopt;
    return static_cast<int>(index);
}

// -1 marks a language not given yet, and an empty Partie means all the games.
struct TConversion
{
    QString Entree, Sortie;
    int De = -1, Vers = -1;
    std::optional<int> Partie;
};

// A game that can't be read or replayed is reported and left out while the others go on.
int Convertir(const TConversion& c, std::FILE* erreurs)
{
    TPGN pgn;
    if (!LireFichierPgn(pgn, c.Entree, erreurs))
        return kEchec;
    int premiere = 0;
    int derniere = pgn.NombreParties() - 1;
    if (c.Partie) {
        // With 5 games, 4 is the last valid number and 5 is refused. Negative numbers were already
        // refused by LireConversion.
        if (*c.Partie > derniere) {
            Ecrire(erreurs,
                QStringLiteral("La partie %1 n'existe pas : le fichier « %2 » contient %3 partie(s), "
                               "comptées à partir de 0.\n")
                    .arg(*c.Partie)
                    .arg(Fichier(c.Entree))
                    .arg(pgn.NombreParties()));
            return kEchec;
        }
        premiere = derniere = *c.Partie;
    }

    const TLangue& vers = LangueSelonIndex(c.Vers);
    QByteArray contenu;
    int ecrites = 0;
    bool echec = false;
    for (int i = premiere; i <= derniere; ++i) {
        TPartie& partie = pgn.Partie(i);
        try {
            // A new board for each game, so nothing from the previous one, even a failed one,
            // carries over. The start is prepared from the tags before the moves are replayed on
            // it.
            TChessGame plateau;
            PreparerDepart(plateau, partie.Headers);
            AnalyserEtRejouer(plateau, pgn, i, c.De);
            // Move text in which no move was found is no game without moves; a set-up
            // position followed by its result alone is one.
            if (partie.NombreCoups() == 0 && partie.MotsIgnores() > 0)
                throw TErreurFichier(QStringLiteral("aucun coup lisible dans le texte des coups"));
            // Counts games written, not games tried, so a failed first game leaves no blank line
            // at the top.
            if (ecrites > 0)
                contenu += "\r\n";
            // Only the piece letters change: tags, comments, glyphs and variations stay.
            contenu += OctetsDesLignes(LignesPartieLue(plateau, TPartieLue::Depuis(partie), vers));
            ++ecrites;
        } catch (const TErreurFichier& erreur) {
            // The loader's message names the failing move on its second line.
            const QStringList lignes = erreur.Message().split(u'\n');
            // A message of two lines "A" and "B" for game 3 prints as "Partie 3 : A (coup B)".
            QString message = lignes.value(0);
            if (lignes.size() > 1)
                message += QStringLiteral(" (coup %1)").arg(lignes.mid(1).join(u' '));
            Ecrire(erreurs, QStringLiteral("Partie %1 : %2\n").arg(i).arg(message));
            echec = true;
        }
        // Reached after a success and after a caught error alike.
        partie.ViderCoups(); // a large file's moves need not stay in memory
    }
    // Returning here leaves an existing output file as it was.
    if (ecrites == 0) {
        Ecrire(erreurs,
            QStringLiteral("Aucune partie n'a pu être convertie ; « %1 » n'a pas été écrit.\n")
                .arg(Fichier(c.Sortie)));
        return kEchec;
    }
    try {
        RemplacerFichier(c.Sortie, contenu);
    } catch (const TErreurFichier& erreur) {
        Ecrire(erreurs, erreur.Message() + u'\n');
        return kEchec;
    }
    // The file has been written at this point; the failure code tells a script that some games are
    // absent from it.
    return echec ? kEchec : kReussite;
}

// Options may stand before, between or after the two file names, and a repeated option keeps its
// last value.
int LireConversion(const QStringList& arguments, std::FILE* erreurs)
{
    TConversion c;
    QStringList positionnels;
    // Starts at 1 because entry 0 is the command name.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--from") || argument == QLatin1String("--to")
            || argument == QLatin1String("--game")) {
            if (i + 1 >= arguments.size())
                return MauvaisUsage(erreurs, QStringLiteral("valeur manquante après %1.").arg(argument));
            // Takes the next argument whatever it looks like: in "--from --to fr", "--to" is read
            // as the language and refused as unknown.
            const QString& valeur = arguments.at(++i);
            if (argument == QLatin1String("--game")) {
                bool ok = false;
                const int n = valeur.toInt(&ok);
                if (!ok || n < 0)
                    return MauvaisUsage(
                        erreurs, QStringLiteral("numéro de partie invalide : « %1 ».").arg(valeur));
                // The number is stored and the language lookup below is skipped.
                c.Partie = n;
                continue;
            }
            const std::optional<int> langue = IndexLangue(valeur);
            if (!langue)
                return MauvaisUsage(erreurs, QStringLiteral("langue inconnue : « %1 ».").arg(valeur));
            (argument == QLatin1String("--from") ? c.De : c.Vers) = *langue;
        } else if (argument.startsWith(QLatin1String("--"))) {
            return MauvaisUsage(erreurs, QStringLiteral("option inconnue : « %1 ».").arg(argument));
        } else {
            positionnels.append(argument);
        }
    }
    if (positionnels.size() != 2)
        return MauvaisUsage(
            erreurs, QStringLiteral("convert attend un fichier d'entrée et un fichier de sortie."));
    if (c.De < 0 || c.Vers < 0)
        return MauvaisUsage(erreurs, QStringLiteral("convert attend --from LANGUE et --to LANGUE."));
    c.Entree = positionnels.at(0);
    c.Sortie = positionnels.at(1);
    return Convertir(c, erreurs);
}

} // namespace

// The list starts with the command, without the program name.
int ExecuterCommande(const QStringList& arguments, std::FILE* sortie, std::FILE* erreurs)
{
    const QString commande = arguments.value(0);
    if (commande == QLatin1String("list")) {
        // Two entries: the command itself and its file.
        if (arguments.size() != 2)
            return MauvaisUsage(erreurs, QStringLiteral("list attend un seul fichier."));
        return Lister(arguments.at(1), sortie, erreurs);
    }
    if (commande == QLatin1String("convert"))
        return LireConversion(arguments, erreurs);
    // value(0) is empty for an empty list, so running without arguments ends here.
    if (commande.isEmpty())
        return MauvaisUsage(erreurs, QStringLiteral("commande manquante."));
    return MauvaisUsage(erreurs, QStringLiteral("commande inconnue : « %1 ».").arg(commande));
}

} // namespace dorvalex
