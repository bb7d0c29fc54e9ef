// The personal database module without logbook legs: parameters, version,
// birthdays, the deletions of the rotation rebuild, the connection per thread.
#include "core/MyMessageManager.h"
#include "core/Pfade.h"
#include "core/PrivDatabase.h"
#include "core/Profil.h"
#include "core/ScaleMessage.h"
#include "core/SqlQuery.h"
#include "core/SqlStorage.h"
#include "core/SqlTransaction.h"

#include "tests/support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// A date at midnight, with no time part.
TDateTime D(int y, int m, int d)
{
    return EncodeDate(y, m, d);
}

// folder is declared before db, so the temporary program folder exists before the database opens
// in it and is destroyed only after the database has closed.
class PrivDatabaseTest : public ::testing::Test {
protected:
    // Runs the statement through the connection that db hands out for the calling thread.
    void Exec(const QString& sql) { SqlExec(db.Connection(), sql); }
    // Collects the first column of every row as text, in the order the rows come.
    QStringList Strings(const QString& sql)
    {
        QStringList result;
        TSqlQuery q(db.Connection(), sql);
        q.Exec();
        while (q.Next())
            result << q.Value(0).toString();
        return result;
    }

    TTempProgramFolder folder;
    TPrivDatabase db;
};

TEST_F(PrivDatabaseTest, TheFileRunsWithAWriteAheadLogThatSurvivesAPowerLoss)
{
    // The constructed database registers itself as the instance.
    ASSERT_TRUE(db.IsConnected());
    EXPECT_EQ(TPrivDatabase::Instance(), &db);
    EXPECT_EQ(Strings(QStringLiteral("PRAGMA journal_mode")), QStringList{"wal"});
    // In SQLite a synchronous value of 1 is NORMAL; Shrink must not lower it.
    EXPECT_EQ(Strings(QStringLiteral("PRAGMA synchronous")), QStringList{"1"});   // NORMAL, never OFF
    db.Shrink();
    EXPECT_EQ(Strings(QStringLiteral("PRAGMA synchronous")), QStringList{"1"});
    db.SetCache(10000);
    EXPECT_EQ(Strings(QStringLiteral("PRAGMA cache_size")), QStringList{"10000"});
    // A negative cache_size is a size in KiB in SQLite, so -65536 asks for 64 MiB; Cache() returns
    // the value as set.
    db.SetCache(-65536);
    EXPECT_EQ(db.Cache(), -65536);
}

TEST_F(PrivDatabaseTest, UserParametersAreInsertedThenUpdated)
{
    QString value = QStringLiteral("unverändert");
    // A missing parameter gives false and leaves the out value untouched.
    EXPECT_FALSE(db.GetParamValue(QStringLiteral("Requesttermine"), QStringLiteral("2403"), value));
    EXPECT_EQ(value, QStringLiteral("unverändert"));

    // Texts with quotes are values, never part of the statement.
    db.SetParamValue(QStringLiteral("Requesttermine"), QStringLiteral("2403"), QStringLiteral("a'b"));
    db.SetParamValue(QStringLiteral("Requesttermine"), QStringLiteral("2404"), QStringLiteral("x"));
    db.SetParamValue(QStringLiteral("Requesttermine"), QStringLiteral("2403"), QStringLiteral("c\"d'); drop table uparam; --"));
    ASSERT_TRUE(db.GetParamValue(QStringLiteral("Requesttermine"), QStringLiteral("2403"), value));
    EXPECT_EQ(value, QStringLiteral("c\"d'); drop table uparam; --"));
    ASSERT_TRUE(db.GetParamValue(QStringLiteral("Requesttermine"), QStringLiteral("2404"), value));
    EXPECT_EQ(value, QStringLiteral("x"));
    // Two rows after three writes show that the second write to 2403 updated its row instead of
    // inserting another.
    EXPECT_EQ(Strings(QStringLiteral("select count(*) from uparam")), QStringList{"2"});
    EXPECT_TRUE(folder.Dialogs().Calls().isEmpty());
}

