#include "core/Datacom.h"

#include "core/CommonSchema.h"
#include "core/DatenbankDatei.h"
#include "core/DialogService.h"
#include "core/Hilfsfunktionen.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "core/Pfade.h"
#include "core/RepositoryLayover.h"
#include "core/SqlStorage.h"
#include "core/ThreadConnection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QThread>
#include <QUrl>

Q_LOGGING_CATEGORY(lcDatacom, "quarn.datacom", QtWarningMsg)

namespace {

std::atomic<TDatacom*> gInstance{nullptr};
std::atomic<int> gSerial{0};
std::atomic<int> gPruefung{0};

QString ZustandText(TDatacom::TZustand zustand)
{
    switch (zustand) {
    case TDatacom::TZustand::Fehlt:
        return QStringLiteral("Datei fehlt");
    case TDatacom::TZustand::Leer:
        return QStringLiteral("die Datei ist leer");
    case TDatacom::TZustand::OhneTabellen:
        return QStringLiteral("die Datei enthält keine Tabellen des Programms");
    case TDatacom::TZustand::Beschaedigt:
        return QStringLiteral("die Datei ist unvollständig oder keine SQLite-Datenbank");
    case TDatacom::TZustand::Gut:
        break;
    }
    return {};
}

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
    StartStatus(QStringLiteral("Connect CommonDB..."));
    ConnectDatabase();
    // The file runs in WAL mode (set when connecting), which keeps writes
    // quick without giving up their safety.
    StartStatus(QStringLiteral("Connect CommonDB...Speedup"));
    StartStatus(QStringLiteral("Check Tables..."));
    CheckCreateTables();
    StartStatus(QStringLiteral("Check Tables..Done."));
    // Not GetNewQry: a failed connection is reported once; the repository
    // connects again when it is first used.
    m_repository = std::make_unique<TRepositoryLayover>(
        QSqlQuery(QSqlDatabase::database(ConnectionName(), false)), []() -> std::optional<QSqlDatabase> {
            if (TDatacom* module = TDatacom::Instance())
                return module->Connection();
            return std::nullopt;
        });
}

TDatacom::~TDatacom()
{
    m_repository.reset();
    m_commQry.reset();
    m_musterQry.reset();
    TDatacom* self = this;
    gInstance.compare_exchange_strong(self, nullptr);
    RemoveConnection(ConnectionName());
}

TDatacom* TDatacom::Instance()
{
    return gInstance.load();
}

QString TDatacom::ConnectionName() const
{
    return m_namePrefix + QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId()), 16);
}

