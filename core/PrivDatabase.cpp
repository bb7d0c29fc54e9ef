/*
 * Manages the personal SQLite logbook file: one named connection per thread, checks before any
 * file is opened, and helpers for the parameter, user, birthday and logbook tables. The
 * constructor registers the module in a global pointer, connects on its own thread (the module
 * thread) and, on the GUI thread, follows the screens' dots per inch. Connection() opens this
 * thread's connection on first use through connectdatabase and Open. Open refuses damaged,
 * read-only or foreign files and lets only the module thread create a missing file or complete the
 * tables. The birthday lookups cache one month of rows, keyed by the month's first day and by
 * Stand(), under a mutex.
 */
#include "core/PrivDatabase.h"

#include "core/DatenbankDatei.h"
#include "core/DialogService.h"
#include "core/MyMessageManager.h"
#include "core/Pfade.h"
#include "core/PrivSchema.h"
#include "core/Profil.h"
#include "core/ScaleMessage.h"
#include "core/SqlQuery.h"
#include "core/SqlStorage.h"
#include "core/SqlTransaction.h"
#include "core/ThreadConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <QSqlError>
#include <QThread>

#include <cmath>
#include <memory>

#include <atomic>

// Messages below warning level in this category are suppressed unless logging rules enable them.
Q_LOGGING_CATEGORY(lcPrivDatabase, "quarn.privdb", QtWarningMsg)

namespace {

// Points at the most recently constructed module; the destructor clears it only while it still
// points at that module.
std::atomic<TPrivDatabase*> gInstance{nullptr};
// Counter that gives each module its own connection-name prefix, so two modules in one process
// never share a registered connection name.
std::atomic<int> gSerial{0};


// The scale of the screens changed (a screen's logical dots per inch): a
// TScaleMessage with no sender, the old and the new scale in percent of
// 96 dpi and the old dpi ({0, 0, 100, 125, 96} for 96 -> 120).
void SkalierungGeaendert(int aAlteDpi, int aNeueDpi)
{
    TScaleChangeData data;
    // 96 dpi gives 100, 120 gives 125 and 144 gives 150 (lround of dpi * 100 / 96); an unknown dpi
    // of 0 or less gives 0.
    data.OldScalePercent = aAlteDpi > 0 ? int(std::lround(aAlteDpi * 100.0 / 96.0)) : 0;
    data.NewScalePercent = aNeueDpi > 0 ? int(std::lround(aNeueDpi * 100.0 / 96.0)) : 0;
    data.OldPPI = aAlteDpi;
    TMyMessageManager::Instance().Send<TScaleMessage>(nullptr, data);
}

// Follows the logical dots per inch of a screen for the module.
void BeobachteBildschirm(QObject* modul, QScreen* screen)
{
    // The last seen dpi is held in a shared_ptr so the copies of the lambda share it; using modul
    // as the context object disconnects the lambda when the module is destroyed.
    auto dpi = std::make_shared<int>(int(std::lround(screen->logicalDotsPerInch())));
    QObject::connect(screen, &QScreen::logicalDotsPerInchChanged, modul, [dpi](qreal neu) {
        const int alt = *dpi;
        *dpi = int(std::lround(neu));
        // Compares the rounded values, so a fractional change such as 96.2 to 96.4 sends no
        // message.
        if (*dpi != alt)
            SkalierungGeaendert(alt, *dpi);
    });
}

const QString kDatenbankBeschaedigt = QStringLiteral("Die Datenbank ist beschädigt!\nBitte reparieren");

// "MMDD" of a day, the form of geburtstag.Tag.
QString MonatTag(TDateTime d)
{
    // 5 March gives "0305"; with its fixed width, text order matches calendar order within a year,
    // which the range query in LoadGebMonth relies on.
    return ToQDate(d).toString(QStringLiteral("MMdd"));
}

}   // namespace

QString TPrivDatabase::DefaultDatabasename()
{
    return QStringLiteral("quarnpers.s3db");
}

