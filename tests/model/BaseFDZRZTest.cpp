// Flight duty and rest time: the example day under the collective agreement
// and the legal rules, periods of no length, the profile of the duty day,
// the table of the longest duty period with its band limits, the base
// defaults with the deadhead neutral time, both calculators for a day of a
// rotation, and a check-in time placed on a day.
#include "model/BaseFDZRZ.h"
#include "model/Schicht.h"

#include "core/EinsatzTyp.h"
#include "core/FormatSettings.h"
#include "core/Profil.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TDateTime D(int y, int m, int d)
{
    return EncodeDate(y, m, d);
}

TDateTime T(int h, int n)
{
    return EncodeTime(h, n, 0, 0);
}

QString Zeit(TDateTime v)
{
    return FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn:ss.zzz"), v);
}

// Date-times compared at the program's resolution, whole milliseconds.
::testing::AssertionResult GleicheZeit(TDateTime ist, TDateTime soll)
{
    if (DateTimeToMSecs(ist) == DateTimeToMSecs(soll))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Zeit(ist).toStdString() << " instead of " << Zeit(soll).toStdString();
}

qint64 Minuten(double dauer)
{
    return DurationToMSecs(dauer) / 60000;
}

// A period as UTC start and end.
void ExpectUTC(const TBasetime& t, TDateTime start, TDateTime ende, const char* was)
{
    EXPECT_TRUE(GleicheZeit(t.UTCStart(), start)) << was << " start";
    EXPECT_TRUE(GleicheZeit(t.UTCEnde(), ende)) << was << " end";
}

void ExpectGeleert(const TBaseFDZRZ& c, const char* was)
{
    TBasetime leer;
    leer.Clear();
    const struct {
        const char* name;
        const TBasetime& t;
    } perioden[] = {{"Briefing", c.Briefing()}, {"Nacharbeitung", c.Nacharbeitung()}, {"FDZ", c.FDZ()},
                    {"RZ", c.RZ()},             {"MaxFDZ", c.MaxFDZ()},             {"MinRZ", c.MinRZ()},
                    {"DHZ", c.DHZ()}};
    for (const auto& p : perioden) {
        EXPECT_TRUE(GleicheZeit(p.t.UTCStart(), leer.UTCStart())) << was << " " << p.name;
        EXPECT_TRUE(GleicheZeit(p.t.UTCEnde(), leer.UTCEnde())) << was << " " << p.name;
    }
    EXPECT_EQ(c.DHTyp(), 0) << was;
    EXPECT_EQ(c.Schicht(), nullptr) << was;
    EXPECT_EQ(c.NextSchicht(), nullptr) << was;
}

struct LegSpec {
    const char* von = "FRA";
    const char* nach = "MUC";
    TDateTime planStart = 0;
    TDateTime planEnde = 0;
    TDateTime istStart = 0;   // 0: no actual times entered
    TDateTime istEnde = 0;
    int typ = etEinsatz;
    bool dh = false;
    bool standby = false;
    bool layover = false;
};

TFlugbuchitem* Leg(const LegSpec& s)
{
    auto* f = new TFlugbuchitem;
    f->Typ = s.typ;
    f->Muster = QStringLiteral("A320");
    f->Von = QString::fromLatin1(s.von);
    f->Nach = QString::fromLatin1(s.nach);
    f->Plan()->SetUTCStart(s.planStart);
    f->Plan()->SetUTCEnde(s.planEnde);
    if (s.istStart != 0) {
        f->Ist()->SetUTCStart(s.istStart);
        f->Ist()->SetUTCEnde(s.istEnde);
    }
    f->DH = s.dh;
    f->StandbyAirport = s.standby;
    f->Layover = s.layover;
    return f;
}

template <class S = TBaseSchicht>
std::unique_ptr<S> Tag(const std::vector<LegSpec>& legs)
{
    auto tag = std::make_unique<S>();
    for (const LegSpec& l : legs)
        tag->Add(Leg(l));
    return tag;
}

