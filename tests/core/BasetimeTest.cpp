/*
 * Checks the TDateTime helpers and TBasetime, a start and end pair held in UTC. It covers
 * conversion between UTC and local time around the spring and autumn clock changes, counting in
 * whole units without losing one to floating-point error, the tolerance of SameTime, how a whole
 * local day is recognised and rebuilt, and the rules that place an end relative to its start.
 * TDateTime is a day count with the time of day as its fraction, so At adds a date and a time, and
 * Show compares values as text. The rows assume local time one hour ahead of UTC in winter and two
 * in summer, switching on the last Sunday of March and of October.
 */
#include "core/Basetime.h"

#include "core/FormatSettings.h"
#include "core/GanzerTag.h"

#include <gtest/gtest.h>

namespace {

// Date part plus day fraction. For example, At(2020, 3, 5, 9, 50) is EncodeDate(2020, 3, 5) plus
// 590/1440.
TDateTime At(int y, int mo, int d, int h = 0, int mi = 0)
{
    return EncodeDate(y, mo, d) + EncodeTime(h, mi, 0, 0);
}

// A time of day alone, with date part 0, for the setters that take only a time and keep the date
// they already hold.
TDateTime Hm(int h, int mi)
{
    return EncodeTime(h, mi, 0, 0);
}

// Compared as text to the millisecond: readable on failure and blind to binary noise.
std::string Show(TDateTime v)
{
    // In this pattern mm is the month and nn the minute. Going to the millisecond means two values
    // that differ only by rounding noise still print alike.
    return FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn:ss.zzz"), v).toStdString();
}

}   // namespace

// Trace: 09:50 − 08:10 is 100 minutes, which is 6,000,000 ms, and reversing the operands keeps the
// minus sign. −0.5 day is −43,200,000 ms. The last two lines show the result is rounded to the
// nearest millisecond: 0.4 ms gives 0 and 0.6 ms gives 1.
TEST(DateTimeDuration, SpansCountInWholeMillisecondsWithTheirSign)
{
    EXPECT_EQ(DurationToMSecs(At(2020, 3, 5, 9, 50) - At(2020, 3, 5, 8, 10)), 6000000);
    EXPECT_EQ(DurationToMSecs(At(2020, 3, 5, 8, 10) - At(2020, 3, 5, 9, 50)), -6000000);
    EXPECT_EQ(DurationToMSecs(-0.5), -43200000);
    EXPECT_EQ(DurationToMSecs(1.5), 129600000);
    EXPECT_EQ(DurationToMSecs(0.4 / 86400000), 0);
    EXPECT_EQ(DurationToMSecs(0.6 / 86400000), 1);
}

// ---- conversions and small helpers -----------------------------------------------

