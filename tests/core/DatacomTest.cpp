#include "core/Datacom.h"

#include "tests/support/TempProgramFolder.h"

#include <QSqlQuery>
#include <QThread>
#include <gtest/gtest.h>

namespace {

void MakeDatabase(const QString& file)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("setup"));
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("create table delaycodes (code varchar(3), Bezeichnung varchar(80))")));
        ASSERT_TRUE(q.exec(QStringLiteral("insert into delaycodes values ('93', 'Aircraft rotation')")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("setup"));
}

TEST(Datacom, MissingOrDamagedDatabaseIsReported)
{
    TTempProgramFolder folder;
    {
        TDatacom datacom;
        EXPECT_FALSE(datacom.IsConnected());
        ASSERT_EQ(folder.Dialogs().Calls().size(), 1);
        EXPECT_EQ(folder.Dialogs().Calls().first().Titel, QStringLiteral("Common"));
        EXPECT_TRUE(folder.Dialogs().Calls().first().Text.startsWith(QStringLiteral("Datenbank nicht gefunden\nDatabase=")));
        EXPECT_FALSE(QFile::exists(folder.File(QStringLiteral("Data/quarncomm.s3db"))));   // no empty file made
        QSqlQuery q = datacom.GetNewQry();
        EXPECT_FALSE(q.exec(QStringLiteral("select 1")));
    }
    folder.WriteFile(QStringLiteral("Data/quarncomm.s3db"), QByteArray(4096, 'x'));
    folder.Dialogs().Clear();
    TDatacom damaged;
    EXPECT_FALSE(damaged.IsConnected());
    EXPECT_EQ(folder.Dialogs().Meldungen().size(), 1);
}

TEST(Datacom, QueriesPerThread)
{
    TTempProgramFolder folder;
    MakeDatabase(folder.File(QStringLiteral("Data/quarncomm.s3db")));
    TDatacom datacom;
    ASSERT_TRUE(datacom.IsConnected());
    EXPECT_EQ(TDatacom::Instance(), &datacom);
    QSqlQuery q = datacom.GetNewQry();
    ASSERT_TRUE(q.prepare(QStringLiteral("select Bezeichnung from delaycodes where code = :pcode")));
    q.bindValue(QStringLiteral(":pcode"), QStringLiteral("93"));
    ASSERT_TRUE(q.exec() && q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Aircraft rotation"));

    QString seen;
    QString connection;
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
    EXPECT_NE(connection, datacom.Connection().connectionName());
    EXPECT_FALSE(QSqlDatabase::contains(connection));   // closed with its thread
}

}   // namespace
