// The single-flight analysis: distance, the day flag at an instant, the leg
// the analysis window builds from its input, the day/night patterns of a few
// real routes, early ends and polar light, and the night time of a stored
// leg through the airport coordinates.
#include "reports/Fluganalyse.h"

#include "core/CommonSchema.h"
#include "core/Datacom.h"
#include "core/EinsatzTyp.h"
#include "model/Flugbuchitem.h"
#include "tests/support/SqlFixture.h"
#include "tests/support/TempProgramFolder.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Coordinates are in decimal degrees with north and east positive, so New York's western longitude
// is negative. The stored-leg test writes the same values into its airport table, so both routes
// to the analysis see identical positions.
constexpr double FraLat = 50.0333, FraLon = 8.5706;
constexpr double JfkLat = 40.6398, JfkLon = -73.7789;

// D gives the whole-day part and T the fraction of a day, so D(...) + T(...) is one instant in
// UTC.
TDateTime D(int y, int m, int d)
{
    return EncodeDate(y, m, d);
}

TDateTime T(int h, int n)
{
    return EncodeTime(h, n, 0, 0);
}

// Converts a span in days to whole minutes and rounds, so the small error from dividing by 1440
// cannot break an exact comparison. For example, 100 minutes is 0.069444… days, which comes back
// as 100.
double Minuten(double tage)
{
    return std::round(tage * 1440.0);
}

// A flown leg from aStart for aMinuten (actual and planned alike).
std::unique_ptr<TFlugbuchitem> Leg(TDateTime aStart, int aMinuten)
{
    // Planned and actual times are set to the same span, so a result matches whichever of the two
    // the analysis reads. A 500-minute leg ends 500 / 1440 ≈ 0.347 days after aStart.
    auto f = std::make_unique<TFlugbuchitem>();
    f->Typ = etEinsatz;
    f->Plan()->SetUTCStart(aStart);
    f->Plan()->SetUTCEnde(aStart + aMinuten / 1440.0);
    f->Ist()->SetUTCStart(aStart);
    f->Ist()->SetUTCEnde(aStart + aMinuten / 1440.0);
    return f;
}

// fl defaults to 0 for the tests that give no level.
void FraJfk(TFlugdaten& fd, int fl = 0)
{
    fd.SetAbflug(FraLat, FraLon);
    fd.SetZiel(JfkLat, JfkLon);
    fd.SetFL(fl);
}

TEST(Fluganalyse, FrankfurtToNewYorkIsAbout3340NauticalMilesOr6189Kilometres)
{
    TFlugdaten fd;
    FraJfk(fd);
    fd.CalcTime(*Leg(D(2024, 1, 15) + T(10, 0), 500));
    EXPECT_NEAR(fd.Werte().distnm, 3340, 1);
    EXPECT_NEAR(fd.Werte().distkm, 6189, 1);
    // Speed is distance over hours of flight. 500 minutes is 8.333 hours, so about 3340 nm gives
    // roughly 400.8 knots.
    EXPECT_NEAR(fd.Werte().Geschwnm, fd.Werte().distnm / (500 / 60.0), 1e-6);
    EXPECT_NEAR(fd.Werte().Geschwkm, fd.Werte().distkm / (500 / 60.0), 1e-6);
}

