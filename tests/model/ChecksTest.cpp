// The checks behind the notices: due dates around today and across a month
// end, birthdays of nine days, landing recency per type group (the
// third-newest landing, Lufthansa's A330/A340 from the newest, a type taken
// from the register), registrations without type, the duties of the week
// with their mini-HTML and the request deadlines of the next month.
#include "UmlaufFixture.h"

#include "model/BaseFDZRZ.h"
#include "model/Checks.h"
#include "model/Hinweis.h"

#include "core/Einstellungen.h"

using namespace umlauftest;

namespace {

using C = THinweiscategorie;

// The notices of a category in the order the check made them ("titel: detail").
QStringList Notices(C cat, bool mitHint = false)
{
    // Walks the notice list from its last index down to 0, so rows come out in the reverse of the
    // stored order. The expectations below rely on that reversal to read the notices in the order
    // the check created them.
    QStringList result;
    for (int i = HinweisListe().Count() - 1; i >= 0; --i) {
        const THinweis* h = HinweisListe().Items(i);
        // Notices of other categories are skipped. RegistrationsWithoutType depends on this to
        // count its cat_Tailsign notice apart from the cat_Meldung ones.
        if (h->Categorie == cat)
            result << h->Titel() + QStringLiteral(": ") + h->Detail() + (mitHint ? QStringLiteral(" [") + h->Hint + QLatin1Char(']') : QString());
    }
    return result;
}

// Joins the notices into one std::string so a failed EXPECT_EQ prints every notice. An empty list
// gives "", which the due-date table uses for "no notice".
std::string Str(const QStringList& l)
{
    return l.join(QStringLiteral(" | ")).toStdString();
}

// Each test starts with an empty notice list and no due dates. TearDown puts back the settings and
// both static sources, so nothing carries over into the next test.
class Checks : public UmlaufTest {
protected:
    void SetUp() override
    {
        UmlaufTest::SetUp();
        HinweisListe().Clear();
        // Saves a copy of the whole settings object, because tests switch Einstell flags and set
        // Termine. TearDown writes this copy back.
        m_einstellungen = Einstellungen();
        // Clears every due date, so only the dates a test sets can raise a notice.
        Einstellungen().Termine = {};
    }
    void TearDown() override
    {
        Einstellungen() = m_einstellungen;
        // The request and tailsign sources are static and outlive the test. The request lambda in
        // the last test captures a local by reference, so it must be dropped here before another
        // test can call it.
        TChecks::SetRequestQuelle({});
        TChecks::SetTailsignQuelle({});
        HinweisListe().Clear();
        UmlaufTest::TearDown();
    }

    // Saves each leg through priv, adds it to one rotation, closes the rotation and stores it.
    // Each step is expected to succeed, so a failed store shows at the leg that caused it.
    void Umlauf(std::initializer_list<TFlugbuchitem*> legs)
    {
        TUmlObj uml;
        for (TFlugbuchitem* f : legs) {
            EXPECT_TRUE(priv->SaveFlug(*f));
            EXPECT_TRUE(uml.AddFlug(f));
        }
        Abschliessen(uml);
        EXPECT_TRUE(uml.Speichern());
    }

