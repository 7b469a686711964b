#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace dorvalex {

// The largest file read: its bytes stay in memory beside the games cut out of them.
constexpr qint64 kTailleMaxFichier = qint64(1024) * 1024 * 1024;

// Reads a whole regular file of at most kTailleMaxFichier bytes; throws TErreurFichier with
// a French message when it cannot (no such file, a folder, a device or a pipe, too large,
// not enough memory).
QByteArray LireOctetsFichier(const QString& nomFichier);

// Opens a regular file for reading, never waiting on a pipe or a device. Returns an empty
// string, or the French reason why not ("ce n'est pas un fichier ordinaire...").
QString OuvrirEnLecture(QFile& fichier, const QString& nomFichier);

// The message for a file whose content does not fit in memory.
QString MemoireInsuffisante(const QString& nomFichier);

// True when both names lead to one file (through a link, or a second hard link).
bool MemeFichier(const QString& a, const QString& b);

// Replaces a file's content atomically: the bytes go to a temporary file beside it, which
// then takes the file's place, so a failed or interrupted write leaves the old file whole.
// In a folder where no temporary file can be made, a writable file is written in place once
// a copy of its old content is safe in the temporary folder. Anything but a regular file (a
// device, a pipe, a link to nothing) is refused, never replaced. Throws TErreurFichier with a
// French message when it cannot.
void RemplacerFichier(const QString& nomFichier, const QByteArray& contenu);

} // namespace dorvalex
