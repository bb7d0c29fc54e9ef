// The personal database's tables: an empty file becomes complete, a complete
// one stays as it is, an old crew-of-flight table is rebuilt in one
// transaction that a crash half-way leaves undone.
#include "core/PrivDatabase.h"
#include "core/PrivSchema.h"
#include "core/ProgressViewModel.h"
#include "core/SqlQuery.h"
#include "core/ViewFactory.h"

#include "tests/support/SqlZeilen.h"
#include "tests/support/TempProgramFolder.h"

#include <QSqlDatabase>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Stands in for the progress window: notes what it was shown.
class TProgressProbe : public QObject, public IMyViewOf<TProgressViewModel> {
    Q_OBJECT
public:
    // The probe stands in for the progress window: it is registered under "ProgressView" in SetUp,
    // and the test reads what it recorded after the connect is over.
    explicit TProgressProbe(QObject* owner = nullptr) : QObject(owner) { }
    ~TProgressProbe() override
    {
        // The view model is deleted only when InitView passed owns = true, so a model owned
        // elsewhere is not freed a second time.
        if (m_owns)
            delete m_vm;
    }
    void ExecuteModal(const TModalResultProc& = {}) override { }
    // Free ends the probe with delete this, so a probe must live on the heap and not on the stack.
    void Free() override { delete this; }
    void InitView(TProgressViewModel* vm, bool owns) override
    {
        m_vm = vm;
        m_owns = owns;
        // Each Changed signal rereads every value of the model. A position is appended only when
        // it differs from the last one recorded, so signals 0, 0, 50, 50, 100 are kept as 0, 50,
        // 100.
        connect(vm, &TModelBase::Changed, this, [this] {
            if (Positions.isEmpty() || Positions.last() != m_vm->Pposition()) {
                // With KillAt at 50, the process leaves with code 3 before 50 is recorded, at the
                // moment the migration reports half-way. _Exit runs no destructors or exit
                // handlers, so nothing gets to commit or close the open database.
                if (m_vm->Pposition() == KillAt)
                    std::_Exit(3);   // the program dies in the middle of the copy
                Positions << m_vm->Pposition();
            }
            // WasVisible stays true once the window was shown, while VisibleAtEnd keeps only the
            // last value. Together they tell "shown, then hidden" apart from "never shown".
            if (m_vm->Visible())
                WasVisible = true;
            Titel = m_vm->Titel();
            Detail = m_vm->Detail();
            Max = m_vm->Max();
            VisibleAtEnd = m_vm->Visible();
        });
    }

    // The recordings are static so the test can still read them after the probe is gone. Reset
    // must run before each test, and KillAt = -1 matches none of the positions 0, 50 and 100
    // expected here.
    static void Reset()
    {
        Positions.clear();
        WasVisible = VisibleAtEnd = false;
        Titel.clear();
        Detail.clear();
        Max = 0;
        KillAt = -1;
    }
    static inline QList<int> Positions;
    static inline bool WasVisible = false;
    static inline bool VisibleAtEnd = false;
    static inline QString Titel;
    static inline QString Detail;
    static inline int Max = 0;
    static inline int KillAt = -1;

private:
    TProgressViewModel* m_vm = nullptr;
    bool m_owns = false;
};

// A plain connection to the file, for setting up and looking in.
class TRohDatei {
public:
    // The connection name "roh" is fixed, so only one TRohDatei may be open at a time; each test
    // closes its block before the next one opens. The result of open is not checked.
    explicit TRohDatei(const QString& file)
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("roh"));
        m_db.setDatabaseName(file);
        m_db.open();
    }
    // The handle is emptied before removeDatabase, so no QSqlDatabase object still refers to the
    // "roh" connection when Qt removes it.
    ~TRohDatei()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("roh"));
    }
    void Exec(const QString& sql) { SqlExec(m_db, sql); }
    QStringList Strings(const QString& sql) { return SqlZeilen(m_db, sql); }
    // The schema as sqlite_master holds it, internal tables left out.
    QStringList Schema()
    {
        // Each row arrives as one string with its columns joined by '|', which the split in the
        // second test relies on. Ordering by type and name makes two snapshots comparable as plain
        // lists.
        return Strings(QStringLiteral("select type, name, tbl_name, sql from sqlite_master "
                                      "where name not like 'sqlite_%' order by type, name"));
    }

private:
    QSqlDatabase m_db;
};

class PrivSchemaTest : public ::testing::Test {
protected:
    // In each test, the progress view the database asks for is the probe. TearDown removes the
    // registration again.
    void SetUp() override
    {
        TProgressProbe::Reset();
        RegisterView<TProgressProbe>(QStringLiteral("ProgressView"));
    }
    void TearDown() override { UnregisterView(QStringLiteral("ProgressView")); }
    // TPrivDatabase takes no path, so the tests rely on it opening this file inside the temporary
    // program folder.
    QString File() const { return folder.File(QStringLiteral("Data/quarnpers.s3db")); }

