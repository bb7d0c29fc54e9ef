// Statistics accumulators over a small logbook: month shares of legs across
// a month's end, what counts as a flight, a night, a deadhead; adding totals;
// the newest landing dates; type families and landing recency by profile.
#include "model/FlugStat.h"

#include "core/EinsatzTyp.h"
#include "core/FormatSettings.h"
#include "core/Profil.h"
#include "core/QuarnException.h"
#include "model/Flugbuchitem.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Arguments run day, month, year, the reverse of EncodeDate's order, so D(31, 3, 2024) is 31 March
// 2024.
TDateTime D(int d, int m, int y)
{
    return EncodeDate(y, m, d);
}

// Gives a time of day as a fraction of a day, so D(5, 3, 2024) + T(8, 0) is 08:00 on 5 March, and
// D(20, 3, 2024) - T(1, 0) is 23:00 on 19 March.
TDateTime T(int h, int n)
{
    return EncodeTime(h, n, 0, 0);
}

// A leg flown as planned, UTC.
std::unique_ptr<TFlugbuchitem> Leg(int typ, TDateTime start, int minuten, TDateTime schichtDatum = 0)
{
    auto f = std::make_unique<TFlugbuchitem>();
    f->Typ = typ;
    f->Von = QStringLiteral("FRA");
    f->Nach = QStringLiteral("MUC");
    f->Muster = QStringLiteral("A320");
    // Plan and actual get the same times, so every statistic that prefers flown times over planned
    // ones sees the same leg.
    for (TBasetimeObject* p : {f->Plan(), f->Ist()}) {
        p->SetUTCStart(start);
        p->SetUTCEnde(start + minuten / DateTimeConst::MinsPerDay);
    }
    // A duty day of 0 means none was given, and the start's calendar day is used instead. A leg
    // starting 00:30 on 1 April therefore lands in April unless a March duty day is passed in.
    f->SchichtDatum = schichtDatum != 0 ? schichtDatum : DateOf(start);
    return f;
}

// Every test runs against one profile history holding a single LH first-officer entry from 2010,
// with the profile date set to 1 March 2024. Rules that depend on the company or position
// therefore resolve to that entry.
class FlugStat : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Lufthansa first officer: short-flight curve, training factor 1.15.
        ProfilHistorie().Clear();
        // The history is cleared just before this, so Add sees an empty history and the assertion
        // checks that a first entry is accepted.
        auto p = std::make_unique<TProfil>();
        p->Datum = D(1, 1, 2010);
        p->Firma = QStringLiteral("LH");
        p->Position = QStringLiteral("FO");
        p->Muster = QStringLiteral("A320");
        p->Homebase = QStringLiteral("FRA");
        ASSERT_TRUE(TProfil::Add(std::move(p)));
        // The profile date falls after the entry's 2010 date, so that entry is the one in force
        // for the tests' 2024 legs.
        SetProfilDatum(D(1, 3, 2024));
    }
    // Clearing again here keeps the LH entry from leaking into later tests that read the same
    // global history.
    void TearDown() override { ProfilHistorie().Clear(); }
    TProfilStatusScope profil;
};

// ---------------------------------------------------------------- TFlugStat