TEST(Basetime, UTCAndLocalTimeAroundTheSwitches)
{
    // One conversion case: a label for the failure output and the same instant in UTC and in local
    // time.
    struct Row {
        const char* what;
        TDateTime utc, local;
    } toLocal[] = {
        {"winter", At(2020, 1, 15, 12, 0), At(2020, 1, 15, 13, 0)},
        {"summer", At(2020, 7, 15, 12, 0), At(2020, 7, 15, 14, 0)},
        {"evening before spring switch", At(2020, 3, 28, 23, 30), At(2020, 3, 29, 0, 30)},
        {"spring switch day 00:30 UTC", At(2020, 3, 29, 0, 30), At(2020, 3, 29, 2, 30)},
        {"autumn switch day 00:30 UTC", At(2020, 10, 25, 0, 30), At(2020, 10, 25, 2, 30)},
        {"autumn switch day 01:00 UTC", At(2020, 10, 25, 1, 0), At(2020, 10, 25, 2, 0)},
        {"new year", At(2020, 12, 31, 23, 30), At(2021, 1, 1, 0, 30)},
    };
    // The autumn rows show the switch at 01:00 UTC: 00:30 UTC is still summer time (+2, local
    // 02:30) and 01:00 UTC is already winter time (+1, local 02:00). The last row crosses into the
    // next year.
    for (const Row& r : toLocal)
        EXPECT_EQ(Show(UTCToLT(r.utc)), Show(r.local)) << r.what;

    // In the spring gap, local 02:00 and local 03:00 both give 01:00 UTC. In autumn, the repeated
    // local 02:30 is read as summer time, so it gives 00:30 UTC.
    const Row toUtc[] = {
        // Local 00:00 to 02:00 of the spring switch day is still winter time.
        {"spring switch day local 00:00", At(2020, 3, 28, 23, 0), At(2020, 3, 29, 0, 0)},
        {"spring switch day local 00:30", At(2020, 3, 28, 23, 30), At(2020, 3, 29, 0, 30)},
        {"spring switch day local 01:30", At(2020, 3, 29, 0, 30), At(2020, 3, 29, 1, 30)},
        {"spring switch day local 02:00", At(2020, 3, 29, 1, 0), At(2020, 3, 29, 2, 0)},
        {"spring switch day local 03:00", At(2020, 3, 29, 1, 0), At(2020, 3, 29, 3, 0)},
        {"spring switch day local 23:59", At(2020, 3, 29, 21, 59), At(2020, 3, 29, 23, 59)},
        // On the autumn day local 02:00 to 03:00 comes twice: the first one.
        {"autumn switch day local 00:00", At(2020, 10, 24, 22, 0), At(2020, 10, 25, 0, 0)},
        {"autumn switch day local 01:30", At(2020, 10, 24, 23, 30), At(2020, 10, 25, 1, 30)},
        {"autumn switch day local 02:30", At(2020, 10, 25, 0, 30), At(2020, 10, 25, 2, 30)},
        {"autumn switch day local 03:00", At(2020, 10, 25, 2, 0), At(2020, 10, 25, 3, 0)},
        {"autumn switch day local 23:59", At(2020, 10, 25, 22, 59), At(2020, 10, 25, 23, 59)},
        {"winter", At(2020, 1, 15, 11, 0), At(2020, 1, 15, 12, 0)},
        {"summer", At(2020, 7, 15, 10, 0), At(2020, 7, 15, 12, 0)},
        {"local midnight", At(2020, 7, 14, 22, 0), At(2020, 7, 15, 0, 0)},
    };
    for (const Row& r : toUtc)
        EXPECT_EQ(Show(LTToUTC(r.local)), Show(r.utc)) << r.what;
}

// HoursBetween truncates toward zero: 23 h 59 min gives 23, and reversed gives −23. TimeToMin
// drops seconds (09:50:59 gives 590), yet a 100-minute difference computed in floating point must
// not come out as 99.
TEST(Basetime, HoursBetweenAndTimeToMinCountWholeUnits)
{
    EXPECT_EQ(HoursBetween(At(2020, 3, 5, 8, 0), At(2020, 3, 6, 7, 59)), 23);
    EXPECT_EQ(HoursBetween(At(2020, 3, 6, 7, 59), At(2020, 3, 5, 8, 0)), -23);
    EXPECT_EQ(HoursBetween(At(2020, 3, 5, 7, 50), At(2020, 3, 5, 9, 50)), 2);   // not 1 from binary noise
    EXPECT_EQ(HoursBetween(At(2020, 3, 5, 8, 0), At(2020, 3, 5, 8, 0)), 0);

    EXPECT_EQ(TimeToMin(At(2020, 3, 5, 9, 50)), 590);
    EXPECT_EQ(TimeToMin(At(2020, 3, 5) + EncodeTime(9, 50, 59, 0)), 590);
    EXPECT_EQ(TimeToMin(At(2020, 3, 5, 9, 50) - At(2020, 3, 5, 8, 10)), 100);   // not 99
    EXPECT_EQ(TimeToMin(At(2020, 3, 5)), 0);
}

// The limit lies between 0.00099 day (about 85.5 s) and 0.001 day (86.4 s), so 86 s counts as the
// same time and 87 s does not. It is checked in both orders, at day 0 and at later dates.
TEST(Basetime, SameTimeAllowsJustUnderAThousandthOfADay)
{
    for (TDateTime base : {0.0, At(2020, 3, 5, 12, 0), At(2035, 11, 30, 23, 58)}) {
        EXPECT_TRUE(SameTime(base, base));
        EXPECT_TRUE(SameTime(base, base + 0.00099));
        EXPECT_TRUE(SameTime(base + 0.00099, base));
        EXPECT_FALSE(SameTime(base, base + 0.001));
        EXPECT_FALSE(SameTime(base + 0.001, base));
        EXPECT_TRUE(SameTime(base, base + 86.0 / 86400));
        EXPECT_FALSE(SameTime(base, base + 87.0 / 86400));
    }
}

