// Duty days: which legs join a day (the 8-hour edge, shared types, layover
// rows), the day's period from planned departures to current arrivals, also
// across midnight UTC, the nightstop by the profile of the day, leg count,
// deadhead time and the day's type.
#include "model/BaseSchicht.h"
#include "model/Schicht.h"

#include "core/BindingExpression.h"
#include "core/EinsatzTyp.h"
#include "core/FormatSettings.h"
#include "core/Profil.h"

#include <QPointer>
#include <QThread>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Midnight of the date. Date-times count in days, so adding T(...) gives a time on that day and
// adding 1 gives the next day, as in d + 1 + T(0, 30).
TDateTime D(int y, int m, int d)
{
    return EncodeDate(y, m, d);
}

// Date and time in one call, for tests that build a single point in time without a base day.
TDateTime DT(int y, int m, int d, int h, int n)
{
    return EncodeDate(y, m, d) + EncodeTime(h, n, 0, 0);
}

// The time of day as a fraction of a day: T(6, 0) is a quarter, so D(2020, 3, 10) + T(6, 0) is
// 10.03. at 06:00.
TDateTime T(int h, int n)
{
    return EncodeTime(h, n, 0, 0);
}

// Date-times compared at the program's resolution, whole milliseconds.
#define EXPECT_ZEIT(a, b) EXPECT_EQ(DateTimeToStr(a), DateTimeToStr(b))

// Start is set before end, and both are taken as UTC.
void SetSpan(TBasetime& t, TDateTime start, TDateTime ende)
{
    t.SetUTCStart(start);
    t.SetUTCEnde(ende);
}

// A leg as the day receives it; the caller hands it to a day, which owns it then.
struct LegSpec {
    // The field order is the order of the positional brace initialisers in the tables, so {1,
    // "MUC", "MUC", s, e, 0, 0, true} sets layover and leaves standby and dh false.
    int typ = etEinsatz;
    const char* von = "FRA";
    const char* nach = "MUC";
    TDateTime planStart = 0;
    TDateTime planEnde = 0;
    TDateTime istStart = 0;   // 0: no actual times entered
    TDateTime istEnde = 0;
    bool layover = false;
    bool standby = false;
    bool dh = false;
};

// Returns a raw heap leg. A day that takes it by Add owns it from then on, and tests that only
// offer it to CanAddtoSchicht wrap it in a unique_ptr instead.
TFlugbuchitem* Leg(const LegSpec& s)
{
    auto* f = new TFlugbuchitem;
    f->Typ = s.typ;
    f->Von = QString::fromLatin1(s.von);
    f->Nach = QString::fromLatin1(s.nach);
    SetSpan(*f->Plan(), s.planStart, s.planEnde);
    // Actual times are written only when a start was given, so a leg with istStart 0 keeps its Ist
    // period as the leg was constructed.
    if (s.istStart != 0)
        SetSpan(*f->Ist(), s.istStart, s.istEnde);
    f->Layover = s.layover;
    f->StandbyAirport = s.standby;
    f->DH = s.dh;
    return f;
}

// Planned times only, with no layover, standby or deadhead flag; the type defaults to flight duty.
TFlugbuchitem* Flight(const char* von, const char* nach, TDateTime start, TDateTime ende, int typ = etEinsatz)
{
    LegSpec s;
    s.typ = typ;
    s.von = von;
    s.nach = nach;
    s.planStart = start;
    s.planEnde = ende;
    return Leg(s);
}

// A layover row at a station: one whole local day, as the logbook keeps it.
TFlugbuchitem* LayoverRow(const char* station, TDateTime tag)
{
    LegSpec s;
    s.von = station;
    s.nach = station;
    // Local midnight to 23:59 of the given date, converted to UTC. In winter at UTC+1, 10.03.2020
    // becomes 09.03. 23:00 to 10.03. 22:59 UTC.
    s.planStart = LTToUTC(tag);
    s.planEnde = LTToUTC(tag + T(23, 59));
    s.layover = true;
    return Leg(s);
}