TEST_F(FlugStat, LegAcrossTheMonthsEndIsSharedAndCountedInItsDutyMonth)
{
    // The leg starts at 23:00 UTC on 31 March and runs 120 minutes, so it ends at 01:00 on 1
    // April. Its duty day is pinned to 31 March.
    auto f = Leg(etEinsatz, D(31, 3, 2024) + T(23, 0), 120, D(31, 3, 2024));
    f->Gelandet = 1;
    f->LVO = true;
    f->PIC = 120;
    // BZW is read once from the leg and its value asserted, so the half shares checked below rest
    // on a known figure.
    const double bzw = f->BZW();
    ASSERT_DOUBLE_EQ(bzw, 2.34285);

    // Two accumulators are fed the same leg. Each takes only the part that falls in its own month.
    TFlugStat maerz, april;
    maerz.SetDate(D(1, 3, 2024));
    april.SetDate(D(1, 4, 2024));
    maerz.AddFlugData(*f);
    april.AddFlugData(*f);

    // The 60 minutes before midnight go to March and the 60 after go to April.
    EXPECT_EQ(maerz.Flugzeit, 60);
    EXPECT_EQ(april.Flugzeit, 60);
    EXPECT_EQ(maerz.AnzFluege, 1);
    EXPECT_EQ(april.AnzFluege, 0);   // its duty day lies in March
    // the landing belongs to the month in which the leg ends
    EXPECT_EQ(maerz.Landung, 0);
    EXPECT_EQ(maerz.LVO, 0);
    EXPECT_EQ(april.Landung, 1);
    EXPECT_EQ(april.LVO, 1);
    // Each month gets half the credit, in the same 60/120 ratio as the block minutes.
    EXPECT_DOUBLE_EQ(maerz.BZW, bzw / 2);
    EXPECT_DOUBLE_EQ(april.BZW, bzw / 2);
    // PIC and LZW are split as well; only their sums are pinned, so each month may take any share.
    EXPECT_DOUBLE_EQ(maerz.Pic + april.Pic, 120);
    EXPECT_DOUBLE_EQ(maerz.LZW + april.LZW, f->LZW());
}

TEST_F(FlugStat, TotalsOfAMonth)
{
    std::vector<std::unique_ptr<TFlugbuchitem>> legs;
    // 1:40 flight with landing, low visibility and PIC time
    legs.push_back(Leg(etEinsatz, D(5, 3, 2024) + T(8, 0), 100));
    legs.back()->Gelandet = 1;
    legs.back()->LVO = true;
    legs.back()->PIC = 100;
    // 1:00 deadhead: half a credit, no block minutes, no LZW
    legs.push_back(Leg(etEinsatz, D(5, 3, 2024) + T(10, 30), 60));
    legs.back()->DH = true;
    // simulator 08:00 to 11:56: booked as 4:00
    legs.push_back(Leg(etSimulator, D(12, 3, 2024) + T(8, 0), 236));
    // 1:00 training
    legs.push_back(Leg(etAusbildung, D(13, 3, 2024) + T(9, 0), 60));
    // a leave day and a layover day
    legs.push_back(Leg(etUrlaub, D(20, 3, 2024) - T(1, 0), 1439));
    legs.push_back(Leg(etEinsatz, D(20, 3, 2024) - T(1, 0), 1439));
    legs.back()->Layover = true;
    // through the night: 23:30 to 05:10 local (UTC+1), with landing
    legs.push_back(Leg(etEinsatz, D(25, 3, 2024) + T(22, 30), 340));
    legs.back()->Gelandet = 1;
    // low visibility without a landing of the crew member is not counted
    legs.push_back(Leg(etEinsatz, D(27, 3, 2024) + T(8, 0), 60));
    legs.back()->LVO = true;
    legs.back()->DH = true;

    // SetDate fixes the month, so legs are weighed by their share of March.
    TFlugStat s;
    s.SetDate(D(1, 3, 2024));
    // Night time is preset to a nonzero value to show that AddFlugData leaves it untouched.
    s.Nachtzeit = 7;
    for (const auto& f : legs)
        s.AddFlugData(*f);

    // The two landings are the first leg and the night leg. The low-visibility deadhead has
    // Gelandet unset, so it adds none.
    EXPECT_EQ(s.Landung, 2);
    // Only the first leg has both a landing and LVO set.
    EXPECT_EQ(s.LVO, 1);
    EXPECT_EQ(s.AnzFluege, 4);    // the flights and deadheads, not the layover day
    // Only the 23:30 to 05:10 leg reaches into the night window; see FlightsThroughTheNight for
    // the window's limits.
    EXPECT_EQ(s.AnzNaechte, 1);
    // Two deadheads: the 10:30 leg and the low-visibility leg on 27 March.
    EXPECT_EQ(s.DH, 2);
    // Block minutes: 100 for the first flight, 240 booked for the simulator, 60 for training and
    // 340 for the night leg. Deadheads, the leave day and the layover day add nothing.
    EXPECT_EQ(s.Flugzeit, 100 + 240 + 60 + 340);
    // The 236 simulator minutes are counted as the booked 240.
    EXPECT_EQ(s.Simtime, 240);
    EXPECT_EQ(s.Pic, 100);
    EXPECT_EQ(s.Nachtzeit, 7);    // left to the callers
    // 1.99206 + 0.61785 (DH 1:00) + 0.61785 (DH 1:00) + 4 + 1.15 (1:00 x 1.15)
    //   + 2.48 (74.5 / 30) + 0 + 5.67
    EXPECT_NEAR(s.BZW, 1.99206 + 0.61785 + 0.61785 + 4 + 1.15 + 2.48 + 5.67, 1e-9);
    // the same with the table time, here the block time: a deadhead without
    // an estimated block time is credited from its block time less 10 minutes
    EXPECT_NEAR(s.BZW68, 1.99206 + 0.51726 + 0.51726 + 4 + 1.15 + 2.48 + 5.67, 1e-9);
    // planned durations; the simulator 3:56 unrounded, no deadhead, no training
    EXPECT_NEAR(s.LZW, 1.99206 + 3.93333 + 2.48 + 5.67, 1e-9);
    // Durchschnitt is flight time less simulator time, divided by the number of flights: (740 -
    // 240) / 4 = 125 minutes.
    EXPECT_DOUBLE_EQ(s.Durchschnitt(), (740.0 - 240.0) / 4);
}

