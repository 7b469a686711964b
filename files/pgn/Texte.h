#pragma once

#include <QString>

namespace dorvalex {

// Text with every occurrence of ancien replaced by nouveau, letter case counting.
// An empty ancien replaces nothing.
QString RemplacerTout(const QString& texte, const QString& ancien, const QString& nouveau);
// The same, ignoring letter case.
QString RemplacerToutSansCasse(const QString& texte, const QString& ancien, const QString& nouveau);
// The last n characters of texte (all of it when shorter, nothing for n <= 0).
QString Droite(const QString& texte, int n);

} // namespace dorvalex
