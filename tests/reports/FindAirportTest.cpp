// The nearest-airport search of the globe: which airport wins, the search
// window read from the common database, and the result of the thread
// reaching a window that still exists (and nothing else).
#include "reports/FindAirport.h"

#include "core/Datacom.h"

#include "tests/model/UmlaufFixture.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <memory>

using namespace umlauftest;

namespace {

TEST(FindAirport, WhichAirportWins)
{
    struct Fall {
        const char* was;
        std::vector<TAirportTreffer> rows;   // reading order: Status 1 first
        int ergebnis;
    };
    // The click is at 0/0; each airport lies d degrees north of it.
    const auto A = [](const char* code, double d, int status) { return TAirportTreffer{code, d, 0, status}; };
    const Fall faelle[] = {
        {"Status 1 at 0.9 beats Status 0 at 0.5", {A("AAA", 0.9, 1), A("BBB", 0.5, 0)}, 0},
        {"two Status 0: the nearer", {A("AAA", 1.2, 0), A("BBB", 0.5, 0)}, 1},
        {"Status 1: the nearer", {A("AAA", 0.9, 1), A("BBB", 0.4, 1)}, 1},
        {"nothing within 1.5", {A("AAA", 1.5, 1), A("BBB", 1.7, 0)}, -1},
        {"right on the airport", {A("AAA", 0, 0)}, 0},
        {"no rows", {}, -1},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(TFindAirport::Waehle(f.rows, 0, 0), f.ergebnis) << f.was;
}

TEST(FindAirport, DistanceInDegreesAlsoAtLongitudeZero)
{
    EXPECT_DOUBLE_EQ(TFindAirport::calcdist(51.5, 0, 51.5, 0.3), 0.3);
    EXPECT_DOUBLE_EQ(TFindAirport::calcdist(0, 0, 3, 4), 5);
}

class FindAirportTest : public UmlaufTest {
protected:
    void SetUp() override
    {
        UmlaufTest::SetUp();
        QSqlQuery q = datacom->GetNewQry();
        ASSERT_TRUE(q.prepare(QStringLiteral("insert into airports (AIRPKurz, Name, Stadt, Land, lat, lon, status, "
                                             "Timezone) values (?, ?, ?, ?, ?, ?, ?, ?)")));
        const QVariantList rows[] = {
            {"LCY", "London City", "London", "Großbritannien", 51.5053, 0.0553, 0, "Europe/London"},
            {"LHR", "Heathrow", "London", "Großbritannien", 51.4706, -0.4619, 1, "Europe/London"},
            {"ZZZ", "Weit weg", "Nirgends", "Nirgends", 10.0, 10.0, 1, "Europe/London"},
        };
        for (const QVariantList& row : rows) {
            for (int i = 0; i < row.size(); ++i)
                q.bindValue(i, row.at(i));
            ASSERT_TRUE(q.exec());
        }
    }
};

TEST_F(FindAirportTest, TheSearchWindowIsReadStatusFirst)
{
    const std::vector<TAirportTreffer> rows = TFindAirport::Umgebung(51.5, 0);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Code, QStringLiteral("LHR"));
    EXPECT_EQ(rows[1].Code, QStringLiteral("LCY"));
    EXPECT_EQ(rows[0].Status, 1);
    EXPECT_TRUE(TFindAirport::Umgebung(-40, -30).empty());
}

TEST_F(FindAirportTest, AClickAtLongitudeZeroFindsTheAirportOnItsOwnThread)
{
    QObject fenster;
    QString code;
    double lat = 0, lon = 0;
    bool gehoert = false;
    auto* t = TFindAirport::Starte(51.5, 0.0, &fenster, [&](const QString& c, double la, double lo) {
        code = c;
        lat = la;
        lon = lo;
        gehoert = true;
    });
    // The thread is deleted only by this thread's event loop, so it can be waited for.
    ASSERT_TRUE(t->wait(10000));
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gehoert);
    EXPECT_EQ(code, QStringLiteral("LHR"));   // Status 1 within a degree
    EXPECT_DOUBLE_EQ(lat, 51.5);
    EXPECT_DOUBLE_EQ(lon, 0.0);
}

TEST_F(FindAirportTest, AWindowClosedMeanwhileHearsNothing)
{
    auto fenster = std::make_unique<QObject>();
    bool gehoert = false;
    auto* t = TFindAirport::Starte(51.5, 0.0, fenster.get(), [&](const QString&, double, double) { gehoert = true; });
    fenster.reset();
    // The thread is deleted only by this thread's event loop, so it can be waited for.
    ASSERT_TRUE(t->wait(10000));
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(gehoert);
}

TEST_F(FindAirportTest, TheOceanFarFromAnyAirportGivesNoResult)
{
    const std::vector<TAirportTreffer> rows = TFindAirport::Umgebung(-40, -30);
    EXPECT_EQ(TFindAirport::Waehle(rows, -40, -30), -1);
}

}   // namespace