TEST_F(FlugStat, EstimatedCreditsForLegsNotYetFlownLeaveTheLegAlone)
{
    // This leg has only planned times, 08:00 to 09:40, and no actual ones.
    auto geplant = std::make_unique<TFlugbuchitem>();
    geplant->Typ = etEinsatz;
    geplant->Plan()->SetUTCStart(D(5, 3, 2024) + T(8, 0));
    geplant->Plan()->SetUTCEnde(D(5, 3, 2024) + T(9, 40));
    geplant->SchichtDatum = D(5, 3, 2024);
    TFlugStat s;
    s.SetDate(D(1, 3, 2024));
    s.AddFlugData(*geplant);
    // With nothing flown, BZW and block time stay 0. BZW68 is still credited from the planned
    // 1:40, the same figure the first leg of TotalsOfAMonth gets.
    EXPECT_EQ(s.BZW, 0);
    EXPECT_DOUBLE_EQ(s.BZW68, 1.99206);
    EXPECT_EQ(s.Flugzeit, 0);
    // A leg that has not been flown still counts as a flight.
    EXPECT_EQ(s.AnzFluege, 1);
    EXPECT_FALSE(geplant->Schaetzen);

    // With Schaetzen set beforehand, the second add must not clear it. Together with the check
    // above, AddFlugData leaves the flag as it found it.
    geplant->Schaetzen = true;
    s.AddFlugData(*geplant);
    EXPECT_TRUE(geplant->Schaetzen);
}

TEST_F(FlugStat, WithoutMonthEachLegCountsInItsDutyMonth)
{
    auto maerz = Leg(etEinsatz, D(5, 3, 2024) + T(8, 0), 100);
    auto april = Leg(etEinsatz, D(10, 4, 2024) + T(8, 0), 60);
    // duty day of 31.03., flown after midnight: no share of March, but a March flight
    auto spaet = Leg(etEinsatz, D(1, 4, 2024) + T(0, 30), 60, D(31, 3, 2024));
    // SetDate is never called, so Monat stays 0 and each leg is judged by its duty month alone.
    TFlugStat jahr;
    for (const auto* f : {maerz.get(), april.get(), spaet.get()})
        jahr.AddFlugData(*f);
    EXPECT_EQ(jahr.Monat, 0);
    // 160 is March's 100 plus April's 60. The late leg's 60 minutes add nothing, yet it still
    // counts among the three flights.
    EXPECT_EQ(jahr.Flugzeit, 160);
    EXPECT_EQ(jahr.AnzFluege, 3);
}