TPrivDatabase::TPrivDatabase(const QString& fileName, QObject* parent)
    : QObject(parent)
    , m_fileName(fileName)
    , m_namePrefix(QStringLiteral("quarnpers-%1-").arg(gSerial.fetch_add(1) + 1))
{
    // A newer module replaces an older one in the global pointer.
    gInstance = this;
    // Runs on the constructing thread, which is the module thread, so the tables are completed and
    // a failure is shown in a box.
    connectdatabase();
    // The skin's scale follows the screens' density; whoever scales by it
    // hears of a change on the bus.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        app && QThread::currentThread() == app->thread()) {
        for (QScreen* screen : QGuiApplication::screens())
            BeobachteBildschirm(this, screen);
        connect(app, &QGuiApplication::screenAdded, this, [this](QScreen* screen) { BeobachteBildschirm(this, screen); });
    }
}


TPrivDatabase::~TPrivDatabase()
{
    TPrivDatabase* self = this;
    // The exchange succeeds only when the pointer still holds this module, so destroying an older
    // module leaves a newer one registered.
    gInstance.compare_exchange_strong(self, nullptr);
    // Only the calling thread's connection is closed here.
    CloseConnection();
}

TPrivDatabase* TPrivDatabase::Instance()
{
    return gInstance.load();
}

QString TPrivDatabase::Databasename() const
{
    return fdatabasename.isEmpty() ? DefaultDatabasename() : fdatabasename;
}

void TPrivDatabase::SetDatabasename(const QString& value)
{
    fdatabasename = value;
}

QString TPrivDatabase::FileName() const
{
    // Pfade().Data and the name are joined without a separator being added.
    return m_fileName.isEmpty() ? Pfade().Data + Databasename() : m_fileName;
}

bool TPrivDatabase::IsModulThread() const
{
    return QThread::currentThread() == thread();
}

QString TPrivDatabase::ConnectionName() const
{
    // Same thread, same name; another thread or another module gives another name, e.g.
    // "quarnpers-1-" plus the thread id in hex.
    return m_namePrefix + QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId()), 16);
}

void TPrivDatabase::CloseConnection()
{
    RemoveConnection(ConnectionName());
}

bool TPrivDatabase::Open(QSqlDatabase& db, QString& error, TFehler& fehler)
{
    const QString file = FileName();
    // Stays the result for any later failure that does not set another one, e.g. a worker thread
    // meeting a missing file or a failed db.open().
    fehler = TFehler::NichtGefunden;
    // The file holds the user's logbook: one SQLite cannot read whole is left
    // exactly as it is, for a repair or a backup to take over. An empty file
    // is no new logbook either: it was one, and lost its content.
    const DatenbankDatei::TKopf kopf = DatenbankDatei::PruefeKopf(file);
    // These cases return before SQLite opens the file, so nothing is written into it.
    if (kopf == DatenbankDatei::TKopf::Fremd || kopf == DatenbankDatei::TKopf::Abgeschnitten
        || kopf == DatenbankDatei::TKopf::Leer) {
        fehler = TFehler::Beschaedigt;
        error = kopf == DatenbankDatei::TKopf::Leer ? QStringLiteral("die Datei ist leer")
                                                    : QStringLiteral("keine vollständige SQLite-Datenbank");
        return false;
    }
    // SQLite would open a file it cannot write read-only without a word, and
    // every change of the logbook would fail later.
    if (DatenbankDatei::Schreibgeschuetzt(file)) {
        fehler = TFehler::Schreibgeschuetzt;
        error = QStringLiteral("Datei oder Ordner schreibgeschützt");
        return false;
    }
    if (kopf == DatenbankDatei::TKopf::Fehlt) {
        // While a restore is unfinished the logbook is in temp, not gone.
        if (m_fileName.isEmpty() && ErsetzungOffen()) {
            fehler = TFehler::WiederherstellungOffen;
            error = QStringLiteral("Wiederherstellung nicht abgeschlossen");
            return false;
        }
        // Only the module's thread makes a new logbook; it is complete
        // before it takes the name.
        if (!IsModulThread() || !NeueDatei(file, error))
            return false;
    }
    db.setDatabaseName(file);
    // Lets a statement wait up to 5000 ms for a lock held by another thread's connection instead
    // of failing at once.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        error = db.lastError().text();
        return false;
    }
    // A damaged page behind an intact header shows at the first read, before
    // anything is written.
    bool gelesen = false;
    bool eigene = false;
    QSqlError lesefehler;
    {
        QSqlQuery erste(db);
        gelesen = erste.exec(QStringLiteral("select name from sqlite_master where type = 'table'"));
        // Stops at the first table PrivSchema recognises as its own.
        while (gelesen && !eigene && erste.next())
            eigene = PrivSchema::IstEigeneTabelle(erste.value(0).toString());
        lesefehler = erste.lastError();
        // exec can succeed and the iteration still fail, so the query's last error is checked
        // after the loop as well.
        gelesen = gelesen && !lesefehler.isValid();
    }
    if (!gelesen) {
        error = lesefehler.text();
        // Only errors DatenbankDatei classifies as corruption become Beschaedigt; others keep
        // NichtGefunden.
        if (DatenbankDatei::IstBeschaedigt(lesefehler))
            fehler = TFehler::Beschaedigt;
        db.close();
        return false;
    }
    // A database of something else (or whose tables are gone) is not made
    // into an empty logbook.
    if (!eigene) {
        fehler = TFehler::Beschaedigt;
        error = QStringLiteral("die Datei enthält keine Tabellen des Programms");
        db.close();
        return false;
    }
    try {
        // The write-ahead log keeps the file consistent through a crash or a
        // power loss; NORMAL is safe with it and keeps bulk imports fast.
        TSqlQuery wal(db, QStringLiteral("PRAGMA journal_mode = WAL"));
        wal.Exec();
        if (!wal.Next() || wal.Value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
            throw ESqlError(QStringLiteral("Datenbankfehler: kein WAL-Journal möglich"));
        wal.Finish();
        SqlExec(db, QStringLiteral("PRAGMA synchronous = NORMAL"));
        // Worker threads never alter the schema; they rely on the module thread having completed
        // it.
        if (IsModulThread())
            CheckBuildDB(db);
    } catch (const EQuarnException& e) {
        error = e.Message();
        db.close();
        return false;
    }
    return true;
}

