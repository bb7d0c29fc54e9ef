#pragma once
// Stored rows as text, for whole-table comparisons: every row of a query,
// its fields joined by "|" in the order the query names them.
//
//   SqlZeilen(db, "select Tag, Leg from flugdat")  ->  {"2021-03-12|1", "2021-03-12|2"}

#include "core/SqlQuery.h"

#include <QLatin1Char>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

inline QStringList SqlZeilen(const QSqlDatabase& db, const QString& sql)
{
    QStringList result;
    TSqlQuery q(db, sql);
    q.Exec();
    while (q.Next()) {
        QStringList f;
        for (int i = 0; i < q.Record().count(); ++i)
            f << q.Value(i).toString();
        result << f.join(QLatin1Char('|'));
    }
    return result;
}