// FRA-MUC plan 06:00-07:10 UTC, MUC-FRA plan 08:00-09:15 UTC, on block 09:25.
std::vector<LegSpec> BeispielTag(TDateTime d)
{
    return {{"FRA", "MUC", d + T(6, 0), d + T(7, 10)},
            {"MUC", "FRA", d + T(8, 0), d + T(9, 15), d + T(8, 0), d + T(9, 25)}};
}

// The next duty day: its first leg leaves FRA 22:00 UTC the same day.
std::vector<LegSpec> FolgeTag(TDateTime d)
{
    return {{"FRA", "LHR", d + T(22, 0), d + T(23, 30)}};
}

// The profile values and history are process-wide: every test starts and
// ends with the default values and a history of Lufthansa cockpit at FRA
// until 2020, Condor from 2021.
class FDZRZTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset();
        Eintrag(D(2010, 1, 1), "LH");
        Eintrag(D(2021, 1, 1), "CFG");
    }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        ProfilHistorie().Clear();
        ProfilStatus() = TProfilStatus{};
    }
    static void Eintrag(TDateTime datum, const char* firma)
    {
        auto p = std::make_unique<TProfil>();
        p->Datum = datum;
        p->Firma = QString::fromLatin1(firma);
        p->Position = QStringLiteral("FO");
        p->Muster = QStringLiteral("A320");
        p->Homebase = QStringLiteral("FRA");
        ASSERT_NE(ProfilHistorie().Add(std::move(p)), nullptr);
    }
    // The caller's current profile is a cabin crew member of another company,
    // so that a calculation reading it instead of the day's profile shows.
    static void FremdesProfil()
    {
        ProfilStatus().AktFirma = QStringLiteral("CLH");
        ProfilStatus().AktPosition = QStringLiteral("PU");
        ProfilStatus().AktHomebase = QStringLiteral("MUC");
    }
    static void ExpectFremdesProfil()
    {
        EXPECT_EQ(AktFirma(), QStringLiteral("CLH"));
        EXPECT_EQ(AktPosition(), QStringLiteral("PU"));
        EXPECT_EQ(AktHomebase(), QStringLiteral("MUC"));
    }
};

// ------------------------------------------------------------ the example day

TEST_F(FDZRZTest, ExampleDayUnderBothRuleSets)
{
    const TDateTime d = D(2020, 1, 15);   // winter: local time is UTC + 1
    const auto tag = Tag(BeispielTag(d));
    const auto folge = Tag(FolgeTag(d));

    const struct {
        const char* was;
        bool lba;
        bool mitFolgetag;
        TDateTime nachEnde;   // Nacharbeitung 09:25 to this
        TDateTime fdzEnde;
        TDateTime rzStart;
        TDateTime rzEnde;
    } cases[] = {
        {"collective agreement", false, true, d + T(9, 55), d + T(9, 55), d + T(9, 55), d + T(20, 50)},
        {"legal rules", true, true, d + T(9, 25), d + T(9, 25), d + T(9, 25), d + T(20, 50)},
        // Without a next duty day the rest period has no length, and under
        // the legal rules the post-flight period neither: they stay at their
        // start instead of reaching into the next day.
        {"collective agreement, last day", false, false, d + T(9, 55), d + T(9, 55), d + T(9, 55), d + T(9, 55)},
        {"legal rules, last day", true, false, d + T(9, 25), d + T(9, 25), d + T(9, 25), d + T(9, 25)},
    };
    for (const auto& c : cases) {
        TMTVFDZRZ mtv;
        TLBAFDZRZ lba;
        TBaseFDZRZ& calc = c.lba ? static_cast<TBaseFDZRZ&>(lba) : mtv;
        calc.CalcFDZRZ(tag.get(), c.mitFolgetag ? folge.get() : nullptr);

        ExpectUTC(calc.Briefing(), d + T(4, 50), d + T(6, 0), c.was);
        EXPECT_EQ(Minuten(calc.Briefing().Diff()), 70) << c.was;
        ExpectUTC(calc.Nacharbeitung(), d + T(9, 25), c.nachEnde, c.was);
        ExpectUTC(calc.FDZ(), d + T(4, 50), c.fdzEnde, c.was);
        ExpectUTC(calc.RZ(), c.rzStart, c.rzEnde, c.was);
        // Report 05:50 local with 2 sectors: 12:30.
        EXPECT_TRUE(GleicheZeit(calc.MaxFDZ().LTStart(), d + T(5, 50))) << c.was;
        EXPECT_TRUE(GleicheZeit(calc.MaxFDZ().LTEnde(), d + T(18, 20))) << c.was;
        EXPECT_EQ(calc.Schicht(), tag.get()) << c.was;
        EXPECT_EQ(calc.NextSchicht(), c.mitFolgetag ? folge.get() : nullptr) << c.was;
    }
}

