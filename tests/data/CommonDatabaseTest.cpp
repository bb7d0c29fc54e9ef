// The common database the build makes from data/*.csv.

#include "core/CommonSchema.h"
#include "core/Datacom.h"
#include "core/DateTime.h"
#include "core/Profil.h"
#include "model/Spesensatz.h"
#include "tests/support/TempProgramFolder.h"

#include <QFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Parses the stored "yyyy-MM-dd HH:mm:ss" text and marks it as UTC; text in any other form, such
// as a bare day, gives an invalid QDateTime, which the period walk rejects.
QDateTime Utc(const QVariant& stored)
{
    QDateTime dt = QDateTime::fromString(stored.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // setTimeZone keeps the date and clock fields, so "2024-03-31 01:00:00" stays 01:00 UTC
    // instead of being shifted from the machine's zone.
    dt.setTimeZone(QTimeZone::utc());
    return dt;
}

class CommonDatabase : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // One read-only connection named "shipped" serves every test in the suite; it is opened
        // once here and removed in TearDownTestSuite.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("shipped"));
        db.setDatabaseName(QStringLiteral(QUARN_COMMDB_FILE));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        // Checked before opening, so a missing file is reported with its path rather than as a
        // bare open error.
        ASSERT_TRUE(QFile::exists(QStringLiteral(QUARN_COMMDB_FILE))) << QUARN_COMMDB_FILE;
        ASSERT_TRUE(db.open()) << qPrintable(db.lastError().text());
    }
    static void TearDownTestSuite()
    {
        // Passing false fetches the connection without opening it again before it is closed and
        // removed.
        QSqlDatabase::database(QStringLiteral("shipped"), false).close();
        QSqlDatabase::removeDatabase(QStringLiteral("shipped"));
    }
    static QSqlQuery Query(const QString& sql)
    {
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("shipped"), false));
        // A failing statement is recorded with its text and the driver's error, but the test goes
        // on with the inactive query.
        EXPECT_TRUE(q.exec(sql)) << qPrintable(sql) << ": " << qPrintable(q.lastError().text());
        return q;
    }
    static int Count(const QString& sql)
    {
        QSqlQuery q = Query(sql);
        // A count always yields one row, so -1 means the query itself failed.
        return q.next() ? q.value(0).toInt() : -1;
    }
    // The offset of the zone in force at a UTC date-time "YYYY-MM-DD HH:MM:SS" or a day "YYYY-MM-DD".
    static QVariant Diff(const QString& zone, const QString& when)
    {
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("shipped"), false));
        // The bound text is compared with the stored values, so a bare day sorts before any time
        // on that day: "2024-03-31" lies inside a period ending "2024-03-31 00:59:59" and before
        // the one starting at 01:00:00.
        q.prepare(QStringLiteral("select diff from tz where tz = :pTz and start <= :pStart and ende >= :pEnde"));
        q.bindValue(QStringLiteral(":pTz"), zone);
        q.bindValue(QStringLiteral(":pStart"), when);
        q.bindValue(QStringLiteral(":pEnde"), when);
        if (!q.exec() || !q.next())
            return {};
        const QVariant diff = q.value(0);
        return q.next() ? QVariant(QStringLiteral("two periods")) : diff;
    }
};

TEST_F(CommonDatabase, EveryTableIsThere)
{
    const QStringList tables = QSqlDatabase::database(QStringLiteral("shipped"), false).tables();
    // Every table that CommonSchema names must exist in the shipped file.
    for (const CommonSchema::TTabelle& t : CommonSchema::Tabellen())
        EXPECT_TRUE(tables.contains(t.Name)) << qPrintable(t.Name);
    EXPECT_TRUE(QSqlDatabase::database(QStringLiteral("shipped"), false)
                    .record(QStringLiteral("layover"))
                    .contains(QStringLiteral("Pending")));
}

