// Roster-plan queries: the legs of a month with the day before and without
// the next month, duties touching a range, the last and next rotation,
// legs lacking their leg log, deleting the automatic rows of a range while
// hand-made ones stay, the days-off entitlement, days off, month sums, and
// the night stop of the current or next duty day.
#include "model/DataCrew.h"
#include "model/DataPriv.h"
#include "model/Einsatzplan.h"
#include "model/Flugbuchitem.h"

#include "core/Aktuell.h"
#include "core/Basetime.h"
#include "core/EinsatzTyp.h"
#include "core/Profil.h"
#include "core/SqlQuery.h"
#include "core/SqlStorage.h"

#include "bench/support/PersDbGenerator.h"
#include "model/Rebuild.h"
#include "model/UmlaufList.h"
#include "tests/support/TempProgramFolder.h"
#include "tests/support/SqlZeilen.h"

#include <QThread>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Runs the static TEinsatzplan queries and deletions against the database of a TDataPriv fixture.
// Each test writes legs into flugdat with Legs and duties into flugbuch with Umlaeufe, makes one
// call and compares a compact string built by Liste or Rows, so order and membership are checked
// together. SetUp clears the last-modified mark that deletions set, and TearDown clears it again
// with the profile history and status, since queries select profiles and tests add them. The
// temporary program folder makes "now" 15.06.2024 12:00 UTC for the tests that depend on it.
// ZweiJahre fills two generated years and rebuilds their rotations for the tests that need bulk
// data.
TDateTime D(int y, int m, int d)
{
    return EncodeDate(y, m, d);
}
TDateTime T(int h, int n)
{
    // Seconds and milliseconds are always zero.
    return EncodeTime(h, n, 0, 0);
}

// A row of flugdat; the times are UTC times of day.
struct Zeile {
    const char* tag;
    int leg;
    const char* flugnr;
    const char* ab;
    const char* an;
    // Type 1 is a flight, as the tests' comments use it; every field from here on has a default,
    // so a row lists only what differs.
    int typ = 1;
    const char* von = "FRA";
    const char* nach = "MUC";
    const char* kz = "";
    // Empty text writes no actual time; tests also write "00:00:00", which counts as not entered
    // as well.
    const char* istAb = "";
    const char* istAn = "";
    // A landing count; -1 is used as "no landing" in the hand-made rules.
    int gelandet = 0;
    const char* bez = "";
};

// A row of flugbuch (UTC).
struct Uml {
    // Dates as "yyyy-mm-dd" and times as "hh:mm:ss" text, as the columns store them.
    const char* startdatum;
    const char* startzeit;
    const char* enddatum;
    const char* endzeit;
    int typ;
    // The rotation number is what Liste prints for a duty, so tests name their rows through it.
    const char* umlnr = "";
};

class EinsatzplanTest : public ::testing::Test {
protected:
    // Starting from 0 lets a test compare LastModified with 0 to see that nothing was noted.
    void SetUp() override { Aktuell().SetLastModified(0); }
    void TearDown() override
    {
        Aktuell().SetLastModified(0);
        // TProfil::Add fills the history and tests set the status directly, so both are wiped to
        // keep the next test independent.
        ProfilHistorie().Clear();
        ProfilStatus() = TProfilStatus{};
    }

    void Legs(std::initializer_list<Zeile> zeilen)
    {
        for (const Zeile& z : zeilen) {
            // Columns that Zeile does not cover get fixed values: Muster "A320", the flags 0 and
            // empty texts.
            TSqlQuery q(priv.Connection(),
                        QStringLiteral("insert into flugdat (Tag, Leg, Flugnr, Von, Nach, Ab, An, IstAb, IstAn, Typ, KZ, "
                                       "Gelandet, Bez, Muster, DH, LVO, PIC, Spesen, UmlNr, Bemerkung) values (:pTag, :pLeg, "
                                       ":pNr, :pVon, :pNach, :pAb, :pAn, :pIstAb, :pIstAn, :pTyp, :pKZ, :pGel, :pBez, 'A320', "
                                       "0, 0, 0, '', '', '')"));
            q.Bind(QStringLiteral("pTag"), QLatin1String(z.tag))
                .Bind(QStringLiteral("pLeg"), z.leg)
                .Bind(QStringLiteral("pNr"), QLatin1String(z.flugnr))
                .Bind(QStringLiteral("pVon"), QLatin1String(z.von))
                .Bind(QStringLiteral("pNach"), QLatin1String(z.nach))
                .Bind(QStringLiteral("pAb"), QLatin1String(z.ab))
                .Bind(QStringLiteral("pAn"), QLatin1String(z.an))
                .Bind(QStringLiteral("pIstAb"), QLatin1String(z.istAb))
                .Bind(QStringLiteral("pIstAn"), QLatin1String(z.istAn))
                .Bind(QStringLiteral("pTyp"), z.typ)
                .Bind(QStringLiteral("pKZ"), QLatin1String(z.kz))
                .Bind(QStringLiteral("pGel"), z.gelandet)
                .Bind(QStringLiteral("pBez"), QLatin1String(z.bez));
            // The result of Exec is not checked; a failed insert would show only as rows missing
            // from the expectations.
            q.Exec();
        }
    }
    void Umlaeufe(std::initializer_list<Uml> zeilen)
    {
        for (const Uml& u : zeilen) {
            // Tage, Legs and the BZWCOC, BZWCOC2 and RZ columns are written as 0 and Bez empty.
            TSqlQuery q(priv.Connection(),
                        QStringLiteral("insert into flugbuch (Startdatum, Startzeit, UmlNr, Bez, EndDatum, EndZeit, Tage, Legs, "
                                       "BZWCOC, BZWCOC2, RZ, Typ) values (:pSD, :pSZ, :pNr, '', :pED, :pEZ, 0, 0, 0, 0, 0, :pTyp)"));
            q.Bind(QStringLiteral("pSD"), QLatin1String(u.startdatum))
                .Bind(QStringLiteral("pSZ"), QLatin1String(u.startzeit))
                .Bind(QStringLiteral("pNr"), QLatin1String(u.umlnr))
                .Bind(QStringLiteral("pED"), QLatin1String(u.enddatum))
                .Bind(QStringLiteral("pEZ"), QLatin1String(u.endzeit))
                .Bind(QStringLiteral("pTyp"), u.typ);
            q.Exec();
        }
    }
    // The rows of the query's result joined by single spaces, so an ordered select compares as one
    // string.
    std::string Rows(const QString& sql) { return SqlZeilen(priv.Connection(), sql).join(QLatin1Char(' ')).toStdString(); }
    // "dd.mm.|FlugNr" of every leg: its duty day and number.
    static std::string Liste(const TFlugList& list)
    {
        // Items() is iterated in list order, so the string shows the order the query returned.
        QStringList s;
        for (const TFlugbuchitem* f : *list.Items())
            s << ToQDate(f->SchichtDatum).toString(QStringLiteral("dd.MM.")) + QLatin1Char('|') + f->FlugNr();
        return s.join(QLatin1Char(' ')).toStdString();
    }
    static std::string Liste(const QList<TEinsatzZeile>& list)
    {
        // Only UmlNr is printed, so rows without a number appear as empty words.
        QStringList s;
        for (const TEinsatzZeile& z : list)
            s << z.UmlNr;
        return s.join(QLatin1Char(' ')).toStdString();
    }

