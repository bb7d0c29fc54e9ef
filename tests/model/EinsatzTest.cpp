// Duty legs and flights: the current period, the flight number cut, the
// month and year overlaps across midnight and New Year, copying, ownership of
// the periods, and the properties views bind to.
#include "model/Einsatz.h"
#include "model/Flug.h"
#include "model/Flugbuchitem.h"

#include "core/BindingExpression.h"
#include "core/EinsatzTyp.h"
#include "core/FormatSettings.h"

#include <QPointer>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Checks the duty-leg types TEinsatz, TFlug and TFlugbuchitem through their public members, each
// test on objects of its own. DT builds a TDateTime from date and time parts, and SetSpan sets
// both UTC ends of a period, so a case states its span in one call. The period objects are
// compared by pointer where ownership matters: Aktuell() returns one of the two, SetIst/SetPlan
// replace them, and Assign copies their values into objects of its own. The binding test reads the
// same members by property name, as a view would.
TDateTime DT(int y, int m, int d, int h, int n)
{
    // Adding EncodeTime to EncodeDate gives one instant, the day count plus the time as a fraction
    // of a day; seconds and milliseconds are always zero.
    return EncodeDate(y, m, d) + EncodeTime(h, n, 0, 0);
}

void SetSpan(TBasetime& t, TDateTime start, TDateTime ende)
{
    t.SetUTCStart(start);
    t.SetUTCEnde(ende);
}

TEST(Einsatz, NewLegIsLegOneWithEmptyPeriodsAndPlaces)
{
    TEinsatz e;
    EXPECT_EQ(e.Leg, 1);
    EXPECT_TRUE(e.Von.isEmpty());
    EXPECT_TRUE(e.Nach.isEmpty());
    // Both periods exist from construction, so Ist() and Plan() can be dereferenced without a
    // check; their UTC times start at 0.
    EXPECT_EQ(e.Ist()->UTCStart(), 0);
    EXPECT_EQ(e.Plan()->UTCEnde(), 0);
}

TEST(Einsatz, AktuellIsTheActualPeriodOnceItHasATime)
{
    TEinsatz e;
    // The plan runs across midnight UTC, so the fallback to it is visible as a different object
    // from the actual period.
    SetSpan(*e.Plan(), DT(2020, 3, 10, 22, 0), DT(2020, 3, 11, 1, 0));

    // An actual period on whole days only counts as not entered.
    SetSpan(*e.Ist(), DT(2020, 3, 10, 0, 0), DT(2020, 3, 11, 0, 0));
    // Aktuell() hands back one of the two period objects and not a copy, so the check compares
    // pointers.
    EXPECT_EQ(e.Aktuell(), e.Plan());

    // 23:10 to 00:40 is entered, although it ends at a small time of day.
    SetSpan(*e.Ist(), DT(2020, 3, 10, 23, 10), DT(2020, 3, 11, 0, 40));
    // With the case before, a period counts as entered once either end carries a time of day,
    // however small.
    EXPECT_EQ(e.Aktuell(), e.Ist());

    // Only the end entered still counts.
    TEinsatz f;
    // SetUTCEndzeit sets only the end's time of day; the start stays 0 and the period still counts
    // as entered.
    f.Ist()->SetUTCEndzeit(EncodeTime(0, 40, 0, 0));
    EXPECT_EQ(f.Aktuell(), f.Ist());
}

TEST(Einsatz, FlugNrIsUpperCaseAndAtMostSevenCharacters)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"sb", "SB"},
        {"lh4711abc", "LH4711A"},
        {"LH400", "LH400"},
        {"1234567", "1234567"},
        {"", ""},
    };
    // A new leg per case, so no number carries over; "lh4711abc" is upper-cased and cut after
    // seven characters to "LH4711A", and the empty string stays empty.
    for (const auto& c : cases) {
        TEinsatz e;
        e.SetFlugNr(QString::fromUtf8(c.in));
        EXPECT_EQ(e.FlugNr(), QString::fromUtf8(c.out)) << c.in;
    }
}

TEST(Einsatz, IdIsDutyDayFlightNumberAndDeparture)
{
    TEinsatz e;
    e.SchichtDatum = EncodeDate(2019, 3, 14);
    e.SetFlugNr(QStringLiteral("LH400"));
    e.Von = QStringLiteral("FRA");
    // ID joins the duty day as dd.mm.yyyy, the flight number and the departure, separated by "|".
    EXPECT_EQ(e.ID(), QStringLiteral("14.03.2019|LH400|FRA"));
}