// The profile values and history are process-wide: every test starts and
// ends with the default profile (home base FRA) and no history.
class SchichtTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // Clears both process-wide parts, the history and the status, so no test sees another test's
    // home base or dated entries.
    static void Reset()
    {
        ProfilHistorie().Clear();
        ProfilStatus() = TProfilStatus{};
    }
    // Adds a dated profile with fixed company, position and type and the given home base. The
    // nightstop test shows an entry counting from its date until the next entry's date.
    static void Eintrag(TDateTime datum, const char* homebase)
    {
        auto p = std::make_unique<TProfil>();
        p->Datum = datum;
        p->Firma = QStringLiteral("LH");
        p->Position = QStringLiteral("FO");
        p->Muster = QStringLiteral("A320");
        p->Homebase = QString::fromLatin1(homebase);
        // An ASSERT inside a helper returns only from the helper, so a refused entry fails the
        // test while the test body goes on running.
        ASSERT_NE(ProfilHistorie().Add(std::move(p)), nullptr);
    }
};

// How a rotation sorts its legs into days: the first day that takes a leg
// gets it, otherwise the leg opens a new day.
std::vector<std::unique_ptr<TBaseSchicht>> Gruppieren(const std::vector<TFlugbuchitem*>& legs)
{
    std::vector<std::unique_ptr<TBaseSchicht>> tage;
    for (TFlugbuchitem* f : legs) {
        // First fit: each leg goes to the earliest day in the list whose CanAddtoSchicht accepts
        // it, so days keep the order in which their first legs arrived.
        TBaseSchicht* ziel = nullptr;
        for (auto& t : tage) {
            if (t->CanAddtoSchicht(f)) {
                ziel = t.get();
                break;
            }
        }
        if (!ziel) {
            // No day accepts the leg, so it opens a new one. An empty day accepts any non-null
            // leg, which is why Add follows without a check.
            tage.push_back(std::make_unique<TBaseSchicht>());
            ziel = tage.back().get();
        }
        // The day takes ownership of the leg here; the returned vector owns the days and, through
        // them, every leg.
        ziel->Add(f);
    }
    return tage;
}

// ---------------------------------------------------------------- membership

TEST_F(SchichtTest, CanAddtoSchichtAtTheEdgesOfTheDay)
{
    const TDateTime d10 = D(2020, 3, 10);
    // Each case builds a one-leg day and offers a second leg. The rows bear out a limit of under
    // nine hours between the offered leg's start and the day leg's end, on either side: from
    // 07:00, a start at 15:59 is 8:59 away and accepted, while 16:00 is 9:00 and refused.
    const struct {
        const char* was;
        LegSpec tag;     // the leg the day holds
        LegSpec neu;     // the leg offered
        bool erwartet;
    } cases[] = {
        // The day's leg FRA-MUC 06:00-07:00 UTC.
        {"8 whole hours after the end", {1, "FRA", "MUC", d10 + T(6, 0), d10 + T(7, 0)},
         {1, "MUC", "FRA", d10 + T(15, 59), d10 + T(17, 0)}, true},
        {"9 whole hours after the end", {1, "FRA", "MUC", d10 + T(6, 0), d10 + T(7, 0)},
         {1, "MUC", "FRA", d10 + T(16, 0), d10 + T(17, 0)}, false},
        {"starting 8:59 before the end", {1, "FRA", "MUC", d10 + T(6, 0), d10 + T(7, 0)},
         {1, "HAM", "FRA", d10 - 1 + T(22, 1), d10 - 1 + T(23, 0)}, true},
        {"starting 9:00 before the end", {1, "FRA", "MUC", d10 + T(6, 0), d10 + T(7, 0)},
         {1, "HAM", "FRA", d10 - 1 + T(22, 0), d10 - 1 + T(23, 0)}, false},
        {"simulator the same morning", {1, "FRA", "MUC", d10 + T(6, 0), d10 + T(7, 0)},
         {3, "MUC", "MUC", d10 + T(8, 0), d10 + T(12, 0)}, true},
        {"ground duty the same morning", {1, "FRA", "MUC", d10 + T(6, 0), d10 + T(7, 0)},
         {5, "MUC", "MUC", d10 + T(8, 0), d10 + T(10, 0)}, true},
        {"leave never shares a day", {1, "FRA", "MUC", d10 + T(6, 0), d10 + T(7, 0)},
         {2, "FRA", "FRA", d10 + T(7, 0), d10 + T(7, 0) + T(23, 59)}, false},
        {"standby entry does not mix with flights", {1, "FRA", "MUC", d10 + T(6, 0), d10 + T(7, 0)},
         {13, "MUC", "MUC", d10 + T(8, 0), d10 + T(10, 0)}, false},
        {"layover row offered to a flight day", {1, "FRA", "MUC", d10 + T(6, 0), d10 + T(7, 0)},
         {1, "MUC", "MUC", d10 + T(8, 0), d10 + T(9, 0), 0, 0, true}, false},
        {"flight offered to a layover day", {1, "MUC", "MUC", d10 + T(6, 0), d10 + T(7, 0), 0, 0, true},
         {1, "MUC", "FRA", d10 + T(8, 0), d10 + T(9, 0)}, false},
        // Over midnight UTC: the day ends 23:30.
        {"next morning 7:59 after the end", {1, "FRA", "JFK", d10 + T(15, 0), d10 + T(23, 30)},
         {1, "JFK", "BOS", d10 + 1 + T(7, 29), d10 + 1 + T(8, 30)}, true},
        {"next morning 9:00 after the end", {1, "FRA", "JFK", d10 + T(15, 0), d10 + T(23, 30)},
         {1, "JFK", "BOS", d10 + 1 + T(8, 30), d10 + 1 + T(9, 30)}, false},
        {"after a leg arriving after midnight", {1, "FRA", "DXB", d10 + T(20, 0), d10 + 1 + T(2, 0)},
         {1, "DXB", "MCT", d10 + 1 + T(10, 59), d10 + 1 + T(12, 0)}, true},
        // The current times count once entered: the day's leg arrived an
        // hour late, the offered leg left an hour early.
        {"day's leg arrived late", {1, "FRA", "MUC", d10 + T(6, 0), d10 + T(7, 0), d10 + T(6, 10), d10 + T(8, 0)},
         {1, "MUC", "FRA", d10 + T(16, 30), d10 + T(17, 30)}, true},
        {"offered leg left early", {1, "FRA", "MUC", d10 + T(6, 0), d10 + T(7, 0)},
         {1, "MUC", "FRA", d10 + T(16, 30), d10 + T(17, 30), d10 + T(15, 30), d10 + T(16, 30)}, true},
    };
    for (const auto& c : cases) {
        TBaseSchicht tag;
        tag.Add(Leg(c.tag));
        // The offered leg is never added, so the unique_ptr frees it after the check. In the
        // late-arrival row the actual end 08:00 replaces the planned 07:00, which puts 16:30 only
        // 8:30 after it.
        std::unique_ptr<TFlugbuchitem> neu(Leg(c.neu));
        EXPECT_EQ(tag.CanAddtoSchicht(neu.get()), c.erwartet) << c.was;
    }
}