    // Two generated years, 2019 and 2020, with their rotations rebuilt.
    void ZweiJahre()
    {
        // TDataCrew works on the same TDataPriv, so the generated crew data lands in the fixture's
        // database.
        TDataCrew crew(&priv);
        TPersDbOptionen opt;
        opt.ErstesJahr = 2019;
        opt.Jahre = 2;
        TPersDbGenerator(priv, crew, opt).Erzeuge();
        TProfilStatusScope profil;
        // A fatal assertion inside a helper returns only from the helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(RebuildEinsaetze(true, 0));
    }

    TTempProgramFolder folder;   // now: 15.06.2024 12:00 UTC
    TDataPriv priv;
};

// ---------------------------------------------------------------- legs

TEST_F(EinsatzplanTest, AMonthsLegsIncludeTheDayBeforeAndNotTheNextMonth)
{
    Legs({{"2024-02-28", 1, "LH28", "08:00:00", "09:00:00"},
          {"2024-02-29", 1, "LH29", "08:00:00", "09:00:00"},
          {"2024-03-01", 1, "LH01", "08:00:00", "09:00:00"},
          {"2024-03-10", 1, "LHX", "08:00:00", "09:00:00", -1},   // ignored by the roster
          {"2024-03-31", 1, "LH31", "08:00:00", "09:00:00"},
          {"2024-04-01", 1, "LHA1", "08:00:00", "09:00:00"},
          {"2024-04-02", 1, "LHA2", "08:00:00", "09:00:00"},
          {"2023-02-28", 1, "LH23", "08:00:00", "09:00:00"},
          {"2023-03-01", 1, "LH0323", "08:00:00", "09:00:00"}});

    struct Fall {
        TDateTime datum;
        const char* legs;
    };
    // 15.03.2024 yields 29.02., the leap day and the day before, then 01.03. and 31.03.; neither
    // 28.02. nor 01.04. come, and LHX of type -1 is left out. 23:59 on 31.03. picks the same
    // month, 01.03.2023 brings 28.02.2023 as its day before, and May 2024 has no rows, so the list
    // is empty.
    const Fall faelle[] = {
        {D(2024, 3, 15), "29.02.|LH29 01.03.|LH01 31.03.|LH31"},   // leap year
        {D(2024, 3, 31) + T(23, 59), "29.02.|LH29 01.03.|LH01 31.03.|LH31"},
        {D(2023, 3, 1), "28.02.|LH23 01.03.|LH0323"},
        {D(2024, 4, 30), "31.03.|LH31 01.04.|LHA1 02.04.|LHA2"},
        {D(2024, 5, 1), ""},
    };
    for (const Fall& fall : faelle) {
        // Streaming the TDateTime prints its day number for a failing case.
        EXPECT_EQ(Liste(*TEinsatzplan::AlleFluegeimMonat(fall.datum)), fall.legs) << fall.datum;
    }
    // A range of days, the times of day dropped.
    EXPECT_EQ(Liste(*TEinsatzplan::AlleFluegeVonBis(D(2024, 3, 1) + 0.9, D(2024, 3, 1) + 0.1, false)),
              "29.02.|LH29 01.03.|LH01");
}

TEST_F(EinsatzplanTest, ALegAfterMidnightBelongsToTheDutyDayItBeganOn)
{
    // The last duty day of March runs into 1 April (UTC); its second leg is
    // stored under 31.03. with a time of the next morning.
    Legs({{"2024-03-31", 1, "LH10", "20:00:00", "22:00:00", 1, "FRA", "LIS"},
          {"2024-03-31", 2, "LH11", "23:00:00", "01:30:00", 1, "LIS", "FRA"},
          {"2024-04-01", 1, "LH12", "14:00:00", "15:00:00"}});
    // LH11's planned end 01:30 is earlier than its start 23:00, so it is read as the next morning
    // while the leg stays under 31.03.
    auto maerz = TEinsatzplan::AlleFluegeimMonat(D(2024, 3, 1));
    EXPECT_EQ(Liste(*maerz), "31.03.|LH10 31.03.|LH11");
    // Index 1 is the second leg of 31.03., in order of day and leg number.
    const TFlugbuchitem* zweiter = maerz->GetFlug(1);
    EXPECT_EQ(zweiter->Leg, 2);
    // DurationToMSecs compares whole milliseconds instead of floating-point day counts.
    EXPECT_EQ(DurationToMSecs(zweiter->Plan()->UTCEnde()), DurationToMSecs(D(2024, 4, 1) + EncodeTime(1, 30, 0, 0)));
}

TEST_F(EinsatzplanTest, CrewListsComeWithTheMonthWhenAsked)
{
    TDataCrew crew(&priv);
    crew.InsertCrew(QStringLiteral("K1"), QStringLiteral("Anna"), QStringLiteral("Meier"), QStringLiteral("CP"), QString(), 0, 0, 0, 0);
    crew.InsertFlugCrew(QStringLiteral("LH400"), QStringLiteral("FRA"), D(2024, 3, 5), QString(), QString(), QString(),
                        QStringLiteral("32J"), 0, QString());
    crew.InsertFlugCrew(QStringLiteral("LH400"), QStringLiteral("FRA"), D(2024, 3, 5), QStringLiteral("CP"), QStringLiteral("K1"),
                        QString(), QString(), 1, QString());
    Legs({{"2024-03-05", 1, "LH400", "08:00:00", "09:00:00"}, {"2024-03-06", 1, "LH402", "08:00:00", "09:00:00"}});

    auto mit = TEinsatzplan::AlleFluegeimMonat(D(2024, 3, 1));
    ASSERT_EQ(mit->Count(), 2);
    // LH400 on 05.03. gets one crew entry from the rows stored above; LH402 has no crew rows and
    // gets an empty list, not a null one.
    EXPECT_EQ(mit->GetFlug(0)->CrewListe()->Count(), 1);
    EXPECT_EQ(mit->GetFlug(1)->CrewListe()->Count(), 0);
    // The same month read with false as third argument leaves every crew list empty.
    auto ohne = TEinsatzplan::AlleFluegeVonBis(D(2024, 3, 1), D(2024, 3, 31), false);
    EXPECT_EQ(ohne->GetFlug(0)->CrewListe()->Count(), 0);
}

