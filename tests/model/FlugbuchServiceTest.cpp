// The logbook service: the month read with the keys of its rows, the month
// saved in place of the rows read, an imported roster taken over, a rotation
// of the roster chart deleted, the day from which the rotations wait to be
// rebuilt, and the flight search.
#include "model/FlugbuchService.h"

#include "model/CrewList.h"
#include "model/Rebuild.h"

#include "tests/model/UmlaufFixture.h"
#include "tests/support/Golden.h"

#include <functional>
#include <optional>

using namespace umlauftest;

namespace {

// The logbook holds legs on 31 May, 5 June (two), 20 June and 3 July, plus an OFF day on 8 June.
// LastModified starts at 0.
class FlugbuchServiceTest : public UmlaufTest {
protected:
    void SetUp() override
    {
        UmlaufTest::SetUp();
        Eintrag(D(2020, 1, 1), "LH", "FRA", "FO", "A320");
        Speichere(Flight("FRA", "MUC", DT(2024, 5, 31, 8, 0), 60, "LH090", 1));
        Speichere(Flight("FRA", "MUC", DT(2024, 6, 5, 6, 0), 60, "LH100", 1));
        Speichere(Flight("MUC", "FRA", DT(2024, 6, 5, 9, 0), 60, "LH101", 2));
        Speichere(Flight("FRA", "JFK", DT(2024, 6, 20, 9, 0), 510, "LH400", 1));
        Speichere(Flight("FRA", "MUC", DT(2024, 7, 3, 6, 0), 60, "LH200", 1));
        Speichere(GanzerTag(6, D(2024, 6, 8), "OFF"));
        Aktuell().SetLastModified(0);
    }
    QStringList Flugdat()
    {
        // Rows with Bez 'LAY' are left out of every comparison made with this helper.
        return Rows(QStringLiteral("select Tag, Leg, Typ, Flugnr, Von, Nach, Ab, An, IstAb, IstAn, KZ, Gelandet, "
                                   "Bemerkung from flugdat where Bez <> 'LAY' order by Tag, Leg"));
    }
    // Returns the first leg with that flight number, or nullptr when there is none.
    static TFlugbuchitem* Suche(TFlugList& liste, const char* flugnr)
    {
        for (TFlugbuchitem* f : *liste.Items())
            if (f->FlugNr() == QLatin1String(flugnr))
                return f;
        return nullptr;
    }
    // A trailing newline is added so the text matches the golden files line for line.
    static QString Text(const QStringList& rows) { return rows.join(QLatin1Char('\n')) + QLatin1Char('\n'); }
};

TEST_F(FlugbuchServiceTest, TheMonthCarriesTheKeyOfEachRowAsStored)
{
    // A row of an older stored form: the day with a time, the leg as text.
    Exec(QStringLiteral("update flugdat set Tag = '2024-06-20 00:00:00', Leg = '1' where Flugnr = 'LH400'"));
    // The profile date is moved before the 2020 entry, and the status is copied. The checks at the
    // end show that loading a month does not change the company or type.
    SetProfilDatum(D(2019, 1, 1));
    const TProfilStatus vorher = ProfilStatus();

    // Any day of June loads the month from its first day. The 31 May leg still comes with it,
    // while the 3 July leg does not.
    const TFlugbuchMonat m = TFlugbuchService::LadeMonat(D(2024, 6, 17));

    EXPECT_ZEIT(m.Monat, D(2024, 6, 1));
    ASSERT_EQ(m.Fluege->Count(), 5);
    ASSERT_EQ(m.Zeilen.size(), size_t(5));
    QStringList gelesen;
    for (const TGelesenerFlug& z : m.Zeilen)
        gelesen << z.Flug->FlugNr() + QLatin1Char(' ') + z.Schluessel.Tag.toString() + QLatin1Char('/')
                + z.Schluessel.Leg.toString();
    // Keys are carried exactly as stored, including the old-form day text.
    EXPECT_EQ(gelesen, (QStringList{"LH090 2024-05-31/1", "LH100 2024-06-05/1", "LH101 2024-06-05/2",
                                    "OFF 2024-06-08/0", "LH400 2024-06-20 00:00:00/1"}));
    // Zeilen follows the list's order and points at the same leg objects.
    for (size_t i = 0; i < m.Zeilen.size(); ++i)
        EXPECT_EQ(m.Zeilen.at(i).Flug, m.Fluege->GetFlug(int(i)));
    EXPECT_EQ(ProfilStatus().AktFirma, vorher.AktFirma);
    EXPECT_EQ(ProfilStatus().AktMuster, vorher.AktMuster);

    // Saving the month unchanged deletes the old-form row by its own key:
    // no second row of LH400 beside it.
    auto monat = TFlugbuchService::LadeMonat(D(2024, 6, 17));
    // Schluessel() hands back the keys read. Saving deletes by them, so the old-form row goes
    // before the new one is written.
    ASSERT_TRUE(TFlugbuchService::SpeichereMonat(*monat.Fluege, monat.Schluessel(), D(2024, 6, 1)).Gespeichert);
    EXPECT_EQ(Rows(QStringLiteral("select Tag, Leg from flugdat where Flugnr = 'LH400'")), QStringList{"2024-06-20|1"});
}

TEST_F(FlugbuchServiceTest, SavingTheMonthGivesItsGoldenRowsAndWaitsForTheRebuild)
{
    auto monat = TFlugbuchService::LadeMonat(D(2024, 6, 17));
    // Edits as the grid makes them: actual times and a registration, a leg
    // removed, a new leg between two stored ones, a remark.
    TFlugbuchitem* lh100 = Suche(*monat.Fluege, "LH100");
    lh100->Ist()->SetUTCStart(DT(2024, 6, 5, 6, 12));
    lh100->Ist()->SetUTCEnde(DT(2024, 6, 5, 7, 3));
    lh100->KZ = QStringLiteral("D-AIBC");
    lh100->Gelandet = 1;
    monat.Fluege->Delete(Suche(*monat.Fluege, "LH101"));
    TFlugbuchitem* neu = monat.Fluege->NewItem();
    neu->Typ = 1;
    neu->SetFlugNr(QStringLiteral("LH102"));
    neu->Von = QStringLiteral("MUC");
    neu->Nach = QStringLiteral("FRA");
    neu->Plan()->SetUTCStart(DT(2024, 6, 5, 8, 0));
    neu->Plan()->SetUTCEnde(DT(2024, 6, 5, 9, 0));
    // Leg -1 asks the save to number the leg. Next to LH100 on 5 June it becomes leg 2.
    neu->Leg = -1;
    Suche(*monat.Fluege, "LH400")->Bemerkung = QStringLiteral("Umsteiger");

    const TSchreibErgebnis e = TFlugbuchService::SpeichereMonat(*monat.Fluege, monat.Schluessel(), D(2024, 6, 1));

    EXPECT_TRUE(e.Gespeichert) << qPrintable(e.Fehler);
    // ErsterTag is the earliest day of the rows written, here 31 May.
    EXPECT_ZEIT(e.ErsterTag, D(2024, 5, 31));
    EXPECT_EQ(neu->Leg, 2);
    ExpectGolden(QStringLiteral("model/golden/monat.flugdat.txt"), Text(Flugdat()));
    // Nothing noted in memory; the rebuild waits in the database.
    EXPECT_DOUBLE_EQ(Aktuell().LastModified(), 0);
    // The waiting rebuild day is the month's first day, not ErsterTag.
    EXPECT_ZEIT(TFlugbuchService::OffenerNeuaufbau(), D(2024, 6, 1));
    EXPECT_TRUE(TFlugbuchService::Neuaufbau(true));
    EXPECT_DOUBLE_EQ(TFlugbuchService::OffenerNeuaufbau(), 0);
    // The rebuild clears the waiting day and leaves four rows in flugbuch from 1 June on.
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from flugbuch where Startdatum >= '2024-06-01'")),
              QStringList{"4"});
}

