// Great-circle distances and sun times at a flight level.
#include "core/Ort.h"

#include <gtest/gtest.h>

namespace {

TDateTime DT(int y, int m, int d, int h, int n) { return EncodeDate(y, m, d) + EncodeTime(h, n, 0, 0); }
constexpr double kMinute = DateTimeConst::OneMinute;

const TOrt kFRA(50.0333, 8.5706);
const TOrt kJFK(40.6397, -73.7789);

TEST(Ort, PositionInDegreesAndRadians)
{
    TOrt o(50.0333, -73.7789);
    EXPECT_DOUBLE_EQ(o.LatR(), 50.0333 * M_PI / 180);
    EXPECT_DOUBLE_EQ(o.LonR(), -73.7789 * M_PI / 180);
    o.SetLat(-90);
    EXPECT_DOUBLE_EQ(o.LatR(), -M_PI / 2);
    TOrt copy;
    copy.Assign(o);
    EXPECT_EQ(copy.LatDG(), -90);
    EXPECT_EQ(copy.LonDG(), -73.7789);
    EXPECT_DOUBLE_EQ(copy.LonR(), o.LonR());
}

TEST(Ort, Distances)
{
    double nm = -1;
    EXPECT_NEAR(kFRA.Entfernung(kJFK, nm), 6189.45, 0.01);
    EXPECT_NEAR(nm, 3339.78, 0.01);
    EXPECT_NEAR(kJFK.Entfernung(kFRA, nm), 6189.45, 0.01);

    // Identical places: rounding may push the cosine past 1.
    for (const TOrt& o : {kFRA, kJFK, TOrt(0, 0), TOrt(89.9999, 179.9999), TOrt(-33.9461, 151.1772)}) {
        nm = -1;
        EXPECT_EQ(o.Entfernung(TOrt(o.Lat(), o.Lon()), nm), 0);
        EXPECT_EQ(nm, 0);
    }
    // A few hundred metres are still measured: 0.001 degrees of latitude is 111 m.
    EXPECT_NEAR(kFRA.Entfernung(TOrt(50.0343, 8.5706), nm), 0.1112, 0.0005);
    EXPECT_NEAR(nm, 0.06, 0.0005);
    // The far side of the earth is half its circumference away.
    EXPECT_NEAR(kFRA.Entfernung(TOrt(-50.0333, 8.5706 - 180), nm), M_PI * 6371, 0.01);
    EXPECT_NEAR(nm, 10800, 0.01);
}

TEST(Ort, SunriseAndSunsetAtAFlightLevel)
{
    // Frankfurt at midsummer: sunrise 05:15 local (03:15 UTC), sunset 21:38 local.
    const TDateTime mittsommer = EncodeDate(2024, 6, 21);
    const TDateTime auf = kFRA.Sunrise(mittsommer, 0);
    const TDateTime unter = kFRA.SunSet(mittsommer, 0);
    EXPECT_NEAR(auf, DT(2024, 6, 21, 3, 15), 2 * kMinute);
    EXPECT_NEAR(unter, DT(2024, 6, 21, 19, 38), 2 * kMinute);
    // The time of day of D does not matter.
    EXPECT_EQ(kFRA.Sunrise(mittsommer + 0.75, 0), auf);

    // At FL 350 the horizon lies 3.3 degrees lower: the sun is seen earlier and longer.
    const TDateTime aufFL = kFRA.Sunrise(mittsommer, 350);
    const TDateTime unterFL = kFRA.SunSet(mittsommer, 350);
    EXPECT_LT(aufFL, auf - 20 * kMinute);
    EXPECT_GT(aufFL, auf - 40 * kMinute);
    EXPECT_GT(unterFL, unter + 20 * kMinute);
    EXPECT_GT(kFRA.Sunrise(mittsommer, 100), aufFL);
    // Below the ground nothing changes.
    EXPECT_EQ(kFRA.Sunrise(mittsommer, -10), auf);
}

TEST(Ort, SunTimesAgreeWithTheStandardSolarFormulasToAFewSeconds)
{
    // Sunrise and sunset of the sun's upper limb at -0.8333 degrees, UTC. The
    // first two as an independent check worked them out; the others from the
    // NOAA solar equations taken at the event itself. Years apart, so that a
    // drift growing with the years since 2000 shows.
    struct Fall {
        const char* name;
        double lat, lon;
        int y, m, d;
        int aufH, aufM, aufS, unterH, unterM, unterS;
    };
    const Fall faelle[] = {
        {"FRA midsummer 2021", 50.0333, 8.5706, 2021, 6, 21, 3, 16, 13, 19, 38, 53},
        {"JFK midwinter 2021", 40.6397, -73.7789, 2021, 12, 21, 12, 15, 32, 21, 31, 14},
        {"FRA equinox 2010", 50.0333, 8.5706, 2010, 3, 21, 5, 26, 51, 17, 39, 55},
        {"DXB March 2024", 25.2528, 55.3644, 2024, 3, 15, 2, 27, 28, 14, 27, 34},
        {"JNB southern summer 2024", -26.1392, 28.2460, 2024, 12, 21, 3, 11, 52, 16, 58, 44},
        {"MUC November 2035", 48.3538, 11.7861, 2035, 11, 5, 6, 4, 16, 15, 47, 53},
    };
    constexpr double kSekunde = DateTimeConst::OneSecond;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const TOrt ort(f.lat, f.lon);
        const TDateTime tag = EncodeDate(f.y, f.m, f.d);
        EXPECT_NEAR(ort.Sunrise(tag, 0), tag + EncodeTime(f.aufH, f.aufM, f.aufS, 0), 5 * kSekunde);
        EXPECT_NEAR(ort.SunSet(tag, 0), tag + EncodeTime(f.unterH, f.unterM, f.unterS, 0), 5 * kSekunde);
    }
}

TEST(Ort, PolarSunGivesZero)
{
    const TOrt spitzbergen(78.25, 15.46);
    const TOrt mcMurdo(-77.85, 166.67);
    struct Case {
        const TOrt* ort;
        TDateTime tag;
    } const cases[] = {
        {&spitzbergen, EncodeDate(2024, 6, 21)},    // midnight sun
        {&spitzbergen, EncodeDate(2024, 12, 21)},   // polar night
        {&mcMurdo, EncodeDate(2024, 12, 21)},
        {&mcMurdo, EncodeDate(2024, 6, 21)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.ort->Sunrise(c.tag, 0), 0);
        EXPECT_EQ(c.ort->SunSet(c.tag, 0), 0);
        EXPECT_EQ(c.ort->Sunrise(c.tag, 350), 0);
    }
    // In March the sun rises and sets there too.
    EXPECT_NE(spitzbergen.Sunrise(EncodeDate(2024, 3, 20), 0), 0);
}

}   // namespace