TEST(Einsatz, OverlapMonthInUtcAndOverlapYearAtTheLocalEnd)
{
    // Local time here runs ahead of UTC, as the comments' local ends show. The third case stays in
    // December in UTC, so no month overlap, but its local end lies on 01.01., so it overlaps the
    // year; the fourth crosses into February in UTC while the year stays the same.
    const struct {
        TDateTime start, ende;
        bool month, year;
    } cases[] = {
        {DT(2019, 12, 31, 23, 30), DT(2020, 1, 1, 0, 30), true, true},
        {DT(2019, 12, 31, 22, 0), DT(2019, 12, 31, 22, 50), false, false},   // local end 23:50
        {DT(2019, 12, 31, 22, 30), DT(2019, 12, 31, 23, 30), false, true},   // local end 00:30 on 01.01.
        {DT(2020, 1, 31, 22, 0), DT(2020, 2, 1, 2, 0), true, false},
        {DT(2020, 6, 30, 21, 0), DT(2020, 6, 30, 22, 30), false, false},     // local 01.07. is no new month in UTC
    };
    for (const auto& c : cases) {
        TEinsatz e;
        SetSpan(*e.Ist(), c.start, c.ende);
        // The start, printed with DateTimeToStr, names the failing case in the gtest message.
        EXPECT_EQ(e.OverlapMonth(), c.month) << DateTimeToStr(c.start).toStdString();
        EXPECT_EQ(e.OverlapYear(), c.year) << DateTimeToStr(c.start).toStdString();
    }
}

TEST(Einsatz, OverlapsReadThePlannedPeriodWhileNoActualOneIsEntered)
{
    // Only the plan is set; the actual period stays at 0, so Aktuell() and both overlaps fall back
    // to the plan.
    TEinsatz e;
    SetSpan(*e.Plan(), DT(2019, 12, 31, 23, 30), DT(2020, 1, 1, 0, 30));
    EXPECT_TRUE(e.OverlapMonth());
    EXPECT_TRUE(e.OverlapYear());
}

TEST(Einsatz, SettingAPeriodTakesItOver)
{
    TEinsatz e;
    // A QPointer turns null once the QObject it watches is deleted, so the check below proves the
    // old period was destroyed and not only replaced.
    QPointer<TBasetimeObject> alt = e.Ist();
    auto neu = std::make_unique<TBasetimeObject>();
    neu->SetUTCStart(DT(2020, 3, 10, 8, 0));
    // The raw pointer is taken before the move, since the unique_ptr is empty afterwards.
    TBasetimeObject* roh = neu.get();
    e.SetIst(std::move(neu));
    EXPECT_TRUE(alt.isNull());
    EXPECT_EQ(e.Ist(), roh);

    e.SetPlan(nullptr);   // never left without a period
    ASSERT_NE(e.Plan(), nullptr);
    // The period put in place of the null one is a fresh period with zero times.
    EXPECT_EQ(e.Plan()->UTCStart(), 0);
}

TEST(Einsatz, AssignCopiesPeriodsByValue)
{
    TEinsatz a;
    a.SetFlugNr(QStringLiteral("LH400"));
    a.Von = QStringLiteral("FRA");
    a.Nach = QStringLiteral("JFK");
    a.Leg = 3;
    a.SchichtDatum = EncodeDate(2020, 3, 10);
    SetSpan(*a.Plan(), DT(2020, 3, 10, 8, 0), DT(2020, 3, 10, 16, 0));
    SetSpan(*a.Ist(), DT(2020, 3, 10, 8, 10), DT(2020, 3, 10, 16, 5));

    TEinsatz b;
    b.Assign(&a);
    EXPECT_EQ(b.FlugNr(), QStringLiteral("LH400"));
    EXPECT_EQ(b.Von, QStringLiteral("FRA"));
    EXPECT_EQ(b.Nach, QStringLiteral("JFK"));
    EXPECT_EQ(b.Leg, 3);
    EXPECT_EQ(b.SchichtDatum, a.SchichtDatum);
    // Different objects with equal values: Assign copies the periods instead of sharing them.
    EXPECT_NE(b.Ist(), a.Ist());
    EXPECT_EQ(b.Ist()->UTCStart(), a.Ist()->UTCStart());
    EXPECT_EQ(b.Plan()->UTCEnde(), a.Plan()->UTCEnde());

    a.Ist()->SetUTCStart(DT(2020, 3, 10, 9, 0));   // the copy is independent
    EXPECT_EQ(b.Ist()->UTCStart(), DT(2020, 3, 10, 8, 10));
}

TEST(Einsatz, AssignIgnoresOtherSources)
{
    TEinsatz e;
    e.SetFlugNr(QStringLiteral("LH400"));
    e.Leg = 2;
    // A QObject that is no TEinsatz and a null pointer both leave every field as it was.
    QObject fremd;
    e.Assign(&fremd);
    e.Assign(nullptr);
    EXPECT_EQ(e.FlugNr(), QStringLiteral("LH400"));
    EXPECT_EQ(e.Leg, 2);
}