TEST_F(FlugbuchServiceTest, AFailedSaveStoresNothingAndTakesTheNewNumbersBack)
{
    auto monat = TFlugbuchService::LadeMonat(D(2024, 6, 17));
    TFlugbuchitem* neu = monat.Fluege->NewItem();
    neu->Typ = 1;
    neu->SetFlugNr(QStringLiteral("LH102"));
    neu->Plan()->SetUTCStart(DT(2024, 6, 5, 8, 0));
    neu->Plan()->SetUTCEnde(DT(2024, 6, 5, 9, 0));
    neu->Leg = -1;
    const QStringList vorher = Flugdat();
    Exec(QStringLiteral("PRAGMA query_only = 1"));

    const TSchreibErgebnis e = TFlugbuchService::SpeichereMonat(*monat.Fluege, monat.Schluessel(), D(2024, 6, 1));
    Exec(QStringLiteral("PRAGMA query_only = 0"));

    EXPECT_FALSE(e.Gespeichert);
    EXPECT_FALSE(e.Fehler.isEmpty());
    // Numbers given out during the failed save are taken back: the new leg's Leg returns to -1 and
    // its duty day to 0.
    EXPECT_EQ(neu->Leg, -1);
    EXPECT_DOUBLE_EQ(neu->SchichtDatum, 0);
    EXPECT_EQ(Flugdat(), vorher);
    EXPECT_DOUBLE_EQ(TFlugbuchService::OffenerNeuaufbau(), 0);
}

TEST_F(FlugbuchServiceTest, TheTakeOverReplacesAutomaticRowsKeepsHandEditedOnesAndWritesTheCrew)
{
    // LH100 was flown and entered by hand; LH101 and the day off are automatic.
    Exec(QStringLiteral("update flugdat set IstAb = '06:10:00', KZ = 'D-AIBA' where Flugnr = 'LH100'"));
    std::vector<std::unique_ptr<TFlugbuchitem>> legs;
    legs.emplace_back(Flight("FRA", "MUC", DT(2024, 6, 5, 6, 30), 60, "LH100", 1));
    legs.emplace_back(Flight("MUC", "FRA", DT(2024, 6, 5, 9, 30), 60, "LH105", 2));
    legs.emplace_back(Flight("FRA", "MUC", DT(2024, 6, 9, 6, 0), 60, "LH110", 1));
    legs.emplace_back(Flight("FRA", "MUC", DT(2024, 6, 9, 9, 0), 60, "LH111", -1));   // no number: no row

    TDienstplanUebernahme plan;
    // Rows from 5 to 9 June are the ones the roster may replace.
    plan.LoeschenVon = D(2024, 6, 5);
    plan.LoeschenBis = D(2024, 6, 9);
    for (const auto& f : legs)
        plan.Eintraege.push_back({f.get(), false, {}});
    plan.Eintraege.at(1).MitCrew = true;
    plan.Eintraege.at(1).Crew = {{"12345", "Jörg", "Müller", "CP", "", ""}, {"23456", "Eva", "Bauer", "FO", "", ""}};

    const TUebernahmeErgebnis e = TFlugbuchService::UebernimmDienstplan(plan);

    ASSERT_TRUE(e.Gespeichert) << qPrintable(e.Fehler);
    ASSERT_EQ(e.NichtGespeichert.size(), size_t(1));
    EXPECT_EQ(e.NichtGespeichert.at(0), legs.at(3).get());
    EXPECT_ZEIT(e.ErsterTag, D(2024, 6, 5));
    ExpectGolden(QStringLiteral("model/golden/uebernahme.txt"),
                 Text(Flugdat()) + QStringLiteral("flugcrew\n")
                     + Text(Rows(QStringLiteral("select FlugNr, Start, Datum, Position, PkNr, Fkt from flugcrew "
                                                "order by FlugNr, Datum, Position")))
                     + QStringLiteral("crew\n")
                     + Text(Rows(QStringLiteral("select PkNr, Vorname, Name, Fkt from crew order by PkNr"))));
    EXPECT_DOUBLE_EQ(Aktuell().LastModified(), 0);
    EXPECT_ZEIT(TFlugbuchService::OffenerNeuaufbau(), D(2024, 6, 5));

    // A later take-over leaves the earlier day waiting.
    TDienstplanUebernahme spaeter;
    spaeter.LoeschenVon = spaeter.LoeschenBis = D(2024, 7, 3);
    std::unique_ptr<TFlugbuchitem> juli(Flight("FRA", "MUC", DT(2024, 7, 3, 7, 0), 60, "LH200", 1));
    spaeter.Eintraege.push_back({juli.get(), false, {}});
    ASSERT_TRUE(TFlugbuchService::UebernimmDienstplan(spaeter).Gespeichert);
    EXPECT_ZEIT(TFlugbuchService::OffenerNeuaufbau(), D(2024, 6, 5));
}

