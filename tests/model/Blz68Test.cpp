// BLZ68 look-up: day type by the season of the following day, the row in
// force at a date, exact codes, and the cache that is read once per run.
#include "model/Blz68.h"

#include "core/Datacom.h"
#include "core/FormatSettings.h"
#include "core/Hilfsfunktionen.h"
#include "core/QuarnException.h"
#include "tests/support/TempProgramFolder.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Midnight of a calendar day, day first as in the case table.
TDateTime D(int day, int month, int year)
{
    return EncodeDate(year, month, day);
}

// A time of day as a day fraction, which is the form FindBLZ68 returns its credit in.
TDateTime T(int hour, int minute)
{
    return EncodeTime(hour, minute, 0, 0);
}

// Runs statements on the fixture file through a connection of its own.
void Exec(const QString& file, const QStringList& statements)
{
    // A named connection of its own, so the fixture file can be changed while TDatacom holds its
    // connection. removeDatabase runs only after the inner scope has destroyed the QSqlDatabase
    // and QSqlQuery objects, which Qt requires.
    const QString name = QStringLiteral("blz68-setup");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const QString& s : statements)
            ASSERT_TRUE(q.exec(s)) << qPrintable(s) << ": " << qPrintable(q.lastError().text());
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Von and Nach are route codes, Typ is the day type, Blz68 the credit time, and Datum and DatumBis
// the span of the row.
const QString kCreate = QStringLiteral(
    "create table blz68 (Von varchar(3), Nach varchar(3), Typ integer, Blz68 time, Datum date, DatumBis date)");

// The BLZ68 cache outlives a TDatacom, so it is cleared both before and after each test to keep
// one test's rows out of the next.
class Blz68 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearBLZ68Cache();
        // Path of the common database inside a temporary program folder. Open fills it and only
        // then creates the module on it.
        file = folder.File(QStringLiteral("Data/quarncomm.s3db"));
    }
    void TearDown() override
    {
        // The module is released first, then the cache is emptied, so the next test starts with
        // neither.
        datacom.reset();
        ClearBLZ68Cache();
    }
    void Open(const QStringList& statements)
    {
        Exec(file, statements);
        datacom = std::make_unique<TDatacom>();
        ASSERT_TRUE(datacom->IsConnected());
    }
    // The routes of the worked examples, with their switch dates around them.
    void OpenRoutes()
    {
        // The cases show that the day type is 1 + group in winter and 7 + group in summer. For
        // example, group 3 gives 4 in winter and 10 in summer, and group 1 gives 8 in summer.
        Open({kCreate,
              // FRA-JFK, group 0 summer (day type 7)
              "insert into blz68 values ('FRA', 'JFK', 7, '08:10:00', '2019-04-01', '2019-10-26')",
              "insert into blz68 values ('FRA', 'JFK', 7, '08:20:00', '2020-03-30', '2020-10-24')",
              // FRA-JFK, group 3 summer (day type 10): its keys sort among those of day type 1
              "insert into blz68 values ('FRA', 'JFK', 10, '09:00:00', '2019-01-01', '2019-10-26')",
              // FRA-EWR, group 0 winter and summer
              "insert into blz68 values ('FRA', 'EWR', 1, '08:40:00', '2019-10-26', '2020-03-28')",
              "insert into blz68 values ('FRA', 'EWR', 7, '08:00:00', '2020-03-28', '2020-10-24')",
              // FRA-MUC, group 1 (B737) summer
              "insert into blz68 values ('FRA', 'MUC', 8, '00:55:00', '2020-03-29', '2020-10-24')"});
    }

    TTempProgramFolder folder;
    QString file;
    std::unique_ptr<TDatacom> datacom;
};

// Route, aircraft group and date of one look-up, the credit expected (0 when no row answers), and
// the reason printed on failure.
struct LookUp {
    const char* von;
    const char* nach;
    int gruppe;
    TDateTime datum;
    TDateTime expected;
    const char* why;
};

