#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

namespace dorvalex {

class TPendule;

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

// A countdown clock's time left: "m:ss" under an hour, "h:mm:ss" from an hour on, and with
// tenths under ten seconds ("0:09.4"). Rounded down, as a clock shows it: "0:00.0" is the
// moment the flag falls.
QString FormaterTempsRestant(qint64 millisecondes);

// How low a countdown clock runs. Basse from a tenth of the side's starting time on, but never
// above a minute nor under twenty seconds; Critique under ten seconds, when tenths show.
enum class TAlerteTemps
{
    Aucune,
    Basse,
    Critique
};
TAlerteTemps AlerteTemps(qint64 restantMs, qint64 tempsDepartMs);

// One side of the clocks as its label shows it: the time left ("4:58") for a side that counts
// down, the time spent ("00:04:58", FormaterDuree) for a side without limit.
QString TexteHorloge(const TPendule& pendule, bool blancs);
TAlerteTemps AlerteHorloge(const TPendule& pendule, bool blancs);

} // namespace dorvalex