// The start must be exactly local midnight. The end may be local 23:59, 23:58 or the next local
// midnight, but 23:57 fails. "summer start, winter offset" fails because 23:00 UTC in July is
// local 01:00.
TEST(Basetime, IsGanzerTagLTNeedsLocalMidnightAndAbout2359)
{
    struct Row {
        const char* what;
        TDateTime start, end;
        bool expected;
    } rows[] = {
        {"winter day", At(2020, 1, 13, 23, 0), At(2020, 1, 14, 22, 59), true},
        {"summer day", At(2020, 7, 13, 22, 0), At(2020, 7, 14, 21, 59), true},
        {"end a minute early", At(2020, 1, 13, 23, 0), At(2020, 1, 14, 22, 58), true},
        {"end two minutes early", At(2020, 1, 13, 23, 0), At(2020, 1, 14, 22, 57), false},
        {"end at local midnight", At(2020, 1, 13, 23, 0), At(2020, 1, 14, 23, 0), true},
        {"start not at local midnight", At(2020, 1, 13, 23, 1), At(2020, 1, 14, 23, 0), false},
        {"summer start, winter offset", At(2020, 7, 13, 23, 0), At(2020, 7, 14, 22, 59), false},
        // The autumn switch day has 25 hours, the spring one 23: a whole day
        // is known by its local start and end, whatever its length.
        {"autumn day to local 23:59", At(2023, 10, 28, 22, 0), At(2023, 10, 29, 22, 59), true},
        {"autumn day 23:59 long (local 22:59)", At(2023, 10, 28, 22, 0), At(2023, 10, 29, 21, 59), false},
        {"autumn day an hour short", At(2023, 10, 28, 22, 0), At(2023, 10, 29, 20, 59), false},
        {"spring day to local 23:59", At(2026, 3, 28, 23, 0), At(2026, 3, 29, 21, 59), true},
        {"spring day 23:59 long (next day 00:59)", At(2026, 3, 28, 23, 0), At(2026, 3, 29, 22, 59), false},
        {"14.03.2026 to local 23:59", At(2026, 3, 13, 23, 0), At(2026, 3, 14, 22, 59), true},
        {"spring day from local 01:00", At(2026, 3, 29, 0, 0), At(2026, 3, 29, 22, 59), false},
    };
    // Each row is checked on its own and labelled by its text, so one failing row does not hide
    // the others.
    for (const Row& r : rows)
        EXPECT_EQ(IsGanzerTagLT(r.start, r.end), r.expected) << r.what;
}

// ---- TBasetime ---------------------------------------------------------------------

TEST(Basetime, TheEndFollowsTheStartOnlyWhileItIsUnset)
{
    // A new TBasetime has both ends 0. While the end is 0, SetUTCStart copies the start into the
    // end. Once the end is set, a later start leaves it alone.
    TBasetime t;
    EXPECT_EQ(t.UTCStart(), 0.0);
    EXPECT_EQ(t.UTCEnde(), 0.0);

    t.SetUTCStart(At(2020, 6, 10, 8, 0));
    EXPECT_EQ(Show(t.UTCEnde()), Show(At(2020, 6, 10, 8, 0)));

    t.SetUTCStart(At(2020, 6, 10, 9, 0));
    EXPECT_EQ(Show(t.UTCEnde()), Show(At(2020, 6, 10, 8, 0)));

    // Writing 0 leaves the end unset and applies no rule.
    t.SetUTCEnde(0);
    EXPECT_EQ(t.UTCEnde(), 0.0);
    EXPECT_EQ(Show(t.UTCStart()), Show(At(2020, 6, 10, 9, 0)));
}

namespace {
// Selects whether a case sets the end as a full date and time or as a time of day only.
enum class EndSetter { UTCEnde, UTCEndzeit };

// One end-rule case: the start set first, the setter and value used for the end, and where start
// and end must land.
struct EndRuleCase {
    const char* what;
    TDateTime start;
    EndSetter setter;
    TDateTime value;
    TDateTime expectedStart, expectedEnd;
};
}   // namespace

