#pragma once

#include <QByteArray>
#include <QString>

namespace dorvalex {

// Reads a whole file; throws TErreurFichier with a French message when it cannot.
QByteArray LireOctetsFichier(const QString& nomFichier);

// Replaces a file's content atomically: the bytes go to a temporary file beside it, which
// then takes the file's place, so a failed or interrupted write leaves the old file whole.
// In a folder where no temporary file can be made, a writable file is written in place.
// Anything but a regular file (a device, a pipe) is refused, never replaced. Throws
// TErreurFichier with a French message when it cannot.
void RemplacerFichier(const QString& nomFichier, const QByteArray& contenu);

} // namespace dorvalex