bool TPrivDatabase::NeueDatei(const QString& file, QString& error)
{
    // Journal files left by a database that was deleted would be replayed
    // into the new file.
    for (const QString& endung : {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(file + endung);
    const QString neu = file + QStringLiteral(".neu");
    for (const QString& endung : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(neu + endung);
    // A name of its own, so this temporary connection never collides with the thread's regular
    // one.
    const QString name = m_namePrefix + QStringLiteral("neu");
    bool ok = false;
    {
        // The block ends the QSqlDatabase handle before removeDatabase, which Qt requires so that
        // no handle to the connection is still alive.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(neu);
        if (db.open()) {
            try {
                SqlExec(db, QStringLiteral("PRAGMA journal_mode = WAL"));
                CheckBuildDB(db);
                ok = true;
            } catch (const EQuarnException& e) {
                error = e.Message();
            }
            // Closing the last connection checkpoints the write-ahead log into the ".neu" file, so
            // the rename moves the whole content.
            db.close();   // the write-ahead log goes into the file
        } else {
            error = db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    // A file that came meanwhile is taken as it is.
    if (ok && !QFile::rename(neu, file) && !QFileInfo::exists(file)) {
        error = QStringLiteral("neue Datenbank nicht umbenannt");
        ok = false;
    }
    // The temporary file is removed in every case; after a successful rename it no longer exists.
    QFile::remove(neu);
    // Also true when building failed but a file now exists under the name.
    return ok || QFileInfo::exists(file);
}

bool TPrivDatabase::connectdatabase()
{
    const QString name = ConnectionName();
    // A reconnect closes the open connection and clears fdatabasename, so FileName falls back to
    // DefaultDatabasename unless a file name was given.
    if (QSqlDatabase::contains(name) && QSqlDatabase::database(name, false).isOpen()) {
        QSqlDatabase::database(name, false).close();
        fdatabasename.clear();
    }
    // An already registered name is reused; otherwise a new QSQLITE connection is registered under
    // it.
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                    : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    if (!IsModulThread()) {
        // Worker-thread connections are handed to RemoveConnectionWithThread with their name.
        RemoveConnectionWithThread(name);
    }
    QString error;
    TFehler fehler = TFehler::NichtGefunden;
    if (Open(db, error, fehler))
        return true;
    // Logged on every thread; the box follows only on the module thread.
    qCWarning(lcPrivDatabase) << "Verbindung fehlgeschlagen:" << FileName() << error;
    // Worker threads cannot show a box; their caller sees the closed connection.
    if (IsModulThread())
        MeldeFehler(fehler);
    return false;
}

void TPrivDatabase::MeldeFehler(TFehler fehler) const
{
    QString text;
    QString rat;
    switch (fehler) {
    case TFehler::Beschaedigt:
        text = QStringLiteral("Datenbank beschädigt");
        rat = QStringLiteral("Die Datei bleibt unverändert. Bitte aus einer Sicherung wiederherstellen.");
        break;
    case TFehler::Schreibgeschuetzt:
        text = QStringLiteral("Datenbank schreibgeschützt");
        rat = QStringLiteral("Das Programm braucht Schreibrechte für die Datei und den Ordner.");
        break;
    case TFehler::NichtGefunden:
        text = QStringLiteral("Datenbank nicht gefunden");
        // No advice line; only the path line is added.
        break;
    case TFehler::WiederherstellungOffen:
        text = QStringLiteral("Datenbank nicht verfügbar");
        rat = QStringLiteral("Eine Wiederherstellung ist nicht abgeschlossen; ihre Dateien liegen unverändert in ")
              + QDir::toNativeSeparators(Pfade().Temp) + QLatin1Char('.');
        break;
    }
    // The path line is always built from the data folder and Databasename, also when the module
    // was given another file name.
    text += QLatin1Char('\n') + QDir::toNativeSeparators(Pfade().Data) + Databasename();
    if (!rat.isEmpty())
        text += QLatin1Char('\n') + rat;
    TDialogService::Meldung(text, QStringLiteral("Privat"));
}

bool TPrivDatabase::IsConnected() const
{
    const QString name = ConnectionName();
    // database(name, false) looks the connection up without trying to open it.
    return QSqlDatabase::contains(name) && QSqlDatabase::database(name, false).isOpen();
}

namespace {
// A per-thread counter rather than a flag, so guards can nest; Aktiv is true while any guard lives
// on the thread.
thread_local int tOhneLogbuchDatei = 0;
}

TOhneLogbuchDatei::TOhneLogbuchDatei() { ++tOhneLogbuchDatei; }
TOhneLogbuchDatei::~TOhneLogbuchDatei() { --tOhneLogbuchDatei; }
bool TOhneLogbuchDatei::Aktiv() { return tOhneLogbuchDatei > 0; }

ELogbuchDateiGesperrt::ELogbuchDateiGesperrt()
    : EQuarnException(QStringLiteral("Das Flugbuch ist auf diesem Thread nicht zu lesen"))
{
}

QSqlDatabase TPrivDatabase::Connection()
{
    // Checked before any connecting, so a guarded thread never opens a connection of its own.
    if (TOhneLogbuchDatei::Aktiv())
        throw ELogbuchDateiGesperrt();
    if (!IsConnected())
        connectdatabase();
    // Can return a closed connection when connecting failed; statements on it then fail.
    return QSqlDatabase::database(ConnectionName(), false);
}

QSqlQuery TPrivDatabase::GetNewQry()
{
    return QSqlQuery(Connection());
}

void TPrivDatabase::Shrink()
{
    CloseConnection();
    // VACUUM runs only when reconnecting succeeded.
    if (connectdatabase())
        SqlExec(Connection(), QStringLiteral("VACUUM"));
}

void TPrivDatabase::SetCache(int aCacheSize)
{
    SqlExec(Connection(), QStringLiteral("PRAGMA cache_size = ") + QString::number(aCacheSize));
}

int TPrivDatabase::Cache()
{
    TSqlQuery q(Connection(), QStringLiteral("PRAGMA cache_size"));
    q.Exec();
    if (!q.Next())
        throw ESqlError(QStringLiteral("Datenbankfehler: PRAGMA cache_size gibt keinen Wert"));
    return q.Value(0).toInt();
}

void TPrivDatabase::Checkpoint()
{
    // Without an open connection nothing is written and no connection is made.
    if (IsConnected())
        SqlExec(Connection(), QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

void TPrivDatabase::Disconnect()
{
    if (!IsConnected())
        return;
    try {
        // A failed checkpoint is only logged; the connection is closed either way.
        Checkpoint();
    } catch (const ESqlError& e) {
        qCWarning(lcPrivDatabase) << e.Message();
    }
    CloseConnection();
}

bool TPrivDatabase::DisconnectEverywhere(int waitMs)
{
    Disconnect();
    // The prefix selects the connections of this module on all threads.
    return CloseConnectionsEverywhere(m_namePrefix, waitMs);
}

TPrivDatabase::TStand TPrivDatabase::Stand()
{
    TStand stand;
    QSqlDatabase db = Connection();
    // A closed connection gives the default stand, with both counters at -1.
    if (!db.isOpen())
        return stand;
    // total_changes counts only this connection's writes, so the connection name keeps stands from
    // different threads from comparing equal.
    stand.Verbindung = db.connectionName();
    TSqlQuery q(db, QStringLiteral("select total_changes()"));
    q.Exec();
    if (q.Next())
        stand.Aenderungen = q.Value(0).toLongLong();
    // Ends the first statement before the second runs on the same connection.
    q.Finish();
    // data_version changes when another connection commits, so together with total_changes it
    // covers writes through any connection.
    TSqlQuery v(db, QStringLiteral("PRAGMA data_version"));
    v.Exec();
    if (v.Next())
        stand.Datenversion = v.Value(0).toLongLong();
    return stand;
}

// --- user parameters ---

bool TPrivDatabase::GetParamValue(const QString& acat, const QString& asubcat, QString& avalue)
{
    try {
        TSqlQuery q(Connection(), {QStringLiteral("select * from uparam"), QStringLiteral("where (cat = :pcat)"),
                                   QStringLiteral(" and (subcat = :psubcat)")});
        q.Bind(QStringLiteral("pcat"), acat).Bind(QStringLiteral("psubcat"), asubcat);
        q.Exec();
        if (!q.Next())
            return false;
        // Only the first matching row is read.
        avalue = q.Value(QStringLiteral("value")).toString();
        return true;
    } catch (const ESqlError& e) {
        qCWarning(lcPrivDatabase) << e.Message();
        TDialogService::Meldung(kDatenbankBeschaedigt, QStringLiteral("Datenbank"));
        return false;
    }
}

void TPrivDatabase::SetParamValue(const QString& acat, const QString& asubcat, const QString& avalue)
{
    // Declared outside the try block so the error text can tell a failed update from a failed
    // insert.
    bool vorhanden = false;
    try {
        TSqlQuery q(Connection(), {QStringLiteral("select * from uparam"), QStringLiteral("where (cat = :pcat)"),
                                   QStringLiteral(" and (subcat = :psubcat)")});
        q.Bind(QStringLiteral("pcat"), acat).Bind(QStringLiteral("psubcat"), asubcat);
        q.Exec();
        vorhanden = q.Next();
        // Ends the read before the write statement is prepared.
        q.Finish();
        TSqlQuery w(Connection());
        if (vorhanden)
            w.Prepare(QStringLiteral("update uparam set value = :pvalue where (cat = :pcat) and (subcat = :psubcat)"));
        else
            w.Prepare(QStringLiteral("insert into uparam (cat, subcat, value) values (:pcat, :psubcat, :pvalue)"));
        w.Bind(QStringLiteral("pcat"), acat).Bind(QStringLiteral("psubcat"), asubcat).Bind(QStringLiteral("pvalue"), avalue);
        w.Exec();
    } catch (const ESqlError& e) {
        qCWarning(lcPrivDatabase) << e.Message();
        const QString was = vorhanden ? QStringLiteral(" konnten nicht verändert werden!")
                                      : QStringLiteral(" konnten nicht eingetragen werden");
        TDialogService::Meldung(QStringLiteral("Parameter \"") + acat + QLatin1Char('"') + was
                                    + QStringLiteral("\nBitte reparieren"),
                                QStringLiteral("Datenbank"));
    }
}

// --- table user ---

void TPrivDatabase::ReadUserValue(const QString& aName, int& aValue, QString& aInfo)
{
    // Reset first, so a missing row leaves 0 and empty; unlike WriteUserValue, an ESqlError passes
    // to the caller.
    aValue = 0;
    aInfo.clear();
    TSqlQuery q(Connection(), {QStringLiteral("select * from user"), QStringLiteral("where Name = :pName")});
    q.Bind(QStringLiteral("pName"), aName);
    q.Exec();
    if (q.Next()) {
        aValue = q.Value(QStringLiteral("Value")).toInt();
        aInfo = q.Value(QStringLiteral("Info")).toString();
    }
}

void TPrivDatabase::WriteUserValue(const QString& aName, int aValue, const QString& aInfo)
{
    try {
        TSqlQuery q(Connection(), {QStringLiteral("select * from user"), QStringLiteral("where Name = :pName")});
        q.Bind(QStringLiteral("pName"), aName);
        q.Exec();
        const bool vorhanden = q.Next();
        q.Finish();
        TSqlQuery w(Connection());
        if (vorhanden)
            w.Prepare(QStringLiteral("update user set Value = :pValue, Info = :pInfo where Name = :pName"));
        else
            w.Prepare(QStringLiteral("insert into user (Name, Value, Info) values (:pName, :pValue, :pInfo)"));
        w.Bind(QStringLiteral("pName"), aName).Bind(QStringLiteral("pValue"), aValue).Bind(QStringLiteral("pInfo"), aInfo);
        w.Exec();
    } catch (const ESqlError& e) {
        qCWarning(lcPrivDatabase) << e.Message();
        TDialogService::Meldung(kDatenbankBeschaedigt, QStringLiteral("Datenbank"));
    }
}

int TPrivDatabase::Version()
{
    int value = 0;
    QString info;
    try {
        ReadUserValue(QStringLiteral("Version"), value, info);
    } catch (const ESqlError& e) {
        // Unreadable counts as never checked: the logbook check is offered again.
        qCWarning(lcPrivDatabase) << e.Message();
        // 0 marks the logbook check as never run.
        return 0;
    }
    return value;
}

void TPrivDatabase::SetVersion(int value)
{
    WriteUserValue(QStringLiteral("Version"), value, QString());
}

// --- birthdays ---

void TPrivDatabase::LoadGebMonth(TDateTime DT)
{
    const QDate tag = ToQDate(DT);
    // The cache key is the first day of DT's month.
    const TDateTime erster = FromQDate(QDate(tag.year(), tag.month(), 1));
    const TStand stand = Stand();
    // Read again when the month changes or anything was written since.
    if (m_gebMonth == erster && m_gebStand == stand)
        return;
    const TDateTime letzter = FromQDate(QDate(tag.year(), tag.month(), tag.daysInMonth()));
    TSqlQuery q(Connection(), {QStringLiteral("Select * from geburtstag"),
                               QStringLiteral("Where (Tag >=:pstart) and (Tag <=:pende)"), QStringLiteral("Order by Tag")});
    // 14 February 2024 gives the range "0201" to "0229"; rows whose Tag falls outside it, such as
    // "0301", are not loaded.
    q.Bind(QStringLiteral("pstart"), MonatTag(erster)).Bind(QStringLiteral("pende"), MonatTag(letzter));
    q.Exec();
    // Cleared only once the query has run, so a failing Exec leaves the old rows, and the caller
    // resets m_gebMonth.
    m_gebZeilen.clear();
    while (q.Next())
        m_gebZeilen.append({q.Value(QStringLiteral("Tag")).toString(), q.Value(QStringLiteral("Jahr")).toInt(),
                            q.Value(QStringLiteral("Name")).toString()});
    m_gebMonth = erster;
    m_gebStand = stand;
}

QVector<TPrivDatabase::TGeburtstagZeile> TPrivDatabase::GeburtstageAm(TDateTime DT)
{
    QVector<TGeburtstagZeile> result;
    // Without an open connection nothing is connected and the result is empty.
    if (!IsConnected())
        return result;
    // Threads share one module, so the cached month and rows are guarded.
    QMutexLocker lock(&m_gebMutex);
    try {
        LoadGebMonth(DT);
    } catch (const ESqlError& e) {
        qCWarning(lcPrivDatabase) << e.Message();
        // Forces a reload on the next call.
        m_gebMonth = 0;
        return result;
    }
    const QString tag = MonatTag(DT);
    for (const TGeburtstagZeile& z : std::as_const(m_gebZeilen)) {
        // Keeps the rows whose "MMDD" equals DT's day.
        if (z.Tag == tag)
            result.append(z);
    }
    return result;
}

namespace {
QString Alter(int jahr, TDateTime DT)
{
    // The age is the difference of years only: born 1980, any day of 2024 gives "44".
    return jahr == 1000 ? QStringLiteral("--") : QString::number(YearOf(DT) - jahr);
}
}   // namespace

QString TPrivDatabase::GetGeburtstag(TDateTime DT)
{
    QStringList zeilen;
    for (const TGeburtstagZeile& z : GeburtstageAm(DT))
        zeilen << z.Name + QStringLiteral(" (") + Alter(z.Jahr, DT) + QLatin1Char(')');
    // Lines are joined by a carriage return without a trailing one; no rows give an empty text.
    return zeilen.join(QLatin1Char('\r'));
}

QString TPrivDatabase::GetHtmlGeburtstag(TDateTime DT)
{
    QStringList zeilen;
    // A name is shown as text, never read as markup.
    for (const TGeburtstagZeile& z : GeburtstageAm(DT))
        zeilen << QStringLiteral("<b>") + z.Name.toHtmlEscaped() + QStringLiteral("</b> (") + Alter(z.Jahr, DT)
                      + QLatin1Char(')');
    return zeilen.join(QStringLiteral("<br>"));
}

bool TPrivDatabase::IsGeburtstag(TDateTime DT)
{
    return !GeburtstageAm(DT).isEmpty();
}

// --- rows without a logbook leg ---

bool TPrivDatabase::DeleteFlug(TDateTime aDatum, int aLeg)
{
    TSqlQuery q(Connection(), QStringLiteral("delete from flugdat where (Tag = :pTag) and (Leg = :pLeg)"));
    q.Bind(QStringLiteral("pTag"), SqlStorage::Datum(aDatum)).Bind(QStringLiteral("pLeg"), aLeg);
    q.Exec();
    // Reached only when Exec did not throw, so the result is always true.
    return true;
}

TDateTime TPrivDatabase::DeleteAlleUmlAndLayover(TDateTime aDate)
{
    TDateTime start = aDate;
    if (aDate > 0) {
        // 15 March 2024 gives 1 February 2024; a date of 0 or less is used unchanged.
        const QDate d = ToQDate(aDate).addMonths(-1);
        start = FromQDate(QDate(d.year(), d.month(), 1));
    }
    TSqlTransaction ta(Connection());
    DeleteUmlAb(start);
    DeleteLayoverAb(start);
    // Commit is reached only when both deletes returned without an exception.
    ta.Commit();
    // A start of 0 is reported as 1; a negative start is returned as it is.
    return start == 0 ? 1 : start;
}

void TPrivDatabase::DeleteUmlAb(TDateTime aStart)
{
    QSqlDatabase db = Connection();
    // When every row goes (a rebuild of everything), the table is emptied
    // as a whole, which SQLite does much faster than row by row, but only
    // for a statement without a condition. A row stays when the condition
    // is false or NULL.
    const QString geht = QStringLiteral("(Startdatum >= :pstart) and (typ <> -1)");
    bool alle = false;
    {
        TSqlQuery bleibt(db, {QStringLiteral("select 1 from flugbuch"),
                              QStringLiteral("where not coalesce(%1, 0) limit 1").arg(geht)});
        bleibt.Bind(QStringLiteral("pstart"), SqlStorage::Datum(aStart));
        bleibt.ForwardOnly().Exec();
        alle = !bleibt.Next();
    }
    if (alle) {
        SqlExec(db, QStringLiteral("DELETE FROM flugbuch"));
    } else {
        TSqlQuery uml(db, {QStringLiteral("DELETE FROM flugbuch"), QStringLiteral("WHERE ") + geht});
        uml.Bind(QStringLiteral("pstart"), SqlStorage::Datum(aStart));
        uml.Exec();
    }
}

void TPrivDatabase::DeleteLayoverAb(TDateTime aStart)
{
    // Only rows with Bez "LAY" from aStart on are removed.
    TSqlQuery lay(Connection(), {QStringLiteral("DELETE FROM flugdat"), QStringLiteral("WHERE (Tag >= :pstart) and (Bez = 'LAY')")});
    lay.Bind(QStringLiteral("pstart"), SqlStorage::Datum(aStart));
    lay.Exec();
}

QString TPrivDatabase::GetSimOrt(const QString& aFlugnr, TDateTime aDatum)
{
    TSqlQuery q(Connection(), {QStringLiteral("select * from flugdat"), QStringLiteral("where (Flugnr = :pFlugnr) and (Tag=:pDatum)")});
    q.Bind(QStringLiteral("pFlugnr"), aFlugnr).Bind(QStringLiteral("pDatum"), SqlStorage::Datum(aDatum));
    q.Exec();
    // The departure of the first row the query returns.
    if (q.Next())
        return q.Value(QStringLiteral("Von")).toString();
    // No matching row falls back to AktHomebase.
    return AktHomebase();
}
