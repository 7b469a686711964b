/*
 * Converts dates, durations and counts between tag text and the forms shown or computed with; text
 * that doesn't fit yields a fallback value rather than an error.
 */
#include "DatesPgn.h"

#include <QRegularExpression>

namespace dorvalex {

QString DateAffichee(const QString& datePgn)
{
    static const QRegularExpression kForme(QStringLiteral("\\A[0-9?]{4}\\.[0-9?]{2}\\.[0-9?]{2}\\z"));
    if (!kForme.match(datePgn).hasMatch())
        return datePgn;
    // The pattern fixes the widths, so the offsets hold: "2005.03.12" has its day at 8 and its
    // month at 5, giving "12/03/2005".
    return datePgn.mid(8, 2) + u'/' + datePgn.mid(5, 2) + u'/' + datePgn.left(4);
}

QString DatePgnDepuisLibelle(const QString& libelle)
{
    static const QRegularExpression kForme(QStringLiteral("\\A[0-9?]{2}/[0-9?]{2}/[0-9?]{4}\\z"));
    if (!kForme.match(libelle).hasMatch())
        return QStringLiteral("????.??.??");
    return libelle.mid(6, 4) + u'.' + libelle.mid(3, 2) + u'.' + libelle.left(2);
}

QString TexteDuree(qint64 millisecondes)
{
    // A negative time shows as zero and a part second is dropped: 725999 ms is 725 s, "00:12:05".
    const qint64 secondes = qMax<qint64>(0, millisecondes) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(secondes / 3600, 2, 10, QLatin1Char('0'))
        .arg(secondes / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(secondes % 60, 2, 10, QLatin1Char('0'));
}

bool LireDuree(const QString& texte, qint64& millisecondes)
{
    millisecondes = 0;
    // Six digits of hours at most keep the total far inside a qint64.
    static const QRegularExpression kForme(QStringLiteral("\\A([0-9]{1,6}):([0-5][0-9]):([0-5][0-9])\\z"));
    const QRegularExpressionMatch trouve = kForme.match(texte);
    if (!trouve.hasMatch())
        return false;
    const qint64 secondes = trouve.captured(1).toLongLong() * 3600 + trouve.captured(2).toLongLong() * 60
        + trouve.captured(3).toLongLong();
    millisecondes = secondes * 1000;
    return true;
}

int LireNbConseils(const QString& texte)
{
    bool ok = false;
    const int nombre = texte.toInt(&ok);
    // toInt clears ok for empty, non-numeric or overflowing text.
    return ok && nombre >= 0 ? nombre : 0;
}

} // namespace dorvalex
