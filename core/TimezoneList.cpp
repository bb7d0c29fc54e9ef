/*
 * Works out zone offsets from TZoneInfo and caches each answer by zone name and exact date value
 * under FMutex. The mutex is released while the zone is consulted, so two threads may compute the
 * same key and both store the same value.
 */
#include "core/TimezoneList.h"

#include "core/FormatSettings.h"
#include "core/Hilfsfunktionen.h"
#include "core/ZoneInfo.h"

#include <QCoreApplication>
#include <QThread>

QString TMyTimezone::GetPeriod() const
{
    return FormatDateTime(QStringLiteral("dd.mm.yy"), fStart) + QStringLiteral(" - ")
        + FormatDateTime(QStringLiteral("dd.mm.yy"), fEnde);
}

double TTimezoneList::GetUTCDiff(const QString& aTZ, TDateTime aDate) const
{
    if (aTZ.isEmpty())
        return UnknownUTCDiff;
    const std::pair<QString, double> key{aTZ, aDate};
    {
        const QMutexLocker lock(&FMutex);
        const auto it = FOffsets.constFind(key);
        if (it != FOffsets.constEnd())
            return *it;
    }
    const TZoneInfo zone(aTZ);   // an unknown name goes to the caller, and is not kept
    double result = UnknownUTCDiff;
    try {
        // The local time minus its UTC reading is a fraction of a day; for Asia/Kolkata that is
        // about 0.229 day, which gives 5.5 hours.
        result = RoundKaufm((aDate - zone.LocalToUTC(aDate)) * DateTimeConst::HoursPerDay);
    } catch (const EInvalidLocalTime&) {
    }
    const QMutexLocker lock(&FMutex);
    FOffsets.insert(key, result);
    return result;
}

double TTimezoneList::GetUTCWinter(const QString& aTZ, int ajahr) const
{
    return GetUTCDiff(aTZ, EncodeDate(ajahr, 1, 1));
}

double TTimezoneList::GetUTCSommer(const QString& aTZ, int ajahr) const
{
    return GetUTCDiff(aTZ, EncodeDate(ajahr, 6, 1));
}

bool TTimezoneList::isWinter(const QString& aTZ, TDateTime d) const
{
    if (aTZ.isEmpty())
        return false;
    // Not cached: each call builds the zone anew, and an unknown name throws from the TZoneInfo
    // constructor.
    return TZoneInfo(aTZ).IsStandardTime(d);
}

QString TTimezoneList::GetPeriode(const QString& aTZ, TDateTime d) const
{
    return QString();
}

TTimezoneList& TimezoneList()
{
    // The lambda runs only once, so the move to the interface thread happens only on the first
    // call.
    static TTimezoneList& list = []() -> TTimezoneList& {
        static TTimezoneList l;
        // Views bind to it on the user-interface thread, whoever asked first.
        if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread())
            l.moveToThread(QCoreApplication::instance()->thread());
        return l;
    }();
    return list;
}
