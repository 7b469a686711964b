/*
 * Plays a sound by its number, making each QSoundEffect at its first use and keeping it for the
 * next ones. FEnCours remembers the last effect started, so that Jouer can stop it before another
 * begins.
 */
#include "JoueurSons.h"

#include "ActeFonctions.h"

#include <QSoundEffect>
#include <QUrl>

namespace dorvalex {

TJoueurSons::TJoueurSons(QObject* parent, std::function<QString(const QString&)> trouver)
    : QObject(parent)
    , FTrouver(std::move(trouver))
{
    if (!FTrouver)
        FTrouver = [](const QString& nom) {
            return TActeFonctions::FichierDonnees(QStringLiteral("sons/") + nom);
        };
}

QString TJoueurSons::NomFichier(int kind)
{
    static const char* const kNoms[NombreSons] = {"capture.wav", "echec.wav", "illegal.wav", "legal.wav",
        "mat.wav", "nouveau.wav", "pat.wav", "promotion.wav"};
    return (kind >= 0 && kind < NombreSons) ? QString::fromLatin1(kNoms[kind]) : QString();
}

void TJoueurSons::Jouer(int kind)
{
    if (kind < 0 || kind >= NombreSons)
        return;
    // A reference to the slot itself: the effect created below is stored in the array and found
    // again at the next call.
    QSoundEffect*& effet = FEffets[static_cast<std::size_t>(kind)];
    if (!effet) {
        // A missing file is skipped; it is looked for again at the next sound of its kind.
        const QString fichier = FTrouver(NomFichier(kind));
        if (fichier.isEmpty())
            return;
        effet = new QSoundEffect(this);
        effet->setSource(QUrl::fromLocalFile(fichier));
    }
    if (FEnCours && FEnCours != effet)
        FEnCours->stop();
    // Stopping first makes a sound that is still playing start again from its beginning.
    effet->stop();
    effet->play();
    FEnCours = effet;
}

} // namespace dorvalex
