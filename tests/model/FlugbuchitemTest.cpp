// Logbook legs without a common database: block times with the simulator
// rule, report and post-flight times by company, the fast-route limits,
// registrations, remark segments, duty-day membership, date correction,
// month shares and captions.
#include "model/Flugbuchitem.h"
#include "model/FlugList.h"

#include "core/Datacom.h"
#include "core/EinsatzTyp.h"
#include "core/FormatSettings.h"
#include "core/Profil.h"

#include <QPointer>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Alias for the separator between remark segments. Expected remark strings are built from it, so
// these tests do not depend on the separator's actual character.
const QChar C6 = BemerkungTrenner;

// Calendar date at midnight. Used for SchichtDatum and for date-only comparisons such as
// Ist()->UTCStartdatum().
TDateTime D(int y, int m, int d)
{
    return EncodeDate(y, m, d);
}

// Date plus time of day as a single TDateTime. Times built here are UTC unless a nearby comment
// says local.
TDateTime DT(int y, int m, int d, int h, int n)
{
    return EncodeDate(y, m, d) + EncodeTime(h, n, 0, 0);
}

// Time of day as a day fraction. It also serves as a duration: p0 + T(4, 0) adds a sixth of a day,
// four hours, to a planned start.
TDateTime T(int h, int n)
{
    return EncodeTime(h, n, 0, 0);
}

// Minutes of a day fraction, at the millisecond resolution of the program.
double Min(double dayFraction)
{
    // Going through whole milliseconds makes a block time an exact count of minutes, so EXPECT_EQ
    // against integers holds. For example, T(4, 0) is 1/6 day, which is 14 400 000 ms, which gives
    // 240.0.
    return static_cast<double>(DurationToMSecs(dayFraction)) / 60000.0;
}

// Date-times compared at the program's resolution, whole milliseconds.
#define EXPECT_ZEIT(a, b) EXPECT_EQ(DateTimeToStr(a), DateTimeToStr(b))

// Sets start before end on a plan or actual time block. Every leg built by these tests gets its
// times through this helper or through the single setters shown.
void SetSpan(TBasetime& t, TDateTime start, TDateTime ende)
{
    t.SetUTCStart(start);
    t.SetUTCEnde(ende);
}

// Builds a profile state. The defaults are type A320 and not long-haul, so a test that varies only
// the firm code gets a short-haul profile. Tests install it with TProfilStatusScope for the length
// of a block.
TProfilStatus Profil(const char* firma, const char* position, const char* homebase, const char* muster = "A320",
                     bool langstrecke = false)
{
    TProfilStatus s;
    s.AktFirma = QString::fromUtf8(firma);
    s.AktPosition = QString::fromUtf8(position);
    s.AktHomebase = QString::fromUtf8(homebase);
    s.AktMuster = QString::fromUtf8(muster);
    s.AktLangstrecke = langstrecke;
    return s;
}

// ---------------------------------------------------------------- construction and copy

TEST(Flugbuchitem, NewLegHasTypeZeroAndItsOwnEmptyCrewAndBooking)
{
    // A default-built leg has type 0, no estimate flag and a crew list and booking of its own, not
    // null. This lets callers use CrewListe() and Buchung() without checking for null.
    TFlugbuchitem f;
    EXPECT_EQ(f.Typ, 0);
    EXPECT_FALSE(f.Schaetzen);
    ASSERT_NE(f.CrewListe(), nullptr);
    EXPECT_EQ(f.CrewListe()->Count(), 0);
    ASSERT_NE(f.Buchung(), nullptr);
    EXPECT_TRUE(f.FormatBuchung().isEmpty());
}

TEST(Flugbuchitem, AssignCopiesEveryFieldIntoTheTargetsOwnObjects)
{
    // Source leg with every copied field set to a value that differs from the default, so a field
    // Assign skips would show up as a failure.
    TFlugbuchitem a;
    a.SetFlugNr(QStringLiteral("LH400"));
    a.DH = true;
    a.umlnr = QStringLiteral("4711");
    a.Muster = QStringLiteral("B744");
    a.KZ = QStringLiteral("D-ABYA");
    a.Gelandet = 1;
    a.LVO = true;
    a.Typ = etEinsatz;
    a.PIC = 90;
    a.AC = QStringLiteral("744");
    a.Spesen = QStringLiteral("X");
    a.Schaetzen = true;
    // Booking in the new slash form. FormatBuchung leaves out classes with nothing booked but
    // still counts their free seats: F has 8 free, C has 10, E has 0 and M has 50, which gives
    // Frei(68).
    a.SetBuchung(QStringLiteral("NeuF/0/8//C/20/30//E/0/0//M/150/200//"));
    a.CrewListe()->NewItem()->PkNr = QStringLiteral("123");

    TFlugbuchitem b;
    // The target's own crew list is kept so the test can check that Assign copies members into it
    // instead of adopting the source's list.
    TCrewList* eigeneCrew = b.CrewListe();
    b.Assign(&a);
    EXPECT_EQ(b.FlugNr(), QStringLiteral("LH400"));
    EXPECT_TRUE(b.DH);
    EXPECT_EQ(b.umlnr, QStringLiteral("4711"));
    EXPECT_EQ(b.Muster, QStringLiteral("B744"));
    EXPECT_EQ(b.KZ, QStringLiteral("D-ABYA"));
    EXPECT_EQ(b.Gelandet, 1);
    EXPECT_TRUE(b.LVO);
    EXPECT_EQ(b.Typ, etEinsatz);
    EXPECT_EQ(b.PIC, 90);
    EXPECT_EQ(b.AC, QStringLiteral("744"));
    EXPECT_EQ(b.Spesen, QStringLiteral("X"));
    EXPECT_TRUE(b.Schaetzen);
    // The booking is stored inside Bemerkung, as SetBuchung shows further down, so equal remarks
    // also mean equal bookings.
    EXPECT_EQ(b.Bemerkung, a.Bemerkung);
    EXPECT_EQ(b.FormatBuchung(), QStringLiteral("C(20)M(150)Frei(68)"));
    // Same list object as before Assign, but holding a copy of the member. The two legs' members
    // are different objects, so later edits to one leg do not reach the other.
    EXPECT_EQ(b.CrewListe(), eigeneCrew);
    ASSERT_EQ(b.CrewListe()->Count(), 1);
    EXPECT_EQ(b.CrewListe()->GetCrewPkNr(QStringLiteral("123"))->PkNr, QStringLiteral("123"));
    EXPECT_EQ(a.CrewListe()->GetCrewPkNr(QStringLiteral("123"))->PkNr, QStringLiteral("123"));
    EXPECT_NE(b.CrewListe()->GetCrewPkNr(QStringLiteral("123")), a.CrewListe()->GetCrewPkNr(QStringLiteral("123")));

    // Assigning again replaces the crew instead of adding to it.
    b.Assign(&a);
    // A second Assign must not append the member again. The target's crew count stays at one.
    EXPECT_EQ(b.CrewListe()->Count(), 1);
}

TEST(Flugbuchitem, SettingTheCrewListTakesItOver)
{
    // SetCrewListe takes ownership of the unique_ptr and destroys the old list. The QPointer
    // turning null shows the old list is deleted right away.
    TFlugbuchitem f;
    QPointer<TCrewList> alt = f.CrewListe();
    auto neu = std::make_unique<TCrewList>();
    neu->NewItem()->PkNr = QStringLiteral("1");
    f.SetCrewListe(std::move(neu));
    EXPECT_TRUE(alt.isNull());
    EXPECT_EQ(f.CrewListe()->Count(), 1);
    // Passing nullptr does not leave the leg without a list: a fresh empty one replaces the old
    // list.
    f.SetCrewListe(nullptr);
    ASSERT_NE(f.CrewListe(), nullptr);
    EXPECT_EQ(f.CrewListe()->Count(), 0);
}

// ---------------------------------------------------------------- block times

struct ZeitCase {
    // Duty type constant, such as etSimulator or etEinsatz.
    int typ;
    TDateTime istStart, istEnde;   // 0: no actual times
    TDateTime planStart, planEnde;
    // Flags copied to DH, Layover and StandbyAirport. Each one can zero one or both results.
    bool dh, layover, standby;
    double flugzeit, geschaetzt;   // minutes
};