TEST_F(EinsatzplanTest, EachLegIsReadWithTheProfileOfItsDay)
{
    // A first officer until March, a captain from 1 April: the legs after
    // midnight UTC are corrected by the rules of their own day.
    for (auto [datum, position] : {std::pair{D(2020, 1, 1), "FO"}, std::pair{D(2024, 4, 1), "CPT"}}) {
        auto p = std::make_unique<TProfil>();
        p->Datum = datum;
        p->Position = QLatin1String(position);
        p->Firma = QStringLiteral("LH");
        p->Homebase = QStringLiteral("FRA");
        p->Muster = QStringLiteral("A320");
        // TProfil::Add takes ownership; the history then holds the FO profile from 2020 and the
        // CPT profile from 01.04.2024.
        TProfil::Add(std::move(p));
    }
    Legs({{"2024-03-31", 1, "LH10", "08:00:00", "09:00:00"}, {"2024-04-02", 1, "LH12", "08:00:00", "09:00:00"}});
    // A January date makes the FO profile current before the query.
    SetProfilDatum(D(2024, 1, 1));
    // April reads 31.03., its day before, and 02.04.; the profile left selected is that of the
    // last leg's day, 02.04.
    TEinsatzplan::AlleFluegeimMonat(D(2024, 4, 1));
    EXPECT_EQ(AktPosition(), QStringLiteral("CPT"));   // the last leg's day is selected

    // On a worker thread the program's profile stays as it was.
    SetProfilDatum(D(2024, 1, 1));
    int anzahl = -1;
    // QThread::create runs the lambda on a new thread; anzahl is read only after wait() returns,
    // so no lock is needed.
    QThread* worker = QThread::create([&] { anzahl = TEinsatzplan::AlleFluegeimMonat(D(2024, 4, 1))->Count(); });
    worker->start();
    worker->wait();
    delete worker;
    EXPECT_EQ(anzahl, 2);
    // The worker read both legs, yet the main thread's profile still reads FO.
    EXPECT_EQ(AktPosition(), QStringLiteral("FO"));
}

TEST_F(EinsatzplanTest, FlightsLackingTheirLegLogAreThoseEndedWithoutItsData)
{
    // Now is 15.06.2024 12:00 UTC (14:00 local); one month back is 15.05.
    Legs({
        {"2024-05-15", 1, "LH1", "08:00:00", "09:00:00"},   // exactly one month ago: out
        {"2024-05-16", 1, "LH2", "08:00:00", "09:00:00"},   // no registration: in
        {"2024-06-10", 1, "LH3", "08:00:00", "09:00:00", 1, "FRA", "MUC", "BC", "08:05:00", "09:02:00"},   // complete
        {"2024-06-09", 1, "LH4", "10:00:00", "11:00:00", 1, "MUC", "FRA", "BC", "00:00:00", "11:02:00"},   // no off-block
        {"2024-06-11", 1, "LH5", "10:00:00", "11:00:00", 1, "FRA", "MUC", "BC", "10:02:00", "00:00:00"},   // no on-block
        {"2024-06-12", 1, "LH6", "00:00:00", "01:00:00", 1, "FRA", "MUC", "BC", "00:00:00", "01:02:00"},   // planned 00:00 too
        {"2024-06-13", 1, "LH7", "08:00:00", "09:00:00", 1, "MUC", "MUC", "", "", "", 0, "LAY"},   // layover row
        {"2024-06-13", 2, "SB12", "10:00:00", "11:00:00"},                                       // standby at the airport
        {"2024-06-14", 1, "SIM1", "08:00:00", "12:00:00", 3},                                    // no flight
        {"2024-06-14", 2, "", "13:00:00", "14:00:00"},                                           // no flight number
        {"2024-06-15", 1, "LH8", "09:00:00", "11:59:00"},   // ended 11:59 UTC: in
        {"2024-06-15", 2, "LH9", "12:30:00", "13:30:00"},   // still ahead: out
    });
    // The window runs back one month from now, the exact month boundary excluded; only flights
    // with a number whose end has passed count. LH3 is complete; LH4 and LH5 lack an off- or
    // on-block; LH6 is left out although its off-block reads 00:00, since its plan also starts at
    // 00:00. LH7, SB12, SIM1 and the leg without a number are no flights, and LH9 ends after 12:00
    // UTC.
    EXPECT_EQ(Liste(*TEinsatzplan::FlightWithMissingLLEGs()), "16.05.|LH2 09.06.|LH4 11.06.|LH5 15.06.|LH8");
}

// ---------------------------------------------------------------- duties and rotations

TEST_F(EinsatzplanTest, DutiesOfAMonthAreThoseStartingOrEndingInIt)
{
    Umlaeufe({{"2024-02-25", "06:00:00", "2024-04-05", "18:00:00", 2, "across"},
              {"2024-02-28", "06:00:00", "2024-03-02", "18:00:00", 1, "endsInMarch"},
              {"2024-03-01", "05:00:00", "2024-03-01", "15:00:00", 3, "sim"},
              {"2024-03-10", "06:00:00", "2024-03-10", "18:00:00", 6, "off"},
              {"2024-03-10", "05:00:00", "2024-03-12", "18:00:00", 14, "ausb"},
              {"2024-03-31", "20:00:00", "2024-04-02", "18:00:00", 1, "startsInMarch"},
              {"2024-04-01", "06:00:00", "2024-04-03", "18:00:00", 1, "april"},
              {"2024-02-27", "06:00:00", "2024-02-29", "18:00:00", 1, "february"}});
    // A row belongs to March when its start or its end falls in it: "across" does neither,
    // "february" and "april" lie outside. The order follows the start: 28.02., 01.03. 05:00,
    // 10.03. 05:00, 10.03. 06:00, 31.03.
    EXPECT_EQ(Liste(TEinsatzplan::EinsatzZeilenImMonat(D(2024, 3, 15))), "endsInMarch sim ausb off startsInMarch");
    // The flight variant drops "off" of type 6 but keeps the simulator and training rows.
    EXPECT_EQ(Liste(TEinsatzplan::FlugEinsatzZeilenImMonat(D(2024, 3, 15))), "endsInMarch sim ausb startsInMarch");
    // The end of a range is not part of it.
    EXPECT_EQ(Liste(TEinsatzplan::EinsatzZeilenVonBis(D(2024, 3, 10), D(2024, 3, 31))), "ausb off");
    // An open end reads up to 31.12.2100.
    Umlaeufe({{"2099-05-01", "06:00:00", "2099-05-02", "18:00:00", 1, "late"}});
    // From 01.04. with an open end, "across" and "startsInMarch" come in by their ends in April,
    // "april" by its start, and "late" in 2099.
    EXPECT_EQ(Liste(TEinsatzplan::EinsatzZeilenVonBis(D(2024, 4, 1), 0)), "across startsInMarch april late");

    // The last row of March is "startsInMarch", its Datum joined from the date and time columns in
    // UTC, its Record holding the raw columns.
    const TEinsatzZeile z = TEinsatzplan::EinsatzZeilenImMonat(D(2024, 3, 1)).last();
    EXPECT_EQ(z.Typ, etEinsatz);
    EXPECT_EQ(DurationToMSecs(z.Datum.UTCStart()), DurationToMSecs(D(2024, 3, 31) + T(20, 0)));
    EXPECT_EQ(DurationToMSecs(z.Datum.UTCEnde()), DurationToMSecs(D(2024, 4, 2) + T(18, 0)));
    EXPECT_EQ(z.Record.value(QStringLiteral("UmlNr")).toString(), QStringLiteral("startsInMarch"));
}