// The roster's new first leg moves LH100 and LH101 to other rows: what was
// typed into them follows the leg (day, flight number, departure), not the row.
TEST_F(FlugbuchServiceTest, ALegTheRosterStillHoldsKeepsWhatWasTypedIntoItOnItsNewRow)
{
    Exec(QStringLiteral("update flugdat set Bemerkung = 'Catering' where Flugnr = 'LH100'"));
    // Remark parts are separated by char(6).
    Exec(QStringLiteral("update flugdat set Bemerkung = 'BS(NeuF/0/0//C/25/25//E/0/0//M/150/150//)' || char(6) || "
                        "'Hotel(Inn)' || char(6) || 'Zimmer 12' where Flugnr = 'LH101'"));
    Exec(QStringLiteral("update flugdat set Bemerkung = 'Umzug' where Flugnr = 'OFF'"));
    std::vector<std::unique_ptr<TFlugbuchitem>> legs;
    legs.emplace_back(Flight("FRA", "MUC", DT(2024, 6, 5, 4, 0), 60, "LH098", 1));
    legs.emplace_back(Flight("FRA", "MUC", DT(2024, 6, 5, 6, 30), 60, "LH100", 2));
    legs.emplace_back(Flight("MUC", "FRA", DT(2024, 6, 5, 9, 30), 60, "LH101", 3));
    legs.back()->SetCheckIn(QStringLiteral("08:30"));
    legs.emplace_back(GanzerTag(6, D(2024, 6, 8), "OFF"));
    TDienstplanUebernahme plan;
    plan.LoeschenVon = D(2024, 6, 5);
    plan.LoeschenBis = D(2024, 6, 8);
    for (const auto& f : legs)
        plan.Eintraege.push_back({f.get(), false, {}});

    ASSERT_TRUE(TFlugbuchService::UebernimmDienstplan(plan).Gespeichert);

    QStringList zeilen = Rows(QStringLiteral("select Tag, Leg, Flugnr, Ab, Bemerkung from flugdat "
                                             "where Tag between '2024-06-05' and '2024-06-08' order by Tag, Leg"));
    // char(6) is made visible so the expected strings can show it.
    for (QString& z : zeilen)
        z.replace(QChar(6), QStringLiteral("<6>"));
    // LH100 and LH101 move to legs 2 and 3 but keep their remarks. In LH101's remark, the Hotel
    // part gives way to the roster's CheckIn, while the BS part and the free text stay. The new
    // LH098 gets an empty remark.
    EXPECT_EQ(zeilen, (QStringList{"2024-06-05|1|LH098|04:00:00|", "2024-06-05|2|LH100|06:30:00|Catering",
                                   "2024-06-05|3|LH101|09:30:00|BS(NeuF/0/0//C/25/25//E/0/0//M/150/150//)<6>"
                                   "CheckIn(08:30)<6>Zimmer 12",
                                   "2024-06-08|0|OFF|22:00:00|Umzug"}));
}

TEST_F(FlugbuchServiceTest, TheCrewOfALegIsReadAsTheCrewTablesHoldItNow)
{
    std::unique_ptr<TFlugbuchitem> leg(Flight("MUC", "FRA", DT(2024, 6, 5, 9, 0), 60, "LH101", 2));
    TDienstplanUebernahme plan;
    plan.LoeschenVon = plan.LoeschenBis = D(2024, 6, 5);
    plan.Eintraege.push_back({leg.get(), true, {{"12345", "Jörg", "Müller", "CP", "", ""},
                                                {"23456", "Eva", "Bauer", "FO", "", ""}}});
    ASSERT_TRUE(TFlugbuchService::UebernimmDienstplan(plan).Gespeichert);
    // The crew is read back from the tables by the leg alone; the other two arguments are null.
    const std::unique_ptr<TCrewList> crew = TFlugbuchService::CrewListe(nullptr, *leg, nullptr);
    ASSERT_NE(crew, nullptr);
    EXPECT_EQ(crew->Count(), 2);
    EXPECT_TRUE(crew->All().contains(QStringLiteral("MÜLLER"), Qt::CaseInsensitive));
    // A leg without crew rows has an empty list, never none.
    std::unique_ptr<TFlugbuchitem> ohne(Flight("FRA", "MUC", DT(2024, 6, 5, 6, 0), 60, "LH100", 1));
    // CrewListe hands back a list even when the leg has no crew rows.
    EXPECT_EQ(TFlugbuchService::CrewListe(nullptr, *ohne, nullptr)->Count(), 0);
}

TEST_F(FlugbuchServiceTest, AFailingTakeOverLeavesEverythingAsItWas)
{
    const QStringList vorher = Flugdat();
    std::unique_ptr<TFlugbuchitem> a(Flight("FRA", "MUC", DT(2024, 6, 5, 6, 30), 60, "LH100", 1));
    std::unique_ptr<TFlugbuchitem> b(Flight("MUC", "FRA", DT(2024, 6, 5, 9, 30), 60, "LH105", 2));
    TDienstplanUebernahme plan;
    plan.LoeschenVon = D(2024, 6, 1);
    plan.LoeschenBis = D(2024, 6, 30);
    plan.Eintraege = {{a.get(), false, {}}, {b.get(), false, {}}};
    int n = 0;
    // The hook is called once per entry. The second call throws, so the failure comes after the
    // first leg has been matched.
    plan.Abgleich = [&n](const TFlugbuchitem& f) {
        if (++n == 2)
            throw ESqlError(QStringLiteral("disk I/O error"));
        return TFlugbuchService::AbgleichFlug(f);
    };

    const TUebernahmeErgebnis e = TFlugbuchService::UebernimmDienstplan(plan);

    EXPECT_FALSE(e.Gespeichert);
    // The exception's message becomes Fehler, and the first leg's work is undone with the rest.
    EXPECT_EQ(e.Fehler, QStringLiteral("disk I/O error"));
    EXPECT_EQ(Flugdat(), vorher);
    EXPECT_DOUBLE_EQ(TFlugbuchService::OffenerNeuaufbau(), 0);

    // An empty roster does nothing at all.
    EXPECT_TRUE(TFlugbuchService::UebernimmDienstplan(TDienstplanUebernahme{}).Gespeichert);
    EXPECT_EQ(Flugdat(), vorher);
}

TEST_F(FlugbuchServiceTest, ATakeOverCanCompleteCrewNamesFromTheCrewTable)
{
    crew->InsertCrew(QStringLiteral("MEIERHA"), QStringLiteral("HANS"), QStringLiteral("MEIER"), QStringLiteral("CP"),
                     QString(), 0, 0, 0, 0);
    std::unique_ptr<TFlugbuchitem> f(Flight("FRA", "MUC", DT(2024, 6, 12, 6, 0), 60, "LH120", 1));
    TDienstplanUebernahme plan;
    plan.LoeschenVon = plan.LoeschenBis = D(2024, 6, 12);
    // MEIERHA lacks a first name and function, which the crew table supplies. BAUEREV is not in
    // the table and is added to it.
    TDienstplanEintrag e{f.get(), true, {{"MEIERHA", "", "MEIER", "", "FRA", "MUC"}, {"BAUEREV", "EVA", "BAUER", "", "FRA", "MUC"}}};
    e.CrewErgaenzen = true;
    plan.Eintraege.push_back(std::move(e));
    ASSERT_TRUE(TFlugbuchService::UebernimmDienstplan(plan).Gespeichert);
    EXPECT_EQ(Rows(QStringLiteral("select Position, PkNr, Fkt, Von, Nach from flugcrew where FlugNr = 'LH120' "
                                  "order by Position")),
              (QStringList{"0||||", "1|MEIERHA|CP|FRA|MUC", "2|BAUEREV||FRA|MUC"}));
    EXPECT_EQ(Rows(QStringLiteral("select PkNr, Vorname, Name, Fkt from crew order by PkNr")),
              (QStringList{"BAUEREV|EVA|BAUER|", "MEIERHA|HANS|MEIER|CP"}));
}

