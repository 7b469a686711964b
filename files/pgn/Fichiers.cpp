#include "Fichiers.h"

#include "ErreurFichier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <new>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif
#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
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

QString PasOrdinaire()
{
    return QStringLiteral("ce n'est pas un fichier ordinaire (un périphérique, un tube ?)");
}

QString TropGrand(const QString& nomFichier)
{
    return QStringLiteral("Impossible de lire le fichier « %1 » : il est trop grand (plus de %2 Mo).")
        .arg(Nom(nomFichier))
        .arg(kTailleMaxFichier / (1024 * 1024));
}

bool Synchroniser(QFileDevice& fichier)
{
#ifdef Q_OS_UNIX
    return fichier.flush() && ::fsync(fichier.handle()) == 0;
#else
    return fichier.flush();
#endif
}

// Writes the new content over the file itself, for a folder where no temporary file can be
// made. The old content is first copied to the temporary folder, so that a full disk or a
// kill during the write loses nothing: a failed write puts the old content back, and when
// even that fails, the message says where the copy is. The copy goes once the file is whole.
void EcrireSurPlace(const QString& nomFichier, const QByteArray& contenu)
{
    const QString echec = QStringLiteral("Impossible d'écrire le fichier « %1 » : ").arg(Nom(nomFichier));
    const QByteArray ancien = LireOctetsFichier(nomFichier);
    QTemporaryFile copie(QDir::tempPath() + QStringLiteral("/dorvalex-copie-")
        + QFileInfo(nomFichier).fileName() + QStringLiteral("-XXXXXX"));
    copie.setAutoRemove(false);
    if (!copie.open() || copie.write(ancien) != ancien.size() || !Synchroniser(copie)) {
        copie.remove();
        throw TErreurFichier(echec
            + QStringLiteral("son dossier n'accepte pas de fichier temporaire et aucune copie de sécurité "
                             "n'a pu être faite dans « %1 » ; le fichier est inchangé.")
                  .arg(Nom(QDir::tempPath())));
    }
    copie.close();
    QFile fichier(nomFichier);
    // Written from its start and then cut to the new length: the old blocks are reused, so a
    // file that does not grow needs no new room on the disk.
    auto ecrire = [&fichier](const QByteArray& octets) {
        return fichier.seek(0) && fichier.write(octets) == octets.size() && fichier.resize(octets.size())
            && Synchroniser(fichier);
    };
    // Unbuffered: after a failed write no bytes may wait in a buffer to spoil putting back.
    if (fichier.open(QIODevice::ReadWrite | QIODevice::Unbuffered) && ecrire(contenu)) {
        copie.remove();
        return;
    }
    const bool retabli = fichier.isOpen() && ecrire(ancien);
    if (retabli)
        copie.remove();
    throw TErreurFichier(echec
        + (retabli ? QStringLiteral("erreur d'écriture (disque plein ?) ; l'ancien contenu a été rétabli.")
                   : QStringLiteral("erreur d'écriture (disque plein ?) ; une copie de l'ancien contenu est "
                                    "gardée dans « %1 ».")
                         .arg(Nom(copie.fileName()))));
}

} // namespace

QByteArray LireOctetsFichier(const QString& nomFichier)
{
    QFile fichier;
    const QString raison = OuvrirEnLecture(fichier, nomFichier);
    if (!raison.isEmpty())
        throw TErreurFichier(
            QStringLiteral("Impossible de lire le fichier « %1 » : %2.").arg(Nom(nomFichier), raison));
    const qint64 taille = fichier.size();
    if (taille > kTailleMaxFichier)
        throw TErreurFichier(TropGrand(nomFichier));
    try {
        // One read of the size the file had when it was opened, then what it grew by since,
        // in bounded parts: a file that keeps growing is refused, not followed without end.
        QByteArray octets = TamponPour(taille);
        qint64 lus = fichier.read(octets.data(), octets.size());
        if (lus >= 0)
            octets.resize(static_cast<qsizetype>(lus));
        constexpr qint64 kPartie = 16 * 1024 * 1024;
        while (lus >= 0 && !fichier.atEnd()) {
            if (octets.size() > kTailleMaxFichier)
                throw TErreurFichier(TropGrand(nomFichier));
            const QByteArray suite = fichier.read(kPartie);
            if (suite.isEmpty())
                break;
            octets += suite;
        }
        if (lus < 0 || fichier.error() != QFileDevice::NoError)
            throw TErreurFichier(QStringLiteral("Impossible de lire le fichier « %1 » : erreur de lecture.")
                                     .arg(Nom(nomFichier)));
        if (octets.size() > kTailleMaxFichier)
            throw TErreurFichier(TropGrand(nomFichier));
        return octets;
    } catch (const std::bad_alloc&) {
        throw TErreurFichier(MemoireInsuffisante(nomFichier));
    }
}

