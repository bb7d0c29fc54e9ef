/*
 * Writes aircraft periods and monthly exchange rates into the common database and reads airport
 * positions back, all over the connection of the TDatacom instance. Each write looks up a row by
 * its key and updates it by rowid or inserts it, inside one transaction opened by the public call,
 * so a row that fails leaves the whole list unwritten. Writes demand a connected module and throw
 * ESqlError otherwise, while the reads only need the instance and answer empty or nullopt without
 * it. TStammdatenTransaktion lets callers group their own writes the same way.
 */
#include "model/StammdatenService.h"

#include "core/Datacom.h"
#include "core/SqlQuery.h"
#include "core/SqlStorage.h"
#include "core/SqlTransaction.h"

#include <QSqlQuery>

namespace {

// The euro-to-DM rate from which InDM is derived: InEuro 2.0 gives 2.0 / 1.95583 ≈ 1.0226.
constexpr double DMKurs = 1.95583;

// The connection of a module that must be there for a write.
QSqlDatabase Verbindung()
{
    TDatacom* dc = TDatacom::Instance();
    // Checked before any transaction begins, so with no instance or no connection nothing is
    // written and the caller gets ESqlError.
    if (!dc || !dc->IsConnected())
        throw ESqlError(QStringLiteral("Die gemeinsame Datenbank ist nicht geöffnet."));
    return dc->Connection();
}

void SpeichereAircraftZeile(const QSqlDatabase& db, const TAircraft& a)
{
    // Tailsign and Von together identify a period, and the rowid found decides between update and
    // insert. Within the caller's transaction, a later list entry with the same pair finds the row
    // an earlier entry wrote and overwrites it.
    TSqlQuery q(db, QStringLiteral("select rowid from aircraft where (Tailsign = :ptail) and (Von = :pvon)"));
    q.Bind(QStringLiteral("ptail"), a.Tailsign).Bind(QStringLiteral("pvon"), SqlStorage::Datum(a.von));
    q.Exec();
    const bool da = q.Next();
    const QVariant rowid = da ? q.Value(0) : QVariant();
    TSqlQuery s(db, da ? QStringLiteral("update aircraft set Tailsign = :ptail, Type = :ptype, Owner = :powner, "
                                        "Erstflug = :perst, Von = :pvon, Bis = :pbis, Status = :pstatus where rowid = :prowid")
                       : QStringLiteral("insert into aircraft (Tailsign, Type, Owner, Erstflug, Von, Bis, Status) "
                                        "values (:ptail, :ptype, :powner, :perst, :pvon, :pbis, :pstatus)"));
    // A first flight date of 0 or less is stored as NULL; Von and Bis are stored as given.
    s.Bind(QStringLiteral("ptail"), a.Tailsign)
        .Bind(QStringLiteral("ptype"), a.AType)
        .Bind(QStringLiteral("powner"), a.Owner)
        .Bind(QStringLiteral("perst"), a.erstflug > 0 ? SqlStorage::Datum(a.erstflug) : QVariant())
        .Bind(QStringLiteral("pvon"), SqlStorage::Datum(a.von))
        .Bind(QStringLiteral("pbis"), SqlStorage::Datum(a.bis))
        .Bind(QStringLiteral("pstatus"), a.Status);
    // Only the update statement has the rowid placeholder, so it is bound only then.
    if (da)
        s.Bind(QStringLiteral("prowid"), rowid);
    s.Exec();
}

void SpeichereWukZeile(const QSqlDatabase& db, const TWukEintrag& w)
{
    // A rate is identified by currency code, year, month and country; an update also resets DEZ to
    // 0.
    TSqlQuery q(db, QStringLiteral("select rowid from wuk where (CoAlpha = :pcoa) and (Jahr = :pjahr) and (Monat = :pmonat) "
                                   "and (Land = :pland)"));
    q.Bind(QStringLiteral("pcoa"), w.CoAlpha)
        .Bind(QStringLiteral("pjahr"), w.Jahr)
        .Bind(QStringLiteral("pmonat"), w.Monat)
        .Bind(QStringLiteral("pland"), w.Land);
    q.Exec();
    const bool da = q.Next();
    const QVariant rowid = da ? q.Value(0) : QVariant();
    TSqlQuery s(db, da ? QStringLiteral("update wuk set NumCode = :pnum, Jahr = :pjahr, Monat = :pmonat, Land = :pland, "
                                        "Waehrung = :pwae, CoAlpha = :pcoa, DEZ = 0, InEuro = :peuro, InDM = :pdm "
                                        "where rowid = :prowid")
                       : QStringLiteral("insert into wuk (NumCode, Jahr, Monat, Land, Waehrung, CoAlpha, DEZ, InEuro, InDM) "
                                        "values (:pnum, :pjahr, :pmonat, :pland, :pwae, :pcoa, 0, :peuro, :pdm)"));
    // InDM is recomputed from InEuro on every write, never taken from the entry.
    s.Bind(QStringLiteral("pnum"), w.Numcode)
        .Bind(QStringLiteral("pjahr"), w.Jahr)
        .Bind(QStringLiteral("pmonat"), w.Monat)
        .Bind(QStringLiteral("pland"), w.Land)
        .Bind(QStringLiteral("pwae"), w.Waehrung)
        .Bind(QStringLiteral("pcoa"), w.CoAlpha)
        .Bind(QStringLiteral("peuro"), w.InEuro)
        .Bind(QStringLiteral("pdm"), w.InEuro / DMKurs);
    if (da)
        s.Bind(QStringLiteral("prowid"), rowid);
    s.Exec();
}

}   // namespace