    TTempProgramFolder folder;
};

TEST_F(PrivSchemaTest, AnEmptyFileGetsEveryTableAndIndexOnceAndASecondConnectChangesNothing)
{
    {
        // The first connect creates the schema. The block ends that connection before the raw one
        // looks into the file.
        TPrivDatabase db;
        ASSERT_TRUE(db.IsConnected());
    }
    QStringList first;
    {
        TRohDatei roh(File());
        EXPECT_EQ(roh.Strings(QStringLiteral("select name from sqlite_master where type = 'table' "
                                             "and name not like 'sqlite_%' order by name")),
                  (QStringList{"crew", "flugbuch", "flugcrew", "flugdat", "geburtstag", "kontoeuro", "uparam", "user"}));
        EXPECT_EQ(roh.Strings(QStringLiteral("select name || '>' || tbl_name from sqlite_master where type = 'index' "
                                             "and sql is not null order by name")),
                  (QStringList{"IdxFlugcrewDatum>flugcrew", "IdxNach>flugdat", "IdxSpesenDatum>kontoeuro", "IdxVon>flugdat",
                               "Idxflugnr>flugdat", "idxpknr>flugcrew"}));
        // The quoted names of the statements are plain column names.
        EXPECT_EQ(roh.Strings(QStringLiteral("select name from pragma_index_info('idxpknr')")), QStringList{"PkNr"});
        EXPECT_EQ(roh.Strings(QStringLiteral("select name from pragma_index_info('IdxFlugcrewDatum')")), QStringList{"Datum"});
        EXPECT_EQ(roh.Strings(QStringLiteral("select name from pragma_table_info('flugcrew') order by cid")),
                  (QStringList{"FlugNr", "Start", "Datum", "Position", "Fkt", "PkNr", "Von", "Nach", "Platz"}));
        EXPECT_EQ(roh.Strings(QStringLiteral("select name from pragma_table_info('flugdat') where pk > 0 order by pk")),
                  (QStringList{"Tag", "Leg"}));
        // The journal mode is stored in the file itself, so the raw connection reports the mode
        // the first connect chose.
        EXPECT_EQ(roh.Strings(QStringLiteral("PRAGMA journal_mode")), QStringList{"wal"});
        // This version row is written so the second connect can be checked to read it back as 1.
        roh.Exec(QStringLiteral("insert into user (Name, Value) values ('Version', '1')"));
        first = roh.Schema();
    }
    {
        TPrivDatabase db;
        ASSERT_TRUE(db.IsConnected());
        EXPECT_EQ(db.Version(), 1);
    }
    TRohDatei roh(File());
    // The snapshot is identical, so the second connect neither added nor recreated anything.
    EXPECT_EQ(roh.Schema(), first);
    EXPECT_TRUE(TProgressProbe::Positions.isEmpty());   // nothing migrated
    EXPECT_TRUE(folder.Dialogs().Calls().isEmpty());
}

TEST_F(PrivSchemaTest, OnlyWhatIsMissingIsCreatedAndLetterCaseOfNamesDoesNotMatter)
{
    {
        TPrivDatabase db;
    }
    QStringList vorher;
    {
        TRohDatei roh(File());
        roh.Exec(QStringLiteral("drop table kontoeuro"));
        // A table stored as "FLUGDAT" is the logbook table.
        roh.Exec(QStringLiteral("alter table flugdat rename to zwischen"));
        roh.Exec(QStringLiteral("alter table zwischen rename to FLUGDAT"));
        vorher = roh.Schema();
    }
    {
        TPrivDatabase db;
        ASSERT_TRUE(db.IsConnected());
    }
    TRohDatei roh(File());
    QStringList nachher = roh.Schema();
    QStringList neu;
    // Only rows that are new after the connect are collected, cut down to "type|name" by taking
    // sections 0 and 1.
    for (const QString& s : nachher) {
        if (!vorher.contains(s))
            neu << s.section(QLatin1Char('|'), 0, 1);
    }
    EXPECT_EQ(neu, (QStringList{"index|IdxSpesenDatum", "table|kontoeuro"}));
    // The count grew by exactly the two new rows, so no earlier row was dropped.
    EXPECT_EQ(nachher.size(), vorher.size() + 2);
}

