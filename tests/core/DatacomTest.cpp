/*
 * Exercises TDatacom, the connection to the program's common SQLite database Data/quarncomm.s3db
 * inside a temporary program folder. It covers how a missing, damaged or read-only file is judged
 * and reported once through the folder's dialog recorder while the file stays unchanged, and how a
 * good file is completed with the program's tables. It also covers how each thread gets its own
 * connection, how look-ups treat input that carries SQL text as a plain value, and how a shipped
 * copy is installed or takes the place of a damaged file. MakeDatabase prepares files over a
 * separate connection that is closed and removed before TDatacom opens them, and TInfoRecorder
 * captures the status texts a start sends.
 */
#include "core/Datacom.h"

#include "core/CommonSchema.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "core/RepositoryLayover.h"
#include "tests/support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Runs the statements on a database file of its own connection.
void MakeDatabase(const QString& file, const QStringList& statements)
{
    {
        // The db and q objects live in an inner block, so no handle to the "setup" connection is
        // left when removeDatabase runs. Qt warns about, and keeps, a connection that is still in
        // use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("setup"));
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const QString& sql : statements)
            ASSERT_TRUE(q.exec(sql)) << qPrintable(sql) << ": " << qPrintable(q.lastError().text());
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("setup"));
}

QString Create(const QString& table)
{
    // Dereferences the schema entry, so the name must be one CommonSchema knows.
    return CommonSchema::Tabelle(table)->Create;
}

QStringList Tables(TDatacom& datacom)
{
    // Sorted without regard to case, so comparisons do not depend on the order the driver lists
    // tables in.
    QStringList names = datacom.Connection().tables(QSql::Tables);
    names.sort(Qt::CaseInsensitive);
    return names;
}

// Records the status texts and their senders while it lives.
class TInfoRecorder {
public:
    TInfoRecorder()
    {
        // The callback captures this, so the destructor must unsubscribe it by the stored id
        // before the recorder goes away.
        m_id = TMyMessageManager::Instance().SubscribeToMessage<TInfoMessage>(
            [this](const QObject* sender, TInfoMessage& m) {
                Texte << m.Text();
                Sender << sender;
            });
    }
    ~TInfoRecorder() { TMyMessageManager::Instance().Unsubscribe<TInfoMessage>(m_id); }
    QStringList Texte;
    QList<const QObject*> Sender;

private:
    int m_id = 0;
};

// The four texts a start sends, in this order. They are the same whether or not the database could
// be opened, as the first test shows.
const QStringList kStatusTexte{QStringLiteral("Connect CommonDB..."), QStringLiteral("Connect CommonDB...Speedup"),
                               QStringLiteral("Check Tables..."), QStringLiteral("Check Tables..Done.")};

// A missing file gives one dialog titled "Common", and the start still runs to the end. Opening
// must create no empty file, and failing queries must add no dialog of their own. The second part
// writes 4096 bytes of 'x': one message, an empty delay look-up, and the file byte for byte as
// before.
TEST(Datacom, MissingOrDamagedDatabaseIsReported)
{
    TTempProgramFolder folder;
    {
        TInfoRecorder info;
        TDatacom datacom;
        EXPECT_FALSE(datacom.IsConnected());
        ASSERT_EQ(folder.Dialogs().Calls().size(), 1);   // once, not again for the tables or the repository
        EXPECT_EQ(folder.Dialogs().Calls().first().Titel, QStringLiteral("Common"));
        EXPECT_TRUE(folder.Dialogs().Calls().first().Text.startsWith(QStringLiteral("Datenbank nicht gefunden\nDatabase=")));
        EXPECT_EQ(info.Texte, kStatusTexte);   // the start goes on
        EXPECT_NE(RepositoryLayover(), nullptr);
        EXPECT_FALSE(QFile::exists(folder.File(QStringLiteral("Data/quarncomm.s3db"))));   // no empty file made
        QSqlQuery q = datacom.GetNewQry();
        EXPECT_FALSE(q.exec(QStringLiteral("select 1")));
        EXPECT_EQ(folder.Dialogs().Calls().size(), 1);   // told once, not per query
    }
    // The layover repository exists only while its TDatacom lives.
    EXPECT_EQ(RepositoryLayover(), nullptr);
    folder.WriteFile(QStringLiteral("Data/quarncomm.s3db"), QByteArray(4096, 'x'));
    folder.Dialogs().Clear();
    TDatacom damaged;
    EXPECT_FALSE(damaged.IsConnected());
    EXPECT_EQ(folder.Dialogs().Meldungen().size(), 1);
    EXPECT_EQ(damaged.Finddelay(QStringLiteral("93")), QString());
    EXPECT_EQ(folder.ReadFile(QStringLiteral("Data/quarncomm.s3db")), QByteArray(4096, 'x'));   // left as it was
}

