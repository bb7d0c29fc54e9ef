/*
 * Tracks which database connection names each thread registered, in two places. A thread-local
 * list closes them when the thread ends, and the shared table gAlle, guarded by gMutex, lets other
 * threads read them. CloseConnectionsEverywhere closes the caller's matching names, queues the
 * same close onto every other thread's context object, then polls Andere until none remain or time
 * runs out. RemoveConnection keeps both records in step by striking the name from the calling
 * thread's entry.
 */
#include "core/ThreadConnection.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QStringList>
#include <QThread>
#include <QThreadStorage>

namespace {

// Every thread's registered connections, readable from any thread. The
// context object lives in its thread, so that a call queued on it runs there.
struct TEintrag {
    QStringList Namen;
    QPointer<QObject> Kontext;
};
QMutex gMutex;
QHash<QThread*, TEintrag> gAlle;

void Vergessen(const QString& name)
{
    QMutexLocker lock(&gMutex);
    auto it = gAlle.find(QThread::currentThread());
    if (it == gAlle.end())
        return;
    it->Namen.removeAll(name);
}

struct ThreadConnections {
    QStringList names;
    QObject* kontext = nullptr;
    // The connections close before the table entry goes. Each RemoveConnection takes gMutex
    // itself, so the lock is taken only afterwards, in its own block.
    ~ThreadConnections()
    {
        for (const QString& name : std::as_const(names))
            RemoveConnection(name);
        {
            QMutexLocker lock(&gMutex);
            gAlle.remove(QThread::currentThread());
        }
        delete kontext;
    }
    // Closes this thread's connections with the prefix.
    void Schliessen(const QString& prefix)
    {
        // Iterates over a copy because matching names are removed from names inside the loop.
        const QStringList alle = names;
        for (const QString& name : alle) {
            if (name.startsWith(prefix)) {
                RemoveConnection(name);
                names.removeAll(name);
            }
        }
    }
};
QThreadStorage<ThreadConnections*> gThreadConnections;

int Andere(const QString& prefix)
{
    QMutexLocker lock(&gMutex);
    int n = 0;
    for (auto it = gAlle.cbegin(); it != gAlle.cend(); ++it) {
        if (it.key() == QThread::currentThread())
            continue;
        for (const QString& name : it->Namen)
            n += name.startsWith(prefix) ? 1 : 0;
    }
    return n;
}

}   // namespace

void RemoveConnection(const QString& connectionName)
{
    {
        // The handle lives only in this block, so no QSqlDatabase copy is alive when
        // removeDatabase runs; Qt would otherwise report the connection as still in use.
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
    Vergessen(connectionName);
}

void RemoveConnectionWithThread(const QString& connectionName)
{
    if (!gThreadConnections.hasLocalData()) {
        auto* tc = new ThreadConnections;
        // The object is made on this thread, so it has this thread's affinity and queued calls on
        // it run here.
        tc->kontext = new QObject;
        gThreadConnections.setLocalData(tc);
    }
    ThreadConnections* tc = gThreadConnections.localData();
    if (!tc->names.contains(connectionName))
        tc->names << connectionName;
    QMutexLocker lock(&gMutex);
    TEintrag& e = gAlle[QThread::currentThread()];
    e.Kontext = tc->kontext;
    if (!e.Namen.contains(connectionName))
        e.Namen << connectionName;
}

int ConnectionsOfOtherThreads(const QString& namePrefix)
{
    return Andere(namePrefix);
}

bool CloseConnectionsEverywhere(const QString& namePrefix, int waitMs)
{
    if (gThreadConnections.hasLocalData())
        gThreadConnections.localData()->Schliessen(namePrefix);
    {
        QMutexLocker lock(&gMutex);
        for (auto it = gAlle.cbegin(); it != gAlle.cend(); ++it) {
            // A thread whose context object is already gone has nothing left to receive the
            // request.
            if (it.key() == QThread::currentThread() || !it->Kontext)
                continue;
            QMetaObject::invokeMethod(
                it->Kontext.data(),
                [namePrefix] {
                    if (gThreadConnections.hasLocalData())
                        gThreadConnections.localData()->Schliessen(namePrefix);
                },
                Qt::QueuedConnection);
        }
    }
    const QDeadlineTimer frist(waitMs);
    // Polls every 2 ms; with a waitMs of 5000 that is at most about 2500 checks of the table.
    while (Andere(namePrefix) > 0) {
        if (frist.hasExpired())
            return false;
        QThread::msleep(2);
    }
    return true;
}