// Traces: an end at 02:00 after a 22:00 start lands on the next day. An end equal to the start
// moves a whole day on. An end a day before the start moves forward one day (09.06 13:00 becomes
// 10.06 13:00). Moving forward stops after at most two days, so 07.06 06:00 ends at 09.06 06:00,
// still before the start. A time-of-day end that completes a whole local day pulls the start back
// a day (14.01 23:00 becomes 13.01 23:00).
TEST(Basetime, EndRules)
{
    const EndRuleCase cases[] = {
        {"over midnight", At(2020, 3, 10, 22, 0), EndSetter::UTCEndzeit, Hm(2, 0), At(2020, 3, 10, 22, 0),
         At(2020, 3, 11, 2, 0)},
        {"whole local day in winter", At(2020, 1, 14, 23, 0), EndSetter::UTCEndzeit, Hm(22, 59),
         At(2020, 1, 13, 23, 0), At(2020, 1, 14, 22, 59)},
        {"whole local day in summer", At(2020, 7, 14, 22, 0), EndSetter::UTCEndzeit, Hm(21, 59),
         At(2020, 7, 13, 22, 0), At(2020, 7, 14, 21, 59)},
        {"spring switch, end a day before the start", At(2020, 3, 29, 12, 0), EndSetter::UTCEnde,
         At(2020, 3, 28, 6, 0), At(2020, 3, 30, 12, 0), At(2020, 3, 31, 6, 0)},
        {"spring switch, start at local midnight", At(2020, 3, 29, 22, 0), EndSetter::UTCEnde,
         At(2020, 3, 28, 6, 0), At(2020, 3, 29, 22, 0), At(2020, 3, 30, 6, 0)},
        {"spring switch, leg across it", At(2020, 3, 28, 22, 0), EndSetter::UTCEnde, At(2020, 3, 29, 3, 0),
         At(2020, 3, 28, 22, 0), At(2020, 3, 29, 3, 0)},
        {"autumn switch stops further rolling", At(2020, 10, 25, 12, 0), EndSetter::UTCEnde,
         At(2020, 10, 23, 6, 0), At(2020, 10, 25, 12, 0), At(2020, 10, 24, 6, 0)},
        {"outside the switches rolled at most twice", At(2020, 6, 10, 12, 0), EndSetter::UTCEnde,
         At(2020, 6, 7, 6, 0), At(2020, 6, 10, 12, 0), At(2020, 6, 9, 6, 0)},
        {"end after the start stays", At(2020, 6, 10, 8, 10), EndSetter::UTCEnde, At(2020, 6, 10, 9, 50),
         At(2020, 6, 10, 8, 10), At(2020, 6, 10, 9, 50)},
        {"end equal to the start is a whole day later", At(2020, 6, 10, 8, 0), EndSetter::UTCEnde,
         At(2020, 6, 10, 8, 0), At(2020, 6, 10, 8, 0), At(2020, 6, 11, 8, 0)},
        {"end a day before the start, one roll", At(2020, 6, 10, 12, 0), EndSetter::UTCEnde,
         At(2020, 6, 9, 13, 0), At(2020, 6, 10, 12, 0), At(2020, 6, 10, 13, 0)},
    };
    // A fresh TBasetime per case, so no unset-end rule from an earlier case carries over.
    for (const EndRuleCase& c : cases) {
        TBasetime t;
        t.SetUTCStart(c.start);
        if (c.setter == EndSetter::UTCEnde)
            t.SetUTCEnde(c.value);
        else
            t.SetUTCEndzeit(c.value);
        EXPECT_EQ(Show(t.UTCStart()), Show(c.expectedStart)) << c.what;
        EXPECT_EQ(Show(t.UTCEnde()), Show(c.expectedEnd)) << c.what;
    }
}

// 23:00 UTC on 14.01 is local 00:00 on 15.01. Once the 22:59 end pulls the start back a day, the
// span reads locally as 14.01 00:00 to 14.01 23:59, and both local dates are 14.01.
TEST(Basetime, WholeLocalDayReadsFromMidnightTo2359)
{
    TBasetime t;
    t.SetUTCStart(At(2020, 1, 14, 23, 0));
    t.SetUTCEndzeit(Hm(22, 59));
    EXPECT_EQ(Show(t.LTStart()), Show(At(2020, 1, 14, 0, 0)));
    EXPECT_EQ(Show(t.LTEnde()), Show(At(2020, 1, 14, 23, 59)));
    EXPECT_EQ(Show(t.LTStartdatum()), Show(At(2020, 1, 14)));
    EXPECT_EQ(Show(t.LTEnddatum()), Show(At(2020, 1, 14)));
    EXPECT_TRUE(IsGanzerTagLT(t.UTCStart(), t.UTCEnde()));
}