TEST_F(EinsatzplanTest, TheLastAndTheNextFlightRotation)
{
    // Today is 15.06.2024.
    EXPECT_FALSE(TEinsatzplan::LastUmlaufZeile());
    EXPECT_FALSE(TEinsatzplan::NextUmlaufZeile());

    Umlaeufe({{"2024-05-10", "06:00:00", "2024-05-13", "18:00:00", 1, "tooOld"},
              {"2024-05-20", "06:00:00", "2024-05-22", "18:00:00", 1, "may"},
              {"2024-06-01", "06:00:00", "2024-06-03", "18:00:00", 1, "june"},
              {"2024-06-10", "06:00:00", "2024-06-10", "12:00:00", 3, "sim"},
              {"2024-06-14", "06:00:00", "2024-06-16", "12:00:00", 14, "ausb"},
              {"2024-06-15", "06:00:00", "2024-06-16", "12:00:00", 1, "today"},
              {"2024-06-20", "06:00:00", "2024-06-22", "12:00:00", 1, "later"}});
    auto last = TEinsatzplan::LastUmlaufZeile();
    ASSERT_TRUE(last);
    // "june" is the latest flight rotation ended before now; "sim" ended later but has type 3,
    // "ausb" is type 14 and still running, and "today" has not ended.
    EXPECT_EQ(last->UmlNr, QStringLiteral("june"));
    auto next = TEinsatzplan::NextUmlaufZeile();
    ASSERT_TRUE(next);
    // "today" began at 06:00 and is still running, yet it counts as next, ahead of "later"; "ausb"
    // of type 14 is passed over.
    EXPECT_EQ(next->UmlNr, QStringLiteral("today"));
}

// ---------------------------------------------------------------- month figures

TEST_F(EinsatzplanTest, TheDaysOffEntitlementRoundsHalvesToTheEvenNumber)
{
    struct Fall {
        const char* name;
        TDateTime monat;
        int urlaub;   // leave duties in the month
        int basis;
        int anspruch;
    };
    // The expectations fit R(R(10 * free / days) / 10 * base), where free is days minus leave and
    // R rounds halves to the even number. 30 days, 5 of leave, base 15: 10 * 25 / 30 = 8.33,
    // rounded 8, times 1.5 gives 12. 28 days, 21 of leave, base 10: 2.5 rounds to 2.
    const Fall faelle[] = {
        {"30 days, 3 of leave, base 10", D(2023, 6, 1), 3, 10, 9},   // R(R(9) / 10 * 10)
        {"no leave", D(2023, 6, 1), 0, 10, 10},
        {"28 days, 21 of leave: 2.5 to 2", D(2023, 2, 1), 21, 10, 2},
        {"30 days, 3 of leave, base 15: 13.5 to 14", D(2023, 6, 1), 3, 15, 14},
        {"30 days, 5 of leave, base 15: 8.3 to 8, 12", D(2023, 6, 1), 5, 15, 12},
        {"28 days, 21 of leave, base 15: 2 * 1.5 = 3", D(2023, 2, 1), 21, 15, 3},
        {"31 days, 0 of leave, base 0", D(2023, 7, 1), 0, 0, 0},
    };
    for (const Fall& fall : faelle) {
        // Each case starts from an empty flugbuch, so rows of the case before cannot count.
        SqlExec(priv.Connection(), QStringLiteral("delete from flugbuch"));
        // Each a one-day duty of leave (or one of the other absence types
        // that count), and duties that do not count beside them.
        const int typen[] = {2, 7, 11, 12, 15, 17};
        for (int i = 0; i < fall.urlaub; ++i) {
            // Leave day i is day i + 1 of the month, written as SQL date text; 21 leave days still
            // end before day 28.
            const QString tag = SqlStorage::Datum(fall.monat + i).toString();
            TSqlQuery q(priv.Connection(), QStringLiteral("insert into flugbuch (Startdatum, Startzeit, EndDatum, EndZeit, Typ) "
                                                          "values (:pTag, '06:00:00', :pTag, '18:00:00', :pTyp)"));
            q.Bind(QStringLiteral("pTag"), tag).Bind(QStringLiteral("pTyp"), typen[i % 6]);
            q.Exec();
        }
        // A leave row in January 2020 lies outside every month tested and must not count.
        Umlaeufe({{"2020-01-01", "06:00:00", "2020-01-01", "18:00:00", 2}});   // another month
        // Day 28 gets a flight, an OFF and a type 16 row, none of which count towards leave.
        const QString letzter = SqlStorage::Datum(fall.monat + 27).toString();
        TSqlQuery q(priv.Connection(), QStringLiteral("insert into flugbuch (Startdatum, Startzeit, EndDatum, EndZeit, Typ) values "
                                                      "(:pTag, '01:00:00', :pTag, '02:00:00', 1), (:pTag, '03:00:00', :pTag, "
                                                      "'04:00:00', 6), (:pTag, '05:00:00', :pTag, '05:30:00', 16)"));
        q.Bind(QStringLiteral("pTag"), letzter);
        q.Exec();
        // The entitlement reads its base from the profile status, set afresh per case.
        ProfilStatus().AktFreieTageBasis = fall.basis;
        // Exactly the rows inserted as leave or counting absence types are found; the three on day
        // 28 and the one of 2020 add nothing.
        EXPECT_EQ(TEinsatzplan::GetUTK(fall.monat), fall.urlaub) << fall.name;
        // Any day of the month selects it; the 11th is used here.
        EXPECT_EQ(TEinsatzplan::GetAnspruch(fall.monat + 10), fall.anspruch) << fall.name;
    }
}