QString OuvrirEnLecture(QFile& fichier, const QString& nomFichier)
{
    const QFileInfo info(nomFichier);
    if (!info.exists())
        return RaisonLecture(nomFichier);
    if (info.isDir())
        return QStringLiteral("c'est un dossier");
#ifdef Q_OS_UNIX
    // Opened without waiting, then looked at: a pipe or a device named here must neither
    // keep the program waiting for a writer nor be read without end.
    const QByteArray chemin = QFile::encodeName(nomFichier);
    const int fd = ::open(chemin.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno == EACCES ? QStringLiteral("accès refusé") : QStringLiteral("erreur de lecture");
    struct stat etat
    { };
    if (::fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode)) {
        ::close(fd);
        return PasOrdinaire();
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!fichier.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return QStringLiteral("erreur de lecture");
    }
#else
    if (!info.isFile())
        return PasOrdinaire();
    fichier.setFileName(nomFichier);
    if (!fichier.open(QIODevice::ReadOnly))
        return RaisonLecture(nomFichier);
#endif
    return {};
}

QString MemoireInsuffisante(const QString& nomFichier)
{
    return QStringLiteral("Impossible de lire le fichier « %1 » : la mémoire ne suffit pas pour le contenir.")
        .arg(Nom(nomFichier));
}

bool MemeFichier(const QString& a, const QString& b)
{
#ifdef Q_OS_UNIX
    struct stat etatA
    { };
    struct stat etatB
    { };
    return ::stat(QFile::encodeName(a).constData(), &etatA) == 0
        && ::stat(QFile::encodeName(b).constData(), &etatB) == 0 && etatA.st_dev == etatB.st_dev
        && etatA.st_ino == etatB.st_ino;
#else
    const QString canoniqueA = QFileInfo(a).canonicalFilePath();
    return !canoniqueA.isEmpty() && canoniqueA == QFileInfo(b).canonicalFilePath();
#endif
}

void RemplacerFichier(const QString& nomFichier, const QByteArray& contenu)
{
    // Only a regular file may be replaced: a device, a pipe or a socket named here would
    // otherwise give way to a plain file holding the bytes.
    const QFileInfo info(nomFichier);
    if (info.exists() && !info.isDir() && !info.isFile())
        throw TErreurFichier(QStringLiteral("Impossible d'écrire le fichier « %1 » : %2.")
                                 .arg(Nom(nomFichier), PasOrdinaire()));
    if (info.isSymLink() && !info.exists())
        throw TErreurFichier(QStringLiteral(
            "Impossible d'écrire le fichier « %1 » : c'est un lien vers « %2 », qui n'existe pas.")
                                 .arg(Nom(nomFichier), Nom(info.symLinkTarget())));
    QSaveFile fichier(nomFichier);
    // The bytes wait in the file's buffer: a full disk shows when they are flushed, and
    // commit() would take the place of the old file even so, hence flush() first.
    if (!info.isDir() && fichier.open(QIODevice::WriteOnly)) {
        if (fichier.write(contenu) == contenu.size() && fichier.flush() && fichier.commit())
            return;
    } else if (info.isFile() && info.isWritable() && !QFileInfo(info.absolutePath()).isWritable()) {
        // A writable file in a folder the user cannot write to: no temporary file beside it.
        EcrireSurPlace(nomFichier, contenu);
        return;
    }
    throw TErreurFichier(QStringLiteral("Impossible d'écrire le fichier « %1 » : %2.")
                             .arg(Nom(nomFichier), RaisonEcriture(nomFichier, fichier)));
}

} // namespace dorvalex