TEST_F(CommonDatabase, AirportsWithCodesPositionAndZone)
{
    const int airports = Count(QStringLiteral("select count(*) from airports"));
    // The count must lie within a band, and the number of distinct IATA codes must equal it, so
    // each code appears only once.
    EXPECT_GE(airports, 4400);
    EXPECT_LE(airports, 5000);
    EXPECT_EQ(Count(QStringLiteral("select count(distinct AIRPKurz) from airports")), airports);
    // Each airport needs a three-letter IATA code, a Timezone equal to its tz column, its names
    // and country, and a position on the globe.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from airports where length(AIRPKurz) <> 3 or Timezone is null "
                                   "or tz <> Timezone or Name is null or ISO is null or Land is null or country is null "
                                   "or lat is null or lon is null or lat < -90 or lat > 90 or lon < -180 or lon > 180")),
              0);
    // ICAO codes are four characters or missing, never an empty text (an empty code finds no airport)
    EXPECT_EQ(Count(QStringLiteral("select count(*) from airports where AIRPLang = '' or length(AIRPLang) <> 4")), 0);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from airports where status <> 0")), 0);

    const struct {
        const char* iata;
        const char* icao;
        const char* zone;
        double lat, lon;
        const char* land;
        bool europa;
    } rows[] = {
        {"FRA", "EDDF", "Europe/Berlin", 50.0333, 8.5706, "Deutschland", true},
        {"JFK", "KJFK", "America/New_York", 40.6398, -73.7789, "Vereinigte Staaten", false},
        {"NRT", "RJAA", "Asia/Tokyo", 35.7647, 140.3864, "Japan", false},
        {"GRU", "SBGR", "America/Sao_Paulo", -23.4356, -46.4731, "Brasilien", false},
        {"WDH", "FYWH", "Africa/Windhoek", -22.4799, 17.4709, "Namibia", false},
    };
    for (const auto& row : rows) {
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("shipped"), false));
        // :pAir1 is matched against the ICAO column and :pAir2 against IATA, with both bound to
        // the same code.
        q.prepare(QStringLiteral("select * from airports where (AIRPLang = :pAir1) or (AIRPKurz = :pAir2)"));
        q.bindValue(QStringLiteral(":pAir1"), QString::fromLatin1(row.iata));
        q.bindValue(QStringLiteral(":pAir2"), QString::fromLatin1(row.iata));
        ASSERT_TRUE(q.exec() && q.next()) << row.iata;
        EXPECT_EQ(q.value(QStringLiteral("AIRPLang")).toString(), QLatin1String(row.icao));
        EXPECT_EQ(q.value(QStringLiteral("Timezone")).toString(), QLatin1String(row.zone)) << row.iata;
        EXPECT_NEAR(q.value(QStringLiteral("lat")).toDouble(), row.lat, 0.05) << row.iata;
        EXPECT_NEAR(q.value(QStringLiteral("lon")).toDouble(), row.lon, 0.05) << row.iata;
        EXPECT_EQ(q.value(QStringLiteral("Land")).toString(), QString::fromUtf8(row.land));
        EXPECT_EQ(q.value(QStringLiteral("Europa")).toInt() != 0, row.europa) << row.iata;
        // Each code must find exactly one row.
        EXPECT_FALSE(q.next());
        // the ICAO code finds the same row
        q.bindValue(QStringLiteral(":pAir1"), QString::fromLatin1(row.icao));
        // Rebinding reuses the prepared statement; the ICAO code must lead back to the same IATA
        // code.
        q.bindValue(QStringLiteral(":pAir2"), QString::fromLatin1(row.icao));
        ASSERT_TRUE(q.exec() && q.next());
        EXPECT_EQ(q.value(QStringLiteral("AIRPKurz")).toString(), QLatin1String(row.iata));
    }
    // the names keep their own letters
    QSqlQuery gru = Query(QStringLiteral("select Stadt from airports where AIRPKurz = 'GRU'"));
    ASSERT_TRUE(gru.next());
    // The accented name must survive being stored and read back as UTF-8 text.
    EXPECT_EQ(gru.value(0).toString(), QStringLiteral("São Paulo"));
}

