/*
 * Reads table blz68 once into a case-insensitive ordered map and answers look-ups from it by
 * searching for the row just before a key made of route, day type and date. One mutex guards that
 * map and the two counters of runs, so readers on any thread share one read. SpeichereBLZ68 writes
 * imported rows, each in its own inner transaction inside an outer one, then empties the cache so
 * the next look-up reads again. TBLZ68Lauf counts live runs; while any lives, an empty table is
 * not read a second time.
 */
#include "model/Blz68.h"

#include "core/SqlStorage.h"

#include "core/Datacom.h"
#include "core/FormatSettings.h"
#include "core/Hilfsfunktionen.h"
#include "core/QuarnException.h"
#include "core/SqlQuery.h"
#include "core/SqlTransaction.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <map>

namespace {

// Keys are ordered and found without regard to letter case, each key once.
struct KeyLess {
    // Keys that differ only in letter case compare equal here, so the map keeps just one of them.
    bool operator()(const QString& a, const QString& b) const { return a.compare(b, Qt::CaseInsensitive) < 0; }
};
using TBlz68Cache = std::map<QString, TBlz68Item, KeyLess>;

// Guards the cache, gLaeufe and gLeerGelesen; every function that touches any of them locks it.
QMutex gCacheMutex;
TBlz68Cache& Cache()
{
    // Built on first use and shared by every caller of Cache().
    static TBlz68Cache cache;
    return cache;
}
int gLaeufe = 0;             // TBLZ68Lauf objects alive
bool gLeerGelesen = false;   // the table was found empty while one lives


// The fields are joined with no separator, for example "FRA" + "JFK" + "7" + "2020-03-30". For one
// route and day type, the date part then sorts in date order.
QString SuchKey(const QString& von, const QString& nach, int typ, TDateTime datum)
{
    return von + nach + QString::number(typ) + FormatDateTime(QStringLiteral("yyyy-mm-dd"), datum);
}

// Reads the whole table; the cache takes the rows only when all were read,
// so that a failure leaves no half-filled cache behind for the rest of the run.
TBlz68Cache ReadTable(TDatacom& datacom)
{
    // The rows are walked once, from first to last, so a forward-only query is enough.
    QSqlQuery q = datacom.GetNewQry();
    q.setForwardOnly(true);
    QString sql;
    sql += QStringLiteral("SELECT * FROM blz68\n");
    sql += QStringLiteral("ORDER BY Von,Nach,Typ");
    if (!q.exec(sql))
        throw EModelException(QStringLiteral("BLZ68-Tabelle nicht lesbar: ") + q.lastError().text());
    TBlz68Cache rows;
    const QSqlRecord rec = q.record();
    // Columns are looked up once by name. indexOf gives -1 for a missing column, which the check
    // below turns into an exception before any row is read.
    const int iVon = rec.indexOf(QStringLiteral("Von"));
    const int iNach = rec.indexOf(QStringLiteral("Nach"));
    const int iTyp = rec.indexOf(QStringLiteral("Typ"));
    const int iBlz = rec.indexOf(QStringLiteral("Blz68"));
    const int iDatum = rec.indexOf(QStringLiteral("Datum"));
    const int iBis = rec.indexOf(QStringLiteral("DatumBis"));
    if (iVon < 0 || iNach < 0 || iTyp < 0 || iBlz < 0 || iDatum < 0 || iBis < 0)
        throw EModelException(QStringLiteral("BLZ68-Tabelle unvollständig"));
    while (q.next()) {
        TBlz68Item item;
        item.Von = q.value(iVon).toString();
        item.Nach = q.value(iNach).toString();
        item.Typ = q.value(iTyp).toInt();
        // The credit is read as a date-time value, so it is a fraction of a day.
        item.BLZ68 = SqlStorage::ToDateTime(q.value(iBlz));
        item.dvon = SqlStorage::ToDateTime(q.value(iDatum));
        item.dbis = SqlStorage::ToDateTime(q.value(iBis));
        // The first row read with a key stays.
        const QString key = item.Suchstr();
        // try_emplace leaves the map unchanged when the key is already there, so a later row with
        // the same key (letter case ignored) is dropped.
        rows.try_emplace(key, std::move(item));
    }
    // next() also returns false when reading fails, so the error is checked after the loop. The
    // rows read so far are then thrown away and never reach the cache.
    if (q.lastError().isValid())
        throw EModelException(QStringLiteral("BLZ68-Tabelle nicht lesbar: ") + q.lastError().text());
    return rows;
}

}   // namespace

QString TBlz68Item::Suchstr() const
{
    return SuchKey(Von, Nach, Typ, dvon);
}