bool TDatacom::Open(QSqlDatabase& db, QString& error, TZustand& zustand) const
{
    // SQLite would quietly make an empty database of a missing file, and
    // tables in an empty or foreign one. The module's thread connects first
    // and judges the whole file; other threads connect while it is in use,
    // when the read of Zustand might meet a page being written, and look at
    // the header alone.
    zustand = TZustand::Gut;
    if (QThread::currentThread() == thread()) {
        zustand = Zustand(m_fileName);
    } else {
        const DatenbankDatei::TKopf kopf = DatenbankDatei::PruefeKopf(m_fileName);
        if (kopf == DatenbankDatei::TKopf::Fehlt)
            zustand = TZustand::Fehlt;
        else if (kopf != DatenbankDatei::TKopf::Sqlite)
            zustand = TZustand::Beschaedigt;
    }
    if (zustand != TZustand::Gut) {
        error = ZustandText(zustand);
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
    // With the write-ahead log a commit need not wait for the disk (the
    // personal database does the same); a crash of the machine can cost the
    // last commits, never the file.
    pragma.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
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
        RemoveConnectionWithThread(name);
    }
    QString error;
    TZustand zustand = TZustand::Gut;
    if (Open(db, error, zustand)) {
        m_gemeldet = false;
        return true;
    }
    qCWarning(lcDatacom) << "Verbindung fehlgeschlagen:" << m_fileName << error;
    // Worker threads cannot show a box; their caller sees the closed connection.
    // Every later query tries again, but the user is told once, not per query.
    if (QThread::currentThread() == thread() && !m_gemeldet) {
        m_gemeldet = true;
        // An empty, table-less or cut file is there: it is damaged, not missing.
        const bool beschaedigt = zustand == TZustand::Leer || zustand == TZustand::OhneTabellen
                                 || zustand == TZustand::Beschaedigt;
        const bool schreibgeschuetzt = QFileInfo(m_fileName).isFile() && DatenbankDatei::Schreibgeschuetzt(m_fileName);
        QString text = beschaedigt         ? QStringLiteral("Datenbank beschädigt\nDatabase=")
                       : schreibgeschuetzt ? QStringLiteral("Datenbank schreibgeschützt\nDatabase=")
                                           : QStringLiteral("Datenbank nicht gefunden\nDatabase=");
        text += QDir::toNativeSeparators(m_fileName);
        if (beschaedigt) {
            QString grund = ZustandText(zustand);
            grund[0] = grund[0].toUpper();
            text += QLatin1Char('\n') + grund + QStringLiteral(". Die Datei bleibt unverändert.");
        }
        TDialogService::Meldung(text, QStringLiteral("Common"));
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

QSqlQuery& TDatacom::FDCommQry()
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (!m_commQry || !m_commQry->driver() || !m_commQry->driver()->isOpen())
        m_commQry.emplace(Connection());
    return *m_commQry;
}

void TDatacom::StartStatus(const QString& text)
{
    TMyMessageManager::Instance().Send<TInfoMessage>(this, text);
}

void TDatacom::CheckCreateTables()
{
    if (!IsConnected())
        return;
    for (const CommonSchema::TTabelle& tabelle : CommonSchema::Tabellen()) {
        if (tabelle.Art == CommonSchema::TArt::Ergaenzt && !isTableVorhanden(tabelle.Name))
            CreateTable(tabelle.Name);
    }
    if (isTableVorhanden(QStringLiteral("layover")))
        AddPendingColumn();
}

bool TDatacom::CreateTable(const QString& name)
{
    const CommonSchema::TTabelle* tabelle = CommonSchema::Tabelle(name);
    if (!tabelle)
        return false;
    QSqlDatabase db = Connection();
    // A table and its indexes come whole or not at all.
    const bool transaction = db.transaction();
    QString error;
    if (CommonSchema::CreateTable(db, *tabelle, &error)) {
        if (!transaction || db.commit())
            return true;
        error = db.lastError().text();
    }
    if (transaction)
        db.rollback();
    qCWarning(lcDatacom) << "Tabelle" << name << "nicht angelegt:" << error;
    return false;
}

void TDatacom::AddPendingColumn()
{
    const QSqlRecord columns = Connection().record(QStringLiteral("layover"));
    for (int i = 0; i < columns.count(); ++i)
        if (columns.fieldName(i).compare(QLatin1String("Pending"), Qt::CaseInsensitive) == 0)
            return;
    QSqlQuery q = GetNewQry();
    if (!q.exec(CommonSchema::AddPendingColumnSql()))
        qCWarning(lcDatacom) << "Spalte Pending nicht angelegt:" << q.lastError().text();
}

bool TDatacom::isTableVorhanden(const QString& TblName)
{
    // Read anew each time, so that a table created during the run counts.
    const QStringList tables = Connection().tables(QSql::Tables);
    for (const QString& table : tables)
        if (table.compare(TblName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString TDatacom::Finddelay(const QString& scode)
{
    QSqlQuery q = GetNewQry();
    q.prepare(QStringLiteral("select * from delaycodes\nwhere (code = :pcode)"));
    q.bindValue(QStringLiteral(":pcode"), scode);
    if (q.exec() && q.next())
        return q.value(QStringLiteral("Bezeichnung")).toString();
    return {};
}

QList<TDatacom::TDelayCode> TDatacom::DelayCodes()
{
    QList<TDelayCode> codes;
    QSqlQuery q = GetNewQry();
    if (!q.exec(QStringLiteral("select * from delaycodes order by code")))
        return codes;
    while (q.next())
        codes.append({q.value(QStringLiteral("code")).toInt(), q.value(QStringLiteral("Bezeichnung")).toString(),
                      q.value(QStringLiteral("Cat")).toString()});
    return codes;
}

QString TDatacom::FindMuster(const QString& KZ, TDateTime D)
{
    const QString sql = QStringLiteral("SELECT Type FROM aircraft\n"
                                       "WHERE (Tailsign = :ptail) and (Von <= :pvon) and (Bis >= :pbis)");
    auto ausfuehren = [&](QSqlQuery& q) {
        q.bindValue(QStringLiteral(":ptail"), KZ);
        q.bindValue(QStringLiteral(":pvon"), SqlStorage::Datum(D));
        q.bindValue(QStringLiteral(":pbis"), SqlStorage::Datum(D));
        return q.exec();
    };
    auto lesen = [](QSqlQuery& q) {
        QString type;
        while (q.next())
            type = q.value(0).toString();
        q.finish();
        return type;
    };
    QString type;
    if (MusterAusVorrat(KZ, D, type))
        return type;
    // The logbook check asks for every past flight: on the module's own
    // thread the statement is prepared once and kept while the connection is
    // open; a kept statement that no longer runs is prepared again.
    if (QThread::currentThread() == thread()) {
        if (m_musterQry && m_musterQry->driver() && m_musterQry->driver()->isOpen() && ausfuehren(*m_musterQry))
            return lesen(*m_musterQry);
        m_musterQry.reset();
        QSqlQuery q(Connection());
        if (!q.prepare(sql) || !ausfuehren(q))
            return {};
        m_musterQry.emplace(std::move(q));
        return lesen(*m_musterQry);
    }
    QSqlQuery q = GetNewQry();
    q.prepare(sql);
    return ausfuehren(q) ? lesen(q) : QString();
}

TDatacom::TMusterVorrat::TMusterVorrat(TDatacom* datacom)
{
    if (datacom && QThread::currentThread() == datacom->thread()) {
        m_datacom = datacom;
        ++m_datacom->m_musterVorratTiefe;
    }
}

TDatacom::TMusterVorrat::~TMusterVorrat()
{
    if (m_datacom && --m_datacom->m_musterVorratTiefe == 0) {
        m_datacom->m_musterVorrat.clear();
        m_datacom->m_musterVorratQry.reset();
        m_datacom->m_musterLetzte = {};
    }
}

bool TDatacom::MusterAusVorrat(const QString& KZ, TDateTime D, QString& type)
{
    if (m_musterVorratTiefe == 0 || QThread::currentThread() != thread())
        return false;
    if (m_musterLetzte.Gueltig && m_musterLetzte.D == D && m_musterLetzte.KZ == KZ) {
        type = m_musterLetzte.Type;
        return true;
    }
    auto it = m_musterVorrat.find(KZ);
    if (it == m_musterVorrat.end()) {
        // A career flies a few hundred aircraft: the statement is prepared
        // for the first and run again for the others.
        if (!m_musterVorratQry) {
            QSqlQuery neu(Connection());
            neu.setForwardOnly(true);
            if (!neu.prepare(QStringLiteral("SELECT Type, Von, Bis FROM aircraft\n"
                                            "WHERE (Tailsign = :ptail)")))
                return false;
            m_musterVorratQry.emplace(std::move(neu));
        }
        QSqlQuery& q = *m_musterVorratQry;
        q.bindValue(QStringLiteral(":ptail"), KZ);
        if (!q.exec()) {
            m_musterVorratQry.reset();
            return false;
        }
        std::vector<TRegisterZeile> zeilen;
        while (q.next())
            zeilen.push_back({q.value(0).toString(), q.value(1), q.value(2)});
        it = m_musterVorrat.insert(KZ, std::move(zeilen));
    }
    // Von and Bis compare with the day as SQLite compares a DATE column with
    // a text: NULL never matches, a number lies before every text, a blob
    // after it, texts compare by their characters.
    const QString tag = SqlStorage::Datum(D).toString();
    auto vergleich = [&tag](const QVariant& v) {
        switch (v.typeId()) {
        case QMetaType::QString:
            return QString::compare(v.toString(), tag, Qt::CaseSensitive);
        case QMetaType::QByteArray:
            return 1;
        default:
            return -1;
        }
    };
    const TRegisterZeile* treffer = nullptr;
    for (const TRegisterZeile& z : *it) {
        if (z.Von.isNull() || z.Bis.isNull() || vergleich(z.Von) > 0 || vergleich(z.Bis) < 0)
            continue;
        // Which of several matching rows the query gives last depends on
        // the way SQLite walks the table: the query answers that itself.
        if (treffer)
            return false;
        treffer = &z;
    }
    type = treffer ? treffer->Type : QString();
    m_musterLetzte = {KZ, D, type, true};
    return true;
}

bool TDatacom::IsMusterVorhanden(const QString& aMuster)
{
    QSqlQuery q = GetNewQry();
    q.prepare(QStringLiteral("select * from aircrafttypes\nwhere Type = :pType"));
    q.bindValue(QStringLiteral(":pType"), UpperCaseAscii(aMuster));
    return q.exec() && q.next();
}

QStringList TDatacom::GetLOAIATAList()
{
    QStringList codes;
    QSqlQuery q = GetNewQry();
    if (q.exec(QStringLiteral("select AIRPKurz from airports\nwhere status = 1\norder by AirpKurz"))) {
        while (q.next()) {
            const QString code = q.value(0).toString();
            if (!code.isEmpty())
                codes << code;
        }
    }
    return codes;
}

QString TDatacom::ShippedFileName()
{
    const QString name = QStringLiteral("Vorlagen/") + DatabaseFileName();
    const QStringList folders{Pfade().Programm, QCoreApplication::applicationDirPath()};
    for (const QString& folder : folders) {
        if (folder.isEmpty())
            continue;
        const QString file = QDir(folder).filePath(name);
        if (QFileInfo(file).isFile())
            return file;
    }
    return {};
}

bool TDatacom::InstallShippedDatabase(const QString& shipped, const QString& target)
{
    if (QFileInfo::exists(target))
        return true;
    if (shipped.isEmpty() || !QFileInfo(shipped).isFile())
        return false;
    // Journal files left by a database that was deleted would be replayed
    // into the new file.
    QFile::remove(target + QStringLiteral("-wal"));
    QFile::remove(target + QStringLiteral("-shm"));
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(shipped, part)) {
        qCWarning(lcDatacom) << "Gemeinsame Datenbank nicht kopiert:" << shipped << "nach" << target;
        return false;
    }
    QFile::setPermissions(part, QFile::permissions(part) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!QFile::rename(part, target)) {
        QFile::remove(part);
        return QFileInfo::exists(target);
    }
    return true;
}

TDatacom::TZustand TDatacom::Zustand(const QString& file)
{
    switch (DatenbankDatei::PruefeKopf(file)) {
    case DatenbankDatei::TKopf::Fehlt:
        return TZustand::Fehlt;
    case DatenbankDatei::TKopf::Leer:
        return TZustand::Leer;
    case DatenbankDatei::TKopf::Fremd:
    case DatenbankDatei::TKopf::Abgeschnitten:
        return TZustand::Beschaedigt;
    case DatenbankDatei::TKopf::Sqlite:
        break;
    }
    // Read-only and immutable: SQLite takes no lock, writes nothing and makes
    // no journal files; only the file itself is read (a write-ahead log is
    // not, but the tables of a database the program used are in the file).
    // The table list is all that is read: "PRAGMA quick_check" would read
    // every page, some 40 ms on the shipped 2.5 MB at every start, and a cut
    // copy is known by its header already.
    const QString name = QStringLiteral("quarncomm-pruefung-%1").arg(gPruefung.fetch_add(1) + 1);
    TZustand zustand = TZustand::Gut;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString(QUrl::FullyEncoded)
                           + QStringLiteral("?immutable=1"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        if (db.open()) {
            QSqlQuery q(db);
            bool eigene = false;
            if (q.exec(QStringLiteral("select name from sqlite_master where type = 'table'"))) {
                while (!eigene && q.next())
                    eigene = CommonSchema::Tabelle(q.value(0).toString()) != nullptr;
            }
            const QSqlError fehler = q.lastError();
            q.finish();
            if (DatenbankDatei::IstBeschaedigt(fehler))
                zustand = TZustand::Beschaedigt;
            else if (!fehler.isValid() && !eigene)
                zustand = TZustand::OhneTabellen;
        } else if (DatenbankDatei::IstBeschaedigt(db.lastError())) {
            zustand = TZustand::Beschaedigt;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return zustand;
}

TDatacom::TErsatz TDatacom::ReplaceDamagedDatabase(const QString& shipped, const QString& target)
{
    TErsatz ersatz;
    ersatz.Zustand = Zustand(target);
    if (ersatz.Zustand == TZustand::Fehlt || ersatz.Zustand == TZustand::Gut)
        return ersatz;
    if (shipped.isEmpty() || Zustand(shipped) != TZustand::Gut) {
        qCWarning(lcDatacom) << "Keine brauchbare mitgelieferte Datenbank für" << target << shipped;
        return ersatz;
    }
    const QString beiseite = DatenbankDatei::Beiseitelegen(target, Clock::Now());
    if (beiseite.isEmpty())
        return ersatz;
    if (!InstallShippedDatabase(shipped, target)) {
        // The damaged file back in its place is better than none: it is the user's.
        if (!DatenbankDatei::Zuruecklegen(beiseite, target))
            qCWarning(lcDatacom) << "Beschädigte Datenbank bleibt unter" << beiseite;
        return ersatz;
    }
    ersatz.Beiseite = beiseite;
    return ersatz;
}

QString TDatacom::ErsatzMeldung(const TErsatz& ersatz, const QString& target)
{
    return QStringLiteral("Gemeinsame Datenbank beschädigt: ") + ZustandText(ersatz.Zustand) + QLatin1Char('\n')
           + QDir::toNativeSeparators(target) + QLatin1Char('\n')
           + QStringLiteral("Die mitgelieferte Datenbank wurde an ihre Stelle gesetzt.\n"
                            "Die beschädigte Datei wurde aufbewahrt als\n")
           + QDir::toNativeSeparators(ersatz.Beiseite);
}

TRepositoryLayover* RepositoryLayover()
{
    TDatacom* module = TDatacom::Instance();
    return module ? module->Repository() : nullptr;
}
