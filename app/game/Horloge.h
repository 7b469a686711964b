#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

namespace dorvalex {

// The time each side has spent on its moves. Counted, not limited: each tick charges the time
// since the previous tick to the side to move, so a late or missed tick loses nothing.
// Times are milliseconds of a monotonic clock.
class THorloge
{
public:
    void Reinitialiser(qint64 maintenant);
    // Charges maintenant - DernierTop to White or Black.
    void Top(qint64 maintenant, bool blancsAuTrait);

    qint64 TempsBlancs() const { return FTempsBlancs; }
    qint64 TempsNoirs() const { return FTempsNoirs; }
    qint64 TempsTotal() const { return FTempsBlancs + FTempsNoirs; }
    // The clock goes on from now (after a stop or a load): time before now is not charged.
    void Reprendre(qint64 maintenant) { FDernierTop = maintenant; }
    // A loaded game brings its own times.
    void SetTemps(qint64 blancs, qint64 noirs);

private:
    qint64 FTempsBlancs = 0;
    qint64 FTempsNoirs = 0;
    qint64 FDernierTop = 0;
};

// "hh:mm:ss"; hours go on past 24.
QString FormaterDuree(qint64 millisecondes);
// "dd/mm/yyyy".
QString FormaterDate(const QDate& date);

} // namespace dorvalex