TEST_F(EinsatzplanTest, TheEntitlementsOfARangeAreTheMonthsOwn)
{
    // Two generated years (leave blocks, sickness, short-time work in 2020)
    // with their rotations rebuilt; the range begins mid-December 2018 and
    // ends with January 2021.
    ASSERT_NO_FATAL_FAILURE(ZweiJahre());
    const TDateTime von = D(2018, 12, 15);
    // December 2018, the 24 months of 2019 and 2020, and January 2021 make 26.
    constexpr int kMonate = 26;
    ProfilStatus().AktFreieTageBasis = 12;
    // Month i of the range, counted from 01.12.2018; the range begins on the 15th but each result
    // stands for a whole month.
    const auto monat = [&](int i) { return FromQDate(ToQDate(D(2018, 12, 1)).addMonths(i)); };
    const auto gleichJedemMonat = [&](const char* wann) {
        // The range queries are called afresh each time, so the second call sees the rows added in
        // between.
        const std::vector<int> utk = TEinsatzplan::GetUTKs(von, kMonate);
        const std::vector<int> anspruch = TEinsatzplan::GetAnsprueche(von, kMonate);
        EXPECT_EQ(utk.size(), size_t(kMonate)) << wann;
        EXPECT_EQ(anspruch.size(), size_t(kMonate)) << wann;
        // The size bounds keep a short result from being read past its end; the size checks above
        // report it.
        for (int i = 0; i < kMonate && size_t(i) < utk.size() && size_t(i) < anspruch.size(); ++i) {
            EXPECT_EQ(utk[size_t(i)], TEinsatzplan::GetUTK(monat(i))) << wann << ", month " << i;
            EXPECT_EQ(anspruch[size_t(i)], TEinsatzplan::GetAnspruch(monat(i))) << wann << ", month " << i;
        }
        // The counts are returned so the totals before and after the extra rows can be compared.
        return utk;
    };
    const std::vector<int> generiert = gleichJedemMonat("generated");
    int abwesend = 0;
    for (int n : generiert)
        abwesend += n;
    // More than 20 absence duties across the range shows the comparison is made on real data, not
    // on zeros.
    EXPECT_GT(abwesend, 20) << "the generated years hold leave, sickness and short-time work";

    // Rows over month ends, one of them over a whole month, rows beginning
    // before the range or ending after it, and dates stored in other forms:
    // a row counts once in the month of its start and once in that of its
    // end, and a date stored as a number or NULL in none.
    struct Zeile {
        QVariant start;
        const char* zeit;
        QVariant ende;
        int typ;
    };
    const Zeile zeilen[] = {
        {QStringLiteral("2018-11-25"), "00:00:01", QStringLiteral("2018-12-16"), etUnbezUrlaub},   // Dec
        {QStringLiteral("2019-01-28"), "00:00:02", QStringLiteral("2019-02-03"), etUrlaub},        // Jan, Feb
        {QStringLiteral("2019-03-31"), "00:00:03", QStringLiteral("2019-04-01"), etTeilzeit},      // Mar, Apr
        {QStringLiteral("2019-05-30"), "00:00:04", QStringLiteral("2019-07-02"), etKrank},         // May, Jul
        {QStringLiteral("2019-08-31 00:00:00"), "00:00:05", QStringLiteral("2019-09-01"), etKurzarbeit},   // Aug, Sep
        {43700.0, "00:00:06", QStringLiteral("2019-10-02"), etUrlaub},                             // Oct
        {QStringLiteral("2019-11-05"), "00:00:07", QVariant(QMetaType::fromType<QString>()), etKrank},   // Nov
        {QStringLiteral("2019-12-01"), "00:00:08", QStringLiteral("2019-12-03"), etUrlaub},        // Dec
        {QStringLiteral("2021-01-30"), "00:00:09", QStringLiteral("2021-02-02"), etSonderurlaub},  // Jan 21
        {QStringLiteral("2019-02-27"), "00:00:10", QStringLiteral("2019-03-02"), etEinsatz},       // none
    };
    for (const Zeile& z : zeilen) {
        TSqlQuery q(priv.Connection(), QStringLiteral("insert into flugbuch (Startdatum, Startzeit, EndDatum, EndZeit, Typ) "
                                                      "values (:pSD, :pSZ, :pED, '12:00:00', :pTyp)"));
        q.Bind(QStringLiteral("pSD"), z.start)
            .Bind(QStringLiteral("pSZ"), QLatin1String(z.zeit))
            .Bind(QStringLiteral("pED"), z.ende)
            .Bind(QStringLiteral("pTyp"), z.typ);
        q.Exec();
    }
    const std::vector<int> mitZeilen = gleichJedemMonat("with the rows over month ends");
    // Dec 18 to Jan 21: one more in every month of 2019 but June, and in the
    // range's first and last month.
    const int mehr[kMonate] = {1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    // The sizes are asserted so the loop below cannot index past either vector.
    ASSERT_EQ(mitZeilen.size(), generiert.size());
    for (int i = 0; i < kMonate; ++i)
        EXPECT_EQ(mitZeilen[size_t(i)] - generiert[size_t(i)], mehr[i]) << "month " << i;

    // Zero months give an empty vector.
    EXPECT_TRUE(TEinsatzplan::GetAnsprueche(von, 0).empty());
}

// Rows of the same start, which the key allows only with a start time of
// NULL, come in the order of their end date, as the rows of the range do;
// the others in the order of their start.
TEST_F(EinsatzplanTest, TheRotationsOfARangeComeInTheOrderOfTheirRows)
{
    const auto rotationen = [](TDateTime von, TDateTime bis) {
        // The list is freed when the lambda returns; only the rotation numbers are kept.
        const std::unique_ptr<TUmlaufList> liste = TEinsatzplan::AlleEinsaetzeVonBis(von, bis);
        QStringList s;
        for (const TUmlObj* uml : *liste->Items())
            s << uml->UmlNr;
        return s.join(QLatin1Char(' ')).toStdString();
    };
    Umlaeufe({{"2024-03-10", "06:00:00", "2024-03-12", "18:00:00", 1, "b"},
              {"2024-03-09", "22:00:00", "2024-03-10", "04:00:00", 1, "a"},
              {"2024-03-10", "07:00:00", "2024-03-10", "09:00:00", 3, "c"}});
    // Ordered by start date and time: "a" 09.03. 22:00, "b" 10.03. 06:00, "c" 10.03. 07:00.
    EXPECT_EQ(rotationen(D(2024, 3, 1), D(2024, 4, 1)), "a b c");
    struct OhneZeit {
        const char* start;
        const char* ende;
        const char* nr;
    };
    // Written out of the order of their end.
    for (const OhneZeit& z : {OhneZeit{"2024-03-11", "2024-03-13", "y2"}, OhneZeit{"2024-03-11", "2024-03-11", "y0"},
                              OhneZeit{"2024-03-11", "2024-03-12", "y1"}}) {
        // Start time NULL and type 6; several rows may share a start this way.
        TSqlQuery q(priv.Connection(), QStringLiteral("insert into flugbuch (Startdatum, Startzeit, UmlNr, EndDatum, EndZeit, Typ) "
                                                      "values (:pSD, NULL, :pNr, :pED, '12:00:00', 6)"));
        q.Bind(QStringLiteral("pSD"), QLatin1String(z.start))
            .Bind(QStringLiteral("pNr"), QLatin1String(z.nr))
            .Bind(QStringLiteral("pED"), QLatin1String(z.ende));
        q.Exec();
    }
    // y0, y1 and y2 start on 11.03., after "c", and come by end day 11., 12., 13., although
    // written as y2, y0, y1.
    EXPECT_EQ(rotationen(D(2024, 3, 1), D(2024, 4, 1)), "a b c y0 y1 y2");
    // The rotation list and the duty rows of the same range come in the same order.
    EXPECT_EQ(rotationen(D(2024, 3, 1), D(2024, 4, 1)), Liste(TEinsatzplan::EinsatzZeilenVonBis(D(2024, 3, 1), D(2024, 4, 1))));
}

// The entitlements of many months read a type stored as a fraction as the
// rows of one month do: rounded, halves away from zero.
TEST_F(EinsatzplanTest, TheEntitlementsOfARangeRoundTheTypeAsAMonthDoes)
{
    struct Fall {
        QVariant typ;
        int zaehlt;   // leave duties it adds to its month
    };
    // Rounded with halves away from zero: 1.5 becomes 2 and 16.5 becomes 17, which count; 2.5
    // becomes 3 and 6.49 becomes 6, which do not; 11.4 and 11.6 become 11 and 12, which count.
    // Text, NULL and etEinsatz add nothing.
    const Fall faelle[] = {
        {etUrlaub, 1}, {1.5, 1}, {2.5, 0}, {11.4, 1}, {11.6, 1}, {16.5, 1}, {6.49, 0}, {17, 1},
        {QStringLiteral("x2"), 0}, {QVariant(QMetaType::fromType<QString>()), 0}, {etEinsatz, 0},
    };
    ProfilStatus().AktFreieTageBasis = 10;
    std::vector<int> erwartet;
    TDateTime monat = D(2023, 1, 1);
    for (const Fall& fall : faelle) {
        TSqlQuery q(priv.Connection(), QStringLiteral("insert into flugbuch (Startdatum, Startzeit, EndDatum, EndZeit, Typ) "
                                                      "values (:pTag, '06:00:00', :pTag, '18:00:00', :pTyp)"));
        // Each case on the 5th of its own month, so element i of the result belongs to case i.
        q.Bind(QStringLiteral("pTag"), SqlStorage::Datum(monat + 4)).Bind(QStringLiteral("pTyp"), fall.typ);
        q.Exec();
        erwartet.push_back(fall.zaehlt);
        monat = FromQDate(ToQDate(monat).addMonths(1));
    }
    const std::vector<int> utk = TEinsatzplan::GetUTKs(D(2023, 1, 1), int(std::size(faelle)));
    // The whole vectors are compared, so their sizes must match as well.
    EXPECT_EQ(utk, erwartet);
    for (size_t i = 0; i < utk.size(); ++i)
        EXPECT_EQ(utk[i], TEinsatzplan::GetUTK(FromQDate(ToQDate(D(2023, 1, 1)).addMonths(int(i))))) << i;
}

TEST_F(EinsatzplanTest, TheLegsOfManyRotationsReadAtOnceAreTheirOwn)
{
    ASSERT_NO_FATAL_FAILURE(ZweiJahre());
    // "UmlRZ days ID ..." of a rotation once its legs are loaded (the rest
    // is worked out again with them).
    const auto legs = [](TUmlObj& uml) {
        const TFlugList* fluege = uml.FlugList();
        QStringList s{QString::number(uml.UmlRZ), QString::number(uml.SchichtList()->Count())};
        for (const TFlugbuchitem* f : *fluege->Items())
            s << f->ID();
        return s.join(QLatin1Char(' ')).toStdString();
    };
    // Two separate lists of the same rotations: those of selbst load their legs through their own
    // FlugList, those of zusammen are filled by gelesen.Lade below.
    const std::unique_ptr<TUmlaufList> selbst = TEinsatzplan::AlleEinsaetzeVonBis(D(2019, 1, 1), D(2021, 1, 1));
    const std::unique_ptr<TUmlaufList> zusammen = TEinsatzplan::AlleEinsaetzeVonBis(D(2019, 1, 1), D(2021, 1, 1));
    ASSERT_EQ(selbst->Count(), zusammen->Count());
    // More than 300 rotations in two years, so every third makes a large batch.
    ASSERT_GT(zusammen->Count(), 300);
    // Every third rotation, as a caller chooses some; the last of them is
    // asked again out of order, and a copy of the first one too.
    std::vector<const TUmlObj*> gewaehlt;
    for (int i = 0; i < zusammen->Count(); i += 3)
        gewaehlt.push_back(zusammen->GetUml(i));
    // The first rotation of this list is a separate object for the same rotation as
    // selbst->GetUml(0).
    const std::unique_ptr<TUmlaufList> nochmal = TEinsatzplan::AlleEinsaetzeVonBis(D(2019, 1, 1), D(2019, 1, 10));
    ASSERT_GT(nochmal->Count(), 0);
    // Appended last, out of the order of the others.
    gewaehlt.push_back(nochmal->GetUml(0));
    TUmlaufFluege gelesen(gewaehlt);
    int mitLegs = 0;
    for (int i = 0; i < zusammen->Count(); i += 3) {
        // Both copies start from UmlRZ 0, so the value compared is the one derived again with the
        // legs.
        zusammen->GetUml(i)->UmlRZ = 0;
        selbst->GetUml(i)->UmlRZ = 0;
        gelesen.Lade(*zusammen->GetUml(i));
        const std::string erwartet = legs(*selbst->GetUml(i));
        EXPECT_EQ(legs(*zusammen->GetUml(i)), erwartet) << i;
        // Counts the chosen rotations that got legs, so an empty load cannot pass as equal.
        mitLegs += zusammen->GetUml(i)->FlugList()->Count() > 0;
    }
    EXPECT_GT(mitLegs, 100);
    nochmal->GetUml(0)->UmlRZ = 0;
    // The extra copy is loaded from the same batch and must match the rotation of selbst it stands
    // for.
    gelesen.Lade(*nochmal->GetUml(0));
    EXPECT_EQ(legs(*nochmal->GetUml(0)), legs(*selbst->GetUml(0)));
}

TEST_F(EinsatzplanTest, DaysOffAreTheDaysOfTheMonthNotTakenByADuty)
{
    // June 2024 has 30 days.
    EXPECT_EQ(TEinsatzplan::GetFreieTage(D(2024, 6, 1)), 30);
    Umlaeufe({
        {"2024-05-28", "06:00:00", "2024-06-02", "18:00:00", 1},   // 01.06., 02.06.: 2
        {"2024-06-09", "22:00:00", "2024-06-12", "21:59:00", 2},   // local 10.06.-12.06.: 3
        {"2024-06-14", "06:00:00", "2024-06-14", "18:00:00", 6},   // OFF: 0
        {"2024-06-15", "06:00:00", "2024-06-15", "18:00:00", 13},  // standby: 1
        {"2024-06-20", "06:00:00", "2024-06-20", "18:00:00", 3},   // simulator: 1
        {"2024-06-29", "06:00:00", "2024-07-01", "18:00:00", 1},   // 29.06., 30.06.: 2
        {"2024-06-30", "22:00:00", "2024-07-01", "21:59:00", 2},   // local 01.07.: read, but 0
        {"2024-05-01", "06:00:00", "2024-07-31", "18:00:00", 2},   // neither starts nor ends in June: not read
    });
    // 2 + 3 + 1 + 1 + 2 = 9 days taken; the OFF, the duty on local 01.07. and the one spanning May
    // to July take none.
    EXPECT_EQ(TEinsatzplan::GetFreieTage(D(2024, 6, 30)), 30 - 9);
}

TEST_F(EinsatzplanTest, AMonthSumCountsTheLegsOfTheMonthAndTheShareOfOneAcrossItsEnd)
{
    // Block time in hours, estimated from the plan where no actual time is entered.
    const TEinsatzplan::TWertFunc blockStunden = [](TFlugbuchitem& f) {
        // Each leg handed to the function is set to estimate, so legs without actual times use
        // their plan.
        EXPECT_TRUE(f.Schaetzen);
        // FlugzeitGeschaetzt is a fraction of a day; times 24 gives hours.
        return f.FlugzeitGeschaetzt() * 24;
    };
    Legs({{"2024-02-29", 1, "LH1", "10:00:00", "12:00:00"},                                  // February
          {"2024-03-10", 1, "LH2", "08:00:00", "10:00:00", 1, "FRA", "MUC", "BC", "08:00:00", "09:30:00"},   // 1.5 h flown
          {"2024-03-31", 1, "LH3", "20:00:00", "02:00:00", 1, "FRA", "JFK"},                  // 6 h, 4 in March
          {"2024-04-01", 1, "LH4", "14:00:00", "15:00:00"},                                   // April
          {"2024-04-30", 1, "LH5", "22:30:00", "23:30:00"},                                   // local 01.05. 00:30
          {"2024-03-15", 1, "OFF", "00:00:00", "23:59:00", 6}});                              // no block time
    // March: LH2 flew 1.5 h by its actual times, and LH3 brings 4 of its 6 h, 20:00 to midnight
    // UTC on 31.03.; LH1, LH4 and the OFF add nothing.
    EXPECT_NEAR(TEinsatzplan::MonatsSumme(D(2024, 3, 1), blockStunden), 1.5 + 4, 1e-9);
    // LH5 leaves on the evening of 30.04. UTC, when it is 1 May locally:
    // its hour lies in April (UTC, as the share is taken) and counts there,
    // not in neither month.
    EXPECT_NEAR(TEinsatzplan::MonatsSumme(D(2024, 4, 1), blockStunden), 2 + 1 + 1, 1e-9);
    // LH5 is not counted in May, where its local departure falls.
    EXPECT_NEAR(TEinsatzplan::MonatsSumme(D(2024, 5, 1), blockStunden), 0, 1e-9);
}

// ---------------------------------------------------------------- deletions

TEST_F(EinsatzplanTest, DeletingAutomaticRowsKeepsTheHandMadeOnes)
{
    Legs({
        {"2024-03-04", 1, "KEEPKZ", "08:00:00", "09:00:00", 1, "FRA", "MUC", "BC"},
        {"2024-03-05", 1, "AUTO1", "08:00:00", "09:00:00", 1},
        {"2024-03-05", 2, "KEEPAB", "10:00:00", "11:00:00", 1, "FRA", "MUC", "", "10:05:00"},
        {"2024-03-05", 3, "KEEPAN", "12:00:00", "13:00:00", 3, "FRA", "MUC", "", "00:00:00", "13:02:00"},
        {"2024-03-06", 1, "KEEPLDG", "08:00:00", "09:00:00", 14, "FRA", "MUC", "", "", "", 1},
        {"2024-03-06", 2, "KEEP9", "10:00:00", "11:00:00", 9},
        {"2024-03-06", 3, "AUTO5", "12:00:00", "13:00:00", 5, "FRA", "MUC", "", "00:00:00", "00:00:00", 0},
        {"2024-03-07", 0, "AUTO6", "00:00:00", "23:59:00", 6, "FRA", "FRA", "BC"},   // OFF, registration or not
        {"2024-03-08", 0, "AUTO2", "00:00:00", "23:59:00", 2},
        {"2024-03-09", 1, "OUTSIDE", "08:00:00", "09:00:00"},
        {"2024-03-03", 1, "BEFORE", "08:00:00", "09:00:00"},
    });
    // From noon on 04.03. to noon on 08.03.: AUTO2 on 08.03. goes, so the end day counts whole. A
    // registration, an off-block, an on-block or a landing keeps a row, and so does type 9 with
    // nothing entered; the type 1 and type 5 rows with nothing entered go, as do the OFF despite
    // its registration and the type 2 row.
    ASSERT_TRUE(TEinsatzplan::LoescheAutoEinsaetzeVonBis(D(2024, 3, 4) + 0.5, D(2024, 3, 8) + 0.5));
    EXPECT_EQ(Rows(QStringLiteral("select Flugnr from flugdat order by Tag, Leg")),
              "BEFORE KEEPKZ KEEPAB KEEPAN KEEPLDG KEEP9 OUTSIDE");
    // Nothing on 04.03. was deleted, so the mark is 05.03., the day of AUTO1.
    EXPECT_EQ(Aktuell().LastModified(), D(2024, 3, 5));   // the first day that lost a row

    // Nothing to delete: nothing changed, nothing noted.
    Aktuell().SetLastModified(0);
    // Only kept rows remain in the range; the call still succeeds.
    ASSERT_TRUE(TEinsatzplan::LoescheAutoEinsaetzeVonBis(D(2024, 3, 4), D(2024, 3, 8)));
    EXPECT_EQ(Aktuell().LastModified(), 0);

    // The month: everything automatic of March.
    ASSERT_TRUE(TEinsatzplan::LoescheAutoEinsaetzeimMonat(D(2024, 3, 20)));
    EXPECT_EQ(Rows(QStringLiteral("select Flugnr from flugdat order by Tag, Leg")), "KEEPKZ KEEPAB KEEPAN KEEPLDG KEEP9");
    // The mark moves to 03.03., the earliest day deleted this time.
    EXPECT_EQ(Aktuell().LastModified(), D(2024, 3, 3));
}

TEST_F(EinsatzplanTest, ARefusedDeletionLeavesTheRangeAsItWasAndIsReported)
{
    Legs({{"2024-03-05", 1, "AUTO1", "08:00:00", "09:00:00"},
          {"2024-03-05", 2, "STUCK", "10:00:00", "11:00:00"},
          {"2024-03-06", 1, "AUTO2", "08:00:00", "09:00:00"}});
    // The trigger makes SQLite abort the delete of STUCK only.
    SqlExec(priv.Connection(), QStringLiteral("CREATE TRIGGER nein BEFORE DELETE ON flugdat WHEN old.Flugnr = 'STUCK' "
                                              "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_FALSE(TEinsatzplan::LoescheAutoEinsaetzeVonBis(D(2024, 3, 1), D(2024, 3, 31)));
    // AUTO1 and AUTO2 stay as well, so the range keeps every row and the call reports false.
    EXPECT_EQ(Rows(QStringLiteral("select Flugnr from flugdat order by Tag, Leg")), "AUTO1 STUCK AUTO2");
    // A refused deletion notes no change.
    EXPECT_EQ(Aktuell().LastModified(), 0);
}

TEST_F(EinsatzplanTest, ARowIsHandMadeByItsTypeAndWhatWasEnteredInIt)
{
    struct Fall {
        const char* name;
        int typ;
        QVariant istAb, istAn, gelandet, kz;
        bool manuell;
    };
    // A null QVariant binds as SQL NULL.
    const QVariant leer;
    // For flights, simulator, ground duty and training, a registration, an off-block, an on-block
    // or a landing makes the row hand-made; 00:00:00, empty text, NULL and 0 count as nothing
    // entered, and -1 as no landing. Type 9 is hand-made with nothing entered, while the day off,
    // leave and standby rows here are not, though each has an entry.
    const Fall faelle[] = {
        {"flight, nothing entered", 1, "00:00:00", "00:00:00", 0, "", false},
        {"flight, NULL everywhere", 1, leer, leer, leer, leer, false},
        {"flight, empty texts", 1, "", "", "", "", false},
        {"flight, registration", 1, leer, leer, 0, "BC", true},
        {"flight, off-block", 1, "08:05:00", leer, 0, "", true},
        {"flight, on-block of an older form", 1, leer, "0.375", 0, "", true},
        {"flight, landing", 1, leer, leer, 1, "", true},
        {"flight, no landing", 1, leer, leer, -1, "", false},
        {"simulator, on-block", 3, leer, "12:00:00", 0, "", true},
        {"ground duty, registration", 5, leer, leer, 0, "X", true},
        {"training, landing", 14, leer, leer, 2, "", true},
        {"other duty, nothing entered", 9, leer, leer, 0, "", true},
        {"day off, registration", 6, leer, leer, 0, "BC", false},
        {"leave, off-block", 2, "08:00:00", leer, 0, "", false},
        {"standby, landing", 13, leer, leer, 1, "", false},
    };
    for (const Fall& fall : faelle) {
        // Each case reads back the one row it wrote.
        SqlExec(priv.Connection(), QStringLiteral("delete from flugdat"));
        TSqlQuery q(priv.Connection(), QStringLiteral("insert into flugdat (Tag, Leg, Typ, IstAb, IstAn, Gelandet, KZ) values "
                                                      "('2024-03-05', 1, :pTyp, :pAb, :pAn, :pGel, :pKZ)"));
        q.Bind(QStringLiteral("pTyp"), fall.typ)
            .Bind(QStringLiteral("pAb"), fall.istAb)
            .Bind(QStringLiteral("pAn"), fall.istAn)
            .Bind(QStringLiteral("pGel"), fall.gelandet)
            .Bind(QStringLiteral("pKZ"), fall.kz);
        q.Exec();
        TSqlQuery r(priv.Connection(), QStringLiteral("select * from flugdat"));
        r.Exec();
        ASSERT_TRUE(r.Next());
        // The rule is applied to the raw record as stored.
        EXPECT_EQ(TEinsatzplan::IsManuelleZeile(r.Record()), fall.manuell) << fall.name;
        // The stored row reads as a leg edited by hand in the same cases.
        EXPECT_EQ(priv.ReadFlug(r)->isManuellBearbeitet(), fall.manuell) << fall.name;
    }
}

TEST_F(EinsatzplanTest, DeletingTheLegsOfAMonthTakesEveryRowOfIt)
{
    Legs({{"2024-02-29", 1, "FEB", "08:00:00", "09:00:00"},
          {"2024-03-01", 1, "MAN", "08:00:00", "09:00:00", 1, "FRA", "MUC", "BC"},
          {"2024-03-15", 0, "OFF", "00:00:00", "23:59:00", 6},
          {"2024-03-31", 1, "OTHER", "08:00:00", "09:00:00", 9},
          {"2024-04-01", 1, "APR", "08:00:00", "09:00:00"}});
    // Any time on 31.03. selects March; every row of it goes, the hand-made MAN, the OFF and the
    // type 9 row included, while 29.02. stays, unlike the day before that a month read brings.
    EXPECT_TRUE(TEinsatzplan::LoescheFluegeimMonat(D(2024, 3, 31) + 0.9));
    EXPECT_EQ(Rows(QStringLiteral("select Flugnr from flugdat order by Tag, Leg")), "FEB APR");
    // The mark is the first day of the month deleted.
    EXPECT_EQ(Aktuell().LastModified(), D(2024, 3, 1));
}

// ---------------------------------------------------------------- night stop

TEST_F(EinsatzplanTest, TheNightStopIsThatOfTheCurrentOrTheNextDutyDay)
{
    // Today is 15.06.2024 (12:00 UTC); home base FRA.
    struct Fall {
        const char* name;
        std::initializer_list<Uml> umlaeufe;
        std::initializer_list<Zeile> legs;
        const char* nightstop;
    };
    // At JFK tonight the duty day 15.06. lies inside the rotation, so the destination of its last
    // leg so far counts. Back home today, the night stop of the next trip, SFO, is taken; a day
    // trip gives LIS from the trip after it. A simulator is no flight rotation, and 06.07. lies
    // more than 20 days ahead, so both give an empty string.
    const Fall faelle[] = {
        {"nothing planned", {}, {}, ""},
        {"out at JFK tonight",
         {{"2024-06-14", "08:00:00", "2024-06-16", "18:00:00", 1}},
         {{"2024-06-14", 1, "LH400", "08:00:00", "16:00:00", 1, "FRA", "JFK"},
          {"2024-06-16", 1, "LH401", "10:00:00", "18:00:00", 1, "JFK", "FRA"}},
         "JFK"},
        {"back home today, the next trip ahead",
         {{"2024-06-14", "08:00:00", "2024-06-15", "18:00:00", 1}, {"2024-06-20", "08:00:00", "2024-06-21", "18:00:00", 1}},
         {{"2024-06-14", 1, "LH400", "08:00:00", "16:00:00", 1, "FRA", "JFK"},
          {"2024-06-15", 1, "LH401", "10:00:00", "18:00:00", 1, "JFK", "FRA"},
          {"2024-06-20", 1, "LH454", "08:00:00", "19:00:00", 1, "FRA", "SFO"},
          {"2024-06-21", 1, "LH455", "08:00:00", "18:00:00", 1, "SFO", "FRA"}},
         "SFO"},
        {"the next trip only",
         {{"2024-06-20", "08:00:00", "2024-06-22", "18:00:00", 1}},
         {{"2024-06-20", 1, "LH422", "08:00:00", "16:00:00", 1, "FRA", "BOS"},
          {"2024-06-22", 1, "LH423", "10:00:00", "18:00:00", 1, "BOS", "FRA"}},
         "BOS"},
        {"a day trip today, then a trip",
         {{"2024-06-15", "06:00:00", "2024-06-15", "10:00:00", 1}, {"2024-06-18", "08:00:00", "2024-06-19", "18:00:00", 1}},
         {{"2024-06-15", 1, "LH100", "06:00:00", "07:00:00", 1, "FRA", "MUC"},
          {"2024-06-15", 2, "LH101", "08:30:00", "09:30:00", 1, "MUC", "FRA"},
          {"2024-06-18", 1, "LH1400", "08:00:00", "11:00:00", 1, "FRA", "LIS"},
          {"2024-06-19", 1, "LH1401", "08:00:00", "11:00:00", 1, "LIS", "FRA"}},
         "LIS"},
        {"only a simulator ahead (no flight rotation)",
         {{"2024-06-18", "08:00:00", "2024-06-18", "12:00:00", 3}},
         {{"2024-06-18", 1, "SIM1", "08:00:00", "12:00:00", 3, "MUC", "MUC"}},
         ""},
        {"a trip more than 20 days ahead",
         {{"2024-07-06", "08:00:00", "2024-07-07", "18:00:00", 1}},
         {{"2024-07-06", 1, "LH400", "08:00:00", "16:00:00", 1, "FRA", "JFK"},
          {"2024-07-07", 1, "LH401", "10:00:00", "18:00:00", 1, "JFK", "FRA"}},
         ""},
    };
    for (const Fall& fall : faelle) {
        // Both tables are emptied, so each case sees only its own rotations and legs.
        SqlExec(priv.Connection(), QStringLiteral("delete from flugdat"));
        SqlExec(priv.Connection(), QStringLiteral("delete from flugbuch"));
        Umlaeufe(fall.umlaeufe);
        Legs(fall.legs);
        // Home base and position are set each case, and the position is checked after the call.
        ProfilStatus().AktHomebase = QStringLiteral("FRA");
        ProfilStatus().AktPosition = QStringLiteral("CPT");
        EXPECT_EQ(priv.NextLayover(), QLatin1String(fall.nightstop)) << fall.name;
        EXPECT_EQ(AktPosition(), QStringLiteral("CPT")) << fall.name;   // the caller's profile stays
    }
    priv.Disconnect();
    // After Disconnect there is no database to read, and the call returns an empty string.
    EXPECT_EQ(priv.NextLayover(), QString());
}

}   // namespace