TEST_F(CommonDatabase, TimeZonePeriodsGiveTheOffsets)
{
    const struct {
        const char* zone;
        double winter, summer;   // 15 January and 15 July 2024
    } rows[] = {
        {"Europe/Berlin", 1, 2}, {"America/New_York", -5, -4}, {"Asia/Tokyo", 9, 9},
        {"America/Sao_Paulo", -3, -3}, {"Africa/Windhoek", 2, 2}, {"Asia/Kolkata", 5.5, 5.5},
        {"Asia/Kathmandu", 5.75, 5.75}, {"Australia/Sydney", 11, 10},
    };
    for (const auto& row : rows) {
        const QString zone = QString::fromLatin1(row.zone);
        // Winter is asked with a bare day and summer with noon, so both forms of Diff are used;
        // Sydney's 11 and 10 show the southern seasons.
        EXPECT_DOUBLE_EQ(Diff(zone, QStringLiteral("2024-01-15")).toDouble(), row.winter) << row.zone;
        EXPECT_DOUBLE_EQ(Diff(zone, QStringLiteral("2024-07-15 12:00:00")).toDouble(), row.summer) << row.zone;
    }
    // the switch: 31.03.2024 01:00 UTC; a day gives the period in force at 00:00 UTC
    EXPECT_EQ(Diff(QStringLiteral("Europe/Berlin"), QStringLiteral("2024-03-31")).toDouble(), 1.0);
    EXPECT_EQ(Diff(QStringLiteral("Europe/Berlin"), QStringLiteral("2024-03-31 00:59:59")).toDouble(), 1.0);
    EXPECT_EQ(Diff(QStringLiteral("Europe/Berlin"), QStringLiteral("2024-03-31 01:00:00")).toDouble(), 2.0);
    EXPECT_EQ(Diff(QStringLiteral("Europe/Berlin"), QStringLiteral("2024-10-27")).toDouble(), 2.0);
    // An unknown zone finds no period and gives an invalid QVariant.
    EXPECT_FALSE(Diff(QStringLiteral("Europe/Nowhere"), QStringLiteral("2024-01-15")).isValid());

    // every airport's zone has periods from 2000 to 2040 without gap or overlap
    EXPECT_EQ(Count(QStringLiteral("select count(*) from airports a where not exists "
                                   "(select 1 from tz t where t.tz = a.tz)")),
              0);
    // Sorted by zone and start, so each zone's periods come as one run; for Berlin, a period
    // ending 2024-03-31 00:59:59 must be followed by one starting at 01:00:00.
    QSqlQuery q = Query(QStringLiteral("select tz, start, ende from tz order by tz, start"));
    QString zone;
    QDateTime lastEnde;
    int zones = 0;
    while (q.next()) {
        const QDateTime start = Utc(q.value(1));
        const QDateTime ende = Utc(q.value(2));
        ASSERT_TRUE(start.isValid() && ende.isValid() && start <= ende) << qPrintable(q.value(0).toString());
        // On a new zone, the previous zone's last period must end at 2040-12-31 23:59:59, and the
        // new zone must begin by 1 January 2000.
        if (q.value(0).toString() != zone) {
            if (!zone.isEmpty()) {
                EXPECT_EQ(lastEnde.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), QStringLiteral("2040-12-31 23:59:59"))
                    << qPrintable(zone);
            }
            zone = q.value(0).toString();
            ++zones;
            EXPECT_LE(start.date(), QDate(2000, 1, 1)) << qPrintable(zone);
        } else {
            // Within a zone each start is exactly one second after the previous end, so there is
            // no gap and no overlap.
            EXPECT_EQ(lastEnde.addSecs(1), start) << qPrintable(zone);
        }
        lastEnde = ende;
    }
    EXPECT_GT(zones, 300);
}