TEST_F(FDZRZTest, DurationsAreWholeMinutes)
{
    const TDateTime d = D(2020, 1, 15);
    const auto tag = Tag(BeispielTag(d));
    const auto folge = Tag(FolgeTag(d));
    TMTVFDZRZ mtv;
    mtv.CalcFDZRZ(tag.get(), folge.get());
    EXPECT_EQ(DurationToMSecs(mtv.Briefing().Diff()), 70 * 60000);
    EXPECT_EQ(DurationToMSecs(mtv.Nacharbeitung().Diff()), 30 * 60000);
    EXPECT_EQ(DurationToMSecs(mtv.FDZ().Diff()), (5 * 60 + 5) * 60000);
    EXPECT_EQ(DurationToMSecs(mtv.RZ().Diff()), (10 * 60 + 55) * 60000);
    EXPECT_EQ(DurationToMSecs(mtv.MaxFDZ().Diff()), (12 * 60 + 30) * 60000);
}

// Summer: the same UTC day reports 06:50 local, a later band (13:30).
TEST_F(FDZRZTest, MaxFDZStartsAtTheLocalReportTime)
{
    const TDateTime d = D(2020, 7, 15);
    const auto tag = Tag(BeispielTag(d));
    TLBAFDZRZ lba;
    lba.CalcFDZRZ(tag.get(), nullptr);
    EXPECT_TRUE(GleicheZeit(lba.MaxFDZ().UTCStart(), d + T(4, 50)));
    EXPECT_TRUE(GleicheZeit(lba.MaxFDZ().LTStart(), d + T(6, 50)));
    EXPECT_EQ(Minuten(lba.MaxFDZ().Diff()), 13 * 60 + 30);
}

// A calculator filled once and then asked for no day is cleared again.
TEST_F(FDZRZTest, NoDayOrADayWithoutLegsLeavesTheCalculatorCleared)
{
    const TDateTime d = D(2020, 1, 15);
    const auto tag = Tag(BeispielTag(d));
    const TBaseSchicht leer;

    TMTVFDZRZ mtv;
    ExpectGeleert(mtv, "new calculator");
    mtv.CalcFDZRZ(tag.get(), nullptr);
    mtv.CalcFDZRZ(nullptr, tag.get());
    ExpectGeleert(mtv, "no day");

    mtv.CalcFDZRZ(tag.get(), nullptr);
    mtv.CalcFDZRZ(&leer, nullptr);
    ExpectGeleert(mtv, "day without legs");

    // An empty next day gives no report time: the rest has no length.
    TLBAFDZRZ lba;
    lba.CalcFDZRZ(tag.get(), &leer);
    ExpectUTC(lba.RZ(), d + T(9, 25), d + T(9, 25), "empty next day");
    EXPECT_EQ(lba.NextSchicht(), nullptr);
}

// ------------------------------------------------------------ profile of the day

