// The roster view model's layover items: one per nightstop station with
// stored layover information, a station once however many nights in a
// row, never the home base, and only for a Lufthansa profile.
#include "ui/EinsatzPlanViewModel.h"

#include "core/CommonSchema.h"
#include "model/UmlObj.h"

#include "tests/model/UmlaufFixture.h"

#include <QSqlQuery>

using namespace umlauftest;

namespace {

class EinsatzPlanViewModelTest : public UmlaufTest {
protected:
    void SetUp() override
    {
        UmlaufTest::SetUp();
        QSqlDatabase comm = datacom->Connection();
        QString error;
        ASSERT_TRUE(CommonSchema::CreateTable(comm, *CommonSchema::Tabelle(QStringLiteral("layover")), &error))
            << qPrintable(error);
        QSqlQuery q(comm);
        for (const char* iata : {"FRA", "JFK", "LAX"}) {
            q.prepare(QStringLiteral("insert into layover (IATA, Datname, Vorhanden) values (:i, :d, 1)"));
            q.bindValue(QStringLiteral(":i"), QString::fromLatin1(iata));
            q.bindValue(QStringLiteral(":d"), QString(QString::fromLatin1(iata) + QStringLiteral(".pdf")));
            ASSERT_TRUE(q.exec());
        }
        // Nightstops FRA (home), JFK, JFK (a layover day), LAX.
        uml.AddFlug(Flight("MUC", "FRA", DT(2024, 3, 4, 6, 0), 60, "LH101"));
        uml.AddFlug(Flight("FRA", "JFK", DT(2024, 3, 5, 10, 0), 510, "LH400"));
        uml.AddFlug(LayoverTag("JFK", D(2024, 3, 6)));
        uml.AddFlug(Flight("JFK", "LAX", DT(2024, 3, 7, 14, 0), 360, "LH9100"));
        ASSERT_EQ(uml.SchichtList()->Count(), 4);
    }

    TUmlObj uml;
};

TEST_F(EinsatzPlanViewModelTest, LayoverItemsOfTheNightstopsForALufthansaProfileOnly)
{
    struct Fall {
        const char* firma;
        QStringList items;
    } faelle[] = {
        {"LH", {"Layoverinfo JFK", "Layoverinfo LAX"}},
        {"DE", {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.firma);
        ProfilHistorie().Clear();
        Eintrag(D(2020, 1, 1), f.firma, "FRA");
        SetProfilDatum(D(2024, 3, 4));
        TEinsatzPlanViewModel vm;
        EXPECT_EQ(vm.LayoverItems(), QStringList{});
        vm.SetCurrent(&uml);
        EXPECT_EQ(vm.LayoverItems(), f.items);
    }
}

}   // namespace