// An old file: crew rows without the departure, legs to take it from.
void AlteDatei(const QString& file, int crewZeilen)
{
    TRohDatei roh(file);
    // The old crew table has no Start column, and its key is FlugNr, Datum, Position.
    roh.Exec(QStringLiteral("create table flugcrew ('FlugNr' VARCHAR(7), 'Datum' DATE, 'Position' INTEGER, 'Fkt' VARCHAR(6), "
                            "'PkNr' VARCHAR(8), 'Von' VARCHAR(8), 'Nach' VARCHAR(8), 'Platz' VARCHAR(5), "
                            "PRIMARY KEY ('FlugNr','Datum','Position'))"));
    roh.Exec(QStringLiteral("CREATE INDEX idxpknr ON flugcrew ('PkNr')"));
    // The logbook table uses the current schema statements, so the migration finds legs to take
    // each departure from.
    for (const QString& sql : PrivSchema::TblFlugdat())
        roh.Exec(sql);
    roh.Exec(QStringLiteral("begin"));
    // Four crew rows are written per flight. For example, i = 0..3 gives LH100 with positions 0..3
    // and leg 1, and i = 4 starts LH101 with leg 2. With 120 rows this gives 30 flights, LH100 to
    // LH129, with legs 1 to 30.
    for (int i = 0; i < crewZeilen; ++i) {
        const QString flug = QStringLiteral("LH%1").arg(100 + i / 4);
        const int position = i % 4;
        if (position == 0)
            roh.Exec(QStringLiteral("insert into flugdat (Tag, Leg, Flugnr, Von, Nach) values ('2021-05-10', %1, '%2', 'FRA', 'MUC')")
                         .arg(i / 4 + 1)
                         .arg(flug));
        // PkNr is "P" followed by i, so i = 5 gives LH101, position 1, P5, the row checked after
        // the rebuild.
        roh.Exec(QStringLiteral("insert into flugcrew values ('%1', '2021-05-10', %2, 'FO', 'P%3', '', '', '')")
                     .arg(flug)
                     .arg(position)
                     .arg(i));
    }
    // A crew row of a flight without a leg that day is not carried over.
    roh.Exec(QStringLiteral("insert into flugcrew values ('LH999', '2021-05-10', 1, 'CP', 'X1', '', '', '')"));
    roh.Exec(QStringLiteral("commit"));
}

TEST_F(PrivSchemaTest, AnOldCrewTableIsRebuiltWithTheDepartureOfTheLeg)
{
    AlteDatei(File(), 120);
    // LH100 flown twice that day from FRA: its crew rows would repeat a key.
    {
        TRohDatei roh(File());
        // Leg 99 is a second leg of LH100 on the same day, also from FRA. Joining crew rows to
        // legs by flight and day therefore yields LH100's four rows twice, with the same FlugNr,
        // Start, Datum and Position.
        roh.Exec(QStringLiteral("insert into flugdat (Tag, Leg, Flugnr, Von, Nach) values ('2021-05-10', 99, 'LH100', 'FRA', 'HAM')"));
    }
    {
        TPrivDatabase db;
        ASSERT_TRUE(db.IsConnected());
    }
    // The probe recorded three distinct positions: start, half-way and end.
    EXPECT_EQ(TProgressProbe::Positions, (QList<int>{0, 50, 100}));
    EXPECT_EQ(TProgressProbe::Titel, QStringLiteral("Update Datenbank"));
    EXPECT_EQ(TProgressProbe::Detail, QStringLiteral("flugcrew"));
    EXPECT_EQ(TProgressProbe::Max, 124);   // 120 rows, LH100's four twice
    EXPECT_TRUE(TProgressProbe::WasVisible);
    EXPECT_FALSE(TProgressProbe::VisibleAtEnd);

    TRohDatei roh(File());
    // The repeated join rows collapse into one, so 120 rows of 30 flights remain. LH999's row,
    // which has no leg, is not carried over.
    EXPECT_EQ(roh.Strings(QStringLiteral("select count(*), count(distinct FlugNr) from flugcrew")), QStringList{"120|30"});
    EXPECT_EQ(roh.Strings(QStringLiteral("select distinct Start from flugcrew")), QStringList{"FRA"});
    EXPECT_EQ(roh.Strings(QStringLiteral("select FlugNr, Start, Datum, Position, Fkt, PkNr from flugcrew where PkNr = 'P5'")),
              QStringList{"LH101|FRA|2021-05-10|1|FO|P5"});
    EXPECT_TRUE(roh.Strings(QStringLiteral("select * from flugcrew where FlugNr = 'LH999'")).isEmpty());
    // After the rebuild, the working table fctmp no longer exists in the file.
    EXPECT_TRUE(roh.Strings(QStringLiteral("select name from sqlite_master where name = 'fctmp'")).isEmpty());
    // Both indexes belong to the rebuilt table and not to a leftover copy.
    EXPECT_EQ(roh.Strings(QStringLiteral("select tbl_name from sqlite_master where name = 'idxpknr'")), QStringList{"flugcrew"});
    EXPECT_EQ(roh.Strings(QStringLiteral("select tbl_name from sqlite_master where name = 'IdxFlugcrewDatum'")),
              QStringList{"flugcrew"});
}