TEST_F(FDZRZTest, CompanyRulesOfTheDutyDayAndTheCallersProfileStays)
{
    const struct {
        const char* was;
        TDateTime d;
        int briefing;      // minutes before 06:00
        int nacharbeit;    // minutes after 09:25, collective agreement
        int folgeBriefing; // minutes before 22:00
    } cases[] = {
        // Lufthansa cockpit from the home base FRA: 60 + 10; 30 after.
        {"Lufthansa 2020", D(2020, 1, 15), 70, 30, 70},
        // Condor from FRA: 85; no post-flight time, so the period has no
        // length under the collective agreement as well.
        {"Condor 2021", D(2021, 1, 15), 85, 0, 85},
    };
    for (const auto& c : cases) {
        const auto tag = Tag(BeispielTag(c.d));
        const auto folge = Tag(FolgeTag(c.d));
        FremdesProfil();
        TMTVFDZRZ mtv;
        TLBAFDZRZ lba;
        mtv.CalcFDZRZ(tag.get(), folge.get());
        lba.CalcFDZRZ(tag.get(), folge.get());
        ExpectFremdesProfil();

        const TDateTime report = c.d + T(6, 0) - c.briefing / 1440.0;
        const TDateTime onBlock = c.d + T(9, 25);
        const TDateTime mtvEnde = onBlock + c.nacharbeit / 1440.0;
        const TDateTime folgeReport = c.d + T(22, 0) - c.folgeBriefing / 1440.0;
        ExpectUTC(mtv.Briefing(), report, c.d + T(6, 0), c.was);
        ExpectUTC(mtv.Nacharbeitung(), onBlock, mtvEnde, c.was);
        ExpectUTC(mtv.FDZ(), report, mtvEnde, c.was);
        ExpectUTC(mtv.RZ(), mtvEnde, folgeReport, c.was);
        ExpectUTC(lba.Briefing(), report, c.d + T(6, 0), c.was);
        ExpectUTC(lba.FDZ(), report, onBlock, c.was);
        ExpectUTC(lba.RZ(), onBlock, folgeReport, c.was);
    }
}

// ------------------------------------------------------------ MaxFDZLegs

TEST_F(FDZRZTest, MaxFDZLegsExamples)
{
    const TDateTime d = D(2020, 1, 15);
    const struct {
        int n;
        TDateTime t;
        int minuten;
    } cases[] = {
        {2, d + T(5, 50), 12 * 60 + 30},
        {2, d + T(6, 10), 13 * 60 + 30},
        {4, d + T(3, 30), 0},
        {1, d + T(23, 0), 14 * 60},
        {3, d + T(23, 0), 14 * 60},
        {5, d + T(23, 0), 14 * 60},
        // Outside 1 to 5 sectors the fall-back holds at any time.
        {0, d + T(5, 50), 14 * 60},
        {-1, d + T(10, 0), 14 * 60},
        {6, d + T(10, 0), 14 * 60},
        {9, d + T(3, 30), 14 * 60},
        // Only the time of day counts, with or without a date.
        {2, T(5, 50), 12 * 60 + 30},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Minuten(MaxFDZLegs(c.n, c.t)), c.minuten) << c.n << " sectors at " << Zeit(c.t).toStdString();
}

