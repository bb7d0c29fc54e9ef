// Local times of named zones at their switches: the spring gap, the autumn
// hour that occurs twice, and standard time on both halves of the globe.
#include "core/ZoneInfo.h"

#include <gtest/gtest.h>

namespace {

TDateTime DT(int y, int m, int d, int h, int n) { return EncodeDate(y, m, d) + EncodeTime(h, n, 0, 0); }

struct LocalCase {
    const char* zone;
    TDateTime local;
    TDateTime utc;   // 0: the local time does not exist
};

TEST(ZoneInfo, LocalToUTCAtTheSwitches)
{
    const LocalCase cases[] = {
        // Berlin: 31.03.2024 02:00 -> 03:00, 27.10.2024 03:00 -> 02:00
        {"Europe/Berlin", DT(2024, 1, 15, 12, 0), DT(2024, 1, 15, 11, 0)},
        {"Europe/Berlin", DT(2024, 3, 31, 1, 59), DT(2024, 3, 31, 0, 59)},
        {"Europe/Berlin", DT(2024, 3, 31, 2, 0), 0},
        {"Europe/Berlin", DT(2024, 3, 31, 2, 30), 0},
        {"Europe/Berlin", DT(2024, 3, 31, 3, 0), DT(2024, 3, 31, 1, 0)},
        {"Europe/Berlin", DT(2024, 10, 27, 1, 59), DT(2024, 10, 26, 23, 59)},
        {"Europe/Berlin", DT(2024, 10, 27, 2, 30), DT(2024, 10, 27, 1, 30)},   // twice: CET counts
        {"Europe/Berlin", DT(2024, 10, 27, 3, 0), DT(2024, 10, 27, 2, 0)},
        // New York: 10.03.2024 02:00 -> 03:00, 03.11.2024 02:00 -> 01:00
        {"America/New_York", DT(2024, 3, 10, 2, 30), 0},
        {"America/New_York", DT(2024, 11, 3, 1, 30), DT(2024, 11, 3, 6, 30)},   // EST, not EDT
        {"America/New_York", DT(2024, 7, 4, 20, 0), DT(2024, 7, 5, 0, 0)},
        // Adelaide, summer time from October to April: 06.04.2025 03:00 -> 02:00
        {"Australia/Adelaide", DT(2025, 4, 6, 2, 30), DT(2025, 4, 5, 17, 0)},   // ACST +9:30
        {"Australia/Adelaide", DT(2024, 10, 6, 2, 30), 0},
        {"Asia/Kolkata", DT(2024, 6, 1, 0, 0), DT(2024, 5, 31, 18, 30)},
    };
    for (const LocalCase& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.local));
        const TZoneInfo zone(QString::fromLatin1(c.zone));
        if (c.utc == 0) {
            EXPECT_THROW(zone.LocalToUTC(c.local), EInvalidLocalTime);
        } else {
            EXPECT_EQ(DateTimeToMSecs(zone.LocalToUTC(c.local)), DateTimeToMSecs(c.utc));
            EXPECT_EQ(DateTimeToMSecs(zone.UTCToLocal(c.utc)), DateTimeToMSecs(c.local));
        }
    }
}

TEST(ZoneInfo, StandardTimeOnBothHalvesOfTheGlobe)
{
    struct Case {
        const char* zone;
        TDateTime local;
        bool standard;
    } const cases[] = {
        {"Europe/Berlin", DT(2024, 1, 15, 12, 0), true},
        {"Europe/Berlin", DT(2024, 7, 15, 12, 0), false},
        {"Europe/Berlin", DT(2024, 3, 31, 1, 59), true},
        {"Europe/Berlin", DT(2024, 3, 31, 2, 30), false},    // in the gap: summer time has begun
        {"Europe/Berlin", DT(2024, 3, 31, 3, 0), false},
        {"Europe/Berlin", DT(2024, 10, 27, 2, 30), true},    // twice on the clock: standard time counts
        {"Europe/Berlin", DT(2024, 10, 27, 1, 59), false},
        {"Australia/Adelaide", DT(2024, 1, 15, 12, 0), false},
        {"Australia/Adelaide", DT(2024, 7, 15, 12, 0), true},
        {"Europe/Dublin", DT(2024, 1, 15, 12, 0), true},     // kept as negative daylight saving
        {"Europe/Dublin", DT(2024, 7, 15, 12, 0), false},
        {"Asia/Kolkata", DT(2024, 7, 15, 12, 0), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.local));
        EXPECT_EQ(TZoneInfo(QString::fromLatin1(c.zone)).IsStandardTime(c.local), c.standard);
    }
}

TEST(ZoneInfo, UnknownNamesAreErrors)
{
    EXPECT_THROW(TZoneInfo{QStringLiteral("Mars/Olympus_Mons")}, ETimezoneException);
    EXPECT_THROW(TZoneInfo{QString()}, ETimezoneException);   // not the machine's zone
    EXPECT_THROW(TZoneInfo{QStringLiteral("europe/berlin")}, ETimezoneException);
    EXPECT_NO_THROW(TZoneInfo{QStringLiteral("UTC")});
}

}   // namespace
