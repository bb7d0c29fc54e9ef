// Capacity arithmetic and gap search of a work place: the gap around and
// before a point, the earliest gap over several lanes, the free test for
// every lane, and walks over days without capacity that must end.
#include "model/Arbeitsplatz.h"
#include "model/FertAuft.h"
#include "model/Planungsmodul.h"

#include "core/QuarnException.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr int d = 45291;   // Sunday, 31.12.2023

struct Spanne {
    int sd, sz, ed, ez;
};

class ArbeitsplatzTest : public ::testing::Test {
protected:
    // The vector owns each item, so the raw pointer handed to KapaBelegen stays valid until the
    // fixture ends; items are named F0, F1, … by the vector's size.
    TFAPItem* Buche(int platz, int sd, int sz, int ed, int ez)
    {
        positionen.push_back(std::make_unique<TFAPItem>(QStringLiteral("F%1").arg(positionen.size()), 0,
                                                        QStringLiteral("AP"), QString(), platz, sd, sz, ed, ez,
                                                        0, 0));
        ap.KapaBelegen(positionen.back().get());
        return positionen.back().get();
    }
    // The span is taken by value and CheckLuecke writes the gap it finds into the copy's fields,
    // so the returned span is the gap and result is its verdict while the caller's span stays
    // unchanged.
    Spanne Luecke(Spanne s, int platz, int& result)
    {
        result = ap.CheckLuecke(s.sd, s.sz, s.ed, s.ez, platz);
        return s;
    }

    TArbeitsplatz ap{QStringLiteral("AP")};
    std::vector<std::unique_ptr<TFAPItem>> positionen;
};

TEST_F(ArbeitsplatzTest, ANewWorkPlaceHasOneLaneOfWholeDays)
{
    EXPECT_EQ(ap.Benennung, QStringLiteral("AP"));
    EXPECT_EQ(ap.AnzMitarbeiter(), 1);
    EXPECT_EQ(ap.Belegung.AnzPlatz(), 1);
    for (int datum : {0, 1, d, d + 6})
        EXPECT_EQ(ap.GetKapazitaet(datum), 86400);
    EXPECT_EQ(ap.TimeToKapa(d, 43200), 0);
}

TEST_F(ArbeitsplatzTest, LanesAreOneToTwenty)
{
    // A count of 0 is raised to one lane; a count above kMaxPlatz throws and leaves the earlier
    // count in place.
    ap.SetAnzMitarbeiter(0);
    EXPECT_EQ(ap.AnzMitarbeiter(), 1);
    ap.SetAnzMitarbeiter(kMaxPlatz);
    EXPECT_EQ(ap.Belegung.AnzPlatz(), kMaxPlatz);
    EXPECT_THROW(ap.SetAnzMitarbeiter(kMaxPlatz + 1), EModelException);
    EXPECT_EQ(ap.AnzMitarbeiter(), kMaxPlatz);
}

TEST_F(ArbeitsplatzTest, GapAroundABooking)
{
    Buche(1, d, 3600, d, 7200);
    struct Fall {
        const char* name;
        Spanne wunsch;
        int result;
        Spanne luecke;
    };
    // Result 1 means the wanted span fits wholly into the gap and 0 that it does not; with no
    // later booking the gap's end is kOffenesDatum, and a gap ending at the booking stops at 3600.
    const Fall faelle[] = {
        {"inside the booking: the gap starts at its end", {d, 5000, d, 6000}, 0, {d, 7200, kOffenesDatum, 0}},
        {"up to the booking's start", {d, 0, d, 3600}, 1, {d, 0, d, 3600}},
        {"one second too long", {d, 0, d, 3601}, 0, {d, 0, d, 3600}},
        {"right at its end", {d, 7200, d + 5, 0}, 1, {d, 7200, kOffenesDatum, 0}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        int result = -1;
        const Spanne l = Luecke(f.wunsch, 1, result);
        EXPECT_EQ(result, f.result);
        EXPECT_EQ(l.sd, f.luecke.sd);
        EXPECT_EQ(l.sz, f.luecke.sz);
        EXPECT_EQ(l.ed, f.luecke.ed);
        EXPECT_EQ(l.ez, f.luecke.ez);
    }
}

TEST_F(ArbeitsplatzTest, ABookingFromMidnightEndsTheGapAtTheDayBefore)
{
    Buche(1, d + 1, 0, d + 1, 3600);
    Buche(1, d - 1, 80000, d - 1, 86400);
    int result = -1;
    const Spanne l = Luecke({d - 1, 82000, d, 100}, 1, result);
    // The earlier booking ends with its day: the gap opens at the next midnight.
    EXPECT_EQ(l.sd, d);
    EXPECT_EQ(l.sz, 0);
    // The booking at d+1 from midnight closes the gap as d at 86400 rather than d+1 at 0.
    EXPECT_EQ(l.ed, d);
    EXPECT_EQ(l.ez, 86400);
    EXPECT_EQ(result, 0);
}

TEST_F(ArbeitsplatzTest, CapacityBetweenTwoPoints)
{
    struct Fall {
        Spanne s;
        int kapa;
    };
    // With whole days of capacity the result is the seconds between the points: a reversed span
    // gives 0, an open end or a start at date 0 gives kOffenesDatum, and 82800 on d to 3600 on d+2
    // is 3600 left of d, all of d+1 and 3600 of d+2.
    const Fall faelle[] = {
        {{d, 100, d, 50}, 0},
        {{d, 100, d, 5000}, 4900},
        {{d, 0, kOffenesDatum, 0}, kOffenesDatum},
        {{0, 0, d, 0}, kOffenesDatum},
        {{d, 0, d - 1, 0}, 0},
        {{d, 82800, d + 2, 3600}, 3600 + 86400 + 3600},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.s.sd << " " << f.s.sz << " " << f.s.ed << " " << f.s.ez);
        EXPECT_EQ(ap.CalcKapaDiff(f.s.sd, f.s.sz, f.s.ed, f.s.ez), f.kapa);
    }
}

