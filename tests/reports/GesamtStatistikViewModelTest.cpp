// The statistics view model: the month and year entries of a range, the
// counters per destination, registration and nightstop, the split of a leg
// over a month end, the start values typed into the totals grid, and every
// figure of a generated logbook's range against its golden file.
#include "reports/GesamtStatistikViewModel.h"

#include "bench/support/PersDbGenerator.h"
#include "core/Aktuell.h"
#include "core/EinsatzTyp.h"
#include "core/Profil.h"
#include "core/QuarnException.h"
#include "model/DataCrew.h"
#include "model/DataPriv.h"
#include "model/Flugbuchitem.h"
#include "tests/support/Golden.h"
#include "tests/support/TempProgramFolder.h"

#include <QDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Tests the statistics view model directly and, at the end, against a generated logbook. Each test
// sets a range with SetVon and SetBis and calls InitWerte before reading month entries or adding
// legs. Legs reach the counters through AddFlug, passing the previous leg along so stays between
// legs can be counted. Typed start values go through StrToMinuten. The golden test fills a
// temporary database with the generator, runs Calc, sums the months itself and writes every table
// as text for comparison.
TDateTime D(int y, int m, int d)
{
    return EncodeDate(y, m, d);
}

TDateTime T(int h, int n)
{
    return EncodeTime(h, n, 0, 0);
}

// Builds an operational leg whose planned and actual times are equal, so either time base gives
// the same duration. The shift date is the day of the start, and the caller owns the returned
// item.
std::unique_ptr<TFlugbuchitem> Leg(const char* von, const char* nach, TDateTime start, int minuten, int ldg = 1)
{
    auto f = std::make_unique<TFlugbuchitem>();
    f->Typ = etEinsatz;
    f->Von = QString::fromLatin1(von);
    f->Nach = QString::fromLatin1(nach);
    f->Gelandet = ldg;
    f->Plan()->SetUTCStart(start);
    // Durations are day fractions: 480 minutes add 480/1440, one third of a day.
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
        // Besides one entry per month there are two more: entry 0, whose date is 0, and one after
        // the last month. Index anzmonat + 2 is past the end and throws.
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
    // FlugStat maps any date of a month to that month's entry, here December 2026 to entry 24. It
    // gives null for a date before the range.
    EXPECT_EQ(vm.FlugStat(D(2026, 12, 31)), &vm.FlugSt(24));
    EXPECT_EQ(vm.FlugStat(D(2024, 12, 31)), nullptr);
}

TEST(GesamtStatistikViewModel, FlightsAndLandingsPerDestinationAndRegistration)
{
    TGesamtStatistikViewModel vm;
    vm.AddFluege(QStringLiteral("JFK"), 3);
    vm.AddFluege(QStringLiteral("MUC"), 0);
    // The expected counts: one call with 3 gives Anz 3 and Ldg 3, while calls with 0 and then 1
    // give Anz 2 and Ldg 1.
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
    // Each leg is added with its predecessor, null for the first. The stay in JFK between these
    // two legs is what NSListe records.
    vm.AddFlug(hin.get(), *zurueck);
    // A leg compared with itself is no nightstop.
    EXPECT_FALSE(TGesamtStatistikViewModel::IsNightstop(zurueck.get(), *zurueck));
    ASSERT_EQ(vm.NSListe().size(), 1u);
    const TNsSt& jfk = vm.NSListe().at(QStringLiteral("JFK"));
    EXPECT_EQ(jfk.AnzM(), 3);
    EXPECT_EQ(jfk.Ort(0), 1);
    EXPECT_EQ(jfk.Ort(1), 1);
    EXPECT_EQ(jfk.Ort(2), 0);

    // This simulator session is never added; it is only checked with IsNightstop. The FRA count
    // and January's two flights therefore come from the two legs alone.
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
    // Starts at 22:00 on 31 March and lasts 480 minutes, ending at 06:00. So 120 minutes fall in
    // March and 360 in April.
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
    // Hours before the colon times 60 plus the minutes: 1234 * 60 + 30 = 74070. A lone number is
    // hours, so 12 gives 720, and empty text is 0.
    for (const Fall& f : {Fall{"1234:30", true, 74070}, Fall{" 12 ", true, 720}, Fall{"", true, 0},
                          Fall{"5:", true, 300}, Fall{"abc", false, 0}, Fall{"3:x", false, 0}}) {
        // Starting at -1 shows that the call writes 0 even when it fails.
        int m = -1;
        EXPECT_EQ(StrToMinuten(QString::fromLatin1(f.text), m), f.ok) << f.text;
        EXPECT_EQ(m, f.minuten) << f.text;
    }
}

}   // namespace