TEST(Flugbuchitem, FlugzeitAndFlugzeitGeschaetzt)
{
    // Planned start shared by every row. Only the planned end and the actual times vary.
    const TDateTime p0 = DT(2020, 3, 10, 8, 0);
    // Simulator snapping only covers differences of under five minutes. Actual durations of 3:56
    // and 4:03 give 240, while 3:55 (235) and 4:05 (245) are kept, so exactly five minutes off is
    // not snapped. The estimate falls back to the planned duration when there are no actual times.
    // Deadhead zeroes the estimate for flights but not for the simulator. Layover, standby and
    // etDienstlich rows get no block time even with actual times.
    const ZeitCase cases[] = {
        // simulator: within 5 minutes of 4:00 it is 4:00
        {etSimulator, DT(2020, 3, 10, 8, 0), DT(2020, 3, 10, 11, 56), p0, p0 + T(4, 0), false, false, false, 240, 240},
        {etSimulator, DT(2020, 3, 10, 8, 0), DT(2020, 3, 10, 12, 3), p0, p0 + T(4, 0), false, false, false, 240, 240},
        {etSimulator, DT(2020, 3, 10, 8, 0), DT(2020, 3, 10, 11, 54), p0, p0 + T(4, 0), false, false, false, 234, 234},
        {etSimulator, DT(2020, 3, 10, 8, 0), DT(2020, 3, 10, 11, 55), p0, p0 + T(4, 0), false, false, false, 235, 235},
        {etSimulator, DT(2020, 3, 10, 8, 0), DT(2020, 3, 10, 12, 5), p0, p0 + T(4, 0), false, false, false, 245, 245},
        // simulator without actual times: only the estimate, snapped; no deadhead rule
        {etSimulator, 0, 0, p0, p0 + T(3, 57), true, false, false, 0, 240},
        // flights keep their minutes, also across midnight and at 08:10-09:50
        {etEinsatz, DT(2020, 3, 10, 8, 0), DT(2020, 3, 10, 11, 58), p0, p0 + T(4, 0), false, false, false, 238, 238},
        {etEinsatz, DT(2020, 3, 10, 23, 10), DT(2020, 3, 11, 0, 40), p0, p0 + T(1, 0), false, false, false, 90, 90},
        {etEinsatz, DT(2020, 3, 10, 8, 10), DT(2020, 3, 10, 9, 50), p0, p0 + T(1, 0), false, false, false, 100, 100},
        {etAusbildung, DT(2020, 3, 10, 8, 10), DT(2020, 3, 10, 9, 50), p0, p0 + T(1, 0), false, false, false, 100, 100},
        // without actual times the estimate is the planned duration ...
        {etEinsatz, 0, 0, p0, p0 + T(2, 5), false, false, false, 0, 125},
        // ... and a deadhead leg has neither
        {etEinsatz, 0, 0, p0, p0 + T(2, 5), true, false, false, 0, 0},
        {etEinsatz, DT(2020, 3, 10, 8, 0), DT(2020, 3, 10, 10, 0), p0, p0 + T(2, 5), true, false, false, 120, 0},
        // layover and standby rows, other types
        {etEinsatz, DT(2020, 3, 10, 8, 0), DT(2020, 3, 10, 10, 0), p0, p0 + T(2, 0), false, true, false, 0, 0},
        {etEinsatz, DT(2020, 3, 10, 8, 0), DT(2020, 3, 10, 10, 0), p0, p0 + T(2, 0), false, false, true, 0, 0},
        {etDienstlich, DT(2020, 3, 10, 8, 0), DT(2020, 3, 10, 10, 0), p0, p0 + T(2, 0), false, false, false, 0, 0},
        {etUrlaub, 0, 0, p0, p0 + T(2, 0), false, false, false, 0, 0},
    };
    // Row index used only to label failure messages.
    int row = 0;
    for (const ZeitCase& c : cases) {
        TFlugbuchitem f;
        f.Typ = c.typ;
        f.DH = c.dh;
        f.Layover = c.layover;
        f.StandbyAirport = c.standby;
        // The plan is always set. Actual times are set only for rows with a nonzero start, so rows
        // with zero leave Ist empty and Flugzeit yields 0.
        SetSpan(*f.Plan(), c.planStart, c.planEnde);
        if (c.istStart != 0)
            SetSpan(*f.Ist(), c.istStart, c.istEnde);
        EXPECT_EQ(Min(f.Flugzeit()), c.flugzeit) << "row " << row;
        EXPECT_EQ(Min(f.FlugzeitGeschaetzt()), c.geschaetzt) << "row " << row;
        ++row;
    }
}

// 08:10 to 09:50 is 100 minutes. As a day fraction, 100/1440 is not exact in binary, so this test
// checks that the minute count and the hh:nn text do not round down to 99 minutes or 01:39.
TEST(Flugbuchitem, BlockTimeDecodesToWholeMinutes)
{
    TFlugbuchitem f;
    f.Typ = etEinsatz;
    SetSpan(*f.Ist(), DT(2020, 3, 10, 8, 10), DT(2020, 3, 10, 9, 50));
    EXPECT_EQ(TimeToMin(f.Flugzeit()), 100);
    EXPECT_EQ(FormatDateTime(QStringLiteral("hh:nn"), f.Flugzeit()), QStringLiteral("01:40"));
}

TEST(Flugbuchitem, PlannedDurationAndDutyTimeEnds)
{
    TFlugbuchitem f;
    // The planned block crosses midnight: 22:00 to 01:30 is 210 minutes, so the duration must not
    // depend on the date change.
    SetSpan(*f.Plan(), DT(2020, 3, 10, 22, 0), DT(2020, 3, 11, 1, 30));
    EXPECT_EQ(Min(f.FlugzeitPlanned()), 210);
    EXPECT_EQ(f.MTVStart(), f.Plan()->UTCStart());
    EXPECT_EQ(f.LBAStart(), f.Plan()->UTCStart());
    // Without an actual end, the duty end for MTV is the planned end.
    EXPECT_EQ(f.MTVEnde(), f.Plan()->UTCEnde());   // no actual end yet

    SetSpan(*f.Ist(), DT(2020, 3, 10, 22, 20), DT(2020, 3, 11, 1, 50));   // late
    // A late actual end moves both duty ends out to 01:50.
    EXPECT_EQ(f.MTVEnde(), DT(2020, 3, 11, 1, 50));
    EXPECT_EQ(f.LBAEnde(), DT(2020, 3, 11, 1, 50));

    SetSpan(*f.Ist(), DT(2020, 3, 10, 21, 50), DT(2020, 3, 11, 1, 10));   // early
    // An early actual end does not shorten the MTV duty end. It stays at the planned 01:30, so the
    // later of planned and actual end counts.
    EXPECT_EQ(f.MTVEnde(), DT(2020, 3, 11, 1, 30));
}

// ---------------------------------------------------------------- tests of the leg

TEST(Flugbuchitem, IsManuellBearbeitet)
{
    // Builds a leg with planned times only, as an import would leave it. Each case then adds one
    // field that counts as a manual edit.
    auto leg = [](int typ) {
        auto f = std::make_unique<TFlugbuchitem>();
        f->Typ = typ;
        SetSpan(*f->Plan(), DT(2020, 3, 10, 8, 0), DT(2020, 3, 10, 10, 0));
        return f;
    };
    // Planned times alone do not count as edited. A registration, a landing count, an actual start
    // or even a lone actual end time each do.
    EXPECT_FALSE(leg(etEinsatz)->isManuellBearbeitet());   // only planned times
    auto kz = leg(etEinsatz);
    kz->KZ = QStringLiteral("D-AIBC");
    EXPECT_TRUE(kz->isManuellBearbeitet());
    auto gelandet = leg(etAusbildung);
    gelandet->Gelandet = 1;
    EXPECT_TRUE(gelandet->isManuellBearbeitet());
    auto ist = leg(etSimulator);
    ist->Ist()->SetUTCStart(DT(2020, 3, 10, 8, 5));
    EXPECT_TRUE(ist->isManuellBearbeitet());
    auto nurEnde = leg(etDienstlich);
    nurEnde->Ist()->SetUTCEndzeit(T(10, 5));
    EXPECT_TRUE(nurEnde->isManuellBearbeitet());
    // etSonstiges counts as edited with planned times alone.
    EXPECT_TRUE(leg(etSonstiges)->isManuellBearbeitet());
    auto urlaub = leg(etUrlaub);
    urlaub->KZ = QStringLiteral("D-AIBC");
    // A leave row is never treated as edited, even with a registration entered.
    EXPECT_FALSE(urlaub->isManuellBearbeitet());
}

TEST(Flugbuchitem, IsGanzerTag)
{
    TFlugbuchitem f;
    f.Typ = etUrlaub;
    // A leave row is a whole day without any times set.
    EXPECT_TRUE(f.isGanzerTag());
    f.Typ = etEinsatz;
    SetSpan(*f.Plan(), DT(2020, 3, 10, 8, 0), DT(2020, 3, 10, 10, 0));
    EXPECT_FALSE(f.isGanzerTag());
    // Setting the plan through local-time setters from 00:00 to 23:59 makes a duty row count as a
    // whole day. The UTC times from SetSpan alone (08:00 to 10:00) did not.
    f.Plan()->SetLTStart(D(2020, 3, 10));
    f.Plan()->SetLTEnde(D(2020, 3, 10) + T(23, 59));
    EXPECT_TRUE(f.isGanzerTag());   // a duty planned over the whole day
}

TEST(Flugbuchitem, IsLangstreckeByAircraftType)
{
    // The profile is short-haul A320, so every result below comes from the leg's own Muster. Short
    // forms such as "744", "11" and "380" count as long-haul, while "B763" does not.
    TProfilStatusScope scope(Profil("LH", "FO", "FRA"));
    const struct {
        const char* muster;
        bool lang;
    } cases[] = {
        {"B744", true}, {"744", true}, {"A320", false}, {"A333", true}, {"A346", true}, {"A359", true},
        {"A388", true}, {"B77W", true}, {"MD11", true}, {"11", true},    {"380", true},  {"B737", false},
        {"E190", false}, {"A321", false}, {"B763", false},
    };
    for (const auto& c : cases) {
        TFlugbuchitem f;
        f.Muster = QString::fromUtf8(c.muster);
        EXPECT_EQ(f.isLangstrecke(), c.lang) << c.muster;
    }
}