// A stand-in for the shipped database over several pages, so that a copy
// cut in the middle loses some.
void MakeShipped(const QString& file)
{
    // mkpath is needed because the shipped file may lie in a folder, such as Vorlagen, that does
    // not exist yet. The 200 extra rows with random 40-byte hex names spread the data over several
    // pages.
    QDir().mkpath(QFileInfo(file).absolutePath());
    MakeDatabase(file, {Create(QStringLiteral("airports")), Create(QStringLiteral("delaycodes")),
                        QStringLiteral("insert into airports (AIRPKurz, AIRPLang, Name) values ('MUC', 'EDDM', 'München')"),
                        QStringLiteral("insert into airports (AIRPKurz, Name) with recursive n(i) as "
                                       "(select 1 union all select i + 1 from n where i < 200) "
                                       "select 'X' || i, hex(randomblob(40)) from n")});
}

QStringList DataFiles(const TTempProgramFolder& folder)
{
    // File names in Data, sorted. Any journal or temporary file left beside the database shows up
    // here.
    return QDir(folder.File(QStringLiteral("Data"))).entryList(QDir::Files, QDir::Name);
}

// One kind of damage: its name picks the branch in WriteDamaged, the state Zustand must judge, and
// the reason text in the dialog.
struct TSchaden {
    const char* name;
    TDatacom::TZustand zustand;
    const char* grund;   // as the message names it
};
// Different kinds can share a state and reason: two are judged OhneTabellen and three Beschaedigt.
const TSchaden kSchaeden[] = {
    {"zero bytes", TDatacom::TZustand::Leer, "Die Datei ist leer"},
    {"text", TDatacom::TZustand::Beschaedigt, "Die Datei ist unvollständig oder keine SQLite-Datenbank"},
    {"table-less", TDatacom::TZustand::OhneTabellen, "Die Datei enthält keine Tabellen des Programms"},
    {"foreign tables only", TDatacom::TZustand::OhneTabellen, "Die Datei enthält keine Tabellen des Programms"},
    {"cut in the middle", TDatacom::TZustand::Beschaedigt, "Die Datei ist unvollständig oder keine SQLite-Datenbank"},
    {"cut inside the header", TDatacom::TZustand::Beschaedigt, "Die Datei ist unvollständig oder keine SQLite-Datenbank"},
};

// Writes Data/quarncomm.s3db damaged in the way named.
void WriteDamaged(TTempProgramFolder& folder, const QString& name)
{
    const QString target = folder.File(QStringLiteral("Data/quarncomm.s3db"));
    if (name == QLatin1String("zero bytes")) {
        folder.WriteFile(QStringLiteral("Data/quarncomm.s3db"), QByteArray());
    } else if (name == QLatin1String("text")) {
        folder.WriteFile(QStringLiteral("Data/quarncomm.s3db"), "Flugbuch 2024\r\nLH400 FRA JFK\r\n");
    } else if (name == QLatin1String("table-less")) {
        MakeDatabase(target, {QStringLiteral("PRAGMA user_version = 7")});
    } else if (name == QLatin1String("foreign tables only")) {
        MakeDatabase(target, {QStringLiteral("create table notizen (text varchar(80))"),
                              QStringLiteral("insert into notizen values ('x')")});
    } else {
        const QString whole = folder.File(QStringLiteral("whole.s3db"));
        MakeShipped(whole);
        const QByteArray bytes = folder.ReadFile(QStringLiteral("whole.s3db"));
        QFile::remove(whole);
        folder.WriteFile(QStringLiteral("Data/quarncomm.s3db"),
                         name == QLatin1String("cut inside the header") ? bytes.left(60) : bytes.left(bytes.size() / 2));
    }
}

