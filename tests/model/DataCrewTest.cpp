// The crew tables: storing members and crew rows, crew lists from the tables
// and from a preloaded range, the order of a crew list, equipment codes.
#include "model/DataCrew.h"
#include "model/DataPriv.h"

#include "core/Aktuell.h"
#include "core/Profil.h"
#include "core/SqlQuery.h"

#include "tests/support/PrivDbFixture.h"

#include <QThread>
#include <gtest/gtest.h>

namespace {

TDateTime D(int y, int m, int d)
{
    return EncodeDate(y, m, d);
}

// The fixture supplies priv together with the Rows and Exec helpers. LastModified is reset before
// and after each test, because the tests check the earliest changed day.
class DataCrewTest : public ::testing::Test, protected TPrivDbFixture {
protected:
    void SetUp() override { Aktuell().SetLastModified(0); }
    void TearDown() override { Aktuell().SetLastModified(0); }

    // "Fkt Name" of every member in list order.
    static std::string Namen(const TCrewList& liste)
    {
        QStringList result;
        for (int i = 0; i < liste.Count(); ++i) {
            const TCrew* c = liste.Items()->Items(i);
            result << c->Fkt + QLatin1Char(' ') + c->Name;
        }
        return result.join(QStringLiteral(", ")).toStdString();
    }