// A row answers from the day after its Datum until a later row of the same route and day type
// takes over, and DatumBis does not end it. The day type comes from the season of the following
// day. On 28.03.2020 the next day begins in winter, so type 1 finds the EWR row with 08:40.
TEST_F(Blz68, RowInForceAtTheDateByDayType)
{
    OpenRoutes();
    // Summer time 2019: 31.03. to 27.10.; 2020: 29.03. to 25.10.
    const LookUp cases[] = {
        {"FRA", "JFK", 0, D(30, 3, 2020), T(8, 10), "a row takes effect the day after its Datum"},
        {"FRA", "JFK", 0, D(31, 3, 2020), T(8, 20), "second row in force"},
        {"FRA", "JFK", 0, D(15, 7, 2021), T(8, 20), "past DatumBis the last row stays in force"},
        {"FRA", "JFK", 0, D(1, 4, 2019), 0, "not yet in force on its own Datum"},
        {"FRA", "JFK", 0, D(15, 6, 2018), 0, "summer day before any row"},
        {"FRA", "JFK", 0, D(15, 12, 2019), 0, "winter: day type 1, no row (the type-10 row does not answer)"},
        {"FRA", "JFK", 0, D(15, 1, 2019), 0, "winter before the type-10 row's date"},
        {"FRA", "JFK", 3, D(15, 7, 2019), T(9, 0), "group 3 in summer: day type 10"},
        {"FRA", "JFK", 3, D(15, 12, 2019), 0, "group 3 in winter: day type 4"},
        {"FRA", "JFK", 1, D(15, 7, 2019), 0, "group 1 has no row here"},
        // spring switch, Sunday 29.03.2020 02:00
        {"FRA", "EWR", 0, D(27, 3, 2020), T(8, 40), "next day still winter"},
        {"FRA", "EWR", 0, D(28, 3, 2020), T(8, 40), "next day is the switch day, at 00:00 still winter"},
        {"FRA", "EWR", 0, D(29, 3, 2020), T(8, 0), "next day summer: summer row of 28.03."},
        // autumn switch, Sunday 25.10.2020 03:00
        {"FRA", "EWR", 0, D(24, 10, 2020), T(8, 0), "next day is the switch day, at 00:00 still summer"},
        {"FRA", "EWR", 0, D(25, 10, 2020), T(8, 40), "next day winter: the winter row again"},
        {"FRA", "EWR", 0, D(26, 10, 2019), 0, "summer day type on the winter row's own date"},
        {"FRA", "EWR", 0, D(27, 10, 2019), T(8, 40), "winter row from the day after its date"},
        {"FRA", "EWR", 0, D(29, 3, 2020) + T(23, 59), T(8, 0), "the time of day does not matter"},
        {"FRA", "MUC", 1, D(1, 6, 2020), T(0, 55), "B737 summer: day type 8"},
        {"FRA", "MUC", 0, D(1, 6, 2020), 0, "other group"},
        {"FRA", "MUC", 2, D(1, 6, 2020), 0, "other group above"},
        // codes compare exactly
        {"fra", "JFK", 0, D(15, 7, 2021), 0, "lower-case departure"},
        {"FRA", "jfk", 0, D(15, 7, 2021), 0, "lower-case destination"},
        {"FRA", "JF", 0, D(15, 7, 2021), 0, "part of a code"},
        {"MUC", "FRA", 1, D(1, 6, 2020), 0, "the return route is a route of its own"},
        {"FRA", "JFK", -1, D(15, 7, 2021), 0, "no aircraft group"},
    };
    for (const LookUp& c : cases) {
        // Credits are day fractions, so they are compared as doubles.
        EXPECT_DOUBLE_EQ(FindBLZ68(QString::fromLatin1(c.von), QString::fromLatin1(c.nach), c.gruppe, c.datum),
                         c.expected)
            << c.von << "-" << c.nach << " " << c.gruppe << " " << qPrintable(DateToStr(c.datum)) << ": " << c.why;
    }
}

// Date + 1 is midnight of the next day. On both switch days midnight is still in the old season,
// so 28.03. gives winter and 24.10. gives summer.
TEST_F(Blz68, DayTypeFollowsTheSeasonOfTheNextDay)
{
    // The table stores the day type the import derived the same way.
    EXPECT_FALSE(IsSommerzeit(D(28, 3, 2020) + 1));
    EXPECT_TRUE(IsSommerzeit(D(29, 3, 2020) + 1));
    EXPECT_TRUE(IsSommerzeit(D(24, 10, 2020) + 1));
    EXPECT_FALSE(IsSommerzeit(D(25, 10, 2020) + 1));
}

TEST_F(Blz68, SearchKey)
{
    TBlz68Item item;
    item.Von = QStringLiteral("FRA");
    item.Nach = QStringLiteral("JFK");
    item.Typ = 7;
    item.dvon = D(1, 4, 2019);
    // The key is Von, Nach, Typ and dvon written as yyyy-MM-dd, run together without separators.
    EXPECT_EQ(item.Suchstr(), QStringLiteral("FRAJFK72019-04-01"));
}