    // Each on a leg number of its own, so that rows of one day do not clash.
    void Landung(const char* muster, TDateTime tag, int anzahl = 1, const char* kz = "")
    {
        // Each leg starts at 0.4 of its day and lasts 60 minutes. The pre-incremented counter
        // gives the first leg number 1, then 2, and so on.
        TFlugbuchitem* f = Flight("FRA", "MUC", tag + 0.4, 60, "LH100", ++m_leg);
        f->Muster = QString::fromLatin1(muster);
        f->KZ = QString::fromLatin1(kz);
        // Gelandet is the number of landings counted on this one row. For example, anzahl 4 stands
        // for four landings on that day.
        f->Gelandet = anzahl;
        Speichere(f);
    }

private:
    TEinstellungen m_einstellungen;
    // The leg counter is per test object, because each TEST_F builds a new fixture.
    int m_leg = 0;
};

// Each row fixes today and one Medical date. Trace for today 15.06.2024: moving 14.07 back a month
// gives 14.06, which is before today, so a notice appears. Moving 15.07 back gives 15.06, which
// equals today, so no notice appears. Dates of 0 or 0.5 carry no day and raise nothing.
TEST_F(Checks, DueDatesRunOutOrRunOutNextMonth)
{
    struct Fall {
        TDateTime heute;
        TDateTime termin;
        const char* text;   // "" for no notice
    };
    const Fall faelle[] = {
        {D(2024, 6, 15), D(2024, 6, 15), " läuft nächsten Monat ab"},
        {D(2024, 6, 15), D(2024, 6, 14), " ist abgelaufen"},
        {D(2024, 6, 15), D(2024, 7, 15), ""},   // a month back is today itself
        {D(2024, 6, 15), D(2024, 7, 14), " läuft nächsten Monat ab"},
        {D(2024, 6, 15), D(2024, 6, 20) + 0.75, " läuft nächsten Monat ab"},   // the time of day does not count
        {D(2024, 6, 15), 0, ""},
        {D(2024, 6, 15), 0.5, ""},
        // 31 May moved back a month is 30 April
        {D(2025, 4, 30), D(2025, 5, 31), ""},
        {D(2025, 5, 1), D(2025, 5, 31), " läuft nächsten Monat ab"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(DateToStr(f.heute).toStdString() + " " + DateTimeToStr(f.termin).toStdString());
        // The clock is fixed at noon of the test day, so only the date part of "today" matters.
        Clock::SetFixed(f.heute + 0.5);
        Einstellungen().Termine.Medical = f.termin;
        TChecks::CheckTermine();
        // The detail begins with a space, which is why the expected text has two spaces after
        // "Medical:".
        EXPECT_EQ(Str(Notices(C::cat_Termine)), *f.text ? std::string("Medical: ") + f.text : std::string());
    }
}

// Six dates go in, but only four notices come out, in a fixed order that differs from the order of
// assignment. EM1 and EM2 share one "Emergency" notice, and LPR is ignored.
TEST_F(Checks, DueDatesInTheirOrderAndOnlyWhenWanted)
{
    auto& t = Einstellungen().Termine;
    t.LC2 = D(2024, 6, 1);
    t.LIC = D(2024, 6, 2);
    t.CRM = D(2024, 7, 1);
    t.EM1 = D(2024, 6, 3);
    t.LPR = D(2024, 6, 1);   // not checked
    t.EM2 = D(2024, 6, 1);
    TChecks::CheckTermine();
    // A second run replaces the category's notices rather than adding to them.
    TChecks::CheckTermine();   // replaces, never doubles
    EXPECT_EQ(Str(Notices(C::cat_Termine)),
              "Lizenz:  ist abgelaufen | Emergency:  ist abgelaufen | CRM:  läuft nächsten Monat ab | Linecheck:  ist abgelaufen");

    // With the setting off, the check also removes the notices it had already made.
    Einstellungen().Einstell.Termine = false;
    TChecks::CheckTermine();
    EXPECT_TRUE(Notices(C::cat_Termine).isEmpty());
}

TEST_F(Checks, BirthdaysFromYesterdayToAWeekAhead)
{
    // Tag holds "MMDD" text and Jahr holds the birth year. Dora's year 1000 yields "(--)" in place
    // of an age. The rows for 13 and 23 June lie just outside the window around today, 15 June.
    Exec(QStringLiteral("insert into geburtstag (Tag, Jahr, Name) values "
                        "('0614', 1970, 'Anna'), ('0615', 1980, 'Bernd'), ('0620', 1990, 'Carla'), "
                        "('0620', 1000, 'Dora'), ('0613', 1970, 'Zu früh'), ('0623', 1970, 'Zu spät')"));
    TChecks::CheckGeburtstag();
    TChecks::CheckGeburtstag();
    const QStringList n = Notices(C::cat_Geburtstag);
    // Two runs still give three notices. Both names for 20 June share one notice.
    ASSERT_EQ(n.size(), 3) << Str(n);
    EXPECT_EQ(n[0], QStringLiteral("Gestern: Anna (54)"));
    EXPECT_EQ(n[1], QStringLiteral("Heute: Bernd (44)"));
    // Days other than yesterday and today are titled with the full date "dd.MM.yyyy".
    EXPECT_TRUE(n[2].startsWith(QStringLiteral("20.06.2024: "))) << n[2].toStdString();
    EXPECT_TRUE(n[2].contains(QStringLiteral("Carla (34)")) && n[2].contains(QStringLiteral("Dora (--)")));

    Einstellungen().Einstell.Geburtstag = false;
    TChecks::CheckGeburtstag();
    EXPECT_TRUE(Notices(C::cat_Geburtstag).isEmpty());
}

// Worked example for the A320 group. The three newest landings are 20.05, 10.05 and 01.05, so the
// third-newest is 01.05, and 01.05 plus 90 days is 30.07. B763's four landings on 05.06 give
// 03.09. E190 gets 45 days: 01.06 plus 45 is 16.07. The hint lists the three landings oldest
// first. B744 has only two landings and gets no notice.
TEST_F(Checks, LandingsPerTypeGroupFromTheThirdNewest)
{
    Eintrag(D(2010, 1, 1), "CFG");
    SetProfilDatum(D(2024, 6, 15));
    Landung("A320", D(2024, 5, 1));
    Landung("A319", D(2024, 5, 20));                  // the same group
    Landung("A321", D(2024, 5, 10));
    Landung("A320", D(2024, 2, 1));                   // more than 121 days back
    Landung("B744", D(2024, 6, 1));
    Landung("B744", D(2024, 6, 2));                   // two landings only
    Landung("B763", D(2024, 6, 5), 4);                // four landings on one day
    Landung("E190", D(2024, 6, 1), 3);
    TChecks::CheckLandungen();
    EXPECT_EQ(Str(Notices(C::cat_Landung, true)),
              "A320: 30.07.2024 [01.05.2024/10.05.2024/20.05.2024] | "
              "B757/767: 03.09.2024 [05.06.2024/05.06.2024/05.06.2024] | "
              "E190: 16.07.2024 [01.06.2024/01.06.2024/01.06.2024]");
}

// A row without a type takes its type from the register through its registration. Its three
// landings on 01.06 are the newest, so 01.06 plus 90 days gives 30.08.
TEST_F(Checks, LandingsCountInARowTypedNowhere)
{
    Eintrag(D(2010, 1, 1), "CFG");
    SetProfilDatum(D(2024, 6, 15));
    Landung("", D(2024, 6, 1), 3, "D-AIBC");   // the register says A320
    Landung("A320", D(2024, 5, 1), 3);
    // The stored type text orders the rows: "" comes first, then "A320" of
    // the same group, so one run; its older landings come too late to count.
    TChecks::CheckLandungen();
    EXPECT_EQ(Str(Notices(C::cat_Landung)), "A320: 30.08.2024");
}

// With the "LH" entry, A330 counts from the newest landing, so one landing on 01.06 is enough, and
// the hint shows empty slots. The second run adds A346 on 03.06, giving 01.09. The "Gesamt" total
// over all types uses the third-newest of 05.06, 03.06 and 01.06, which is 01.06, giving 30.08.
TEST_F(Checks, LandingsOfALufthansaA330CountFromTheNewest)
{
    Eintrag(D(2010, 1, 1), "LH");
    SetProfilDatum(D(2024, 6, 15));
    Landung("A333", D(2024, 6, 1));
    TChecks::CheckLandungen();
    EXPECT_EQ(Str(Notices(C::cat_Landung, true)), "A330: 30.08.2024 [//01.06.2024]");

    Landung("A346", D(2024, 6, 3));
    Landung("A320", D(2024, 6, 5));
    TChecks::CheckLandungen();
    // A320 with one landing gives nothing; the total counts from its third-newest
    EXPECT_EQ(Str(Notices(C::cat_Landung)),
              "A330: 30.08.2024 | A340/346: 01.09.2024 | A346: 01.09.2024 | Gesamt: 30.08.2024");
}

// The "PU" position on the "LH" entry suppresses landing notices entirely, even with three fresh
// landings.
TEST_F(Checks, NoLandingsForLufthansaCabinCrew)
{
    Eintrag(D(2010, 1, 1), "LH", "FRA", "PU");
    SetProfilDatum(D(2024, 6, 15));
    Landung("A320", D(2024, 6, 1), 3);
    TChecks::CheckLandungen();
    EXPECT_TRUE(Notices(C::cat_Landung).isEmpty());
}

// Under "CLH" the window is 45 days: 01.06 plus 45 is 16.07.
TEST_F(Checks, CityLineCountsFortyFiveDays)
{
    Eintrag(D(2010, 1, 1), "CLH");
    SetProfilDatum(D(2024, 6, 15));
    Landung("CRJ9", D(2024, 6, 1), 3);
    TChecks::CheckLandungen();
    EXPECT_EQ(Str(Notices(C::cat_Landung)), "CRJ9: 16.07.2024");
}

// Only an empty type counts as missing. D-NULL, whose type is NULL, is not reported.
TEST_F(Checks, RegistrationsWithoutType)
{
    SqlExec(datacom->Connection(), QStringLiteral("insert into aircraft (Tailsign, Type) values "
                                                  "('D-ABCD', ''), ('D-NULL', NULL), ('D-AIBB', '')"));
    // A notice of another category is planted beforehand. The count at the end shows that the
    // check neither removes it nor adds to cat_Tailsign.
    auto fremd = std::make_unique<THinweis>();
    fremd->Categorie = C::cat_Tailsign;
    THinweis::AddToHinweisList(std::move(fremd));
    TChecks::CheckTailsigns();
    // A second run does not double the two Meldung notices.
    TChecks::CheckTailsigns();
    EXPECT_EQ(Str(Notices(C::cat_Meldung)),
              "Tailsign: D-ABCD ist keinem Muster zugeordnet | Tailsign: D-AIBB ist keinem Muster zugeordnet");
    EXPECT_EQ(Notices(C::cat_Tailsign).size(), 1);
}

TEST_F(Checks, DutiesOfTheWeekWithTheirMiniHtml)
{
    Eintrag(D(2010, 1, 1), "LH");
    // begun yesterday, into today; the first duty day reports at check-in
    TFlugbuchitem* hin = Flight("FRA", "JFK", DT(2024, 6, 14, 10, 0), 520, "LH400");
    hin->SetCheckIn(QStringLiteral("0840"));
    // The "<" and ">" in this flight number must appear as &lt; and &gt; in the mini-HTML.
    TFlugbuchitem* dh = Flight("JFK", "BOS", DT(2024, 6, 15, 14, 0), 60, "LH9<1>");
    dh->DH = true;
    // The leg starting 20:00 with 450 minutes ends at 27:30, which is shown as 03:30 without a
    // day.
    Umlauf({hin, dh, Flight("BOS", "FRA", DT(2024, 6, 15, 20, 0), 450, "LH401", 2)});
    Umlauf({GanzerTag(etUrlaub, D(2024, 6, 17), "U")});
    LegAngaben sim;
    sim.typ = etSimulator;
    sim.flugnr = "SIM1";
    sim.nach = "FRA";
    sim.start = DT(2024, 6, 18, 8, 0);
    sim.minuten = 240;
    Umlauf({Leg(sim)});
    Umlauf({Flight("FRA", "MUC", DT(2024, 6, 16, 5, 0), 60, "LH100")});
    // 22.06 is a week after 15.06 and falls outside the shown range. Only five notices are
    // expected: 14, 15, 16, 17 and 18 June.
    Umlauf({Flight("FRA", "MUC", DT(2024, 6, 22, 5, 0), 60, "LH102")});   // a week ahead: not shown
    TChecks::CheckEinsatz();
    const QStringList n = Notices(C::cat_Einsatz);
    ASSERT_EQ(n.size(), 5) << Str(n);
    // A past day gets its weekday and date as a title, not "Gestern". The ind x values place the
    // flight number, departure, times, arrival and the DH mark at fixed columns, and a br ends
    // each leg.
    EXPECT_EQ(n[0].toStdString(),
              "Fr<ind x=\"20\">14.06.24: <ind x=\"80\">Briefing: 10:40 LT<br>"
              "<ind x=\"80\">LH400<ind x=\"125\">FRA<ind x=\"150\">10:00 18:40<ind x=\"230\"><b>JFK</b><br>");
    EXPECT_EQ(n[1].toStdString(),
              "Heute: <ind x=\"80\">LH9&lt;1&gt;<ind x=\"125\">JFK<ind x=\"150\">14:00 15:00<ind x=\"230\">BOS"
              "<ind x=\"260\">DH<br>"
              "<ind x=\"80\">LH401<ind x=\"125\">BOS<ind x=\"150\">20:00 03:30<ind x=\"230\">FRA<br>");
    EXPECT_TRUE(n[2].startsWith(QStringLiteral("Morgen: <ind x=\"80\">Briefing: ")))
        << n[2].toStdString();
    EXPECT_EQ(n[3].toStdString(), "Mo<ind x=\"20\">17.06.24: <ind x=\"80\">Urlaub<br>");
    EXPECT_EQ(n[4].toStdString(),
              "Di<ind x=\"20\">18.06.24: <ind x=\"80\"><font color=\"#808080\">08:00 12:00</font> Simulator<br>");

    // The report time without check-in is the collective agreement's.
    TUmlObj uml(DT(2024, 6, 16, 0, 0), EncodeTime(5, 0, 0, 0), 2);
    TMTVFDZRZ mtv;
    CalcFDZRZAmTag(&uml, &mtv, static_cast<TLBAFDZRZ*>(nullptr), D(2024, 6, 16));
    EXPECT_TRUE(n[2].contains(QStringLiteral("Briefing: ") + FormatDateTime(QStringLiteral("hh:nn"), mtv.Briefing().LTStart())
                              + QStringLiteral(" LT<br><ind x=\"80\">LH100")))
        << n[2].toStdString();
}

TEST_F(Checks, RequestDeadlinesOfNextMonthEndTheDutyCheck)
{
    TDateTime gefragt = 0;
    // The source receives the month it is asked for. gefragt captures that month, so the test can
    // confirm the month CheckEinsatz asks for.
    TChecks::SetRequestQuelle([&](TDateTime monat) -> std::optional<TRequestTermine> {
        gefragt = monat;
        TRequestTermine t;
        t.ReqMonth = monat;
        t.Streichschlusstext = QStringLiteral("20.06.2024 <12:00>");
        t.Fixpunkt = D(2024, 6, 10);
        t.Requestschluss = D(2024, 6, 5);
        return t;
    });
    TChecks::CheckEinsatz();
    TChecks::CheckEinsatz();
    // On 15.06.2024 the month asked for is the first day of the next month.
    EXPECT_EQ(gefragt, D(2024, 7, 1));
    // The free-text deadline is escaped, and the two dates are formatted as dd.MM.yy. A single
    // notice titled with the month holds all three rows, even after two runs.
    EXPECT_EQ(Str(Notices(C::cat_Request)),
              "Jul 2024: <ind x=\"10\">Streichschluss <ind x=\"130\">20.06.2024 &lt;12:00&gt;<br>"
              "<ind x=\"10\">Fixpunkt <ind x=\"130\">10.06.24<br>"
              "<ind x=\"10\">Requestschluss <ind x=\"130\">05.06.24<br>");

    // A source that finds no deadlines clears the existing request notice instead of leaving it
    // behind.
    TChecks::SetRequestQuelle([](TDateTime) { return std::optional<TRequestTermine>(); });
    TChecks::CheckRequestTermine();
    EXPECT_TRUE(Notices(C::cat_Request).isEmpty());
}

}   // namespace