// Summer gives base 7 and winter base 1, and the group is added to it: group 2 in summer asks for
// day type 9.
double FindBLZ68(const QString& aVon, const QString& aNach, int aGruppe, TDateTime aDatum)
{
    // The schedule season of the following day decides.
    int typ = IsSommerzeit(aDatum + 1) ? 7 : 1;
    if (aGruppe == -1)
        return 0;
    typ += aGruppe;

    // The lock is held through the whole table read, so other threads wait for it instead of
    // reading the table a second time.
    QMutexLocker lock(&gCacheMutex);
    TBlz68Cache& cache = Cache();
    // An empty cache means the table was never read, was cleared, or was found empty.
    if (cache.empty()) {
        if (gLeerGelesen)
            return 0;
        TDatacom* datacom = TDatacom::Instance();
        if (!datacom)
            return 0;
        // When ReadTable throws, the cache stays empty and the locker releases the mutex as the
        // exception leaves.
        cache = ReadTable(*datacom);
        // The empty result is only remembered while a run lives, so outside a run the next look-up
        // reads the table again.
        gLeerGelesen = cache.empty() && gLaeufe > 0;
    }

    // The last row whose key sorts strictly before the key of the day: the
    // row of the latest Datum before it, when route and day type match.
    auto it = cache.lower_bound(SuchKey(aVon, aNach, typ, aDatum));
    // Nothing sorts before the key, so no row applies.
    if (it == cache.begin())
        return 0;
    --it;
    const TBlz68Item& kandidat = it->second;
    // The row just before may belong to another route or day type, so every field is checked, this
    // time with exact letter case.
    if (kandidat.Von == aVon && kandidat.Nach == aNach && kandidat.Typ == typ)
        return kandidat.BLZ68;
    return 0;
}

TBlz68Speicherung SpeichereBLZ68(const std::vector<TBlz68Item>& aZeilen)
{
    TDatacom* datacom = TDatacom::Instance();
    if (!datacom || !datacom->IsConnected())
        throw EModelException(QStringLiteral("Die gemeinsame Datenbank ist nicht geöffnet."));
    const QSqlDatabase db = datacom->Connection();
    TBlz68Speicherung s;
    {
        // The outer transaction spans all rows and is committed once, after the loop.
        TSqlTransaction ta(db);
        for (const TBlz68Item& z : aZeilen) {
            // Converted once per row and used both for binding and for comparing with the stored
            // values.
            const QVariant blz = SqlStorage::Zeit(z.BLZ68);
            const QVariant bis = SqlStorage::Datum(z.dbis);
            try {
                // An inner transaction per row; it is committed only after that row's statements
                // ran, so a row that throws skips its commit.
                TSqlTransaction zeile(db);
                TSqlQuery q(db, {QStringLiteral("select BLZ68, DatumBis from blz68"),
                                 QStringLiteral("where (Von = :pvon) and (Nach = :pnach) and (Typ = :ptyp) and (Datum = :pdatum)")});
                q.Bind(QStringLiteral("pvon"), z.Von)
                    .Bind(QStringLiteral("pnach"), z.Nach)
                    .Bind(QStringLiteral("ptyp"), z.Typ)
                    .Bind(QStringLiteral("pdatum"), SqlStorage::Datum(z.dvon));
                q.Exec();
                // No stored row has this route, day type and Datum, so the row is added.
                if (!q.Next()) {
                    TSqlQuery w(db, QStringLiteral("insert into blz68 (Von, Nach, Typ, BLZ68, Datum, DatumBis) "
                                                   "values (:pvon, :pnach, :ptyp, :pblz, :pdatum, :pbis)"));
                    w.Bind(QStringLiteral("pvon"), z.Von)
                        .Bind(QStringLiteral("pnach"), z.Nach)
                        .Bind(QStringLiteral("ptyp"), z.Typ)
                        .Bind(QStringLiteral("pblz"), blz)
                        .Bind(QStringLiteral("pdatum"), SqlStorage::Datum(z.dvon))
                        .Bind(QStringLiteral("pbis"), bis);
                    w.Exec();
                    ++s.Neu;
                } else if (q.Value(0).toString() == blz.toString() && q.Value(1).toString() == bis.toString()) {
                    ++s.Gleich;
                } else {
                    TSqlQuery w(db, {QStringLiteral("update blz68 set BLZ68 = :pblz, DatumBis = :pbis"),
                                     QStringLiteral("where (Von = :pvon) and (Nach = :pnach) and (Typ = :ptyp) and (Datum = :pdatum)")});
                    w.Bind(QStringLiteral("pblz"), blz)
                        .Bind(QStringLiteral("pbis"), bis)
                        .Bind(QStringLiteral("pvon"), z.Von)
                        .Bind(QStringLiteral("pnach"), z.Nach)
                        .Bind(QStringLiteral("ptyp"), z.Typ)
                        .Bind(QStringLiteral("pdatum"), SqlStorage::Datum(z.dvon));
                    w.Exec();
                    ++s.Geaendert;
                }
                zeile.Commit();
            } catch (const EQuarnException& e) {
                // The error text names the route, as in "FRA JFK: message". The loop then goes on
                // with the next row.
                s.Fehler << z.Von + QLatin1Char(' ') + z.Nach + QStringLiteral(": ") + e.Message();
            }
        }
        ta.Commit();
    }
    // Emptying the cache, which also resets the empty flag, after the outer commit makes the next
    // look-up read the stored rows.
    ClearBLZ68Cache();
    return s;
}

void ClearBLZ68Cache()
{
    QMutexLocker lock(&gCacheMutex);
    Cache().clear();
    // Resetting the flag lets the next look-up read the table even while a run lives.
    gLeerGelesen = false;
}

TBLZ68Lauf::TBLZ68Lauf()
{
    QMutexLocker lock(&gCacheMutex);
    ++gLaeufe;
}

TBLZ68Lauf::~TBLZ68Lauf()
{
    QMutexLocker lock(&gCacheMutex);
    // When the last run ends, the flag is dropped; the cache is still empty, so the next look-up
    // reads the table again.
    if (--gLaeufe == 0)
        gLeerGelesen = false;
}