// A whole local day runs from local 00:00 to local 23:59 of its day, however
// long the day is: 23 hours on the spring switch day, 25 on the autumn one.
// A row gives it back from its day and its two UTC times of day.
TEST(Basetime, WholeLocalDayOnTheSwitchDays)
{
    // tag is the local date. start and ende are the UTC instants of its local 00:00 and 23:59: the
    // spring 2026 row spans 28.03 23:00 to 29.03 21:59 UTC, a day of 23 hours.
    struct Row {
        const char* what;
        TDateTime tag, start, ende;
    } rows[] = {
        {"winter", At(2026, 3, 18), At(2026, 3, 17, 23, 0), At(2026, 3, 18, 22, 59)},
        {"winter 14.03.2026", At(2026, 3, 14), At(2026, 3, 13, 23, 0), At(2026, 3, 14, 22, 59)},
        {"summer", At(2026, 7, 7), At(2026, 7, 6, 22, 0), At(2026, 7, 7, 21, 59)},
        {"autumn switch 2023", At(2023, 10, 29), At(2023, 10, 28, 22, 0), At(2023, 10, 29, 22, 59)},
        {"autumn switch 2025", At(2025, 10, 26), At(2025, 10, 25, 22, 0), At(2025, 10, 26, 22, 59)},
        {"spring switch 2026", At(2026, 3, 29), At(2026, 3, 28, 23, 0), At(2026, 3, 29, 21, 59)},
    };
    for (const Row& r : rows) {
        TBasetime t;
        // SetGanzerTag and the free functions GanzerTagStart and GanzerTagEnde must agree row by
        // row.
        t.SetGanzerTag(r.tag);
        EXPECT_EQ(Show(t.UTCStart()), Show(r.start)) << r.what;
        EXPECT_EQ(Show(t.UTCEnde()), Show(r.ende)) << r.what;
        EXPECT_EQ(Show(GanzerTagStart(r.tag)), Show(r.start)) << r.what;
        EXPECT_EQ(Show(GanzerTagEnde(r.tag)), Show(r.ende)) << r.what;
        EXPECT_EQ(Show(t.LTStart()), Show(r.tag)) << r.what;
        EXPECT_EQ(Show(t.LTEnde()), Show(r.tag + Hm(23, 59))) << r.what;
        EXPECT_TRUE(IsGanzerTagLT(t.UTCStart(), t.UTCEnde())) << r.what;
        // As a row gives it back: the day and the two times of day.
        TBasetime gelesen;
        // Rebuilds the span only from the date and the two UTC times of day, which is all a stored
        // row keeps. The date cannot be taken from the start, because the start falls on the day
        // before.
        EXPECT_TRUE(GanzerTagAusZeiten(gelesen, r.tag, t.UTCStartzeit(), t.UTCEndzeit())) << r.what;
        EXPECT_EQ(Show(gelesen.UTCStart()), Show(r.start)) << r.what;
        EXPECT_EQ(Show(gelesen.UTCEnde()), Show(r.ende)) << r.what;
    }
}

// A whole day to the next local midnight (a whole-day event of a type that is
// no absence) is known by its local start and end too (within SameTime of
// 23:59), and a row gives it back exactly; times of day of anything else
// leave the span as it was.
TEST(Basetime, WholeLocalDayToTheNextMidnight)
{
    // Here ende is the next local midnight rather than 23:59: on the spring 2026 day, 22:00 UTC is
    // local 00:00 on the 30th.
    struct Row {
        const char* what;
        TDateTime tag, start, ende;
    } rows[] = {
        {"winter 14.03.2026", At(2026, 3, 14), At(2026, 3, 13, 23, 0), At(2026, 3, 14, 23, 0)},
        {"spring switch 2026", At(2026, 3, 29), At(2026, 3, 28, 23, 0), At(2026, 3, 29, 22, 0)},
        {"autumn switch 2025", At(2025, 10, 26), At(2025, 10, 25, 22, 0), At(2025, 10, 26, 23, 0)},
    };
    for (const Row& r : rows) {
        EXPECT_TRUE(IsGanzerTagLT(r.start, r.ende)) << r.what;
        TBasetime gelesen;
        // The times of day are the values minus their own date, as a row would hold them.
        EXPECT_TRUE(GanzerTagAusZeiten(gelesen, r.tag, r.start - DateOf(r.start), r.ende - DateOf(r.ende))) << r.what;
        EXPECT_EQ(Show(gelesen.UTCStart()), Show(r.start)) << r.what;
        EXPECT_EQ(Show(gelesen.UTCEnde()), Show(r.ende)) << r.what;
    }
    // UTC midnight is not local midnight, and an end one minute past the next local midnight is
    // too long.
    EXPECT_FALSE(IsGanzerTagLT(At(2026, 3, 14, 0, 0), At(2026, 3, 15, 0, 0)));
    EXPECT_FALSE(IsGanzerTagLT(At(2025, 10, 25, 22, 0), At(2025, 10, 26, 23, 1)));

    // The two calls give times that make no whole local day of 26.10.2025. GanzerTagAusZeiten
    // returns false and leaves the span it was given as it was.
    TBasetime t;
    t.SetUTCStart(At(2025, 10, 26, 22, 0));
    t.SetUTCEnde(At(2025, 10, 26, 22, 59));
    EXPECT_FALSE(GanzerTagAusZeiten(t, At(2025, 10, 26), Hm(22, 0), Hm(21, 59)));
    EXPECT_FALSE(GanzerTagAusZeiten(t, At(2025, 10, 26), Hm(23, 0), Hm(22, 59)));
    EXPECT_EQ(Show(t.UTCStart()), Show(At(2025, 10, 26, 22, 0)));
    EXPECT_EQ(Show(t.UTCEnde()), Show(At(2025, 10, 26, 22, 59)));
}

