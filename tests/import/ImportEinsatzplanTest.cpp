// The roster row helpers and the merge of an imported roster into the
// personal database: what is replaced, what stays, how legs are numbered,
// and that a failing merge leaves the logbook as it was.

#include "import/ImportEinsatzplan.h"

#include "core/EinsatzTyp.h"
#include "tests/model/UmlaufFixture.h"
#include "tests/support/Golden.h"
#include "model/FlugbuchService.h"

using namespace umlauftest;

namespace {

TEST(ImpFlugHelpers, NormalizeFlightNumber)
{
    const std::pair<const char*, const char*> faelle[] = {
        {"LH1", "LH001"}, {"LH12", "LH012"}, {"LH123", "LH123"}, {"LH1234", "LH1234"},
        {"LH1234X", "LH1234"}, {"LH", "LH000"},
    };
    for (const auto& [ein, aus] : faelle)
        EXPECT_EQ(NormalizeFlightNumber(QString::fromLatin1(ein)), QString::fromLatin1(aus)) << ein;
}

TEST(ImpFlugHelpers, ParsePlanTime)
{
    struct Fall {
        const char* text;
        TDateTime tag;
        TDateTime start;
        TDateTime ende;
    };
    const Fall faelle[] = {
        // the whole local day, summer and winter
        {"          ", D(2024, 6, 15), DT(2024, 6, 14, 22, 0), DT(2024, 6, 15, 21, 59)},
        {"          ", D(2024, 1, 15), DT(2024, 1, 14, 23, 0), DT(2024, 1, 15, 22, 59)},
        // the days of the clock change: local 00:00 to local 23:59
        {"          ", D(2023, 10, 29), DT(2023, 10, 28, 22, 0), DT(2023, 10, 29, 22, 59)},
        {"          ", D(2026, 3, 29), DT(2026, 3, 28, 23, 0), DT(2026, 3, 29, 21, 59)},
        {"08:0016:30", D(2024, 1, 15), DT(2024, 1, 15, 8, 0), DT(2024, 1, 15, 16, 30)},
        {"22:0006:00", D(2024, 1, 15), DT(2024, 1, 15, 22, 0), DT(2024, 1, 16, 6, 0)},
        // equal start and end: the end setter rolls the end to the next day
        {"08:0008:00", D(2024, 1, 15), DT(2024, 1, 15, 8, 0), DT(2024, 1, 16, 8, 0)},
    };
    for (const Fall& f : faelle) {
        const auto p = ParsePlanTime(QString::fromLatin1(f.text), f.tag);
        EXPECT_ZEIT(p->UTCStart(), f.start) << f.text;
        EXPECT_ZEIT(p->UTCEnde(), f.ende) << f.text;
    }
    EXPECT_THROW(ParsePlanTime(QStringLiteral("ab:cd16:30"), D(2024, 1, 15)), EQuarnConvertError);
}

TEST(ImpFlugHelpers, PrepareImpFlug)
{
    // A deadhead: the flight number lies between the mark and the "/".
    TImpFlug dh;
    dh.Typ = etEinsatz;
    dh.SchichtDatum = D(2024, 1, 15);
    dh.sdep = QStringLiteral("FRA/EDDF");
    dh.sarr = QStringLiteral("JFK");
    dh.sab = QStringLiteral("08:00");
    dh.san = QStringLiteral("16:30");
    dh.SInfo = QStringLiteral("DH LH400/B744 extra");
    ASSERT_TRUE(PrepareImpFlug(dh, nullptr));
    EXPECT_TRUE(dh.DH);
    EXPECT_EQ(dh.FlugNr(), "LH400");
    EXPECT_EQ(dh.Von, "FRA");
    EXPECT_EQ(dh.Nach, "JFK");
    EXPECT_ZEIT(dh.Plan()->UTCStart(), DT(2024, 1, 15, 8, 0));

    // Standby: accepted with an end time, rejected without.
    TImpFlug sb;
    sb.Typ = etReserve;
    sb.SchichtDatum = D(2024, 1, 15);
    sb.san = QStringLiteral("16:00");
    EXPECT_TRUE(PrepareImpFlug(sb, nullptr));
    TImpFlug sb2;
    sb2.Typ = etReserve;
    sb2.SchichtDatum = D(2024, 1, 15);
    EXPECT_FALSE(PrepareImpFlug(sb2, nullptr));

    // Training: the type after the first blank, the whole text as remark.
    TImpFlug tr;
    tr.Typ = etAusbildung;
    tr.SchichtDatum = D(2024, 1, 15);
    tr.sab = QStringLiteral("08:00");
    tr.san = QStringLiteral("12:00");
    tr.SInfo = QStringLiteral("LOFT A320 Kapitel 2");
    ASSERT_TRUE(PrepareImpFlug(tr, nullptr));
    EXPECT_EQ(tr.Muster, "A320");
    EXPECT_EQ(tr.Bemerkung, "LOFT A320 Kapitel 2");

    // "X" drops the item; an unreadable time rejects it without an exception.
    TImpFlug x;
    x.Typ = etEinsatz;
    x.SchichtDatum = D(2024, 1, 15);
    x.SInfo = QStringLiteral("X");
    EXPECT_FALSE(PrepareImpFlug(x, nullptr));
    TImpFlug kaputt;
    kaputt.Typ = etEinsatz;
    kaputt.SchichtDatum = D(2024, 1, 15);
    kaputt.sab = QStringLiteral("xx:yy");
    EXPECT_FALSE(PrepareImpFlug(kaputt, nullptr));
}

TEST(ImpFlugHelpers, GetCrewsAndFindhotel)
{
    TImpCrewList crews;
    auto block = [&](const char* nr, const char* von, const char* nach, TDateTime start) {
        auto c = std::make_unique<TImpCrew>();
        c->SetFlugNr(QString::fromLatin1(nr));
        c->Von = QString::fromLatin1(von);
        c->Nach = QString::fromLatin1(nach);
        c->Plan()->SetUTCStart(start);
        return crews.Add(QString::fromLatin1(nr), std::move(c));
    };
    TImpCrew* a = block("LH400", "FRA", "JFK", DT(2024, 1, 15, 8, 0));
    TImpCrew* b = block("LH402", "FRA", "MUC", DT(2024, 1, 15, 9, 0));
    block("LH404", "FRA", "MUC", DT(2024, 1, 15, 20, 0));   // later than every flight below

    TFlugbuchitem f;
    f.Typ = etEinsatz;
    f.SetFlugNr(QStringLiteral("LH400"));
    f.Von = QStringLiteral("FRA");
    f.Nach = QStringLiteral("JFK");
    f.Plan()->SetUTCStart(DT(2024, 1, 15, 10, 0));
    EXPECT_EQ(crews.GetCrews(f), a);
    f.Nach = QStringLiteral("EWR");   // another destination: the fallback
    EXPECT_EQ(crews.GetCrews(f), b);
    f.DH = true;                      // a deadhead takes no fallback
    EXPECT_EQ(crews.GetCrews(f), nullptr);

    TImpHotelList hotels;
    hotels.Add(QStringLiteral("JFK1"), std::make_unique<TImpHotel>(TImpHotel{"JFK1", "Hilton", "+1 555"}));
    EXPECT_EQ(hotels.Findhotel(QStringLiteral("jfk1")), "Hilton +1 555");
    EXPECT_EQ(hotels.Findhotel(QStringLiteral("MUC1")), "");
}

class ImportEinsatzplanTest : public UmlaufTest {
protected:
    // An item as the roster importers hand it over.
    static std::unique_ptr<TImpFlug> Item(int typ, const char* nr, const char* von, const char* nach, TDateTime start,
                                          int minuten)
    {
        auto i = std::make_unique<TImpFlug>();
        i->Typ = typ;
        i->SetFlugNr(QString::fromLatin1(nr));
        i->Von = QString::fromLatin1(von);
        i->Nach = QString::fromLatin1(nach);
        i->Plan()->SetUTCStart(start);
        i->Plan()->SetUTCEnde(start + minuten / DateTimeConst::MinsPerDay);
        i->SchichtDatum = DateOf(start);
        return i;
    }
    QStringList Flugdat()
    {
        return Rows(QStringLiteral("select Tag, Leg, Typ, Flugnr, Von, Nach, Ab, An, KZ from flugdat order by Tag, Leg"));
    }
};

TEST_F(ImportEinsatzplanTest, ReplacesAutomaticRowsKeepsHandEditedOnesAndNumbersLegs)
{
    // Stored: an automatic leg and a hand-edited one in the period.
    Speichere(Flight("FRA", "MUC", DT(2024, 7, 2, 6, 0), 60, "LH100", 1));
    Speichere(Flight("FRA", "HAM", DT(2024, 7, 3, 6, 0), 60, "LH200", 1));
    Exec(QStringLiteral("update flugdat set KZ = 'D-AIBC' where Flugnr = 'LH200'"));

    TImportEinsatzplan plan;
    // Out of order, two of them on local 04.07.
    plan.Add(Item(1, "LH301", "MUC", "FRA", DT(2024, 7, 4, 10, 0), 60));
    plan.Add(Item(1, "LH300", "FRA", "MUC", DT(2024, 7, 4, 7, 0), 60));
    plan.Add(Item(1, "LH250", "FRA", "HAM", DT(2024, 7, 3, 8, 0), 60));
    plan.Add(Item(1, "LH150", "FRA", "MUC", DT(2024, 7, 2, 9, 0), 60));
    ASSERT_TRUE(plan.Save());

    EXPECT_EQ(plan.ImpFlights().front()->FlugNr(), "LH150");
    EXPECT_ZEIT(plan.VonBis().UTCStartdatum(), D(2024, 7, 2));
    EXPECT_ZEIT(plan.VonBis().UTCEnddatum(), D(2024, 7, 4));
    EXPECT_EQ(Flugdat(), (QStringList{
                             "2024-07-02|1|1|LH150|FRA|MUC|09:00:00|10:00:00|",
                             "2024-07-03|1|1|LH200|FRA|HAM|06:00:00|07:00:00|D-AIBC",
                             "2024-07-04|1|1|LH300|FRA|MUC|07:00:00|08:00:00|",
                             "2024-07-04|2|1|LH301|MUC|FRA|10:00:00|11:00:00|",
                         }));
    // The rebuild ran: the rotations are there and the changed day is cleared.
    EXPECT_FALSE(Rows(QStringLiteral("select UmlNr from flugbuch")).isEmpty());
    EXPECT_DOUBLE_EQ(Aktuell().LastModified(), 0);
}

TEST_F(ImportEinsatzplanTest, AFlownFlightKeepsItsStoredPlannedTimes)
{
    // Today is 15.06.2024: 14.06. is flown, 16.06. is not.
    Speichere(Flight("FRA", "MUC", DT(2024, 6, 14, 6, 0), 60, "LH100", 1));
    Speichere(Flight("FRA", "MUC", DT(2024, 6, 16, 6, 0), 60, "LH102", 1));

    TImportEinsatzplan plan;
    plan.Add(Item(1, "LH100", "FRA", "MUC", DT(2024, 6, 14, 7, 0), 60));
    plan.Add(Item(1, "LH102", "FRA", "MUC", DT(2024, 6, 16, 7, 0), 60));
    ASSERT_TRUE(plan.Save());
    EXPECT_EQ(Flugdat(), (QStringList{
                             "2024-06-14|1|1|LH100|FRA|MUC|06:00:00|07:00:00|",
                             "2024-06-16|1|1|LH102|FRA|MUC|07:00:00|08:00:00|",
                         }));
}

TEST_F(ImportEinsatzplanTest, AnAbsenceIsNotCorrectedButTheItemAfterItIs)
{
    TImportEinsatzplan plan;
    auto off = Item(6, "OFF", "FRA", "FRA", DT(2024, 7, 1, 22, 0), 1439);
    off->Leg = 0;
    off->SchichtDatum = D(2024, 7, 2);
    plan.Add(std::move(off));
    plan.Add(Item(1, "LH300", "FRA", "MUC", DT(2024, 7, 2, 7, 0), 60));
    ASSERT_TRUE(plan.Save());
    EXPECT_EQ(plan.ImpFlights().at(0)->Leg, 0);
    EXPECT_EQ(plan.ImpFlights().at(1)->Leg, 1);
    EXPECT_EQ(Flugdat(), (QStringList{
                             "2024-07-02|0|6|OFF|FRA|FRA|22:00:00|21:59:00|",
                             "2024-07-02|1|1|LH300|FRA|MUC|07:00:00|08:00:00|",
                         }));
}

// A day off keeps the number the first import gave it when the same roster
// comes again: the number names the day in the roster chart, the detail and
// the expense account, so it must not move with every import.
TEST_F(ImportEinsatzplanTest, AReimportedRosterKeepsTheNumberOfADayOff)
{
    auto roster = [this] {
        TImportEinsatzplan plan;
        auto off = Item(6, "OFF", "FRA", "FRA", DT(2024, 7, 1, 22, 0), 1439);
        off->Leg = 0;
        off->SchichtDatum = D(2024, 7, 2);
        plan.Add(std::move(off));
        // The flights carry the roster's number of their rotation.
        plan.Add(Item(1, "LH300", "FRA", "MUC", DT(2024, 7, 3, 7, 0), 60))->umlnr = QStringLiteral("4711");
        plan.Add(Item(1, "LH301", "MUC", "FRA", DT(2024, 7, 3, 10, 0), 60))->umlnr = QStringLiteral("4711");
        return plan.Save();
    };
    const auto nummern = [this] {
        const QStringList list = Rows(QStringLiteral("select Tag, Leg, UmlNr from flugdat order by Tag, Leg"))
            << Rows(QStringLiteral("select Startdatum, Typ, UmlNr from flugbuch order by Startdatum"));
        return list.join(QLatin1Char('\n'));
    };
    ASSERT_TRUE(roster());
    const QString erst = nummern();
    ASSERT_EQ(erst.count(QLatin1Char('\n')), 4) << qPrintable(erst);
    // The day off has a number of its own, the flights their roster's.
    ASSERT_FALSE(erst.startsWith(QLatin1String("2024-07-02|0|\n"))) << qPrintable(erst);
    ASSERT_TRUE(erst.contains(QLatin1String("2024-07-03|1|4711"))) << qPrintable(erst);

    // Later in the day, in a later run of the program: a number made now
    // would differ from the first one.
    Clock::SetFixed(Clock::Now() + 1.0 / 24);
    ASSERT_TRUE(roster());
    EXPECT_EQ(nummern(), erst);
    // Rebuilt once more from the start, it keeps it as well.
    ASSERT_TRUE(TFlugbuchService::Neuaufbau(true, D(2024, 6, 1)));
    EXPECT_EQ(nummern(), erst);
}

TEST_F(ImportEinsatzplanTest, AnEmptyRosterTouchesNothing)
{
    Speichere(Flight("FRA", "MUC", DT(2024, 7, 2, 6, 0), 60, "LH100", 1));
    const QStringList vorher = Flugdat();
    TImportEinsatzplan plan;
    EXPECT_TRUE(plan.Save());
    EXPECT_EQ(Flugdat(), vorher);
    EXPECT_TRUE(Rows(QStringLiteral("select UmlNr from flugbuch")).isEmpty());
}

class BrechenderPlan : public TImportEinsatzplan {
protected:
    bool Abgleichen(const TImpFlug& item) override
    {
        if (++m_n == 2)
            throw ESqlError(QStringLiteral("disk full"));
        return TImportEinsatzplan::Abgleichen(item);
    }
    int m_n = 0;
};

TEST_F(ImportEinsatzplanTest, AFailureDuringTheMergeLeavesThePeriodAsItWas)
{
    Speichere(Flight("FRA", "MUC", DT(2024, 7, 2, 6, 0), 60, "LH100", 1));
    Speichere(Flight("FRA", "HAM", DT(2024, 7, 3, 6, 0), 60, "LH200", 1));
    const QStringList vorher = Flugdat();

    BrechenderPlan plan;
    plan.Add(Item(1, "LH150", "FRA", "MUC", DT(2024, 7, 2, 9, 0), 60));
    plan.Add(Item(1, "LH250", "FRA", "HAM", DT(2024, 7, 3, 8, 0), 60));
    EXPECT_FALSE(plan.Save());

    EXPECT_EQ(Flugdat(), vorher);
    ASSERT_EQ(folder.Dialogs().Meldungen().size(), 1);
    EXPECT_TRUE(folder.Dialogs().Meldungen().at(0).contains("disk full"));
    EXPECT_EQ(folder.Dialogs().Calls().at(0).Titel, "Import");
}

// A roster across a flown and a planned part of June, merged into a stored
// logbook: the rows of flugdat and the rotations it gives, compared whole
// with the committed result.
TEST_F(ImportEinsatzplanTest, TheRosterMergeGivesItsGoldenRowsAndRotations)
{
    Eintrag(D(2020, 1, 1), "LH", "FRA", "FO", "A320");
    Speichere(Flight("FRA", "MUC", DT(2024, 6, 13, 6, 0), 60, "LH100", 1));   // flown, automatic
    Speichere(Flight("MUC", "FRA", DT(2024, 6, 13, 9, 0), 60, "LH101", 2));   // flown, entered by hand
    Exec(QStringLiteral("update flugdat set IstAb = '09:07:00', IstAn = '10:02:00', Gelandet = 1 where Flugnr = 'LH101'"));
    Speichere(Flight("FRA", "HAM", DT(2024, 6, 18, 6, 0), 60, "LH200", 1));   // planned, replaced
    Speichere(GanzerTag(9, D(2024, 6, 19), "ZZ"));                              // type 9: stays

    TImportEinsatzplan plan;
    plan.Add(Item(1, "LH100", "FRA", "MUC", DT(2024, 6, 13, 6, 20), 60));   // flown: stored times win
    plan.Add(Item(1, "LH101", "MUC", "FRA", DT(2024, 6, 13, 9, 20), 60));
    plan.Add(Item(1, "LH400", "FRA", "JFK", DT(2024, 6, 18, 10, 0), 510));
    plan.Add(Item(1, "LH401", "JFK", "FRA", DT(2024, 6, 20, 20, 0), 450));
    plan.Add(Item(2, "U", "FRA", "FRA", DT(2024, 6, 23, 0, 0), 1439));
    plan.Add(Item(3, "SIM", "FRA", "FRA", DT(2024, 6, 25, 22, 30), 240));
    ASSERT_TRUE(plan.Save());

    ExpectGolden(QStringLiteral("import/golden/dienstplan.txt"),
                 (Rows(QStringLiteral("select Tag, Leg, Typ, Bez, Flugnr, Von, Nach, Ab, An, IstAb, IstAn, Gelandet "
                                      "from flugdat order by Tag, Leg"))
                  << QStringLiteral("flugbuch")
                  << Rows(QStringLiteral("select Startdatum, Startzeit, EndDatum, EndZeit, Typ from flugbuch "
                                         "order by Startdatum, Startzeit")))
                         .join(QLatin1Char('\n'))
                     + QLatin1Char('\n'));
    EXPECT_DOUBLE_EQ(TFlugbuchService::OffenerNeuaufbau(), 0);
}

}   // namespace
