// The statistics view model: the month and year entries of a range, the
// counters per destination, registration and nightstop, the split of a leg
// over a month end, and the start values typed into the totals grid.
#include "reports/GesamtStatistikViewModel.h"

#include "core/EinsatzTyp.h"
#include "core/QuarnException.h"
#include "model/Flugbuchitem.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TDateTime D(int y, int m, int d)
{
    return EncodeDate(y, m, d);
}

TDateTime T(int h, int n)
{
    return EncodeTime(h, n, 0, 0);
}

std::unique_ptr<TFlugbuchitem> Leg(const char* von, const char* nach, TDateTime start, int minuten, int ldg = 1)
{
    auto f = std::make_unique<TFlugbuchitem>();
    f->Typ = etEinsatz;
    f->Von = QString::fromLatin1(von);
    f->Nach = QString::fromLatin1(nach);
    f->Gelandet = ldg;
    f->Plan()->SetUTCStart(start);
    f->Plan()->SetUTCEnde(start + minuten / 1440.0);
    f->Ist()->SetUTCStart(start);
    f->Ist()->SetUTCEnde(start + minuten / 1440.0);
    f->SchichtDatum = DateOf(start);
    return f;
}

TEST(GesamtStatistikViewModel, MonthsOfARange)
{
    struct Fall {
        TDateTime von, bis;
        int anzmonat;
    };
    for (const Fall& f : {Fall{D(2025, 1, 1), D(2026, 12, 12), 24}, Fall{D(2025, 1, 15), D(2025, 2, 10), 1},
                          Fall{D(2025, 3, 1), D(2025, 3, 31), 1}}) {
        TGesamtStatistikViewModel vm;
        vm.SetVon(f.von);
        vm.SetBis(f.bis);
        vm.InitWerte();
        EXPECT_EQ(vm.Anzmonat(), f.anzmonat) << DateTimeToMSecs(f.von);
        ASSERT_EQ(vm.FlugStCount(), f.anzmonat + 2);
        EXPECT_EQ(vm.FlugSt(0).Date(), 0);
        EXPECT_EQ(vm.FlugSt(1).Date(), f.von);
        EXPECT_EQ(vm.FlugJahrStCount(), 51);
        EXPECT_EQ(vm.FlugJahrSt(0).Jahr, vm.StartJahr());
        EXPECT_EQ(vm.FlugJahrSt(0).Monat, 0);
        EXPECT_THROW(vm.FlugSt(f.anzmonat + 2), EModelException);
    }
    TGesamtStatistikViewModel vm;
    vm.SetVon(D(2025, 1, 1));
    vm.SetBis(D(2026, 12, 12));
    vm.InitWerte();
    EXPECT_EQ(vm.FlugSt(25).Monat, 1);   // the entry after December 2026
    EXPECT_EQ(vm.FlugSt(25).Jahr, 2027);
    EXPECT_EQ(vm.FlugStat(D(2026, 12, 31)), &vm.FlugSt(24));
    EXPECT_EQ(vm.FlugStat(D(2024, 12, 31)), nullptr);
}

TEST(GesamtStatistikViewModel, FlightsAndLandingsPerDestinationAndRegistration)
{
    TGesamtStatistikViewModel vm;
    vm.AddFluege(QStringLiteral("JFK"), 3);
    vm.AddFluege(QStringLiteral("MUC"), 0);
    vm.AddFluege(QStringLiteral("MUC"), 1);
    vm.AddKZ(QStringLiteral("D-AIKA"), 2);
    EXPECT_EQ(vm.FluegeListe().at(QStringLiteral("JFK")).Anz, 3);
    EXPECT_EQ(vm.FluegeListe().at(QStringLiteral("JFK")).Ldg, 3);
    EXPECT_EQ(vm.FluegeListe().at(QStringLiteral("MUC")).Anz, 2);
    EXPECT_EQ(vm.FluegeListe().at(QStringLiteral("MUC")).Ldg, 1);
    EXPECT_EQ(vm.KZListe().at(QStringLiteral("D-AIKA")).Nach, QStringLiteral("D-AIKA"));
    EXPECT_EQ(vm.KZListe().at(QStringLiteral("D-AIKA")).Anz, 2);
}