TEST(Basetime, LocalEndInTheHourAfterTheAutumnSwitchReadsADayLater)
{
    // The end, local 02:15 winter time, comes 45 minutes after the start in UTC, but it is earlier
    // on the wall clock than the 02:30 summer-time start. So LTEnde moves it to the next local
    // day, while UTCEnde and Diff stay as set.
    TBasetime t;
    t.SetUTCStart(At(2020, 10, 25, 0, 30));   // local 02:30 summer time
    t.SetUTCEnde(At(2020, 10, 25, 1, 15));    // local 02:15 winter time
    EXPECT_EQ(Show(t.UTCEnde()), Show(At(2020, 10, 25, 1, 15)));
    EXPECT_EQ(Show(UTCToLT(t.UTCEnde())), Show(At(2020, 10, 25, 2, 15)));
    EXPECT_EQ(Show(t.LTEnde()), Show(At(2020, 10, 26, 2, 15)));
    EXPECT_EQ(TimeToMin(t.Diff()), 45);
}

TEST(Basetime, WorkedExamplesOfTheHeader)
{
    // In March the offset is +1, so 22:00 to 02:00 UTC reads as local 23:00 to 03:00, and Diff is
    // 4 hours.
    TBasetime utc;
    utc.SetUTCStart(At(2020, 3, 10, 22, 0));
    utc.SetUTCEndzeit(Hm(2, 0));
    EXPECT_EQ(Show(utc.LTStart()), Show(At(2020, 3, 10, 23, 0)));
    EXPECT_EQ(Show(utc.LTEnde()), Show(At(2020, 3, 11, 3, 0)));
    EXPECT_EQ(DurationToMSecs(utc.Diff()), 4 * 3600000);

    // The local side in July (+2): local 22:30 is 20:30 UTC. The local end 01:15 is read as the
    // next day, 23:15 UTC, so Diff is 2 h 45 min, which is 165 minutes.
    TBasetime lt;
    lt.SetLTStartdatum(At(2020, 7, 14));
    lt.SetLTStartzeit(Hm(22, 30));
    lt.SetLTEndzeit(Hm(1, 15));
    EXPECT_EQ(Show(lt.UTCStart()), Show(At(2020, 7, 14, 20, 30)));
    EXPECT_EQ(Show(lt.UTCEnde()), Show(At(2020, 7, 14, 23, 15)));
    EXPECT_EQ(Show(lt.LTEnde()), Show(At(2020, 7, 15, 1, 15)));
    EXPECT_EQ(Show(lt.LTEndzeit()), Show(Hm(1, 15)));
    EXPECT_EQ(TimeToMin(lt.Diff()), 165);
}

