/*
 * Answers the first command-line argument on standard output and gives the exit code, or nothing
 * to let the program start. It must run before the program creates its own Qt application object,
 * because --paths creates a temporary one and Qt allows a single instance at a time.
 */
#include "OptionsConsole.h"

#include "ActeFonctions.h"
#include "JoueurSons.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <cstring>

namespace dorvalex {

namespace {

const char kUsage[] = "Usage : dorvalex [FICHIER.pgn]\n"
                      "Jeu d'échecs contre l'ordinateur ou entre amis. Avec un fichier PGN, la liste\n"
                      "de ses parties s'ouvre au démarrage.\n"
                      "\n"
                      "Options :\n"
                      "  -h, --help   affiche cette aide\n"
                      "  --version    affiche la version\n"
                      "  --paths      affiche le fichier de réglages et les fichiers de données utilisés\n";

// Writes the bytes by length, with no format string, so a "%" in a path comes out as it is.
void Ecrire(const QString& texte)
{
    const QByteArray octets = texte.toUtf8();
    std::fwrite(octets.constData(), 1, static_cast<std::size_t>(octets.size()), stdout);
}

QString OuIntrouvable(const QString& chemin)
{
    return chemin.isEmpty() ? QStringLiteral("(introuvable)")
                            : QDir::toNativeSeparators(QDir::cleanPath(chemin));
}

int AfficherChemins(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Dorvalex"));
    bool complet = true;
    // The settings file has no part in the exit code; only the data files below do.
    Ecrire(QStringLiteral("Réglages : %1\n")
               .arg(QDir::toNativeSeparators(
                   TActeFonctions::DossierProgramme() + QStringLiteral("config.xml"))));
    const QString pieces = TActeFonctions::FichierDonnees(QStringLiteral("Pions2D.bmp"));
    complet = complet && !pieces.isEmpty();
    Ecrire(QStringLiteral("Pièces : %1\n").arg(OuIntrouvable(pieces)));
    // A missing sound does not end the loop, so every file is reported in one run.
    for (int kind = 0; kind < TJoueurSons::NombreSons; ++kind) {
        const QString son
            = TActeFonctions::FichierDonnees(QStringLiteral("sons/") + TJoueurSons::NomFichier(kind));
        complet = complet && !son.isEmpty();
        // Both texts go in through a single arg call: a "%1" inside the first would not be
        // replaced by the second.
        Ecrire(QStringLiteral("Son %1 : %2\n").arg(TJoueurSons::NomFichier(kind), OuIntrouvable(son)));
    }
    return complet ? 0 : 1;
}

} // namespace

// Only argv[1] is examined: "partie.pgn --version" returns nothing, as does an unknown option.
std::optional<int> ExecuterOptionConsole(int argc, char* argv[])
{
    if (argc < 2)
        return std::nullopt;
    const char* option = argv[1];
    if (std::strcmp(option, "--version") == 0) {
        std::printf("dorvalex %s\n", DORVALEX_VERSION);
        return 0;
    }
    if (std::strcmp(option, "--help") == 0 || std::strcmp(option, "-h") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (std::strcmp(option, "--paths") == 0)
        return AfficherChemins(argc, argv);
    return std::nullopt;
}

} // namespace dorvalex
