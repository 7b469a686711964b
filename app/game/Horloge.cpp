/*
 * Adds up the time each side has spent, and turns durations and clocks into label text and
 * low-time alerts. The caller supplies the current time, and FDernierTop marks the moment up to
 * which time has been charged.
 */
#include "Horloge.h"

#include "Pendule.h"

#include <algorithm>

namespace dorvalex {

void THorloge::Reinitialiser(qint64 maintenant)
{
    FTempsBlancs = 0;
    FTempsNoirs = 0;
    FDernierTop = maintenant;
}

void THorloge::Top(qint64 maintenant, bool blancsAuTrait)
{
    // A time earlier than the last tick charges nothing rather than taking time back.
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
    // Whole seconds, rounded down: 3,725,999 ms gives 3725 s, shown as "01:02:05".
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

QString FormaterTempsRestant(qint64 millisecondes)
{
    const qint64 ms = qMax<qint64>(0, millisecondes);
    const qint64 secondes = ms / 1000;
    if (secondes >= 3600)
        return QStringLiteral("%1:%2:%3")
            .arg(secondes / 3600)
            .arg((secondes / 60) % 60, 2, 10, QLatin1Char('0'))
            .arg(secondes % 60, 2, 10, QLatin1Char('0'));
    QString texte = QStringLiteral("%1:%2").arg(secondes / 60).arg(secondes % 60, 2, 10, QLatin1Char('0'));
    // Tenths are cut, not rounded: 9,480 ms gives "0:09.4".
    if (ms < 10'000)
        texte += u'.' + QString::number((ms % 1000) / 100);
    return texte;
}

TAlerteTemps AlerteTemps(qint64 restantMs, qint64 tempsDepartMs)
{
    if (restantMs < 10'000)
        return TAlerteTemps::Critique;
    // A five-minute start warns under 30 s; one minute would give 6 s, raised to 20 s, and an hour
    // 360 s, lowered to 60 s.
    const qint64 seuil = std::clamp<qint64>(tempsDepartMs / 10, 20'000, 60'000);
    return restantMs < seuil ? TAlerteTemps::Basse : TAlerteTemps::Aucune;
}

QString TexteHorloge(const TPendule& pendule, bool blancs)
{
    return pendule.CompteARebours(blancs) ? FormaterTempsRestant(pendule.Temps(blancs))
                                          : FormaterDuree(pendule.Temps(blancs));
}

TAlerteTemps AlerteHorloge(const TPendule& pendule, bool blancs)
{
    // Must come first: the starting time read below is that of the first period of a side that
    // counts down.
    if (!pendule.CompteARebours(blancs))
        return TAlerteTemps::Aucune;
    return AlerteTemps(pendule.Temps(blancs), pendule.Cadence().Cote(blancs).Periodes.front().TempsMs);
}

} // namespace dorvalex