TEST_F(SchichtTest, CanAddtoSchichtTriesEveryLegOfTheDay)
{
    const TDateTime d = D(2020, 3, 10);
    TBaseSchicht tag;
    tag.Add(Flight("FRA", "MUC", d + T(6, 0), d + T(7, 0)));
    tag.Add(Flight("MUC", "HAM", d + T(14, 0), d + T(15, 0)));

    // 16:30 after the first leg, 8:30 after the second.
    std::unique_ptr<TFlugbuchitem> spaet(Flight("HAM", "FRA", d + T(23, 30), d + 1 + T(0, 30)));
    EXPECT_TRUE(tag.CanAddtoSchicht(spaet.get()));
    // 9:00 after the second leg: no leg is near enough.
    std::unique_ptr<TFlugbuchitem> zuSpaet(Flight("HAM", "FRA", d + 1 + T(0, 0), d + 1 + T(1, 0)));
    // Against the last leg alone, ending 15:00, the 00:00 start is 9:00 away and fails. The first
    // leg ends even earlier, so the day refuses the leg as well.
    EXPECT_FALSE(zuSpaet->IsSameSchicht(tag.LastFlug()));
    EXPECT_FALSE(tag.CanAddtoSchicht(zuSpaet.get()));
    // Starting 8:59 before the first leg's end, 16:59 before the last one's:
    // the first leg takes it.
    std::unique_ptr<TFlugbuchitem> frueh(Flight("HAM", "FRA", d - 1 + T(22, 1), d - 1 + T(23, 0)));
    // Against the last leg the gap is 16:59, so IsSameSchicht fails. The day still accepts,
    // because its first leg ends 07:00, only 8:59 after the 22:01 start; CanAddtoSchicht tries
    // each leg, not just the last.
    EXPECT_FALSE(frueh->IsSameSchicht(tag.LastFlug()));
    EXPECT_TRUE(tag.CanAddtoSchicht(frueh.get()));
}