TEST_F(FlugbuchServiceTest, CrewListsGoToTheDayOfTheStoredLegInOneTransaction)
{
    // LH200 is stored on 03.07.; a list of 02.07. belongs to it.
    std::vector<TCrewlisteEintrag> listen(2);
    listen[0] = {"LH200", "FRA", "MUC", D(2024, 7, 2), "A320", {{"12345", "HANS", "MEIER", "CP", "FRA", "MUC"}}};
    listen[1] = {"LH100", "FRA", "MUC", D(2024, 6, 5), "A321", {{"23456", "EVA", "BAUER", "FO", "", ""}}};
    const TCrewlistenErgebnis e = TFlugbuchService::UebernimmCrewlisten(listen);
    ASSERT_TRUE(e.Gespeichert) << qPrintable(e.Fehler);
    // Tage lists the stored day of each list in input order. The 2 July list of LH200 went to its
    // stored 3 July, and ErsterTag is the earliest of them.
    EXPECT_EQ(e.Tage, (std::vector<TDateTime>{D(2024, 7, 3), D(2024, 6, 5)}));
    EXPECT_ZEIT(e.ErsterTag, D(2024, 6, 5));
    EXPECT_ZEIT(TFlugbuchService::OffenerNeuaufbau(), D(2024, 6, 5));
    const QStringList gespeichert = Rows(QStringLiteral("select FlugNr, Datum, Position, PkNr, Nach from flugcrew "
                                                        "order by Datum, Position"));
    // Position 0 carries the list's type in Nach.
    EXPECT_EQ(gespeichert, (QStringList{"LH100|2024-06-05|0||A321", "LH100|2024-06-05|1|23456|",
                                        "LH200|2024-07-03|0||A320", "LH200|2024-07-03|1|12345|MUC"}));

    // A list the database refuses undoes the whole call.
    Exec(QStringLiteral("create trigger nein before insert on crew when new.PkNr = 'XXX' "
                        "begin select raise(abort, 'verweigert'); end"));
    // XXX is refused by the trigger. LH200's captain is changed to FO in the same call, so the
    // check below shows that the first list's change is undone as well.
    listen[1].Crew.push_back({"XXX", "A", "B", "FB", "", ""});
    listen[0].Crew.at(0).Fkt = QStringLiteral("FO");
    const TCrewlistenErgebnis f = TFlugbuchService::UebernimmCrewlisten(listen);
    EXPECT_FALSE(f.Gespeichert);
    EXPECT_FALSE(f.Fehler.isEmpty());
    EXPECT_EQ(Rows(QStringLiteral("select FlugNr, Datum, Position, PkNr, Nach from flugcrew order by Datum, Position")),
              gespeichert);
    EXPECT_EQ(Rows(QStringLiteral("select Fkt from flugcrew where PkNr = '12345'")), QStringList{"CP"});
}

TEST_F(FlugbuchServiceTest, WholeLegsAreStoredTogetherOrNotAtAll)
{
    const QStringList vorher = Flugdat();
    std::unique_ptr<TFlugbuchitem> neu(Flight("FRA", "MUC", DT(2024, 6, 10, 6, 0), 60, "LH300", 1));
    // This leg replaces the stored LH100 of 5 June, with HAM as the new destination.
    std::unique_ptr<TFlugbuchitem> ersetzt(Flight("FRA", "HAM", DT(2024, 6, 5, 6, 0), 60, "LH100", 1));
    ersetzt->KZ = QStringLiteral("D-AIBC");
    // Leg -1 makes the whole call fail, naming the leg and its day. In a roster take-over the same
    // leg would just be skipped.
    std::unique_ptr<TFlugbuchitem> ohneNummer(Flight("HAM", "FRA", DT(2024, 6, 11, 6, 0), 60, "LH301", -1));

    const TSchreibErgebnis fehler =
        TFlugbuchService::SpeichereFluege({{neu.get(), false, {}}, {ersetzt.get(), false, {}}, {ohneNummer.get(), false, {}}});
    EXPECT_FALSE(fehler.Gespeichert);
    EXPECT_TRUE(fehler.Fehler.startsWith(QStringLiteral("Flug : LH301 am 11.06.2024"))) << qPrintable(fehler.Fehler);
    EXPECT_EQ(Flugdat(), vorher);
    EXPECT_DOUBLE_EQ(TFlugbuchService::OffenerNeuaufbau(), 0);

    TCrewEintrag cp;
    cp.PkNr = QStringLiteral("12345");
    cp.Name = QStringLiteral("MEIER");
    cp.Fkt = QStringLiteral("CP");
    // The aircraft type is written to the position-0 crew row's Nach.
    neu->AC = QStringLiteral("A320");
    const TSchreibErgebnis e = TFlugbuchService::SpeichereFluege({{neu.get(), true, {cp}}, {ersetzt.get(), false, {}}});
    ASSERT_TRUE(e.Gespeichert) << qPrintable(e.Fehler);
    EXPECT_ZEIT(e.ErsterTag, D(2024, 6, 5));
    EXPECT_ZEIT(TFlugbuchService::OffenerNeuaufbau(), D(2024, 6, 5));
    EXPECT_TRUE(Flugdat().contains("2024-06-05|1|1|LH100|FRA|HAM|06:00:00|07:00:00|00:00:00|00:00:00|D-AIBC|0|"));
    EXPECT_TRUE(Flugdat().contains("2024-06-10|1|1|LH300|FRA|MUC|06:00:00|07:00:00|00:00:00|00:00:00||0|"));
    EXPECT_EQ(Rows(QStringLiteral("select Position, PkNr, Nach from flugcrew where FlugNr = 'LH300' order by Position")),
              (QStringList{"0||A320", "1|12345|"}));

    // Every row in day and leg order, with the day it is stored under.
    const std::vector<TFlugbuchZeile> alle = TFlugbuchService::AlleZeilen();
    // AlleZeilen returns one entry for each row in flugdat.
    ASSERT_EQ(alle.size(), size_t(Rows(QStringLiteral("select count(*) from flugdat")).first().toInt()));
    EXPECT_ZEIT(alle.front().Tag, D(2024, 5, 31));
    EXPECT_EQ(alle.front().Flug->FlugNr(), "LH090");
}

