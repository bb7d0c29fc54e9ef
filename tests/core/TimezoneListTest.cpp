// Offsets of named zones in hours, as the airports and the flight analysis ask for them.
#include "core/TimezoneList.h"
#include "core/ZoneInfo.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Adds the time of day from EncodeTime to the day from EncodeDate, so DT(2024, 3, 31, 2, 30) is
// half past two on the day Berlin springs forward.
TDateTime DT(int y, int m, int d, int h, int n) { return EncodeDate(y, m, d) + EncodeTime(h, n, 0, 0); }

// Zones such as 5.75 and 12.75 are sums of quarter hours, which a double holds exactly, so
// EXPECT_EQ can compare them without a tolerance.
TEST(TimezoneList, OffsetsInHours)
{
    struct Case {
        const char* zone;
        TDateTime date;
        double hours;
    } const cases[] = {
        {"Europe/Berlin", DT(2024, 1, 15, 0, 0), 1},
        {"Europe/Berlin", DT(2024, 7, 15, 0, 0), 2},
        {"America/New_York", DT(2024, 1, 15, 0, 0), -5},
        {"America/New_York", DT(2024, 3, 20, 0, 0), -4},   // US summer time starts three weeks earlier
        {"Asia/Kolkata", DT(2024, 1, 15, 0, 0), 5.5},
        {"Asia/Kathmandu", DT(2024, 1, 15, 0, 0), 5.75},
        {"Australia/Adelaide", DT(2024, 1, 15, 0, 0), 10.5},
        {"Australia/Adelaide", DT(2024, 7, 15, 0, 0), 9.5},
        {"Pacific/Chatham", DT(2024, 7, 15, 0, 0), 12.75},
        {"Europe/Berlin", DT(2024, 3, 31, 2, 30), UnknownUTCDiff},    // no such local time
        {"Europe/Berlin", DT(2024, 10, 27, 2, 30), 1},                // twice: standard time
        {"", DT(2024, 1, 15, 0, 0), UnknownUTCDiff},
    };
    // The second round is answered from the offsets kept.
    for (int runde = 0; runde < 2; ++runde)
        for (const auto& c : cases) {
            // The trace shows the zone, the date as the number std::to_string makes of it, and
            // whether the first or the second round failed.
            SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.date) + " round " + std::to_string(runde));
            // Exactly: the offsets are rounded to two decimals, not left with binary noise.
            EXPECT_EQ(TimezoneList().GetUTCDiff(QString::fromLatin1(c.zone), c.date), c.hours);
        }
}

TEST(TimezoneList, ThreadsAskingAtOnceGetTheSameOffsets)
{
    const QStringList zonen = {"Europe/Berlin", "America/New_York", "Asia/Kolkata", "Australia/Adelaide", "Asia/Tokyo"};
    // Sized before any thread starts, so the reference each lambda holds to its own vector never
    // moves, and no two threads write to the same vector.
    std::vector<std::vector<double>> antworten(4);
    std::vector<std::thread> threads;
    for (auto& a : antworten)
        threads.emplace_back([&zonen, &a] {
            // Days 0, 7, ... 399 give 58 dates; with five zones, each thread gets 290 answers, all
            // in the same order.
            for (int tag = 0; tag < 400; tag += 7)
                for (const QString& z : zonen)
                    a.push_back(TimezoneList().GetUTCDiff(z, EncodeDate(2023, 1, 1) + tag));
        });
    // Every thread must have finished before its vector is read.
    for (auto& t : threads)
        t.join();
    for (const auto& a : antworten)
        EXPECT_EQ(a, antworten.front());
    // Index 1 is the first date, 1 January 2023, for the second zone, New York, which is then on
    // standard time.
    EXPECT_EQ(antworten.front().at(1), -5);
}