TEST_F(SchichtTest, AnEmptyDayTakesAnyLegAndALayoverDayNoOther)
{
    const TDateTime d = D(2020, 3, 10);
    {
        TBaseSchicht tag;
        // A leave row, which never joins a day that holds flights, is still taken by an empty day;
        // a null leg is refused.
        std::unique_ptr<TFlugbuchitem> urlaub(Leg({2, "FRA", "FRA", LTToUTC(d), LTToUTC(d + T(23, 59))}));
        EXPECT_TRUE(tag.CanAddtoSchicht(urlaub.get()));
        EXPECT_FALSE(tag.CanAddtoSchicht(nullptr));
    }

    TBaseSchicht tag;
    TFlugbuchitem* lay = LayoverRow("JFK", d);
    EXPECT_TRUE(tag.CanAddtoSchicht(lay));
    // Add returns true on success. The day then counts as a layover day because its first row is a
    // layover row.
    EXPECT_TRUE(tag.Add(lay));
    EXPECT_TRUE(tag.Layover());

    std::unique_ptr<TFlugbuchitem> flug(Flight("JFK", "FRA", d + T(20, 0), d + 1 + T(4, 0)));
    std::unique_ptr<TFlugbuchitem> nochEinLayover(LayoverRow("JFK", d));
    // Once a layover row comes first, neither a flight from the same station nor a second layover
    // row for that date joins.
    EXPECT_FALSE(tag.CanAddtoSchicht(flug.get()));
    EXPECT_FALSE(tag.CanAddtoSchicht(nochEinLayover.get()));
}

// ---------------------------------------------------------------- the day's period

TEST_F(SchichtTest, DatumRunsFromTheEarliestPlannedStartToTheLatestCurrentEnd)
{
    const TDateTime d = D(2020, 3, 10);
    // Each case adds its legs in order and checks the UTC period. The start is the earliest
    // planned start, even when a leg left early. The end is the latest actual end where one was
    // entered, and the planned end otherwise.
    const struct {
        const char* was;
        std::vector<LegSpec> legs;
        TDateTime start;
        TDateTime ende;
    } cases[] = {
        {"FRA-JFK late: planned start, actual end",
         {{1, "FRA", "JFK", d + T(10, 0), d + T(18, 30), d + T(10, 20), d + T(18, 45)}},
         d + T(10, 0), d + T(18, 45)},
        {"arrived early: the actual end, not the planned one",
         {{1, "FRA", "MUC", d + T(12, 0), d + T(14, 0), d + T(12, 5), d + T(13, 50)}},
         d + T(12, 0), d + T(13, 50)},
        {"left early: still the planned start",
         {{1, "FRA", "MUC", d + T(12, 0), d + T(14, 0), d + T(11, 40), d + T(13, 50)}},
         d + T(12, 0), d + T(13, 50)},
        {"planned times only",
         {{1, "FRA", "MUC", d + T(6, 0), d + T(7, 0)}, {1, "MUC", "FRA", d + T(8, 0), d + T(9, 10)}},
         d + T(6, 0), d + T(9, 10)},
        {"an earlier leg added later moves the start back",
         {{1, "MUC", "FRA", d + T(8, 0), d + T(9, 0)}, {1, "FRA", "MUC", d + T(6, 0), d + T(7, 0)}},
         d + T(6, 0), d + T(9, 0)},
        {"a leg inside the period changes nothing",
         {{1, "FRA", "JFK", d + T(10, 0), d + T(18, 30)}, {1, "JFK", "JFK", d + T(11, 0), d + T(12, 0)}},
         d + T(10, 0), d + T(18, 30)},
        {"over midnight UTC",
         {{1, "FRA", "DXB", d + T(20, 0), d + 1 + T(2, 0)}},
         d + T(20, 0), d + 1 + T(2, 0)},
        {"over midnight UTC, then a leg the next morning",
         {{1, "FRA", "DXB", d + T(20, 0), d + 1 + T(2, 0)}, {1, "DXB", "MCT", d + 1 + T(3, 0), d + 1 + T(4, 5)}},
         d + T(20, 0), d + 1 + T(4, 5)},
        {"actual arrival after midnight, planned before",
         {{1, "FRA", "LIS", d + T(21, 0), d + T(23, 50), d + T(21, 30), d + 1 + T(0, 20)}},
         d + T(21, 0), d + 1 + T(0, 20)},
    };
    for (const auto& c : cases) {
        TBaseSchicht tag;
        for (const LegSpec& s : c.legs)
            EXPECT_TRUE(tag.Add(Leg(s)));
        EXPECT_ZEIT(tag.Datum()->UTCStart(), c.start) << c.was;
        EXPECT_ZEIT(tag.Datum()->UTCEnde(), c.ende) << c.was;
    }
}