TEST(Flugbuchitem, IsLangstreckeWithoutTypeFollowsTheProfile)
{
    // The leg has an empty Muster, so isLangstrecke falls back on the profile's AktLangstrecke
    // flag, which each block sets differently.
    TFlugbuchitem f;
    {
        TProfilStatusScope scope(Profil("LH", "FO", "FRA", "B744", true));
        EXPECT_TRUE(f.isLangstrecke());
    }
    {
        TProfilStatusScope scope(Profil("LH", "FO", "FRA", "A320", false));
        EXPECT_FALSE(f.isLangstrecke());
    }
    {
        // The leg's own type decides over the profile's.
        TProfilStatusScope scope(Profil("LH", "FO", "FRA", "B744", true));
        f.Muster = QStringLiteral("A320");
        EXPECT_FALSE(f.isLangstrecke());
    }
}

TEST(Flugbuchitem, CaptionByType)
{
    // Caption rules by type. Flights show FlugNr unless they are layover rows. Several types show
    // fixed text whatever FlugNr holds. etTeilzeit and the two unpaid or special leave types show
    // FlugNr when it is non-empty and their fixed text when it is empty. etReserve with an empty
    // FlugNr gives an empty caption.
    const struct {
        int typ;
        const char* flugNr;
        bool layover;
        const char* caption;
    } cases[] = {
        {etEinsatz, "LH400", false, "LH400"},
        {etEinsatz, "LH400", true, "Layover"},
        {etUrlaub, "U", false, "Urlaub"},
        {etOff, "X", false, "OFF"},
        {etTeilzeit, "", false, "Teilzeit"},
        {etTeilzeit, "TZ", false, "TZ"},
        {etMedical, "X", false, "MED"},
        {etSonstiges, "BUERO", false, "BUERO"},
        {etKurzarbeit, "KA", false, "KA"},
        {etKrank, "X", false, "Krank"},
        {etUnbezUrlaub, "", false, "Unbez. Urlaub"},
        {etUnbezUrlaub, "UU", false, "UU"},
        {etSonderurlaub, "", false, "sond.Urlaub"},
        {etSonderurlaub, "SU", false, "SU"},
        {etOrtstag, "X", false, "frei"},
        {etSimulator, "SIM1", false, "SIM1"},
        {etReserve, "", false, ""},
    };
    // Each case uses a new leg, so Layover and FlugNr from one row cannot leak into the next.
    for (const auto& c : cases) {
        TFlugbuchitem f;
        f.Typ = c.typ;
        f.SetFlugNr(QString::fromUtf8(c.flugNr));
        f.Layover = c.layover;
        EXPECT_EQ(f.FormatCaption(), QString::fromUtf8(c.caption)) << c.typ;
    }
}

// ---------------------------------------------------------------- report and post-flight times

struct BriefingCase {
    // Profile firm code. It chooses which company rule computes the report and post-flight times.
    const char* firma;
    const char* position;
    // Profile home base. It is compared with the departure airport, so the same departure can be
    // home base for one row and away for another.
    const char* homebase;
    const char* von;
    const char* muster;
    // Deadhead leg. The table gives these shorter report times than working legs from the same
    // airport.
    bool dh;
    int briefing;        // minutes
    int nacharbeit;      // minutes
};

TEST(Flugbuchitem, BriefingzeitAndNacharbeitszeitByCompany)
{
    // Report time depends on firm, position, home base, departure and whether the type is
    // long-haul. Examples: profile LH, FO with home base FRA gives 70 for A320 and 100 for B744
    // from FRA, 60 from HAM and 60 as deadhead. Cabin positions on long-haul away from home base
    // get 60 minutes of post-flight time instead of 30. Several firm codes get 0 post-flight time.
    const BriefingCase cases[] = {
        // Lufthansa cockpit, home base FRA
        {"LH", "FO", "FRA", "FRA", "A320", false, 70, 30},
        {"LH", "FO", "FRA", "FRA", "B744", false, 100, 30},
        {"LH", "FO", "FRA", "HAM", "A320", false, 60, 30},
        {"LH", "FO", "FRA", "FRA", "A320", true, 60, 30},
        {"LH", "FO", "FRA", "MUC", "A320", false, 70, 30},
        {"LH", "FO", "FRA", "MUC", "B744", false, 100, 30},
        {"LH", "CPT", "MUC", "MUC", "A320", false, 70, 30},
        {"LH", "CPT", "HAM", "HAM", "A320", false, 60, 30},
        {"LH", "CPT", "MXP", "MXP", "A320", false, 70, 30},
        {"LH", "CPT", "HAM", "HAM", "B744", false, 90, 30},
        // Lufthansa cabin, home base FRA
        {"LH", "PU", "FRA", "FRA", "A320", false, 75, 30},
        {"LH", "PU", "FRA", "FRA", "B744", false, 100, 30},
        {"LH", "FB", "FRA", "MUC", "A320", false, 75, 30},
        {"LH", "FB", "FRA", "MUC", "B744", false, 100, 60},   // long-haul away from home base
        {"LH", "FB", "FRA", "JFK", "B744", false, 60, 60},
        {"LH", "FB", "FRA", "FRA", "B744", true, 60, 30},
        // Lufthansa Cargo counts as Lufthansa after its own report rule
        {"RARO", "FO", "FRA", "FRA", "MD11", false, 90, 30},
        {"RARO", "FO", "FRA", "FRA", "MD11", true, 75, 30},
        {"RARO", "FO", "FRA", "LEJ", "MD11", false, 75, 30},
        // Condor
        {"CFG", "FO", "FRA", "FRA", "A320", false, 85, 0},
        {"CFG", "FO", "FRA", "FRA", "A320", true, 60, 0},
        {"CIB", "FO", "FRA", "MUC", "A320", false, 60, 0},
        // CityLine
        {"CLH", "FO", "MUC", "MUC", "E190", false, 80, 0},
        {"CLH", "FO", "MUC", "FRA", "E190", false, 80, 0},
        {"CLH", "FO", "MUC", "TXL", "E190", false, 70, 0},
        {"CLH", "FO", "MUC", "CGN", "E190", false, 70, 0},
        {"CLH", "FO", "MUC", "STR", "E190", false, 60, 0},
        {"CLH", "FO", "MUC", "FRA", "E190", true, 45, 0},
        // companies without rules of their own; Lufthansa Italia's post-flight time
        {"DCS", "CPT", "FRA", "FRA", "A320", false, 30, 0},
        {"GW", "FO", "CGN", "CGN", "A320", true, 30, 0},
        {"LHI", "FO", "MXP", "MXP", "A320", false, 30, 15},
    };
    // Each row installs its own profile for the row's scope only, so a later row never sees an
    // earlier row's firm. Nach is a fixed placeholder so that only Von varies.
    for (const BriefingCase& c : cases) {
        TProfilStatusScope scope(Profil(c.firma, c.position, c.homebase));
        TFlugbuchitem f;
        f.Typ = etEinsatz;
        f.Von = QString::fromUtf8(c.von);
        f.Nach = QStringLiteral("XXX");
        f.Muster = QString::fromUtf8(c.muster);
        f.DH = c.dh;
        // Both times are day fractions and are compared as whole minutes through Min.
        EXPECT_EQ(Min(f.Briefingzeit()), c.briefing) << c.firma << " " << c.position << " " << c.von << " " << c.muster;
        EXPECT_EQ(Min(f.Nacharbeitszeit()), c.nacharbeit) << c.firma << " " << c.position << " " << c.von;
    }
}

TEST(Flugbuchitem, NoReportTimeForStandbyAndLayoverRows)
{
    // For each firm code with a rule of its own, a standby row and a layover row both get zero
    // report and post-flight time, even when departing from the home base.
    for (const char* firma : {"LH", "RARO", "CFG", "CLH"}) {
        TProfilStatusScope scope(Profil(firma, "FO", "FRA"));
        TFlugbuchitem f;
        f.Typ = etEinsatz;
        f.Von = QStringLiteral("FRA");
        f.StandbyAirport = true;
        EXPECT_EQ(f.Briefingzeit(), 0) << firma;
        EXPECT_EQ(f.Nacharbeitszeit(), 0) << firma;
        f.StandbyAirport = false;
        f.Layover = true;
        EXPECT_EQ(f.Briefingzeit(), 0) << firma;
        EXPECT_EQ(f.Nacharbeitszeit(), 0) << firma;
    }
    // The per-company rule functions accept a null leg and return 0.
    EXPECT_EQ(BriefingLH(nullptr), 0);
    EXPECT_EQ(BriefingCargo(nullptr), 0);
    EXPECT_EQ(BriefingCondor(nullptr), 0);
    EXPECT_EQ(BriefingCityLine(nullptr), 0);
}

// ---------------------------------------------------------------- fast route