TEST(TimezoneList, WinterAndSummerOffsetsOfAYear)
{
    const ITimezoneList& list = TimezoneList();
    EXPECT_EQ(list.GetUTCWinter(QStringLiteral("America/New_York"), 2024), -5);
    EXPECT_EQ(list.GetUTCSommer(QStringLiteral("America/New_York"), 2024), -4);
    // Adelaide's winter value of 10.5 is its January offset, taken in the southern summer, so it
    // is larger than its summer value.
    EXPECT_EQ(list.GetUTCWinter(QStringLiteral("Australia/Adelaide"), 2024), 10.5);
    EXPECT_EQ(list.GetUTCSommer(QStringLiteral("Australia/Adelaide"), 2024), 9.5);
    // Moscow kept UTC+4 all year from 2011 to 2014.
    EXPECT_EQ(list.GetUTCWinter(QStringLiteral("Europe/Moscow"), 2011), 3);
    // 2011 reads 3, 2013 reads 4 and the 2016 summer reads 3, so each year gets its own answer
    // rather than one offset per zone.
    EXPECT_EQ(list.GetUTCWinter(QStringLiteral("Europe/Moscow"), 2013), 4);
    EXPECT_EQ(list.GetUTCSommer(QStringLiteral("Europe/Moscow"), 2016), 3);
    // An empty name gives UnknownUTCDiff, while an unknown non-empty name throws, as the next test
    // expects.
    EXPECT_EQ(list.GetUTCWinter(QString(), 2024), UnknownUTCDiff);
}

TEST(TimezoneList, UnknownZoneNameGoesToTheCaller)
{
    EXPECT_THROW(TimezoneList().GetUTCDiff(QStringLiteral("Mars/Olympus_Mons"), 45000), ETimezoneException);
    EXPECT_THROW(TimezoneList().GetUTCDiff(QStringLiteral("Mars/Olympus_Mons"), 45000), ETimezoneException);   // not kept
    EXPECT_THROW(TimezoneList().GetUTCWinter(QStringLiteral("Mars/Olympus_Mons"), 2024), ETimezoneException);
}

TEST(TimezoneList, WinterTimeAndPeriod)
{
    EXPECT_TRUE(TimezoneList().isWinter(QStringLiteral("Europe/Berlin"), DT(2024, 1, 15, 12, 0)));
    EXPECT_FALSE(TimezoneList().isWinter(QStringLiteral("Europe/Berlin"), DT(2024, 7, 15, 12, 0)));
    EXPECT_FALSE(TimezoneList().isWinter(QString(), DT(2024, 1, 15, 12, 0)));
    EXPECT_EQ(TimezoneList().GetPeriode(QStringLiteral("Europe/Berlin"), DT(2024, 7, 15, 12, 0)), QString());
    EXPECT_EQ(TimezoneList().Count(), 0);
}

TEST(MyTimezone, PeriodAndValidity)
{
    TMyTimezone tz;
    // A fresh TMyTimezone is invalid and counts as winter until its start, end and offset are set.
    EXPECT_FALSE(tz.isValid());
    EXPECT_TRUE(tz.isWinter());
    tz.SetStart(EncodeDate(2024, 3, 31));
    tz.SetEnde(EncodeDate(2024, 10, 27));
    tz.SetUTCDiff(0);
    EXPECT_TRUE(tz.isValid());   // 0 is a known offset
    // Both ends print as dd.MM.yy, joined by " - ".
    EXPECT_EQ(tz.GetPeriod(), QStringLiteral("31.03.24 - 27.10.24"));
    EXPECT_TRUE(tz.isInside(EncodeDate(2024, 3, 31)));
    EXPECT_TRUE(tz.isInside(EncodeDate(2024, 10, 27)));
    // The end bound is the instant at midnight on 27 October, so noon of that day (+0.5) already
    // lies outside while both midnights are inside.
    EXPECT_FALSE(tz.isInside(EncodeDate(2024, 10, 27) + 0.5));
}

}   // namespace
