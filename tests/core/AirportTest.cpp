// Airports of the common database: look-up by code through the shared cache,
// offsets of their zones, local times and time differences to the home base.
#include "core/Airport.h"
#include "core/Aktuell.h"
#include "core/Datacom.h"
#include "core/Profil.h"
#include "core/ZoneInfo.h"

#include "tests/support/TempProgramFolder.h"

#include <QSqlQuery>
#include <QThread>
#include <QVariantList>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// D gives a date, and DT a date with hours and minutes added, both as TDateTime.
TDateTime D(int y, int m, int d) { return EncodeDate(y, m, d); }
TDateTime DT(int y, int m, int d, int h, int n) { return EncodeDate(y, m, d) + EncodeTime(h, n, 0, 0); }

// Writes the common database with an airports table of eight rows through a separate named
// connection. The QSqlDatabase handle must leave its scope before removeDatabase is called.
void MakeAirports(const QString& file)
{
    const QString setup = QStringLiteral("airport-setup");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), setup);
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral(
            "create table airports (AIRPKurz varchar(3), AIRPLang varchar(4), lat double, lon double, "
            "Name varchar(80), Stadt varchar(50), Land varchar(50), ISO varchar(2), Europa boolean, "
            "Timezone varchar(40))")));
        ASSERT_TRUE(q.prepare(QStringLiteral("insert into airports values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")));
        // The rows cover Europa stored as 1, 0 and "Y", a zone left empty (GOH), a null zone
        // (SFJ), and a zone name that does not exist (XMA).
        const QVariantList rows[] = {
            {"FRA", "EDDF", 50.0333, 8.5706, "Frankfurt/Main", "Frankfurt", "Deutschland", "DE", 1, "Europe/Berlin"},
            {"JFK", "KJFK", 40.6397, -73.7789, "John F. Kennedy Intl", "New York", "USA", "US", 0, "America/New_York"},
            {"ADL", "YPAD", -34.945, 138.5306, "Adelaide", "Adelaide", "Australien", "AU", 0, "Australia/Adelaide"},
            {"CCU", "VECC", 22.6547, 88.4467, "Netaji Subhas Chandra Bose", "Kolkata", "Indien", "IN", 0, "Asia/Kolkata"},
            {"DUB", "EIDW", 53.4213, -6.2701, "Dublin", "Dublin", "Irland", "IE", "Y", "Europe/Dublin"},
            {"GOH", "BGGH", 64.1909, -51.6781, "Nuuk", "Nuuk", QStringLiteral("Grönland"), "GL", 0, ""},
            {"SFJ", "BGSF", 67.0122, -50.7116, "Kangerlussuaq", "Kangerlussuaq", QStringLiteral("Grönland"), "GL", 0,
             QVariant()},
            {"XMA", "XXMA", 4.5, 137.4, "Mars Base", "Gale", "Mars", "MA", 0, "Mars/Olympus_Mons"},
        };
        // Each of the ten columns is bound by position.
        for (const QVariantList& row : rows) {
            for (int i = 0; i < row.size(); ++i)
                q.bindValue(i, row.at(i));
            ASSERT_TRUE(q.exec());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(setup);
}

class AirportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The cache is freed first, so no airport read by an earlier test is handed out again.
        TAirport::FreeAirportCache();
        ProfilHistorie().Clear();
        ProfilStatus() = TProfilStatus{};   // home base FRA
        // The current day matters because zone offsets are taken for its year, as
        // OffsetsAreThoseOfTheCurrentYear shows.
        Aktuell().SetAktDay(D(2024, 6, 15));
        // The database file is written before TDatacom is created; its connection is asserted
        // right after.
        MakeAirports(folder.File(QStringLiteral("Data/quarncomm.s3db")));
        datacom = std::make_unique<TDatacom>();
        ASSERT_TRUE(datacom->IsConnected());
    }
    void TearDown() override
    {
        TAirport::FreeAirportCache();
        datacom.reset();
        ProfilHistorie().Clear();
        ProfilStatus() = TProfilStatus{};
    }
    // Runs a statement on datacom's own connection with positional values, to change the table
    // behind the cache.
    void Exec(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q = datacom->GetNewQry();
        ASSERT_TRUE(q.prepare(sql));
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        ASSERT_TRUE(q.exec());
    }

    TTempProgramFolder folder;
    std::unique_ptr<TDatacom> datacom;
};