TEST(Flugbuchitem, MaxFDZSchnellstreckeBandsExcludeTheirLimits)
{
    // The limit is chosen by sector count and local time of day. Band edges are exclusive, so
    // 05:59 and 06:00 fall in different bands. Sector counts 0 and 7, and several other rows,
    // expect 14:00.
    const struct {
        int n;
        int h, m;         // time of day
        int limit;        // minutes
    } cases[] = {
        {1, 0, 0, 11 * 60 + 50},  {1, 5, 59, 11 * 60 + 50}, {4, 5, 59, 9 * 60 + 30},  {5, 5, 59, 14 * 60},
        {1, 6, 0, 14 * 60},       {1, 6, 30, 13 * 60 + 50}, {5, 6, 30, 10 * 60},      {6, 6, 30, 14 * 60},
        {1, 7, 0, 14 * 60},       {2, 7, 1, 13 * 60 + 30},  {6, 14, 59, 9 * 60},      {3, 10, 0, 13 * 60 + 15},
        {1, 15, 0, 14 * 60},      {2, 16, 0, 13 * 60},      {6, 17, 0, 8 * 60},       {1, 18, 0, 14 * 60},
        {1, 20, 0, 12 * 60 + 50}, {6, 22, 59, 7 * 60},      {4, 21, 0, 10 * 60 + 30}, {1, 23, 0, 14 * 60},
        {2, 23, 1, 11 * 60},      {3, 23, 30, 10 * 60 + 15}, {0, 20, 0, 14 * 60},     {7, 20, 0, 14 * 60},
    };
    for (const auto& c : cases) {
        // Only the time of day is varied; the date is fixed and, in these rows, plays no part in
        // the expected limit.
        const double limit = MaxFDZSchnellstrecke(c.n, D(2020, 3, 10) + T(c.h, c.m));
        EXPECT_EQ(Min(limit), c.limit) << c.n << " sectors at " << c.h << ":" << c.m;
    }
}

// Long-haul leg planned 11:00 with 100 minutes report and 30 minutes
// post-flight time: a duty of 13:10. Departure from an airport the common
// database does not know reads Central European time.
TEST(Flugbuchitem, IsSchnellstreckeByLocalDepartureTime)
{
    // Home base MUC with departure FRA, so these are away-from-home legs. The long-haul report
    // time is still 100 minutes, as in the company table.
    TProfilStatusScope scope(Profil("LH", "FO", "MUC"));
    // Builds a leg of dauerMin planned minutes from a UTC start, for example 660 minutes, which is
    // 660/1440 of a day.
    auto leg = [](TDateTime startUTC, const char* muster, int dauerMin) {
        auto f = std::make_unique<TFlugbuchitem>();
        f->Typ = etEinsatz;
        f->Von = QStringLiteral("FRA");
        f->Nach = QStringLiteral("JFK");
        f->Muster = QString::fromUtf8(muster);
        SetSpan(*f->Plan(), startUTC, startUTC + dauerMin / 1440.0);
        return f;
    };
    // 09:00 UTC in January is 10:00 local. A duty of 11:00 + 1:40 + 0:30 = 13:10 is below the
    // 14:00 band, so it is not a fast route.
    auto tag = leg(DT(2020, 1, 15, 9, 0), "B744", 660);   // 10:00 local: limit 14:00
    EXPECT_EQ(Min(tag->Briefingzeit()), 100);
    EXPECT_EQ(Min(tag->Nacharbeitszeit()), 30);
    EXPECT_FALSE(tag->isSchnellstrecke());
    // 19:00 UTC is 20:00 local in winter. The band limit there is 12:50, which the 13:10 duty
    // exceeds.
    EXPECT_TRUE(leg(DT(2020, 1, 15, 19, 0), "B744", 660)->isSchnellstrecke());   // 20:00 local: 12:50
    // Summer time is UTC+2, so 18:00 UTC is 20:00 local and falls in the same band as the winter
    // row above.
    EXPECT_TRUE(leg(DT(2020, 7, 15, 18, 0), "B744", 660)->isSchnellstrecke());   // summer, 20:00 local
    // An A320 is not long-haul, so the fast-route rule never applies, whatever the duty length.
    EXPECT_FALSE(leg(DT(2020, 1, 15, 19, 0), "A320", 660)->isSchnellstrecke());  // not long-haul
    // 11:50 is the floor even where the band allows less: 10:00 + 2:10 = 12:10 > 11:50 at 03:00 local.
    EXPECT_TRUE(leg(DT(2020, 1, 15, 2, 0), "B744", 600)->isSchnellstrecke());
    // 580 + 100 + 30 = 710 minutes. A duty equal to the floor is not a fast route, so the duty
    // must be strictly longer than the limit.
    EXPECT_FALSE(leg(DT(2020, 1, 15, 2, 0), "B744", 580)->isSchnellstrecke());   // exactly 11:50
    // The day leg is not flagged by the check for the earlier fast-route form either.
    EXPECT_FALSE(tag->isVorschnellStrecke());
}

// ---------------------------------------------------------------- registrations

TEST(Flugbuchitem, FormatKennzeichenCompletesShortForms)
{
    // A short registration is completed with a prefix chosen by firm code and type. It may already
    // hold part of that prefix ("IBC", "BC" and "AIBC" all become D-AIBC). Five characters without
    // a hyphen get one after the first character. Registrations that already carry a hyphen are
    // kept as they are.
    const struct {
        const char* firma;
        const char* muster;
        const char* in;
        const char* out;
    } cases[] = {
        {"LH", "A320", "IBC", "D-AIBC"},   {"LH", "A320", "BC", "D-AIBC"},   {"LH", "A320", "AIBC", "D-AIBC"},
        {"LH", "A320", "DAIBC", "D-AIBC"}, {"LH", "A320", "D-AIBC", "D-AIBC"}, {"LH", "A320", "N-12345", "N-12345"},
        {"LH", "A340", "EX", "D-ANEX"},    {"LH", "B737", "BEA", "D-ABEA"},  {"LH", "B737", "EA", "D-ABEA"},
        {"LH", "MD11", "PA", "D-ALPA"},    {"GW", "A319", "WA", "D-AGWA"},   {"GW", "A319", "NA", "D-AKNA"},
        {"GW", "A319", "LA", "D-AILA"},    {"CLH", "E190", "CA", "D-AECA"},  {"CLH", "AR85", "VA", "D-AVVA"},
        {"CLH", "CRJ9", "CA", "D-ACCA"},   {"DCS", "A320", "AWA", "D-CAWA"}, {"DCS", "A320", "WA", "D-CWA"},
        {"CFG", "E190", "ABC", "ABC"},     {"CFG", "E190", "ABCDE", "A-BCDE"},
    };
    for (const auto& c : cases) {
        TProfilStatusScope scope(Profil(c.firma, "FO", "FRA", c.muster));
        QString k = QString::fromUtf8(c.in);
        // FormatKennzeichen rewrites its argument in place rather than returning a new string.
        FormatKennzeichen(k);
        EXPECT_EQ(k, QString::fromUtf8(c.out)) << c.firma << " " << c.muster << " " << c.in;
    }
}

TEST(Flugbuchitem, KennzeichenPrefixLaterRulesWin)
{
    // KennzeichenPrefix reads the profile on each call. Edits made through the ProfilStatus()
    // reference take effect on the next call, without a new scope.
    TProfilStatusScope scope(Profil("DCS", "CPT", "FRA", "B737"));
    EXPECT_EQ(KennzeichenPrefix(QStringLiteral("ABC")), QStringLiteral("D-C"));
    ProfilStatus().AktFirma = QStringLiteral("LH");
    // The firm changes to LH while the type stays B737, giving D-AB. B777 gives the same, and E190
    // under LH gives no prefix.
    EXPECT_EQ(KennzeichenPrefix(QString()), QStringLiteral("D-AB"));
    ProfilStatus().AktMuster = QStringLiteral("B777");
    EXPECT_EQ(KennzeichenPrefix(QString()), QStringLiteral("D-AB"));
    ProfilStatus().AktMuster = QStringLiteral("E190");
    EXPECT_EQ(KennzeichenPrefix(QString()), QString());
}

TEST(Flugbuchitem, FindMusterWithoutCommonDatabase)
{
    // No common database is set up in these tests, so FindMuster cannot look up a type from the
    // registration.
    ASSERT_EQ(TDatacom::Instance(), nullptr);
    TProfilStatusScope scope(Profil("LH", "FO", "FRA"));
    TFlugbuchitem f;
    f.Typ = etEinsatz;
    f.KZ = QStringLiteral("IBC");
    f.Muster = QStringLiteral("A320");
    // For a flight row the failed lookup returns empty and also clears the leg's Muster.
    EXPECT_TRUE(f.FindMuster().isEmpty());
    EXPECT_TRUE(f.Muster.isEmpty());   // cleared for the rows it covers

    // A leave row is not looked up, and its Muster is kept.
    f.Typ = etUrlaub;
    f.Muster = QStringLiteral("A320");
    EXPECT_TRUE(f.FindMuster().isEmpty());
    EXPECT_EQ(f.Muster, QStringLiteral("A320"));   // other rows keep theirs
}

// ---------------------------------------------------------------- remark segments

QString Beispiel()
{
    // A remark with a Delay segment holding two code/minutes pairs joined by the separator, a
    // Hotel segment right after it, and free text with no separator before it. Segments have the
    // form Tag(value).
    return QStringLiteral("Delay(93/15") + C6 + QStringLiteral("41/5)Hotel(Inn)Nice trip");
}