TEST_F(ArbeitsplatzTest, EndAfterAndStartBeforeAThroughputTime)
{
    struct Fall {
        int dlz;
        int sd, sz;
        int ed, ez;
    };
    // The first case uses 1800 s left on d and 1800 s on d+1, ending at d+1, 1800.
    const Fall faelle[] = {
        {3600, d, 86400 - 1800, d + 1, 1800},
        {1800, d, 86400 - 1800, d, 86400},   // fills the day: its end, not the next midnight
        {0, d, 5000, d, 5000},
        {86400 * 2, d, 0, d + 1, 86400},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.dlz);
        int ed = 0;
        int ez = 0;
        ap.CalcEndTermin(f.dlz, f.sd, f.sz, ed, ez);
        EXPECT_EQ(ed, f.ed);
        EXPECT_EQ(ez, f.ez);
        int sd = 0;
        int sz = 0;
        ap.CalcStartTermin(f.dlz, sd, sz, f.ed, f.ez);
        // Starts are compared as date-times, since a midnight can come back either as 0 on a day
        // or as 86400 on the day before.
        EXPECT_EQ(DatumZeitToDateTime(sd, sz), DatumZeitToDateTime(f.sd, f.sz));
    }
}

TEST_F(ArbeitsplatzTest, WalksOverDaysWithoutCapacityEnd)
{
    // With no capacity on any day both walks must stop: the end comes back as kOffenesDatum, the
    // start as date 0, and CheckStartEnde returns 0 both forwards ('B') and backwards ('E').
    ap.StandardKapaz = 0;
    int ed = 0;
    int ez = 0;
    ap.CalcEndTermin(3600, d, 0, ed, ez);
    EXPECT_EQ(ed, kOffenesDatum);
    int sd = 0;
    int sz = 0;
    ap.CalcStartTermin(3600, sd, sz, d, 3600);
    EXPECT_EQ(sd, 0);
    int s1 = d;
    int s2 = 0;
    int e1 = d;
    int e2 = 3600;
    EXPECT_EQ(ap.CheckStartEnde('B', 3600, s1, s2, e1, e2), 0);
    s1 = d;
    s2 = 0;
    e1 = d;
    e2 = 3600;
    EXPECT_EQ(ap.CheckStartEnde('E', 3600, s1, s2, e1, e2), 0);
}

