// Rotations built from legs: duty days in the order flown, the days after a
// day, the key in Central European time, the days per month, the route, the
// rest after the rotation by company, days and time zones (from the profile
// of the rotation's own day, the caller's left alone), the credits split at
// the month end, the crews over a layover, and the short and long texts.
#include "UmlaufFixture.h"

#include "core/EinsatzTyp.h"
#include "model/UmlDecorator.h"
#include "model/UmlaufList.h"

#include <QVariant>

using namespace umlauftest;

namespace {

using BaseUmlObj = UmlaufTest;

// The days of a rotation as "nr:first departure" in list order.
QStringList Tage(const TBaseUmlObj& uml)
{
    QStringList r;
    for (const TBaseSchicht* s : *uml.SchichtList()->Items())
        r << QStringLiteral("%1:%2").arg(s->nr).arg(s->FirstFlug()->FlugNr());
    return r;
}

TEST_F(BaseUmlObj, AddFlugSortsLegsIntoDaysInTheOrderFlown)
{
    TUmlObj uml;
    EXPECT_EQ(uml.Typ, etKeiner);
    // Ten hours apart on the same local date: two days, the later one second.
    ASSERT_TRUE(uml.AddFlug(Flight("FRA", "MUC", DT(2019, 3, 14, 6, 0), 60, "LH1")));
    ASSERT_TRUE(uml.AddFlug(Flight("MUC", "FRA", DT(2019, 3, 14, 17, 0), 60, "LH2")));
    EXPECT_EQ(Tage(uml), (QStringList{"0:LH1", "1:LH2"}));
    EXPECT_EQ(uml.Typ, etEinsatz);   // the first leg's type

    // Joins the first day (8 whole hours after its end).
    ASSERT_TRUE(uml.AddFlug(Flight("MUC", "HAM", DT(2019, 3, 14, 15, 59), 30, "LH3")));
    EXPECT_EQ(uml.SchichtList()->Count(), 2);
    EXPECT_EQ(uml.GetSchicht(0)->Count(), 2);

    // Dated before both: a new day in front, the others renumbered.
    ASSERT_TRUE(uml.AddFlug(Flight("HAM", "FRA", DT(2019, 3, 13, 8, 0), 60, "LH0")));
    EXPECT_EQ(Tage(uml), (QStringList{"0:LH0", "1:LH1", "2:LH2"}));
    // The leg index keeps the order of adding.
    QStringList reihenfolge;
    for (const TFlugbuchitem* f : *uml.FlugList()->Items())
        reihenfolge << f->FlugNr();
    EXPECT_EQ(reihenfolge, (QStringList{"LH1", "LH2", "LH3", "LH0"}));

    // A leg of type -1 is refused and stays the caller's.
    LegAngaben s;
    s.typ = etKeiner;
    s.start = DT(2019, 3, 14, 7, 30);
    std::unique_ptr<TFlugbuchitem> ohne(Leg(s));
    EXPECT_FALSE(uml.AddFlug(ohne.get()));
    EXPECT_EQ(uml.FlugList()->Count(), 4);
    EXPECT_FALSE(uml.FlugList()->Contains(ohne.get()));
}

TEST_F(BaseUmlObj, NextFindAndIndexedDays)
{
    TUmlObj uml;
    uml.AddFlug(Flight("FRA", "JFK", DT(2024, 1, 10, 10, 0), 520, "LH400"));
    uml.AddFlug(LayoverTag("JFK", D(2024, 1, 11)));
    uml.AddFlug(Flight("JFK", "FRA", DT(2024, 1, 12, 20, 0), 450, "LH401"));
    ASSERT_EQ(uml.SchichtList()->Count(), 3);
    TSchicht* erster = uml.GetSchicht(0);
    TSchicht* lay = uml.GetSchicht(1);
    TSchicht* letzter = uml.GetSchicht(2);
    EXPECT_TRUE(lay->Layover());

    EXPECT_EQ(uml.NextSchicht(erster), lay);
    EXPECT_EQ(uml.NextSchicht(letzter), nullptr);
    EXPECT_EQ(uml.NextAktivSchicht(erster), letzter);   // the layover day is skipped
    EXPECT_EQ(uml.NextAktivSchicht(lay), letzter);
    EXPECT_EQ(uml.NextAktivSchicht(letzter), nullptr);
    EXPECT_EQ(uml.NextSchicht(nullptr), nullptr);

    EXPECT_EQ(uml.FindSchicht(DT(2024, 1, 12, 3, 0)), letzter);   // by local date, time ignored
    EXPECT_EQ(uml.FindSchicht(DT(2024, 1, 9, 12, 0)), nullptr);
    EXPECT_EQ(uml.FirstSchicht(), erster);
    EXPECT_EQ(uml.LastSchicht(), letzter);

    EXPECT_EQ(uml.GetSchicht(3), nullptr);
    EXPECT_THROW(uml.GetSchicht(-1), EModelException);
    EXPECT_EQ(uml.Legs(), 2);   // the layover row is no leg

    // The days of a stored rotation are TSchicht; a plain rotation's are not.
    TBaseUmlObj basis;
    basis.AddFlug(Flight("FRA", "MUC", DT(2024, 1, 10, 10, 0), 60));
    EXPECT_EQ(dynamic_cast<TSchicht*>(basis.GetSchicht(0)), nullptr);
    EXPECT_NE(dynamic_cast<TSchicht*>(uml.GetSchicht(0)), nullptr);

    // A rotation of one day has no next day.
    EXPECT_EQ(basis.NextSchicht(basis.GetSchicht(0)), nullptr);
}

TEST_F(BaseUmlObj, AnEmptyRotationThatIsNotStoredCannotLoad)
{
    TBaseUmlObj uml;
    EXPECT_THROW(uml.FlugList(), EAbstractError);
    EXPECT_THROW(uml.SchichtList(), EAbstractError);
    EXPECT_THROW(uml.Beschreibung(), EAbstractError);
}

TEST_F(BaseUmlObj, KeyIsTheCentralEuropeanStart)
{
    struct Fall {
        TDateTime utc;
        const char* key;
    } faelle[] = {
        {DT(2019, 3, 14, 6, 35), "190314-0735"},    // winter, UTC+1
        {DT(2019, 7, 14, 6, 35), "190714-0835"},    // summer, UTC+2
        {DT(2019, 12, 31, 23, 30), "200101-0030"},  // the local day and year are the next
        {DT(2019, 3, 31, 1, 0), "190331-0300"},     // the first hour of summer time
    };
    for (const Fall& f : faelle) {
        TUmlObj uml;
        uml.Datum()->SetUTCStart(f.utc);
        uml.Datum()->SetUTCEnde(f.utc + 0.5);
        EXPECT_EQ(uml.Key(), QString::fromLatin1(f.key)) << f.key;
        EXPECT_EQ(uml.property("Key").toString(), QString::fromLatin1(f.key));   // bindable by name
    }
}

TEST_F(BaseUmlObj, DutyDaysPerMonthAcrossTheMonthEnd)
{
    struct Fall {
        int typ;
        TDateTime monat;
        int tage;
    } faelle[] = {
        {etEinsatz, D(2019, 4, 15), 1}, {etEinsatz, D(2019, 5, 1), 2},
        {etEinsatz, D(2019, 6, 1), 0},  {etEinsatz, D(2018, 5, 1), 0},
        {etReserve, D(2019, 4, 1), 1},  {etReserve, D(2019, 9, 1), 1},   // standby counts one in any month
        {etOff, D(2019, 5, 1), 0},      {etSonstiges, D(2019, 5, 1), 0},
        {etOrtstag, D(2019, 5, 1), 0},  {etUrlaub, D(2019, 5, 1), 2},
    };
    for (const Fall& f : faelle) {
        TUmlObj uml;
        uml.Typ = f.typ;
        // Local 30.04. 07:00 to 02.05. 20:00 (summer time).
        uml.Datum()->SetUTCStart(DT(2019, 4, 30, 5, 0));
        uml.Datum()->SetUTCEnde(DT(2019, 5, 2, 18, 0));
        EXPECT_EQ(uml.GetEinsatztageMonat(f.monat), f.tage) << "Typ " << f.typ << " " << DateToStr(f.monat).toStdString();
        EXPECT_EQ(uml.Einsatztage(), 3);
    }
    // A trip ending after local midnight counts the local days.
    TUmlObj nacht;
    nacht.Datum()->SetUTCStart(DT(2019, 1, 31, 20, 0));   // local 21:00
    nacht.Datum()->SetUTCEnde(DT(2019, 1, 31, 23, 30));   // local 01.02. 00:30
    EXPECT_EQ(nacht.Einsatztage(), 2);
    EXPECT_EQ(nacht.GetEinsatztageMonat(D(2019, 1, 1)), 1);
    EXPECT_EQ(nacht.GetEinsatztageMonat(D(2019, 2, 1)), 1);
}

TEST_F(BaseUmlObj, RouteText)
{
    struct Fall {
        const char* name;
        std::vector<TFlugbuchitem*> legs;
        const char* text;
        const char* startBase;
    };
    std::vector<Fall> faelle;
    faelle.push_back({"two-day trip",
                      {Flight("FRA", "JFK", DT(2024, 1, 10, 10, 0), 520), Flight("JFK", "FRA", DT(2024, 1, 11, 20, 0), 450)},
                      "FRA-JFK-FRA", "FRA"});
    faelle.push_back({"day trip",
                      {Flight("FRA", "MUC", DT(2024, 1, 10, 6, 0), 60), Flight("MUC", "FRA", DT(2024, 1, 10, 8, 0), 60)},
                      "FRA-FRA", "FRA"});
    faelle.push_back({"with a layover day",
                      {Flight("FRA", "JFK", DT(2024, 1, 10, 10, 0), 520), LayoverTag("JFK", D(2024, 1, 11)),
                       Flight("JFK", "FRA", DT(2024, 1, 12, 20, 0), 450)},
                      "FRA-JFK-JFK-FRA", "FRA"});
    faelle.push_back({"two nightstops",
                      {Flight("FRA", "SVO", DT(2024, 1, 10, 10, 0), 180), Flight("SVO", "DEL", DT(2024, 1, 11, 10, 0), 360),
                       Flight("DEL", "FRA", DT(2024, 1, 12, 10, 0), 480)},
                      "FRA-SVO-DEL-FRA", "FRA"});
    for (Fall& f : faelle) {
        TUmlObj uml;
        for (TFlugbuchitem* leg : f.legs)
            ASSERT_TRUE(uml.AddFlug(leg));
        EXPECT_EQ(uml.Beschreibung(), QString::fromLatin1(f.text)) << f.name;
        EXPECT_EQ(uml.StartBase(), QString::fromLatin1(f.startBase)) << f.name;
    }
}

// The rest after a rotation, Lufthansa and others, by days and time zones.
TEST_F(BaseUmlObj, RestAfterTheRotation)
{
    Eintrag(D(2010, 1, 1), "LH");
    Eintrag(D(2023, 1, 1), "CFG");
    struct Fall {
        const char* name;
        int typ;
        int tage;              // duty days: legs on consecutive days from FRA
        const char* ziel;      // destination of the first leg
        int gespeichert;       // UmlRZ before the calculation
        TDateTime start;
        int rz;
    } faelle[] = {
        {"LH 5 days", etEinsatz, 5, "MUC", 0, DT(2019, 3, 4, 8, 0), 172800},
        {"LH 6 days", etEinsatz, 6, "MUC", 0, DT(2019, 3, 4, 8, 0), 259200},
        {"LH 4 days", etEinsatz, 4, "MUC", 0, DT(2019, 3, 4, 8, 0), 43200},
        {"LH 3 days, 6 hours to New York", etEinsatz, 3, "JFK", 0, DT(2019, 3, 4, 8, 0), 172800},
        {"LH 3 days, 6 hours to Bangkok", etEinsatz, 3, "BKK", 0, DT(2019, 3, 4, 8, 0), 172800},
        {"LH 3 days, 4.5 hours to Delhi", etEinsatz, 3, "DEL", 0, DT(2019, 3, 4, 8, 0), 129600},
        {"LH 3 days, 2 hours to Moscow", etEinsatz, 3, "SVO", 0, DT(2019, 3, 4, 8, 0), 43200},
        {"LH 5 days to Delhi: the days decide", etEinsatz, 5, "DEL", 0, DT(2019, 3, 4, 8, 0), 172800},
        {"LH 6 days to Delhi", etEinsatz, 6, "DEL", 0, DT(2019, 3, 4, 8, 0), 259200},
        {"LH simulator", etSimulator, 1, "FRA", 0, DT(2019, 3, 4, 8, 0), 43200},
        {"LH training", etAusbildung, 1, "FRA", 0, DT(2019, 3, 4, 8, 0), 43200},
        {"stored 2 days", etEinsatz, 3, "MUC", 2, DT(2019, 3, 4, 8, 0), 172800},
        {"stored seconds", etEinsatz, 3, "MUC", 50000, DT(2019, 3, 4, 8, 0), 50000},
        {"stored days, other company", etEinsatz, 1, "MUC", 1, DT(2023, 3, 4, 8, 0), 86400},
        {"Condor", etEinsatz, 5, "MUC", 0, DT(2023, 3, 4, 8, 0), 0},
        {"leave", etUrlaub, 1, "FRA", 0, DT(2019, 3, 4, 8, 0), 0},
        {"leave with a stored value", etUrlaub, 1, "FRA", 2, DT(2019, 3, 4, 8, 0), 0},
        {"official business", etDienstlich, 1, "FRA", 0, DT(2019, 3, 4, 8, 0), 0},
        {"standby", etReserve, 1, "FRA", 0, DT(2019, 3, 4, 8, 0), 0},
    };
    for (const Fall& f : faelle) {
        TUmlObj uml;
        for (int i = 0; i < f.tage; ++i) {
            const bool letzter = i == f.tage - 1;
            const char* von = i == 0 ? "FRA" : f.ziel;
            const char* nach = i == 0 ? f.ziel : (letzter ? "FRA" : f.ziel);
            LegAngaben s;
            s.typ = f.typ;
            s.von = von;
            s.nach = f.tage == 1 ? "FRA" : nach;
            s.start = f.start + i;
            s.minuten = 120;
            ASSERT_TRUE(uml.AddFlug(Leg(s)));
        }
        Abschliessen(uml);
        ASSERT_EQ(uml.Einsatztage(), f.tage) << f.name;
        uml.UmlRZ = f.gespeichert;
        uml.CalcUmlRZ();
        EXPECT_EQ(uml.UmlRZ, f.rz) << f.name;
    }
}

// The values come from the profile of the rotation's day: the caller's
// profile neither decides them nor changes by them, so the order in which
// rotations are read does not matter.
TEST_F(BaseUmlObj, RestFollowsTheProfileOfTheRotationsDayAndLeavesTheCallersAlone)
{
    Eintrag(D(2010, 1, 1), "LH", "FRA");
    Eintrag(D(2022, 1, 1), "CFG", "MUC");
    Eintrag(D(2023, 1, 1), "LH", "JFK");

    auto bau = [](TDateTime start, const char* von, const char* ziel) {
        auto uml = std::make_unique<TUmlObj>();
        uml->AddFlug(Flight(von, ziel, start, 520));
        uml->AddFlug(Flight(ziel, von, start + 1, 450));
        uml->AddFlug(Flight(von, ziel, start + 2, 520));
        Abschliessen(*uml);
        return uml;
    };
    auto lh = bau(DT(2019, 3, 4, 8, 0), "FRA", "BKK");     // LH at FRA: BKK 6 hours
    auto cfg = bau(DT(2022, 3, 4, 8, 0), "MUC", "BKK");    // Condor: no rest
    auto jfk = bau(DT(2023, 3, 4, 8, 0), "JFK", "MUC");    // LH at JFK: MUC 6 hours

    for (int runde = 0; runde < 2; ++runde) {
        SetProfilDatum(D(2022, 6, 1));   // the GUI shows a Condor month
        const TProfilStatus vorher = ProfilStatus();
        std::vector<TUmlObj*> reihe{lh.get(), cfg.get(), jfk.get()};
        if (runde == 1)
            std::reverse(reihe.begin(), reihe.end());
        for (TUmlObj* u : reihe) {
            u->UmlRZ = 0;
            u->CalcUmlRZ();
        }
        EXPECT_EQ(lh->UmlRZ, 172800) << runde;
        EXPECT_EQ(cfg->UmlRZ, 0) << runde;
        EXPECT_EQ(jfk->UmlRZ, 172800) << runde;
        EXPECT_EQ(lh->GetMaxTimezoneDiffWinter(), 6);
        EXPECT_EQ(jfk->GetMaxTimezoneDiffWinter(), 6);   // from the home base JFK of 2023
        EXPECT_EQ(ProfilStatus().AktFirma, vorher.AktFirma);
        EXPECT_EQ(ProfilStatus().AktHomebase, vorher.AktHomebase);
        EXPECT_EQ(ProfilStatus().AktProfil, vorher.AktProfil);
    }
}

TEST_F(BaseUmlObj, MaxTimezoneDiffSkipsUnknownAirportsAndEmptyDestinations)
{
    TUmlObj uml;
    uml.AddFlug(Flight("FRA", "XXX", DT(2024, 1, 10, 10, 0), 60));
    LegAngaben s;
    s.nach = "";
    s.start = DT(2024, 1, 10, 12, 0);
    uml.AddFlug(Leg(s));
    Abschliessen(uml);
    EXPECT_EQ(uml.GetMaxTimezoneDiffWinter(), 0);
    uml.AddFlug(Flight("XXX", "SVO", DT(2024, 1, 10, 14, 0), 60));
    uml.AddFlug(Flight("SVO", "JFK", DT(2024, 1, 10, 16, 0), 60));
    EXPECT_EQ(uml.GetMaxTimezoneDiffWinter(), 6);   // |-5 - (+1)|
    // The winter offsets of the views' year: New York is -5 also when the
    // rotation flies in July.
    TUmlObj sommer;
    sommer.AddFlug(Flight("FRA", "JFK", DT(2024, 7, 10, 10, 0), 520));
    Abschliessen(sommer);
    EXPECT_EQ(sommer.GetMaxTimezoneDiffWinter(), 6);
}

TEST_F(BaseUmlObj, CreditsSplitAtTheMonthOfTheLocalStart)
{
    Eintrag(D(2010, 1, 1), "LH", "FRA", "FO", "B744");
    SetProfilDatum(D(2019, 4, 29));
    TUmlObj uml;
    // 8:40 within April, then 7:30 from 30.04. 20:00 to 01.05. 03:30 UTC:
    // 4 hours in April, 3:30 in May. Long legs: factor 1, hours rounded.
    uml.AddFlug(Flight("FRA", "JFK", DT(2019, 4, 29, 10, 0), 520, "LH400"));
    uml.AddFlug(Flight("JFK", "FRA", DT(2019, 4, 30, 20, 0), 450, "LH401"));
    Abschliessen(uml);
    uml.CalcBZW();
    EXPECT_NEAR(uml.UmlBZW, 8.67 + 4.0, 1e-5);
    EXPECT_NEAR(uml.UmlBZW2, 3.5, 1e-5);
    // The legs were estimated only for the sum (no actual times yet).
    for (const TFlugbuchitem* f : *uml.FlugList()->Items()) {
        EXPECT_FALSE(f->Schaetzen);
        EXPECT_EQ(f->BZW(), 0);
    }

    // A rotation starting on local 01.05. (30.04. 22:30 UTC) counts in May.
    TUmlObj mai;
    mai.AddFlug(Flight("FRA", "JFK", DT(2019, 4, 30, 22, 30), 520, "LH400"));
    Abschliessen(mai);
    mai.CalcBZW();
    // 7:10 of the 8:40 lie in May (UTC), 1:30 in April.
    EXPECT_NEAR(mai.UmlBZW, 8.67 * 430 / 520, 1e-5);
    EXPECT_NEAR(mai.UmlBZW2, 8.67 * 90 / 520, 1e-5);
}

TEST_F(BaseUmlObj, ShortHaulAndCabinProfilesSumTheTableCredits)
{
    Eintrag(D(2010, 1, 1), "LH", "FRA", "FO", "A320");
    SetProfilDatum(D(2019, 3, 4));
    ASSERT_TRUE(IsLHKabineOderKurzstrecke());
    TUmlObj uml;
    TFlugbuchitem* f = Flight("FRA", "MUC", DT(2019, 3, 4, 8, 0), 120, "LH100");
    f->Muster = QStringLiteral("A320");
    f->KZ = QStringLiteral("D-AIBC");
    f->Ist()->SetUTCStart(DT(2019, 3, 4, 8, 0));
    f->Ist()->SetUTCEnde(DT(2019, 3, 4, 10, 0));
    uml.AddFlug(f);
    Abschliessen(uml);
    uml.CalcBZW();
    // BLZ68 1:30, the flight 2:00: credited as 1:50 (110 min), the short-flight
    // curve 1.3 - 110 / 933.33 = 1.182142 on 1.83 hours.
    EXPECT_NEAR(uml.UmlBZW, 2.16331, 1e-5);
    EXPECT_NEAR(uml.UmlBZW, f->BZW68(), 1e-9);
    EXPECT_GT(f->BZW(), uml.UmlBZW + 0.1);
    EXPECT_EQ(uml.UmlBZW2, 0);
}

TEST_F(BaseUmlObj, CrewsStayOverTheLayover)
{
    Eintrag(D(2010, 1, 1), "LH");
    const TDateTime t1 = D(2024, 1, 10);
    const TDateTime t3 = D(2024, 1, 12);
    // MEIER flies both legs, BAUER only the way out, KUHN only back.
    crew->InsertFlugCrew("LH400", "FRA", t1, "CP", "M1", "", "LH401", 1, "");
    crew->InsertFlugCrew("LH400", "FRA", t1, "FO", "B1", "", "", 2, "");
    crew->InsertFlugCrew("LH401", "JFK", t3, "CP", "M1", "LH400", "", 1, "");
    crew->InsertFlugCrew("LH401", "JFK", t3, "FO", "K1", "", "", 2, "");
    crew->PreloadCrewlisten(D(2024, 1, 1), D(2024, 2, 1));

    TUmlObj uml;
    uml.AddFlug(Flight("FRA", "JFK", t1 + 10 / 24.0, 520, "LH400"));
    uml.AddFlug(LayoverTag("JFK", D(2024, 1, 11)));
    uml.AddFlug(Flight("JFK", "FRA", t3 + 20 / 24.0, 450, "LH401"));
    uml.GetAllCrews();

    auto wer = [](const TFlugbuchitem* f) {
        QStringList r;
        for (const TCrew* c : *f->CrewListe()->Items())
            r << QStringLiteral("%1%2%3").arg(c->PkNr, c->Kommt ? QStringLiteral("+") : QString(),
                                              c->geht ? QStringLiteral("-") : QString());
        return r;
    };
    EXPECT_EQ(wer(uml.GetSchicht(0)->FirstFlug()), (QStringList{"M1+", "B1+-"}));
    EXPECT_EQ(wer(uml.GetSchicht(2)->FirstFlug()), (QStringList{"M1-", "K1+-"}));
    EXPECT_EQ(uml.GetSchicht(1)->FirstFlug()->CrewListe()->Count(), 0);
}

TEST_F(BaseUmlObj, CondorDeductsForMoreThanFourLayoverDays)
{
    Eintrag(D(2010, 1, 1), "CFG");
    SetProfilDatum(D(2024, 1, 1));
    for (int layover : {4, 5}) {
        TUmlObj uml;
        uml.AddFlug(Flight("FRA", "JFK", DT(2024, 1, 10, 10, 0), 520));
        for (int i = 1; i <= layover; ++i)
            uml.AddFlug(LayoverTag("JFK", D(2024, 1, 10) + i));
        uml.AddFlug(Flight("JFK", "FRA", DT(2024, 1, 11, 20, 0) + layover, 450));
        EXPECT_EQ(uml.AbzugAnspruch(), layover > 4 ? 2 : 0) << layover;
    }
    ProfilStatus().AktFirma = QStringLiteral("LH");
    TUmlObj lh;
    lh.AddFlug(Flight("FRA", "JFK", DT(2024, 1, 10, 10, 0), 520));
    for (int i = 1; i <= 5; ++i)
        lh.AddFlug(LayoverTag("JFK", D(2024, 1, 10) + i));
    EXPECT_EQ(lh.AbzugAnspruch(), 0);
}

TEST_F(BaseUmlObj, AssignCopiesValuesAndLegs)
{
    TUmlObj quelle;
    quelle.art = 2;
    quelle.UmlNr = QStringLiteral("4711");
    quelle.UmlBZW = 12.5;
    quelle.UmlBZW2 = 1.25;
    quelle.UmlRZ = 172800;
    quelle.AddFlug(Flight("FRA", "JFK", DT(2024, 1, 10, 10, 0), 520, "LH400"));
    quelle.AddFlug(Flight("JFK", "FRA", DT(2024, 1, 11, 20, 0), 450, "LH401"));
    Abschliessen(quelle);

    TUmlObj ziel;
    ziel.Assign(&quelle);
    EXPECT_EQ(ziel.art, 2);
    EXPECT_EQ(ziel.UmlNr, QStringLiteral("4711"));
    EXPECT_EQ(ziel.Typ, etEinsatz);
    EXPECT_EQ(ziel.UmlRZ, 172800);
    EXPECT_EQ(ziel.UmlBZW, 12.5);
    EXPECT_EQ(ziel.UmlBZW2, 1.25);
    EXPECT_ZEIT(ziel.Datum()->UTCStart(), quelle.Datum()->UTCStart());
    EXPECT_ZEIT(ziel.Datum()->UTCEnde(), quelle.Datum()->UTCEnde());
    ASSERT_EQ(ziel.FlugList()->Count(), 2);
    EXPECT_NE(ziel.FlugList()->FirstFlug(), quelle.FlugList()->FirstFlug());   // copies
    EXPECT_EQ(ziel.Beschreibung(), QStringLiteral("FRA-JFK-FRA"));

    // The period is a copy too.
    quelle.Datum()->SetUTCStart(DT(2024, 2, 1, 0, 0));
    EXPECT_ZEIT(ziel.Datum()->UTCStart(), DT(2024, 1, 10, 10, 0));

    // A plain rotation takes the values but has no art.
    TBaseUmlObj basis;
    basis.Assign(&quelle);
    EXPECT_EQ(basis.FlugList()->Count(), 2);
}

TEST_F(BaseUmlObj, ShortAndLongTexts)
{
    struct Fall {
        int typ;
        const char* code;   // nullptr: no leg
        const char* lang;
        const char* kurz;
    } faelle[] = {
        {etEinsatz, "LH400", "Einsatz", "Uml"},
        {etUrlaub, "U", "Urlaub", "U"},
        {etSimulator, "SIM1", "Simulator", "Sim"},
        {etEmergency, "EM", "Emergency", "EM"},
        {etDienstlich, "BUERO1", "Dienstlich", "BUERO1"},
        {etDienstlich, "", "Dienstlich", ""},
        {etDienstlich, nullptr, "Dienstlich", "??"},
        {etOff, "OFF", "OFF", "OFF"},
        {etTeilzeit, "TZ123", "Teilzeit", "TZ12"},
        {etTeilzeit, "", "Teilzeit", "T"},
        {etMedical, "MED", "Medical", "Med"},
        {etSonstiges, "XYZ", "Sonstiges", "XY"},
        {etSonstiges, "", "Sonstiges", "??"},
        {etUnbenannt, "X", "U99", "??"},
        {etKrank, "K", "Krank", "K"},
        {etUnbezUrlaub, "UBUR1", "Unbez. Urlaub", "UBUR"},
        {etUnbezUrlaub, "", "Unbez. Urlaub", "UbU"},
        {etReserve, "SBY", "Stby/Reserve", "SB"},
        {etReserve, nullptr, "Stby/Reserve", "??"},
        {etAusbildung, "AUS", "Ausbildung", "Ausb"},
        {etSonderurlaub, "SOUR12", "SonderUrlaub", "SOUR"},
        {etSonderurlaub, "", "SonderUrlaub", "SoU"},
        {etOrtstag, "O", "Ortstag", "frei"},
        {etKurzarbeit, "KA", "Kurzarbeit", "KAZ"},
        {18, "X", "U99", "??"},
    };
    for (const Fall& f : faelle) {
        TUmlObj uml;
        uml.Typ = f.typ;
        uml.UmlNr = QStringLiteral("U99");
        if (f.code) {
            LegAngaben s;
            s.typ = f.typ;
            s.flugnr = f.code;
            s.start = DT(2024, 1, 10, 8, 0);
            uml.AddFlug(Leg(s));
        } else {
            // A stored rotation without legs in the database.
            uml.Datum()->SetUTCStart(DT(2024, 1, 10, 8, 0));
            uml.Datum()->SetUTCEnde(DT(2024, 1, 10, 9, 0));
        }
        EXPECT_EQ(TUmlDecorator::TextLang(&uml), QString::fromUtf8(f.lang)) << f.typ;
        EXPECT_EQ(TUmlDecorator::TextKurz(&uml), QString::fromUtf8(f.kurz)) << f.typ << " " << (f.code ? f.code : "-");
    }
}

TEST_F(BaseUmlObj, ListSpan)
{
    TUmlaufList liste;
    EXPECT_EQ(liste.ListeStart(), 0);
    EXPECT_EQ(liste.ListeEnde(), 0);
    TUmlObj* a = liste.NewItem();
    a->Datum()->SetUTCStart(DT(2019, 3, 20, 5, 0));
    a->Datum()->SetUTCEnde(DT(2019, 3, 20, 12, 0));
    TUmlObj* b = liste.NewItem();
    b->Datum()->SetUTCStart(DT(2019, 3, 14, 6, 35));
    b->Datum()->SetUTCEnde(DT(2019, 3, 15, 14, 10));
    EXPECT_EQ(b->art, 0);
    EXPECT_EQ(liste.Count(), 2);
    EXPECT_ZEIT(liste.ListeStart(), DT(2019, 3, 14, 7, 35));
    EXPECT_ZEIT(liste.ListeEnde(), DT(2019, 3, 20, 13, 0));
    EXPECT_EQ(liste.GetUml(1), b);
    EXPECT_EQ(liste.GetUml(2), nullptr);
}

}   // namespace