TEST(Flugbuchitem, SegmentsOfTheRemark)
{
    TFlugbuchitem f;
    f.Bemerkung = Beispiel();
    // The Delay value keeps its inner separator. Only the closing parenthesis ends a segment.
    EXPECT_EQ(f.Delay(), QStringLiteral("93/15") + C6 + QStringLiteral("41/5"));
    EXPECT_EQ(f.Hotel(), QStringLiteral("Inn"));
    EXPECT_EQ(f.OnlyBemerkung(), QStringLiteral("Nice trip"));
    EXPECT_TRUE(f.CheckIn().isEmpty());
    // Getters cut segments out of a copy, so reading never changes Bemerkung.
    EXPECT_EQ(f.Bemerkung, Beispiel());   // reading cuts only a copy
}

TEST(Flugbuchitem, FormatDelayWithoutCommonDatabaseShowsTheCodes)
{
    // Without the common database, delay codes cannot be turned into text.
    ASSERT_EQ(TDatacom::Instance(), nullptr);
    TFlugbuchitem f;
    f.Bemerkung = Beispiel();
    // Each code/minutes pair is shown as "minutes min. code", for example 93/15 becomes "15 min.
    // 93". Pairs are joined by a carriage return.
    EXPECT_EQ(f.FormatDelay(), QStringLiteral("15 min. 93\r5 min. 41"));
    // An empty value removes the Delay segment, and FormatDelay then yields nothing.
    f.SetDelay(QString());
    EXPECT_TRUE(f.FormatDelay().isEmpty());
}

TEST(Flugbuchitem, SettingTheFreeTextWritesTheSegmentsInTheirOrder)
{
    TFlugbuchitem f;
    f.Bemerkung = Beispiel();
    // SetOnlyBemerkung rewrites the whole remark. Each segment is followed by the separator, and
    // the free text comes last, which adds separators the original did not have.
    f.SetOnlyBemerkung(QStringLiteral("abc"));
    EXPECT_EQ(f.Bemerkung,
              QStringLiteral("Delay(93/15") + C6 + QStringLiteral("41/5)") + C6 + QStringLiteral("Hotel(Inn)") + C6
                  + QStringLiteral("abc"));
    EXPECT_EQ(f.OnlyBemerkung(), QStringLiteral("abc"));
    EXPECT_EQ(f.Hotel(), QStringLiteral("Inn"));

    // All six, set in any order, come out in the fixed one.
    TFlugbuchitem g;
    g.Bemerkung = QStringLiteral("alt");
    g.SetCrewlink(QStringLiteral("http://crew/1"));
    g.SetCheckOut(QStringLiteral("12:00"));
    g.SetCheckIn(QStringLiteral("14:00"));
    g.SetHotel(QStringLiteral("Inn"));
    // A bare number is stored as booking in the M class with equal booked and capacity: "150"
    // becomes M/150/150, and all other classes are zero.
    g.SetBuchung(QStringLiteral("150"));
    g.SetDelay(QStringLiteral("93/15"));
    g.SetOnlyBemerkung(QStringLiteral("neu"));
    EXPECT_EQ(g.Bemerkung, QStringLiteral("Delay(93/15)") + C6 + QStringLiteral("BS(NeuF/0/0//C/0/0//E/0/0//M/150/150//)")
                               + C6 + QStringLiteral("Hotel(Inn)") + C6 + QStringLiteral("CheckIn(14:00)") + C6
                               + QStringLiteral("CheckOut(12:00)") + C6 + QStringLiteral("Crewlink(http://crew/1)") + C6
                               + QStringLiteral("neu"));
    EXPECT_EQ(g.OnlyBemerkung(), QStringLiteral("neu"));

    // Without segments the remark is the free text alone, never led by the separator.
    TFlugbuchitem h;
    h.Bemerkung = QStringLiteral("x");
    // A leading separator on the new free text is dropped, so the remark is just "frei".
    h.SetOnlyBemerkung(C6 + QStringLiteral("frei"));
    EXPECT_EQ(h.Bemerkung, QStringLiteral("frei"));
}

TEST(Flugbuchitem, SegmentSettersReplaceAndRemove)
{
    TFlugbuchitem f;
    f.Bemerkung = Beispiel();
    // Removing the Delay segment leaves the other parts as they were. Single setters do not add
    // separators the way SetOnlyBemerkung does.
    f.SetDelay(QString());
    EXPECT_EQ(f.Bemerkung, QStringLiteral("Hotel(Inn)Nice trip"));

    f.SetCheckIn(QStringLiteral("14:00"));   // new segments go in front
    EXPECT_EQ(f.Bemerkung, QStringLiteral("CheckIn(14:00)Hotel(Inn)Nice trip"));
    f.SetCheckIn(QStringLiteral("15:00"));   // one segment per tag
    EXPECT_EQ(f.Bemerkung, QStringLiteral("CheckIn(15:00)Hotel(Inn)Nice trip"));
    EXPECT_EQ(f.CheckIn(), QStringLiteral("15:00"));
    f.SetCheckOut(QStringLiteral("09:30"));
    f.SetCrewlink(QStringLiteral("abc"));
    EXPECT_EQ(f.CheckOut(), QStringLiteral("09:30"));
    EXPECT_EQ(f.Crewlink(), QStringLiteral("abc"));
    EXPECT_EQ(f.OnlyBemerkung(), QStringLiteral("Nice trip"));

    // Parentheses inside a value become square brackets, so the segment's own closing parenthesis
    // stays the first one. The value reads back with the brackets.
    f.SetHotel(QStringLiteral("Inn (Airport)"));
    EXPECT_TRUE(f.Bemerkung.contains(QStringLiteral("Hotel(Inn [Airport])")));
    EXPECT_EQ(f.Hotel(), QStringLiteral("Inn [Airport]"));
    EXPECT_EQ(f.OnlyBemerkung(), QStringLiteral("Nice trip"));

    // Member-function pointers run each setter with an empty value. Removing all four segments
    // leaves only the free text.
    for (auto setter : {&TFlugbuchitem::SetCheckIn, &TFlugbuchitem::SetCheckOut, &TFlugbuchitem::SetCrewlink,
                        &TFlugbuchitem::SetHotel})
        (f.*setter)(QString());
    EXPECT_EQ(f.Bemerkung, QStringLiteral("Nice trip"));
}

TEST(Flugbuchitem, WhatWasTypedIntoTheStoredLegReplacesTheImportsFreeTextAndBooking)
{
    // Booking segment in the new form, as it would be typed into a stored leg.
    const QString bs = QStringLiteral("BS(NeuF/0/0//C/25/25//E/0/0//M/150/150//)");
    // UebernimmGetipptes merges the remark of the stored leg into the imported one. Typed free
    // text and booking replace the import's, while the import's CheckIn stays. The stored Hotel is
    // dropped. If only Hotel and Delay were stored, the import is left unchanged.
    const struct {
        const char* name;
        QString importiert, gespeichert, ergebnis;
    } faelle[] = {
        {"free text and booking typed", QStringLiteral("CheckIn(07:30)") + C6 + QStringLiteral("CP Meier"),
         bs + C6 + QStringLiteral("Hotel(Inn)") + C6 + QStringLiteral("Zimmer 12"),
         bs + C6 + QStringLiteral("CheckIn(07:30)") + C6 + QStringLiteral("Zimmer 12")},
        {"booking alone: the import's free text stays", QStringLiteral("CheckIn(07:30)") + C6 + QStringLiteral("CP Meier"),
         bs + C6 + QStringLiteral("Hotel(Inn)") + C6,
         bs + C6 + QStringLiteral("CheckIn(07:30)") + C6 + QStringLiteral("CP Meier")},
        {"an older booking form stays as typed", QString(), QStringLiteral("BS(4/30/150FR20)"),
         QStringLiteral("BS(4/30/150FR20)") + C6},
        {"nothing typed: the import as it is", QStringLiteral("Crewlink(x)CheckIn(07:30)"),
         QStringLiteral("Hotel(Inn)") + C6 + QStringLiteral("Delay(93/15)"), QStringLiteral("Crewlink(x)CheckIn(07:30)")},
    };
    for (const auto& fall : faelle) {
        // Labels every failure in the loop with the case name.
        SCOPED_TRACE(fall.name);
        // f plays the freshly imported leg; gespeichert plays the leg already stored with what the
        // user typed.
        TFlugbuchitem f, gespeichert;
        f.Bemerkung = fall.importiert;
        gespeichert.Bemerkung = fall.gespeichert;
        f.UebernimmGetipptes(gespeichert);
        EXPECT_EQ(f.Bemerkung, fall.ergebnis);
    }
}

TEST(Flugbuchitem, HotelShowsLineBreaksBeforeTelephoneFaxAndMail)
{
    TFlugbuchitem f;
    // Hotel() inserts an HTML line break before the telephone marker, "Fax" and "E-Mail". In the
    // expected text the marker appears as "Tel.".
    f.Bemerkung = QStringLiteral("Hotel(Inn, Main St 1") + TelMarker + QStringLiteral("+1 555 Fax +1 556 E-Mail a@b)");
    EXPECT_EQ(f.Hotel(), QStringLiteral("Inn, Main St 1<br>Tel.+1 555 <br>Fax +1 556 <br>E-Mail a@b"));
}

TEST(Flugbuchitem, OnlyTheFirstSegmentOfATagCountsAndAnOpenOneRunsToTheEnd)
{
    TFlugbuchitem f;
    // With two segments of the same tag, only the first is read.
    f.Bemerkung = QStringLiteral("CheckIn(1)CheckIn(2)");
    EXPECT_EQ(f.CheckIn(), QStringLiteral("1"));
    // A segment without a closing parenthesis runs to the end of the remark. The text before it is
    // what OnlyBemerkung returns.
    f.Bemerkung = QStringLiteral("free CheckOut(10:00 Lobby");
    EXPECT_EQ(f.CheckOut(), QStringLiteral("10:00 Lobby"));
    EXPECT_EQ(f.OnlyBemerkung(), QStringLiteral("free "));
}