TEST_F(SchichtTest, DatumOnlyGrows)
{
    const TDateTime d = D(2020, 3, 10);
    TBaseSchicht tag;
    TFlugbuchitem* erster = Flight("FRA", "MUC", d + T(6, 0), d + T(7, 0));
    tag.Add(erster);
    tag.Add(Flight("MUC", "FRA", d + T(8, 0), d + T(9, 0)));
    // After removing the 06:00 leg, the period still starts at 06:00: Remove leaves the period as
    // it was, so it only ever widens.
    EXPECT_TRUE(tag.Remove(erster));
    EXPECT_EQ(tag.Count(), 1);
    EXPECT_ZEIT(tag.Datum()->UTCStart(), d + T(6, 0));
    EXPECT_ZEIT(tag.Datum()->UTCEnde(), d + T(9, 0));
    // The local views follow: winter, UTC+1.
    EXPECT_ZEIT(tag.Datum()->LTStart(), d + T(7, 0));
    EXPECT_ZEIT(tag.Datum()->LTStartdatum(), d);
}

TEST_F(SchichtTest, ALeaveDayCoversItsWholeLocalDay)
{
    // 14.07.2020 in summer time: local 00:00-23:59 is 13.07. 22:00 to 14.07. 21:59 UTC.
    const TDateTime d = D(2020, 7, 14);
    TBaseSchicht tag;
    // One leave row spanning the local day, so the day's period is exactly that row's UTC span.
    tag.Add(Leg({2, "FRA", "FRA", LTToUTC(d), LTToUTC(d + T(23, 59))}));
    EXPECT_ZEIT(tag.Datum()->UTCStart(), D(2020, 7, 13) + T(22, 0));
    EXPECT_ZEIT(tag.Datum()->UTCEnde(), d + T(21, 59));
    EXPECT_ZEIT(tag.Datum()->LTStartdatum(), d);
    EXPECT_EQ(tag.GetTyp(), etUrlaub);
    // FRA to FRA at the default home base FRA leaves no nightstop.
    EXPECT_TRUE(tag.Nightstop().isEmpty());
}

// ---------------------------------------------------------------- what the day tells

TEST_F(SchichtTest, NightstopIsTheLastDestinationAwayFromHomeBase)
{
    const TDateTime d = D(2020, 3, 10);
    const struct {
        const char* homebase;
        const char* letztesZiel;
        const char* erwartet;
    } cases[] = {
        {"FRA", "FRA", ""},
        {"FRA", "JFK", "JFK"},
        {"MUC", "FRA", "FRA"},
        {"MUC", "MUC", ""},
        {"FRA", "fra", "fra"},   // codes compare exactly
    };
    // The history is empty here, so the home base set on the status decides. Codes compare
    // case-sensitively, so fra counts as away from FRA.
    for (const auto& c : cases) {
        ProfilStatus().AktHomebase = QString::fromLatin1(c.homebase);
        TBaseSchicht tag;
        tag.Add(Flight("FRA", "MUC", d + T(6, 0), d + T(7, 0)));
        tag.Add(Flight("MUC", c.letztesZiel, d + T(8, 0), d + T(9, 0)));
        EXPECT_EQ(tag.Nightstop(), QString::fromLatin1(c.erwartet)) << c.homebase << " " << c.letztesZiel;
    }
    TBaseSchicht leer;
    EXPECT_TRUE(leer.Nightstop().isEmpty());
}

TEST_F(SchichtTest, NightstopReadsTheHomeBaseOfTheDaysProfile)
{
    // Based in FRA, moved to MUC on 01.06.2020.
    Eintrag(D(2015, 1, 1), "FRA");
    Eintrag(D(2020, 6, 1), "MUC");
    // Puts the caller's profile on January, based at FRA; each check below expects it unchanged.
    SetProfilDatum(D(2020, 1, 1));
    ASSERT_EQ(AktHomebase(), QStringLiteral("FRA"));

    const struct {
        TDateTime tag;
        const char* ziel;
        const char* erwartet;
    } cases[] = {
        {D(2020, 3, 10), "MUC", "MUC"},
        {D(2020, 3, 10), "FRA", ""},
        {D(2020, 7, 10), "MUC", ""},
        {D(2020, 7, 10), "FRA", "FRA"},
        {D(2020, 6, 1), "MUC", ""},       // the day of the change counts for the new base
        {D(2020, 5, 31), "MUC", "MUC"},
    };
    // The home base comes from the history entry in force on the day's date. From 01.06.2020 that
    // is MUC, so a MUC arrival on 10.07. is at home, while on 31.05. it is a nightstop.
    for (const auto& c : cases) {
        TBaseSchicht tag;
        tag.Add(Flight("HAM", c.ziel, c.tag + T(6, 0), c.tag + T(7, 0)));
        EXPECT_EQ(tag.Nightstop(), QString::fromLatin1(c.erwartet)) << DateToStr(c.tag).toStdString() << " " << c.ziel;
        // The caller's profile stays as it was.
        EXPECT_EQ(AktHomebase(), QStringLiteral("FRA"));
    }
}