TEST_F(AirportTest, ReadsTheRowAndCachesItUnderTheCodeAsked)
{
    const TAirport* fra = TAirport::GetAirport(QStringLiteral("FRA"));
    EXPECT_EQ(fra->IATA, QStringLiteral("FRA"));
    EXPECT_EQ(fra->ICAO, QStringLiteral("EDDF"));
    EXPECT_EQ(fra->Name, QStringLiteral("Frankfurt/Main"));
    EXPECT_EQ(fra->Stadt, QStringLiteral("Frankfurt"));
    EXPECT_EQ(fra->Land, QStringLiteral("Deutschland"));
    EXPECT_EQ(fra->iso, QStringLiteral("DE"));
    EXPECT_TRUE(fra->Europa);
    EXPECT_EQ(fra->Lat(), 50.0333);
    // LonR is the longitude in radians, degrees × π/180.
    EXPECT_DOUBLE_EQ(fra->LonR(), 8.5706 * M_PI / 180);
    EXPECT_EQ(fra->Timezone(), QStringLiteral("Europe/Berlin"));
    // Europe/Berlin gives +1 in winter and +2 in summer.
    EXPECT_EQ(fra->UTCDiffWinter(), 1);
    EXPECT_EQ(fra->UTCDiffSommer(), 2);
    EXPECT_TRUE(TAirport::isEuropa(QStringLiteral("DUB")));   // stored as "Y"
    EXPECT_FALSE(TAirport::isEuropa(QStringLiteral("JFK")));

    // Read once: the row may go, the airport stays for the run.
    Exec(QStringLiteral("delete from airports where AIRPKurz = 'FRA'"));
    // The same pointer comes back after the row is deleted, so the second lookup is served from
    // the cache.
    EXPECT_EQ(TAirport::GetAirport(QStringLiteral("FRA")), fra);
}

TEST_F(AirportTest, IataAndIcaoCodeGiveTwoCachedObjects)
{
    const TAirport* byIata = TAirport::GetAirport(QStringLiteral("JFK"));
    const TAirport* byIcao = TAirport::GetAirport(QStringLiteral("KJFK"));
    // One row read by two codes gives two separate cached objects.
    EXPECT_NE(byIata, byIcao);
    EXPECT_EQ(byIcao->IATA, QStringLiteral("JFK"));
    EXPECT_EQ(byIcao->UTCDiffWinter(), -5);
    EXPECT_EQ(TAirport::GetAirport(QStringLiteral("KJFK")), byIcao);
    // Codes are taken as they are asked for.
    EXPECT_EQ(TAirport::GetAirport(QStringLiteral("jfk")), TAirport::UnknownAirport());
}

TEST_F(AirportTest, UnknownCodeGivesTheSharedEmptyAirportAndIsNotCached)
{
    // An unknown code returns the shared UnknownAirport object, which is not stored under that
    // code. This is why the row inserted later is found.
    const TAirport* unknown = TAirport::GetAirport(QStringLiteral("QQQ"));
    EXPECT_EQ(unknown, TAirport::UnknownAirport());
    EXPECT_EQ(TAirport::GetAirport(QStringLiteral("QQQ")), unknown);
    EXPECT_EQ(TAirport::GetAirport(QStringLiteral("ZZZZ")), unknown);
    EXPECT_TRUE(unknown->IATA.isEmpty());
    EXPECT_TRUE(unknown->Name.isEmpty());
    EXPECT_TRUE(unknown->Timezone().isEmpty());
    EXPECT_EQ(unknown->UTCDiffWinter(), UnknownUTCDiff);
    EXPECT_EQ(unknown->UTCDiffSommer(), UnknownUTCDiff);
    EXPECT_EQ(unknown->Lat(), 0);
    EXPECT_EQ(unknown->Lon(), 0);
    EXPECT_FALSE(unknown->Europa);

    // Asked again, the table is read again.
    Exec(QStringLiteral("insert into airports (AIRPKurz, AIRPLang, Name, Timezone) values (?, ?, ?, ?)"),
         {QStringLiteral("QQQ"), QStringLiteral("QQQQ"), QStringLiteral("Neu"), QStringLiteral("Asia/Kolkata")});
    const TAirport* neu = TAirport::GetAirport(QStringLiteral("QQQ"));
    EXPECT_NE(neu, unknown);
    EXPECT_EQ(neu->Name, QStringLiteral("Neu"));
    // The zone Asia/Kolkata gives +5.5 all year.
    EXPECT_EQ(neu->UTCDiffWinter(), 5.5);
    // The shared unknown object keeps its empty fields after the later lookup.
    EXPECT_TRUE(TAirport::UnknownAirport()->Name.isEmpty());
}