// Without an instance or a connection no transaction is held, and then Commit and the destructor
// do nothing.
TStammdatenTransaktion::TStammdatenTransaktion()
{
    TDatacom* dc = TDatacom::Instance();
    if (dc && dc->IsConnected())
        FTransaktion = std::make_unique<TSqlTransaction>(dc->Connection());
}

// Destroying the held transaction without Commit undoes everything written since construction.
TStammdatenTransaktion::~TStammdatenTransaktion() = default;

void TStammdatenTransaktion::Commit()
{
    if (FTransaktion)
        FTransaktion->Commit();
}

bool TStammdatenService::Verbunden()
{
    TDatacom* dc = TDatacom::Instance();
    return dc && dc->IsConnected();
}

void TStammdatenService::SpeichereAircraft(const std::vector<TAircraft>& aListe)
{
    const QSqlDatabase db = Verbindung();
    // Opened only after Verbindung succeeds. An exception from any row skips Commit, so the whole
    // list is undone.
    TSqlTransaction ta(db);
    for (const TAircraft& a : aListe)
        SpeichereAircraftZeile(db, a);
    ta.Commit();
}

void TStammdatenService::SpeichereWechselkurse(const std::vector<TWukEintrag>& aKurse)
{
    const QSqlDatabase db = Verbindung();
    TSqlTransaction ta(db);
    for (const TWukEintrag& w : aKurse)
        SpeichereWukZeile(db, w);
    ta.Commit();
}

std::vector<TAirportTreffer> TStammdatenService::AirportsImFenster(double aLat, double aLon, double aFenster)
{
    std::vector<TAirportTreffer> rows;
    TDatacom* dc = TDatacom::Instance();
    // Only the instance is checked here, not whether it is connected.
    if (!dc)
        return rows;
    TSqlQuery q(dc->Connection(),
                {QStringLiteral("select AIRPKurz, lat, lon, status from airports"),
                 QStringLiteral("where (lat > :pLatVon) and (lat < :pLatBis) and (lon > :pLonVon) and (lon < :pLonBis)"),
                 QStringLiteral("and (AIRPKurz <> '')"),
                 QStringLiteral("order by status desc, AIRPKurz")});
    // The bounds are strict. With 51.5, 0, 1.8 the latitude must lie between 49.7 and 53.3 and the
    // longitude between -1.8 and 1.8, so an airport exactly on an edge is left out.
    q.Bind(QStringLiteral(":pLatVon"), aLat - aFenster).Bind(QStringLiteral(":pLatBis"), aLat + aFenster);
    q.Bind(QStringLiteral(":pLonVon"), aLon - aFenster).Bind(QStringLiteral(":pLonBis"), aLon + aFenster);
    // Forward-only, because the rows are read once and in order.
    q.ForwardOnly().Exec();
    while (q.Next())
        rows.push_back({q.Value(0).toString(), q.Value(1).toDouble(), q.Value(2).toDouble(), q.Value(3).toInt()});
    return rows;
}

std::optional<std::vector<TAirportKoordinate>> TStammdatenService::AirportKoordinaten()
{
    TDatacom* datacom = TDatacom::Instance();
    if (!datacom)
        return std::nullopt;
    std::vector<TAirportKoordinate> r;
    QSqlQuery q = datacom->GetNewQry();
    // A failed read gives an empty list, which callers can tell apart from the nullopt of a
    // missing module.
    if (!q.exec(QStringLiteral("select AIRPLang, AIRPkurz, Lat, Lon, Europa from airports")))
        return r;
    // Columns fill the fields by position: the first column becomes ICAO and the second Iata.
    while (q.next())
        r.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble(), q.value(3).toDouble(),
                     q.value(4).toBool()});
    return r;
}
