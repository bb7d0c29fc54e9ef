#include "core/ThreadConnection.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QThreadStorage>

namespace {
struct ThreadConnections {
    QStringList names;
    ~ThreadConnections()
    {
        for (const QString& name : std::as_const(names))
            RemoveConnection(name);
    }
};
QThreadStorage<ThreadConnections*> gThreadConnections;
}

void RemoveConnection(const QString& connectionName)
{
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

void RemoveConnectionWithThread(const QString& connectionName)
{
    if (!gThreadConnections.hasLocalData())
        gThreadConnections.setLocalData(new ThreadConnections);
    if (!gThreadConnections.localData()->names.contains(connectionName))
        gThreadConnections.localData()->names << connectionName;
}