TEST_F(SchichtTest, LegsCountsOnlyFlownLegs)
{
    const TDateTime d = D(2020, 3, 10);
    TBaseSchicht tag;
    tag.Add(Flight("FRA", "MUC", d + T(6, 0), d + T(7, 0)));
    // A standby row at the airport between the two flights.
    LegSpec standby{1, "MUC", "MUC", d + T(7, 30), d + T(9, 0)};
    standby.standby = true;
    tag.Add(Leg(standby));
    tag.Add(Flight("MUC", "JFK", d + T(10, 0), d + T(18, 0)));
    // A layover row for the next local day, added after the flights.
    tag.Add(LayoverRow("JFK", d + 1));
    EXPECT_EQ(tag.Count(), 4);
    // Four rows, but the standby and layover rows are not counted, which leaves the two flights.
    EXPECT_EQ(tag.Legs(), 2);
    EXPECT_FALSE(tag.Layover());   // the layover row is not the first leg
}

TEST_F(SchichtTest, GetTypIsTheFirstTypeOtherThanFlightDuty)
{
    const TDateTime d = D(2020, 3, 10);
    const struct {
        std::vector<int> typen;
        int erwartet;
    } cases[] = {
        {{etEinsatz, etDienstlich}, etDienstlich},
        {{etDienstlich, etEinsatz}, etDienstlich},
        {{etEinsatz, etEinsatz}, etEinsatz},
        {{}, etEinsatz},
        {{etEinsatz, etSimulator, etDienstlich}, etSimulator},
        {{etAusbildung, etEinsatz}, etAusbildung},
    };
    // The day's type is the first type other than flight duty, in the order of adding: simulator
    // before ground duty gives simulator. A day of flights only, or with no legs, is flight duty.
    for (const auto& c : cases) {
        TBaseSchicht tag;
        // Each leg lasts one hour and starts two hours after the one before, in the order given.
        int stunde = 6;
        for (int typ : c.typen) {
            tag.Add(Flight("FRA", "FRA", d + T(stunde, 0), d + T(stunde + 1, 0), typ));
            stunde += 2;
        }
        EXPECT_EQ(tag.GetTyp(), c.erwartet) << c.typen.size();
    }
}

TEST_F(SchichtTest, DHTimeSumsTheBlockTimesOfDeadheadLegs)
{
    const TDateTime d = D(2020, 3, 10);
    TBaseSchicht tag;
    // Deadhead with actual block 08:10 to 09:20, 70 minutes. The planned 08:00 to 09:10 is just as
    // long, so this check alone does not show which times count.
    LegSpec dh{1, "FRA", "MUC", d + T(8, 0), d + T(9, 10), d + T(8, 10), d + T(9, 20)};
    dh.dh = true;
    tag.Add(Leg(dh));
    // Not a deadhead, so its 70 actual minutes stay out of the sum.
    tag.Add(Leg({1, "MUC", "FRA", d + T(10, 0), d + T(11, 0), d + T(10, 5), d + T(11, 15)}));
    EXPECT_EQ(DurationToMSecs(tag.DHTime()), 70 * 60000);
    EXPECT_EQ(FormatDateTime(QStringLiteral("hh:nn"), tag.DHTime()), QStringLiteral("01:10"));

    // A second deadhead leg, planned only: no block time yet.
    LegSpec geplant{1, "FRA", "HAM", d + T(12, 0), d + T(13, 0)};
    geplant.dh = true;
    tag.Add(Leg(geplant));
    // A deadhead leg with planned times only adds nothing to the sum.
    EXPECT_EQ(DurationToMSecs(tag.DHTime()), 70 * 60000);

    // Sums of odd minutes stay exact at the millisecond.
    LegSpec nochEiner{1, "HAM", "FRA", d + T(14, 0), d + T(15, 0), d + T(14, 7), d + T(15, 20)};
    nochEiner.dh = true;
    tag.Add(Leg(nochEiner));
    // Planned 60 minutes, but the actual 14:07 to 15:20 is 73. The sum 70 + 73 = 143 shows the
    // actual times are summed.
    EXPECT_EQ(DurationToMSecs(tag.DHTime()), (70 + 73) * 60000);
}