TEST_F(FlugStat, AddValuesLeavesNightTimeToTheCaller)
{
    TFlugStat a, b;
    b.Landung = 1;
    b.AnzFluege = 2;
    b.Flugzeit = 3;
    b.Pic = 4;
    b.BZW = 5;
    b.BZW68 = 6;
    b.LZW = 7;
    b.Simtime = 8;
    b.DH = 9;
    b.LVO = 10;
    b.AnzNaechte = 11;
    b.Nachtzeit = 12;
    // Adding b twice doubles every field, with one exception.
    a.AddValues(b);
    a.AddValues(b);
    EXPECT_EQ(a.Landung, 2);
    EXPECT_EQ(a.AnzFluege, 4);
    EXPECT_EQ(a.Flugzeit, 6);
    EXPECT_EQ(a.Pic, 8);
    EXPECT_EQ(a.BZW, 10);
    EXPECT_EQ(a.BZW68, 12);
    EXPECT_EQ(a.LZW, 14);
    EXPECT_EQ(a.Simtime, 16);
    EXPECT_EQ(a.DH, 18);
    EXPECT_EQ(a.LVO, 20);
    EXPECT_EQ(a.AnzNaechte, 22);
    // Night time is not summed by AddValues; callers add it themselves.
    EXPECT_EQ(a.Nachtzeit, 0);
}

TEST_F(FlugStat, DateMonthYearAndClear)
{
    TFlugStat s;
    // SetDate derives Monat and Jahr from the date.
    s.SetDate(D(17, 5, 2023));
    EXPECT_EQ(s.Monat, 5);
    EXPECT_EQ(s.Jahr, 2023);
    EXPECT_TRUE(s.isSameJahr(D(1, 1, 2023)));
    EXPECT_FALSE(s.isSameJahr(D(31, 12, 2022)));
    // isSameDate compares month and year only, so the last minute of 31 May matches a date of 17
    // May.
    EXPECT_TRUE(s.isSameDate(D(31, 5, 2023) + T(23, 59)));
    EXPECT_FALSE(s.isSameDate(D(17, 5, 2022)));
    EXPECT_FALSE(s.isSameDate(D(17, 6, 2023)));

    s.Muster = QStringLiteral("A320");
    s.Flugzeit = 10;
    s.Nachtzeit = 3;
    s.AnzNaechte = 1;
    // Clear resets the date, month, year, type and all totals.
    s.Clear();
    EXPECT_EQ(s.Date(), 0);
    EXPECT_EQ(s.Monat, 0);
    EXPECT_EQ(s.Jahr, 0);
    EXPECT_TRUE(s.Muster.isEmpty());
    EXPECT_EQ(s.Flugzeit, 0);
    EXPECT_EQ(s.Nachtzeit, 0);
    EXPECT_EQ(s.AnzNaechte, 0);
    EXPECT_EQ(s.Durchschnitt(), 0);   // no flights: no mean, no division by zero
}

struct NachtFall {
    // Both times are local. The expected night result follows, then a label that EXPECT_EQ prints
    // when a case fails.
    TDateTime start, ende;   // local time
    bool nacht;
    const char* was;
};

TEST_F(FlugStat, FlightsThroughTheNight)
{
    const TDateTime t = D(15, 1, 2024);
    // Read together, the cases show the rule. A leg counts when its start or end lies strictly
    // between 01:00 and 04:00 on the end day, or when it starts before 01:00 and ends after 04:00.
    // Touching a limit is not enough.
    const NachtFall faelle[] = {
        {t + T(23, 30), t + 1 + T(5, 10), true, "spans the window"},
        {t + T(2, 0), t + T(3, 30), true, "inside the window"},
        {t + T(0, 30), t + T(1, 30), true, "ends inside"},
        {t + T(3, 59), t + T(6, 0), true, "starts inside"},
        {t + T(0, 59), t + T(4, 1), true, "just around the window"},
        {t + T(20, 0), t + 1 + T(0, 50), false, "ends before 01:00"},
        {t + T(4, 0), t + T(6, 0), false, "starts at 04:00"},
        {t + T(1, 0), t + T(4, 0), false, "exactly the window: its limits belong to it not"},
        {t + T(0, 0), t + T(4, 0), false, "ends at 04:00"},
        {t + T(22, 0), t + T(23, 30), false, "evening"},
        {t - 1 + T(2, 0), t + T(0, 30), false, "the window of the end day counts"},
    };
    for (const NachtFall& c : faelle) {
        TFlugbuchitem f;
        f.Typ = etEinsatz;
        f.Ist()->SetLTStart(c.start);
        f.Ist()->SetLTEnde(c.ende);
        EXPECT_EQ(TFlugStat::DurchdieNacht(f), c.nacht) << c.was;
    }
    // summer time (UTC+2): 02:00 to 03:30 local is 00:00 to 01:30 UTC
    TFlugbuchitem sommer;
    sommer.Typ = etEinsatz;
    sommer.Ist()->SetUTCStart(D(15, 7, 2024) + T(0, 0));
    sommer.Ist()->SetUTCEnde(D(15, 7, 2024) + T(1, 30));
    EXPECT_TRUE(TFlugStat::DurchdieNacht(sommer));
    // planned times when none were flown
    TFlugbuchitem geplant;
    // Only planned times are set and Typ is left at its default. The night check falls back to the
    // planned times.
    geplant.Plan()->SetLTStart(t + T(2, 0));
    geplant.Plan()->SetLTEnde(t + T(3, 30));
    EXPECT_TRUE(TFlugStat::DurchdieNacht(geplant));
    // A layover is never a night flight, even when its times are.
    geplant.Layover = true;
    EXPECT_FALSE(TFlugStat::DurchdieNacht(geplant));
}

