#pragma once
// A program folder with a layover folder and a common database holding the
// tables the layover parts use (layover, layinfo, airports), connected as
// the program's common database module.
//
//   TLayoverUmgebung u;
//   u.Datei("DUS.json", "{...}");                  into the layover folder
//   u.Zeilen("select IATA, Pending from layover")  -> {"DUS|1", ...}

#include "core/CommonSchema.h"
#include "core/Datacom.h"
#include "core/Pfade.h"
#include "tests/support/TempProgramFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

class TLayoverUmgebung {
public:
    explicit TLayoverUmgebung(TDateTime now = 45458.5) : folder(true, now)
    {
        Pfade().Layover = folder.Path() + QStringLiteral("Layover/");
        QDir().mkpath(Pfade().Layover);
        QDir().mkpath(Pfade().Temp);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("layover-setup"));
            db.setDatabaseName(folder.File(QStringLiteral("Data/quarncomm.s3db")));
            EXPECT_TRUE(db.open());
            for (const char* t : {"layover", "airports", "wuk", "countrywukcode"})
                EXPECT_TRUE(CommonSchema::CreateTable(db, *CommonSchema::Tabelle(QString::fromLatin1(t))));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("layover-setup"));
        datacom = std::make_unique<TDatacom>();
        EXPECT_TRUE(datacom->IsConnected());
    }

    // Writes a file of the layover folder, dated `geaendert` when given.
    QString Datei(const QString& name, const QByteArray& inhalt, const QDateTime& geaendert = QDateTime()) const
    {
        const QString pfad = Pfade().Layover + name;
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
        f.close();
        if (geaendert.isValid()) {
            EXPECT_TRUE(f.open(QIODevice::ReadWrite));
            EXPECT_TRUE(f.setFileTime(geaendert, QFileDevice::FileModificationTime));
            f.close();
        }
        return pfad;
    }

    void Sql(const QString& sql) const
    {
        QSqlQuery q = datacom->GetNewQry();
        EXPECT_TRUE(q.exec(sql)) << qPrintable(sql);
    }

    // Each row's values joined by "|".
    QStringList Zeilen(const QString& sql) const
    {
        QSqlQuery q = datacom->GetNewQry();
        EXPECT_TRUE(q.exec(sql)) << qPrintable(sql);
        QStringList r;
        while (q.next()) {
            QStringList werte;
            for (int i = 0; i < q.record().count(); ++i)
                werte << q.value(i).toString();
            r << werte.join(QLatin1Char('|'));
        }
        return r;
    }

    TTempProgramFolder folder;
    std::unique_ptr<TDatacom> datacom;
};