TEST_F(CommonDatabase, PeriodsAgreeWithTheTimeZoneLibrary)
{
    // Whatever the library behind QTimeZone says at the middle of a period.
    QSqlQuery q = Query(QStringLiteral("select tz, start, ende, diff from tz where tz in "
                                       "('Europe/Berlin', 'America/New_York', 'Africa/Windhoek', 'America/Sao_Paulo') "
                                       "and start >= '2010-01-01' and start < '2030-01-01'"));
    int checked = 0;
    while (q.next()) {
        const QTimeZone zone(q.value(0).toString().toUtf8());
        ASSERT_TRUE(zone.isValid());
        const QDateTime start = Utc(q.value(1));
        const QDateTime ende = Utc(q.value(2));
        // The middle of a period lies far from both switches, so an edge that is off by a second
        // cannot change the offset; secsTo is halved by integer division.
        const QDateTime mitte = start.addSecs(start.secsTo(ende) / 2);
        // offsetFromUtc gives seconds, so 7200 becomes 2.0 for Berlin in summer.
        EXPECT_DOUBLE_EQ(zone.offsetFromUtc(mitte) / 3600.0, q.value(3).toDouble())
            << qPrintable(q.value(0).toString()) << " " << qPrintable(q.value(1).toString());
        ++checked;
    }
    // Ensures that the filter matched enough periods of the four zones for the check to mean
    // something.
    EXPECT_GT(checked, 50);
}

TEST_F(CommonDatabase, DelayCodesAndAircraftTypes)
{
    EXPECT_GE(Count(QStringLiteral("select count(*) from delaycodes")), 80);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from delaycodes where Bezeichnung is null or Cat is null")), 0);
    EXPECT_GE(Count(QStringLiteral("select count(*) from aircrafttypes")), 150);
    // Engine kind, aircraft kind and weight class must each be one of the listed letters, and
    // every type needs at least one engine.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from aircrafttypes where Enginetyp not in ('P', 'T', 'J') "
                                   "or Aircrafttype not in ('L', 'S', 'A', 'H', 'D', 'G', 'T') "
                                   "or Weightclass not in ('-', 'L', 'M', 'H') or Engines < 1")),
              0);
    // Zero only when no Type occurs twice.
    EXPECT_EQ(Count(QStringLiteral("select count(*) - count(distinct Type) from aircrafttypes")), 0);
    // The aircraft and layover tables ship empty.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from aircraft")), 0);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from layover")), 0);
}

TEST_F(CommonDatabase, AllowanceRatesOfTheShippedYears)
{
    // the years of the official rates have their tables, the others stay empty
    for (const QString& t : CommonSchema::SpesenJahresTabellen()) {
        const int rows = Count(QStringLiteral("select count(*) from %1").arg(t));
        // Compared as text, which orders names of the form spesenYYYY by year: "spesen2019" sorts
        // before "spesen2023".
        if (t >= QStringLiteral("spesen2023")) {
            EXPECT_GE(rows, 200) << qPrintable(t);
            // A rated row needs a two-letter country code, a positive SP814 equal to SP1424, a
            // larger SP24 and a night rate.
            EXPECT_EQ(Count(QStringLiteral("select count(*) from %1 where length(LandCode) <> 2 or SP814 is null "
                                           "or SP814 <= 0 or SP1424 <> SP814 or SP24 <= SP814 or SPNacht is null")
                                .arg(t)),
                      0)
                << qPrintable(t);
        } else {
            EXPECT_EQ(rows, 0) << qPrintable(t);
        }
    }
    EXPECT_TRUE(CommonSchema::SpesenJahresTabellen().contains(QStringLiteral("spesen2026")));
    // one row per airport with its country; most with rates
    EXPECT_EQ(Count(QStringLiteral("select count(*) from spesen")), Count(QStringLiteral("select count(*) from airports")));
    // The join checks that each airport's spesen row has the same country code and Europe flag as
    // the airport itself.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from airports a join spesen s on s.iata = a.AIRPKurz "
                                   "where s.Landcode <> a.ISO or s.Europa <> a.Europa")),
              0);
    EXPECT_LT(Count(QStringLiteral("select count(*) from spesen where SP814 is null")), 150);

    // rates of the letters: a whole day in the United States 59 euros (2023 to 2026), in Germany 28
    const struct {
        const char* tabelle;
        const char* land;
        double sp814, sp24;
    } rows[] = {
        {"spesen2023", "US", 40, 59}, {"spesen2026", "US", 40, 59}, {"spesen2024", "DE", 14, 28},
        {"spesen2025", "FR", 36, 53}, {"spesen2026", "LU", 42, 63},
    };
    for (const auto& row : rows) {
        // The table and country names are pasted into the SQL text by arg.
        QSqlQuery q = Query(QStringLiteral("select SP814, SP24 from %1 where LandCode = '%2'")
                                .arg(QLatin1String(row.tabelle), QLatin1String(row.land)));
        ASSERT_TRUE(q.next()) << row.tabelle << " " << row.land;
        EXPECT_DOUBLE_EQ(q.value(0).toDouble(), row.sp814) << row.tabelle << " " << row.land;
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), row.sp24) << row.tabelle << " " << row.land;
    }
}