TEST_F(AirportTest, EmptyCodeIsCachedAsAnEmptyAirport)
{
    // Its empty IATA equals the empty code, so it counts as found.
    const TAirport* leer = TAirport::GetAirport(QString());
    // The lookup counts as found, so an object of its own is cached, unlike the shared unknown
    // one.
    EXPECT_NE(leer, TAirport::UnknownAirport());
    EXPECT_TRUE(leer->IATA.isEmpty());
    EXPECT_EQ(leer->UTCDiffWinter(), UnknownUTCDiff);
    EXPECT_EQ(TAirport::GetAirport(QString()), leer);
}

TEST_F(AirportTest, UnknownZoneNameFailsTheLookUpEveryTime)
{
    // An unknown zone name throws ETimezoneException, and nothing is kept. Once the row is
    // corrected, the same code gives Berlin's summer offset of 2.
    EXPECT_THROW(TAirport::GetAirport(QStringLiteral("XMA")), ETimezoneException);
    Exec(QStringLiteral("update airports set Timezone = 'Europe/Berlin' where AIRPKurz = 'XMA'"));
    EXPECT_EQ(TAirport::GetAirport(QStringLiteral("XMA"))->UTCDiffSommer(), 2);
}

TEST_F(AirportTest, TimeDifferenceToTheHomeBase)
{
    struct Case {
        const char* code;
        TDateTime tag;
        double hours;
    } const cases[] = {
        {"JFK", D(2024, 1, 15), -6},   // -5 - (+1)
        {"JFK", D(2024, 7, 15), -6},
        {"JFK", D(2024, 3, 20), -5},   // New York on summer time, Frankfurt not yet
        {"ADL", D(2024, 1, 15), 9.5},
        {"ADL", D(2024, 7, 15), 7.5},
        {"CCU", D(2024, 1, 15), 4.5},
        {"CCU", D(2024, 7, 15), 3.5},
        {"FRA", D(2024, 7, 15), 0},
        {"DUB", D(2024, 1, 15), -1},
        {"GOH", D(2024, 1, 15), UnknownUTCDiff},   // no zone
        {"SFJ", D(2024, 1, 15), UnknownUTCDiff},
        {"QQQ", D(2024, 1, 15), UnknownUTCDiff},   // no such airport
    };
    for (const auto& c : cases) {
        // The code and day are shown with a failing case.
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.tag));
        EXPECT_EQ(TAirport::GetTimeDiff2HB(QString::fromLatin1(c.code), c.tag), c.hours);
    }
}