// Every band taken at its upper limit (which belongs to it) and one minute
// after its lower limit, for 1 to 5 sectors.
TEST_F(FDZRZTest, MaxFDZLegsBandsIncludeTheirUpperLimit)
{
    const struct {
        int vonH, vonM, bisH, bisM;
        int werte[5];   // minutes for 1..5 sectors
    } baender[] = {
        {3, 0, 4, 0, {780, 660, 600, 0, 0}},
        {4, 0, 5, 0, {780, 660, 660, 600, 0}},
        {5, 0, 6, 0, {840, 750, 660, 660, 480}},
        {6, 0, 7, 0, {840, 810, 765, 735, 705}},
        {7, 0, 8, 0, {840, 810, 795, 795, 735}},
        {8, 0, 11, 0, {840, 810, 810, 795, 750}},
        {11, 0, 12, 0, {840, 810, 780, 750, 735}},
        {12, 0, 13, 0, {840, 810, 795, 795, 735}},
        {13, 0, 13, 30, {810, 810, 720, 720, 690}},
        {13, 30, 14, 0, {810, 780, 720, 720, 690}},
        {14, 0, 15, 0, {780, 780, 690, 690, 570}},
        {15, 0, 16, 0, {780, 780, 630, 630, 510}},
        {16, 0, 17, 0, {720, 720, 600, 600, 480}},
        {17, 0, 18, 0, {720, 720, 600, 600, 0}},
        {18, 0, 22, 0, {720, 720, 600, 585, 0}},
    };
    const TDateTime d = D(2020, 3, 10);
    for (const auto& b : baender) {
        for (int n = 1; n <= 5; ++n) {
            const TDateTime bis = d + T(b.bisH, b.bisM);
            const TDateTime nachVon = d + T(b.vonH, b.vonM) + 1 / 1440.0;
            EXPECT_EQ(Minuten(MaxFDZLegs(n, bis)), b.werte[n - 1]) << n << " sectors at " << Zeit(bis).toStdString();
            EXPECT_EQ(Minuten(MaxFDZLegs(n, nachVon)), b.werte[n - 1])
                << n << " sectors at " << Zeit(nachVon).toStdString();
        }
    }
    // From after 22:00 up to and including 03:00 the fall-back holds.
    for (const TDateTime t : {d + T(22, 1), d + T(23, 59), d, d + T(1, 0), d + T(3, 0)}) {
        for (int n = 1; n <= 5; ++n)
            EXPECT_EQ(Minuten(MaxFDZLegs(n, t)), 840) << n << " sectors at " << Zeit(t).toStdString();
    }
    // A second past a limit already lies in the next band.
    EXPECT_EQ(Minuten(MaxFDZLegs(4, d + T(3, 0) + 1 / 86400.0)), 0);
    EXPECT_EQ(Minuten(MaxFDZLegs(5, d + T(6, 0) + 1 / 86400.0)), 705);
    EXPECT_EQ(Minuten(MaxFDZLegs(4, d + T(22, 0) + 1 / 86400.0)), 840);
}

// The maximum period of whole days: report time and sectors as the day gives
// them; standby-at-airport rows are no sectors, and 0:00 gives a period of
// no length at the report time.
TEST_F(FDZRZTest, MaxFDZOfADutyDay)
{
    const TDateTime d = D(2020, 1, 15);   // LT = UTC + 1; report 70 minutes before the first leg
    const struct {
        const char* was;
        std::vector<LegSpec> legs;
        TDateTime ltStart;
        int minuten;
    } cases[] = {
        {"05:50, 2 sectors", BeispielTag(d), d + T(5, 50), 12 * 60 + 30},
        {"06:10, 2 sectors and a standby row",
         {{"FRA", "MUC", d + T(6, 20), d + T(7, 20)},
          {"MUC", "MUC", d + T(7, 30), d + T(8, 30), 0, 0, 1, false, true},
          {"MUC", "FRA", d + T(9, 0), d + T(10, 0)}},
         d + T(6, 10),
         13 * 60 + 30},
        {"23:00, 3 sectors",
         {{"FRA", "MUC", d + T(23, 10), d + 1 + T(0, 10)},
          {"MUC", "HAM", d + 1 + T(1, 0), d + 1 + T(2, 0)},
          {"HAM", "FRA", d + 1 + T(3, 0), d + 1 + T(4, 0)}},
         d + T(23, 0),
         14 * 60},
        {"03:30, 4 sectors",
         {{"FRA", "MUC", d + T(3, 40), d + T(4, 40)},
          {"MUC", "HAM", d + T(5, 30), d + T(6, 30)},
          {"HAM", "CGN", d + T(7, 30), d + T(8, 30)},
          {"CGN", "FRA", d + T(9, 30), d + T(10, 30)}},
         d + T(3, 30),
         0},
    };
    for (const auto& c : cases) {
        const auto tag = Tag(c.legs);
        TMTVFDZRZ mtv;
        mtv.CalcFDZRZ(tag.get(), nullptr);
        EXPECT_TRUE(GleicheZeit(mtv.FDZ().LTStart(), c.ltStart)) << c.was;
        EXPECT_TRUE(GleicheZeit(mtv.MaxFDZ().LTStart(), c.ltStart)) << c.was;
        EXPECT_TRUE(GleicheZeit(mtv.MaxFDZ().LTEnde(), c.ltStart + c.minuten / 1440.0)) << c.was;
        EXPECT_EQ(Minuten(mtv.MaxFDZ().Diff()), c.minuten) << c.was;
    }
}

