// Roster-plan queries that hand out rotations: the rotations of a month
// (one begun the day before is there, the next month's are not), the last
// and the next flight rotation around today, the credit of a month with a
// leg across its end, and the night stop walked over a rotation's own duty
// days.
#include "UmlaufFixture.h"

#include "model/Einsatzplan.h"
#include "model/UmlaufList.h"

using namespace umlauftest;

namespace {

class EinsatzplanUmlauf : public UmlaufTest {
protected:
    // Stores the legs and their rotation the way the rebuild does.
    void Umlauf(const char* umlNr, std::initializer_list<TFlugbuchitem*> legs)
    {
        TUmlObj uml;
        for (TFlugbuchitem* f : legs) {
            EXPECT_TRUE(priv->SaveFlug(*f));
            EXPECT_TRUE(uml.AddFlug(f));
        }
        Abschliessen(uml);
        uml.UmlNr = QString::fromLatin1(umlNr);
        EXPECT_TRUE(uml.Speichern()) << umlNr;
    }

    static TFlugbuchitem* Typ(int typ, const char* flugnr, TDateTime start, int minuten)
    {
        LegAngaben s;
        s.typ = typ;
        s.von = "FRA";
        s.nach = "FRA";
        s.flugnr = flugnr;
        s.start = start;
        s.minuten = minuten;
        return Leg(s);
    }