TEST_F(ArbeitsplatzTest, SpecialCapacitiesAndWorkModelsOfTheOwnDataModule)
{
    TdmPlanen dm;
    auto* platz = new TArbeitsplatz(QStringLiteral("W"));
    platz->AddKapaz(QStringLiteral("BUERO"));
    ASSERT_TRUE(dm.AddAP(platz));
    auto* modell = new TArmoModell(QStringLiteral("BUERO"));
    // The arguments mirror the KapazPos test below: 28800 s of capacity between 28800–43200 and
    // 46800–61200, with the third band empty at 61200.
    modell->AddArmoPos(1, QStringLiteral("modimidofr"), 28800, 28800, 43200, 46800, 61200, 61200, 61200);
    dm.AddArmo(modell);
    auto* sonder = new TKapazPos;
    sonder->Kapaz = 3600;
    // A special capacity for d+2 takes precedence over the work model for that date.
    platz->AddKapaz(d + 2, sonder);
    auto* zweiter = new TKapazPos;
    zweiter->Kapaz = 7;
    platz->AddKapaz(d + 2, zweiter);   // the first one for the date holds

    EXPECT_EQ(PlanWochentag(d), 1);           // Sunday
    EXPECT_EQ(platz->GetKapazitaet(d), 86400);   // no line for Sunday
    // Monday d+1 follows the work model's weekday line.
    EXPECT_EQ(platz->GetKapazitaet(d + 1), 28800);
    EXPECT_EQ(platz->GetKapazitaet(d + 2), 3600);
    // At 12:30, in the break, the whole first band of 4 h has been used; at 14:00 one more hour
    // has.
    EXPECT_EQ(platz->TimeToKapa(d + 1, 12 * 3600 + 1800), 4 * 3600);
    EXPECT_EQ(platz->TimeToKapa(d + 1, 14 * 3600), 5 * 3600);
    // Whole weeks count at once; the sum is that of the single days.
    for (int bis : {d + 1, d + 6, d + 7, d + 100}) {
        SCOPED_TRACE(bis - d);
        // The expected sum is built one day at a time from the start day's remainder after 3600,
        // so the whole-week path of CalcKapaDiff is checked against it.
        int tageweise = platz->GetKapazitaet(d) - 3600 + 1800;
        for (int t = d + 1; t < bis; ++t)
            tageweise += platz->GetKapazitaet(t);
        EXPECT_EQ(platz->CalcKapaDiff(d, 3600, bis, 1800), tageweise);
    }
    // Friday 4 h before the end of work, then the weekend of whole days, Monday.
    int ed = 0;
    int ez = 0;
    platz->CalcEndTermin(4 * 3600 + 2 * 86400 + 3600, d + 5, 4 * 3600, ed, ez);
    EXPECT_EQ(ed, d + 8);
    EXPECT_EQ(ez, 3600);
}

TEST(KapazPos, WallTimeAndCapacityTimeBothWays)
{
    TKapazPos k;
    // This is one day of 8 h capacity in two bands, 8–12 and 13–17, with the third band empty.
    k.Kapaz = 8 * 3600;
    k.von1 = 8 * 3600;
    k.bis1 = 12 * 3600;
    k.von2 = 13 * 3600;
    k.bis2 = 17 * 3600;
    k.von3 = k.bis3 = 17 * 3600;
    struct Fall {
        int zeit, kapa;
    };
    // Before 8:00 nothing is used, 9:00 gives 1 h, 12:30 lies in the break with the first band's 4
    // h, 14:00 gives 4 h + 1 h, and after 17:00 all 8 h count.
    const Fall faelle[] = {
        {7 * 3600, 0}, {9 * 3600, 3600}, {12 * 3600 + 1800, 4 * 3600}, {14 * 3600, 5 * 3600}, {20 * 3600, 8 * 3600},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.zeit);
        EXPECT_EQ(k.ZeitToKapa(f.zeit), f.kapa);
    }
    EXPECT_EQ(k.KapaToZeit(3600), 9 * 3600);
    // KapaToZeit goes the other way: 5 h fills the first band's 4 h, and the remaining hour runs
    // 13:00–14:00.
    EXPECT_EQ(k.KapaToZeit(5 * 3600), 14 * 3600);
}

TEST_F(ArbeitsplatzTest, TheEarliestGapOverAllLanes)
{
    ap.SetAnzMitarbeiter(3);
    // Lanes 1 and 2 are free from the wanted start; lane 2's gap reaches further.
    Buche(1, d, 10000, d, 11000);
    Buche(2, d, 20000, d, 21000);
    Buche(3, d, 0, d, 9000);
    int sd = d, sz = 5000, ed = d, ez = 6000;
    // Lane 1 is free from 5000 until 10000, lane 2 until 20000, and lane 3 only from 9000, so lane
    // 2 wins; the start stays 5000 and the end is widened to that lane's gap end.
    EXPECT_EQ(ap.CheckMaxLuecke(sd, sz, ed, ez), 2);
    EXPECT_EQ(sz, 5000);
    EXPECT_EQ(ez, 20000);

    TArbeitsplatz gleich(QStringLiteral("G"));
    gleich.SetAnzMitarbeiter(2);
    sd = d, sz = 5000, ed = d, ez = 6000;
    EXPECT_EQ(gleich.CheckMaxLuecke(sd, sz, ed, ez), 1);   // a full tie keeps lane 1
}

