#pragma once
// One named time zone of the IANA time-zone database (the system's tzdata,
// read through QTimeZone), with the few conversions the program needs:
//
//   TZoneInfo ny("America/New_York");
//   ny.LocalToUTC(15.01.2024 07:00)    -> 15.01.2024 12:00   (EST, UTC-5)
//   ny.LocalToUTC(10.03.2024 02:30)    -> throws EInvalidLocalTime (spring gap)
//   ny.LocalToUTC(03.11.2024 01:30)    -> 03.11.2024 06:30   (twice on the clock: standard time counts)
//   ny.IsStandardTime(15.07.2024 12:00) -> false
//
// Standard ("winter") time is the smaller of the zone's offsets at 1 January
// and 1 July of the year: the database marks the Irish winter as a negative
// daylight saving, which would otherwise make Dublin keep summer time in
// January. A zone without daylight saving is on standard time all year.
//
// Date-times carry no zone: a local value is the wall clock of the zone.
// Instances are cheap and may be used from any thread; the database guards
// its own cache.

#include "core/DateTime.h"
#include "core/QuarnException.h"

#include <QString>
#include <QTimeZone>

// A zone name that the time-zone database does not know.
class ETimezoneException : public EQuarnException {
public:
    explicit ETimezoneException(QString message) : EQuarnException(std::move(message)) { }
};

// A local time that the zone skips (inside the spring gap).
class EInvalidLocalTime : public EQuarnException {
public:
    explicit EInvalidLocalTime(QString message) : EQuarnException(std::move(message)) { }
};

class TZoneInfo {
public:
    // Throws ETimezoneException for an empty or unknown name.
    explicit TZoneInfo(const QString& ianaName);

    const QString& Name() const { return m_name; }

    // Offset from UTC in seconds at a UTC instant.
    int OffsetAtUTC(TDateTime utc) const;
    // The UTC instant of a local wall-clock time; a local time that occurs
    // twice counts as standard time, one that never occurs throws
    // EInvalidLocalTime.
    TDateTime LocalToUTC(TDateTime local) const;
    TDateTime UTCToLocal(TDateTime utc) const;
    // Whether the zone keeps its standard time at the local wall-clock time;
    // false inside the spring gap (the clocks have gone forward already).
    bool IsStandardTime(TDateTime local) const;

private:
    int StandardOffset(int year) const;

    QString m_name;
    QTimeZone m_zone;
};