// For each kind, a new folder. Zustand judges the file without a TDatacom, the start reports it
// once with the exact text, and afterwards the bytes and the file list are as before.
TEST(Datacom, DamagedDatabaseIsJudgedAndNeverTouched)
{
    for (const TSchaden& schaden : kSchaeden) {
        SCOPED_TRACE(schaden.name);
        TTempProgramFolder folder;
        WriteDamaged(folder, QString::fromUtf8(schaden.name));
        const QString file = folder.File(QStringLiteral("Data/quarncomm.s3db"));
        const QByteArray before = folder.ReadFile(QStringLiteral("Data/quarncomm.s3db"));
        EXPECT_EQ(TDatacom::Zustand(file), schaden.zustand);
        {
            TDatacom datacom;
            EXPECT_FALSE(datacom.IsConnected());
            ASSERT_EQ(folder.Dialogs().Calls().size(), 1);
            // The file is there: it is damaged, not missing.
            EXPECT_EQ(folder.Dialogs().Calls().first().Text,
                      QStringLiteral("Datenbank beschädigt\nDatabase=") + QDir::toNativeSeparators(file)
                          + QLatin1Char('\n') + QString::fromUtf8(schaden.grund)
                          + QStringLiteral(". Die Datei bleibt unverändert."));
            EXPECT_EQ(folder.Dialogs().Calls().first().Titel, QStringLiteral("Common"));
            EXPECT_EQ(datacom.Finddelay(QStringLiteral("93")), QString());
        }
        // no tables made, no journal left beside it
        EXPECT_EQ(folder.ReadFile(QStringLiteral("Data/quarncomm.s3db")), before);
        EXPECT_EQ(DataFiles(folder), QStringList{QStringLiteral("quarncomm.s3db")});
    }
}

// Zustand gives Fehlt for no file and Gut for a complete one, also while a live connection holds
// it.
TEST(Datacom, GoodDatabasesAreJudgedGood)
{
    TTempProgramFolder folder;
    const QString file = folder.File(QStringLiteral("Data/quarncomm.s3db"));
    EXPECT_EQ(TDatacom::Zustand(file), TDatacom::TZustand::Fehlt);
    MakeShipped(file);
    EXPECT_EQ(TDatacom::Zustand(file), TDatacom::TZustand::Gut);
    {
        TDatacom datacom;   // in use: write-ahead log beside it
        ASSERT_TRUE(datacom.IsConnected());
        EXPECT_EQ(TDatacom::Zustand(file), TDatacom::TZustand::Gut);
    }
    // only tables the program completes itself: an older database, still its own
    QFile::remove(file);
    // A file holding only layinfo, a table the program adds itself, still counts as the program's
    // own.
    MakeDatabase(file, {Create(QStringLiteral("layinfo"))});
    EXPECT_EQ(TDatacom::Zustand(file), TDatacom::TZustand::Gut);
    EXPECT_EQ(DataFiles(folder), QStringList{QStringLiteral("quarncomm.s3db")});

    // A folder name with characters of their own in a URI: the judgement
    // reads that very file (a table-less one tells).
    const QString odd = folder.File(QStringLiteral("Daten #1 ?%20ä/quarncomm.s3db"));
    MakeShipped(odd);
    EXPECT_EQ(TDatacom::Zustand(odd), TDatacom::TZustand::Gut);
    QFile::remove(odd);
    MakeDatabase(odd, {QStringLiteral("PRAGMA user_version = 7")});
    EXPECT_EQ(TDatacom::Zustand(odd), TDatacom::TZustand::OhneTabellen);
}