// ------------------------------------------------------------ other day shapes

TEST_F(FDZRZTest, BaseDefaultsTakeTheDeadheadTimeOffTheDutyPeriod)
{
    const TDateTime d = D(2020, 1, 15);
    // Deadhead FRA-MUC, 1:10 block; then flown MUC-FRA, on block 09:25.
    const auto tag = Tag({{"FRA", "MUC", d + T(6, 0), d + T(7, 10), d + T(6, 0), d + T(7, 10), 1, true},
                          {"MUC", "FRA", d + T(8, 0), d + T(9, 15), d + T(8, 0), d + T(9, 25)}});
    const struct {
        const char* was;
        std::unique_ptr<TBaseFDZRZ> calc;
        TDateTime briefingStart;
        TDateTime nachEnde;
        TDateTime fdzEnde;
    } cases[] = {
        // 30 minutes before, 15 after, the deadhead 1:10 taken off.
        {"base", std::make_unique<TBaseFDZRZ>(), d + T(5, 30), d + T(9, 40), d + T(8, 30)},
        // A deadhead leg from the home base reports 60 minutes before.
        {"collective agreement", std::make_unique<TMTVFDZRZ>(), d + T(5, 0), d + T(9, 55), d + T(9, 55)},
        {"legal rules", std::make_unique<TLBAFDZRZ>(), d + T(5, 0), d + T(9, 25), d + T(9, 25)},
    };
    for (const auto& c : cases) {
        c.calc->CalcFDZRZ(tag.get(), nullptr);
        ExpectUTC(c.calc->Briefing(), c.briefingStart, d + T(6, 0), c.was);
        ExpectUTC(c.calc->Nacharbeitung(), d + T(9, 25), c.nachEnde, c.was);
        ExpectUTC(c.calc->FDZ(), c.briefingStart, c.fdzEnde, c.was);
        ExpectUTC(c.calc->RZ(), c.nachEnde, c.nachEnde, c.was);
    }
}

// A day that opens with a standby at the airport has no report time of its
// own: the report period has no length and the duty starts with the standby.
TEST_F(FDZRZTest, StandbyRowFirstGivesAReportPeriodOfNoLength)
{
    const TDateTime d = D(2020, 1, 15);
    const auto tag = Tag({{"FRA", "FRA", d + T(5, 0), d + T(7, 0), 0, 0, 1, false, true},
                          {"FRA", "MUC", d + T(8, 0), d + T(9, 0)}});
    TMTVFDZRZ mtv;
    mtv.CalcFDZRZ(tag.get(), nullptr);
    ExpectUTC(mtv.Briefing(), d + T(5, 0), d + T(5, 0), "Briefing");
    ExpectUTC(mtv.FDZ(), d + T(5, 0), d + T(9, 30), "FDZ");
    EXPECT_EQ(Minuten(mtv.MaxFDZ().Diff()), 14 * 60);   // 06:00 LT, 1 sector
}

// ------------------------------------------------------------ rotations

// The parts of a rotation the two helpers use: its type, the day starting on
// a local date and the next day that is not a layover day.
struct FakeTage {
    std::vector<std::unique_ptr<TSchicht>> tage;

    TSchicht* FindSchicht(TDateTime dt)
    {
        for (auto& t : tage)
            if (DateTimeToMSecs(t->Datum()->LTStartdatum()) == DateTimeToMSecs(DateOf(dt)))
                return t.get();
        return nullptr;
    }
    TSchicht* NextAktivSchicht(const TBaseSchicht* s)
    {
        bool danach = false;
        for (auto& t : tage) {
            if (danach && !t->Layover())
                return t.get();
            if (t.get() == s)
                danach = true;
        }
        return nullptr;
    }
};