TEST(Flug, AssignCopiesTheMarksButNotTheLogbookFields)
{
    TFlug quelle;
    quelle.SetFlugNr(QStringLiteral("LH401"));
    quelle.Bez = QStringLiteral("LAY JFK");
    quelle.DH = true;
    quelle.ACChange = true;
    quelle.Nightstop = QStringLiteral("JFK");
    quelle.Layover = true;
    quelle.StandbyAirport = true;

    TFlugbuchitem ziel;
    // Logbook fields set before Assign; each one is checked afterwards to be unchanged.
    ziel.Typ = etSimulator;
    ziel.KZ = QStringLiteral("D-ABYA");
    ziel.Bemerkung = QStringLiteral("bleibt");
    ziel.Gelandet = 1;
    ziel.Assign(&quelle);

    EXPECT_EQ(ziel.FlugNr(), QStringLiteral("LH401"));
    EXPECT_EQ(ziel.Bez, QStringLiteral("LAY JFK"));
    EXPECT_TRUE(ziel.DH);
    EXPECT_TRUE(ziel.ACChange);
    EXPECT_EQ(ziel.Nightstop, QStringLiteral("JFK"));
    EXPECT_TRUE(ziel.Layover);
    EXPECT_TRUE(ziel.StandbyAirport);
    EXPECT_EQ(ziel.Typ, etSimulator);
    EXPECT_EQ(ziel.KZ, QStringLiteral("D-ABYA"));
    EXPECT_EQ(ziel.Bemerkung, QStringLiteral("bleibt"));
    EXPECT_EQ(ziel.Gelandet, 1);
}

TEST(Flug, AssignFromAPlainDutyLegKeepsTheMarks)
{
    TEinsatz quelle;
    quelle.Von = QStringLiteral("MUC");
    TFlug ziel;
    // A mark of the target; a plain TEinsatz has none to copy, so DH stays true while Von is taken
    // over.
    ziel.DH = true;
    ziel.Assign(&quelle);
    EXPECT_EQ(ziel.Von, QStringLiteral("MUC"));
    EXPECT_TRUE(ziel.DH);
}

// A leg handed to a worker thread takes its parts along.
TEST(Einsatz, PartsMoveWithTheLegToAnotherThread)
{
    // The thread is never started; moveToThread only changes the affinity, which is all the test
    // reads.
    QThread worker;
    TFlugbuchitem f;
    // Ist and the crew list are replaced before the move, while Plan and Buchung stay those made
    // with the object, so both kinds must follow.
    f.SetIst(std::make_unique<TBasetimeObject>());
    f.SetCrewListe(std::make_unique<TCrewList>());
    f.moveToThread(&worker);
    EXPECT_EQ(f.Ist()->thread(), &worker);
    EXPECT_EQ(f.Plan()->thread(), &worker);
    EXPECT_EQ(f.CrewListe()->thread(), &worker);
    EXPECT_EQ(f.Buchung()->thread(), &worker);
}

// Views bind a leg by property name, periods included.
TEST(Einsatz, PropertiesReachableByBindingPaths)
{
    TFlugbuchitem f;
    f.Typ = etEinsatz;
    f.SetFlugNr(QStringLiteral("LH400"));
    f.SchichtDatum = EncodeDate(2020, 3, 10);
    SetSpan(*f.Plan(), DT(2020, 3, 10, 8, 10), DT(2020, 3, 10, 9, 50));
    SetSpan(*f.Ist(), DT(2020, 3, 10, 8, 10), DT(2020, 3, 10, 9, 50));

    TBindingScope scope;
    scope.AddName(QStringLiteral("AktFlug"), &f).SetFunctions(true);
    // Each call parses a new expression and evaluates it against the same scope.
    auto eval = [&scope](const char* text) { return TBindingExpression(QString::fromUtf8(text)).Evaluate(scope); };

    EXPECT_EQ(eval("AktFlug.FlugNr").toString(), QStringLiteral("LH400"));
    // The path spells Schichtdatum while the member is SchichtDatum; the test expects it to
    // resolve.
    EXPECT_DOUBLE_EQ(eval("AktFlug.Schichtdatum").toDouble(), EncodeDate(2020, 3, 10));
    EXPECT_DOUBLE_EQ(eval("AktFlug.Ist.UTCStart").toDouble(), DT(2020, 3, 10, 8, 10));
    EXPECT_DOUBLE_EQ(eval("AktFlug.Plan.UTCEnde").toDouble(), DT(2020, 3, 10, 9, 50));
    // Flugzeit of the span 08:10 to 09:50 is 1 h 40, formatted as "01:40".
    EXPECT_EQ(eval("FormatDateTime(\"hh:nn\", AktFlug.Flugzeit)").toString(), QStringLiteral("01:40"));
    // LTStart is the UTC start 08:10 moved to local time, one hour ahead on 10 March.
    EXPECT_EQ(eval("FormatDateTime(\"hh:nn\", AktFlug.Ist.LTStart)").toString(), QStringLiteral("09:10"));

    // Assigning through the path gives the same upper-casing and cut to seven characters as
    // SetFlugNr in the FlugNr test.
    TBindingExpression(QStringLiteral("AktFlug.FlugNr")).Assign(scope, QStringLiteral("lh4711abc"));
    EXPECT_EQ(f.FlugNr(), QStringLiteral("LH4711A"));
}

}   // namespace