TEST_F(FlugbuchServiceTest, ThePrintoutsReadTakesTheChosenTypesUpToTheDayAfterTheRangeEnd)
{
    const std::vector<TFlugbuchZeile> alle = TFlugbuchService::AlleZeilen();
    const auto text = [](const TFlugbuchZeile& z) {
        return QStringLiteral("%1 %2 %3").arg(DateToStr(z.Tag), z.Flug->FlugNr()).arg(z.Flug->Leg);
    };
    // A type stored as text or a fraction is taken as the leg reads it.
    Exec(QStringLiteral("update flugdat set Typ = '3.2' where Flugnr = 'LH100'"));
    // A day stored with a time still belongs to its day.
    Exec(QStringLiteral("update flugdat set Tag = '2024-06-06 00:00:00' where Flugnr = 'LH101'"));
    for (const TDateTime bis : {D(2024, 5, 30), D(2024, 6, 5), D(2024, 12, 31)}) {
        for (const int wahl : {0b111, 0b001, 0b010, 0b100, 0b110, 0b000}) {
            // Bit 0 chooses flights, bit 1 simulator duties and bit 2 every other type.
            const bool fluege = wahl & 1, sim = wahl & 2, andere = wahl & 4;
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(DateToStr(bis)).arg(wahl).toStdString());
            QStringList soll;
            for (const TFlugbuchZeile& z : TFlugbuchService::AlleZeilen()) {
                const int t = z.Flug->Typ;
                // The expectation is built from AlleZeilen: rows up to one day past the range end,
                // of the chosen types. With an end of 5 June, LH101, now stored on 6 June, is
                // still included.
                if (z.Tag <= bis + 1 && (t == etEinsatz ? fluege : t == etSimulator ? sim : andere))
                    soll << text(z);
            }
            QStringList ist;
            for (const TFlugbuchZeile& z : TFlugbuchService::DruckZeilen(bis, fluege, sim, andere))
                ist << text(z);
            EXPECT_EQ(ist, soll);
        }
    }
    // An end of 5 June cuts off the later rows, and with flights alone some rows remain.
    EXPECT_LT(TFlugbuchService::DruckZeilen(D(2024, 6, 5), true, true, true).size(), alle.size());
    EXPECT_FALSE(TFlugbuchService::DruckZeilen(D(2024, 6, 5), true, false, false).empty());
}

TEST_F(FlugbuchServiceTest, CrewListsReplaceTheCrewsOfTheirFlights)
{
    TDateTime datum = D(2024, 6, 6);
    // FindeFlug writes the stored day of the leg it finds back into datum: 6 June in, 5 June out.
    EXPECT_TRUE(TFlugbuchService::FindeFlug(datum, QStringLiteral("LH101"), QStringLiteral("MUC"), QStringLiteral("FRA")));
    EXPECT_ZEIT(datum, D(2024, 6, 5));
    TDateTime keins = D(2024, 6, 6);
    EXPECT_FALSE(TFlugbuchService::FindeFlug(keins, QStringLiteral("LH999"), QStringLiteral("MUC"), QStringLiteral("FRA")));
    EXPECT_EQ(TFlugbuchService::SimOrt(QStringLiteral("SIM1"), D(2024, 6, 6)), "FRA");

    // The fields are flight, station, day, routing text, type, crew and the delete-only flag.
    TCrewlisteFlug flug{QStringLiteral("LH101"), QStringLiteral("MUC"), datum, QStringLiteral("MUC0900-1000FRA"),
                        QStringLiteral("A320"), {}, false};
    TCrewEintrag fo;
    fo.PkNr = QStringLiteral("23456");
    fo.Name = QStringLiteral("Bauer");
    fo.VorName = QStringLiteral("Eva");
    fo.Fkt = QStringLiteral("FO");
    TCrewEintrag ohne;   // no personnel number: not stored
    flug.Crew = {ohne, fo};
    ASSERT_TRUE(TFlugbuchService::SchreibeCrewlisten({flug}).Gespeichert);
    EXPECT_EQ(Rows(QStringLiteral("select Position, PkNr, Fkt, Von, Nach from flugcrew order by Position")),
              (QStringList{"0|||MUC0900-1000FRA|A320", "1|23456|FO||"}));
    EXPECT_EQ(Rows(QStringLiteral("select PkNr, Vorname, Name from crew")), QStringList{"23456|EVA|BAUER"});

    // With NurLoeschen the flight's crew rows are removed and none are written.
    flug.NurLoeschen = true;
    ASSERT_TRUE(TFlugbuchService::SchreibeCrewlisten({flug}).Gespeichert);
    EXPECT_TRUE(Rows(QStringLiteral("select * from flugcrew")).isEmpty());
}