TEST(Fluganalyse, DayFlagAtAnInstant)
{
    struct Fall {
        const char* name;
        double t, R, S;
        int tag;
    };
    // One hour as a fraction of a day, so every instant below lies within the same day as its
    // sunrise and sunset.
    const double h = 1.0 / 24;
    // Sunrise and sunset are strict bounds, so an instant equal to either counts as not day. When
    // the set comes before the rise, day is the span after the rise or before the set. A rise
    // equal to the set leaves no day at all.
    const Fall faelle[] = {
        {"between sunrise and sunset", 12 * h, 7 * h, 17 * h, 1},
        {"exactly at sunrise", 7 * h, 7 * h, 17 * h, 0},
        {"exactly at sunset", 17 * h, 7 * h, 17 * h, 0},
        {"before sunrise", 6 * h, 7 * h, 17 * h, 0},
        {"sunset before sunrise, 20:00 is after the rise", 20 * h, 15 * h, 3 * h, 1},
        {"sunset before sunrise, 02:00 is before the set", 2 * h, 15 * h, 3 * h, 1},
        {"sunset before sunrise, 10:00 lies between", 10 * h, 15 * h, 3 * h, 0},
        {"rise equal to set", 12 * h, 12 * h, 12 * h, 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(TFlugdaten::IsTag(f.t, f.R, f.S), f.tag);
    }
}

TEST(Fluganalyse, TakeOffExactlyAtSunriseIsATakeOffAtNight)
{
    const TDateTime tag = D(2024, 3, 10);
    // Because IsTag excludes the boundary, a take-off at the very sunrise instant counts as a
    // night take-off, and TA1 stays 0.
    const TDateTime aufgang = TFlugdaten::Sonnenaufgang(tag, FraLat, FraLon, 0);
    TFlugdaten fd;
    FraJfk(fd);
    fd.CalcTime(*Leg(aufgang, 500));
    EXPECT_DOUBLE_EQ(fd.Werte().sunrise1, aufgang);
    EXPECT_TRUE(fd.Werte().NachtStart);
    EXPECT_EQ(fd.Werte().TA1, 0);
    // A minute later the sun is up.
    fd.CalcTime(*Leg(aufgang + 1.0 / 1440, 500));
    EXPECT_FALSE(fd.Werte().NachtStart);
}

TEST(Fluganalyse, TheAnalysisLegRunsOverMidnightAndFliesWithoutTheTaxiTime)
{
    struct Fall {
        int rollzeit;
        double minuten;
    };
    // 23:30 to 01:10 the next day is 100 minutes, and the taxi time comes off that: 10 minutes of
    // taxi leaves 90. The actual start moves later by the taxi time, while the planned end lands
    // on the following day.
    for (const Fall f : {Fall{0, 100}, Fall{10, 90}, Fall{25, 75}}) {
        SCOPED_TRACE(f.rollzeit);
        auto leg = AnalyseFlug(QStringLiteral("FRA"), QStringLiteral("JFK"), D(2024, 1, 15), T(23, 30), T(1, 10),
                               f.rollzeit);
        EXPECT_EQ(Minuten(leg->Flugzeit()), f.minuten);
        EXPECT_DOUBLE_EQ(leg->Plan()->UTCEnde(), D(2024, 1, 16) + T(1, 10));
        EXPECT_DOUBLE_EQ(leg->Ist()->UTCStart(), D(2024, 1, 15) + T(23, 30) + f.rollzeit / 1440.0);
        EXPECT_EQ(leg->Typ, etEinsatz);
    }
}

TEST(Fluganalyse, PatternsOfFrankfurtToNewYorkInJanuary)
{
    struct Fall {
        const char* name;
        int h, n;
        TagNachtTyp typ;
    };
    const Fall faelle[] = {
        {"10:00 UTC, landing at 13:20 local", 10, 0, TagNachtTyp::TT},
        {"14:00 UTC, sunset on the way", 14, 0, TagNachtTyp::TN},
        {"22:00 UTC, dark all the way", 22, 0, TagNachtTyp::NN},
        {"05:00 UTC, sunrise over the ocean", 5, 0, TagNachtTyp::NT},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        TFlugdaten fd;
        FraJfk(fd, 350);
        fd.CalcTime(*Leg(D(2024, 1, 15) + T(f.h, f.n), 500));
        const TFlugAnalyseWerte& w = fd.Werte();
        EXPECT_EQ(w.Typ, f.typ);
        EXPECT_GE(w.NightFlight, 0);
        EXPECT_LE(w.NightFlight, w.flugzeit + 1e-9);
        // Only the four expected patterns get their own checks; the default branch covers the
        // remaining enum values.
        switch (f.typ) {
        case TagNachtTyp::TT:
            EXPECT_EQ(w.NightFlight, 0);
            break;
        case TagNachtTyp::NN:
            EXPECT_NEAR(Minuten(w.NightFlight), 500, 1);
            EXPECT_TRUE(w.NachtStart && w.NachtLand);
            break;
        case TagNachtTyp::TN:
        case TagNachtTyp::NT:
            // The change point lies on the route, and the night is the part
            // of the flight on its dark side.
            EXPECT_GT(w.dist3nm, 0);
            EXPECT_LT(w.dist3nm, w.distnm);
            EXPECT_GT(w.Time3, D(2024, 1, 15) + T(f.h, f.n));
            // Night hours (NightFlight × 24) times speed in knots gives the dark distance in nm.
            // For TN the dark part lies beyond the change point, so it is distnm − dist3nm; for NT
            // it is the stretch before that point.
            EXPECT_NEAR(w.NightFlight * 24 * w.Geschwnm,
                        f.typ == TagNachtTyp::TN ? w.distnm - w.dist3nm : w.dist3nm, 1e-6);
            // The change point must lie between the two ends in longitude: west of Frankfurt and
            // east of New York.
            EXPECT_LT(w.lon3dg, FraLon);
            EXPECT_GT(w.lon3dg, JfkLon);
            break;
        default:
            break;
        }
    }
}

TEST(Fluganalyse, SunsetOvertakesFrankfurtToNewYorkOnTheLongestNight)
{
    TFlugdaten fd;
    FraJfk(fd, 340);
    fd.CalcTime(*Leg(D(2021, 12, 21) + T(14, 0), 510));
    const TFlugAnalyseWerte& w = fd.Werte();
    // 14:00 to 22:30 UTC at FL 340: the sun sets for the aircraft 2453 nm
    // out, at about 20:14 UTC, and 2.26 hours of the flight are night. A sun
    // that set 76 seconds early put that point 52 nm nearer Frankfurt.
    EXPECT_EQ(w.Typ, TagNachtTyp::TN);
    EXPECT_NEAR(w.NightFlight * 24, 2.26, 0.01);
    EXPECT_NEAR(w.dist3nm, 2452.6, 2);
    EXPECT_NEAR(w.Time3, D(2021, 12, 21) + T(20, 14), 2.0 / 1440);
    EXPECT_TRUE(w.NachtLand);
    EXPECT_FALSE(w.NachtStart);
}

TEST(Fluganalyse, TheSamePlaceAtBothEndsGivesSunTimesOnly)
{
    TFlugdaten fd;
    fd.SetAbflug(FraLat, FraLon);
    fd.SetZiel(FraLat, FraLon);
    fd.CalcTime(*Leg(D(2024, 1, 15) + T(10, 0), 60));
    const TFlugAnalyseWerte& w = fd.Werte();
    EXPECT_EQ(w.dist, 0);
    EXPECT_EQ(w.NightFlight, 0);
    EXPECT_EQ(w.Geschwnm, 0);
    EXPECT_EQ(w.Typ, TagNachtTyp::TT);
    EXPECT_GT(w.sunrise1, D(2024, 1, 15));
    EXPECT_LT(w.sunrise1, w.sunset1);
    EXPECT_DOUBLE_EQ(w.sunrise1, w.sunrise2);
}

TEST(Fluganalyse, AnEarlyEndStartsFromClearedResultsAndNoFlightTimeGivesOnlyTheDistance)
{
    TFlugdaten fd;
    FraJfk(fd);
    fd.CalcTime(*Leg(D(2024, 1, 15) + T(22, 0), 500));
    ASSERT_EQ(fd.Werte().Typ, TagNachtTyp::NN);
    // This sunrise is kept only to prove the first pass did fill the value that the second pass
    // then finds cleared.
    const TDateTime aufgang = fd.Werte().sunrise1;

    TFlugbuchitem geplant;   // no actual times: no flight time
    geplant.Typ = etEinsatz;
    geplant.Plan()->SetUTCStart(D(2024, 6, 15) + T(10, 0));
    geplant.Plan()->SetUTCEnde(D(2024, 6, 15) + T(18, 0));
    // With no actual times the flight time is zero. The distance and the start latitude are still
    // computed, while the sun values return to 0 and the pattern to TT.
    fd.CalcTime(geplant);
    EXPECT_NEAR(fd.Werte().distnm, 3340, 1);
    EXPECT_EQ(fd.Werte().flugzeit, 0);
    EXPECT_EQ(fd.Werte().Typ, TagNachtTyp::TT);
    EXPECT_EQ(fd.Werte().NightFlight, 0);
    EXPECT_EQ(fd.Werte().sunrise1, 0);
    EXPECT_NE(aufgang, 0);
    EXPECT_DOUBLE_EQ(fd.Werte().lat1dg, FraLat);

    // Clear resets the flight level as well as the results.
    fd.Clear();
    EXPECT_EQ(fd.Werte().Typ, TagNachtTyp::TT);
    EXPECT_EQ(fd.Werte().distnm, 0);
    EXPECT_EQ(fd.FL(), 0);
}

TEST(Fluganalyse, PolarNightAtTheDepartureIsAnError)
{
    TFlugdaten fd;
    fd.SetAbflug(78.2461, 15.4656);   // Longyearbyen
    fd.SetZiel(69.6833, 18.9167);     // Tromsø
    // If CalcTime returns normally, the test fails. Only ESonnenFehler is caught, and its message
    // is then checked.
    try {
        fd.CalcTime(*Leg(D(2024, 12, 21) + T(10, 0), 90));
        FAIL() << "no error";
    } catch (const ESonnenFehler& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("No rises or sets calculable"));
    }
}

