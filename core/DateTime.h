#pragma once
// Date-time values of the program: a double counting days from 30.12.1899,
// the time of day as the fraction. All logbook times are UTC.
//
//   0.0        30.12.1899 00:00
//   2.0        01.01.1900 00:00
//   45292.75   01.01.2024 18:00
//
// Decoding rounds to the whole millisecond first, so 08:10 to 09:50 taken as
// end - start (0.069444444437...) decodes as 01:40:00.000, not 01:39:59.999.

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <functional>

using TDateTime = double;

namespace DateTimeConst {
constexpr double MSecsPerDay = 86400000.0;
constexpr double SecsPerDay = 86400.0;
constexpr double MinsPerDay = 1440.0;
constexpr double HoursPerDay = 24.0;
constexpr double OneMinute = 1.0 / 1440.0;
constexpr double OneSecond = 1.0 / 86400.0;
}

// The epoch as a QDate (30.12.1899).
QDate DateTimeEpoch();

// Whole milliseconds since the epoch, rounded half away from zero; negative
// values follow the platform's rule: the day part counts back, the time part
// still counts forward (-1.25 is 29.12.1899 06:00).
qint64 DateTimeToMSecs(TDateTime dt);
TDateTime MSecsToDateTime(qint64 msecs);
// A span (end - start) or any value read on the plain number line: days times
// the milliseconds of a day, rounded half away from zero, sign kept
// (-0.5 is -43200000). Durations and comparisons of date-times use this, so
// that a block time of 08:10 to 09:50 is 6000000 ms and values that differ
// only in binary noise compare equal.
qint64 DurationToMSecs(TDateTime span);

TDateTime EncodeDate(int year, int month, int day);   // throws EQuarnConvertError when invalid
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
TDateTime EncodeTime(int hour, int min, int sec, int msec);   // throws when out of range
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& result);
void DecodeDate(TDateTime dt, int& year, int& month, int& day);
void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec);

TDateTime DateOf(TDateTime dt);   // the day, time of day cut off
TDateTime TimeOf(TDateTime dt);   // the time of day alone
int DayOfTheMonth(TDateTime dt);
int MonthOf(TDateTime dt);
int YearOf(TDateTime dt);
// The first and the last day of dt's month (no time of day): 15.02.2024 14:00
// gives 01.02.2024 and 29.02.2024.
TDateTime StartOfTheMonth(TDateTime dt);
TDateTime EndOfTheMonth(TDateTime dt);

QDate ToQDate(TDateTime dt);
TDateTime FromQDate(const QDate& d);
QTime ToQTime(TDateTime dt);
TDateTime FromQTime(const QTime& t);
// The value read as a UTC date-time (values carry no zone of their own).
QDateTime ToQDateTime(TDateTime dt);
// The wall-clock fields of the QDateTime, whatever its zone.
TDateTime FromQDateTime(const QDateTime& dt);

// "Now" and "today" of the whole program. The clock gives UTC; tests may set
// a fixed value or function of their own.
namespace Clock {
TDateTime NowUTC();
TDateTime Now();    // the program's "now" (UTC; nothing relies on the machine's zone)
TDateTime Date();   // today, the day part of Now()
void SetFixed(TDateTime now);
void SetSource(std::function<TDateTime()> source);
void Reset();
}