TEST_F(Blz68, StoredFormsAreReadLeniently)
{
    // The first row stores its credit as a day fraction (0.0625 × 24 h = 01:30) and its dates as
    // day counts. The second row stores a date with a time and a time with fractional seconds.
    // Both must be read as plain dates and times.
    Open({kCreate,
          // day count and day fraction
          "insert into blz68 values ('FRA', 'LHR', 7, 0.0625, 43556, 43764)",
          // date with a time, time with fractional seconds
          "insert into blz68 values ('FRA', 'CDG', 7, '01:05:00.000', '2019-04-01 00:00:00', '2019-10-26')"});
    EXPECT_DOUBLE_EQ(FindBLZ68(QStringLiteral("FRA"), QStringLiteral("LHR"), 0, D(2, 4, 2019)), T(1, 30));
    EXPECT_DOUBLE_EQ(FindBLZ68(QStringLiteral("FRA"), QStringLiteral("CDG"), 0, D(2, 4, 2019)), T(1, 5));
}

// The first look-up fills the cache. A row added to the file afterwards is not seen until
// ClearBLZ68Cache empties it.
TEST_F(Blz68, CacheIsReadOncePerRun)
{
    OpenRoutes();
    EXPECT_DOUBLE_EQ(FindBLZ68(QStringLiteral("FRA"), QStringLiteral("JFK"), 0, D(15, 7, 2021)), T(8, 20));
    // A row imported now is seen only after the next start.
    Exec(file, {"insert into blz68 values ('FRA', 'JFK', 7, '08:30:00', '2021-03-29', '2021-10-30')"});
    EXPECT_DOUBLE_EQ(FindBLZ68(QStringLiteral("FRA"), QStringLiteral("JFK"), 0, D(15, 7, 2021)), T(8, 20));
    ClearBLZ68Cache();
    EXPECT_DOUBLE_EQ(FindBLZ68(QStringLiteral("FRA"), QStringLiteral("JFK"), 0, D(15, 7, 2021)), T(8, 30));
}

// An empty table is not kept in the cache, so the next look-up reads the table again and finds the
// new row.
TEST_F(Blz68, EmptyTableIsAskedAgain)
{
    Open({kCreate});
    EXPECT_EQ(FindBLZ68(QStringLiteral("FRA"), QStringLiteral("JFK"), 0, D(15, 7, 2021)), 0);
    Exec(file, {"insert into blz68 values ('FRA', 'JFK', 7, '08:30:00', '2021-03-29', '2021-10-30')"});
    EXPECT_DOUBLE_EQ(FindBLZ68(QStringLiteral("FRA"), QStringLiteral("JFK"), 0, D(15, 7, 2021)), T(8, 30));
}

// While a TBLZ68Lauf exists, even an empty result is kept, so the row inserted inside the block
// stays unseen. Once the object is destroyed, the table is read again.
TEST_F(Blz68, AnEmptyTableIsAskedOncePerRun)
{
    Open({kCreate});
    {
        const TBLZ68Lauf lauf;
        EXPECT_EQ(FindBLZ68(QStringLiteral("FRA"), QStringLiteral("JFK"), 0, D(15, 7, 2021)), 0);
        Exec(file, {"insert into blz68 values ('FRA', 'JFK', 7, '08:30:00', '2021-03-29', '2021-10-30')"});
        EXPECT_EQ(FindBLZ68(QStringLiteral("FRA"), QStringLiteral("JFK"), 0, D(15, 7, 2021)), 0);
    }
    // After the run the table is asked again.
    EXPECT_DOUBLE_EQ(FindBLZ68(QStringLiteral("FRA"), QStringLiteral("JFK"), 0, D(15, 7, 2021)), T(8, 30));
}

// A failing query raises EModelException and leaves nothing cached. So once the table exists
// again, the next look-up reads it and finds the row.
TEST_F(Blz68, DatabaseErrorReachesTheCallerAndLeavesTheCacheEmpty)
{
    // A common database of the program (a foreign one would not be connected to) without blz68.
    Open({QStringLiteral("create table delaycodes (code integer, Bezeichnung varchar(80))")});
    // The module makes a missing table at its start; take it away again.
    Exec(file, {QStringLiteral("drop table blz68")});
    // No aircraft group: the table is not touched at all.
    EXPECT_EQ(FindBLZ68(QStringLiteral("FRA"), QStringLiteral("JFK"), -1, D(15, 7, 2021)), 0);
    EXPECT_THROW(FindBLZ68(QStringLiteral("FRA"), QStringLiteral("JFK"), 0, D(15, 7, 2021)), EModelException);
    Exec(file, {kCreate, "insert into blz68 values ('FRA', 'JFK', 7, '08:30:00', '2021-03-29', '2021-10-30')"});
    EXPECT_DOUBLE_EQ(FindBLZ68(QStringLiteral("FRA"), QStringLiteral("JFK"), 0, D(15, 7, 2021)), T(8, 30));
}