TEST(Datacom, QueriesPerThread)
{
    TTempProgramFolder folder;
    MakeDatabase(folder.File(QStringLiteral("Data/quarncomm.s3db")),
                 {Create(QStringLiteral("delaycodes")),
                  QStringLiteral("insert into delaycodes (code, Bezeichnung) values (93, 'Aircraft rotation')")});
    TDatacom datacom;
    ASSERT_TRUE(datacom.IsConnected());
    // Instance returns the TDatacom that currently lives.
    EXPECT_EQ(TDatacom::Instance(), &datacom);
    QSqlQuery q = datacom.GetNewQry();
    ASSERT_TRUE(q.prepare(QStringLiteral("select Bezeichnung from delaycodes where code = :pcode")));
    q.bindValue(QStringLiteral(":pcode"), QStringLiteral("93"));
    ASSERT_TRUE(q.exec() && q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Aircraft rotation"));

    QString seen;
    QString connection;
    // Captures by reference. seen and connection are read only after wait, when the thread has
    // finished writing them.
    QThread* worker = QThread::create([&] {
        QSqlQuery w = datacom.GetNewQry();
        connection = datacom.Connection().connectionName();
        if (w.exec(QStringLiteral("select count(*) from delaycodes")) && w.next())
            seen = w.value(0).toString();
    });
    worker->start();
    worker->wait();
    delete worker;
    EXPECT_EQ(seen, QStringLiteral("1"));
    // The worker got a connection of its own, and it was removed when its thread ended.
    EXPECT_NE(connection, datacom.Connection().connectionName());
    EXPECT_FALSE(QSqlDatabase::contains(connection));   // closed with its thread
}

TEST(Datacom, FirstStartCompletesTablesAndAddsPending)
{
    TTempProgramFolder folder;
    const QString file = folder.File(QStringLiteral("Data/quarncomm.s3db"));
    // An older database with only a layover table, lacking the Pending column, and one row.
    MakeDatabase(file, {QStringLiteral("create table layover (IATA varchar(3), Datname varchar(255), Datum date, "
                                       "Groesse integer, Laden boolean, Vorhanden boolean)"),
                        QStringLiteral("insert into layover (IATA, Vorhanden) values ('JFK', 1)")});
    TInfoRecorder info;
    {
        TDatacom datacom;
        ASSERT_TRUE(datacom.IsConnected());
        EXPECT_TRUE(folder.Dialogs().Calls().isEmpty());
        EXPECT_EQ(info.Texte, kStatusTexte);
        // Every status message must come from the TDatacom being built.
        for (const QObject* sender : std::as_const(info.Sender))
            EXPECT_EQ(sender, &datacom);

        // After the start: the existing layover plus every table the schema marks Ergaenzt,
        // nothing else. Layover gains Pending, and the newly made airprwy has its C-IAL-Min
        // column.
        QStringList expected{QStringLiteral("layover")};
        for (const CommonSchema::TTabelle& t : CommonSchema::Tabellen())
            if (t.Art == CommonSchema::TArt::Ergaenzt)
                expected << t.Name;
        expected.sort(Qt::CaseInsensitive);
        EXPECT_EQ(Tables(datacom), expected);
        EXPECT_TRUE(expected.contains(QStringLiteral("spesen2019")));
        EXPECT_TRUE(datacom.Connection().record(QStringLiteral("layover")).contains(QStringLiteral("Pending")));
        EXPECT_TRUE(datacom.Connection().record(QStringLiteral("airprwy")).contains(QStringLiteral("C-IAL-Min")));

        QSqlQuery q = datacom.GetNewQry();
        ASSERT_TRUE(q.exec(QStringLiteral("insert into layinfo (IATA, Section, SubSection, info, pos) "
                                          "values ('JFK', 'Abflug', 'Check-in', 'x', 1)")));
    }
    // A second start changes nothing: no error, the rows stay.
    info.Texte.clear();
    // A second start on the completed file: no dialog, the same texts, the inserted layinfo row
    // kept, and Pending NULL for the old layover row.
    TDatacom again;
    EXPECT_TRUE(folder.Dialogs().Calls().isEmpty());
    EXPECT_EQ(info.Texte, kStatusTexte);
    QSqlQuery q = again.GetNewQry();
    ASSERT_TRUE(q.exec(QStringLiteral("select count(*) from layinfo")) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    ASSERT_TRUE(q.exec(QStringLiteral("select IATA, Vorhanden, Pending from layover")) && q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("JFK"));
    EXPECT_TRUE(q.value(2).isNull());
}

TEST(Datacom, WithoutLayoverTableNoPendingAndNoError)
{
    TTempProgramFolder folder;
    // Names in other letter cases count as the tables the program looks for.
    MakeDatabase(folder.File(QStringLiteral("Data/quarncomm.s3db")),
                 {QStringLiteral("create table LayInfo (IATA varchar(3), Section varchar(80), SubSection varchar(80), "
                                 "info text, pos integer)"),
                  QStringLiteral("create table FLAGS (ISO char(5) not null primary key, Flag blob)")});
    TDatacom datacom;
    ASSERT_TRUE(datacom.IsConnected());
    EXPECT_TRUE(folder.Dialogs().Calls().isEmpty());
    // Table lookups ignore case, so LayInfo and FLAGS count as present, and no lower-case
    // duplicate is made. layover is not created when it is missing.
    EXPECT_FALSE(datacom.isTableVorhanden(QStringLiteral("layover")));
    EXPECT_TRUE(datacom.isTableVorhanden(QStringLiteral("layinfo")));
    EXPECT_TRUE(datacom.isTableVorhanden(QStringLiteral("Flags")));
    EXPECT_TRUE(datacom.isTableVorhanden(QStringLiteral("WUK")));   // created meanwhile, seen at once
    const QStringList tables = Tables(datacom);
    EXPECT_TRUE(tables.contains(QStringLiteral("LayInfo")));
    EXPECT_FALSE(tables.contains(QStringLiteral("layinfo")));
    EXPECT_FALSE(tables.contains(QStringLiteral("layover")));
}

class DatacomLookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Shared data: two overlapping D-AIPA rows, a one-year D-ABYA row, and airports whose IATA
        // code is NULL or empty, or whose status is 0.
        MakeDatabase(
            folder.File(QStringLiteral("Data/quarncomm.s3db")),
            {Create(QStringLiteral("delaycodes")), Create(QStringLiteral("aircraft")),
             Create(QStringLiteral("aircrafttypes")), Create(QStringLiteral("airports")),
             QStringLiteral("insert into delaycodes (code, Bezeichnung) values (93, 'Aircraft rotation'), (9, 'Ground time')"),
             QStringLiteral("insert into aircraft (Tailsign, Type, Von, Bis) values "
                            "('D-AIPA', 'A320', '2000-01-01', '2100-01-01'),"
                            "('D-AIPA', 'A20N', '2020-05-01', '2100-01-01'),"
                            "('D-ABYA', 'B748', '2012-01-01', '2012-12-31')"),
             QStringLiteral("insert into aircrafttypes (Type) values ('A320'), ('B748')"),
             QStringLiteral("insert into airports (AIRPKurz, AIRPLang, status) values "
                            "('MUC', 'EDDM', 1), ('FRA', 'EDDF', 1), ('JFK', 'KJFK', 0), (NULL, 'EDXX', 1), ('', 'EDYY', 1)")});
        datacom = std::make_unique<TDatacom>();
        ASSERT_TRUE(datacom->IsConnected());
    }
    TTempProgramFolder folder;
    std::unique_ptr<TDatacom> datacom;
};

