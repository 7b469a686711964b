// Fuzz target: the settings file read as "config.xml", every value read through the typed
// bindings, and the document written. Oracle: what is written reads back and writes the same.
#include "XmlConfig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace dorvalex;

namespace {

// A folder of a name no one can guess beforehand, removed when the run ends.
QString Dossier()
{
    static const QTemporaryDir dossier(QDir::tempPath() + QStringLiteral("/dorvalex-fuzz-settings-XXXXXX"));
    if (!dossier.isValid())
        std::abort();
    return dossier.path();
}

void Ecrire(const QString& nom, const QByteArray& octets)
{
    QFile fichier(nom);
    if (!fichier.open(QIODevice::WriteOnly | QIODevice::Truncate) || fichier.write(octets) != octets.size())
        std::abort();
}

// An unusable file is set aside as config.xml.bak, .bak.1...: each input starts in an empty
// folder, or the names to try would pile up from one input to the next.
void Vider()
{
    QDir dossier(Dossier());
    for (const QString& fichier : dossier.entryList(QDir::Files | QDir::Hidden | QDir::System))
        dossier.remove(fichier);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Vider();
    const QString nom = Dossier() + QStringLiteral("/config.xml");
    Ecrire(nom, QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    QByteArray texte;
    {
        TXMLConfig config;
        config.Ouvrir(nom);
        const TXMLOptionsType options = config.XML().Options();
        const TXMLAffichageType affichage = options.Affichage();
        const TXMLJeuType jeu = options.Jeu();
        volatile int lus = affichage.InverserPlateau() + affichage.Coordonnees() + affichage.Bordures()
            + int(affichage.Pions().size()) + affichage.Panneaux().PanHorloge() + jeu.Vitesse() + jeu.Niveau()
            + jeu.Muet() + int(jeu.Blancs().Nom().size()) + jeu.Noirs().Ordinateur();
        (void)lus;
        texte = config.Texte();
    }
    Ecrire(nom, texte);
    TXMLConfig relu;
    if (!relu.Ouvrir(nom).isEmpty() || relu.Texte() != texte) {
        std::fprintf(stderr, "settings written do not read back the same:\n%s\n", texte.constData());
        std::abort();
    }
    return 0;
}