// The type as a field ...
struct FakeUmlauf : FakeTage {
    int Typ = etEinsatz;
};

// ... or read through a function.
struct FakeUmlaufTypFunktion : FakeTage {
    int typ = etEinsatz;
    int Typ() const { return typ; }
};

static_assert(FDZRZUmlauf<FakeUmlauf>);
static_assert(FDZRZUmlauf<FakeUmlaufTypFunktion>);

LegSpec LayoverRow(const char* station, TDateTime tag)
{
    LegSpec s;
    s.von = station;
    s.nach = station;
    s.planStart = LTToUTC(tag);
    s.planEnde = LTToUTC(tag + T(23, 59));
    s.layover = true;
    return s;
}

// 15.01. FRA-MUC, MUC-LHR; 16.01. layover at LHR; 17.01. LHR-FRA 10:00 UTC.
FakeUmlauf Dreitagesumlauf(int typ)
{
    const TDateTime d = D(2020, 1, 15);
    FakeUmlauf u;
    u.Typ = typ;
    u.tage.push_back(Tag<TSchicht>({{"FRA", "MUC", d + T(6, 0), d + T(7, 10)},
                                    {"MUC", "LHR", d + T(8, 0), d + T(9, 45), d + T(8, 0), d + T(9, 55)}}));
    u.tage.push_back(Tag<TSchicht>({LayoverRow("LHR", d + 1)}));
    u.tage.push_back(Tag<TSchicht>({{"LHR", "FRA", d + 2 + T(10, 0), d + 2 + T(11, 30)}}));
    for (size_t i = 0; i < u.tage.size(); ++i)
        u.tage[i]->nr = static_cast<int>(i);
    return u;
}