TEST_F(SchichtTest, AnEmptyDay)
{
    TBaseSchicht tag;
    // A new day has number zero until a caller sets nr.
    EXPECT_EQ(tag.nr, 0);
    EXPECT_EQ(tag.FirstFlug(), nullptr);
    EXPECT_EQ(tag.LastFlug(), nullptr);
    EXPECT_FALSE(tag.Layover());
    EXPECT_EQ(tag.GetTyp(), etEinsatz);
    EXPECT_EQ(tag.DHTime(), 0.0);
    EXPECT_EQ(tag.Legs(), 0);
    // An empty day's period is zero at both ends; Datum() returns an object even before any leg is
    // added.
    EXPECT_EQ(tag.Datum()->UTCStart(), 0.0);
    EXPECT_EQ(tag.Datum()->UTCEnde(), 0.0);
    // Add refuses a null leg, and the count stays at zero.
    EXPECT_FALSE(tag.Add(nullptr));
    EXPECT_EQ(tag.Count(), 0);

    TSchicht gespeichert;
    // A stored day starts without a calculator.
    EXPECT_EQ(gespeichert.FDZRZ, nullptr);
    EXPECT_EQ(gespeichert.Legs(), 0);
}

// ---------------------------------------------------------------- a trip sorted into days

TEST_F(SchichtTest, ATripFallsIntoItsDutyDays)
{
    const TDateTime d = D(2020, 3, 10);
    TFlugbuchitem* muc = Flight("FRA", "MUC", d + T(6, 0), d + T(7, 0));
    TFlugbuchitem* zurueck = Flight("MUC", "FRA", d + T(15, 59), d + T(17, 0));
    TFlugbuchitem* sim = Flight("FRA", "FRA", d + 1 + T(0, 30), d + 1 + T(4, 30), etSimulator);   // 7:30 after MUC-FRA
    TFlugbuchitem* jfk = Flight("FRA", "JFK", d + 2 + T(14, 0), d + 2 + T(22, 30));     // 9:30 after the simulator
    TFlugbuchitem* lay = LayoverRow("JFK", d + 3);
    TFlugbuchitem* heim = Flight("JFK", "FRA", d + 3 + T(22, 0), d + 4 + T(6, 0));   // over midnight UTC
    TFlugbuchitem* urlaub = Leg({2, "FRA", "FRA", LTToUTC(d + 4), LTToUTC(d + 4 + T(23, 59))});

    // The legs form five days. The first holds the two flights and the simulator. JFK follows 9:30
    // after the simulator. The layover row is taken by no flight day. The flight home starts a day
    // because a layover day refuses flights and JFK ended 23:30 earlier. The leave row never
    // shares a day.
    auto tage = Gruppieren({muc, zurueck, sim, jfk, lay, heim, urlaub});
    ASSERT_EQ(tage.size(), 5u);

    // The first day's type is simulator and its leg count is three, so the simulator row counts as
    // a leg, unlike standby and layover rows.
    const struct {
        int legs;
        int count;
        bool layover;
        const char* nightstop;
        int typ;
        TDateTime start;
        TDateTime ende;
    } erwartet[] = {
        {3, 3, false, "", etSimulator, d + T(6, 0), d + 1 + T(4, 30)},
        {1, 1, false, "JFK", etEinsatz, d + 2 + T(14, 0), d + 2 + T(22, 30)},
        {0, 1, true, "JFK", etEinsatz, LTToUTC(d + 3), LTToUTC(d + 3 + T(23, 59))},
        {1, 1, false, "", etEinsatz, d + 3 + T(22, 0), d + 4 + T(6, 0)},
        {1, 1, false, "", etUrlaub, LTToUTC(d + 4), LTToUTC(d + 4 + T(23, 59))},
    };
    for (size_t i = 0; i < tage.size(); ++i) {
        const TBaseSchicht& t = *tage[i];
        const auto& e = erwartet[i];
        EXPECT_EQ(t.Legs(), e.legs) << i;
        EXPECT_EQ(t.Count(), e.count) << i;
        EXPECT_EQ(t.Layover(), e.layover) << i;
        EXPECT_EQ(t.Nightstop(), QString::fromLatin1(e.nightstop)) << i;
        EXPECT_EQ(t.GetTyp(), e.typ) << i;
        EXPECT_ZEIT(t.Datum()->UTCStart(), e.start) << i;
        EXPECT_ZEIT(t.Datum()->UTCEnde(), e.ende) << i;
    }
    // GetFlug indexes rows from zero in the order they were added.
    EXPECT_EQ(tage[0]->GetFlug(1), zurueck);
    EXPECT_EQ(tage[2]->FirstFlug(), lay);
}

