// Logbook legs in table flugdat: the row mapping both ways, the merge of
// imports, the numbering of a duty day, finding a leg again.
#include "model/DataCrew.h"
#include "model/DataPriv.h"

#include "core/Aktuell.h"
#include "core/Basetime.h"
#include "core/Profil.h"
#include "core/SqlQuery.h"
#include "core/SqlTransaction.h"

#include "tests/support/PrivDbFixture.h"
#include "tests/support/Zeitwerte.h"

#include <QThread>
#include <gtest/gtest.h>

namespace {

// Builds an in-memory leg with planned UTC start and end, flight number and route, and leg number
// 1. The duty day is taken from the calendar date of the start. Callers override SchichtDatum or
// Leg when the duty day must differ from that date or the number matters.
std::unique_ptr<TFlugbuchitem> Leg(int typ, TDateTime start, TDateTime ende, const QString& flugnr = QStringLiteral("LH400"),
                                   const QString& von = QStringLiteral("FRA"), const QString& nach = QStringLiteral("MUC"))
{
    auto f = std::make_unique<TFlugbuchitem>();
    f->Typ = typ;
    f->Plan()->SetUTCStart(start);
    f->Plan()->SetUTCEnde(ende);
    f->SetFlugNr(flugnr);
    f->Von = von;
    f->Nach = nach;
    f->SchichtDatum = DateOf(start);
    f->Leg = 1;
    return f;
}

// Combines the gtest base with TPrivDbFixture, whose priv member gives the connection and the
// reads and writes under test.
class DataPrivTest : public ::testing::Test, protected TPrivDbFixture {
protected:
    // LastModified is global state. Clearing it before each case means every check of it below
    // sees only the writes made in that case.
    void SetUp() override { Aktuell().SetLastModified(0); }
    // The profile history and profile status are global too. Resetting them stops a profile added
    // or a company changed in one case from reaching the next.
    void TearDown() override
    {
        Aktuell().SetLastModified(0);
        ProfilHistorie().Clear();
        ProfilStatus() = TProfilStatus{};
    }
    // Decodes only the first row that the clause selects, or returns nullptr if none, so callers
    // pass clauses that match a single row.
    std::unique_ptr<TFlugbuchitem> Lies(const QString& where)
    {
        TSqlQuery q(priv.Connection(), QStringLiteral("select * from flugdat where ") + where);
        q.Exec();
        return q.Next() ? priv.ReadFlug(q) : nullptr;
    }
    // Tag, Leg and Flugnr of every row, in key order.
    QStringList Nummern() { return Rows(QStringLiteral("select Tag, cast(Leg as integer), Flugnr from flugdat order by Tag, Leg")); }

};

TEST_F(DataPrivTest, ALegIsStoredInTheOneFormAndReadBackAsItWas)
{
    // The planned times run past midnight UTC, while the row keeps only a Tag and times of day, so
    // reading back has to roll the end into the next day.
    auto f = Leg(1, D(2021, 5, 10) + T(22, 30), D(2021, 5, 11) + T(1, 10));
    f->Ist()->SetUTCStart(D(2021, 5, 10) + T(22, 41));
    f->Ist()->SetUTCEnde(D(2021, 5, 11) + T(1, 2));
    f->umlnr = QStringLiteral("U123");
    f->Bez = QStringLiteral("X");
    f->DH = false;
    f->LVO = true;
    f->Muster = QStringLiteral("A320");
    f->KZ = QStringLiteral("D-AIBC");
    f->Gelandet = 1;
    f->Spesen = QStringLiteral("S");
    // The \x06 byte ends a segment; text after the last one is the free text, and the merge tests
    // below treat the two parts differently.
    f->Bemerkung = QStringLiteral("Delay(93/15)\x06Nice trip");
    f->PIC = 75;
    f->Leg = 2;
    ASSERT_TRUE(priv.SaveFlug(*f));
    EXPECT_EQ(Rows(QStringLiteral("select * from flugdat")),
              QStringList{"2021-05-10|2|U123|X|LH400|FRA|MUC|22:30:00|01:10:00|22:41:00|01:02:00|0|A320|D-AIBC|1|1|S|1|"
                          "Delay(93/15)\x06Nice trip|75"});
    // Saving notes the leg's duty day as the last modified day.
    EXPECT_EQ(Aktuell().LastModified(), D(2021, 5, 10));

    // The table holds exactly one row here, so an always-true clause selects it.
    auto r = Lies(QStringLiteral("1 = 1"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->SchichtDatum, D(2021, 5, 10));
    EXPECT_EQ(r->Leg, 2);
    EXPECT_TIME(r->Plan()->UTCStart(), D(2021, 5, 10) + T(22, 30));
    EXPECT_TIME(r->Plan()->UTCEnde(), D(2021, 5, 11) + T(1, 10));   // the end rolls past midnight
    EXPECT_TIME(r->Ist()->UTCStart(), D(2021, 5, 10) + T(22, 41));
    EXPECT_TIME(r->Ist()->UTCEnde(), D(2021, 5, 11) + T(1, 2));
    EXPECT_EQ(r->umlnr, QStringLiteral("U123"));
    EXPECT_EQ(r->KZ, QStringLiteral("D-AIBC"));
    EXPECT_TRUE(r->LVO);
    EXPECT_EQ(r->PIC, 75);
    // The separator byte survives the round trip unchanged.
    EXPECT_EQ(r->Bemerkung, f->Bemerkung);

    // Saved again it is the same row, not a second one.
    f->Gelandet = 0;
    // The key is Tag and Leg, so the second save updates the row: the count stays 1 and Gelandet
    // is now 0.
    ASSERT_TRUE(priv.SaveFlug(*f));
    EXPECT_EQ(Rows(QStringLiteral("select count(*), sum(Gelandet) from flugdat")), QStringList{"1|0"});

    // A leg still unnumbered (-1) is refused and nothing is written.
    f->Leg = -1;
    EXPECT_FALSE(priv.SaveFlug(*f));
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from flugdat")), QStringList{"1"});
}

// Records of different column lists, read in turn, each give their own
// columns: the places found for one list are not used for another.
TEST_F(DataPrivTest, RecordsOfDifferentColumnListsReadInTurn)
{
    // One stored row is read through column lists that differ in order, letter case, aliases and
    // omissions.
    auto f = Leg(1, D(2021, 5, 10) + T(8, 0), D(2021, 5, 10) + T(9, 10));
    f->Muster = QStringLiteral("A320");
    f->KZ = QStringLiteral("D-AIBC");
    f->PIC = 70;
    ASSERT_TRUE(priv.SaveFlug(*f));
    // Each case gives the SQL and the values expected back. Column names match regardless of case
    // (VON, flugnr, pic), a missing column yields an empty text or 0, and a duplicated name yields
    // the first of the two.
    const struct {
        const char* sql;
        const char* flugnr;
        const char* von;
        const char* kz;
        int pic;
    } rows[] = {
        {"select * from flugdat", "LH400", "FRA", "D-AIBC", 70},
        {"select Nach as VON, Von as Nach, Tag, Ab, An, Typ, Leg, 'X1' as flugnr from flugdat", "X1", "MUC", "", 0},
        {"select 'X2' as Flugnr, * from flugdat", "X2", "FRA", "D-AIBC", 70},   // the first of two columns
        {"select Tag, Ab, An, Typ, Leg, PIC + 1 as pic, KZ, Von from flugdat", "", "FRA", "D-AIBC", 71},
    };
    // The second round runs every list again, so column places kept from one list and reused for
    // another would show up as wrong values.
    for (int runde = 0; runde < 2; ++runde)
        for (const auto& row : rows) {
            TSqlQuery q(priv.Connection(), QString::fromUtf8(row.sql));
            q.Exec();
            ASSERT_TRUE(q.Next()) << row.sql;
            const QSqlRecord r = q.Record();
            // This is the QSqlRecord overload; the other cases pass the query itself.
            const std::unique_ptr<TFlugbuchitem> leg = priv.ReadFlug(r);
            EXPECT_EQ(leg->FlugNr(), QString::fromUtf8(row.flugnr)) << row.sql;
            EXPECT_EQ(leg->Von, QString::fromUtf8(row.von)) << row.sql;
            EXPECT_EQ(leg->KZ, QString::fromUtf8(row.kz)) << row.sql;
            EXPECT_EQ(leg->PIC, row.pic) << row.sql;
            // Every list carries Tag and Ab, so the planned start is the same in each case.
            EXPECT_TIME(leg->Plan()->UTCStart(), D(2021, 5, 10) + T(8, 0));
        }
}

TEST_F(DataPrivTest, AFlightIsKeyedByItsDutyDayAnyOtherTypeByItsLocalDate)
{
    // 10.05.2021 22:30 UTC is 11.05. 00:30 in Central European summer time.
    auto flug = Leg(1, D(2021, 5, 10) + T(22, 30), D(2021, 5, 11) + T(0, 30));
    // The duty day is the 10th, although the local date of the start is already the 11th.
    flug->SchichtDatum = D(2021, 5, 10);
    ASSERT_TRUE(priv.SaveFlug(*flug));
    // Type 3 (a simulator duty, as later cases treat it) is keyed by the local date of its start
    // and not by the duty day given here.
    auto sim = Leg(3, D(2021, 5, 10) + T(23, 0), D(2021, 5, 11) + T(3, 0), QStringLiteral("SIM1"));
    sim->SchichtDatum = D(2021, 5, 10);
    ASSERT_TRUE(priv.SaveFlug(*sim));
    // LH400 lies under its duty day, the 10th, and SIM1 under the local date of 23:00 UTC, the
    // 11th.
    EXPECT_EQ(Nummern(), (QStringList{"2021-05-10|1|LH400", "2021-05-11|1|SIM1"}));

    // Read back, both start where they started.
    auto s = Lies(QStringLiteral("Flugnr = 'SIM1'"));
    // Reading converts the key date and stored time back to UTC, so the start returns to the 10th.
    EXPECT_TIME(s->Plan()->UTCStart(), D(2021, 5, 10) + T(23, 0));
    EXPECT_TIME(s->Plan()->UTCEnde(), D(2021, 5, 11) + T(3, 0));
    // The duty day read back is the key date, not the 10th that was saved.
    EXPECT_EQ(s->SchichtDatum, D(2021, 5, 11));
    auto l = Lies(QStringLiteral("Flugnr = 'LH400'"));
    EXPECT_TIME(l->Plan()->UTCStart(), D(2021, 5, 10) + T(22, 30));
}

TEST_F(DataPrivTest, OlderStoredFormsAreRead)
{
    struct Fall {
        const char* tag;
        const char* ab;
        const char* dh;
        const char* lvo;
    };
    // Each case writes Tag, Ab and the DH and LVO flags in another stored form: ISO text, time
    // with fractions and N/Y, bare numbers with False/True, and full timestamps with lower-case
    // words. Every form must give a start of 10.05.2021 09:00 UTC, DH false and LVO true.
    const Fall faelle[] = {{"2021-05-10", "09:00:00", "0", "1"},
                           {"2021-05-10", "09:00:00.000", "N", "Y"},
                           {"44326", "0.375", "False", "True"},
                           {"2021-05-10 00:00:00", "1899-12-30 09:00:00", "false", "true"}};
    for (const Fall& fall : faelle) {
        // Lies takes the first row, so the previous case's row must be gone.
        Exec(QStringLiteral("delete from flugdat"));
        // An is fixed; only the four columns under test vary, bound by name.
        TSqlQuery q(priv.Connection(), QStringLiteral("insert into flugdat (Tag, Leg, Flugnr, Ab, An, DH, LVO, Typ, Muster) "
                                                      "values (:pTag, 1, 'LH400', :pAb, '10:00:00', :pDH, :pLVO, 1, 'A320')"));
        q.Bind(QStringLiteral("pTag"), QLatin1String(fall.tag))
            .Bind(QStringLiteral("pAb"), QLatin1String(fall.ab))
            .Bind(QStringLiteral("pDH"), QLatin1String(fall.dh))
            .Bind(QStringLiteral("pLVO"), QLatin1String(fall.lvo));
        q.Exec();
        auto f = Lies(QStringLiteral("1 = 1"));
        ASSERT_TRUE(f) << fall.tag;
        // The stored Ab of a type 1 leg is read as UTC, so 09:00 stays 09:00.
        EXPECT_TIME(f->Plan()->UTCStart(), D(2021, 5, 10) + T(9, 0)) << fall.tag << " " << fall.ab;
        EXPECT_FALSE(f->DH) << fall.dh;
        EXPECT_TRUE(f->LVO) << fall.lvo;
    }
}

TEST_F(DataPrivTest, ReadingAppliesTheMarksOfTheRow)
{
    // Three rows: a leg with Bez LAY flown with DH set and PIC 50, a type 3 row with Bez SB2, and
    // a flight whose planned times are both 00:00.
    Exec(QStringLiteral("insert into flugdat (Tag, Leg, Bez, Flugnr, Ab, An, DH, PIC, Typ, Muster) values "
                        "('2021-05-10', 1, 'LAY', 'SB1', '06:00:00', '08:00:00', 1, 50, 1, 'A320'),"
                        "('2021-05-10', 2, '', 'SB2', '09:00:00', '10:00:00', 0, 0, 3, 'A320'),"
                        "('2021-05-11', 1, '', 'LH1', '00:00:00', '00:00:00', 0, 0, 1, 'A320')"));
    // Only LH1 gets actual times, for the fallback checked below.
    Exec(QStringLiteral("update flugdat set IstAb = '07:10:00', IstAn = '08:20:00' where Flugnr = 'LH1'"));
    auto lay = Lies(QStringLiteral("Leg = 1 and Tag = '2021-05-10'"));
    EXPECT_TRUE(lay->Layover);
    EXPECT_TRUE(lay->StandbyAirport);   // "SB" for a Lufthansa profile
    EXPECT_EQ(lay->PIC, 0);             // deadhead
    EXPECT_FALSE(Lies(QStringLiteral("Flugnr = 'SB2'"))->StandbyAirport);   // never for a simulator duty
    // Without planned times a flight takes the actual ones.
    auto lh1 = Lies(QStringLiteral("Flugnr = 'LH1'"));
    // Planned times of 00:00 to 00:00 count as missing, so both ends come from IstAb and IstAn on
    // the row's Tag.
    EXPECT_TIME(lh1->Plan()->UTCStart(), D(2021, 5, 11) + T(7, 10));
    EXPECT_TIME(lh1->Plan()->UTCEnde(), D(2021, 5, 11) + T(8, 20));

    // The standby mark depends on the current profile's company: with another company the same row
    // reads without it. TearDown resets this status.
    ProfilStatus().AktFirma = QStringLiteral("CFG");
    EXPECT_FALSE(Lies(QStringLiteral("Flugnr = 'SB1'"))->StandbyAirport);
}

TEST_F(DataPrivTest, AMissingTypeComesFromThePreloadedCrewRows)
{
    TDataCrew crew(&priv);
    // Crew rows for LH400 and LH402 from FRA on the 10th both carry the code 32J.
    crew.InsertFlugCrew(QStringLiteral("LH400"), QStringLiteral("FRA"), D(2021, 5, 10), QString(), QString(), QString(),
                        QStringLiteral("32J"), 0, QString());
    crew.InsertFlugCrew(QStringLiteral("LH402"), QStringLiteral("FRA"), D(2021, 5, 10), QString(), QString(), QString(),
                        QStringLiteral("32J"), 0, QString());
    // Preloading the month puts these crew rows in a cache that ReadFlug draws on.
    crew.PreloadCrewlisten(D(2021, 5, 1), D(2021, 6, 1));
    // Both legs are stored without Muster and KZ, so any type must come from the crew rows.
    Exec(QStringLiteral("insert into flugdat (Tag, Leg, Flugnr, Von, Nach, Ab, An, Typ, Muster, KZ) values "
                        "('2021-05-10', 1, 'LH400', 'FRA', 'MUC', '06:00:00', '07:00:00', 1, '', ''),"
                        "('2021-05-10', 2, 'LH402', 'FRA', 'MUC', '09:00:00', '10:00:00', 3, '', '')"));
    auto f = Lies(QStringLiteral("Leg = 1"));
    // A flight gets both AC and Muster from the crew row.
    EXPECT_EQ(f->AC, QStringLiteral("A320"));
    EXPECT_EQ(f->Muster, QStringLiteral("A320"));
    auto sim = Lies(QStringLiteral("Leg = 2"));
    EXPECT_EQ(sim->AC, QStringLiteral("A320"));
    EXPECT_EQ(sim->Muster, QString());   // not for a simulator duty

    // With a registration the leg keeps its type.
    auto k = Leg(1, D(2021, 5, 10) + T(6, 0), D(2021, 5, 10) + T(7, 0));
    k->KZ = QStringLiteral("D-ABYA");
    k->Muster = QStringLiteral("B748");
    // CheckCrewVorhanden reports a match but does not replace the typed type.
    EXPECT_TRUE(crew.CheckCrewVorhanden(*k));
    EXPECT_EQ(k->Muster, QStringLiteral("B748"));
}

TEST_F(DataPrivTest, AFailingWriteUndoesTheCallersWholeTransaction)
{
    auto f = Leg(1, D(2021, 5, 10) + T(6, 0), D(2021, 5, 10) + T(7, 0));
    ASSERT_TRUE(priv.SaveFlug(*f));
    // The trigger aborts any insert of flight LH999, so the second write inside the transaction
    // fails.
    Exec(QStringLiteral("create trigger nein before insert on flugdat when NEW.Flugnr = 'LH999' begin select raise(abort, 'voll'); end"));
    // A logbook save: the month's rows go, then every leg is written.
    try {
        // The caller's transaction spans the delete and the save together.
        TSqlTransaction ta(priv.Connection());
        Exec(QStringLiteral("delete from flugdat"));
        auto neu = Leg(1, D(2021, 5, 12) + T(6, 0), D(2021, 5, 12) + T(7, 0), QStringLiteral("LH999"));
        // The return value is ignored: the case expects SaveFlug to throw ESqlError, so Commit is
        // never reached. FAIL marks a run where nothing was thrown.
        priv.SaveFlug(*neu);
        ta.Commit();
        FAIL() << "the failed write went unnoticed";
    } catch (const ESqlError&) {
    }
    // The delete was undone as well, since the transaction ended without Commit, and the original
    // LH400 row is back.
    EXPECT_EQ(Nummern(), QStringList{"2021-05-10|1|LH400"});
}

// ---------------------------------------------------------------- merge

class AbgleichTest : public DataPrivTest {
protected:
    // The import differs from the stored row in destination, times, UmlNr and Muster, so each
    // merged field can be told apart.
    std::unique_ptr<TFlugbuchitem> Import(const QString& bemerkung = QString())
    {
        auto f = Leg(1, D(2021, 5, 10) + T(8, 0), D(2021, 5, 10) + T(9, 30), QStringLiteral("LH400"), QStringLiteral("FRA"),
                     QStringLiteral("LHR"));
        f->umlnr = QStringLiteral("U7");
        f->Muster = QStringLiteral("A321");
        f->Bemerkung = bemerkung;
        return f;
    }
    // Inserts the stored leg LH400 FRA to MUC, 07:00 to 08:00, on the 10th, leg 1. The extra
    // columns follow Typ, so werte must begin with the Typ value.
    void Gespeichert(const QString& spalten, const QString& werte)
    {
        Exec(QStringLiteral("insert into flugdat (Tag, Leg, Flugnr, Von, Nach, Ab, An, Typ, %1) values ('2021-05-10', 1, "
                            "'LH400', 'FRA', 'MUC', '07:00:00', '08:00:00', %2)")
                 .arg(spalten, werte));
    }
};

TEST_F(AbgleichTest, ANewRowTakesTheImportAndNotesTheDay)
{
    // The Bemerkung holds one segment and no free text.
    auto f = Import(QStringLiteral("Crewlink(x)\x06"));
    f->PIC = 0;
    // With no stored row the merge inserts the import as it is, with zero actual times and
    // Gelandet 0.
    ASSERT_TRUE(priv.AbgleichFlug(*f));
    EXPECT_EQ(Rows(QStringLiteral("select * from flugdat")),
              QStringList{"2021-05-10|1|U7||LH400|FRA|LHR|08:00:00|09:30:00|00:00:00|00:00:00|0|A321||0|0||1|Crewlink(x)\x06|0"});
    EXPECT_EQ(Aktuell().LastModified(), D(2021, 5, 10));

    // An unnumbered leg and a leg without times or duty day are both refused, and neither adds a
    // row.
    f->Leg = -1;
    EXPECT_FALSE(priv.AbgleichFlug(*f));
    auto ohneTag = std::make_unique<TFlugbuchitem>();
    ohneTag->Typ = 1;
    EXPECT_FALSE(priv.AbgleichFlug(*ohneTag));
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from flugdat")), QStringList{"1"});
}

TEST_F(AbgleichTest, RowsEditedByHandOrOfType9AreNeverChanged)
{
    struct Fall {
        const char* name;
        const char* spalten;
        const char* werte;
    };
    // In each case werte starts with Typ. Actual times, landings or a registration mark the stored
    // row as edited by hand; the last case has type 9.
    const Fall faelle[] = {{"actual times", "IstAb, IstAn", "1, '07:05:00', '08:10:00'"},
                           {"landings", "Gelandet", "1, 1"},
                           {"registration", "KZ", "1, 'D-AIBC'"},
                           {"type 9", "Bemerkung", "9, 'frei'"}};
    for (const Fall& fall : faelle) {
        Exec(QStringLiteral("delete from flugdat"));
        // Reset for each case, so the expected day comes from this merge alone.
        Aktuell().SetLastModified(0);
        Gespeichert(QLatin1String(fall.spalten), QLatin1String(fall.werte));
        const QStringList vorher = Rows(QStringLiteral("select * from flugdat"));
        // The import differs in route, times, type, remark and PIC, so any write would change the
        // row.
        auto f = Import(QStringLiteral("neu"));
        f->PIC = 30;
        // The merge still reports success and still notes the day, though the row stays as it was.
        EXPECT_TRUE(priv.AbgleichFlug(*f)) << fall.name;
        EXPECT_EQ(Rows(QStringLiteral("select * from flugdat")), vorher) << fall.name;
        EXPECT_EQ(Aktuell().LastModified(), D(2021, 5, 10)) << fall.name;
    }
}

TEST_F(AbgleichTest, TheStoredFreeTextAndBookingStayBesideTheImportedSegments)
{
    struct Fall {
        const char* gespeichert;
        const char* importiert;
        const char* ergebnis;
    };
    // Each case gives the stored Bemerkung, the imported one and the result expected in the
    // column.
    const Fall faelle[] = {
        // imported segments replace the stored ones, the free text stays
        {"Delay(93/15)\x06Hotel(Inn)\x06Nice trip", "Delay(41/5)\x06", "Delay(41/5)\x06Nice trip"},
        // an empty import drops the segments, the free text stays
        {"Hotel(Inn)\x06Nice trip", "", "Nice trip"},
        // nothing to write: the column stays as it was
        {"Hotel(Inn)\x06", "", "Hotel(Inn)\x06"},
        // no free text stored: the import as it is
        {"Hotel(Inn)\x06", "CheckIn(12:00)\x06", "CheckIn(12:00)\x06"},
        // booked figures typed stay as well
        {"BS(NeuF/0/0//C/25/25//E/0/0//M/150/150//)\x06Hotel(Inn)\x06", "CheckIn(12:00)\x06",
         "BS(NeuF/0/0//C/25/25//E/0/0//M/150/150//)\x06" "CheckIn(12:00)\x06"},
    };
    for (const Fall& fall : faelle) {
        Exec(QStringLiteral("delete from flugdat"));
        // PIC 45 is stored beside the remark so that the merge of PIC can be checked together with
        // it.
        Gespeichert(QStringLiteral("Bemerkung, PIC"), QStringLiteral("1, '%1', 45").arg(QString::fromUtf8(fall.gespeichert)));
        auto f = Import(QString::fromUtf8(fall.importiert));
        ASSERT_TRUE(priv.AbgleichFlug(*f));
        // The single row's Bemerkung is compared as bytes, separators included.
        EXPECT_EQ(Rows(QStringLiteral("select Bemerkung from flugdat")).value(0).toStdString(), fall.ergebnis);
        // The planned data is the import's; PIC 0 is no value to take.
        EXPECT_EQ(Rows(QStringLiteral("select Nach, Ab, An, Muster, UmlNr, PIC from flugdat")),
                  QStringList{"LHR|08:00:00|09:30:00|A321|U7|45"});
    }
}

TEST_F(AbgleichTest, ALegWithoutDutyDayNotesItsOwnDayNeverZero)
{
    // A later day is noted first, so the check below shows the merge overwrites it with an earlier
    // one rather than keeping the larger.
    Aktuell().SetLastModified(D(2021, 6, 1));
    auto f = Import();
    // With no duty day a type 5 leg takes its own date, the 10th, both as key and as noted day,
    // never 0.
    f->Typ = 5;
    f->SchichtDatum = 0;
    ASSERT_TRUE(priv.AbgleichFlug(*f));
    EXPECT_EQ(Aktuell().LastModified(), D(2021, 5, 10));
    EXPECT_EQ(Nummern(), QStringList{"2021-05-10|1|LH400"});
}

// ---------------------------------------------------------------- numbering

class NummerTest : public DataPrivTest {
protected:
    // Stores a one-hour flight with an explicit leg number and duty day.
    void Speichere(int leg, TDateTime start, const QString& flugnr, TDateTime schicht)
    {
        auto f = Leg(1, start, start + T(1, 0), flugnr);
        f->SchichtDatum = schicht;
        f->Leg = leg;
        ASSERT_TRUE(priv.SaveFlug(*f));
    }
    // Lets GetSetTagLeg choose the number of a new 50-minute leg, then saves it; later legs of the
    // day are expected to have moved up by then.
    int Neu(TDateTime start, TDateTime schicht, const QString& flugnr = QStringLiteral("NEU"))
    {
        auto f = Leg(1, start, start + T(0, 50), flugnr);
        f->SchichtDatum = schicht;
        f->Leg = -1;
        const int leg = priv.GetSetTagLeg(*f);
        // The chosen number is both returned and written into the leg.
        EXPECT_EQ(f->Leg, leg);
        EXPECT_TRUE(priv.SaveFlug(*f));
        return leg;
    }
};

TEST_F(NummerTest, ANewLegTakesItsPlaceInTheDayAndNeverOverwritesARow)
{
    const TDateTime tag = D(2021, 5, 10);
    struct Fall {
        int stunde;
        int leg;
        QStringList nachher;
    };
    // Stored legs are at 05:00 (leg 1) and 09:00 (leg 2). A start at 06:00 becomes leg 2 and
    // pushes L09 to 3. A start at 09:00 or 10:00 follows L09 as leg 3. A start at 04:00 becomes
    // leg 1 and pushes both.
    const Fall faelle[] = {
        {6, 2, {"2021-05-10|1|L05", "2021-05-10|2|NEU", "2021-05-10|3|L09"}},
        // at the time of a stored leg: after it, the stored row stays
        {9, 3, {"2021-05-10|1|L05", "2021-05-10|2|L09", "2021-05-10|3|NEU"}},
        {10, 3, {"2021-05-10|1|L05", "2021-05-10|2|L09", "2021-05-10|3|NEU"}},
        {4, 1, {"2021-05-10|1|NEU", "2021-05-10|2|L05", "2021-05-10|3|L09"}},
    };
    for (const Fall& fall : faelle) {
        Exec(QStringLiteral("delete from flugdat"));
        Speichere(1, tag + T(5, 0), QStringLiteral("L05"), tag);
        Speichere(2, tag + T(9, 0), QStringLiteral("L09"), tag);
        // Each case starts from the same two stored legs, cleared and saved again.
        EXPECT_EQ(Neu(tag + T(fall.stunde, 0), tag), fall.leg) << fall.stunde;
        EXPECT_EQ(Nummern(), fall.nachher) << fall.stunde;
    }
    Exec(QStringLiteral("delete from flugdat"));
    // A day with no legs starts numbering at 1.
    EXPECT_EQ(Neu(tag + T(12, 0), tag), 1);   // the first of its day
}

TEST_F(NummerTest, ADutyDayAcrossMidnightUtcKeepsTheOrderOfItsLegs)
{
    const TDateTime tag = D(2021, 5, 10);
    struct Fall {
        TDateTime start;
        int leg;
    };
    // Legs at 20:00 and 23:30 on the 10th and 02:00 on the 11th, all of duty day 10.05.
    const Fall faelle[] = {{tag + T(19, 0), 1}, {tag + T(21, 0), 2}, {tag + 1 + T(1, 0), 3}, {tag + 1 + T(3, 0), 4}};
    for (const Fall& fall : faelle) {
        Exec(QStringLiteral("delete from flugdat"));
        Speichere(1, tag + T(20, 0), QStringLiteral("L20"), tag);
        Speichere(2, tag + T(23, 30), QStringLiteral("L2330"), tag);
        Speichere(3, tag + 1 + T(2, 0), QStringLiteral("L02"), tag);
        EXPECT_EQ(Neu(fall.start, tag), fall.leg);
        // Four rows: the new leg overwrote none of the three stored ones.
        EXPECT_EQ(Rows(QStringLiteral("select count(*) from flugdat")), QStringList{"4"});
        EXPECT_EQ(Rows(QStringLiteral("select cast(Leg as integer) from flugdat where Flugnr = 'NEU'")),
                  QStringList{QString::number(fall.leg)});
    }

    // A duty day stored under its local date that began late in the UTC evening before.
    Exec(QStringLiteral("delete from flugdat"));
    // The first leg of duty day 10.05 starts at 23:30 UTC on the 9th.
    Speichere(1, tag - 1 + T(23, 30), QStringLiteral("L2330"), tag);
    Speichere(2, tag + T(3, 0), QStringLiteral("L03"), tag);
    // 01:00 on the 10th lies between 23:30 on the 9th and 03:00 on the 10th, so it becomes leg 2.
    EXPECT_EQ(Neu(tag + T(1, 0), tag), 2);
    EXPECT_EQ(Nummern(), (QStringList{"2021-05-10|1|L2330", "2021-05-10|2|NEU", "2021-05-10|3|L03"}));
}

TEST_F(NummerTest, WholeDaysGetLegZeroAndALegWithoutDutyDayGetsItsUtcDate)
{
    // A type 2 entry running from 22:00 UTC on the 9th to 21:59 on the 10th gets leg number 0
    // instead of a place in the day.
    auto frei = Leg(2, D(2021, 5, 10) - T(2, 0), D(2021, 5, 10) + T(21, 59), QStringLiteral("U"));
    frei->Leg = -1;
    EXPECT_EQ(priv.GetSetTagLeg(*frei), 0);
    EXPECT_EQ(frei->Leg, 0);

    // With duty day 0 the leg gets the UTC date of its start, the 12th, and number 1, since that
    // day is empty.
    auto f = Leg(1, D(2021, 5, 12) + T(8, 0), D(2021, 5, 12) + T(9, 0));
    f->SchichtDatum = 0;
    EXPECT_EQ(priv.GetSetTagLeg(*f), 1);
    EXPECT_EQ(f->SchichtDatum, D(2021, 5, 12));
}

TEST_F(NummerTest, ARenumberingThatFailsHalfWayLeavesTheDayAsItWas)
{
    const TDateTime tag = D(2021, 5, 10);
    Speichere(1, tag + T(5, 0), QStringLiteral("L05"), tag);
    Speichere(2, tag + T(9, 0), QStringLiteral("L09"), tag);
    Speichere(3, tag + T(12, 0), QStringLiteral("L12"), tag);
    const QStringList vorher = Nummern();
    // The second move (leg 2 to 3) fails after the first (3 to 4) was done.
    Exec(QStringLiteral("create trigger halb before update on flugdat when NEW.Leg = 3 begin select raise(abort, 'Absturz'); end"));
    auto f = Leg(1, tag + T(6, 0), tag + T(7, 0), QStringLiteral("NEU"));
    f->SchichtDatum = tag;
    // The error reaches the caller as ESqlError instead of being swallowed.
    EXPECT_THROW(priv.GetSetTagLeg(*f), ESqlError);
    // L12 is back at 3 with the others: the moves were undone together.
    EXPECT_EQ(Nummern(), vorher);
}

// ---------------------------------------------------------------- finding legs

TEST_F(DataPrivTest, LoadFlugFindsTheLegOfTheDutyDayEvenAfterMidnight)
{
    const TDateTime tag = D(2021, 5, 10);
    auto a = Leg(1, tag + T(20, 0), tag + T(21, 0), QStringLiteral("LH1"), QStringLiteral("FRA"), QStringLiteral("MUC"));
    // This leg starts after midnight UTC on the 11th but belongs to duty day 10.05 as leg 2.
    auto b = Leg(1, tag + 1 + T(1, 0), tag + 1 + T(2, 0), QStringLiteral("LH2"), QStringLiteral("MUC"), QStringLiteral("FRA"));
    b->SchichtDatum = tag;
    b->Leg = 2;
    ASSERT_TRUE(priv.SaveFlug(*a));
    ASSERT_TRUE(priv.SaveFlug(*b));

    // The lookup uses the duty day, the flight number and the departure.
    auto f = priv.LoadFlug(tag, QStringLiteral("LH2"), QStringLiteral("MUC"));
    ASSERT_TRUE(f);
    EXPECT_TIME(f->Plan()->UTCStart(), tag + 1 + T(1, 0));
    // An empty departure matches any departure.
    EXPECT_TRUE(priv.LoadFlug(tag, QStringLiteral("LH2"), QString()));
    EXPECT_FALSE(priv.LoadFlug(tag, QStringLiteral("LH2"), QStringLiteral("FRA")));
    EXPECT_FALSE(priv.LoadFlug(tag, QStringLiteral("lh2"), QStringLiteral("MUC")));   // texts compare exactly
    // The leg's UTC date is not its key, so the 11th finds nothing.
    EXPECT_FALSE(priv.LoadFlug(tag + 1, QStringLiteral("LH2"), QStringLiteral("MUC")));

    // The fourth try: the same day one month earlier.
    EXPECT_TRUE(priv.TryLoadFlug(D(2021, 6, 10), QStringLiteral("LH1"), QStringLiteral("FRA")));
    // The 11th finds LH1 of the 10th, so the day before is also tried.
    EXPECT_TRUE(priv.TryLoadFlug(tag + 1, QStringLiteral("LH1"), QStringLiteral("FRA")));
    // Neither the 12th, the day before, nor 12 May holds LH1, so this fails.
    EXPECT_FALSE(priv.TryLoadFlug(D(2021, 6, 12), QStringLiteral("LH1"), QStringLiteral("FRA")));
}

TEST_F(DataPrivTest, RichtigerFlugPrefersTheGivenDay)
{
    TDataCrew crew(&priv);
    // Saves the same flight LH400 FRA to MUC on the 9th and on the 10th.
    for (int d : {9, 10})
        ASSERT_TRUE(priv.SaveFlug(*Leg(1, D(2021, 5, d) + T(8, 0), D(2021, 5, d) + T(9, 0))));
    TDateTime sd = D(2021, 5, 10);
    // When the given day holds the flight it wins, and sd stays as it was.
    EXPECT_TRUE(crew.RichtigerFlug(sd, QStringLiteral("LH400"), QStringLiteral("FRA"), QStringLiteral("MUC")));
    EXPECT_EQ(sd, D(2021, 5, 10));

    Exec(QStringLiteral("delete from flugdat"));
    // Only the 11th holds the flight now.
    ASSERT_TRUE(priv.SaveFlug(*Leg(1, D(2021, 5, 11) + T(8, 0), D(2021, 5, 11) + T(9, 0))));
    sd = D(2021, 5, 10);
    // The flight is found on a neighbouring day, and sd is moved to that day through the
    // reference.
    EXPECT_TRUE(crew.RichtigerFlug(sd, QStringLiteral("LH400"), QStringLiteral("FRA"), QStringLiteral("MUC")));
    EXPECT_EQ(sd, D(2021, 5, 11));

    sd = D(2021, 5, 10);
    // The reversed route does not match, and sd stays at the day given.
    EXPECT_FALSE(crew.RichtigerFlug(sd, QStringLiteral("LH400"), QStringLiteral("MUC"), QStringLiteral("FRA")));
    EXPECT_EQ(sd, D(2021, 5, 10));
}

TEST_F(DataPrivTest, TheCrewOfALegComesFromItsFlight)
{
    TDataCrew crew(&priv);
    auto f = Leg(1, D(2021, 5, 10) + T(8, 0), D(2021, 5, 10) + T(9, 0));
    // The leg flown before f, LH399, is passed as the previous leg when the list is built.
    auto vor = Leg(1, D(2021, 5, 10) + T(5, 0), D(2021, 5, 10) + T(6, 0), QStringLiteral("LH399"));
    crew.InsertCrew(QStringLiteral("K1"), QStringLiteral("A"), QStringLiteral("Meier"), QStringLiteral("CP"), QString(), 0, 0, 0, 0);
    // Crew member K1 is entered for LH400 from FRA on the 10th, with LH399 in the row.
    crew.InsertFlugCrew(QStringLiteral("LH400"), QStringLiteral("FRA"), D(2021, 5, 10), QStringLiteral("CP"), QStringLiteral("K1"),
                        QStringLiteral("LH399"), QString(), 1, QString());
    // The list is built with the previous leg and no third argument.
    auto liste = crew.GetCrewlist(vor.get(), *f, nullptr);
    ASSERT_EQ(liste->Count(), 1);
    EXPECT_FALSE(liste->Items()->Items(0)->Kommt);
    EXPECT_TRUE(liste->Items()->Items(0)->geht);
    // After preloading, the month list gives the same single entry as the direct read.
    crew.PreloadCrewlisten(D(2021, 5, 1), D(2021, 6, 1));
    EXPECT_EQ(crew.GetMonthCrewlist(vor.get(), *f, nullptr)->Count(), 1);
}

TEST_F(DataPrivTest, AWorkerThreadReadsLegsWithItsOwnConnectionAndProfile)
{
    // The profile dated 2020 carries type B744, while the user-interface thread's status says
    // A320.
    auto p = std::make_unique<TProfil>();
    p->Datum = D(2020, 1, 1);
    p->Muster = QStringLiteral("B744");
    p->Firma = QStringLiteral("LH");
    p->Position = QStringLiteral("FO");
    p->Homebase = QStringLiteral("FRA");
    TProfil::Add(std::move(p));
    ProfilStatus().AktMuster = QStringLiteral("A320");
    // No type: reading looks it up by registration and selects the profile of the day.
    auto f = Leg(1, D(2021, 5, 10) + T(8, 0), D(2021, 5, 10) + T(9, 0));
    // A registration with no type makes reading look the type up, which is what involves the
    // profile.
    f->KZ = QStringLiteral("D-ABYA");
    ASSERT_TRUE(priv.SaveFlug(*f));

    QString verbindung, flugnr;
    // Reading runs on a worker thread through priv.Connection(), and the name of the connection
    // used there is recorded.
    QThread* worker = QThread::create([&] {
        verbindung = priv.Connection().connectionName();
        TSqlQuery q(priv.Connection(), QStringLiteral("select * from flugdat"));
        q.Exec();
        if (q.Next())
            flugnr = priv.ReadFlug(q)->FlugNr();
    });
    worker->start();
    // QThread::create returns a thread the caller owns, so it is waited for and then deleted here.
    worker->wait();
    delete worker;
    EXPECT_EQ(flugnr, QStringLiteral("LH400"));
    // A different connection name shows that the worker got its own connection rather than the
    // main thread's.
    EXPECT_NE(verbindung, priv.Connection().connectionName());
    EXPECT_EQ(AktMuster(), QStringLiteral("A320"));   // the user-interface thread's profile is untouched
}

}   // namespace