TEST_F(AirportTest, TimeDifferenceSelectsTheProfileOfTheDay)
{
    // Adds a profile that holds from its date on, with its type and home base.
    auto eintrag = [](TDateTime datum, const char* muster, const char* homebase) {
        auto p = std::make_unique<TProfil>();
        p->Datum = datum;
        p->Firma = QStringLiteral("LH");
        p->Position = QStringLiteral("FO");
        p->Muster = QString::fromLatin1(muster);
        p->Homebase = QString::fromLatin1(homebase);
        ProfilHistorie().Add(std::move(p));
    };
    eintrag(D(2020, 1, 1), "A320", "FRA");
    eintrag(D(2024, 1, 1), "B744", "JFK");
    const TAirport* adl = TAirport::GetAirport(QStringLiteral("ADL"));

    // The day before the second profile falls under FRA: 10.5 − 1 = 9.5.
    EXPECT_EQ(adl->GetTimeDiff2HomeBase(D(2023, 1, 15)), 9.5);
    EXPECT_EQ(AktHomebase(), QStringLiteral("FRA"));
    EXPECT_EQ(adl->GetTimeDiff2HomeBase(D(2024, 1, 15)), 15.5);   // 10.5 - (-5)
    // The profile of that day stays selected.
    EXPECT_EQ(AktHomebase(), QStringLiteral("JFK"));
    EXPECT_EQ(AktMuster(), QStringLiteral("B744"));

    // Inside a scope the values outside stay as they were.
    {
        // Inside the scope the lookup selects the earlier profile; the selection from before comes
        // back once the scope ends.
        TProfilStatusScope scope;
        EXPECT_EQ(adl->GetTimeDiff2HomeBase(D(2023, 1, 15)), 9.5);
        EXPECT_EQ(AktHomebase(), QStringLiteral("FRA"));
    }
    EXPECT_EQ(AktHomebase(), QStringLiteral("JFK"));
}

// UTCtoLT adds the airport's offset at that moment. For example, CCU gives 12:00 + 5:30 = 17:30,
// and ADL gives 20:00 + 10:30 = 06:30 on the next day.
TEST_F(AirportTest, LocalTimeAtTheAirport)
{
    struct Case {
        const char* code;
        TDateTime utc;
        TDateTime lt;
    } const cases[] = {
        {"JFK", DT(2024, 1, 15, 12, 0), DT(2024, 1, 15, 7, 0)},
        {"JFK", DT(2024, 7, 15, 2, 0), DT(2024, 7, 14, 22, 0)},
        {"CCU", DT(2024, 1, 15, 12, 0), DT(2024, 1, 15, 17, 30)},
        {"ADL", DT(2024, 1, 15, 20, 0), DT(2024, 1, 16, 6, 30)},
        {"FRA", DT(2024, 7, 15, 12, 0), DT(2024, 7, 15, 14, 0)},
        // 02:30 does not exist on New York's clocks that night: Central European time instead.
        {"JFK", DT(2024, 3, 10, 2, 30), DT(2024, 3, 10, 3, 30)},
        // No zone, no airport: Central European time.
        {"GOH", DT(2024, 1, 15, 12, 0), DT(2024, 1, 15, 13, 0)},
        {"GOH", DT(2024, 7, 15, 12, 0), DT(2024, 7, 15, 14, 0)},
        {"QQQ", DT(2024, 7, 15, 12, 0), DT(2024, 7, 15, 14, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.utc));
        // GOH and QQQ fall back to Central European time: 12:00 becomes 13:00 in winter and 14:00
        // in summer.
        EXPECT_EQ(DateTimeToMSecs(TAirport::GetAirport(QString::fromLatin1(c.code))->UTCtoLT(c.utc)),
                  DateTimeToMSecs(c.lt));
    }
}

// A default TAirport has unknown offsets. SetTimezone takes the winter and summer offsets for the
// year of the current day, so it is called again after that day changes.
TEST_F(AirportTest, OffsetsAreThoseOfTheCurrentYear)
{
    TAirport a;
    EXPECT_EQ(a.UTCDiffWinter(), UnknownUTCDiff);
    EXPECT_EQ(a.UTCDiffSommer(), UnknownUTCDiff);
    EXPECT_TRUE(a.IATA.isEmpty());

    // Moscow: UTC+3 with summer time until 2011, then UTC+4 all year until 2014.
    Aktuell().SetAktDay(D(2011, 8, 1));
    a.SetTimezone(QStringLiteral("Europe/Moscow"));
    EXPECT_EQ(a.UTCDiffWinter(), 3);
    EXPECT_EQ(a.UTCDiffSommer(), 4);
    Aktuell().SetAktDay(D(2013, 8, 1));
    a.SetTimezone(QStringLiteral("Europe/Moscow"));
    EXPECT_EQ(a.UTCDiffWinter(), 4);

    // An unknown zone name throws here as well.
    EXPECT_THROW(a.SetTimezone(QStringLiteral("Mars/Olympus_Mons")), ETimezoneException);
}