TEST(Fluganalyse, NightTimeOfAStoredLegThroughTheAirportCoordinates)
{
    TTempProgramFolder folder;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fluganalyse-setup"));
        db.setDatabaseName(folder.File(QStringLiteral("Data/quarncomm.s3db")));
        ASSERT_TRUE(db.open());
        QString error;
        ASSERT_TRUE(CommonSchema::CreateTable(db, *CommonSchema::Tabelle(QStringLiteral("airports")), &error));
        QSqlQuery q(db);
        Insert(q, QStringLiteral("insert into airports (AIRPKurz, AIRPLang, Name, lat, lon, Europa) values (?, ?, ?, ?, ?, ?)"),
               {{"FRA", "EDDF", "Frankfurt/Main", FraLat, FraLon, 1}, {"JFK", "KJFK", "New York", JfkLat, JfkLon, 0}});
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fluganalyse-setup"));
    TDatacom datacom;
    // The coordinates are read only after the airport table is filled and TDatacom exists.
    LoadAirportCoords();

    TAPObj a;
    // The lookup works by ICAO code in lower case and still returns the IATA code. An unknown code
    // returns false.
    ASSERT_TRUE(FindAirportCoords(QStringLiteral("kjfk"), a));
    EXPECT_EQ(a.Iata, QStringLiteral("JFK"));
    EXPECT_FALSE(FindAirportCoords(QStringLiteral("XXX"), a));

    auto leg = Leg(D(2024, 1, 15) + T(22, 0), 500);
    leg->Von = QStringLiteral("FRA");
    leg->Nach = QStringLiteral("JFK");
    bool nachtLand = false;
    // At 22:00 UTC in January the whole flight is dark, as in the NN pattern, so all 500 minutes
    // (about 8.33 hours) count as night. The result is in hours.
    EXPECT_NEAR(CalcNightFlight(*leg, nachtLand), 500 / 60.0, 0.02);
    EXPECT_TRUE(nachtLand);

    // The longest night of 2021, Frankfurt to New York in the afternoon:
    // sunset overtakes the aircraft over the ocean and it lands at night.
    auto winter = Leg(D(2021, 12, 21) + T(14, 0), 510);
    winter->Von = QStringLiteral("FRA");
    winter->Nach = QStringLiteral("JFK");
    // The same December flight as the TFlugdaten test, now found through the airport table, gives
    // the same 2.26 hours.
    EXPECT_NEAR(CalcNightFlight(*winter, nachtLand), 2.26, 0.01);
    EXPECT_TRUE(nachtLand);

    // An unknown destination gives no night time and resets nachtLand to false, even though the
    // previous call had set it.
    leg->Nach = QStringLiteral("XXX");
    EXPECT_EQ(CalcNightFlight(*leg, nachtLand), 0);
    EXPECT_FALSE(nachtLand);
}

}   // namespace
