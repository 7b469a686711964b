/*
 * Replaces substrings and takes a string's tail, on copies that leave the caller's text unchanged;
 * both replacing functions share one helper and differ only in case sensitivity.
 */
#include "Texte.h"

namespace dorvalex {

namespace {

QString Remplacer(
    const QString& texte, const QString& ancien, const QString& nouveau, Qt::CaseSensitivity casse)
{
    // QString would insert nouveau between every two characters for an empty ancien.
    if (ancien.isEmpty())
        return texte;
    // QString::replace edits in place, so it works on a copy.
    QString resultat = texte;
    return resultat.replace(ancien, nouveau, casse);
}

} // namespace

QString RemplacerTout(const QString& texte, const QString& ancien, const QString& nouveau)
{
    return Remplacer(texte, ancien, nouveau, Qt::CaseSensitive);
}

QString RemplacerToutSansCasse(const QString& texte, const QString& ancien, const QString& nouveau)
{
    return Remplacer(texte, ancien, nouveau, Qt::CaseInsensitive);
}

QString Droite(const QString& texte, int n)
{
    // QString::right would return the whole text for a negative n, hence the test.
    return n <= 0 ? QString() : texte.right(n);
}

} // namespace dorvalex