TEST(Flugbuchitem, BookingIsReadFromTheRemarkOnEveryRead)
{
    TFlugbuchitem f;
    f.Bemerkung = QStringLiteral("Nice trip");
    // The older booking form is converted on storing: F 4/4, C 30/30, and M 150 booked with 20
    // more free, so M/150/170. FormatBuchung shows the 20 free seats as Frei(20).
    f.SetBuchung(QStringLiteral("4/30/150FR20"));   // older form, stored in the new one
    EXPECT_EQ(f.Bemerkung, QStringLiteral("BS(NeuF/4/4//C/30/30//E/0/0//M/150/170//)Nice trip"));
    EXPECT_EQ(f.FormatBuchung(), QStringLiteral("F(4)C(30)M(150)Frei(20)"));
    EXPECT_EQ(f.OnlyBemerkung(), QStringLiteral("Nice trip"));

    // Buchung() parses Bemerkung again on each read, so writing the remark directly changes the
    // booking. In this form C is 20 of 30, and M has 200 - 150 = 50 free.
    f.Bemerkung = QStringLiteral("BS(NeuF/0/8//C/20/30//E/0/0//M/150/200//)");
    EXPECT_EQ(f.Buchung()->ComfortClass()->Booked(), 20);
    EXPECT_EQ(f.Buchung()->EcoClass()->Frei(), 50);
    // With the remark cleared, the booking reads as empty, with no values left from the earlier
    // parse.
    f.Bemerkung.clear();
    EXPECT_EQ(f.Buchung()->ComfortClass()->Booked(), 0);
    EXPECT_TRUE(f.FormatBuchung().isEmpty());
}

TEST(Flugbuchitem, TagSegment)
{
    // TagSegment gives nothing for an empty value. Otherwise it gives Tag(value) followed by the
    // separator, the form the rewritten remarks above are built from.
    EXPECT_EQ(TagSegment(QString(), QStringLiteral("Delay")), QString());
    EXPECT_EQ(TagSegment(QStringLiteral("93/15"), QStringLiteral("Delay")), QStringLiteral("Delay(93/15)") + C6);
}

TEST(Flugbuchitem, BemerkungsteileReadJoinedBySemicolon)
{
    // Bemerkungsteile splits at the separator, trims each part, drops empty parts, and joins what
    // remains with "; ". An empty remark stays empty.
    const struct { QString gespeichert, gezeigt; } faelle[] = {
        {QString(), QString()},
        {QStringLiteral("Nice trip"), QStringLiteral("Nice trip")},
        {QStringLiteral("CP Vogel Line Check") + C6 + QStringLiteral("FA Lange Trainee"),
         QStringLiteral("CP Vogel Line Check; FA Lange Trainee")},
        {QStringLiteral("Delay(93/60)") + C6 + C6 + QStringLiteral(" Pax medical ") + C6,
         QStringLiteral("Delay(93/60); Pax medical")},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.gespeichert.toStdString());
        EXPECT_EQ(Bemerkungsteile(f.gespeichert), f.gezeigt);
    }
}

// ---------------------------------------------------------------- duty days

std::unique_ptr<TFlugbuchitem> Leg(int typ, TDateTime start, TDateTime ende)
{
    // Builds a leg with only its planned UTC span; actual times stay unset.
    auto f = std::make_unique<TFlugbuchitem>();
    f->Typ = typ;
    SetSpan(*f->Plan(), start, ende);
    return f;
}

TEST(Flugbuchitem, IsSameSchichtBelowNineWholeHours)
{
    // P is planned 08:00 to 12:00. StundenZwischen gives whole hours, truncated and signed,
    // between P's end and the other leg's start. Examples: 20:59 is 8:59 after P's end, giving -8;
    // 21:00 gives -9. The same duty day needs fewer than nine whole hours either way.
    auto p = Leg(etEinsatz, DT(2020, 3, 10, 8, 0), DT(2020, 3, 10, 12, 0));
    const struct {
        int typ;
        TDateTime start;
        bool same;
        int stunden;
    } cases[] = {
        {etEinsatz, DT(2020, 3, 10, 20, 59), true, -8},
        {etEinsatz, DT(2020, 3, 10, 21, 0), false, -9},
        {etSimulator, DT(2020, 3, 10, 14, 0), true, -2},
        {etEinsatz, DT(2020, 3, 10, 11, 0), true, 1},    // overlapping
        {etEinsatz, DT(2020, 3, 10, 3, 1), true, 8},     // starts 8:59 before P's end
        {etEinsatz, DT(2020, 3, 10, 3, 0), false, 9},
        {etUrlaub, DT(2020, 3, 10, 13, 0), false, -1},  // leave does not join a duty day
        {etReserve, DT(2020, 3, 10, 13, 0), false, -1},
    };
    for (const auto& c : cases) {
        // Each probe leg lasts one hour from its start.
        auto l = Leg(c.typ, c.start, c.start + T(1, 0));
        EXPECT_EQ(l->IsSameSchicht(p.get()), c.same) << DateTimeToStr(c.start).toStdString();
        EXPECT_EQ(StundenZwischen(p.get(), l.get()), c.stunden) << DateTimeToStr(c.start).toStdString();
    }
}


TEST(Flugbuchitem, IsSameSchichtNeverWithLayoverRowsOrWithoutALegBefore)
{
    // A one-hour gap between P's end at 12:00 and L's start at 13:00 joins the same duty day.
    auto p = Leg(etEinsatz, DT(2020, 3, 10, 8, 0), DT(2020, 3, 10, 12, 0));
    auto l = Leg(etEinsatz, DT(2020, 3, 10, 13, 0), DT(2020, 3, 10, 14, 0));
    EXPECT_TRUE(l->IsSameSchicht(p.get()));
    // Without a leg before, there is no duty day to join, and the hour count is 0.
    EXPECT_FALSE(l->IsSameSchicht(nullptr));
    EXPECT_EQ(StundenZwischen(nullptr, l.get()), 0);
    // A layover row on either side, P or L, blocks the same duty day.
    p->Layover = true;
    EXPECT_FALSE(l->IsSameSchicht(p.get()));
    p->Layover = false;
    l->Layover = true;
    EXPECT_FALSE(l->IsSameSchicht(p.get()));
}

TEST(Flugbuchitem, IsSameSchichtMeasuresTheActualTimesOnceEntered)
{
    // 21:30 is 9:30 after P's planned end, so it is not the same duty day.
    auto p = Leg(etEinsatz, DT(2020, 3, 10, 8, 0), DT(2020, 3, 10, 12, 0));
    auto l = Leg(etEinsatz, DT(2020, 3, 10, 21, 30), DT(2020, 3, 10, 23, 0));
    EXPECT_FALSE(l->IsSameSchicht(p.get()));
    // Once P has actual times, its actual end of 13:00 counts. The gap becomes 8:30, and L joins
    // P's duty day.
    SetSpan(*p->Ist(), DT(2020, 3, 10, 8, 30), DT(2020, 3, 10, 13, 0));   // P ended an hour late
    EXPECT_TRUE(l->IsSameSchicht(p.get()));
}

// ---------------------------------------------------------------- date correction

TEST(Flugbuchitem, KorrigiereDatumMakesAWholeLocalDayOfAnAbsence)
{
    // Leg number 4 on the leg before. The test expects f's own Leg to come out 1, so it is not
    // continued from P.
    auto p = Leg(etEinsatz, DT(2020, 3, 9, 8, 0), DT(2020, 3, 9, 10, 0));
    p->Leg = 4;
    auto f = Leg(etUrlaub, DT(2020, 3, 10, 5, 0), DT(2020, 3, 10, 6, 0));
    f->Nightstop = QStringLiteral("JFK");
    // For the leave row, KorrigiereDatum takes the duty day from the planned date. It spreads the
    // plan over that local day (winter, UTC+1: 23:00 UTC the day before to 22:59 UTC), sets actual
    // dates to match, and clears Nightstop.
    f->KorrigiereDatum(p.get());
    EXPECT_EQ(f->SchichtDatum, D(2020, 3, 10));
    EXPECT_ZEIT(f->Plan()->UTCStart(), DT(2020, 3, 9, 23, 0));   // local 10.03. 00:00
    EXPECT_ZEIT(f->Plan()->UTCEnde(), DT(2020, 3, 10, 22, 59));  // local 10.03. 23:59
    EXPECT_ZEIT(f->Ist()->UTCStartdatum(), D(2020, 3, 9));
    EXPECT_ZEIT(f->Ist()->UTCEnddatum(), D(2020, 3, 10));
    // Aktuell() returns the plan here, not the actual block.
    EXPECT_EQ(f->Aktuell(), f->Plan());
    EXPECT_TRUE(f->Nightstop.isEmpty());
    EXPECT_EQ(f->Leg, 1);   // nothing else happens
    EXPECT_TRUE(f->isGanzerTag());

    // A given duty day wins over the planned date; summer time is UTC+2.
    auto s = Leg(etOff, DT(2020, 7, 1, 5, 0), DT(2020, 7, 1, 6, 0));
    s->SchichtDatum = D(2020, 7, 2);
    // With no leg before, KorrigiereDatum still builds the whole day from SchichtDatum, 02.07., in
    // place of the planned 01.07.
    s->KorrigiereDatum(nullptr);
    EXPECT_ZEIT(s->Plan()->UTCStart(), DT(2020, 7, 1, 22, 0));
    EXPECT_ZEIT(s->Plan()->UTCEnde(), DT(2020, 7, 2, 21, 59));
}