// ---------------------------------------------------------------- ownership and binding

TEST_F(SchichtTest, TheDayOwnsItsLegsAndItsPeriod)
{
    // A QPointer clears itself when its object is deleted, which is how the test sees what the day
    // frees.
    QPointer<TFlugbuchitem> leg;
    QPointer<TBasetimeObject> alt;
    QPointer<TBasetimeObject> neu;
    {
        TBaseSchicht tag;
        leg = Flight("FRA", "MUC", DT(2020, 3, 10, 6, 0), DT(2020, 3, 10, 7, 0));
        tag.Add(leg);
        alt = tag.Datum();
        auto span = std::make_unique<TBasetimeObject>();
        SetSpan(*span, DT(2020, 3, 9, 0, 0), DT(2020, 3, 11, 0, 0));
        // Replacing the period deletes the old one, so alt is null straight after.
        tag.SetDatum(std::move(span));
        EXPECT_TRUE(alt.isNull());
        neu = tag.Datum();
        EXPECT_ZEIT(tag.Datum()->UTCStart(), DT(2020, 3, 9, 0, 0));
        // Clearing deletes the period that was set, yet Datum() still returns a period, one
        // starting at zero.
        tag.SetDatum(nullptr);
        EXPECT_TRUE(neu.isNull());
        EXPECT_EQ(tag.Datum()->UTCStart(), 0.0);
    }
    // Leaving the scope destroys the day, and with it the leg it took by Add.
    EXPECT_TRUE(leg.isNull());
}

// A day handed to a worker thread takes its period along.
TEST_F(SchichtTest, ThePeriodMovesWithTheDayToAnotherThread)
{
    QThread worker;
    TBaseSchicht tag;
    tag.SetDatum(std::make_unique<TBasetimeObject>());
    // The worker is never started. Moving only changes thread affinity, and the period's affinity
    // follows the day's.
    tag.moveToThread(&worker);
    EXPECT_EQ(tag.Datum()->thread(), &worker);
}

TEST_F(SchichtTest, ViewsBindADayByPropertyName)
{
    const TDateTime d = D(2020, 3, 10);
    TSchicht tag;
    tag.nr = 2;
    LegSpec dh{1, "FRA", "MUC", d + T(8, 0), d + T(9, 10), d + T(8, 10), d + T(9, 20)};
    dh.dh = true;
    tag.Add(Leg(dh));
    tag.Add(Flight("MUC", "LIS", d + T(10, 0), d + T(13, 0), etDienstlich));

    TBindingScope scope;
    // The day is reachable in expressions under the name Schicht.
    scope.AddName(QStringLiteral("Schicht"), &tag).SetFunctions(true);
    auto eval = [&scope](const char* text) { return TBindingExpression(QString::fromUtf8(text)).Evaluate(scope); };

    EXPECT_EQ(eval("Schicht.nr").toInt(), 2);
    EXPECT_EQ(eval("Schicht.Legs").toInt(), 2);
    EXPECT_EQ(eval("Schicht.Count").toInt(), 2);
    EXPECT_FALSE(eval("Schicht.Layover").toBool());
    // The last leg ends at LIS, away from the default home base FRA.
    EXPECT_EQ(eval("Schicht.Nightstop").toString(), QStringLiteral("LIS"));
    EXPECT_EQ(eval("Schicht.Typ").toInt(), 5);
    // DHTime holds the deadhead's 70 actual minutes, which format as 01:10 in hh:nn.
    EXPECT_EQ(eval("FormatDateTime(\"hh:nn\", Schicht.DHTime)").toString(), QStringLiteral("01:10"));
    // The period starts at the planned 08:00 UTC, not the actual 08:10, and that is 09:00 local in
    // winter.
    EXPECT_EQ(eval("FormatDateTime(\"hh:nn\", Schicht.Datum.LTStart)").toString(), QStringLiteral("09:00"));
    // Properties chain: LastFlug yields the leg added last, whose Nach is LIS.
    EXPECT_EQ(eval("Schicht.LastFlug.Nach").toString(), QStringLiteral("LIS"));
}

}   // namespace