// Without a TDatacom the look-up gives 0 and caches nothing. This is why the rows are found once
// OpenRoutes creates the module.
TEST_F(Blz68, WithoutCommonDatabaseNothingIsFound)
{
    ASSERT_EQ(TDatacom::Instance(), nullptr);
    EXPECT_EQ(FindBLZ68(QStringLiteral("FRA"), QStringLiteral("JFK"), 0, D(15, 7, 2021)), 0);
    // and a module created later is read then
    OpenRoutes();
    EXPECT_DOUBLE_EQ(FindBLZ68(QStringLiteral("FRA"), QStringLiteral("JFK"), 0, D(15, 7, 2021)), T(8, 20));
}

// 200 rounds of two look-ups, each expected to hit, give 400 per thread. i % 3 spreads the first
// look-up over 31.03., 01.04. and 02.04.2020, which all fall under the 08:20 row.
TEST_F(Blz68, WorkerThreadAndUserInterfaceShareTheCache)
{
    OpenRoutes();
    // Both threads start with an empty cache; each reads through its own connection.
    const auto lookUps = [] {
        int found = 0;
        for (int i = 0; i < 200; ++i) {
            if (FindBLZ68(QStringLiteral("FRA"), QStringLiteral("JFK"), 0, D(31, 3, 2020) + i % 3) == T(8, 20))
                ++found;
            if (FindBLZ68(QStringLiteral("FRA"), QStringLiteral("EWR"), 0, D(25, 10, 2020)) == T(8, 40))
                ++found;
        }
        return found;
    };
    int workerFound = 0;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            workerFound = lookUps();
        } catch (...) {
            // An exception in the worker becomes -1 instead of ending the process, so it shows up
            // as a failed count.
            workerFound = -1;
        }
    }));
    worker->start();
    const int mainFound = lookUps();
    worker->wait();
    EXPECT_EQ(mainFound, 400);
    EXPECT_EQ(workerFound, 400);
}

}   // namespace

namespace {

TEST_F(Blz68, StoredRowsAreSeenAtOnceAndAnImportedRowIsKeptOnce)
{
    OpenRoutes();
    EXPECT_DOUBLE_EQ(FindBLZ68(QStringLiteral("FRA"), QStringLiteral("JFK"), 0, D(15, 7, 2021)), T(8, 20));
    TBlz68Item neu;
    neu.Von = QStringLiteral("FRA");
    neu.Nach = QStringLiteral("JFK");
    neu.Typ = 7;
    neu.BLZ68 = T(8, 30);
    neu.dvon = D(29, 3, 2021);
    neu.dbis = D(30, 10, 2021);
    TBlz68Item geaendert = neu;
    geaendert.dvon = D(30, 3, 2020);   // the row of 2020 with another credit
    geaendert.BLZ68 = T(8, 25);
    geaendert.dbis = D(24, 10, 2020);

    // The first neu is new and its copy is equal. geaendert matches the stored 2020 row in Von,
    // Nach, Typ and Datum but differs in credit, so it counts as changed.
    const TBlz68Speicherung s = SpeichereBLZ68({neu, neu, geaendert});
    EXPECT_EQ(s.Neu, 1);
    EXPECT_EQ(s.Gleich, 1);
    EXPECT_EQ(s.Geaendert, 1);
    EXPECT_TRUE(s.Fehler.isEmpty());
    EXPECT_DOUBLE_EQ(FindBLZ68(QStringLiteral("FRA"), QStringLiteral("JFK"), 0, D(15, 7, 2021)), T(8, 30));
    EXPECT_DOUBLE_EQ(FindBLZ68(QStringLiteral("FRA"), QStringLiteral("JFK"), 0, D(15, 7, 2020)), T(8, 25));

    // Saving the same rows again changes nothing; both count as equal.
    const TBlz68Speicherung zweimal = SpeichereBLZ68({neu, geaendert});
    EXPECT_EQ(zweimal.Neu + zweimal.Geaendert, 0);
    EXPECT_EQ(zweimal.Gleich, 2);
}

TEST_F(Blz68, StoringWithoutCommonDatabaseRaises)
{
    // Even an empty list raises when no common database exists.
    EXPECT_THROW(SpeichereBLZ68({}), EModelException);
}

}   // namespace