TEST_F(PrivDatabaseTest, FailedParameterWritesAreShownInGerman)
{
    // A trigger stands in for a database that refuses to write.
    Exec(QStringLiteral("create trigger nein before insert on uparam begin select raise(abort, 'voll'); end"));
    db.SetParamValue(QStringLiteral("Requesttermine"), QStringLiteral("2403"), QStringLiteral("x"));
    Exec(QStringLiteral("drop trigger nein"));
    db.SetParamValue(QStringLiteral("Requesttermine"), QStringLiteral("2404"), QStringLiteral("x"));
    // Now the update of the existing 2404 row is refused and shows the second dialog, and the
    // trigger on user makes SetVersion show the third.
    Exec(QStringLiteral("create trigger nein before update on uparam begin select raise(abort, 'voll'); end"));
    db.SetParamValue(QStringLiteral("Requesttermine"), QStringLiteral("2404"), QStringLiteral("y"));
    Exec(QStringLiteral("create trigger nein2 before insert on user begin select raise(abort, 'voll'); end"));
    db.SetVersion(1);

    const auto& calls = folder.Dialogs().Calls();
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls.at(0).Text, QStringLiteral("Parameter \"Requesttermine\" konnten nicht eingetragen werden\nBitte reparieren"));
    EXPECT_EQ(calls.at(1).Text, QStringLiteral("Parameter \"Requesttermine\" konnten nicht verändert werden!\nBitte reparieren"));
    EXPECT_EQ(calls.at(2).Text, QStringLiteral("Die Datenbank ist beschädigt!\nBitte reparieren"));
    for (const auto& call : calls)
        EXPECT_EQ(call.Titel, QStringLiteral("Datenbank"));
    // The refused SetVersion leaves the version at 0.
    EXPECT_EQ(db.Version(), 0);
}

TEST_F(PrivDatabaseTest, VersionIsZeroUntilWrittenAndUserValuesKeepTheirInfo)
{
    EXPECT_EQ(db.Version(), 0);
    db.SetVersion(1);
    EXPECT_EQ(db.Version(), 1);
    db.WriteUserValue(QStringLiteral("O'Brien"), 7, QStringLiteral("Notiz"));
    int value = 0;
    QString info;
    db.ReadUserValue(QStringLiteral("O'Brien"), value, info);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(info, QStringLiteral("Notiz"));
    // A missing key overwrites both out values, with 0 and an empty text.
    db.ReadUserValue(QStringLiteral("fehlt"), value, info);
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(info.isEmpty());
}

TEST_F(PrivDatabaseTest, BirthdaysOfADayWithAgeOrDashesForAnUnknownYear)
{
    // The columns are month and day as MMDD, the year of birth, and the name; the year 1000 stands
    // for an unknown year and is shown as dashes.
    Exec(QStringLiteral("insert into geburtstag values ('0315', 1980, 'Meier')"));
    Exec(QStringLiteral("insert into geburtstag values ('0315', 1000, 'Schulz')"));
    Exec(QStringLiteral("insert into geburtstag values ('0316', 1990, 'A<b>C')"));
    Exec(QStringLiteral("insert into geburtstag values ('0415', 1970, 'April')"));

    // The time of day is ignored; 2021-1980 gives the age 41.
    const TDateTime tag = D(2021, 3, 15) + 0.75;
    // Names are joined by a carriage return in no fixed order, so the lines are sorted before
    // comparing.
    QStringList zeilen = db.GetGeburtstag(tag).split(QLatin1Char('\r'));
    zeilen.sort();
    EXPECT_EQ(zeilen, (QStringList{"Meier (41)", "Schulz (--)"}));
    EXPECT_TRUE(db.IsGeburtstag(tag));
    EXPECT_FALSE(db.IsGeburtstag(D(2021, 3, 17)));
    EXPECT_EQ(db.GetGeburtstag(D(2021, 3, 17)), QString());
    // The name is HTML-escaped and set in bold; 2021-1990 gives 31.
    EXPECT_EQ(db.GetHtmlGeburtstag(D(2021, 3, 16)), QStringLiteral("<b>A&lt;b&gt;C</b> (31)"));
    QStringList html = db.GetHtmlGeburtstag(tag).split(QStringLiteral("<br>"));
    html.sort();
    EXPECT_EQ(html, (QStringList{"<b>Meier</b> (41)", "<b>Schulz</b> (--)"}));
    // Another year and month: 2022-1970 gives 52.
    EXPECT_EQ(db.GetGeburtstag(D(2022, 4, 15)), QStringLiteral("April (52)"));

    // A birthday entered later in the same month shows at once.
    Exec(QStringLiteral("insert into geburtstag values ('0317', 2000, 'Neu')"));
    // IsGeburtstag sees a row added after the earlier queries on this month.
    EXPECT_TRUE(db.IsGeburtstag(D(2021, 3, 17)));
}