    // The crew tables are reached through the fixture's priv database.
    TDataCrew crew{&priv};
};

TEST_F(DataCrewTest, CrewRowsAreStoredOncePerPositionAndOnlyFlightRowsGoWithoutPkNr)
{
    const TDateTime tag = D(2021, 5, 10);
    // The position-0 row carries no member. Its Nach column holds the equipment code, which the
    // expected first row shows as "744".
    crew.InsertFlugCrew(QStringLiteral("LH400"), QStringLiteral("FRA"), tag, QString(), QString(), QString(),
                        QStringLiteral("744"), 0, QString());
    // A row with a position but no PkNr is not stored. Only the position-0 flight row may have an
    // empty PkNr.
    crew.InsertFlugCrew(QStringLiteral("LH400"), QStringLiteral("FRA"), tag, QStringLiteral("FO"), QString(), QString(),
                        QString(), 2, QString());
    crew.InsertFlugCrew(QStringLiteral("LH400"), QStringLiteral("FRA"), tag, QStringLiteral("PURSER1"), QStringLiteral("p12"),
                        QString(), QStringLiteral("LH401"), 1, QStringLiteral("1A"));
    // The same position again is an update, not a second row.
    crew.InsertFlugCrew(QStringLiteral("LH400"), QStringLiteral("FRA"), tag, QStringLiteral("PURSER1"), QStringLiteral("p12"),
                        QStringLiteral("LH399"), QStringLiteral("LH401"), 1, QStringLiteral("1A"));
    // PkNr is uppercased, and "PURSER1" is stored as "PURSER". The second write to position 1
    // changed Von to LH399 in the same row.
    EXPECT_EQ(Rows(QStringLiteral("select FlugNr, Start, Datum, Position, Fkt, PkNr, Von, Nach, Platz from flugcrew order by Position")),
              (QStringList{"LH400|FRA|2021-05-10|0||||744|", "LH400|FRA|2021-05-10|1|PURSER|P12|LH399|LH401|1A"}));
    // Empty strings are stored as '' rather than NULL.
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from flugcrew where PkNr is null or Fkt is null or Von is null")), QStringList{"0"});
    EXPECT_EQ(Aktuell().LastModified(), tag);

    // A date of 0 never clears the earliest changed day.
    crew.InsertFlugCrew(QStringLiteral("LH1"), QStringLiteral("FRA"), 0, QString(), QString(), QString(), QString(), 0, QString());
    crew.DeleteFlugcrew(QStringLiteral("LH1"), QStringLiteral("FRA"), 0);
    EXPECT_EQ(Aktuell().LastModified(), tag);

    // Nothing matches 9 May, yet LastModified drops to that day, because it keeps the earliest day
    // touched.
    crew.DeleteFlugcrew(QStringLiteral("LH400"), QStringLiteral("FRA"), D(2021, 5, 9));
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from flugcrew where FlugNr = 'LH400'")), QStringList{"2"});
    EXPECT_EQ(Aktuell().LastModified(), D(2021, 5, 9));
    crew.DeleteFlugcrew(QStringLiteral("LH400"), QStringLiteral("FRA"), tag);
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from flugcrew where FlugNr = 'LH400'")), QStringList{"0"});
}

TEST_F(DataCrewTest, MembersKeepWhatAnUpdateDoesNotKnow)
{
    crew.InsertCrew(QStringLiteral("ab12"), QStringLiteral("Hans"), QStringLiteral("Meier"), QStringLiteral("CP"),
                    QStringLiteral("A320"), D(1970, 4, 1), D(1995, 1, 1), D(2005, 7, 1), 123);
    // A second insert for the same number, in any case, updates the names and uppercases them.
    // Empty or zero values keep the stored Fkt, Flotte, dates and rank.
    crew.InsertCrew(QStringLiteral("AB12"), QStringLiteral("hans"), QStringLiteral("meier-lang"), QString(), QString(), 0, 0, 0, 0);
    // A member without a personnel number is not stored.
    crew.InsertCrew(QString(), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("FO"), QString(), 0, 0, 0, 0);
    EXPECT_EQ(Rows(QStringLiteral("select PkNr, Vorname, Name, Fkt, Flotte, Geburtstag, SenDatum1, SenDatum2, SenRang from crew")),
              QStringList{"AB12|HANS|MEIER-LANG|CP|A320|1970-04-01|1995-01-01|2005-07-01|123"});

    QString vorname = QStringLiteral("egal"), name = QStringLiteral("egal"), fkt;
    // The stored names overwrite the arguments, and an empty fkt is filled from the table.
    crew.FillUpCrewname(QStringLiteral("ab12"), vorname, name, fkt);
    EXPECT_EQ(vorname + QLatin1Char(' ') + name + QLatin1Char(' ') + fkt, QStringLiteral("HANS MEIER-LANG CP"));
    fkt = QStringLiteral("FO");
    // A function that is already set is kept.
    crew.FillUpCrewname(QStringLiteral("AB12"), vorname, name, fkt);
    EXPECT_EQ(fkt, QStringLiteral("FO"));
    vorname = QStringLiteral("erika");
    name = QStringLiteral("muster");
    // For an unknown number the given names stay, but they are uppercased.
    crew.FillUpCrewname(QStringLiteral("ZZ99"), vorname, name, fkt);
    EXPECT_EQ(vorname + QLatin1Char(' ') + name, QStringLiteral("ERIKA MUSTER"));
}

TEST_F(DataCrewTest, AFailedCrewWriteIsReportedNotSwallowed)
{
    // Triggers that abort every insert make both writes fail. The failure must throw ESqlError,
    // and LastModified must stay 0.
    Exec(QStringLiteral("create trigger nein before insert on flugcrew begin select raise(abort, 'voll'); end"));
    Exec(QStringLiteral("create trigger nein2 before insert on crew begin select raise(abort, 'voll'); end"));
    EXPECT_THROW(crew.InsertFlugCrew(QStringLiteral("LH400"), QStringLiteral("FRA"), D(2021, 5, 10), QStringLiteral("FO"),
                                     QStringLiteral("P1"), QString(), QString(), 1, QString()),
                 ESqlError);
    EXPECT_THROW(crew.InsertCrew(QStringLiteral("P1"), QString(), QString(), QString(), QString(), 0, 0, 0, 0), ESqlError);
    EXPECT_EQ(Aktuell().LastModified(), 0);
}

// One flight with a crew of every rank, out of order, and the user.
class DataCrewListTest : public DataCrewTest {
protected:
    void SetUp() override
    {
        DataCrewTest::SetUp();
        const TDateTime tag = D(2021, 5, 10);
        const QString f = QStringLiteral("LH400"), s = QStringLiteral("FRA");
        struct M { int pos; const char* fkt; const char* pknr; const char* von; const char* nach; };
        // Positions 1 to 8 are inserted in this order. D(2000, 1, pos) goes into the first
        // seniority date, which the list later reports as Einstellung.
        const M crewRows[] = {{1, "P1", "K1", "LH399", "LH401"}, {2, "FO", "K2", "", ""},     {3, "CP", "K3", "", "LH401"},
                              {4, "SF", "K4", "", ""},           {5, "FE", "K5", "", ""},     {6, "ACPU", "K6", "", ""},
                              {7, "XX", "K7", "", ""},           {8, "FO", "K8", "LH399", ""}};
        crew.InsertFlugCrew(f, s, tag, QString(), QString(), QString(), QStringLiteral("32J"), 0, QString());
        for (const M& m : crewRows) {
            crew.InsertCrew(QLatin1String(m.pknr), QStringLiteral("Vor") + QString::number(m.pos),
                            QStringLiteral("Name") + QString::number(m.pos), QLatin1String(m.fkt), QString(), 0,
                            D(2000, 1, m.pos), 0, 0);
            crew.InsertFlugCrew(f, s, tag, QLatin1String(m.fkt), QLatin1String(m.pknr), QLatin1String(m.von),
                                QLatin1String(m.nach), m.pos, QString());
        }
        // A member without a crew row, and a flight the next day.
        crew.InsertFlugCrew(f, s, tag, QStringLiteral("FO"), QStringLiteral("K9"), QString(), QString(), 9, QString());
        // The next day's flight has its own crew and equipment. It must not appear in the 10 May
        // lists.
        crew.InsertFlugCrew(f, s, tag + 1, QStringLiteral("CP"), QStringLiteral("K3"), QString(), QString(), 1, QString());
        crew.InsertFlugCrew(f, s, tag + 1, QString(), QString(), QString(), QStringLiteral("E90"), 0, QString());
        // The user flew with K2 on 01.05. and 03.05.
        for (int d : {1, 3}) {
            // The user's own legs with K2 on 1 and 3 May are the source for LetztGeflogenam.
            Exec(QStringLiteral("insert into flugdat (Tag, Leg, Flugnr, Von, Nach) values ('2021-05-0%1', 1, 'LH100', 'MUC', 'FRA')").arg(d));
            crew.InsertFlugCrew(QStringLiteral("LH100"), QStringLiteral("MUC"), D(2021, 5, d), QStringLiteral("FO"),
                                QStringLiteral("K2"), QString(), QString(), 1, QString());
        }
    }
    // Rank order comes first, then position within a rank: FO at position 2 precedes FO at
    // position 8.
    const std::string erwartet = "CP NAME3, SF NAME4, FO NAME2, FO NAME8, FE NAME5, ACPU NAME6, P1 NAME1, XX NAME7";
    // The profile position is "PU" for every test of this fixture.
    TProfilStatusScope profil{[] {
        TProfilStatus s;
        s.AktPosition = QStringLiteral("PU");
        return s;
    }()};
};

TEST_F(DataCrewListTest, TheCrewOfAFlightComesInRankOrderWithJoinsLeavesAndTheLastSharedDay)
{
    const QString vor = QStringLiteral("LH399"), nach = QStringLiteral("LH401");
    // vor and nach are the user's neighbouring flight numbers. A member whose Von equals vor did
    // not join here, and a member whose Nach equals nach does not leave here.
    auto liste = crew.GetCrewlist(&vor, {QStringLiteral("LH400"), QStringLiteral("FRA"), D(2021, 5, 10)}, &nach);
    EXPECT_EQ(Namen(*liste), erwartet);   // K9 has no crew row
    const TCrew* purser = liste->GetCrewPkNr(QStringLiteral("K1"));
    ASSERT_TRUE(purser);
    EXPECT_FALSE(purser->Kommt);           // came with the user's previous flight
    EXPECT_FALSE(purser->geht);            // goes on with the user's next flight
    const TCrew* cp = liste->GetCrewPkNr(QStringLiteral("K3"));
    EXPECT_TRUE(cp->Kommt);
    EXPECT_FALSE(cp->geht);
    // A CP without a second seniority date gets the current time as Einstellung. K2 below shows
    // the first seniority date otherwise.
    EXPECT_EQ(cp->Einstellung, 45458.5);   // a captain without second seniority date: now
    EXPECT_EQ(liste->GetCrewPkNr(QStringLiteral("K2"))->Einstellung, D(2000, 1, 2));
    // The last shared flight is the latest user leg with K2 before the flight's day, 03.05. Asking
    // from 03.05 itself gives 01.05, so the day given is not included.
    EXPECT_EQ(liste->GetCrewPkNr(QStringLiteral("K2"))->LetztGeflogenam, D(2021, 5, 3));
    EXPECT_EQ(cp->LetztGeflogenam, 0);
    EXPECT_EQ(crew.LetztGeflogenAm(QStringLiteral("K2"), D(2021, 5, 3)), D(2021, 5, 1));

    // Without the user's neighbouring legs everybody joins and leaves here.
    auto allein = crew.GetCrewlist(nullptr, {QStringLiteral("LH400"), QStringLiteral("FRA"), D(2021, 5, 10)}, nullptr);
    EXPECT_TRUE(allein->GetCrewPkNr(QStringLiteral("K1"))->Kommt);
    EXPECT_TRUE(allein->GetCrewPkNr(QStringLiteral("K1"))->geht);
}

TEST_F(DataCrewListTest, APreloadedRangeGivesTheSameCrewsAndTheEquipment)
{
    crew.PreloadCrewlisten(D(2021, 5, 1), D(2021, 6, 1));
    // The lookup from the preload ignores the case of flight number and station, and ignores the
    // time of day (+0.4).
    const TCrewFlug flug{QStringLiteral("lh400"), QStringLiteral("fra"), D(2021, 5, 10) + 0.4};
    auto liste = crew.GetMonthCrewlist(nullptr, flug, nullptr);
    // The preload keeps K9, who has no crew row.
    EXPECT_EQ(Namen(*liste), "CP NAME3, SF NAME4, FO NAME2, FO NAME8, FO , FE NAME5, ACPU NAME6, P1 NAME1, XX NAME7");
    EXPECT_EQ(liste->GetCrewPkNr(QStringLiteral("K9"))->Name, QString());
    EXPECT_EQ(liste->GetCrewPkNr(QStringLiteral("K2"))->LetztGeflogenam, 0);   // not looked up here

    QString ac;
    // The preloaded position-0 code "32J" is translated to the type A320. It returns false when
    // the flight has no such row.
    ASSERT_TRUE(crew.PreloadAusruestung(flug, ac));
    EXPECT_EQ(ac, QStringLiteral("A320"));
    ASSERT_TRUE(crew.PreloadAusruestung({QStringLiteral("LH400"), QStringLiteral("FRA"), D(2021, 5, 11)}, ac));
    EXPECT_EQ(ac, QStringLiteral("E90"));   // unknown codes stay
    EXPECT_FALSE(crew.PreloadAusruestung({QStringLiteral("LH400"), QStringLiteral("MUC"), D(2021, 5, 10)}, ac));
    // A flight outside the preload gives an empty list, not a null pointer.
    EXPECT_EQ(crew.GetMonthCrewlist(nullptr, {QStringLiteral("LH401"), QStringLiteral("FRA"), D(2021, 5, 10)}, nullptr)->Count(), 0);
}

TEST_F(DataCrewListTest, PrintingAnotherRangeAndRestoringTheSavedOneKeepsTheMonthsCrews)
{
    crew.PreloadCrewlisten(D(2021, 5, 1), D(2021, 6, 1));
    // A print or export preloads its own range and then the saved one again.
    TDateTime von = 0, bis = 0;
    // GetPreloadRange returns the stored range, so a caller can restore it after preloading its
    // own.
    crew.GetPreloadRange(von, bis);
    EXPECT_EQ(von, D(2021, 5, 1));
    EXPECT_EQ(bis, D(2021, 6, 1));
    // A new range replaces the cached one, so the May crews are gone until that range is preloaded
    // again.
    crew.PreloadCrewlisten(D(2021, 1, 1), D(2021, 2, 1));
    EXPECT_EQ(crew.GetMonthCrewlist(nullptr, {QStringLiteral("LH400"), QStringLiteral("FRA"), D(2021, 5, 10)}, nullptr)->Count(), 0);
    crew.PreloadCrewlisten(von, bis);
    EXPECT_EQ(crew.GetMonthCrewlist(nullptr, {QStringLiteral("LH400"), QStringLiteral("FRA"), D(2021, 5, 10)}, nullptr)->Count(), 9);

    // The range ends before its end day.
    crew.PreloadCrewlisten(D(2021, 5, 1), D(2021, 5, 10));
    EXPECT_EQ(crew.GetMonthCrewlist(nullptr, {QStringLiteral("LH400"), QStringLiteral("FRA"), D(2021, 5, 10)}, nullptr)->Count(), 0);
}

// An end with a time of day: the days before it are read, and its own day
// too, as a day's crews are stored at its start (a range printed up to the
// end of its last day has that day's crews).
TEST_F(DataCrewListTest, ARangeEndingDuringADayReadsThatDay)
{
    const TCrewFlug flug{QStringLiteral("LH400"), QStringLiteral("FRA"), D(2021, 5, 10)};
    const struct {
        TDateTime Bis;
        int Anzahl;
    } faelle[] = {{D(2021, 5, 10), 0}, {D(2021, 5, 10) + 0.5, 9}, {D(2021, 5, 10) + 1439.0 / 1440, 9},
                  {D(2021, 5, 11), 9}};
    for (const auto& f : faelle) {
        crew.PreloadCrewlisten(D(2021, 5, 1), f.Bis);
        EXPECT_EQ(crew.GetMonthCrewlist(nullptr, flug, nullptr)->Count(), f.Anzahl) << f.Bis;
    }
    // A start during a day begins with the next one.
    crew.PreloadCrewlisten(D(2021, 5, 10) + 0.5, D(2021, 5, 12));
    EXPECT_EQ(crew.GetMonthCrewlist(nullptr, flug, nullptr)->Count(), 0);
}

TEST_F(DataCrewListTest, TheSameRangeIsReadAgainWhenAnythingWasWrittenSince)
{
    const TCrewFlug flug{QStringLiteral("LH400"), QStringLiteral("FRA"), D(2021, 5, 10)};
    crew.PreloadCrewlisten(D(2021, 5, 1), D(2021, 6, 1));
    crew.InsertFlugCrew(flug.FlugNr, flug.Start, flug.Datum, QStringLiteral("FO"), QStringLiteral("K10"), QString(), QString(), 10, QString());
    // Preloading the same range again would normally reuse the cache. The write in between makes
    // it read again, so K10 is counted.
    crew.PreloadCrewlisten(D(2021, 5, 1), D(2021, 6, 1));
    EXPECT_EQ(crew.GetMonthCrewlist(nullptr, flug, nullptr)->Count(), 10);

    // Written through another thread's connection.
    QThread* worker = QThread::create([&] {
        SqlExec(priv.Connection(), QStringLiteral("delete from flugcrew where FlugNr = 'LH400'"));
    });
    worker->start();
    worker->wait();
    delete worker;
    crew.PreloadCrewlisten(D(2021, 5, 1), D(2021, 6, 1));
    EXPECT_EQ(crew.GetMonthCrewlist(nullptr, flug, nullptr)->Count(), 0);
}

TEST(DataCrew, EquipmentCodesAndRanks)
{
    // Each code maps to a type. "E90" has no mapping and is returned unchanged.
    const std::pair<const char*, const char*> codes[] = {{"AB6", "A300"}, {"31K", "A319"}, {"32J", "A320"}, {"33Z", "A330"},
                                                         {"340", "A343"}, {"34D", "A346"}, {"737", "B735"}, {"747", "B742"},
                                                         {"74H", "B748"}, {"757", "B753"}, {"388", "A380"}, {"E90", "E90"}};
    for (const auto& [code, muster] : codes)
        EXPECT_EQ(MusterVonAusruestung(QLatin1String(code)), QLatin1String(muster)) << code;

    TCrew a, b;
    a.Fkt = QStringLiteral("FO");
    a.Position = 5;
    b.Fkt = QStringLiteral("FO");
    b.Position = 2;
    // With the same function, the lower position sorts first.
    EXPECT_GT(CompareCrew(&a, &b), 0);
    b.Position = 5;
    EXPECT_EQ(CompareCrew(&a, &b), 0);
    b.Fkt = QStringLiteral("CP");
    b.Position = 9;
    // A CP sorts before an FO whatever their positions, here 9 against 5.
    EXPECT_LT(CompareCrew(&b, &a), 0);
}

}   // namespace
