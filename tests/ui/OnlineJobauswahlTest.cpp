// Which jobs the rotations of an imported duty plan bring into the run: crew
// lists, booking figures and delays of their legs through the portal, the
// crew lists alone through the crew API, and the crew lists leave the list
// again when their option is unticked.
#include "ui/OnlineViewModel.h"

#include "core/Einstellungen.h"
#include "core/Pfade.h"
#include "model/UmlObj.h"
#include "online/OpenAPIToDo.h"
#include "tests/model/UmlaufFixture.h"
#include "tests/online/TestWeb.h"

#include <map>

using namespace umlauftest;

namespace {

class OnlineJobauswahlTest : public UmlaufTest {
protected:
    void SetUp() override
    {
        UmlaufTest::SetUp();
        ASSERT_TRUE(InitPaths(folder.Path()));
        m_alt = Einstellungen();
        Einstellungen().Hosts.Portal = QStringLiteral("cp.example");
        zugang.Base = QStringLiteral("https://api.example/v1/flight_operations/crew_services");
        uml.Typ = etEinsatz;
        TFlugbuchitem* hin = Flight("FRA", "JFK", DT(2024, 6, 10, 10, 0), 510, "LH400");
        hin->SetCrewlink(zugang.Base + QStringLiteral("/crew/1"));
        uml.AddFlug(hin);
        uml.AddFlug(Flight("JFK", "FRA", DT(2024, 6, 12, 1, 0), 480, "4U401", 2));
    }
    void TearDown() override
    {
        Einstellungen() = m_alt;
        UmlaufTest::TearDown();
    }
    std::map<int, int> Arten(TOnlineViewModel& vm)
    {
        std::map<int, int> n;
        for (int i = 0; i < vm.ToDoListe().Count(); ++i)
            ++n[vm.ToDoListe().Item(i)->Typ()];
        return n;
    }

    TEinstellungen m_alt;
    TTestWeb web;
    TApiZugang zugang;
    TUmlObj uml;
};

TEST_F(OnlineJobauswahlTest, PortalHoltCrewBuchungUndDelay)
{
    Einstellungen().Online.Via = cViaPortal;
    TOnlineViewModel vm(&web, &zugang);
    vm.AddUmlauf(&uml);
    // crew lists of both legs; booking figures and delays not for "4U"
    EXPECT_EQ(Arten(vm), (std::map<int, int>{{121, 2}, {125, 1}, {126, 1}}));
    vm.AddUmlauf(&uml);   // announced twice: still one job each
    EXPECT_EQ(vm.ToDoListe().Count(), 4);
    vm.DeleteCrewList(&uml);
    EXPECT_EQ(Arten(vm), (std::map<int, int>{{125, 1}, {126, 1}}));
}

TEST_F(OnlineJobauswahlTest, CrewApiHoltNurCrewlistenMitCrewlink)
{
    Einstellungen().Online.Via = 5;
    TOnlineViewModel vm(&web, &zugang);
    vm.AddUmlauf(&uml);
    EXPECT_EQ(Arten(vm), (std::map<int, int>{{52, 1}}));
    vm.DeleteCrewList(&uml);
    EXPECT_EQ(vm.ToDoListe().Count(), 0);
}

} // namespace