TEST_F(AirportTest, AssignCopiesPlaceTextsAndZone)
{
    TAirport quelle;
    quelle.Assign(*TAirport::GetAirport(QStringLiteral("ADL")));
    quelle.EmFieldNo = QStringLiteral("17");
    quelle.Variation = QStringLiteral("E008");
    Aktuell().SetAktDay(D(2011, 8, 1));

    TAirport ziel;
    ziel.Assign(quelle);
    EXPECT_EQ(ziel.IATA, QStringLiteral("ADL"));
    EXPECT_EQ(ziel.ICAO, QStringLiteral("YPAD"));
    EXPECT_EQ(ziel.Land, QStringLiteral("Australien"));
    EXPECT_EQ(ziel.iso, QStringLiteral("AU"));
    EXPECT_EQ(ziel.EmFieldNo, QStringLiteral("17"));
    EXPECT_EQ(ziel.Variation, QStringLiteral("E008"));
    EXPECT_EQ(ziel.Lat(), -34.945);
    EXPECT_EQ(ziel.Timezone(), QStringLiteral("Australia/Adelaide"));
    // The copy keeps ADL's zone, and its winter offset is still 10.5 after the current day
    // changed.
    EXPECT_EQ(ziel.UTCDiffWinter(), 10.5);

    // A plain place brings its position only.
    ziel.Assign(TOrt(1, 2));
    EXPECT_EQ(ziel.Lat(), 1);
    EXPECT_EQ(ziel.LonDG(), 2);
    EXPECT_EQ(ziel.IATA, QStringLiteral("ADL"));
}

// The main thread and a worker look up the same codes twenty times each, in opposite orders, so
// that first reads overlap. Each code must still end up as one object.
TEST_F(AirportTest, LookUpsFromAWorkerThreadShareTheCache)
{
    const QStringList codes = {QStringLiteral("CCU"), QStringLiteral("ADL"), QStringLiteral("FRA"),
                               QStringLiteral("JFK"), QStringLiteral("EDDF"), QStringLiteral("QQQ")};
    std::map<QString, const TAirport*> seen;
    double diff = 0;
    QThread* worker = QThread::create([&] {
        // The worker keeps its own current-profile values.
        TProfilStatusScope scope;
        for (int round = 0; round < 20; ++round) {
            for (const QString& code : codes)
                seen[code] = TAirport::GetAirport(code);
        }
        // In the worker's scope the home base is the default FRA, so JFK in winter gives −5 − 1 =
        // −6.
        diff = TAirport::GetTimeDiff2HB(QStringLiteral("JFK"), D(2024, 1, 15));
    });
    worker->start();
    std::map<QString, const TAirport*> here;
    for (int round = 0; round < 20; ++round) {
        for (auto it = codes.crbegin(); it != codes.crend(); ++it)
            here[*it] = TAirport::GetAirport(*it);
    }
    // The thread is joined before seen and diff are read. QThread::create leaves the thread
    // unowned, so it is deleted here.
    worker->wait();
    delete worker;

    EXPECT_EQ(seen.at(QStringLiteral("CCU"))->Stadt, QStringLiteral("Kolkata"));
    EXPECT_EQ(seen.at(QStringLiteral("CCU"))->UTCDiffSommer(), 5.5);
    EXPECT_EQ(seen.at(QStringLiteral("QQQ")), TAirport::UnknownAirport());
    EXPECT_EQ(diff, -6);
    for (const QString& code : codes) {
        SCOPED_TRACE(code.toStdString());
        EXPECT_EQ(seen.at(code), here.at(code));   // one object per code, whoever read it first
        EXPECT_EQ(TAirport::GetAirport(code), here.at(code));
    }
}

}   // namespace
