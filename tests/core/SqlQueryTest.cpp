// Parameterised statements that cannot run with a placeholder left unbound,
// and transactions that nest and undo.
#include "core/SqlQuery.h"
#include "core/SqlTransaction.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SqlQueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("sqlquerytest"));
        db.setDatabaseName(dir.filePath(QStringLiteral("t.s3db")));
        ASSERT_TRUE(db.open());
        SqlExec(db, QStringLiteral("create table t (Tag DATE, Leg INTEGER, Von VARCHAR(4))"));
    }
    void TearDown() override
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("sqlquerytest"));
    }
    int Count(const QString& where = QStringLiteral("1 = 1"))
    {
        TSqlQuery q(db, QStringLiteral("select count(*) from t where ") + where);
        q.Exec();
        q.Next();
        return q.Value(0).toInt();
    }

    QTemporaryDir dir;
    QSqlDatabase db;
};

TEST_F(SqlQueryTest, EveryPlaceholderMustBeBoundInItsOwnSpelling)
{
    TSqlQuery insert(db, {QStringLiteral("insert into t (Tag, Leg, Von)"), QStringLiteral("values (:pTag, :pLeg, :pVon)")});
    insert.Bind(QStringLiteral("pTag"), QStringLiteral("2024-01-01")).Bind(QStringLiteral(":pLeg"), 1);
    // pVon left out: Qt would store NULL without a word.
    try {
        insert.Exec();
        FAIL() << "unbound placeholder ran";
    } catch (const ESqlError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral(":pVon"))) << e.what();
    }
    EXPECT_EQ(Count(), 0);

    // The same name in another letter case is refused at once.
    EXPECT_THROW(insert.Bind(QStringLiteral("pvon"), QStringLiteral("FRA")), ESqlError);
    insert.Bind(QStringLiteral("pVon"), QStringLiteral("FRA"));
    insert.Exec();
    EXPECT_EQ(Count(QStringLiteral("Von = 'FRA' and Leg = 1")), 1);
}

TEST_F(SqlQueryTest, StatementsWithPositionalOrTwiceSpelledPlaceholdersAreRefused)
{
    EXPECT_THROW(TSqlQuery(db, QStringLiteral("select * from t where Tag = ?")), ESqlError);
    EXPECT_THROW(TSqlQuery(db, QStringLiteral("select * from t where Tag = :pTag or Tag = :ptag")), ESqlError);

    // Quotes and comments hold no placeholders.
    EXPECT_EQ(TSqlQuery::Placeholders(QStringLiteral("select ':nein?', \"a:b\" -- :auch nicht ?\n"
                                                     "from t /* :x */ where Von = 'it''s :no' and Leg = :pLeg and Tag = :pTag or Leg = :pLeg")),
              (QStringList{QStringLiteral("pLeg"), QStringLiteral("pTag")}));
}

// Callers mostly bind in the statement's order, row after row; any other
// order gives each placeholder its own value all the same.
TEST_F(SqlQueryTest, PlaceholdersBoundInAnyOrderTakeTheirOwnValues)
{
    TSqlQuery insert(db, QStringLiteral("insert into t (Tag, Leg, Von) values (:pTag, :pLeg, :pVon)"));
    const QStringList reihen[] = {{"pTag", "pLeg", "pVon"}, {"pTag", "pLeg", "pVon"}, {"pVon", "pTag", "pLeg"},
                                  {"pLeg", "pVon", "pTag"}, {"pLeg", "pTag", "pVon"}};
    int leg = 0;
    for (const QStringList& reihe : reihen) {
        ++leg;
        for (const QString& name : reihe) {
            if (name == QLatin1String("pTag"))
                insert.Bind(name, QStringLiteral("2024-01-0%1").arg(leg));
            else if (name == QLatin1String("pLeg"))
                insert.Bind(name, leg);
            else
                insert.Bind(name, QStringLiteral("V%1").arg(leg));
        }
        insert.Exec();
    }
    for (int i = 1; i <= leg; ++i)
        EXPECT_EQ(Count(QStringLiteral("Tag = '2024-01-0%1' and Leg = %1 and Von = 'V%1'").arg(i)), 1) << i;
    EXPECT_EQ(Count(), leg);
}

TEST_F(SqlQueryTest, ANullTextIsStoredAsEmptyText)
{
    TSqlQuery insert(db, QStringLiteral("insert into t (Tag, Leg, Von) values (:pTag, :pLeg, :pVon)"));
    insert.Bind(QStringLiteral("pTag"), QStringLiteral("2024-01-01")).Bind(QStringLiteral("pLeg"), 1).Bind(QStringLiteral("pVon"), QString());
    insert.Exec();
    EXPECT_EQ(Count(QStringLiteral("Von = ''")), 1);
    EXPECT_EQ(Count(QStringLiteral("Von is null")), 0);
}

TEST_F(SqlQueryTest, AFailingStatementRaisesAndUnknownColumnsAreNamed)
{
    EXPECT_THROW(SqlExec(db, QStringLiteral("insert into fehlt values (1)")), ESqlError);
    TSqlQuery q(db, QStringLiteral("select Tag from t"));
    q.Exec();
    EXPECT_TRUE(q.HasColumn(QStringLiteral("tag")));
    EXPECT_THROW(q.Value(QStringLiteral("Leg")), ESqlError);

    // Columns are looked up by name row after row, and the same query run
    // with another statement answers with the columns of that one.
    SqlExec(db, QStringLiteral("insert into t (Tag, Leg, Von) values ('2024-01-01', 1, 'FRA'), ('2024-01-02', 2, 'MUC')"));
    q.Exec(QStringLiteral("select Leg, Von from t order by Leg"));
    EXPECT_FALSE(q.HasColumn(QStringLiteral("Tag")));
    QStringList rows;
    while (q.Next())
        rows << q.Value(QStringLiteral("von")).toString() + q.Value(QStringLiteral("LEG")).toString();
    EXPECT_EQ(rows, (QStringList{"FRA1", "MUC2"}));
    EXPECT_THROW(q.Value(QStringLiteral("Tag")), ESqlError);
}

TEST_F(SqlQueryTest, ATransactionNotCommittedLeavesTheDatabaseAsItWas)
{
    auto insert = [&](int leg) {
        TSqlQuery q(db, QStringLiteral("insert into t (Tag, Leg, Von) values ('2024-01-01', :pLeg, 'FRA')"));
        q.Bind(QStringLiteral("pLeg"), leg);
        q.Exec();
    };
    {
        TSqlTransaction outer(db);
        insert(1);
        {
            TSqlTransaction inner(db);
            insert(2);
            inner.Commit();   // only a savepoint of the outer one
        }
        {
            TSqlTransaction inner(db);
            insert(3);
            // an error on the way: not committed
        }
        EXPECT_EQ(Count(), 2);
        outer.Commit();
    }
    EXPECT_EQ(Count(), 2);

    // An exception half-way through undoes everything of the transaction.
    try {
        TSqlTransaction ta(db);
        insert(4);
        SqlExec(db, QStringLiteral("insert into fehlt values (1)"));
        ta.Commit();
    } catch (const ESqlError&) {
    }
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(Count(QStringLiteral("Leg = 4")), 0);

    // Rolled back explicitly, committing again is refused.
    TSqlTransaction ta(db);
    insert(5);
    ta.Rollback();
    EXPECT_FALSE(ta.IsActive());
    EXPECT_THROW(ta.Commit(), ESqlError);
    EXPECT_EQ(Count(), 2);
}

}   // namespace