TEST_F(FDZRZTest, CalcFDZRZAmTagFindsTheDayAndTheNextActiveDay)
{
    const TDateTime d = D(2020, 1, 15);
    const struct {
        const char* was;
        int typ;
        TDateTime am;
        bool berechnet;
        TDateTime briefingStart;   // UTC
        TDateTime mtvRZEnde;       // UTC
        TDateTime lbaRZEnde;
    } cases[] = {
        // The layover day is skipped: the rest lasts until the report at LHR
        // (60 minutes away from the home base).
        {"first day", etEinsatz, d + T(12, 0), true, d + T(4, 50), d + 2 + T(9, 0), d + 2 + T(9, 0)},
        {"first day, early local time", etEinsatz, d, true, d + T(4, 50), d + 2 + T(9, 0), d + 2 + T(9, 0)},
        {"last day", etEinsatz, d + 2, true, d + 2 + T(9, 0), d + 2 + T(12, 0), d + 2 + T(11, 30)},
        {"layover day", etEinsatz, d + 1, false, 0, 0, 0},
        {"date without duty day", etEinsatz, d + 3, false, 0, 0, 0},
        {"simulator duty", etSimulator, d, true, d + T(4, 50), d + 2 + T(9, 0), d + 2 + T(9, 0)},
        {"leave", etUrlaub, d, false, 0, 0, 0},
        {"ground duty", etDienstlich, d, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        FakeUmlauf u = Dreitagesumlauf(c.typ);
        TMTVFDZRZ mtv;
        TLBAFDZRZ lba;
        // Filled before, to show each call starts afresh.
        mtv.CalcFDZRZ(u.tage[0].get(), nullptr);
        lba.CalcFDZRZ(u.tage[0].get(), nullptr);
        FremdesProfil();
        CalcFDZRZAmTag(&u, &mtv, &lba, c.am);
        ExpectFremdesProfil();
        if (!c.berechnet) {
            ExpectGeleert(mtv, c.was);
            ExpectGeleert(lba, c.was);
            continue;
        }
        EXPECT_TRUE(GleicheZeit(mtv.Briefing().UTCStart(), c.briefingStart)) << c.was;
        EXPECT_TRUE(GleicheZeit(lba.Briefing().UTCStart(), c.briefingStart)) << c.was;
        EXPECT_TRUE(GleicheZeit(mtv.RZ().UTCEnde(), c.mtvRZEnde)) << c.was;
        EXPECT_TRUE(GleicheZeit(lba.RZ().UTCEnde(), c.lbaRZEnde)) << c.was;
        // The legal rules rest from the on-block, the agreement 30 minutes later.
        EXPECT_EQ(Minuten(lba.RZ().UTCStart() - mtv.RZ().UTCStart()), -30) << c.was;
    }
}

TEST_F(FDZRZTest, CalcFDZRZSchichtRefusesLayoverDaysAndOtherTypes)
{
    FakeUmlauf u = Dreitagesumlauf(1);
    TMTVFDZRZ mtv;
    TLBAFDZRZ lba;

    CalcFDZRZSchicht(&u, u.tage[0].get(), &mtv, &lba);
    EXPECT_EQ(mtv.Schicht(), u.tage[0].get());
    EXPECT_EQ(lba.NextSchicht(), u.tage[2].get());

    CalcFDZRZSchicht(&u, u.tage[1].get(), &mtv, &lba);
    ExpectGeleert(mtv, "layover day");
    ExpectGeleert(lba, "layover day");

    CalcFDZRZSchicht(&u, nullptr, &mtv, &lba);
    ExpectGeleert(mtv, "no day");

    u.Typ = etTeilzeit;
    CalcFDZRZSchicht(&u, u.tage[0].get(), &mtv, &lba);
    ExpectGeleert(mtv, "part-time entry");

    // One calculator alone is filled as well.
    u.Typ = etEinsatz;
    CalcFDZRZSchicht(&u, u.tage[2].get(), &mtv, nullptr);
    EXPECT_EQ(mtv.Schicht(), u.tage[2].get());
    EXPECT_EQ(mtv.NextSchicht(), nullptr);

    // The type read through a function.
    FakeUmlaufTypFunktion f;
    f.tage = std::move(u.tage);
    f.typ = etUrlaub;
    CalcFDZRZAmTag(&f, &mtv, &lba, D(2020, 1, 15));
    ExpectGeleert(mtv, "leave, type as function");
    f.typ = etSimulator;
    CalcFDZRZAmTag(&f, &mtv, &lba, D(2020, 1, 15));
    EXPECT_EQ(lba.Schicht(), f.tage[0].get());

    // A day of a stored rotation can point to its calculator.
    f.tage[0]->FDZRZ = &lba;
    EXPECT_EQ(Minuten(f.tage[0]->FDZRZ->FDZ().Diff()), 5 * 60 + 5);
    f.tage[0]->FDZRZ = nullptr;
}

// ------------------------------------------------------------ ZeitAmDatum

TEST_F(FDZRZTest, ZeitAmDatumPlacesAUTCTimeOnTheDayInLocalTime)
{
    const TDateTime sommer = D(2020, 7, 15);
    const TDateTime winter = D(2020, 1, 15);
    const struct {
        const char* text;
        TDateTime tag;
        TDateTime erwartet;
    } cases[] = {
        {"0730", sommer, sommer + T(9, 30)},
        {"07:30", sommer, sommer + T(9, 30)},
        {"730", sommer, sommer + T(9, 30)},
        {"0730", winter, winter + T(8, 30)},
        // The time of day of the given day does not count.
        {"0730", sommer + T(18, 45), sommer + T(9, 30)},
        // Late UTC times reach into the next local day.
        {"2330", winter, winter + 1 + T(0, 30)},
        // No time: the day as given.
        {"", sommer + T(5, 0), sommer + T(5, 0)},
        {"abc", sommer + T(5, 0), sommer + T(5, 0)},
        {"0000", sommer + T(5, 0), sommer + T(5, 0)},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(GleicheZeit(ZeitAmDatum(QString::fromLatin1(c.text), c.tag), c.erwartet)) << c.text;
}

}   // namespace