    static std::string Nummern(const TUmlaufList& list)
    {
        QStringList s;
        for (const TUmlObj* u : *list.Items())
            s << u->UmlNr;
        return s.join(QLatin1Char(' ')).toStdString();
    }
};

TEST_F(EinsatzplanUmlauf, TheRotationsOfAMonthIncludeOneBegunTheDayBeforeAndNotTheNextMonth)
{
    Eintrag(D(2010, 1, 1), "LH");
    Umlauf("feb", {Flight("FRA", "MUC", DT(2024, 2, 27, 8, 0), 60), Flight("MUC", "FRA", DT(2024, 2, 27, 10, 0), 60, "LH101", 2)});
    Umlauf("ueber", {Flight("FRA", "JFK", DT(2024, 2, 29, 10, 0), 520, "LH400"),
                     Flight("JFK", "FRA", DT(2024, 3, 1, 20, 0), 450, "LH401")});
    Umlauf("sim", {Typ(etSimulator, "SIM1", DT(2024, 3, 5, 8, 0), 240)});
    Umlauf("urlaub", {GanzerTag(2, D(2024, 3, 10), "U")});
    Umlauf("ausb", {Typ(etAusbildung, "AUSB", DT(2024, 3, 12, 8, 0), 480)});
    Umlauf("ende", {Flight("FRA", "JFK", DT(2024, 3, 31, 20, 0), 520, "LH402"),
                    Flight("JFK", "FRA", DT(2024, 4, 2, 20, 0), 450, "LH403")});
    Umlauf("april", {Flight("FRA", "MUC", DT(2024, 4, 1, 8, 0), 60), Flight("MUC", "FRA", DT(2024, 4, 1, 10, 0), 60, "LH101", 2)});

    const std::unique_ptr<TUmlaufList> maerz = TEinsatzplan::AlleEinsaetzeImMonat(D(2024, 3, 15));
    EXPECT_EQ(Nummern(*maerz), "ueber sim urlaub ausb ende");
    EXPECT_EQ(Nummern(*TEinsatzplan::AlleFlugEinsaetzeImMonat(D(2024, 3, 31) + 0.9)), "ueber sim ausb ende");
    EXPECT_EQ(Nummern(*TEinsatzplan::AlleEinsaetzeVonBis(D(2024, 4, 1), 0)), "ende april");
    EXPECT_EQ(Nummern(*TEinsatzplan::AlleFlugEinsaetzeVonBis(D(2024, 3, 6), D(2024, 3, 31))), "ausb");
    EXPECT_EQ(TEinsatzplan::AlleEinsaetzeImMonat(D(2024, 5, 1))->Count(), 0);

    // Each is a rotation read from its row, its legs loaded on first use.
    const int typen[] = {etEinsatz, etSimulator, etUrlaub, etAusbildung, etEinsatz};
    for (int i = 0; i < maerz->Count(); ++i) {
        EXPECT_EQ(maerz->GetUml(i)->art, 2);
        EXPECT_EQ(maerz->GetUml(i)->Typ, typen[i]);
    }
    const TUmlObj* ueber = maerz->GetUml(0);
    EXPECT_ZEIT(ueber->Datum()->UTCStart(), DT(2024, 2, 29, 10, 0));
    EXPECT_EQ(ueber->SchichtList()->Count(), 2);
    EXPECT_EQ(ueber->Beschreibung(), QStringLiteral("FRA-JFK-FRA"));
    EXPECT_ZEIT(maerz->GetUml(2)->Datum()->LTStart(), D(2024, 3, 10));
    EXPECT_EQ(maerz->GetUml(2)->FlugList()->Count(), 1);
    EXPECT_ZEIT(maerz->ListeStart(), DT(2024, 2, 29, 11, 0));
    EXPECT_ZEIT(maerz->ListeEnde(), DT(2024, 4, 3, 5, 30));   // summer time
}

TEST_F(EinsatzplanUmlauf, TheLastAndTheNextFlightRotationAroundToday)
{
    Eintrag(D(2010, 1, 1), "LH");
    Eintrag(D(2024, 6, 1), "CFG", "MUC");
    Umlauf("mai", {Flight("FRA", "MUC", DT(2024, 5, 20, 8, 0), 60), Flight("MUC", "FRA", DT(2024, 5, 20, 10, 0), 60, "LH101", 2)});
    Umlauf("juni", {Flight("FRA", "JFK", DT(2024, 6, 1, 10, 0), 520), Flight("JFK", "FRA", DT(2024, 6, 2, 20, 0), 450)});
    Umlauf("sim", {Typ(etSimulator, "SIM1", DT(2024, 6, 10, 8, 0), 240)});
    Umlauf("heute", {Flight("FRA", "MUC", DT(2024, 6, 15, 14, 0), 60), Flight("MUC", "FRA", DT(2024, 6, 15, 16, 0), 60, "LH101", 2)});
    Umlauf("spaeter", {Flight("FRA", "SVO", DT(2024, 6, 20, 8, 0), 200), Flight("SVO", "FRA", DT(2024, 6, 21, 8, 0), 200)});

    struct Fall {
        TDateTime jetzt;
        const char* last;   // "" for none
        const char* next;
    };
    const Fall faelle[] = {
        {DT(2024, 6, 15, 12, 0), "juni", "heute"},   // today's rotation is not yet the last one
        {DT(2024, 6, 11, 12, 0), "juni", "heute"},   // the simulator after it is no flight rotation
        {DT(2024, 6, 21, 12, 0), "spaeter", "spaeter"},   // ending today: still ahead as well
        {DT(2024, 6, 22, 12, 0), "spaeter", ""},
        {DT(2024, 7, 21, 12, 0), "spaeter", ""},      // ended within the 31 days
        {DT(2024, 7, 25, 12, 0), "", ""},
        {DT(2024, 5, 1, 12, 0), "", "mai"},
    };
    SetProfilDatum(D(2024, 6, 15));
    for (const Fall& fall : faelle) {
        Clock::SetFixed(fall.jetzt);
        const std::unique_ptr<TUmlObj> last = TEinsatzplan::LastUmlauf();
        const std::unique_ptr<TUmlObj> next = TEinsatzplan::NextUmlauf();
        EXPECT_EQ(last ? last->UmlNr.toStdString() : std::string(), fall.last) << DateTimeToStr(fall.jetzt).toStdString();
        EXPECT_EQ(next ? next->UmlNr.toStdString() : std::string(), fall.next) << DateTimeToStr(fall.jetzt).toStdString();
    }

    Clock::SetFixed(DT(2024, 6, 15, 12, 0));
    const std::unique_ptr<TUmlObj> next = TEinsatzplan::NextUmlauf();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->art, 2);
    EXPECT_EQ(next->parent(), nullptr);
    EXPECT_EQ(next->Legs(), 2);
    EXPECT_EQ(next->Key(), QStringLiteral("240615-1600"));
    // Reading the May and June rotations left the caller's profile alone.
    EXPECT_EQ(AktFirma(), QStringLiteral("CFG"));
    EXPECT_EQ(AktHomebase(), QStringLiteral("MUC"));
}