TEST(Flugbuchitem, KorrigiereDatumMovesActualTimesToTheirDay)
{
    // Actual times entered with the wrong date are moved a day, so they lie near the plan. The
    // planned times never change.
    struct {
        TDateTime planStart, planEnde, istStart, istEnde;
        TDateTime wantStart, wantEnde;
    } cases[] = {
        // off block after midnight, entered on the planned day
        {DT(2020, 3, 10, 23, 30), DT(2020, 3, 11, 1, 0), DT(2020, 3, 10, 0, 5), DT(2020, 3, 10, 1, 40),
         DT(2020, 3, 11, 0, 5), DT(2020, 3, 11, 1, 40)},
        // off block before midnight of a leg planned after it
        {DT(2020, 3, 11, 0, 30), DT(2020, 3, 11, 2, 0), DT(2020, 3, 11, 23, 50), DT(2020, 3, 12, 1, 30),
         DT(2020, 3, 10, 23, 50), DT(2020, 3, 11, 1, 30)},
        {DT(2020, 3, 11, 0, 30), DT(2020, 3, 11, 2, 0), DT(2020, 3, 11, 23, 50), DT(2020, 3, 11, 23, 55),
         DT(2020, 3, 10, 23, 50), DT(2020, 3, 10, 23, 55)},
        // on time: nothing moves
        {DT(2020, 3, 10, 8, 0), DT(2020, 3, 10, 10, 0), DT(2020, 3, 10, 8, 10), DT(2020, 3, 10, 10, 5),
         DT(2020, 3, 10, 8, 10), DT(2020, 3, 10, 10, 5)},
        // twelve hours late is still the same day
        {DT(2020, 3, 10, 8, 0), DT(2020, 3, 10, 10, 0), DT(2020, 3, 10, 20, 30), DT(2020, 3, 10, 22, 30),
         DT(2020, 3, 10, 20, 30), DT(2020, 3, 10, 22, 30)},
    };
    // Row index used only in failure messages.
    int row = 0;
    for (const auto& c : cases) {
        // Flight legs with no leg before, so only the plan and actual times take part.
        auto f = Leg(etEinsatz, c.planStart, c.planEnde);
        SetSpan(*f->Ist(), c.istStart, c.istEnde);
        f->KorrigiereDatum(nullptr);
        EXPECT_ZEIT(f->Ist()->UTCStart(), c.wantStart) << "row " << row;
        EXPECT_ZEIT(f->Ist()->UTCEnde(), c.wantEnde) << "row " << row;
        // The planned start must come out unchanged in every row.
        EXPECT_ZEIT(f->Plan()->UTCStart(), c.planStart) << "row " << row;
        ++row;
    }
}

TEST(Flugbuchitem, KorrigiereDatumFollowsTheLegBefore)
{
    // The second leg of a night: read with the day of the first, it starts
    // before it and so belongs to the next day, in the same duty day.
    auto p = Leg(etEinsatz, DT(2020, 3, 10, 20, 0), DT(2020, 3, 10, 22, 0));
    // P flies 20:00 to 22:00 on 10.03. and is leg 1 of that duty day.
    p->SchichtDatum = D(2020, 3, 10);
    p->Leg = 1;
    auto f = Leg(etEinsatz, DT(2020, 3, 10, 1, 0), DT(2020, 3, 10, 3, 0));
    SetSpan(*f->Ist(), DT(2020, 3, 10, 1, 10), DT(2020, 3, 10, 3, 5));
    f->SchichtDatum = D(2020, 3, 10);
    // F's plan and actual times move one day forward to 11.03. F keeps P's duty day and gets P's
    // leg number plus one.
    f->KorrigiereDatum(p.get());
    EXPECT_ZEIT(f->Plan()->UTCStart(), DT(2020, 3, 11, 1, 0));
    EXPECT_ZEIT(f->Plan()->UTCEnde(), DT(2020, 3, 11, 3, 0));
    EXPECT_ZEIT(f->Ist()->UTCStart(), DT(2020, 3, 11, 1, 10));
    EXPECT_ZEIT(f->Ist()->UTCEnde(), DT(2020, 3, 11, 3, 5));
    EXPECT_EQ(f->SchichtDatum, D(2020, 3, 10));
    EXPECT_EQ(f->Leg, 2);

    // A later duty day on the same local day: next leg number, its own duty day.
    auto q = Leg(etEinsatz, DT(2020, 3, 10, 6, 0), DT(2020, 3, 10, 7, 0));
    q->SchichtDatum = D(2020, 3, 10);
    q->Leg = 1;
    auto g = Leg(etDienstlich, DT(2020, 3, 10, 18, 0), DT(2020, 3, 10, 19, 0));
    g->SchichtDatum = D(2020, 3, 10);
    g->KorrigiereDatum(q.get());
    // The next leg number on the same local day, even for a separate duty.
    EXPECT_EQ(g->Leg, 2);
    EXPECT_EQ(g->SchichtDatum, D(2020, 3, 10));   // the planned local start date

    // Another day, the duty day copied from the leg before: its own date.
    auto h = Leg(etEinsatz, DT(2020, 3, 12, 8, 0), DT(2020, 3, 12, 9, 0));
    h->SchichtDatum = D(2020, 3, 10);
    h->Leg = 1;
    h->KorrigiereDatum(q.get());
    EXPECT_EQ(h->SchichtDatum, D(2020, 3, 12));
    EXPECT_EQ(h->Leg, 1);

    // A layover row takes no part in the duty day of the leg before.
    auto lay = Leg(etEinsatz, DT(2020, 3, 10, 8, 0), DT(2020, 3, 10, 9, 0));
    lay->Layover = true;
    lay->SchichtDatum = D(2020, 3, 11);
    // A layover row keeps its given duty day and does not take P's leg number plus one.
    lay->KorrigiereDatum(p.get());
    EXPECT_EQ(lay->SchichtDatum, D(2020, 3, 11));
    EXPECT_EQ(lay->Leg, 1);
}

// ---------------------------------------------------------------- month shares

TEST(Flugbuchitem, MonatsAnteilAcrossAMonthEnd)
{
    // The plan runs 22:00 on 31.01. to 02:00 on 01.02., two hours on each side of the month end,
    // so each month gets 0.5.
    auto f = Leg(etEinsatz, DT(2020, 1, 31, 22, 0), DT(2020, 2, 1, 2, 0));
    f->Gelandet = 1;
    EXPECT_DOUBLE_EQ(f->MonatsAnteil(1), 0.5);
    EXPECT_DOUBLE_EQ(f->MonatsAnteil(2), 0.5);
    EXPECT_DOUBLE_EQ(f->MonatsAnteil(3), 0);
    EXPECT_DOUBLE_EQ(f->MonatsAnteil(12), 0);
    // ZeitOfMonth scales a given duration by the month share: 4 hours times 0.5 gives 2 hours.
    EXPECT_DOUBLE_EQ(f->ZeitOfMonth(1, 4.0 / 24.0), 2.0 / 24.0);
    // Landings count wholly in the month of the block end, so February gets the landing.
    EXPECT_EQ(f->LandungofMonth(1), 0);
    EXPECT_EQ(f->LandungofMonth(2), 1);

    // The actual times count once entered.
    SetSpan(*f->Ist(), DT(2020, 1, 31, 21, 0), DT(2020, 2, 1, 1, 0));
    // Actual times 21:00 to 01:00 put 3 of 4 hours in January, which gives 0.75 and 0.25.
    EXPECT_DOUBLE_EQ(f->MonatsAnteil(1), 0.75);
    EXPECT_DOUBLE_EQ(f->MonatsAnteil(2), 0.25);

    // Landed before midnight though planned after it: January.
    auto g = Leg(etEinsatz, DT(2020, 1, 31, 22, 0), DT(2020, 2, 1, 0, 10));
    g->Gelandet = 2;
    SetSpan(*g->Ist(), DT(2020, 1, 31, 21, 40), DT(2020, 1, 31, 23, 50));
    // The actual end falls before midnight, so both landings count in January, though the plan
    // ended after midnight.
    EXPECT_EQ(g->LandungofMonth(1), 2);
    EXPECT_EQ(g->LandungofMonth(2), 0);

    // Month numbers outside 1 to 12 give a zero share and no landings.
    EXPECT_DOUBLE_EQ(f->MonatsAnteil(0), 0);   // no month
    EXPECT_EQ(f->LandungofMonth(13), 0);
}

