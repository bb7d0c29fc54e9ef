/*
 * Reads and writes single rows of the logbook tables through TSqlQuery. It keeps the rebuild day
 * as one uparam row, deletes flugdat rows by their stored Tag/Leg key, and tells rows edited by
 * hand from rows an import may replace. LoescheAutomatische first reads the rows of a day range
 * and closes that query. It then deletes each automatic row through LoescheZeile, which folds the
 * day of every row actually removed into the earliest day via Frueher. That earliest day is
 * returned.
 */
#include "model/FlugbuchZeilen.h"

#include "core/EinsatzTyp.h"
#include "core/SqlQuery.h"
#include "core/SqlStorage.h"
#include "core/SqlTransaction.h"

#include <QList>

#include <cmath>
#include <utility>

namespace FlugbuchZeilen {

namespace {

const QString NeuaufbauKategorie = QStringLiteral("Flugbuch");
const QString NeuaufbauSchluessel = QStringLiteral("NeuaufbauAb");

qint64 Ms(TDateTime v)
{
    return DurationToMSecs(v);
}

}   // namespace

QVariant Spalte(const QSqlRecord& r, const char* name)
{
    const int i = r.indexOf(QLatin1String(name));
    return i < 0 ? QVariant() : r.value(i);
}

void Frueher(TDateTime& aTag, TDateTime aNeu)
{
    // Only a positive day counts. With aTag 0 the first positive aNeu is taken, after that only an
    // earlier one: aTag 15.03. with aNeu 12.03. gives 12.03., and aNeu 0 leaves aTag as it was.
    if (aNeu > 0 && (aTag == 0 || aNeu < aTag))
        aTag = aNeu;
}

TDateTime GespeicherterNeuaufbau(const QSqlDatabase& db)
{
    TSqlQuery q(db, QStringLiteral("select value from uparam where (cat = :pcat) and (subcat = :psubcat)"));
    q.Bind(QStringLiteral("pcat"), NeuaufbauKategorie).Bind(QStringLiteral("psubcat"), NeuaufbauSchluessel);
    q.Exec();
    if (!q.Next())
        return 0;
    // The stored value is read back as a date-time and cut to its day. A value that gives no
    // positive day counts as none stored, the same as a missing row.
    const TDateTime tag = DateOf(SqlStorage::ToDateTime(q.Value(0)));
    return tag > 0 ? tag : 0;
}

void VormerkenNeuaufbau(const QSqlDatabase& db, TDateTime aTag)
{
    aTag = DateOf(aTag);
    if (aTag <= 0)
        return;
    const TDateTime alt = GespeicherterNeuaufbau(db);
    // Writes only when nothing is stored yet or the new day is earlier than the stored one.
    if (alt > 0 && alt <= aTag)
        return;
    TSqlQuery w(db, QStringLiteral("insert or replace into uparam (cat, subcat, value) values (:pcat, :psubcat, :pvalue)"));
    w.Bind(QStringLiteral("pcat"), NeuaufbauKategorie)
        .Bind(QStringLiteral("psubcat"), NeuaufbauSchluessel)
        .Bind(QStringLiteral("pvalue"), SqlStorage::Datum(aTag));
    w.Exec();
}

void LoescheNeuaufbau(const QSqlDatabase& db)
{
    TSqlQuery d(db, QStringLiteral("delete from uparam where (cat = :pcat) and (subcat = :psubcat)"));
    d.Bind(QStringLiteral("pcat"), NeuaufbauKategorie).Bind(QStringLiteral("psubcat"), NeuaufbauSchluessel);
    d.Exec();
}

void LoescheZeile(const QSqlDatabase& db, const TZeilenSchluessel& z, TDateTime& aErster)
{
    TSqlQuery q(db, QStringLiteral("DELETE FROM flugdat WHERE (Tag = :pTag) and (Leg = :pLeg)"));
    q.Bind(QStringLiteral("pTag"), z.Tag).Bind(QStringLiteral("pLeg"), z.Leg);
    q.Exec();
    // Only a row actually removed moves aErster, so a key without a row leaves the earliest day
    // unchanged. The day comes from the key as stored, cut to its date.
    if (q.NumRowsAffected() > 0)
        Frueher(aErster, DateOf(SqlStorage::ToDateTime(z.Tag)));
}

bool IsManuelleZeile(const QSqlRecord& r)
{
    // Typ is rounded from a double, so a stored 5, 5.0 or text "5" all reach the same case.
    const int typ = static_cast<int>(std::lround(Spalte(r, "Typ").toDouble()));
    switch (typ) {
    case etEinsatz:
    case etSimulator:
    case etDienstlich:
    case etAusbildung:
        // Only the time of day of IstAb and IstAn counts here. A stored date whose time is
        // 00:00.000 does not mark the row as edited.
        return Ms(TimeOf(SqlStorage::ToDateTime(Spalte(r, "IstAb")))) != 0
               || Ms(TimeOf(SqlStorage::ToDateTime(Spalte(r, "IstAn")))) != 0
               || Spalte(r, "Gelandet").toDouble() > 0 || !Spalte(r, "KZ").toString().isEmpty();
    case etSonstiges:
        return true;
    default:
        return false;
    }
}

TDateTime LoescheAutomatische(const QSqlDatabase& db, TDateTime aVon, TDateTime aBis, QList<QSqlRecord>* aGeloescht)
{
    // The read and all deletes run inside this one transaction, which is committed only after the
    // loop.
    TSqlTransaction ta(db);
    QList<QSqlRecord> zeilen;
    {
        // The rows are collected and this query is closed by its scope before any delete runs on
        // the same connection.
        TSqlQuery q(db, {QStringLiteral("select * from flugdat"), QStringLiteral("where (Tag >= :pstart) and (Tag <= :pende)"),
                         QStringLiteral("Order by Tag,leg")});
        q.Bind(QStringLiteral("pstart"), SqlStorage::Datum(aVon)).Bind(QStringLiteral("pende"), SqlStorage::Datum(aBis));
        q.Exec();
        while (q.Next())
            zeilen << q.Record();
    }
    TDateTime erster = 0;
    for (const QSqlRecord& r : std::as_const(zeilen)) {
        if (IsManuelleZeile(r))
            continue;
        // The key exactly as stored, so that a row of an older stored form
        // is the one deleted.
        LoescheZeile(db, {r.value(QStringLiteral("Tag")), r.value(QStringLiteral("Leg"))}, erster);
        if (aGeloescht)
            *aGeloescht << r;
    }
    ta.Commit();
    return erster;
}

}   // namespace FlugbuchZeilen