TEST_F(ArbeitsplatzTest, TheFreeTestAnswersForEveryLane)
{
    ap.SetAnzMitarbeiter(3);
    Buche(2, d, 3600, d, 7200);
    struct Fall {
        int platz;
        Spanne s;
        bool frei;
    };
    // Spans touching the booking exactly at 3600 or 7200 count as free, and lanes 0 and 4, outside
    // 1..3, never do.
    const Fall faelle[] = {
        {1, {d, 5000, d, 6000}, true},  {2, {d, 5000, d, 6000}, false}, {2, {d, 0, d, 3600}, true},
        {2, {d, 7200, d, 8000}, true},  {3, {d, 0, d + 3, 0}, true},    {0, {d, 0, d, 10}, false},
        {4, {d, 0, d, 10}, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << "lane " << f.platz << " from " << f.s.sz);
        EXPECT_EQ(ap.IsLueckeFrei(f.s.sd, f.s.sz, f.s.ed, f.s.ez, f.platz), f.frei);
    }
}

TEST_F(ArbeitsplatzTest, TheGapBeforeAnEnd)
{
    Buche(1, d, 3600, d, 7200);
    Buche(1, d, 10000, d, 12000);
    int sd = 0, sz = 0, ed = d, ez = 11000;   // inside the second booking
    // The wanted end lies in the second booking, so the gap runs from the first booking's end at
    // 7200 to the second's start at 10000.
    EXPECT_EQ(ap.CheckLueckeVEnde(sd, sz, ed, ez, 1), 0);
    EXPECT_EQ(sd, d);
    EXPECT_EQ(sz, 7200);
    EXPECT_EQ(ed, d);
    EXPECT_EQ(ez, 10000);

    // Nothing lies before 3000, so no booking bounds the gap and its start stays at 0, 0.
    sd = 0, sz = 0, ed = d, ez = 3000;   // before every booking
    ap.CheckLueckeVEnde(sd, sz, ed, ez, 1);
    EXPECT_EQ(sd, 0);
    EXPECT_EQ(sz, 0);
    EXPECT_EQ(ez, 3000);

    // Backwards: 1000 s ending by 11000 fit between the two bookings.
    sd = 0, sz = 0, ed = d, ez = 11000;
    EXPECT_EQ(ap.CheckStartEnde('E', 1000, sd, sz, ed, ez), 1);
    // The end is pulled back to 10000, the second booking's start, and the 1000 s start at 9000.
    EXPECT_EQ(sz, 9000);
    EXPECT_EQ(ez, 10000);
    // 5000 s do not: they end where the first booking starts, reaching into the day before.
    sd = 0, sz = 0, ed = d, ez = 11000;
    EXPECT_EQ(ap.CheckStartEnde('E', 5000, sd, sz, ed, ez), 1);
    EXPECT_EQ(ed, d);
    EXPECT_EQ(ez, 3600);
    // The gap 7200–10000 holds only 2800 s, so the span ends at 3600 on d; 3600 s come from d and
    // the other 1400 s from d-1, giving a start of 86400 - 1400.
    EXPECT_EQ(sd, d - 1);
    EXPECT_EQ(sz, 86400 - 1400);
}

TEST_F(ArbeitsplatzTest, OccupiedCapacityOfADay)
{
    // This booking crosses midnight with 3600 s on d and 3600 s on d+1; the second adds 1800 s on
    // d+1, and GetBelegtFAP counts only the given item's share.
    TFAPItem* a = Buche(1, d, 82800, d + 1, 3600);
    Buche(1, d + 1, 7200, d + 1, 9000);
    EXPECT_EQ(ap.GetBelegt(d), 3600);
    EXPECT_EQ(ap.GetBelegt(d + 1), 3600 + 1800);
    EXPECT_EQ(ap.GetBelegtFAP(d + 1, a), 3600);
}

TEST(Wochentage, CodesInTheirFixedOrder)
{
    // The code text is read regardless of case and order and written back in one fixed order, so
    // "SASO" comes back as "SOSA".
    const quint8 moFr = TextToWochentage(QStringLiteral("FRmodimido"));
    EXPECT_EQ(WochentageToText(moFr), QStringLiteral("MODIMIDOFR"));
    EXPECT_EQ(moFr, quint8((1 << 2) | (1 << 3) | (1 << 4) | (1 << 5) | (1 << 6)));
    EXPECT_EQ(WochentageToText(TextToWochentage(QStringLiteral("SASO"))), QStringLiteral("SOSA"));
}

}   // namespace