TEST_F(EinsatzplanUmlauf, TheCreditOfAMonthTakesTheShareOfALegAcrossItsEnd)
{
    // A company whose cockpit credit is the block time in hours and whose
    // deadheads earn nothing.
    Eintrag(D(2019, 1, 1), "CFG", "FRA", "FO", "A320");
    auto mitKZ = [](TFlugbuchitem* f, double istMinuten = 0) {
        f->KZ = QStringLiteral("D-AIBC");
        if (istMinuten > 0) {
            f->Ist()->SetUTCStart(f->Plan()->UTCStart());
            f->Ist()->SetUTCEnde(f->Plan()->UTCStart() + istMinuten / DateTimeConst::MinsPerDay);
        }
        return f;
    };
    TFlugbuchitem* dh = Flight("MUC", "FRA", DT(2019, 3, 12, 10, 0), 60, "LH101");
    dh->DH = true;
    dh->Ist()->SetUTCStart(DT(2019, 3, 12, 10, 0));
    dh->Ist()->SetUTCEnde(DT(2019, 3, 12, 11, 0));
    for (TFlugbuchitem* f : {
             mitKZ(Flight("FRA", "MUC", DT(2019, 2, 28, 10, 0), 120)),        // February: BLZ68 1:30
             mitKZ(Flight("FRA", "MUC", DT(2019, 3, 5, 8, 0), 120)),          // planned: BLZ68 1:30, 1.5
             mitKZ(Flight("FRA", "MUC", DT(2019, 3, 6, 8, 0), 120), 120),     // flown 2:00: 1:50, 1.83
             dh,                                                              // deadhead: 0
             Flight("FRA", "JFK", DT(2019, 3, 31, 20, 0), 480, "LH400"),      // 8.0, half of it in March
             Flight("JFK", "FRA", DT(2019, 4, 2, 18, 0), 420, "LH401"),       // 7.0
         })
        Speichere(f);

    EXPECT_NEAR(TEinsatzplan::GetBZW(D(2019, 2, 10)), 1.5, 1e-9);
    EXPECT_NEAR(TEinsatzplan::GetBZW(D(2019, 3, 10)), 1.5 + 1.83 + 0 + 4.0, 1e-9);
    EXPECT_NEAR(TEinsatzplan::GetBZW(D(2019, 4, 30)), 4.0 + 7.0, 1e-9);
    EXPECT_NEAR(TEinsatzplan::GetBZW(D(2019, 5, 1)), 0, 1e-9);
}

TEST_F(EinsatzplanUmlauf, TheNightStopFollowsTheRotationsOwnDutyDays)
{
    // January: Lufthansa from Frankfurt. The caller looks at June (Condor,
    // Munich): the day of the rotation decides what is home.
    Eintrag(D(2010, 1, 1), "LH", "FRA");
    Eintrag(D(2024, 6, 1), "CFG", "MUC");
    // FRA-JFK 10.01., a day at JFK, JFK-FRA 12.01. 20:00 back 13.01. 03:30 UTC.
    Umlauf("4711", {Flight("FRA", "JFK", DT(2024, 1, 10, 10, 0), 520, "LH400"), LayoverTag("JFK", D(2024, 1, 11)),
                    Flight("JFK", "FRA", DT(2024, 1, 12, 20, 0), 450, "LH401")});
    // A leg of the morning after without a rotation row: on the rotation's
    // last stored day, but after its end, so none of its duty days.
    Speichere(Flight("FRA", "MUC", DT(2024, 1, 13, 10, 0), 60, "LH100"));

    struct Fall {
        TDateTime jetzt;
        const char* nightstop;
    };
    const Fall faelle[] = {
        {DT(2024, 1, 5, 12, 0), "JFK"},    // the first day ahead
        {DT(2024, 1, 10, 12, 0), "JFK"},   // out tonight
        {DT(2024, 1, 11, 12, 0), "JFK"},   // the layover day
        {DT(2024, 1, 12, 12, 0), ""},      // the day home has begun (local date)
        {DT(2024, 1, 13, 12, 0), ""},
        {DT(2024, 2, 1, 12, 0), ""},       // the rotation lies more than 10 days back
    };
    SetProfilDatum(D(2024, 6, 15));
    for (const Fall& fall : faelle) {
        Clock::SetFixed(fall.jetzt);
        EXPECT_EQ(priv->NextLayover(), QString::fromLatin1(fall.nightstop)) << DateTimeToStr(fall.jetzt).toStdString();
        EXPECT_EQ(AktHomebase(), QStringLiteral("MUC"));
        EXPECT_EQ(AktFirma(), QStringLiteral("CFG"));
    }
}

}   // namespace