TEST(GesamtStatistikViewModel, MonthPositions)
{
    TGesamtStatistikViewModel vm;
    vm.SetVon(D(2025, 1, 15));
    vm.SetBis(D(2025, 3, 10));
    vm.InitWerte();
    ASSERT_EQ(vm.Anzmonat(), 2);
    struct Fall {
        TDateTime d;
        int pos;
    };
    // The first month counts from its first day although the range begins later.
    for (const Fall& f : {Fall{D(2025, 1, 2), 1}, Fall{D(2025, 1, 20), 1}, Fall{D(2025, 2, 28), 2},
                          Fall{D(2025, 3, 5), 2}, Fall{D(2024, 12, 31), -1}, Fall{D(2025, 4, 1), -1}})
        EXPECT_EQ(vm.GetMonatPos(f.d), f.pos) << DateTimeToMSecs(f.d);
}

TEST(GesamtStatistikViewModel, NightstopBetweenTwoFlightDutyDays)
{
    TGesamtStatistikViewModel vm;
    vm.SetVon(D(2025, 1, 15));
    vm.SetBis(D(2025, 3, 31));
    vm.InitWerte();
    const auto hin = Leg("FRA", "JFK", D(2025, 1, 20) + T(10, 0), 500);
    const auto zurueck = Leg("JFK", "FRA", D(2025, 1, 22) + T(20, 0), 450);
    vm.AddFlug(nullptr, *hin);
    vm.AddFlug(hin.get(), *zurueck);
    EXPECT_FALSE(TGesamtStatistikViewModel::IsNightstop(zurueck.get(), *zurueck));
    ASSERT_EQ(vm.NSListe().size(), 1u);
    const TNsSt& jfk = vm.NSListe().at(QStringLiteral("JFK"));
    EXPECT_EQ(jfk.AnzM(), 3);
    EXPECT_EQ(jfk.Ort(0), 1);
    EXPECT_EQ(jfk.Ort(1), 1);
    EXPECT_EQ(jfk.Ort(2), 0);

    auto sim = Leg("JFK", "FRA", D(2025, 1, 25) + T(8, 0), 240);
    sim->Typ = etSimulator;
    EXPECT_FALSE(TGesamtStatistikViewModel::IsNightstop(hin.get(), *sim));
    EXPECT_EQ(vm.FluegeListe().at(QStringLiteral("FRA")).Anz, 1);
    EXPECT_EQ(vm.FlugStat(D(2025, 1, 1))->AnzFluege, 2);
}

TEST(GesamtStatistikViewModel, ALegOverAMonthEndCountsItsPartInEachMonth)
{
    TGesamtStatistikViewModel vm;
    vm.SetVon(D(2025, 3, 1));
    vm.SetBis(D(2025, 4, 30));
    vm.InitWerte();
    const auto leg = Leg("FRA", "JFK", D(2025, 3, 31) + T(22, 0), 480);
    vm.AddFlug(nullptr, *leg);
    EXPECT_NEAR(vm.FlugStat(D(2025, 3, 1))->Flugzeit, 120, 1e-6);
    EXPECT_NEAR(vm.FlugStat(D(2025, 4, 1))->Flugzeit, 360, 1e-6);
    // A year entry takes the part of the leg's own duty month.
    EXPECT_NEAR(vm.FlugJahrStat(D(2025, 1, 1))->Flugzeit, 120, 1e-6);
}

TEST(GesamtStatistikViewModel, StartValuesTypedAsHoursAndMinutes)
{
    struct Fall {
        const char* text;
        bool ok;
        int minuten;
    };
    for (const Fall& f : {Fall{"1234:30", true, 74070}, Fall{" 12 ", true, 720}, Fall{"", true, 0},
                          Fall{"5:", true, 300}, Fall{"abc", false, 0}, Fall{"3:x", false, 0}}) {
        int m = -1;
        EXPECT_EQ(StrToMinuten(QString::fromLatin1(f.text), m), f.ok) << f.text;
        EXPECT_EQ(m, f.minuten) << f.text;
    }
}

}   // namespace