TEST_F(FlugbuchServiceTest, ARebuildClearsOnlyTheWaitingDayItCovers)
{
    struct Fall {
        const char* was;
        TDateTime wartet;      // stored before the rebuild
        TDateTime rebuildAb;   // the rebuild's day (0: everything)
        bool bleibt;
    } faelle[] = {
        {"the same day", D(2024, 6, 5), D(2024, 6, 5), false},
        {"a later waiting day", D(2024, 7, 10), D(2024, 6, 5), false},
        {"an earlier waiting day", D(2024, 4, 10), D(2024, 6, 5), true},
        {"a day of the same month", D(2024, 6, 28), D(2024, 6, 5), false},
        // Its own rebuild would begin on 01.04., before this one's 01.05.
        {"a day of the month before", D(2024, 5, 20), D(2024, 6, 5), true},
        {"everything", D(2024, 1, 3), 0, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        // Each case starts with exactly one waiting day, written as an ISO date under
        // Flugbuch/NeuaufbauAb.
        Exec(QStringLiteral("delete from uparam"));
        Exec(QStringLiteral("insert into uparam (cat, subcat, value) values ('Flugbuch', 'NeuaufbauAb', '%1')")
                 .arg(ToQDate(f.wartet).toString(Qt::ISODate)));
        ASSERT_TRUE(RebuildEinsaetze(true, f.rebuildAb));
        // A waiting day is cleared when its own rebuild would begin no earlier than this one's. 28
        // June begins on 1 May like 5 June and is cleared; 20 May begins on 1 April and stays.
        EXPECT_DOUBLE_EQ(TFlugbuchService::OffenerNeuaufbau(), f.bleibt ? f.wartet : 0);
    }
}

TEST_F(FlugbuchServiceTest, TheSearchIgnoresLetterCaseAlsoOfUmlauts)
{
    TDienstplanUebernahme plan;
    plan.LoeschenVon = plan.LoeschenBis = D(2024, 6, 5);
    std::unique_ptr<TFlugbuchitem> a(Flight("FRA", "MUC", DT(2024, 6, 5, 6, 0), 60, "LH100", 1));
    std::unique_ptr<TFlugbuchitem> b(Flight("MUC", "FRA", DT(2024, 6, 5, 9, 0), 60, "LH101", 2));
    plan.Eintraege = {{a.get(), true, {{"12345", "Jörg", "Müller", "CP", "", ""}}},
                      {b.get(), true, {{"23456", "Eva", "Mahler", "FO", "", ""}}}};
    ASSERT_TRUE(TFlugbuchService::UebernimmDienstplan(plan).Gespeichert);
    Exec(QStringLiteral("update flugdat set Bemerkung = 'Übergabe an Crew' where Flugnr = 'LH101'"));

    struct Fall {
        const char* crew;
        const char* bemerkung;
        QStringList gefunden;
    } faelle[] = {
        {"MÜL", "", {"LH100 JÖRG MÜLLER"}},
        {"müller", "", {"LH100 JÖRG MÜLLER"}},
        {"jÖr", "", {"LH100 JÖRG MÜLLER"}},
        {"M_L", "", {}},   // "_" is not a wildcard once the row is compared
        {"mahler", "", {"LH101 EVA MAHLER"}},
        {"", "übergabe", {"LH101 "}},
        {"", "ÜBERGABE", {"LH101 "}},
        {"", "uebergabe", {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.crew) + "/" + f.bemerkung);
        TFlugSuche s;
        s.CrewName = QString::fromUtf8(f.crew);
        s.Bemerkung = QString::fromUtf8(f.bemerkung);
        // Crew searches set no departure. Remark-only searches also filter on departure MUC.
        s.Von = f.crew[0] ? QString() : QStringLiteral("MUC");
        QStringList gefunden;
        for (const TSuchTreffer& t : TFlugbuchService::SucheFluege(s))
            gefunden << t.Flug->FlugNr() + QLatin1Char(' ') + t.CRName;
        EXPECT_EQ(gefunden.join(", ").toStdString(), f.gefunden.join(", ").toStdString());
    }
}

}   // namespace