TEST_F(PrivSchemaTest, ACrewTableWithoutTheDateIndexGetsItAndKeepsItsRows)
{
    {
        TPrivDatabase db;
    }
    {
        TRohDatei roh(File());
        roh.Exec(QStringLiteral("drop index IdxFlugcrewDatum"));
        // This row is inserted before the connect, so the test can show that creating the index
        // leaves existing rows as they are.
        roh.Exec(QStringLiteral("insert into flugcrew (FlugNr, Start, Datum, Position, Nach) values ('LH400', 'FRA', '2021-05-10', 0, '744')"));
    }
    {
        TPrivDatabase db;
        ASSERT_TRUE(db.IsConnected());
    }
    TRohDatei roh(File());
    EXPECT_EQ(roh.Strings(QStringLiteral("select name from pragma_index_info('IdxFlugcrewDatum')")), QStringList{"Datum"});
    EXPECT_EQ(roh.Strings(QStringLiteral("select FlugNr, Start, Datum, Nach from flugcrew")), QStringList{"LH400|FRA|2021-05-10|744"});
    // The month preload finds its rows through it.
    const QStringList plan = roh.Strings(QStringLiteral("explain query plan select * from flugcrew "
                                                        "where (Datum >= '2021-05-01') and (Datum < '2021-06-01')"));
    // On failure, the whole plan is printed line by line.
    EXPECT_TRUE(plan.join(QLatin1Char(' ')).contains(QLatin1String("IdxFlugcrewDatum"))) << plan.join(QLatin1Char('\n')).toStdString();
}

using PrivSchemaDeathTest = PrivSchemaTest;

TEST_F(PrivSchemaDeathTest, AMigrationKilledHalfWayLeavesTheFileAsItWas)
{
    // The child goes on from here in a copy of this process, with this folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    // The old file is built in the parent, before the fork, so the child and the later checks work
    // on the same file.
    AlteDatei(File(), 120);
    QStringList schema, crew;
    {
        TRohDatei roh(File());
        schema = roh.Schema();
        crew = roh.Strings(QStringLiteral("select * from flugcrew order by FlugNr, Position"));
    }
    // In the child, the probe exits with code 3 when progress reaches 50, in the middle of the
    // copy.
    TProgressProbe::KillAt = 50;
    // Had the migration finished without passing 50, _Exit(0) would end the child with code 0 and
    // the expectation would fail. Code 3 shows the kill happened half-way.
    EXPECT_EXIT(
        {
            TPrivDatabase db;
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(3), "");
    TProgressProbe::KillAt = -1;
    {
        TRohDatei roh(File());
        // Schema and crew rows match the snapshots taken before, so the interrupted transaction
        // left nothing behind.
        EXPECT_EQ(roh.Schema(), schema);
        EXPECT_EQ(roh.Strings(QStringLiteral("select * from flugcrew order by FlugNr, Position")), crew);
    }
    // The next start does the whole rebuild.
    TPrivDatabase db;
    ASSERT_TRUE(db.IsConnected());
    TRohDatei roh(File());
    // The following connect carries all 120 rows over, each with departure FRA; this file has no
    // second LH100 leg.
    EXPECT_EQ(roh.Strings(QStringLiteral("select count(*) from flugcrew where Start = 'FRA'")), QStringList{"120"});
}

TEST_F(PrivSchemaTest, AFileThatIsNoDatabaseIsReportedAndLeftAlone)
{
    // 4096 bytes of 'x' do not form a valid SQLite file, so the connect must fail.
    folder.WriteFile(QStringLiteral("Data/quarnpers.s3db"), QByteArray(4096, 'x'));
    TPrivDatabase db;
    EXPECT_FALSE(db.IsConnected());
    // The failure is reported with exactly one dialog.
    ASSERT_EQ(folder.Dialogs().Calls().size(), 1);
    EXPECT_EQ(folder.Dialogs().Calls().first().Titel, QStringLiteral("Privat"));
    EXPECT_TRUE(folder.Dialogs().Calls().first().Text.startsWith(QStringLiteral("Datenbank beschädigt\n")));
    EXPECT_TRUE(folder.Dialogs().Calls().first().Text.contains(QStringLiteral("quarnpers.s3db\n")));
    // The file's bytes are unchanged, so the connect neither repaired nor replaced it.
    EXPECT_EQ(folder.ReadFile(QStringLiteral("Data/quarnpers.s3db")), QByteArray(4096, 'x'));
}

}   // namespace

#include "PrivSchemaTest.moc"