QString DataFolderText()
{
    // The database file's path as the dialogs show it, with native separators.
    return QDir::toNativeSeparators(Pfade().Data) + QStringLiteral("quarnpers.s3db");
}

QStringList DataFiles(const TTempProgramFolder& folder)
{
    return QDir(folder.File(QStringLiteral("Data"))).entryList(QDir::Files, QDir::Name);
}

// The bytes of a personal database with a few hundred legs, over many pages.
QByteArray WholeDatabase(const TTempProgramFolder& folder)
{
    // The file lies in the program folder, not in Data, so the TPrivDatabase built here does not
    // touch the database the tests open.
    const QString file = folder.File(QStringLiteral("whole.s3db"));
    {
        // The inner scope closes the database before its bytes are read; 300 rows with
        // 60-character texts fill many pages.
        TPrivDatabase db(file);
        TSqlTransaction ta(db.Connection());
        for (int i = 0; i < 300; ++i) {
            TSqlQuery q(db.Connection(), QStringLiteral("insert into flugdat (Tag, Leg, Flugnr, Bemerkung) values (:pTag, 1, 'LH400', :pText)"));
            q.Bind(QStringLiteral("pTag"), SqlStorage::Datum(D(2021, 1, 1) + i));
            q.Bind(QStringLiteral("pText"), QString(60, QLatin1Char('b')));
            q.Exec();
        }
        ta.Commit();
    }
    const QByteArray bytes = folder.ReadFile(QStringLiteral("whole.s3db"));
    // Only the bytes are kept; each case writes its own damaged copy into Data.
    QFile::remove(file);
    return bytes;
}

