// Fuzz target: the settings file read as "config.xml", every value read through the typed
// bindings, and the document written. Oracle: what is written reads back and writes the same.
#include "XmlConfig.h"

#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using namespace dorvalex;

namespace {

QString Dossier()
{
    static const QString dossier = [] {
        const QString d = QDir::tempPath() + QStringLiteral("/dorvalex-fuzz-settings-%1").arg(getpid());
        QDir().mkpath(d);
        return d;
    }();
    return dossier;
}

void Ecrire(const QString& nom, const QByteArray& octets)
{
    QFile fichier(nom);
    if (!fichier.open(QIODevice::WriteOnly | QIODevice::Truncate) || fichier.write(octets) != octets.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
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