TEST(CommonDatabaseInstalled, PerDiemFromTheShippedRates)
{
    // The shipped file is installed as a copy in a temporary program folder, and TDatacom is then
    // expected to connect to it.
    TTempProgramFolder folder;
    TProfilStatusScope profil;
    const QString target = folder.File(QStringLiteral("Data/quarncomm.s3db"));
    ASSERT_TRUE(TDatacom::InstallShippedDatabase(QStringLiteral(QUARN_COMMDB_FILE), target));
    TDatacom datacom;
    ASSERT_TRUE(datacom.IsConnected());
    QString code;
    // The whole-day rate for the United States in 2024 is 59, and the country code comes back
    // through code.
    EXPECT_DOUBLE_EQ(TagesPauschale(QStringLiteral("JFK"), code, false, 1.0, EncodeDate(2024, 5, 1)), 59);
    EXPECT_EQ(code, QStringLiteral("US"));
    // With 0.5 for Munich in 2025, the expected 14 equals the German SP814 value that spesen2024
    // holds above.
    EXPECT_DOUBLE_EQ(TagesPauschale(QStringLiteral("MUC"), code, false, 0.5, EncodeDate(2025, 5, 1)), 14);
    EXPECT_EQ(code, QStringLiteral("DE"));
    // an airport of a country the letters do not name takes Luxembourg's rates
    EXPECT_DOUBLE_EQ(TagesPauschale(QStringLiteral("BGW"), code, false, 1.0, EncodeDate(2026, 5, 1)), 63);
    // The 63 above equals the LU whole-day rate in spesen2026, and the code reported is LU.
    EXPECT_EQ(code, QStringLiteral("LU"));
    EXPECT_TRUE(IsAussereuropa(QStringLiteral("JFK")));
    EXPECT_FALSE(IsAussereuropa(QStringLiteral("LHR")));
    // IsAusland is false for a German airport and true for a French one, and IsAussereuropa
    // separates New York from London.
    EXPECT_FALSE(IsAusland(QStringLiteral("FRA")));
    EXPECT_TRUE(IsAusland(QStringLiteral("CDG")));
}

TEST(CommonDatabaseInstalled, ModuleWorksOnTheShippedCopy)
{
    TTempProgramFolder folder;
    const QString target = folder.File(QStringLiteral("Data/quarncomm.s3db"));
    ASSERT_TRUE(TDatacom::InstallShippedDatabase(QStringLiteral(QUARN_COMMDB_FILE), target));
    TDatacom datacom;
    ASSERT_TRUE(datacom.IsConnected());
    // A working install raises no dialog.
    EXPECT_TRUE(folder.Dialogs().Calls().isEmpty());
    EXPECT_EQ(datacom.Finddelay(QStringLiteral("93")), QStringLiteral("Aircraft rotation, late arrival of aircraft from another flight"));
    // The type is found even though it is asked for in lower case.
    EXPECT_TRUE(datacom.IsMusterVorhanden(QStringLiteral("b748")));
    EXPECT_TRUE(datacom.IsMusterVorhanden(QStringLiteral("A20N")));
    EXPECT_TRUE(datacom.GetLOAIATAList().isEmpty());
    // The aircraft table ships empty, so no registration has a type.
    EXPECT_EQ(datacom.FindMuster(QStringLiteral("D-AIMA"), EncodeDate(2024, 1, 1)), QString());
}

}   // namespace
