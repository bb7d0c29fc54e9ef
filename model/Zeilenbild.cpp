/*
 * Reads the marks an image is valid for with one query on the given connection; no result row
 * gives {-1, -1}.
 */
#include "model/Zeilenbild.h"

#include "core/SqlQuery.h"

std::pair<qint64, qint64> BildStand(const QSqlDatabase& db)
{
    TSqlQuery q(db, QStringLiteral("select total_changes(), (select data_version from pragma_data_version)"));
    q.Exec();
    if (!q.Next())
        return {-1, -1};
    return {q.Value(0).toLongLong(), q.Value(1).toLongLong()};
}