TEST(Flugbuchitem, MonatsAnteilOfLegsInsideOrAtTheEdgeOfAMonth)
{
    // The month share treats the block as half-open. A leg ending exactly at 01.04. 00:00 belongs
    // wholly to March; one starting then belongs wholly to April.
    EXPECT_DOUBLE_EQ(Leg(etEinsatz, DT(2020, 3, 10, 8, 0), DT(2020, 3, 10, 10, 0))->MonatsAnteil(3), 1);
    EXPECT_DOUBLE_EQ(Leg(etEinsatz, DT(2020, 3, 10, 8, 0), DT(2020, 3, 10, 10, 0))->MonatsAnteil(4), 0);
    EXPECT_DOUBLE_EQ(Leg(etEinsatz, DT(2020, 3, 31, 22, 0), DT(2020, 4, 1, 0, 0))->MonatsAnteil(4), 0);   // ends at M0
    EXPECT_DOUBLE_EQ(Leg(etEinsatz, DT(2020, 3, 31, 22, 0), DT(2020, 4, 1, 0, 0))->MonatsAnteil(3), 1);
    EXPECT_DOUBLE_EQ(Leg(etEinsatz, DT(2020, 4, 1, 0, 0), DT(2020, 4, 1, 2, 0))->MonatsAnteil(3), 0);     // starts at M1
    EXPECT_DOUBLE_EQ(Leg(etEinsatz, DT(2020, 4, 1, 0, 0), DT(2020, 4, 1, 2, 0))->MonatsAnteil(4), 1);
}

// Legs of the same month in other years, and a December leg asked for the
// January after it, one after the other: each is measured in its own year.
TEST(Flugbuchitem, MonatsAnteilOfTheSameMonthInOtherYears)
{
    // The same month in two years, and a leg crossing into the next year.
    auto jan2020 = Leg(etEinsatz, DT(2020, 1, 15, 8, 0), DT(2020, 1, 15, 10, 0));
    auto jan2021 = Leg(etEinsatz, DT(2021, 1, 15, 8, 0), DT(2021, 1, 15, 10, 0));
    auto silvester = Leg(etEinsatz, DT(2020, 12, 31, 22, 0), DT(2021, 1, 1, 2, 0));
    // Two identical rounds, so the result must not depend on which leg or month was asked before.
    for (int runde = 0; runde < 2; ++runde) {
        EXPECT_DOUBLE_EQ(jan2020->MonatsAnteil(1), 1);
        EXPECT_DOUBLE_EQ(jan2021->MonatsAnteil(1), 1);
        EXPECT_DOUBLE_EQ(silvester->MonatsAnteil(1), 0.5);
        EXPECT_DOUBLE_EQ(silvester->MonatsAnteil(12), 0.5);
        EXPECT_DOUBLE_EQ(jan2020->MonatsAnteil(12), 0);
        EXPECT_DOUBLE_EQ(jan2021->MonatsAnteil(2), 0);
    }
}

TEST(Flugbuchitem, MonatsAnteilOfAWholeDayEntryByItsLocalStart)
{
    // Builds a leave day through KorrigiereDatum, so its plan covers the local day in UTC.
    auto urlaub = [](int y, int m, int d) {
        auto f = std::make_unique<TFlugbuchitem>();
        f->Typ = etUrlaub;
        f->SchichtDatum = D(y, m, d);
        f->KorrigiereDatum(nullptr);
        return f;
    };
    // A whole-day entry belongs to the month of its local start date, not of its UTC times.
    auto maerz10 = urlaub(2020, 3, 10);
    EXPECT_DOUBLE_EQ(maerz10->MonatsAnteil(3), 1);
    EXPECT_DOUBLE_EQ(maerz10->MonatsAnteil(4), 0);
    EXPECT_DOUBLE_EQ(maerz10->MonatsAnteil(2), 0);

    // 01.03. begins at 23:00 UTC on 28.02.: it is a March day only.
    auto maerz1 = urlaub(2020, 3, 1);
    // Precondition: the local day of 01.03. starts on 29.02. in UTC. Without this the February
    // check below would not test anything.
    ASSERT_EQ(DateTimeToStr(maerz1->Plan()->UTCStart()), DateTimeToStr(DT(2020, 2, 29, 23, 0)));
    EXPECT_DOUBLE_EQ(maerz1->MonatsAnteil(3), 1);
    EXPECT_DOUBLE_EQ(maerz1->MonatsAnteil(2), 0);

    auto maerz31 = urlaub(2020, 3, 31);
    EXPECT_DOUBLE_EQ(maerz31->MonatsAnteil(3), 1);
    EXPECT_DOUBLE_EQ(maerz31->MonatsAnteil(4), 0);
}

TEST(Flugbuchitem, DecemberLegsAreAskedForTheNextJanuary)
{
    // The leg runs 22:00 on 31.12.2019 to 02:00 on 01.01.2020. Asked for month 1, it means the
    // January after, so each month gets half and January gets the landing.
    auto f = Leg(etEinsatz, DT(2019, 12, 31, 22, 0), DT(2020, 1, 1, 2, 0));
    f->Gelandet = 1;
    EXPECT_DOUBLE_EQ(f->MonatsAnteil(1), 0.5);
    EXPECT_DOUBLE_EQ(f->MonatsAnteil(12), 0.5);
    EXPECT_EQ(f->LandungofMonth(1), 1);
    EXPECT_EQ(f->LandungofMonth(12), 0);

    // Inside December, January means the one after it, not the one before.
    auto g = Leg(etEinsatz, DT(2019, 12, 10, 8, 0), DT(2019, 12, 10, 10, 0));
    g->Gelandet = 1;
    EXPECT_DOUBLE_EQ(g->MonatsAnteil(1), 0);
    EXPECT_EQ(g->LandungofMonth(1), 0);

    // New Year's Day off, starting 31.12. 23:00 UTC: January of the next year.
    auto neujahr = std::make_unique<TFlugbuchitem>();
    neujahr->Typ = etOff;
    neujahr->SchichtDatum = D(2020, 1, 1);
    neujahr->KorrigiereDatum(nullptr);
    EXPECT_DOUBLE_EQ(neujahr->MonatsAnteil(1), 1);
    EXPECT_DOUBLE_EQ(neujahr->MonatsAnteil(12), 0);
}

// ---------------------------------------------------------------- the profile a value reads

// Values read the profile state of the thread that asks; a worker with a
// state of its own leaves the user interface's state alone.
TEST(Flugbuchitem, ValuesReadTheProfileStateOfTheAskingThread)
{
    // The main thread's profile is firm LH. In the worker thread the same leg is asked under firm
    // CFG.
    TProfilStatusScope gui(Profil("LH", "FO", "FRA"));
    TFlugbuchitem f;
    f.Typ = etEinsatz;
    f.Von = QStringLiteral("FRA");
    f.Muster = QStringLiteral("A320");

    double briefingWorker = 0;
    // The lambda captures the leg and the result by reference. The wait() below finishes the
    // worker before either is read.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        TProfilStatusScope eigene(Profil("CFG", "FO", "FRA"));
        briefingWorker = f.Briefingzeit();
    }));
    worker->start();
    worker->wait();
    // 85 is the CFG report time for A320 from FRA in the company table, and 70 is the LH one. The
    // main thread's firm is still LH afterwards.
    EXPECT_EQ(Min(briefingWorker), 85);
    EXPECT_EQ(Min(f.Briefingzeit()), 70);
    EXPECT_EQ(AktFirma(), QStringLiteral("LH"));
}

// ---------------------------------------------------------------- leg lists

TEST(FlugList, FirstLastAndIndexedAccess)
{
    // An empty list returns nullptr from every accessor instead of failing.
    TFlugList list;
    EXPECT_EQ(list.FirstFlug(), nullptr);
    EXPECT_EQ(list.LastFlug(), nullptr);
    EXPECT_EQ(list.GetFlug(0), nullptr);

    // NewItem appends a new leg owned by the list. Add appends a leg built outside, here with new,
    // and the list takes ownership of it too.
    TFlugbuchitem* a = list.NewItem();
    TFlugbuchitem* b = list.NewItem();
    auto* c = new TFlugbuchitem;
    list.Add(c);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.FirstFlug(), a);
    EXPECT_EQ(list.LastFlug(), c);
    EXPECT_EQ(list.GetFlug(1), b);
    // Indexes past either end return nullptr.
    EXPECT_EQ(list.GetFlug(3), nullptr);
    EXPECT_EQ(list.GetFlug(-1), nullptr);

    // The same lookup works through the IFlugList interface, and Count is also readable as a Qt
    // property.
    IFlugList& i = list;
    EXPECT_EQ(i.GetFlug(2), c);
    EXPECT_EQ(list.property("Count").toInt(), 3);
}

TEST(FlugList, OwnsItsLegsUnlessToldOtherwise)
{
    // Watches a leg created by the list, to see whether the list deletes it.
    QPointer<TFlugbuchitem> eigen;
    {
        TFlugList list;
        eigen = list.NewItem();
    }
    // Destroying the list deleted its leg, so the QPointer became null.
    EXPECT_TRUE(eigen.isNull());

    auto fremd = std::make_unique<TFlugbuchitem>();
    {
        TFlugList list;
        // With ownership turned off, Remove only unlinks the leg and returns true, and destroying
        // the list leaves the leg alive. The unique_ptr deletes it at the end of the test.
        list.SetOwnsObject(false);
        list.Add(fremd.get());
        EXPECT_TRUE(list.Remove(fremd.get()));
        list.Add(fremd.get());
    }
    QPointer<TFlugbuchitem> noch = fremd.get();
    EXPECT_FALSE(noch.isNull());
}

}   // namespace
