/*
 * Converts between TDateTime, a double counting days from 30.12.1899 whose fraction gives the time
 * of day, and Qt's QDate, QTime and QDateTime, whole milliseconds and calendar parts. Every
 * decoding routine goes through Split, so values are rounded to the whole millisecond and a
 * negative value keeps a positive time of day. The Encode routines throw EQuarnConvertError where
 * their Try twins give false. Clock answers the current UTC time from a replaceable source, so
 * tests can fix it with SetFixed or SetSource and undo that with Reset.
 */
#include "core/DateTime.h"

#include "core/QuarnException.h"

#include <QTimeZone>

#include <cmath>

QDate DateTimeEpoch()
{
    static const QDate epoch(1899, 12, 30);
    return epoch;
}

namespace {
// Integer count for exact day and remainder arithmetic; the double products use
// DateTimeConst::MSecsPerDay.
constexpr qint64 kMSecsPerDay = 86400000;

// std::llround (half away from zero) without the library call, which every
// comparison of times pays: below 2^52 the whole part and the rest are both
// exact, so the rest alone decides, as it does for llround.
qint64 Runde(double x)
{
    if (!(std::fabs(x) < 4503599627370496.0))   // 2^52; infinities and NaN too
        return static_cast<qint64>(std::llround(x));
    // The cast truncates toward zero, so the rest keeps the sign of x: -2.5 gives ganz -2 and rest
    // -0.5, hence -3, as llround does.
    const auto ganz = static_cast<qint64>(x);
    const double rest = x - static_cast<double>(ganz);
    if (rest >= 0.5)
        return ganz + 1;
    if (rest <= -0.5)
        return ganz - 1;
    return ganz;
}

// Day number and milliseconds of the day (0 .. 86399999), rounded to the whole
// millisecond first. A negative value keeps its time of day positive, as the
// platform does: -1.25 is day -1 at 06:00, i.e. 29.12.1899 06:00.
void Split(TDateTime dt, qint64& day, qint64& msOfDay)
{
    double days = std::trunc(dt);
    double frac = std::fabs(dt - days);
    qint64 ms = Runde(frac * DateTimeConst::MSecsPerDay);
    day = static_cast<qint64>(days);
    // Rounding can reach a whole day, e.g. a fraction of 0.9999999999 gives 86400000 ms; the carry
    // moves the day away from zero, so -1.9999999999 becomes day -2 at 00:00.
    if (ms >= kMSecsPerDay) {
        ms -= kMSecsPerDay;
        day += dt < 0 ? -1 : 1;
    }
    msOfDay = ms;
}
}

qint64 DateTimeToMSecs(TDateTime dt)
{
    qint64 day = 0, ms = 0;
    Split(dt, day, ms);
    return day * kMSecsPerDay + ms;
}

qint64 DurationToMSecs(TDateTime span)
{
    return Runde(span * DateTimeConst::MSecsPerDay);
}

TDateTime MSecsToDateTime(qint64 msecs)
{
    // Integer division truncates toward zero, so a negative remainder is moved into the previous
    // day: -64800000 ms gives day -1 and 21600000 ms, returned as -1 - 0.25 = -1.25, the inverse
    // of Split.
    qint64 day = msecs / kMSecsPerDay;
    qint64 rest = msecs % kMSecsPerDay;
    if (rest < 0) {
        day -= 1;
        rest += kMSecsPerDay;
    }
    if (day < 0)
        return static_cast<double>(day) - static_cast<double>(rest) / DateTimeConst::MSecsPerDay;
    return static_cast<double>(day) + static_cast<double>(rest) / DateTimeConst::MSecsPerDay;
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result)
{
    // Years outside 1..9999 are refused even where QDate would accept them.
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        return false;
    // Days since the epoch: 1.1.1900 gives 2.
    result = static_cast<double>(DateTimeEpoch().daysTo(QDate(year, month, day)));
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime r = 0;
    if (!TryEncodeDate(year, month, day, r))
        throw EQuarnConvertError(QStringLiteral("Ungültiges Datum: %1.%2.%3").arg(day).arg(month).arg(year));
    return r;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& result)
{
    if (hour < 0 || hour >= 24 || min < 0 || min >= 60 || sec < 0 || sec >= 60 || msec < 0 || msec >= 1000)
        return false;
    // 12:00:00.000 gives 43200000 / 86400000 = 0.5.
    result = (hour * 3600000.0 + min * 60000.0 + sec * 1000.0 + msec) / DateTimeConst::MSecsPerDay;
    return true;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec)
{
    TDateTime r = 0;
    if (!TryEncodeTime(hour, min, sec, msec, r))
        throw EQuarnConvertError(QStringLiteral("Ungültige Uhrzeit: %1:%2:%3").arg(hour).arg(min).arg(sec));
    return r;
}

