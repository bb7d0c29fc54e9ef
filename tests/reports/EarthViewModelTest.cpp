// The globe without OpenGL: the geometry of points and arcs, the widths of
// the routes, the routes and airports read from the logbook, the route
// airport at a click, the speed of the Earth and the constellation file.
#include "reports/EarthViewModel.h"

#include "core/Airport.h"
#include "model/FlugbuchService.h"

#include "tests/model/UmlaufFixture.h"
#include "tests/support/Golden.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

using namespace umlauftest;

namespace {

void ExpectNah(const QVector3D& a, const QVector3D& b)
{
    EXPECT_NEAR(a.x(), b.x(), 1e-6);
    EXPECT_NEAR(a.y(), b.y(), 1e-6);
    EXPECT_NEAR(a.z(), b.z(), 1e-6);
}

TEST(EarthGeometrie, LatLonToPosAndBack)
{
    struct Fall {
        double lat, lon;
        QVector3D pos;
    };
    // The first six cases fix a position on the globe of radius 0.5: latitude 0 and longitude 0
    // lie on −z, the north pole on +y, longitude 90 on −x and longitude 180 on +z. The last three
    // leave pos empty and check only the length and the round trip.
    const Fall faelle[] = {
        {0, 0, {0, 0, -0.5f}},   {90, 0, {0, 0.5f, 0}},  {-90, 0, {0, -0.5f, 0}},
        {0, 90, {-0.5f, 0, 0}},  {0, -90, {0.5f, 0, 0}}, {0, 180, {0, 0, 0.5f}},
        {50.0333, 8.5706, {}},   {40.6397, -73.7789, {}}, {-33.9, 151.2, {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(f.lat).arg(f.lon).toStdString());
        const QVector3D p = LatLonToPos(f.lat, f.lon);
        EXPECT_NEAR(p.length(), 0.5, 1e-6);
        // A default QVector3D is null, so only the cases with a given position are compared point
        // by point.
        if (!f.pos.isNull())
            ExpectNah(p, f.pos);
        // At the poles the longitude is undefined, so no round trip is checked there.
        if (std::abs(f.lat) == 90)
            continue;
        double lat = 0, lon = 0;
        PosToLatLon(p, lat, lon);
        EXPECT_NEAR(lat, f.lat, 1e-4);
        // Longitudes 180 and −180 name the same meridian, so both sides are mapped to 180 before
        // comparing.
        EXPECT_NEAR(std::abs(lon) == 180 ? 180 : lon, std::abs(f.lon) == 180 ? 180 : f.lon, 1e-4);
    }
    // The third argument raises the radius: 0.5 + 0.1 gives a length of 0.6.
    EXPECT_NEAR(LatLonToPos(10, 20, 0.1).length(), 0.6, 1e-6);
}

TEST(EarthGeometrie, LineWidths)
{
    struct Fall {
        bool lang;
        int n, breite;
    };
    // Long haul: width 1 up to one flight (zero included), 2 at two, 3 at three and four, and 4
    // from five. Short haul needs more flights: 1 up to three, 2 from four to eight, 3 from nine
    // to twelve, and 4 from thirteen.
    for (const Fall& f : {Fall{true, 0, 1}, Fall{true, 1, 1}, Fall{true, 2, 2}, Fall{true, 3, 3}, Fall{true, 4, 3},
                          Fall{true, 5, 4}, Fall{false, 1, 1}, Fall{false, 3, 1}, Fall{false, 4, 2},
                          Fall{false, 8, 2}, Fall{false, 9, 3}, Fall{false, 12, 3}, Fall{false, 13, 4}})
        EXPECT_EQ(LineWidthFor(f.lang, f.n), f.breite) << f.lang << " " << f.n;
}

// Two points on the equator a great-circle distance apart.
TEarthRoute Route(double km, int anzahl)
{
    // This turns a surface distance into degrees of central angle on a radius of 6371 km. For
    // example, 1000 km gives 0.157 rad, about 9.0 degrees.
    const double grad = km / 6371.0 * 180 / M_PI;
    return TEarthViewModel::RouteLinie(LatLonToPos(0, 0), LatLonToPos(0, grad), anzahl);
}

TEST(EarthGeometrie, ThreeTimesOverAThousandKmIsAShortHaulArcOfWidthOne)
{
    const TEarthRoute r = Route(1000, 3);
    EXPECT_FALSE(r.Lang);
    EXPECT_EQ(r.Breite, 1);
}

TEST(EarthGeometrie, FiveTimesOverNineThousandKmIsALongHaulArcOfWidthFour)
{
    const TEarthRoute r = Route(9000, 5);
    EXPECT_TRUE(r.Lang);
    EXPECT_EQ(r.Breite, 4);
}

TEST(EarthGeometrie, ArcsDipAtTheEndsAndRiseWithTheirLength)
{
    // 2566 km is 0.4028 rad. The chord on a sphere of radius 0.5 is sin(0.2014) ≈ 0.200, which
    // matches Distanz at the border.
    EXPECT_NEAR(Route(2566, 1).Distanz, 0.2, 1e-3);   // the border of long haul
    const TEarthRoute r = Route(9000, 1);
    const double d = r.Distanz;
    ExpectNah(r.Knoten[1], LatLonToPos(0, 0));
    // For 9000 km, Distanz is sin(0.7063) ≈ 0.649. So both outer control points sink to a radius
    // of about 0.5 × 0.351 ≈ 0.176, and the middle one rises to about 0.565.
    EXPECT_NEAR(r.Knoten[0].length(), 0.5 * (1 - d), 1e-6);
    EXPECT_NEAR(r.Knoten[4].length(), 0.5 * (1 - d), 1e-6);
    EXPECT_NEAR(r.Knoten[2].length(), 0.5 * (1 + 0.2 * d), 1e-6);
    double lat = 0, lon = 0;
    PosToLatLon(r.Knoten[2], lat, lon);
    // The arc spans 9000/6371 rad ≈ 80.9 degrees, so its middle control point stands at about 40.5
    // degrees of longitude.
    EXPECT_NEAR(lon, 9000 / 6371.0 * 90 / M_PI, 1e-3);   // over the middle
    // Antipodes still get a control point above the surface.
    const TEarthRoute anti = TEarthViewModel::RouteLinie(LatLonToPos(0, 0), LatLonToPos(0, 180), 1);
    // Between antipodes the chord is the diameter, 1, so the middle point still lies at 0.5 × (1 +
    // 0.2) = 0.6 and not at the centre.
    EXPECT_NEAR(anti.Knoten[2].length(), 0.5 * 1.2, 1e-6);
}

TEST(EarthGeometrie, TheLineOfAnArcRunsFromAirportToAirportOnOrAboveTheSurface)
{
    struct Fall {
        const char* name;
        double lat1, lon1, lat2, lon2;
    };
    const Fall faelle[] = {
        {"FRA-MUC", 50.0333, 8.5706, 48.3538, 11.7861},   {"FRA-LHR", 50.0333, 8.5706, 51.4706, -0.4619},
        {"FRA-JFK", 50.0333, 8.5706, 40.6397, -73.7789},  {"FRA-SIN", 50.0333, 8.5706, 1.3502, 103.994},
        {"FRA-SYD", 50.0333, 8.5706, -33.9461, 151.177},  {"fast Antipoden", 0, 0, 0.5, 179.5},
        {"Antipoden", 0, 0, 0, 180},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QVector3D von = LatLonToPos(f.lat1, f.lon1);
        const QVector3D nach = LatLonToPos(f.lat2, f.lon2);
        const TEarthRoute r = TEarthViewModel::RouteLinie(von, nach, 1);
        const std::vector<QVector3D> punkte = TEarthViewModel::Bogen(r);
        // Bogen samples the curve between the two airports. At least 17 points are required, so
        // that the checks below see its shape.
        ASSERT_GE(punkte.size(), 17u);
        ExpectNah(punkte.front(), von);
        ExpectNah(punkte.back(), nach);
        double hoechster = 0;
        double winkelVorher = -1;
        for (const QVector3D& p : punkte) {
            EXPECT_GE(p.length(), 0.5 - 1e-5);
            hoechster = std::max(hoechster, double(p.length()));
            // Onwards all the way: never back towards the start.
            const double winkel = std::acos(std::clamp(double(QVector3D::dotProduct(p.normalized(), von.normalized())), -1.0, 1.0));
            EXPECT_GE(winkel, winkelVorher - 1e-5);
            winkelVorher = winkel;
        }
        // Its top is the control point's height over the middle.
        EXPECT_NEAR(hoechster, 0.5 * (1 + 0.2 * r.Distanz), 1e-3);
    }
}

TEST(EarthGeometrie, TrackBarFiveTurnsTheEarth243TimesAsFastAsZero)
{
    // 243 is 3 to the fifth power, and step 1 gives 3, which fits a factor of 3 per step of the
    // track bar.
    EXPECT_DOUBLE_EQ(TEarthViewModel::TimeMultiplier(5) / TEarthViewModel::TimeMultiplier(0), 243);
    EXPECT_DOUBLE_EQ(TEarthViewModel::TimeMultiplier(1), 3);
}

TEST(EarthGeometrie, ClickTextAndAirportText)
{
    // Both coordinates are printed with three decimals, so 8.5706 shows as 8.571.
    EXPECT_EQ(TEarthViewModel::KlickText(50.03333, 8.5706, QStringLiteral("FRA")),
              QStringLiteral("lat=50.033 lon=8.571 nearest Airport FRA"));
    // Here the arguments −5 and 1 give "-6 Std." in the text. The city and country follow on a
    // second line after CR LF.
    EXPECT_EQ(TEarthViewModel::AirportText(QStringLiteral("JFK"), QStringLiteral("Kennedy"), -5, 1,
                                           QStringLiteral("New York"), QStringLiteral("USA")),
              QStringLiteral("JFK Kennedy -6 Std.\r\nNew York, USA"));
}

TEST(EarthGeometrie, ConstellationLines)
{
    QTemporaryDir dir;
    const QString datei = dir.filePath(QStringLiteral("Constellations.dat"));
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The first line is a segment. The blank line yields nothing, and the third line has a field
    // "x". The numbers read as hours of right ascension and degrees of declination on a unit
    // sphere: 0 h gives +z, 6 h gives +x, and 90 degrees gives +y.
    f.write("0,0,6,0\n\n6,90,x,-90\n");
    f.close();
    const std::vector<TSternLinie> l = LoadConstellations(datei);
    ASSERT_EQ(l.size(), 2u);
    ExpectNah(l[0].Von, {0, 0, 1});
    ExpectNah(l[0].Bis, {1, 0, 0});
    ExpectNah(l[1].Von, {0, 1, 0});
    ExpectNah(l[1].Bis, {0, -1, 0});   // "x" counts as 0
    // A missing file yields an empty list, not an error.
    EXPECT_TRUE(LoadConstellations(dir.filePath(QStringLiteral("fehlt.dat"))).empty());
}

TEST(EarthGeometrie, TheGoldenConstellationSampleOfTheGenerator)
{
    // tests/data/golden/Constellations.dat, made from the sample of
    // tests/data/himmel: two segments of Orion, one across the seam at 12 h
    // and the one whole segment of Sagitta (its broken point left out).
    const std::vector<TSternLinie> l = LoadConstellations(GoldenPfad(QStringLiteral("data/golden/Constellations.dat")));
    ASSERT_EQ(l.size(), 4u);
    ExpectNah(l[0].Von, HimmelsPos(5.9195, 7.4071));
    ExpectNah(l[0].Bis, HimmelsPos(5.4189, 6.3497));
    ExpectNah(l[1].Von, l[0].Bis);
    ExpectNah(l[1].Bis, HimmelsPos(5.2423, -8.2016));
    // Both ends lie 1 degree of right ascension from 12 h, at 10 degrees north.
    EXPECT_NEAR(l[2].Von.y(), std::sin(10 * M_PI / 180), 1e-5);
    // Ends mirrored across the 12 h meridian have x of opposite sign and equal z.
    EXPECT_NEAR(l[2].Von.x(), -l[2].Bis.x(), 1e-5);
    EXPECT_NEAR(l[2].Von.z(), l[2].Bis.z(), 1e-5);
    ExpectNah(l[3].Von, HimmelsPos(19.6683, 18.0139));
    ExpectNah(l[3].Bis, HimmelsPos(19.7898, 18.5343));
}

class EarthViewModelTest : public UmlaufTest {
protected:
    void SetUp() override
    {
        UmlaufTest::SetUp();
        // Each test starts with this one logbook entry from 2020, before any flights are stored.
        Eintrag(D(2020, 1, 1), "LH", "FRA", "FO", "A320");
    }
};

TEST_F(EarthViewModelTest, RoutesWithTheirAirports)
{
    for (int tag = 1; tag <= 5; ++tag)
        Speichere(Flight("FRA", "JFK", DT(2024, 6, tag, 9, 0), 500, "LH400"));
    Speichere(Flight("FRA", "MUC", DT(2024, 6, 7, 9, 0), 60, "LH100"));
    Speichere(Flight("FRA", "XXX", DT(2024, 6, 8, 9, 0), 60, "LH102"));   // no such airport: not drawn

    TEarthViewModel vm;
    vm.LoadFluege(true, true);
    // Only two routes remain, the long haul one first, because the flight to the unknown airport
    // is dropped.
    ASSERT_EQ(vm.Routen().size(), 2u);
    EXPECT_EQ(vm.Routen()[0].Von + vm.Routen()[0].Nach, QStringLiteral("FRAJFK"));
    EXPECT_TRUE(vm.Routen()[0].Lang);
    EXPECT_EQ(vm.Routen()[0].Breite, 4);
    EXPECT_FALSE(vm.Routen()[1].Lang);
    EXPECT_EQ(vm.Routen()[1].Breite, 1);
    // FluegeList is keyed by airport code and holds FRA, JFK and MUC.
    EXPECT_EQ(vm.FluegeList().size(), 3u);
    EXPECT_DOUBLE_EQ(vm.Referenz(), 2);   // FRA on 15.06.2024, the fixture's today
    const TAirportflug& jfk = vm.FluegeList().at(QStringLiteral("JFK"));
    EXPECT_NEAR(jfk.lat, 40.6397, 1e-6);
    ExpectNah(jfk.posAirp, LatLonToPos(40.6397, -73.7789));

    // The first flag keeps the short haul routes and the second the long haul ones, as the two
    // reloads below show.
    vm.LoadFluege(true, false);
    ASSERT_EQ(vm.Routen().size(), 1u);
    EXPECT_EQ(vm.Routen()[0].Nach, QStringLiteral("MUC"));
    vm.LoadFluege(false, true);
    ASSERT_EQ(vm.Routen().size(), 1u);
    EXPECT_EQ(vm.Routen()[0].Nach, QStringLiteral("JFK"));
}

TEST_F(EarthViewModelTest, AnEmptyLogbookHasNoRoutes)
{
    TEarthViewModel vm;
    vm.LoadFluege(true, true);
    EXPECT_TRUE(vm.Routen().empty());
    EXPECT_TRUE(vm.FluegeList().empty());
    // With no route airports, a click finds nothing and yields a null pointer.
    EXPECT_EQ(vm.CheckActFluege(LatLonToPos(50, 8.6)), nullptr);
}

TEST_F(EarthViewModelTest, AClickNearARouteAirportNamesIt)
{
    Speichere(Flight("FRA", "MUC", DT(2024, 6, 7, 9, 0), 60, "LH100"));
    TEarthViewModel vm;
    vm.LoadFluege(true, true);
    // 0.3 degrees from Frankfurt (about 33 km) and 2 degrees (far).
    const TAirportflug* a = vm.CheckActFluege(LatLonToPos(50.0333 + 0.3, 8.5706));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Airport, QStringLiteral("FRA"));
    // The fixture's airports have no city and country.
    EXPECT_EQ(vm.AirportText(*a), QStringLiteral("FRA Frankfurt/Main 0 Std.\r\n, "));
    // 2 degrees from Frankfurt finds nothing, so the radius for a hit lies between 0.3 and 2
    // degrees.
    EXPECT_EQ(vm.CheckActFluege(LatLonToPos(52.0333, 8.5706)), nullptr);
}

}   // namespace
