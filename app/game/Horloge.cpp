#include "Horloge.h"

namespace dorvalex {

void THorloge::Reinitialiser(qint64 maintenant)
{
    FTempsBlancs = 0;
    FTempsNoirs = 0;
    FDernierTop = maintenant;
}

void THorloge::Top(qint64 maintenant, bool blancsAuTrait)
{
    const qint64 ecart = qMax<qint64>(0, maintenant - FDernierTop);
    (blancsAuTrait ? FTempsBlancs : FTempsNoirs) += ecart;
    FDernierTop = maintenant;
}

void THorloge::SetTemps(qint64 blancs, qint64 noirs)
{
    FTempsBlancs = blancs;
    FTempsNoirs = noirs;
}

QString FormaterDuree(qint64 millisecondes)
{
    const qint64 secondes = qMax<qint64>(0, millisecondes) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(secondes / 3600, 2, 10, QLatin1Char('0'))
        .arg((secondes / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(secondes % 60, 2, 10, QLatin1Char('0'));
}

QString FormaterDate(const QDate& date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace dorvalex
