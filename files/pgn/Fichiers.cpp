#include "Fichiers.h"

#include "ErreurFichier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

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

// A buffer for a whole file. On Linux a large one asks for huge pages: a 100 MB database
// otherwise costs 25,000 page faults on first touch, more than reading and splitting it.
QByteArray TamponPour(qint64 taille)
{
    QByteArray tampon(static_cast<qsizetype>(taille), Qt::Uninitialized);
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    constexpr quintptr kGrandePage = 2 * 1024 * 1024;
    if (taille >= static_cast<qint64>(4 * kGrandePage)) {
        const auto debut = (reinterpret_cast<quintptr>(tampon.data()) + kGrandePage - 1) & ~(kGrandePage - 1);
        const auto fin = (reinterpret_cast<quintptr>(tampon.data()) + static_cast<quintptr>(taille))
            & ~(kGrandePage - 1);
        // The rounded address back to a pointer: what madvise takes.
        if (fin > debut)
            // NOLINTNEXTLINE(performance-no-int-to-ptr)
            madvise(reinterpret_cast<void*>(debut), fin - debut, MADV_HUGEPAGE);
    }
#endif
    return tampon;
}

} // namespace

QByteArray LireOctetsFichier(const QString& nomFichier)
{
    QFile fichier(nomFichier);
    if (QFileInfo(nomFichier).isDir() || !fichier.open(QIODevice::ReadOnly))
        throw TErreurFichier(QStringLiteral("Impossible de lire le fichier « %1 » : %2.")
                                 .arg(Nom(nomFichier), RaisonLecture(nomFichier)));
    // A regular file's size is known: one read into one buffer, then whatever it grew by.
    // A pipe has no size: it is read to its end.
    QByteArray octets;
    qint64 lus = 0;
    if (fichier.isSequential()) {
        octets = fichier.readAll();
    } else {
        octets = TamponPour(fichier.size());
        lus = fichier.read(octets.data(), octets.size());
        if (lus >= 0)
            octets.resize(static_cast<qsizetype>(lus));
        if (lus >= 0 && !fichier.atEnd())
            octets += fichier.readAll();
    }
    if (lus < 0 || fichier.error() != QFileDevice::NoError)
        throw TErreurFichier(
            QStringLiteral("Impossible de lire le fichier « %1 » : erreur de lecture.").arg(Nom(nomFichier)));
    return octets;
}

void RemplacerFichier(const QString& nomFichier, const QByteArray& contenu)
{
    // Only a regular file may be replaced: a device, a pipe or a socket named here would
    // otherwise give way to a plain file holding the bytes.
    const QFileInfo info(nomFichier);
    if (info.exists() && !info.isDir() && !info.isFile())
        throw TErreurFichier(
            QStringLiteral("Impossible d'écrire le fichier « %1 » : ce n'est pas un fichier ordinaire.")
                .arg(Nom(nomFichier)));
    QSaveFile fichier(nomFichier);
    // The bytes wait in the file's buffer: a full disk shows when they are flushed, and
    // commit() would take the place of the old file even so, hence flush() first.
    // A writable file in a folder the user cannot write to is written in place: no
    // temporary file can be made beside it there.
    fichier.setDirectWriteFallback(true);
    const bool ecrit = !QFileInfo(nomFichier).isDir() && fichier.open(QIODevice::WriteOnly)
        && fichier.write(contenu) == contenu.size() && fichier.flush() && fichier.commit();
    if (!ecrit)
        throw TErreurFichier(QStringLiteral("Impossible d'écrire le fichier « %1 » : %2.")
                                 .arg(Nom(nomFichier), RaisonEcriture(nomFichier, fichier)));
}

} // namespace dorvalex
