#include "Fichiers.h"

#include "ErreurFichier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace dorvalex {

namespace {

QString Nom(const QString& nomFichier)
{
    return QDir::toNativeSeparators(nomFichier);
}

QString RaisonLecture(const QString& nomFichier)
{
    const QFileInfo info(nomFichier);
    if (!info.exists())
        return QStringLiteral("le fichier n'existe pas");
    if (info.isDir())
        return QStringLiteral("c'est un dossier");
    if (!info.isReadable())
        return QStringLiteral("accès refusé");
    return QStringLiteral("erreur de lecture");
}

QString RaisonEcriture(const QString& nomFichier, const QSaveFile& fichier)
{
    const QFileInfo info(nomFichier);
    const QFileInfo dossier(info.absolutePath());
    if (!dossier.exists())
        return QStringLiteral("le dossier n'existe pas");
    if (info.isDir())
        return QStringLiteral("c'est un dossier");
    if (fichier.error() == QFileDevice::PermissionsError || !dossier.isWritable()
        || (info.exists() && !info.isWritable()))
        return QStringLiteral("accès refusé");
    return QStringLiteral("erreur d'écriture (disque plein ?)");
}

} // namespace

QByteArray LireOctetsFichier(const QString& nomFichier)
{
    QFile fichier(nomFichier);
    if (QFileInfo(nomFichier).isDir() || !fichier.open(QIODevice::ReadOnly))
        throw TErreurFichier(QStringLiteral("Impossible de lire le fichier « %1 » : %2.")
                                 .arg(Nom(nomFichier), RaisonLecture(nomFichier)));
    QByteArray octets = fichier.readAll();
    if (fichier.error() != QFileDevice::NoError)
        throw TErreurFichier(
            QStringLiteral("Impossible de lire le fichier « %1 » : erreur de lecture.").arg(Nom(nomFichier)));
    return octets;
}

void RemplacerFichier(const QString& nomFichier, const QByteArray& contenu)
{
    QSaveFile fichier(nomFichier);
    const bool ecrit = !QFileInfo(nomFichier).isDir() && fichier.open(QIODevice::WriteOnly)
        && fichier.write(contenu) == contenu.size() && fichier.commit();
    if (!ecrit)
        throw TErreurFichier(QStringLiteral("Impossible d'écrire le fichier « %1 » : %2.")
                                 .arg(Nom(nomFichier), RaisonEcriture(nomFichier, fichier)));
}

} // namespace dorvalex
