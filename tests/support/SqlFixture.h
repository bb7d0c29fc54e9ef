#pragma once
// Filling fixture tables: one prepared statement, one row of positional
// values per execution; any failure fails the test at once.

#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <gtest/gtest.h>

inline void Insert(QSqlQuery& q, const QString& sql, const QList<QVariantList>& rows)
{
    ASSERT_TRUE(q.prepare(sql)) << qPrintable(q.lastError().text());
    for (const QVariantList& row : rows) {
        for (int i = 0; i < row.size(); ++i)
            q.bindValue(i, row.at(i));
        ASSERT_TRUE(q.exec()) << qPrintable(q.lastError().text());
    }
}
