// The routes of the globe: flown legs counted per route, deadheads and legs
// without a route left out, the most flown first.
#include "model/FlugbuchService.h"

#include "model/Flugbuchitem.h"

#include "tests/model/UmlaufFixture.h"

using namespace umlauftest;

namespace {

class FlugbuchServiceRoutenTest : public UmlaufTest { };

QStringList Text(const std::vector<TRoute>& routen)
{
    QStringList t;
    for (const TRoute& r : routen)
        t << QStringLiteral("%1-%2 %3").arg(r.Von, r.Nach).arg(r.Anzahl);
    return t;
}

TEST_F(FlugbuchServiceRoutenTest, RoutesAreCountedWithoutDeadheadsMostFlownFirst)
{
    Eintrag(D(2020, 1, 1), "LH", "FRA", "FO", "A320");
    for (int tag = 1; tag <= 3; ++tag)
        Speichere(Flight("FRA", "JFK", DT(2024, 6, tag, 9, 0), 500, "LH400"));
    Speichere(Flight("JFK", "FRA", DT(2024, 6, 5, 9, 0), 480, "LH401"));
    Speichere(Flight("FRA", "FRA", DT(2024, 6, 7, 9, 0), 60, "LH900"));
    TFlugbuchitem* dh = Flight("FRA", "MUC", DT(2024, 6, 8, 9, 0), 60, "LH100");
    dh->DH = true;
    Speichere(dh);
    // An old logbook's spelling of "no deadhead".
    Speichere(Flight("MUC", "FRA", DT(2024, 6, 9, 9, 0), 60, "LH101"));
    Exec(QStringLiteral("update flugdat set DH = 'N' where Flugnr = 'LH101'"));

    EXPECT_EQ(Text(TFlugbuchService::Routen()), QStringList({"FRA-JFK 3", "JFK-FRA 1", "MUC-FRA 1"}));
}

TEST_F(FlugbuchServiceRoutenTest, AnEmptyLogbookHasNoRoutes)
{
    EXPECT_TRUE(TFlugbuchService::Routen().empty());
}

}   // namespace