namespace {

TEST_F(FlugbuchServiceTest, TheCrewOfALegIsReplacedInOneTransactionAndWaitsForTheRebuild)
{
    auto monat = TFlugbuchService::LadeMonat(D(2024, 6, 17));
    const TFlugbuchitem* lh400 = Suche(*monat.Fluege, "LH400");
    ASSERT_NE(lh400, nullptr);
    // The last two fields reach flugcrew as Nach and Platz; see the first member's row below.
    std::vector<TCrewEintrag> crew{{"C1", "HANS", "MEIER", "CP", "", "LH401", "1A"}, {"C2", "JAN", "BAUER", "FO", "", "", ""}};
    const auto crewZeilen = [this] {
        return Rows(QStringLiteral("select Position, PkNr, Fkt, Nach, Platz from flugcrew where FlugNr = 'LH400' order by Position"));
    };

    // The type goes to the position-0 row. Members follow from position 1.
    const TSchreibErgebnis e = TFlugbuchService::SpeichereCrew(*lh400, QStringLiteral("A343"), crew);
    ASSERT_TRUE(e.Gespeichert) << qPrintable(e.Fehler);
    EXPECT_ZEIT(e.ErsterTag, D(2024, 6, 20));
    EXPECT_ZEIT(TFlugbuchService::OffenerNeuaufbau(), D(2024, 6, 20));
    EXPECT_EQ(crewZeilen(), (QStringList{"0|||A343|", "1|C1|CP|LH401|1A", "2|C2|FO||"}));
    EXPECT_EQ(Rows(QStringLiteral("select Name from crew where PkNr = 'C1'")), QStringList{"MEIER"});
    // The rebuild clears the waiting day, so the 0 checked at the end shows that the failed write
    // set none.
    ASSERT_TRUE(TFlugbuchService::Neuaufbau(true));

    // The second member refused: the first one's rows and the day stay as they were.
    Exec(QStringLiteral("create trigger sperre before insert on flugcrew when new.PkNr = 'C3' "
                        "begin select raise(abort, 'gesperrt'); end"));
    crew.at(1).PkNr = QStringLiteral("C3");
    const TSchreibErgebnis f = TFlugbuchService::SpeichereCrew(*lh400, QStringLiteral("B744"), crew);
    EXPECT_FALSE(f.Gespeichert);
    EXPECT_TRUE(f.Fehler.contains(QStringLiteral("gesperrt")));
    // C1's row from the failed call is undone too, and the type stays A343.
    EXPECT_EQ(crewZeilen(), (QStringList{"0|||A343|", "1|C1|CP|LH401|1A", "2|C2|FO||"}));
    EXPECT_EQ(TFlugbuchService::OffenerNeuaufbau(), 0);
}

TEST_F(FlugbuchServiceTest, TheChartsRotationIsDeletedWithItsLegsAndWaitsForTheRebuild)
{
    // A full rebuild first fills the rotations the chart loads.
    ASSERT_TRUE(RebuildEinsaetze(true, 0));
    const std::unique_ptr<TUmlaufList> juni = TFlugbuchService::LadeEinsaetze(D(2024, 6, 1), D(2024, 7, 1));
    QStringList keys;
    TUmlObj* umlauf = nullptr;
    for (int i = 0; i < juni->Count(); ++i) {
        keys << juni->GetUml(i)->Key();
        if (juni->GetUml(i)->Typ == etEinsatz && DateOf(juni->GetUml(i)->Datum()->UTCStart()) == D(2024, 6, 5))
            umlauf = juni->GetUml(i);
    }
    EXPECT_EQ(keys, (QStringList{"240605-0800", "240608-0000", "240620-1100"}));
    ASSERT_NE(umlauf, nullptr);

    // Deleting the rotation removes its legs LH100 and LH101 from flugdat.
    const TSchreibErgebnis e = TFlugbuchService::LoescheEinsatz(*umlauf);
    ASSERT_TRUE(e.Gespeichert) << e.Fehler.toStdString();
    EXPECT_DOUBLE_EQ(e.ErsterTag, D(2024, 6, 5));
    EXPECT_DOUBLE_EQ(TFlugbuchService::OffenerNeuaufbau(), D(2024, 6, 5));
    EXPECT_FALSE(Flugdat().join(QLatin1Char('\n')).contains(QLatin1String("LH100")));
    EXPECT_FALSE(Flugdat().join(QLatin1Char('\n')).contains(QLatin1String("LH101")));
    // A rebuild from ErsterTag clears the waiting day, and two rotations remain in June.
    ASSERT_TRUE(TFlugbuchService::Neuaufbau(true, e.ErsterTag));
    EXPECT_DOUBLE_EQ(TFlugbuchService::OffenerNeuaufbau(), 0);
    EXPECT_EQ(TFlugbuchService::LadeEinsaetze(D(2024, 6, 1), D(2024, 7, 1))->Count(), 2);
}

// A rotation shown (on the detail tab) is found again after the rotations
// were rebuilt from a changed logbook, or not at all when the logbook holds
// it no more.
TEST_F(FlugbuchServiceTest, ARotationShownIsFoundAgainInTheLogbookNowInPlace)
{
    const struct {
        const char* fall;
        // With "4711" every leg carries the roster's rotation number. With "" the rebuild assigns
        // one.
        const char* umlnr;   // of the legs; "" lets the rebuild number the rotation
        std::function<void()> aenderung;
        QString key;         // of the rotation found; empty: none
        int legs;
    } faelle[] = {
        {"legs added at its end", "",
         [this] {
             Speichere(Flight("FRA", "MUC", DT(2024, 6, 5, 14, 0), 60, "LH104", 5));
             Speichere(Flight("MUC", "FRA", DT(2024, 6, 5, 16, 0), 60, "LH105", 6));
         },
         "240605-0800", 6},
        {"its first legs gone, a number of the roster", "4711",
         [this] { Exec(QStringLiteral("delete from flugdat where Flugnr in ('LH100', 'LH101')")); }, "240605-1200", 2},
        {"its first legs gone, a number of the rebuild", "",
         [this] { Exec(QStringLiteral("delete from flugdat where Flugnr in ('LH100', 'LH101')")); }, "240605-1200", 2},
        {"every leg gone", "4711", [this] { Exec(QStringLiteral("delete from flugdat where Tag = '2024-06-05'")); }, "", 0},
        {"a simulator duty at its start instead", "",
         [this] {
             Exec(QStringLiteral("delete from flugdat where Tag = '2024-06-05'"));
             LegAngaben sim;
             sim.typ = etSimulator;
             sim.start = DT(2024, 6, 5, 6, 0);
             sim.minuten = 240;
             sim.flugnr = "SIM";
             Speichere(Leg(sim));
         },
         "", 0},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        // Each case starts from an empty 5 June and empty rotations, so earlier cases leave
        // nothing behind.
        Exec(QStringLiteral("delete from flugdat where Tag = '2024-06-05'"));
        Exec(QStringLiteral("delete from flugbuch"));
        // Two round trips FRA-MUC-FRA of one duty day.
        int leg = 0;
        for (const char* nr : {"LH100", "LH101", "LH102", "LH103"}) {
            const bool hin = leg % 2 == 0;
            // Legs start at 06:00, 08:00, 10:00 and 12:00 and alternate FRA to MUC and back.
            TFlugbuchitem* bein = Flight(hin ? "FRA" : "MUC", hin ? "MUC" : "FRA", DT(2024, 6, 5, 6 + 2 * leg, 0), 60, nr, leg + 1);
            bein->umlnr = QString::fromLatin1(f.umlnr);
            Speichere(bein);
            ++leg;
        }
        ASSERT_TRUE(TFlugbuchService::Neuaufbau(true, D(2024, 1, 1)));
        std::optional<TEinsatzKennung> kennung;
        {
            const auto juni = TFlugbuchService::LadeEinsaetze(D(2024, 6, 1), D(2024, 7, 1));
            for (int i = 0; i < juni->Count(); ++i)
                if (juni->GetUml(i)->Key() == QLatin1String("240605-0800"))
                    kennung = TFlugbuchService::Kennung(*juni->GetUml(i));
        }
        ASSERT_TRUE(kennung);
        // Shown as the logbook holds it now: the same rotation.
        const auto gleich = TFlugbuchService::FindeEinsatz(*kennung);
        ASSERT_NE(gleich, nullptr);
        EXPECT_EQ(gleich->Key().toStdString(), "240605-0800");

        f.aenderung();
        ASSERT_TRUE(TFlugbuchService::Neuaufbau(true, D(2024, 1, 1)));
        const auto gefunden = TFlugbuchService::FindeEinsatz(*kennung);
        // When the first legs are gone, the same rotation is found under the key of its first
        // remaining leg. With no flight legs left, nothing is found.
        EXPECT_EQ(gefunden ? gefunden->Key().toStdString() : std::string(), f.key.toStdString());
        EXPECT_EQ(gefunden ? gefunden->Legs() : 0, f.legs);
        if (gefunden)
            EXPECT_EQ(gefunden->art, 2);
    }
    // With the database disconnected, FindeEinsatz returns nullptr.
    priv->Disconnect();
    EXPECT_EQ(TFlugbuchService::FindeEinsatz(TEinsatzKennung{D(2024, 6, 5), EncodeTime(6, 0, 0, 0), etEinsatz}), nullptr)
        << "no logbook open";
}

class FlugbuchServiceEreignisTest : public UmlaufTest { };

TEST_F(FlugbuchServiceEreignisTest, EventsAreWrittenAndDeletedByKeyInOneTransaction)
{
    LegAngaben sim;
    sim.typ = etSimulator;
    sim.start = DT(2024, 6, 12, 8, 0);
    sim.minuten = 240;
    sim.flugnr = "SIM1";
    // Leg -1 lets the save number the event.
    sim.leg = -1;
    std::unique_ptr<TFlugbuchitem> leg(Leg(sim));
    TSchreibErgebnis e = TFlugbuchService::SpeichereEreignisse({leg.get()}, {});
    ASSERT_TRUE(e.Gespeichert) << e.Fehler.toStdString();
    EXPECT_DOUBLE_EQ(e.ErsterTag, D(2024, 6, 12));
    EXPECT_DOUBLE_EQ(TFlugbuchService::OffenerNeuaufbau(), D(2024, 6, 12));

    std::vector<TEreignisZeile> gelesen = TFlugbuchService::LadeTyp(etSimulator);
    ASSERT_EQ(gelesen.size(), 1u);
    EXPECT_EQ(gelesen.at(0).Flug->FlugNr(), "SIM1");

    // A refused write leaves the stored row and the new leg's number as they were.
    std::unique_ptr<TFlugbuchitem> zweiter(Leg(sim));
    Exec(QStringLiteral("PRAGMA query_only = 1"));
    // The insert and the deletion of the stored row fail together, and the new leg keeps -1.
    e = TFlugbuchService::SpeichereEreignisse({zweiter.get()}, {gelesen.at(0).Schluessel});
    Exec(QStringLiteral("PRAGMA query_only = 0"));
    EXPECT_FALSE(e.Gespeichert);
    EXPECT_EQ(zweiter->Leg, -1);
    EXPECT_EQ(TFlugbuchService::LadeTyp(etSimulator).size(), 1u);

    // A call with only keys deletes and inserts nothing.
    e = TFlugbuchService::SpeichereEreignisse({}, {gelesen.at(0).Schluessel});
    EXPECT_TRUE(e.Gespeichert);
    EXPECT_TRUE(TFlugbuchService::LadeTyp(etSimulator).empty());
}

TEST_F(FlugbuchServiceEreignisTest, BirthdaysAreInsertedOnceAndDeletedByAllThreeValues)
{
    // The duplicate Anna is stored once, which leaves two birthdays.
    ASSERT_TRUE(TFlugbuchService::SpeichereGeburtstage({{"1224", 1000, "Anna"}, {"1224", 1000, "Anna"}, {"0305", 1970, "Ben"}}, {})
                    .Gespeichert);
    EXPECT_EQ(TFlugbuchService::LadeGeburtstage().size(), 2u);
    // Deletion matches all three values: Ben with 1971 doesn't match the stored 1970 and stays.
    ASSERT_TRUE(TFlugbuchService::SpeichereGeburtstage({}, {{"0305", 1971, "Ben"}, {"1224", 1000, "Anna"}}).Gespeichert);
    const auto rest = TFlugbuchService::LadeGeburtstage();
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest.at(0).Name, "Ben");
}

}   // namespace

