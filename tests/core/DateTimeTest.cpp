/*
 * Tests for the date-time helpers, where a double counts days since 1899-12-30 and its fraction is
 * the time of day. They cover known dates, conversion to and from Qt dates, times and UTC
 * date-times, and millisecond rounding on decode. They also check that DurationToMSecs agrees with
 * llround, how negative values behave, that invalid dates and times are rejected, the settable
 * clock, and month bounds.
 */
#include "core/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <vector>

namespace {

TEST(DateTime, EpochAndKnownDays)
{
    EXPECT_DOUBLE_EQ(EncodeDate(1899, 12, 30), 0.0);
    // 1900-01-01 lies two days after the epoch, hence 2.0.
    EXPECT_DOUBLE_EQ(EncodeDate(1900, 1, 1), 2.0);
    EXPECT_DOUBLE_EQ(EncodeDate(2024, 1, 1), 45292.0);
    // The fraction .75 of a day is 18:00, and the date takes the integer part.
    EXPECT_EQ(ToQDate(45292.75), QDate(2024, 1, 1));
    EXPECT_EQ(ToQTime(45292.75), QTime(18, 0));
    EXPECT_DOUBLE_EQ(FromQDateTime(QDateTime(QDate(2024, 1, 1), QTime(18, 0), Qt::UTC)), 45292.75);
    EXPECT_EQ(ToQDateTime(45292.75).toString(Qt::ISODate), QStringLiteral("2024-01-01T18:00:00Z"));
}

TEST(DateTime, DecodingRoundsToTheMillisecond)
{
    // 08:10 to 09:50 taken as end - start is not quite 100 minutes in binary
    const TDateTime day = EncodeDate(2024, 6, 15);
    // The check passes only if DecodeTime rounds to the nearest millisecond, since truncating
    // would give 1:39:59.999.
    const TDateTime block = (day + EncodeTime(9, 50, 0, 0)) - (day + EncodeTime(8, 10, 0, 0));
    int h = 0, m = 0, s = 0, ms = 0;
    DecodeTime(block, h, m, s, ms);
    EXPECT_EQ(h * 60 + m, 100);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(ms, 0);

    // 23:59:59.9996 rounds into the next day
    const TDateTime late = day + 86399999.6 / 86400000.0;
    EXPECT_EQ(ToQDate(late), QDate(2024, 6, 16));
    EXPECT_EQ(ToQTime(late), QTime(0, 0));
    // DateOf rounds the same way, so it gives the 16th, not the 15th.
    EXPECT_DOUBLE_EQ(DateOf(late), day + 1);
}

TEST(DateTime, DurationToMSecsRoundsAsLlroundDoes)
{
    // Halves away from zero, the largest double below a half, values around
    // 2^52 and beyond, and a sweep of spans in steps that hit no millisecond.
    const double ms = 1.0 / 86400000;
    std::vector<double> werte = {0.0, -0.0, 0.5 * ms, -0.5 * ms, 1.5 * ms, -1.5 * ms, 2.5 * ms, -2.5 * ms,
                                 0.49999999999999994 * ms, -0.49999999999999994 * ms,
                                 std::nextafter(0.5, 0.0) / 86400000, 4503599627370495.5 / 86400000,
                                 4503599627370496.0 / 86400000, 9007199254740993.0 / 86400000, -1e12, 1e12,
                                 std::numeric_limits<double>::denorm_min()};
    // A step of 7.77777777 days gives spans that are not whole milliseconds, across about ±800000
    // days.
    for (double x = -800000.0; x < 800000.0; x += 7.77777777)
        werte.push_back(x);
    for (double x = -0.001; x < 0.001; x += 0.1234567 * ms)
        werte.push_back(x);
    int abweichend = 0;
    for (double x : werte) {
        // The reference rounds halves away from zero, and any mismatch is printed with 17 digits
        // so the exact double can be reproduced.
        if (DurationToMSecs(x) != static_cast<qint64>(std::llround(x * DateTimeConst::MSecsPerDay))) {
            ++abweichend;
            ADD_FAILURE() << std::setprecision(17) << x;
        }
    }
    EXPECT_EQ(abweichend, 0);
}

TEST(DateTime, NegativeValuesCountTheDayBackAndTheTimeForward)
{
    // For -1.25 the date counts back one day to 1899-12-29, while the fraction .25 counts forward
    // to 06:00, not back to 18:00.
    EXPECT_EQ(ToQDate(-1.25), QDate(1899, 12, 29));
    EXPECT_EQ(ToQTime(-1.25), QTime(6, 0));
    // Exact equality: the trip to milliseconds and back must restore these doubles bit for bit.
    EXPECT_EQ(MSecsToDateTime(DateTimeToMSecs(-1.25)), -1.25);
    EXPECT_EQ(MSecsToDateTime(DateTimeToMSecs(45292.75)), 45292.75);
}

TEST(DateTime, InvalidDatesAndTimes)
{
    TDateTime r = 0;
    // 2023 is no leap year, but 2024 is.
    EXPECT_FALSE(TryEncodeDate(2023, 2, 29, r));
    EXPECT_TRUE(TryEncodeDate(2024, 2, 29, r));
    EXPECT_FALSE(TryEncodeDate(2024, 0, 1, r));
    EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, r));
    EXPECT_FALSE(TryEncodeTime(12, 60, 0, 0, r));
}

TEST(DateTime, ClockCanBeSet)
{
    // 45458.5 is noon, and Date drops the fraction; Reset must follow so later tests see the real
    // clock.
    Clock::SetFixed(45458.5);
    EXPECT_DOUBLE_EQ(Clock::Now(), 45458.5);
    EXPECT_DOUBLE_EQ(Clock::Date(), 45458.0);
    Clock::Reset();
    EXPECT_GT(Clock::Now(), 45000.0);
}

TEST(DateTime, FirstAndLastDayOfTheMonth)
{
    struct Fall {
        TDateTime tag;
        TDateTime erster;
        TDateTime letzter;
    } faelle[] = {
        {EncodeDate(2024, 2, 15) + EncodeTime(14, 0, 0, 0), EncodeDate(2024, 2, 1), EncodeDate(2024, 2, 29)},
        {EncodeDate(2023, 2, 1), EncodeDate(2023, 2, 1), EncodeDate(2023, 2, 28)},
        {EncodeDate(2024, 12, 31) + EncodeTime(23, 59, 0, 0), EncodeDate(2024, 12, 1), EncodeDate(2024, 12, 31)},
    };
    for (const Fall& f : faelle) {
        // Failures are labelled with the day value being checked.
        SCOPED_TRACE(f.tag);
        EXPECT_DOUBLE_EQ(StartOfTheMonth(f.tag), f.erster);
        EXPECT_DOUBLE_EQ(EndOfTheMonth(f.tag), f.letzter);
    }
}

}   // namespace