// ---------------------------------------------------------------- TFlugGes, TNsSt

TEST_F(FlugStat, NewestThreeLandingDates)
{
    TFlugGes g;
    // AddLandingDate keeps the three newest dates, newest in L90_1. After 10.5, 3.5, 20.5 and 1.4
    // they are 20.5, 10.5 and 3.5; the April date is older than all three and is dropped.
    for (TDateTime d : {D(10, 5, 2024), D(3, 5, 2024), D(20, 5, 2024), D(1, 4, 2024)})
        AddLandingDate(g, d);
    EXPECT_EQ(g.L90_1, D(20, 5, 2024));
    EXPECT_EQ(g.L90_2, D(10, 5, 2024));
    EXPECT_EQ(g.L90_3, D(3, 5, 2024));

    // a date between the second and the third replaces the third
    AddLandingDate(g, D(5, 5, 2024));
    EXPECT_EQ(g.L90_3, D(5, 5, 2024));
    // a newer one shifts all
    AddLandingDate(g, D(21, 5, 2024) + T(6, 0));
    EXPECT_EQ(g.L90_1, D(21, 5, 2024) + T(6, 0));
    EXPECT_EQ(g.L90_2, D(20, 5, 2024));
    EXPECT_EQ(g.L90_3, D(10, 5, 2024));
}

TEST_F(FlugStat, TypeTotalsClearKeepTheLandingFamilyAndDistance)
{
    TFlugGes g;
    g.Muster = QStringLiteral("A333");
    g.LDGMuster = QStringLiteral("A330");
    g.Meilen = 1234.5;
    g.Flug = g.Sim = g.Pic = g.Nacht = g.M12 = 1;
    g.Ldg = g.LVO = g.NLDG = g.LDGM12 = g.LDGT90 = g.NVersaeumt = 2;
    g.L90_1 = g.L90_2 = g.L90_3 = D(1, 5, 2024);
    // Clear zeroes the totals and the type but keeps LDGMuster and Meilen.
    g.Clear();
    EXPECT_TRUE(g.Muster.isEmpty());
    EXPECT_EQ(g.LDGMuster, QStringLiteral("A330"));
    EXPECT_EQ(g.Meilen, 1234.5);
    for (double v : {g.Flug, g.Sim, g.Pic, g.Nacht, g.M12, g.L90_1, g.L90_2, g.L90_3})
        EXPECT_EQ(v, 0);
    for (int v : {g.Ldg, g.LVO, g.NLDG, g.LDGM12, g.LDGT90, g.NVersaeumt})
        EXPECT_EQ(v, 0);
}

TEST_F(FlugStat, NightStopCountersPerMonth)
{
    // TNsSt(12) has slots 0 to 12, thirteen in all, each starting at 0.
    TNsSt ns(12);
    EXPECT_EQ(ns.AnzM(), 12);
    for (int i = 0; i <= 12; ++i)
        EXPECT_EQ(ns.Ort(i), 0);
    ns.SetOrt(3, ns.Ort(3) + 1);
    ns.SetOrt(0, ns.Ort(0) + 1);
    EXPECT_EQ(ns.Ort(3), 1);
    EXPECT_EQ(ns.Ort(0), 1);
    // Reading or writing outside 0..AnzM() throws EModelException.
    EXPECT_THROW(ns.Ort(13), EModelException);
    EXPECT_THROW(ns.SetOrt(-1, 1), EModelException);
    // A negative month count is clamped to 0, and slot 0 stays readable.
    TNsSt leer(-3);
    EXPECT_EQ(leer.AnzM(), 0);
    EXPECT_EQ(leer.Ort(0), 0);
}