namespace {

// With 17 significant digits a double prints exactly enough to round-trip, so a change in its last
// bit alters the golden text.
QString Zahl(double v)
{
    return QString::number(v, 'g', 17);
}

QString Zeile(const TFlugStat& s)
{
    // One arg call substitutes six values, filling %5 to %10 in order. The remaining counters
    // follow as %11 to %13.
    return QStringLiteral("%1-%2 ldg %3 fl %4 zeit %5 pic %6 bzw %7 bzw68 %8 lzw %9 sim %10 lvo %11 dh %12 naechte %13\n")
        .arg(s.Jahr)
        .arg(s.Monat)
        .arg(s.Landung)
        .arg(s.AnzFluege)
        .arg(Zahl(s.Flugzeit), Zahl(s.Pic), Zahl(s.BZW), Zahl(s.BZW68), Zahl(s.LZW), Zahl(s.Simtime))
        .arg(s.LVO)
        .arg(s.DH)
        .arg(s.AnzNaechte);
}

class GesamtStatistikGeneriert : public ::testing::Test {
protected:
    // A fixed current day keeps the dates of the generated data independent of when the test runs.
    // TearDown puts back the clock's date and resets the profile state the tests share.
    void SetUp() override { Aktuell().SetAktDay(EncodeDate(2022, 1, 15)); }
    void TearDown() override
    {
        Aktuell().SetAktDay(Clock::Date());
        ProfilHistorie().Clear();
        ProfilStatus() = TProfilStatus{};
    }
    TTempProgramFolder folder;
    TDataPriv priv{QDir(folder.Path()).filePath(QStringLiteral("Data/quarnpers.s3db"))};
};

}   // namespace

// Two generated years, the range starting mid-month: every month and year
// entry, the range total and the counters, exactly as the golden file holds
// them (a faster read or search must not change a digit).
TEST_F(GesamtStatistikGeneriert, EveryFigureOfTwoGeneratedYears)
{
    TDataCrew crew(&priv);
    TPersDbOptionen opt;
    opt.Seed = 29;
    opt.ErstesJahr = 2020;
    opt.Jahre = 2;
    // The fixed seed, first year and number of years are the inputs the golden file's figures come
    // from.
    TPersDbGenerator(priv, crew, opt).Erzeuge();

    TGesamtStatistikViewModel vm;
    vm.SetVon(D(2020, 1, 10));
    vm.SetBis(D(2021, 12, 31));
    vm.InitWerte();
    vm.Calc();
    // The range total is built here from months 1 to Anzmonat only, leaving out entry 0 and the
    // entry after the last month.
    for (int i = 1; i <= vm.Anzmonat(); ++i)
        vm.FlugGesStat().AddValues(vm.FlugSt(i));

    QString out = QStringLiteral("Gesamt ") + Zeile(vm.FlugGesStat());
    // Month lines start at entry 1 and include the entry after the range.
    for (int i = 1; i < vm.FlugStCount(); ++i)
        out += QStringLiteral("Monat ") + Zeile(vm.FlugSt(i));
    for (int i = 0; i < vm.FlugJahrStCount(); ++i)
        out += QStringLiteral("Jahr ") + Zeile(vm.FlugJahrSt(i));
    for (const auto& [nach, st] : vm.FluegeListe())
        out += QStringLiteral("Nach %1 %2 %3\n").arg(nach).arg(st.Anz).arg(st.Ldg);
    for (const auto& [kz, st] : vm.KZListe())
        out += QStringLiteral("KZ %1 %2 %3\n").arg(kz).arg(st.Anz).arg(st.Ldg);
    for (const auto& [ort, ns] : vm.NSListe()) {
        QStringList n;
        // Prints AnzM + 1 values per place, entries 0 through AnzM.
        for (int i = 0; i <= ns.AnzM(); ++i)
            n << QString::number(ns.Ort(i));
        out += QStringLiteral("NS %1 %2\n").arg(ort, n.join(QLatin1Char(' ')));
    }
    ExpectGolden(QStringLiteral("reports/golden/statistik-generiert.txt"), out.toUtf8());
}
