#include "core/Datacom.h"

#include "core/DialogService.h"
#include "core/Pfade.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QThread>
#include <QThreadStorage>

namespace {

std::atomic<TDatacom*> gInstance{nullptr};
std::atomic<int> gSerial{0};

// Closes and removes a worker thread's connection when the thread ends.
struct ThreadConnections {
    QStringList names;
    ~ThreadConnections()
    {
        for (const QString& name : std::as_const(names)) {
            {
                QSqlDatabase db = QSqlDatabase::database(name, false);
                if (db.isValid())
                    db.close();
            }
            QSqlDatabase::removeDatabase(name);
        }
    }
};
QThreadStorage<ThreadConnections*> gThreadConnections;

}   // namespace

QString TDatacom::DatabaseFileName()
{
    return QStringLiteral("quarncomm.s3db");
}

TDatacom::TDatacom(const QString& fileName, QObject* parent)
    : QObject(parent)
    , m_fileName(fileName.isEmpty() ? Pfade().Data + DatabaseFileName() : fileName)
    , m_namePrefix(QStringLiteral("quarncomm-%1-").arg(gSerial.fetch_add(1) + 1))
{
    gInstance = this;
    ConnectDatabase();
}

TDatacom::~TDatacom()
{
    TDatacom* self = this;
    gInstance.compare_exchange_strong(self, nullptr);
    const QString name = ConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

TDatacom* TDatacom::Instance()
{
    return gInstance.load();
}

QString TDatacom::ConnectionName() const
{
    return m_namePrefix + QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId()), 16);
}

bool TDatacom::Open(QSqlDatabase& db, QString& error) const
{
    // SQLite would quietly make an empty database of a missing file.
    if (!QFileInfo(m_fileName).isFile()) {
        error = QStringLiteral("Datei fehlt");
        return false;
    }
    db.setDatabaseName(m_fileName);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        error = db.lastError().text();
        return false;
    }
    // A damaged file opens; the first read tells.
    QSqlQuery check(db);
    if (!check.exec(QStringLiteral("select count(*) from sqlite_master")) || !check.next()) {
        error = check.lastError().text();
        check.finish();
        db.close();
        return false;
    }
    check.finish();
    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    pragma.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    return true;
}

bool TDatacom::ConnectDatabase()
{
    const QString name = ConnectionName();
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                    : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    if (db.isOpen())
        return true;
    if (QThread::currentThread() != thread()) {
        if (!gThreadConnections.hasLocalData())
            gThreadConnections.setLocalData(new ThreadConnections);
        if (!gThreadConnections.localData()->names.contains(name))
            gThreadConnections.localData()->names << name;
    }
    QString error;
    if (Open(db, error))
        return true;
    // Worker threads cannot show a box; their caller sees the closed connection.
    if (QThread::currentThread() == thread()) {
        TDialogService::Meldung(QStringLiteral("Datenbank nicht gefunden\nDatabase=") + QDir::toNativeSeparators(m_fileName),
                                QStringLiteral("Common"));
    }
    return false;
}

bool TDatacom::IsConnected() const
{
    const QString name = ConnectionName();
    return QSqlDatabase::contains(name) && QSqlDatabase::database(name, false).isOpen();
}

QSqlDatabase TDatacom::Connection()
{
    const QString name = ConnectionName();
    if (!QSqlDatabase::contains(name) || !QSqlDatabase::database(name, false).isOpen())
        ConnectDatabase();
    return QSqlDatabase::database(name, false);
}

QSqlQuery TDatacom::GetNewQry()
{
    return QSqlQuery(Connection());
}