TEST(Basetime, DateAndTimeSetters)
{
    TBasetime t;
    t.SetUTCStart(At(2020, 3, 10, 22, 0));
    t.SetUTCEndzeit(Hm(2, 0));   // 10.03. 22:00 to 11.03. 02:00

    EXPECT_EQ(Show(t.UTCStartdatum()), Show(At(2020, 3, 10)));
    EXPECT_EQ(Show(t.UTCStartzeit()), Show(Hm(22, 0)));
    EXPECT_EQ(Show(t.UTCEnddatum()), Show(At(2020, 3, 11)));
    EXPECT_EQ(Show(t.UTCEndzeit()), Show(Hm(2, 0)));
    EXPECT_EQ(Show(t.LTStartzeit()), Show(Hm(23, 0)));
    EXPECT_EQ(Show(t.LTEndzeit()), Show(Hm(3, 0)));

    // Each copy starts from the 22:00 to 02:00 span. Changing the start date here leaves the end
    // before the start, and the date setters do not correct that.
    TBasetime a = t;
    a.SetUTCStartdatum(At(2020, 3, 12));   // keeps the time of day, end untouched
    EXPECT_EQ(Show(a.UTCStart()), Show(At(2020, 3, 12, 22, 0)));
    EXPECT_EQ(Show(a.UTCEnde()), Show(At(2020, 3, 11, 2, 0)));

    TBasetime b = t;
    b.SetUTCStartzeit(At(2020, 5, 1, 6, 0));   // only the time of day counts
    EXPECT_EQ(Show(b.UTCStart()), Show(At(2020, 3, 10, 6, 0)));

    TBasetime c = t;
    c.SetUTCEnddatum(At(2020, 3, 9));   // direct: no rolling even before the start
    EXPECT_EQ(Show(c.UTCEnde()), Show(At(2020, 3, 9, 2, 0)));

    TBasetime d = t;
    // Only the date of the argument counts. The local end time 03:00 stays, and local 03:00 on
    // 10.03 is 02:00 UTC.
    d.SetLTEnddatum(At(2020, 3, 10, 17, 0));   // local 03:00 on 10.03. is 02:00 UTC, kept as it is
    EXPECT_EQ(Show(d.UTCEnde()), Show(At(2020, 3, 10, 2, 0)));

    TBasetime e = t;
    e.SetLTStartdatum(At(2020, 7, 1, 9, 0));   // local 23:00 on 01.07. is summer time
    EXPECT_EQ(Show(e.UTCStart()), Show(At(2020, 7, 1, 21, 0)));

    TBasetime f = t;
    f.SetLTStart(At(2020, 7, 14, 10, 0));
    EXPECT_EQ(Show(f.UTCStart()), Show(At(2020, 7, 14, 8, 0)));
    f.SetLTEnde(At(2020, 7, 14, 12, 30));
    EXPECT_EQ(Show(f.UTCEnde()), Show(At(2020, 7, 14, 10, 30)));
}

TEST(Basetime, ClearLeavesOneWholeLocalDayBeforeTheEpoch)
{
    // Clear gives local −1.0 to 0.0, one local day ending at the epoch. With the winter offset of
    // one hour, that is −(1 + 1/24) to −1/24 in UTC.
    TBasetime t;
    t.SetUTCStart(At(2020, 3, 10, 22, 0));
    t.SetUTCEndzeit(Hm(2, 0));
    t.Clear();
    EXPECT_NEAR(t.UTCStart(), -(1.0 + 1.0 / 24), 1e-9);
    EXPECT_NEAR(t.UTCEnde(), -1.0 / 24, 1e-9);
    EXPECT_NEAR(t.LTStart(), -1.0, 1e-9);
    EXPECT_NEAR(t.LTEnde(), 0.0, 1e-9);
    EXPECT_NEAR(t.Diff(), 1.0, 1e-9);

    // A TBasetime that was never set clears to the same span.
    TBasetime fresh;
    fresh.Clear();
    EXPECT_NEAR(fresh.UTCStart(), -(1.0 + 1.0 / 24), 1e-9);
    EXPECT_NEAR(fresh.UTCEnde(), -1.0 / 24, 1e-9);
}

TEST(Basetime, AssignCopiesBothEnds)
{
    // Assign replaces the target's own start along with the end.
    TBasetime source;
    source.SetUTCStart(At(2020, 3, 10, 22, 0));
    source.SetUTCEndzeit(Hm(2, 0));
    TBasetime target;
    target.SetUTCStart(At(2021, 1, 1, 8, 0));
    target.Assign(source);
    EXPECT_EQ(Show(target.UTCStart()), Show(At(2020, 3, 10, 22, 0)));
    EXPECT_EQ(Show(target.UTCEnde()), Show(At(2020, 3, 11, 2, 0)));
}