// ---------------------------------------------------------------- type functions

TEST_F(FlugStat, LandingFamiliesAndTypeGroups)
{
    struct TypFall {
        const char* code;
        const char* familie;
        const char* gruppe;
    };
    // Codes not in the table come back unchanged as both family and group. Matching is
    // case-sensitive ("a346" is not mapped), and an empty code stays empty.
    const TypFall faelle[] = {
        {"32A", "A321", "32A"},         {"A388", "A380", "A380"},       {"A332", "A330", "A330"},
        {"A333", "A330", "A330"},       {"A340", "A340", "A340/346"},   {"A342", "A340", "A340/346"},
        {"A343", "A340", "A340/346"},   {"A34V", "A340", "A340/346"},   {"A34D", "A346", "A340/346"},
        {"A346", "A346", "A340/346"},   {"M1F", "MD11", "MD11"},        {"AR8", "RJ85", "RJ85"},
        {"E90", "E190", "E190"},        {"E95", "E190", "E190"},        {"E195", "E190", "E190"},
        {"E190", "E190", "E190"},       {"B733", "B733", "B737"},       {"B735", "B735", "B737"},
        {"A319", "A319", "A320"},       {"A318", "A318", "A320"},       {"A321", "A321", "A320"},
        {"B763", "B763", "B757/767"},   {"B752", "B752", "B757/767"},   {"B744", "B744", "B744"},
        {"a346", "a346", "a346"},       {"", "", ""},
    };
    for (const TypFall& c : faelle) {
        EXPECT_EQ(LandingTypeOf(QString::fromLatin1(c.code)), QString::fromLatin1(c.familie)) << c.code;
        EXPECT_EQ(TypeGroupOf(QString::fromLatin1(c.code)), QString::fromLatin1(c.gruppe)) << c.code;
    }
}

TEST_F(FlugStat, LandingRecencyByProfileAndType)
{
    // The company is set directly on the global profile status, and each result below depends on
    // it.
    TProfilStatus& s = ProfilStatus();
    s.AktFirma = QStringLiteral("LH");
    // With LH, A320 needs a landing within 90 days, while E190 and RJ85 need one within 45.
    EXPECT_EQ(LandingRecencyDays(QStringLiteral("A320")), 90);
    EXPECT_EQ(LandingRecencyDays(QStringLiteral("E190")), 45);
    EXPECT_EQ(LandingRecencyDays(QStringLiteral("RJ85")), 45);
    EXPECT_TRUE(IsA330A340Type(QStringLiteral("A330")));
    EXPECT_TRUE(IsA330A340Type(QStringLiteral("A346")));
    EXPECT_TRUE(IsA330A340Type(QStringLiteral("A340/346")));
    // The plain "A340" family is not counted as an A330/A340 type, although "A346" and the group
    // "A340/346" are.
    EXPECT_FALSE(IsA330A340Type(QStringLiteral("A340")));
    EXPECT_FALSE(IsA330A340Type(QStringLiteral("A380")));
    s.AktFirma = QStringLiteral("RARO");
    EXPECT_TRUE(IsA330A340Type(QStringLiteral("A330")));

    s.AktFirma = QStringLiteral("CLH");
    // Under CLH, the A320 recency drops to 45 days and A330 no longer counts as an A330/A340 type.
    // Under CFG, A320 is back at 90 days.
    EXPECT_EQ(LandingRecencyDays(QStringLiteral("A320")), 45);
    EXPECT_FALSE(IsA330A340Type(QStringLiteral("A330")));
    s.AktFirma = QStringLiteral("CFG");
    EXPECT_EQ(LandingRecencyDays(QStringLiteral("A320")), 90);
    EXPECT_FALSE(IsA330A340Type(QStringLiteral("A346")));
}

}   // namespace