namespace {

TEST_F(FlugbuchServiceTest, StatisticsLegsComeInDayAndLegOrderAndStopWhenAsked)
{
    // A later row first in the table: the order must still be day and leg.
    Exec(QStringLiteral("update flugdat set Tag = '2024-05-30' where Flugnr = 'LH200'"));
    QStringList gelesen;
    int gesamt = -1;
    // The callback gets the previous leg (null for the first), the leg, its running index and the
    // total.
    TFlugbuchService::StatistikFluege([&](const TFlugbuchitem* vorher, const TFlugbuchitem& flug, int lauf, int ges) {
        gelesen << QStringLiteral("%1 %2 %3").arg(lauf).arg(flug.FlugNr(), vorher ? vorher->FlugNr() : QStringLiteral("-"));
        gesamt = ges;
        return true;
    });
    EXPECT_EQ(gelesen, (QStringList{"0 LH200 -", "1 LH090 LH200", "2 LH100 LH090", "3 LH101 LH100", "4 LH400 LH101"}));
    // Only the five flight legs are passed; the OFF day is not.
    EXPECT_EQ(gesamt, 5);   // the OFF day is not among them

    int gelesene = 0;
    TFlugbuchService::StatistikFluege([&](const TFlugbuchitem*, const TFlugbuchitem&, int, int) {
        // Returning false stops the walk, so the second call is the last.
        return ++gelesene < 2;
    });
    EXPECT_EQ(gelesene, 2);
}

}   // namespace

namespace {

TEST_F(FlugbuchServiceTest, StatisticsTypesAreTheFlownTypesWithoutDeadheads)
{
    Exec(QStringLiteral("update flugdat set Muster = 'A320' where Typ = 1"));
    Exec(QStringLiteral("update flugdat set Muster = 'A346' where Flugnr = 'LH400'"));
    Exec(QStringLiteral("update flugdat set Muster = 'B744', DH = 1 where Flugnr = 'LH200'"));
    // Deadhead LH200's B744 is left out. A320 appears once although several legs carry it.
    EXPECT_EQ(TFlugbuchService::StatistikMuster(), (QStringList{"A320", "A346"}));
}

TEST_F(FlugbuchServiceTest, ASeniorityListReplacesItsRanksOrNothing)
{
    Exec(QStringLiteral("insert into crew (PkNr, Name, SenRang, SenDatum1) values ('C1', 'ALT', 5, '2000-01-01'), "
                        "('K1', 'KALT', -4, '1999-01-01')"));
    auto crew = [this] { return Rows(QStringLiteral("select PkNr, Name, SenRang, SenDatum1 from crew order by PkNr")); };
    const QStringList vorher = crew();

    // A column the crew table does not have ends the list: the old ranks stay.
    const std::vector<TSenEintrag> falsch{{QStringLiteral("c2"), {{QStringLiteral("SenRang"), 1}}},
                                          {QStringLiteral("c3"), {{QStringLiteral("Unbekannt"), 1}}}};
    // The unknown column on the second entry fails the call, and the first entry's rank is not
    // kept either.
    const TSchreibErgebnis f = TFlugbuchService::SpeichereSenListe(falsch, TSenLoeschen::Cockpit);
    EXPECT_FALSE(f.Gespeichert);
    EXPECT_FALSE(f.Fehler.isEmpty());
    EXPECT_EQ(crew(), vorher);

    const std::vector<TSenEintrag> liste{
        {QStringLiteral("c2"), {{QStringLiteral("SenRang"), 1}, {QStringLiteral("SenDatum1"), D(2040, 2, 1)}}}};
    EXPECT_TRUE(TFlugbuchService::SpeichereSenListe(liste, TSenLoeschen::Cockpit).Gespeichert);
    // C1 keeps its name but loses its rank and date. C2 is created in capitals with the list's
    // values, and K1 with its negative rank is untouched.
    EXPECT_EQ(crew(), (QStringList{"C1|ALT||", "C2||1|2040-02-01", "K1|KALT|-4|1999-01-01"}));
    // A seniority list leaves no rebuild day waiting.
    EXPECT_EQ(TFlugbuchService::OffenerNeuaufbau(), 0);
}

}   // namespace

namespace {

TEST_F(FlugbuchServiceTest, ALogbookHasRowsOnceOneIsStored)
{
    // The fixture's stored legs make this true from the start.
    EXPECT_TRUE(TFlugbuchService::HatZeilen());
    Exec(QStringLiteral("delete from flugdat"));
    EXPECT_FALSE(TFlugbuchService::HatZeilen());
    Speichere(Flight("FRA", "MUC", DT(2024, 6, 1, 6, 0), 60));
    EXPECT_TRUE(TFlugbuchService::HatZeilen());
    // Once the database object is gone, HatZeilen answers false.
    priv.reset();
    EXPECT_FALSE(TFlugbuchService::HatZeilen()) << "no database, no rows";
}

}   // namespace