// "09" finds code 9 because codes compare as numbers. Inputs carrying quotes, OR or a second
// statement find nothing and drop no table.
TEST_F(DatacomLookup, DelayCodes)
{
    const struct {
        const char* code;
        const char* text;
    } rows[] = {
        {"93", "Aircraft rotation"},
        {"09", "Ground time"},   // codes are numbers
        {"77", ""},
        {"", ""},
        {"93' or '1'='1", ""},
        {"93 or 1=1", ""},
        {"0; drop table delaycodes", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(datacom->Finddelay(QString::fromUtf8(row.code)), QString::fromUtf8(row.text)) << row.code;
    EXPECT_TRUE(datacom->isTableVorhanden(QStringLiteral("delaycodes")));
}

// When two rows match, the last one wins. Von and Bis both count as inside the range, and 18:00 on
// the last day still matches.
TEST_F(DatacomLookup, AircraftTypeOfARegistrationOnADate)
{
    const struct {
        const char* kz;
        TDateTime d;
        const char* type;
    } rows[] = {
        {"D-AIPA", EncodeDate(2024, 6, 1), "A20N"},          // two rows match: the last one
        {"D-AIPA", EncodeDate(2019, 6, 1), "A320"},
        {"D-ABYA", EncodeDate(2012, 1, 1), "B748"},          // first and last day count
        {"D-ABYA", EncodeDate(2012, 12, 31) + 0.75, "B748"}, // a time of day does not push past the last day
        {"D-ABYA", EncodeDate(2013, 1, 1), ""},
        {"D-XXXX", EncodeDate(2024, 6, 1), ""},
        {"x' or '1'='1", EncodeDate(2024, 6, 1), ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(datacom->FindMuster(QString::fromUtf8(row.kz), row.d), QString::fromUtf8(row.type))
            << row.kz << " " << row.d;
}

// Answered from the rows read once per registration, the look-up gives what
// the single query gives, also for rows that are out of order, overlap, lack
// a day or hold a day count.
TEST_F(DatacomLookup, AircraftTypeFromTheRegisterReadOnceIsTheSingleLookUp)
{
    // Rows that are out of order and overlap, a NULL Von, numeric Von 42000 and Bis 50000, a NULL
    // type, and a date written '2015-1-1' without leading zeros.
    QSqlQuery q(datacom->Connection());
    ASSERT_TRUE(q.exec(QStringLiteral("insert into aircraft (Tailsign, Type, Von, Bis) values "
                                      "('D-AIXA', 'A359', '2016-01-01', '2030-12-31'),"
                                      "('D-AIXA', 'A35K', '2010-01-01', '2018-06-30'),"
                                      "('D-AIXA', 'A388', '2016-01-01', '2017-12-31'),"
                                      "('D-AIXA', 'A333', NULL, '2030-12-31'),"
                                      "('D-AIXA', 'A343', 42000, '2030-12-31'),"
                                      "('D-AIXA', 'A346', '2010-01-01', 50000),"
                                      "('D-AIXA', NULL, '2025-01-01', '2025-12-31'),"
                                      "('D-AIXB', 'B77W', '2015-1-1', '2015-12-31')")));
    // The first of January, June and December for 2009 to 2031, each at midnight and at noon, plus
    // the range edges and day 0.
    QList<TDateTime> tage;
    for (int jahr = 2009; jahr <= 2031; ++jahr)
        for (const int monat : {1, 6, 12})
            tage << EncodeDate(jahr, monat, 1) << EncodeDate(jahr, monat, 1) + 0.5;
    tage << EncodeDate(2017, 12, 31) << EncodeDate(2018, 6, 30) << EncodeDate(2015, 10, 1) << 0;
    const QStringList kennzeichen = {"D-AIPA", "D-ABYA", "D-AIXA", "D-AIXB", "D-XXXX", "x' or '1'='1"};
    QStringList einzeln;
    for (const QString& kz : kennzeichen)
        for (const TDateTime d : std::as_const(tage))
            einzeln << datacom->FindMuster(kz, d);
    QStringList ausVorrat;
    {
        // While a TMusterVorrat lives, FindMuster answers from the rows it read once per
        // registration. A second store nested inside must not disturb that.
        const TDatacom::TMusterVorrat vorrat(datacom.get());
        const TDatacom::TMusterVorrat innen(datacom.get());   // nested
        for (const QString& kz : kennzeichen)
            for (const TDateTime d : std::as_const(tage)) {
                ausVorrat << datacom->FindMuster(kz, d);
                EXPECT_EQ(datacom->FindMuster(kz, d), ausVorrat.last());   // asked again at once
            }
        // The rows were read once: a change meanwhile is not seen.
        ASSERT_TRUE(q.exec(QStringLiteral("update aircraft set Type = 'B74X' where Type = 'B748'")));
        EXPECT_EQ(datacom->FindMuster(QStringLiteral("D-ABYA"), EncodeDate(2012, 6, 1)), QStringLiteral("B748"));
    }
    ASSERT_EQ(ausVorrat.size(), einzeln.size());
    // Entry i belongs to registration i / tage.size() and day i % tage.size(), which names the
    // mismatch.
    for (qsizetype i = 0; i < einzeln.size(); ++i)
        EXPECT_EQ(ausVorrat.at(i), einzeln.at(i)) << qPrintable(kennzeichen.at(i / tage.size())) << " " << tage.at(i % tage.size());
    // The numeric Von 42000 lies before every day, so A343 is found. A numeric Bis and a NULL Von
    // never match.
    EXPECT_TRUE(einzeln.contains(QStringLiteral("A343")));   // a day count lies before every day
    EXPECT_FALSE(einzeln.contains(QStringLiteral("A346")));
    EXPECT_FALSE(einzeln.contains(QStringLiteral("A333")));

    // Without a living store the register is read again, and so it is by
    // the next store, which remembers nothing of the last answer before.
    EXPECT_EQ(datacom->FindMuster(QStringLiteral("D-ABYA"), EncodeDate(2012, 6, 1)), QStringLiteral("B74X"));
    // A new store reads afresh and sees the update too.
    const TDatacom::TMusterVorrat naechster(datacom.get());
    EXPECT_EQ(datacom->FindMuster(QStringLiteral("D-ABYA"), EncodeDate(2012, 6, 1)), QStringLiteral("B74X"));
}

TEST_F(DatacomLookup, KnownAircraftTypes)
{
    // Types match regardless of case. An empty type and text carrying SQL match nothing and delete
    // nothing, so A320 is still found afterwards.
    EXPECT_TRUE(datacom->IsMusterVorhanden(QStringLiteral("a320")));
    EXPECT_TRUE(datacom->IsMusterVorhanden(QStringLiteral("B748")));
    EXPECT_FALSE(datacom->IsMusterVorhanden(QStringLiteral("B738")));
    EXPECT_FALSE(datacom->IsMusterVorhanden(QString()));
    EXPECT_FALSE(datacom->IsMusterVorhanden(QStringLiteral("x' or '1'='1")));
    EXPECT_FALSE(datacom->IsMusterVorhanden(QStringLiteral("A320'; delete from aircrafttypes; --")));
    EXPECT_TRUE(datacom->IsMusterVorhanden(QStringLiteral("A320")));
}

TEST_F(DatacomLookup, AirportsWithOperatingInformation)
{
    // Only airports with status 1 and a non-empty IATA code, ascending: JFK has status 0, and the
    // NULL and '' codes are left out.
    EXPECT_EQ(datacom->GetLOAIATAList(), (QStringList{QStringLiteral("FRA"), QStringLiteral("MUC")}));
}

TEST_F(DatacomLookup, SharedQueryRunsWhatTheCallerGives)
{
    // Each call returns the same shared query object. Here it counts all five airport rows,
    // including those without a code.
    QSqlQuery& q = datacom->FDCommQry();
    ASSERT_TRUE(q.exec(QStringLiteral("select count(*) from airports")) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 5);
    EXPECT_EQ(&datacom->FDCommQry(), &q);
}

TEST(DatacomInstall, ShippedDatabaseIsCopiedOnlyWhereNoneIs)
{
    TTempProgramFolder folder;
    const QString shipped = folder.File(QStringLiteral("Vorlagen/quarncomm.s3db"));
    const QString target = folder.File(QStringLiteral("Data/quarncomm.s3db"));
    // Without a file in Vorlagen there is no shipped name, and installing from it fails without
    // creating the target.
    EXPECT_EQ(TDatacom::ShippedFileName(), QString());
    EXPECT_FALSE(TDatacom::InstallShippedDatabase(TDatacom::ShippedFileName(), target));
    EXPECT_FALSE(QFile::exists(target));

    folder.WriteFile(QStringLiteral("Vorlagen/quarncomm.s3db"), "shipped");
    // The shipped file is read-only, yet the copy must come out writable for its owner. The stale
    // -wal must be gone so it is not applied to the fresh copy.
    QFile::setPermissions(shipped, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    EXPECT_EQ(TDatacom::ShippedFileName(), shipped);
    // journal files of a database the user deleted must not be replayed into the copy
    folder.WriteFile(QStringLiteral("Data/quarncomm.s3db-wal"), "stale");
    EXPECT_TRUE(TDatacom::InstallShippedDatabase(shipped, target));
    EXPECT_EQ(folder.ReadFile(QStringLiteral("Data/quarncomm.s3db")), QByteArray("shipped"));
    EXPECT_FALSE(QFile::exists(target + QStringLiteral("-wal")));
    EXPECT_TRUE(QFile::permissions(target) & QFileDevice::WriteOwner);

    // Where a database already exists, install succeeds without copying, and no .part file is
    // left.
    folder.WriteFile(QStringLiteral("Data/quarncomm.s3db"), "the user's own");
    EXPECT_TRUE(TDatacom::InstallShippedDatabase(shipped, target));
    EXPECT_EQ(folder.ReadFile(QStringLiteral("Data/quarncomm.s3db")), QByteArray("the user's own"));
    EXPECT_FALSE(QFile::exists(target + QStringLiteral(".part")));
}

TEST(DatacomInstall, DamagedDatabaseIsPutAsideWithItsJournalsAndReplaced)
{
    // The kept name carries the folder's fixed clock. Because that name is taken, "-2" is added,
    // and the -wal journal moves under the same new name.
    TTempProgramFolder folder;   // the clock stands at 15.06.2024 12:00:00
    const QString shipped = folder.File(QStringLiteral("Vorlagen/quarncomm.s3db"));
    const QString target = folder.File(QStringLiteral("Data/quarncomm.s3db"));
    const QString kept = target + QStringLiteral(".beschaedigt-20240615-120000");
    MakeShipped(shipped);
    folder.WriteFile(QStringLiteral("Data/quarncomm.s3db"), QByteArray());
    folder.WriteFile(QStringLiteral("Data/quarncomm.s3db-wal"), "log");
    // a file kept at an earlier start in the same second stays as it is
    folder.WriteFile(QStringLiteral("Data/quarncomm.s3db.beschaedigt-20240615-120000"), "earlier");

    const TDatacom::TErsatz ersatz = TDatacom::ReplaceDamagedDatabase(shipped, target);
    ASSERT_TRUE(ersatz.Ersetzt());
    EXPECT_EQ(ersatz.Zustand, TDatacom::TZustand::Leer);
    EXPECT_EQ(ersatz.Beiseite, kept + QStringLiteral("-2"));
    EXPECT_EQ(DataFiles(folder), (QStringList{QStringLiteral("quarncomm.s3db"),
                                              QStringLiteral("quarncomm.s3db.beschaedigt-20240615-120000"),
                                              QStringLiteral("quarncomm.s3db.beschaedigt-20240615-120000-2"),
                                              QStringLiteral("quarncomm.s3db.beschaedigt-20240615-120000-2-wal")}));
    EXPECT_EQ(folder.ReadFile(QStringLiteral("Data/quarncomm.s3db")), folder.ReadFile(QStringLiteral("Vorlagen/quarncomm.s3db")));
    EXPECT_EQ(folder.ReadFile(QStringLiteral("Data/quarncomm.s3db.beschaedigt-20240615-120000")), QByteArray("earlier"));
    EXPECT_EQ(folder.ReadFile(QStringLiteral("Data/quarncomm.s3db.beschaedigt-20240615-120000-2-wal")), QByteArray("log"));
    // The message names the reason, the replaced file and where the damaged one was kept, in
    // native separators.
    EXPECT_EQ(TDatacom::ErsatzMeldung(ersatz, target),
              QStringLiteral("Gemeinsame Datenbank beschädigt: die Datei ist leer\n") + QDir::toNativeSeparators(target)
                  + QStringLiteral("\nDie mitgelieferte Datenbank wurde an ihre Stelle gesetzt.\n"
                                   "Die beschädigte Datei wurde aufbewahrt als\n")
                  + QDir::toNativeSeparators(kept + QStringLiteral("-2")));

    // a good database is never replaced
    const TDatacom::TErsatz again = TDatacom::ReplaceDamagedDatabase(shipped, target);
    EXPECT_FALSE(again.Ersetzt());
    EXPECT_EQ(again.Zustand, TDatacom::TZustand::Gut);
    EXPECT_EQ(DataFiles(folder).size(), 4);
}

TEST(DatacomInstall, DamagedDatabaseStaysWhenNothingCanTakeItsPlace)
{
    TTempProgramFolder folder;
    const QString target = folder.File(QStringLiteral("Data/quarncomm.s3db"));
    folder.WriteFile(QStringLiteral("Data/quarncomm.s3db"), QByteArray());
    // With no shipped name, a missing shipped file, or a "shipped" path that is the damaged target
    // itself, nothing is replaced or put aside.
    const struct {
        const char* fall;
        QString shipped;
    } faelle[] = {
        {"none shipped", QString()},
        {"shipped file missing", folder.File(QStringLiteral("Vorlagen/quarncomm.s3db"))},
        {"shipped one damaged too", folder.File(QStringLiteral("Data/quarncomm.s3db"))},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.fall);
        const TDatacom::TErsatz ersatz = TDatacom::ReplaceDamagedDatabase(fall.shipped, target);
        EXPECT_FALSE(ersatz.Ersetzt());
        EXPECT_EQ(ersatz.Zustand, TDatacom::TZustand::Leer);
        EXPECT_EQ(DataFiles(folder), QStringList{QStringLiteral("quarncomm.s3db")});
    }
}

TEST(Datacom, ReadOnlyDatabaseThatCannotBeOpenedSaysSo)
{
    TTempProgramFolder folder;
    const QString file = folder.File(QStringLiteral("Data/quarncomm.s3db"));
    MakeShipped(file);
    {
        // This first start leaves the file in WAL mode, which then needs writable files beside it.
        TDatacom datacom;   // leaves the file in WAL mode, which needs files beside it
        ASSERT_TRUE(datacom.IsConnected());
    }
    // Skips where the folder cannot be made read-only, for example when writing is allowed
    // regardless of permissions.
    if (!folder.Schreibschutz(QStringLiteral("Data")))
        GTEST_SKIP() << "no folder here refuses writing";
    TDatacom datacom;
    // With the folder read-only the file cannot be opened, and exactly one dialog says so.
    EXPECT_FALSE(datacom.IsConnected());
    ASSERT_EQ(folder.Dialogs().Calls().size(), 1);
    EXPECT_EQ(folder.Dialogs().Calls().first().Text,
              QStringLiteral("Datenbank schreibgeschützt\nDatabase=") + QDir::toNativeSeparators(file));
    EXPECT_EQ(folder.Dialogs().Calls().first().Titel, QStringLiteral("Common"));
}

}   // namespace