// The bytes of an SQLite file without any table of the logbook: none at
// all, or tables of another program.
QByteArray OhneEigeneTabellen(bool fremdeTabellen)
{
    // QTemporaryDir deletes the folder with the file when the function returns.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("x.s3db"));
    {
        // A named connection of its own; the inner scope ends the QSqlDatabase object before
        // removeDatabase, which Qt needs for removing a connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fremd"));
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(db);
            // A user_version of 7 gives the file content although it holds no table of the
            // logbook.
            q.exec(QStringLiteral("PRAGMA user_version = 7"));
            if (fremdeTabellen)
                q.exec(QStringLiteral("create table notizen (text varchar(80))"));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fremd"));
    QFile f(file);
    // An unreadable file gives empty bytes, the same as the zero-byte case.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(PrivDatabase, WithoutAConnectionTheFailureIsShownAndBirthdaysAreEmpty)
{
    // Without a Data folder the database file cannot be created, so the constructor reports the
    // failure.
    TTempProgramFolder folder(false);   // no data folder: the file cannot be made
    TPrivDatabase db;
    EXPECT_FALSE(db.IsConnected());
    ASSERT_EQ(folder.Dialogs().Calls().size(), 1);
    EXPECT_EQ(folder.Dialogs().Calls().first().Text, QStringLiteral("Datenbank nicht gefunden\n") + DataFolderText());
    EXPECT_EQ(folder.Dialogs().Calls().first().Titel, QStringLiteral("Privat"));
    // Without a connection the birthday queries give empty text and false.
    EXPECT_EQ(db.GetGeburtstag(D(2021, 3, 15)), QString());
    EXPECT_FALSE(db.IsGeburtstag(D(2021, 3, 15)));
}

TEST(PrivDatabase, ADamagedFileIsReportedAndLeftExactlyAsItWas)
{
    const struct {
        const char* fall;
        QByteArray (*damage)(QByteArray whole);
    } faelle[] = {
        {"cut in the middle", [](QByteArray whole) { return whole.left(whole.size() / 2); }},
        {"cut inside the header", [](QByteArray whole) { return whole.left(60); }},
        {"text", [](QByteArray) { return QByteArray("Flugbuch\r\nLH400\r\n"); }},
        // the header intact, the table list behind it not: SQLite finds out at the first read
        {"page 1 broken behind the header", [](QByteArray whole) { return whole.replace(100, 1, "\xff", 1); }},
        // a logbook that lost its content, and a database of something else:
        // neither becomes an empty logbook
        {"zero bytes", [](QByteArray) { return QByteArray(); }},
        {"table-less", [](QByteArray) { return OhneEigeneTabellen(false); }},
        {"foreign tables only", [](QByteArray) { return OhneEigeneTabellen(true); }},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.fall);
        // A fresh folder per case, so each expects exactly one dialog.
        TTempProgramFolder folder;
        // The header of an SQLite file is 100 bytes, so the page-1 case changes the first byte
        // after it.
        const QByteArray damaged = fall.damage(WholeDatabase(folder));
        folder.WriteFile(QStringLiteral("Data/quarnpers.s3db"), damaged);
        {
            TPrivDatabase db;
            EXPECT_FALSE(db.IsConnected());
            ASSERT_EQ(folder.Dialogs().Calls().size(), 1);
            EXPECT_EQ(folder.Dialogs().Calls().first().Text,
                      QStringLiteral("Datenbank beschädigt\n") + DataFolderText()
                          + QStringLiteral("\nDie Datei bleibt unverändert. Bitte aus einer Sicherung wiederherstellen."));
            EXPECT_EQ(folder.Dialogs().Calls().first().Titel, QStringLiteral("Privat"));
        }
        // The damaged file must stay byte for byte as written, and no other file may appear beside
        // it in Data.
        EXPECT_EQ(folder.ReadFile(QStringLiteral("Data/quarnpers.s3db")), damaged);
        EXPECT_EQ(DataFiles(folder), QStringList{QStringLiteral("quarnpers.s3db")});
    }
}

// Only a missing file becomes a new logbook; it is complete before it takes
// its name, so a program ended while making it leaves no table-less file
// behind (which the next start would report as damaged).
TEST(PrivDatabase, AMissingFileBecomesAWorkingDatabaseMadeBesideItsName)
{
    TTempProgramFolder folder;
    // A half-written leftover under the name used while building a new file.
    folder.WriteFile(QStringLiteral("Data/quarnpers.s3db.neu"), "halb");
    TPrivDatabase db;
    // The leftover does not stop the new database from being made and opened without a dialog.
    EXPECT_TRUE(db.IsConnected());
    EXPECT_TRUE(folder.Dialogs().Calls().isEmpty());
    EXPECT_TRUE(db.Connection().tables().contains(QStringLiteral("flugdat")));
    // The connection is closed before Data is listed; then only the final file remains, with the
    // leftover gone.
    db.Disconnect();
    EXPECT_EQ(DataFiles(folder), QStringList{QStringLiteral("quarnpers.s3db")});
}

TEST(PrivDatabase, AFileOrDataFolderThatRefusesWritingIsReportedAsSuch)
{
    // %1 takes the path of the database file.
    const QString text = QStringLiteral("Datenbank schreibgeschützt\n%1\n"
                                        "Das Programm braucht Schreibrechte für die Datei und den Ordner.");
    {
        SCOPED_TRACE("file");
        TTempProgramFolder folder;
        { TPrivDatabase made; }
        const QByteArray before = folder.ReadFile(QStringLiteral("Data/quarnpers.s3db"));
        // Where the file cannot be made read-only, GTEST_SKIP ends the whole test, so the second
        // block is skipped too.
        if (!folder.Schreibschutz(QStringLiteral("Data/quarnpers.s3db")))
            GTEST_SKIP() << "no file here refuses writing";
        TPrivDatabase db;
        EXPECT_FALSE(db.IsConnected());
        ASSERT_EQ(folder.Dialogs().Calls().size(), 1);
        EXPECT_EQ(folder.Dialogs().Calls().first().Text, text.arg(DataFolderText()));
        EXPECT_EQ(folder.Dialogs().Calls().first().Titel, QStringLiteral("Privat"));
        // The protected file keeps its bytes.
        EXPECT_EQ(folder.ReadFile(QStringLiteral("Data/quarnpers.s3db")), before);
    }
    {
        SCOPED_TRACE("data folder, no file yet");
        TTempProgramFolder folder;
        if (!folder.Schreibschutz(QStringLiteral("Data")))
            GTEST_SKIP() << "no folder here refuses writing";
        TPrivDatabase db;
        EXPECT_FALSE(db.IsConnected());
        ASSERT_EQ(folder.Dialogs().Calls().size(), 1);
        EXPECT_EQ(folder.Dialogs().Calls().first().Text, text.arg(DataFolderText()));
        // Nothing is created in a folder that refuses writing.
        EXPECT_TRUE(DataFiles(folder).isEmpty());
    }
}

TEST_F(PrivDatabaseTest, TheRebuildDeletesRotationsFromTheMonthBeforeAndLayoverRows)
{
    // Only the rows of type 1 on 2021-02-01 and of type 2 in April lie on or after the returned
    // day with a type other than -1.
    Exec(QStringLiteral("insert into flugbuch (Startdatum, Startzeit, Typ) values ('2021-01-31', '10:00:00', 1)"));
    Exec(QStringLiteral("insert into flugbuch (Startdatum, Startzeit, Typ) values ('2021-02-01', '10:00:00', 1)"));
    Exec(QStringLiteral("insert into flugbuch (Startdatum, Startzeit, Typ) values ('2021-03-10', '10:00:00', -1)"));
    Exec(QStringLiteral("insert into flugbuch (Startdatum, Startzeit, Typ) values ('2021-04-10', '10:00:00', 2)"));
    // Of the flugdat rows only the LAY row of leg 0 on 2021-02-01 is on or after that day; the leg
    // 1 row stays.
    Exec(QStringLiteral("insert into flugdat (Tag, Leg, Bez) values ('2021-01-31', 0, 'LAY')"));
    Exec(QStringLiteral("insert into flugdat (Tag, Leg, Bez) values ('2021-02-01', 0, 'LAY')"));
    Exec(QStringLiteral("insert into flugdat (Tag, Leg, Bez) values ('2021-02-05', 1, '')"));

    // For a day in March the deletion starts at the first day of the month before, which is
    // returned.
    EXPECT_EQ(db.DeleteAlleUmlAndLayover(D(2021, 3, 15)), D(2021, 2, 1));
    EXPECT_EQ(Strings(QStringLiteral("select Startdatum from flugbuch order by Startdatum")),
              (QStringList{"2021-01-31", "2021-03-10"}));
    EXPECT_EQ(Strings(QStringLiteral("select Tag from flugdat order by Tag")), (QStringList{"2021-01-31", "2021-02-05"}));

    // 0 deletes from the first day on and returns 1; what remains is the row of type -1 and the
    // rows of flugdat that are not layovers.
    EXPECT_EQ(db.DeleteAlleUmlAndLayover(0), 1);
    EXPECT_EQ(Strings(QStringLiteral("select Startdatum from flugbuch")), QStringList{"2021-03-10"});
    EXPECT_EQ(Strings(QStringLiteral("select Tag from flugdat")), QStringList{"2021-02-05"});
}

// Deleting from the first day on empties the table when no row stays, and
// keeps exactly the rows the condition does not hold for when some do: a
// day or type that is NULL, a day stored as a number (it sorts before every
// text), a row of type -1.
TEST_F(PrivDatabaseTest, DeletingFromTheFirstDayKeepsWhatTheConditionKeeps)
{
    Exec(QStringLiteral("insert into flugbuch (Startdatum, Startzeit, Typ) values ('2021-01-31', '10:00:00', 1)"));
    Exec(QStringLiteral("insert into flugbuch (Startdatum, Startzeit, Typ) values ('2021-02-01', '10:00:00', 0)"));
    Exec(QStringLiteral("insert into flugbuch (Startdatum, Startzeit, Typ) values (NULL, '11:00:00', 1)"));
    Exec(QStringLiteral("insert into flugbuch (Startdatum, Startzeit, Typ) values (20210101, '12:00:00', 1)"));
    Exec(QStringLiteral("insert into flugbuch (Startdatum, Startzeit, Typ) values ('2021-02-02', '13:00:00', NULL)"));
    Exec(QStringLiteral("insert into flugbuch (Startdatum, Startzeit, Typ) values ('2021-02-03', '14:00:00', -1)"));
    // Only the two rows with a text day and a type other than -1 or NULL go; the NULL day, the
    // numeric day, the NULL type and the type -1 rows stay.
    EXPECT_EQ(db.DeleteAlleUmlAndLayover(0), 1);
    EXPECT_EQ(Strings(QStringLiteral("select Startzeit from flugbuch order by Startzeit")),
              (QStringList{"11:00:00", "12:00:00", "13:00:00", "14:00:00"}));

    Exec(QStringLiteral("delete from flugbuch"));
    Exec(QStringLiteral("insert into flugbuch (Startdatum, Startzeit, Typ) values ('2021-01-31', '10:00:00', 1)"));
    Exec(QStringLiteral("insert into flugbuch (Startdatum, Startzeit, Typ) values ('1999-12-31', '10:00:00', 5)"));
    // Both rows match, so the table ends up empty.
    EXPECT_EQ(db.DeleteAlleUmlAndLayover(0), 1);
    EXPECT_TRUE(Strings(QStringLiteral("select Startzeit from flugbuch")).isEmpty());
    // The empty table takes new rows as before.
    Exec(QStringLiteral("insert into flugbuch (Startdatum, Startzeit, Typ) values ('2021-01-31', '10:00:00', 1)"));
    EXPECT_EQ(Strings(QStringLiteral("select Startdatum from flugbuch")), QStringList{"2021-01-31"});
}

TEST_F(PrivDatabaseTest, DeleteFlugAndTheSimulatorPlace)
{
    Exec(QStringLiteral("insert into flugdat (Tag, Leg, Flugnr, Von) values ('2021-05-10', 1, 'SIM1', 'MUC')"));
    Exec(QStringLiteral("insert into flugdat (Tag, Leg, Flugnr, Von) values ('2021-05-10', 2, 'SIM1', 'HAM')"));
    // The place of the simulator on a day is the Von of its leg 1 there, MUC and not HAM.
    EXPECT_EQ(db.GetSimOrt(QStringLiteral("SIM1"), D(2021, 5, 10)), QStringLiteral("MUC"));
    TProfilStatus status;
    status.AktHomebase = QStringLiteral("DUS");
    // On a day without that simulator the place falls back to the home base of the profile status
    // set for this scope.
    TProfilStatusScope scope(status);
    EXPECT_EQ(db.GetSimOrt(QStringLiteral("SIM1"), D(2021, 5, 11)), QStringLiteral("DUS"));

    // Only leg 1 of that day is deleted.
    EXPECT_TRUE(db.DeleteFlug(D(2021, 5, 10), 1));
    EXPECT_EQ(Strings(QStringLiteral("select Von from flugdat")), QStringList{"HAM"});
    Exec(QStringLiteral("create trigger nein before delete on flugdat begin select raise(abort, 'voll'); end"));
    // A refused delete throws ESqlError instead of returning false.
    EXPECT_THROW(db.DeleteFlug(D(2021, 5, 10), 2), ESqlError);
}

TEST_F(PrivDatabaseTest, EveryThreadReadsThroughItsOwnConnection)
{
    Exec(QStringLiteral("insert into flugdat (Tag, Leg, Flugnr) values ('2021-05-10', 1, 'LH400')"));
    // The transaction stays open on this thread, so the second row is not committed while the
    // worker runs.
    TSqlTransaction offen(db.Connection());
    Exec(QStringLiteral("insert into flugdat (Tag, Leg, Flugnr) values ('2021-05-10', 2, 'LH401')"));

    QString gesehen, verbindung;
    // db.Connection() called in the worker gives that thread its own connection, which sees only
    // the committed row.
    QThread* worker = QThread::create([&] {
        verbindung = db.Connection().connectionName();
        TSqlQuery q(db.Connection(), QStringLiteral("select count(*) from flugdat"));
        q.Exec();
        if (q.Next())
            gesehen = q.Value(0).toString();
    });
    worker->start();
    worker->wait();
    delete worker;
    EXPECT_EQ(gesehen, QStringLiteral("1"));   // not the uncommitted row of this thread
    EXPECT_NE(verbindung, db.Connection().connectionName());
    EXPECT_FALSE(QSqlDatabase::contains(verbindung));   // closed with its thread

    // A thread that works on rows this thread holds is kept from the file,
    // which would not show it the uncommitted row; this thread is not.
    bool gesperrt = false, danach = false;
    worker = QThread::create([&] {
        {
            // While this object lives in the worker, Connection() throws ELogbuchDateiGesperrt and
            // opens nothing.
            const TOhneLogbuchDatei ohne;
            try {
                db.Connection();
            } catch (const ELogbuchDateiGesperrt&) {
                gesperrt = true;
            }
            EXPECT_FALSE(db.IsConnected());   // not even connected
        }
        // Once the scope has ended, the same thread connects normally.
        danach = db.Connection().isOpen();
    });
    worker->start();
    worker->wait();
    delete worker;
    EXPECT_TRUE(gesperrt);
    EXPECT_TRUE(danach);
    // The block is not active on the test's thread, whose connection stays open.
    EXPECT_FALSE(TOhneLogbuchDatei::Aktiv());
    EXPECT_TRUE(db.Connection().isOpen());
    // Committing closes the transaction before the fixture tears down the database.
    offen.Commit();
}

// A screen whose density changes changes the skin's scale: the module sends
// one scale message with no sender, the scale in percent of 96 dpi and the
// old density; the same density again sends nothing.
TEST_F(PrivDatabaseTest, AChangedScreenDensitySendsTheScaleMessage)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // Rounded logical dpi; the scale in percent is dpi*100/96 rounded, so 96 dpi is 100 percent
    // and 120 dpi is 125 percent.
    const int vorher = int(std::lround(screen->logicalDotsPerInch()));
    struct TEmpfang {
        bool OhneSender = false;
        TScaleChangeData Daten;
    };
    QList<TEmpfang> empfangen;
    auto& bus = TMyMessageManager::Instance();
    const int id = bus.SubscribeToMessage<TScaleMessage>([&empfangen](const QObject* sender, TScaleMessage& m) {
        empfangen.append({sender == nullptr, m.ScaleData()});
    });
    // The signal is emitted by hand: the first change sends a message, the repeat of the same
    // density sends none, and the return to the old density sends the second.
    Q_EMIT screen->logicalDotsPerInchChanged(vorher * 1.25);
    Q_EMIT screen->logicalDotsPerInchChanged(vorher * 1.25);
    Q_EMIT screen->logicalDotsPerInchChanged(vorher);
    // Unsubscribed before the checks, since the handler writes into a local list that goes away
    // with the test.
    bus.Unsubscribe<TScaleMessage>(id);

    ASSERT_EQ(empfangen.size(), 2);
    EXPECT_TRUE(empfangen[0].OhneSender);
    EXPECT_EQ(empfangen[0].Daten.OldScaleMode, 0);
    EXPECT_EQ(empfangen[0].Daten.NewScaleMode, 0);
    EXPECT_EQ(empfangen[0].Daten.OldScalePercent, int(std::lround(vorher * 100.0 / 96)));
    EXPECT_EQ(empfangen[0].Daten.NewScalePercent, int(std::lround(vorher * 125.0 / 96)));
    EXPECT_EQ(empfangen[0].Daten.OldPPI, vorher);
    // The second message returns to the old scale and carries the raised density,
    // round(vorher*1.25), as its old one.
    EXPECT_EQ(empfangen[1].Daten.NewScalePercent, empfangen[0].Daten.OldScalePercent);
    EXPECT_EQ(empfangen[1].Daten.OldPPI, int(std::lround(vorher * 1.25)));
}

}   // namespace