void DecodeDate(TDateTime dt, int& year, int& month, int& day)
{
    qint64 d = 0, ms = 0;
    Split(dt, d, ms);
    QDate q = DateTimeEpoch().addDays(d);
    year = q.year();
    month = q.month();
    day = q.day();
}

void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec)
{
    qint64 d = 0, ms = 0;
    Split(dt, d, ms);
    // Split keeps ms below one day, so hour stays within 0..23.
    hour = static_cast<int>(ms / 3600000);
    min = static_cast<int>((ms / 60000) % 60);
    sec = static_cast<int>((ms / 1000) % 60);
    msec = static_cast<int>(ms % 1000);
}

// The day number after rounding, truncated toward zero: DateOf(-1.25) is -1 and TimeOf(-1.25) is
// 0.25.
TDateTime DateOf(TDateTime dt)
{
    qint64 d = 0, ms = 0;
    Split(dt, d, ms);
    return static_cast<double>(d);
}

TDateTime TimeOf(TDateTime dt)
{
    qint64 d = 0, ms = 0;
    Split(dt, d, ms);
    return static_cast<double>(ms) / DateTimeConst::MSecsPerDay;
}

int DayOfTheMonth(TDateTime dt) { return ToQDate(dt).day(); }
int MonthOf(TDateTime dt) { return ToQDate(dt).month(); }
int YearOf(TDateTime dt) { return ToQDate(dt).year(); }

TDateTime StartOfTheMonth(TDateTime dt)
{
    const QDate d = ToQDate(dt);
    return FromQDate(QDate(d.year(), d.month(), 1));
}

TDateTime EndOfTheMonth(TDateTime dt)
{
    const QDate d = ToQDate(dt);
    return FromQDate(QDate(d.year(), d.month(), d.daysInMonth()));
}

QDate ToQDate(TDateTime dt)
{
    qint64 d = 0, ms = 0;
    Split(dt, d, ms);
    return DateTimeEpoch().addDays(d);
}

TDateTime FromQDate(const QDate& d)
{
    // An invalid date gives 0, which cannot be told apart from 30.12.1899.
    if (!d.isValid())
        return 0;
    return static_cast<double>(DateTimeEpoch().daysTo(d));
}

QTime ToQTime(TDateTime dt)
{
    qint64 d = 0, ms = 0;
    Split(dt, d, ms);
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
}

TDateTime FromQTime(const QTime& t)
{
    if (!t.isValid())
        return 0;
    return t.msecsSinceStartOfDay() / DateTimeConst::MSecsPerDay;
}

QDateTime ToQDateTime(TDateTime dt)
{
    // The parts are labelled UTC as they are; no time-zone conversion takes place.
    return QDateTime(ToQDate(dt), ToQTime(dt), Qt::UTC);
}

TDateTime FromQDateTime(const QDateTime& dt)
{
    if (!dt.isValid())
        return 0;
    TDateTime d = FromQDate(dt.date());
    TDateTime t = FromQTime(dt.time());
    // For days before the epoch the time is subtracted to match Split: 29.12.1899 06:00 gives -1 -
    // 0.25 = -1.25.
    return d >= 0 ? d + t : d - t;
}

namespace Clock {
namespace {
std::function<TDateTime()>& Source()
{
    static std::function<TDateTime()> source;
    return source;
}
}

TDateTime NowUTC()
{
    // A source set by SetFixed or SetSource takes precedence over the system clock until Reset
    // clears it.
    if (Source())
        return Source()();
    return FromQDateTime(QDateTime::currentDateTimeUtc());
}

// Now answers UTC as well; no local time is used anywhere here.
TDateTime Now() { return NowUTC(); }

TDateTime Date() { return DateOf(Now()); }

void SetFixed(TDateTime now)
{
    // The instant is captured by value, so every later call returns that same time.
    Source() = [now] { return now; };
}

void SetSource(std::function<TDateTime()> source) { Source() = std::move(source); }

void Reset() { Source() = nullptr; }
}
