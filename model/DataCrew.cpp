/*
 * Reads and writes the crew of logged flights in the private database and keeps a preloaded copy
 * for the month views. InsertCrew and InsertFlugCrew write the crew register and the per-flight
 * rows. GetCrewlist builds the list of one flight with one query for the flight and one per
 * member, while PreloadCrewlisten reads a whole date range once so that GetMonthCrewlist and
 * PreloadAusruestung answer from memory under m_mutex. The row at position 0 of a flight carries
 * an equipment code in its Nach column, which CheckCrewVorhanden turns into the leg's aircraft
 * type. The newest instance is published through Instance and DataCrew for the leg reader's type
 * callback.
 */
#include "model/DataCrew.h"

#include "core/Aktuell.h"
#include "core/EinsatzTyp.h"
#include "core/SqlQuery.h"
#include "core/SqlStorage.h"
#include "core/SqlTransaction.h"

#include <atomic>
#include <cmath>

namespace {

// The instance that the type callback and DataCrew() find; nullptr before any TDataCrew exists and
// after the registered one is destroyed.
std::atomic<TDataCrew*> gInstance{nullptr};

QString Text(const TSqlQuery& q, const QString& column)
{
    // A column the query did not select reads as empty, so TCrewZeile::Aus serves queries of
    // different shapes.
    return q.HasColumn(column) ? q.Value(column).toString() : QString();
}

TDateTime DatumSpalte(const TSqlQuery& q, const QString& column)
{
    return q.HasColumn(column) ? SqlStorage::ToDateTime(q.Value(column)) : 0;
}

bool GleicherFlug(const TCrewZeile& z, const TCrewFlug& f)
{
    // Flight number and start compare without case and the dates by calendar day, matching the
    // upper-casing in Schluessel.
    return z.FlugNr.compare(f.FlugNr, Qt::CaseInsensitive) == 0 && z.Start.compare(f.Start, Qt::CaseInsensitive) == 0
           && DateOf(z.Datum) == DateOf(f.Datum);
}

// The first day that starts at or after t (less than a millisecond after
// midnight is still midnight).
TDateTime ErsterGanzerTag(TDateTime t)
{
    // Example: 45000.0 stays 45000, 45000.25 becomes 45001, and 45000.0000000001 stays 45000
    // because the tiny offset cancels it.
    return std::ceil(t - 1e-9);
}

}   // namespace

// ---------------------------------------------------------------- order and types

int CrewRang(const TCrew* crew)
{
    // The tests run in order and the first that passes decides, because a code can pass several:
    // "PCC" contains "CC" and ranks as captain, not purser; "SFO" fails isSFO and ranks as first
    // officer.
    if (crew->isCPT())
        return 0;
    if (crew->isSFO())
        return 1;
    if (crew->isFO())
        return 2;
    if (crew->isFE())
        return 3;
    if (crew->isAC())
        return 4;
    if (crew->isPurser())
        return 5;
    return 6;
}

int CompareCrew(const TCrew* a, const TCrew* b)
{
    const int ra = CrewRang(a);
    const int rb = CrewRang(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    // Within one rank the crew row decides; equal rank and position compare as equal.
    if (a->Position != b->Position)
        return a->Position < b->Position ? -1 : 1;
    return 0;
}

QString MusterVonAusruestung(const QString& code)
{
    static const QHash<QString, QString> table = {
        {"AB6", "A300"}, {"319", "A319"}, {"31J", "A319"}, {"31K", "A319"}, {"320", "A320"}, {"32J", "A320"},
        {"321", "A321"}, {"330", "A330"}, {"33Z", "A330"}, {"332", "A330"}, {"333", "A330"}, {"340", "A343"},
        {"342", "A342"}, {"343", "A343"}, {"34V", "A343"}, {"34P", "A343"}, {"34Z", "A343"}, {"34D", "A346"},
        {"346", "A346"}, {"733", "B733"}, {"737", "B735"}, {"735", "B735"}, {"744", "B744"}, {"747", "B742"},
        {"748", "B748"}, {"74H", "B748"}, {"757", "B753"}, {"752", "B752"}, {"753", "B753"}, {"767", "B767"},
        {"777", "B777"}, {"380", "A380"}, {"388", "A380"},
    };
    // Codes not in the table come back unchanged, so an unknown code still reaches the caller as
    // the type text.
    return table.value(code, code);
}

TCrewZeile TCrewZeile::Aus(const TSqlQuery& DS)
{
    TCrewZeile z;
    z.FlugNr = Text(DS, QStringLiteral("FlugNr"));
    z.Start = Text(DS, QStringLiteral("Start"));
    z.Datum = DatumSpalte(DS, QStringLiteral("Datum"));
    z.Position = DS.HasColumn(QStringLiteral("Position")) ? DS.Value(QStringLiteral("Position")).toInt() : 0;
    z.PkNr = Text(DS, QStringLiteral("PkNr"));
    z.Fkt = Text(DS, QStringLiteral("Fkt"));
    z.SFkt = Text(DS, QStringLiteral("SFkt"));
    z.Von = Text(DS, QStringLiteral("Von"));
    z.Nach = Text(DS, QStringLiteral("Nach"));
    z.Platz = Text(DS, QStringLiteral("Platz"));
    // Only a query joined with the crew register selects Name; without it the personal fields stay
    // empty and MitCrew tells GetCrew not to use them.
    z.MitCrew = DS.HasColumn(QStringLiteral("Name"));
    if (z.MitCrew) {
        z.Vorname = Text(DS, QStringLiteral("Vorname"));
        z.Name = Text(DS, QStringLiteral("Name"));
        z.Geburtstag = DatumSpalte(DS, QStringLiteral("Geburtstag"));
        z.SenDatum1 = DatumSpalte(DS, QStringLiteral("SenDatum1"));
        z.SenDatum2 = DatumSpalte(DS, QStringLiteral("SenDatum2"));
        z.Kurs = Text(DS, QStringLiteral("Kurs"));
    }
    return z;
}

// ---------------------------------------------------------------- TDataCrew

TDataCrew::TDataCrew(TDataPriv* priv, QObject* parent) : QObject(parent), m_priv(priv)
{
    // Each new instance replaces any earlier one in the slot.
    gInstance = this;
    // A leg read without an aircraft type asks the crew module of the run.
    TDataPriv::SetMusterAusCrew([](TFlugbuchitem& aFlug) {
        // The instance is looked up on each call rather than captured, so the callback does
        // nothing once no instance is registered.
        if (const TDataCrew* crew = TDataCrew::Instance())
            crew->CheckCrewVorhanden(aFlug);
    });
}

TDataCrew::~TDataCrew()
{
    TDataCrew* self = this;
    // Clears the slot only if it still holds this object, so destroying an older instance does not
    // unregister a newer one.
    gInstance.compare_exchange_strong(self, nullptr);
}

TDataCrew* TDataCrew::Instance()
{
    return gInstance.load();
}

TDataPriv* TDataCrew::Priv() const
{
    // Without a database of its own the object falls back to the global private database at each
    // call.
    TDataPriv* priv = m_priv ? m_priv : TDataPriv::Instance();
    if (!priv)
        throw ESqlError(QStringLiteral("Datenbankfehler: die private Datenbank ist nicht geöffnet"));
    return priv;
}

QString TDataCrew::Schluessel(const TCrewFlug& flug)
{
    // Flight number and start are upper-cased, so rows and legs that differ only in case share a
    // key.
    return SqlStorage::Datum(flug.Datum).toString() + QLatin1Char('|') + flug.FlugNr.toUpper() + QLatin1Char('|')
           + flug.Start.toUpper();
}

void TDataCrew::InsertCrew(const QString& PkNr, const QString& Vorname, const QString& Nachname, const QString& Fkt,
                           const QString& Flotte, TDateTime Geburtstag, TDateTime Sendat1, TDateTime Sendat2, int SenRang)
{
    // An empty personnel number writes nothing.
    if (PkNr.isEmpty())
        return;
    QSqlDatabase db = Priv()->Connection();
    TSqlTransaction ta(db);
    TSqlQuery q(db, {QStringLiteral("select * from crew"), QStringLiteral("where pknr = :ppknr")});
    q.Bind(QStringLiteral("ppknr"), PkNr.toUpper());
    q.Exec();
    // Whether a row exists decides between update and insert, within the same transaction as the
    // write below.
    const bool vorhanden = q.Next();
    q.Finish();

    // Only what is known overwrites what is stored.
    QStringList spalten{QStringLiteral("PkNr"), QStringLiteral("Vorname"), QStringLiteral("Name")};
    // Number and both names are always written, upper-cased; an empty name overwrites a stored
    // one.
    QVariantList werte{PkNr.toUpper(), Vorname.toUpper(), Nachname.toUpper()};
    auto wenn = [&](bool bekannt, const QString& spalte, const QVariant& wert) {
        if (bekannt) {
            spalten << spalte;
            werte << wert;
        }
    };
    wenn(!Fkt.isEmpty(), QStringLiteral("Fkt"), Fkt);
    // Example: Fkt "FO", no fleet, birthday 0, both seniority dates and SenRang set give the
    // columns PkNr, Vorname, Name, Fkt, SenDatum1, SenDatum2, SenRang, bound as :p0 to :p6.
    wenn(!Flotte.isEmpty(), QStringLiteral("Flotte"), Flotte);
    wenn(Geburtstag != 0, QStringLiteral("Geburtstag"), SqlStorage::Datum(Geburtstag));
    wenn(Sendat1 != 0, QStringLiteral("SenDatum1"), SqlStorage::Datum(Sendat1));
    wenn(Sendat2 != 0, QStringLiteral("SenDatum2"), SqlStorage::Datum(Sendat2));
    wenn(SenRang != 0, QStringLiteral("SenRang"), SenRang);

    QStringList platzhalter;
    for (int i = 0; i < spalten.size(); ++i)
        platzhalter << QStringLiteral(":p%1").arg(i);
    TSqlQuery w(db);
    if (vorhanden) {
        QStringList set;
        for (int i = 0; i < spalten.size(); ++i)
            set << spalten.at(i) + QStringLiteral(" = ") + platzhalter.at(i);
        w.Prepare(QStringLiteral("update crew set ") + set.join(QStringLiteral(", ")) + QStringLiteral(" where pknr = :ppknr"));
        // On update the key is bound under its own name next to :p0; both carry the upper-cased
        // number.
        w.Bind(QStringLiteral("ppknr"), PkNr.toUpper());
    } else {
        w.Prepare(QStringLiteral("insert into crew (") + spalten.join(QStringLiteral(", ")) + QStringLiteral(") values (")
                  + platzhalter.join(QStringLiteral(", ")) + QLatin1Char(')'));
    }
    for (int i = 0; i < spalten.size(); ++i)
        w.Bind(platzhalter.at(i), werte.at(i));
    w.Exec();
    ta.Commit();
}

void TDataCrew::InsertFlugCrew(const QString& FlugNr, const QString& start, TDateTime Datum, const QString& Fkt,
                               const QString& PkNr, const QString& Von, const QString& Nach, int Posi, const QString& Platz,
                               bool aNotieren)
{
    const QString pknr = PkNr.toUpper();
    // Member rows need a personnel number; the row at position 0 may be written without one.
    if (pknr.isEmpty() && Posi >= 1)
        return;
    QSqlDatabase db = Priv()->Connection();
    {
        TSqlTransaction ta(db);
        TSqlQuery q(db, {QStringLiteral("select * from flugcrew"),
                         QStringLiteral("where (flugnr =:pflugnr) and (start = :pstart) and (datum=:pdatum) and "
                                        "(position=:pposition)")});
        // Flight number and start are matched as given, while the stored PkNr is upper-cased.
        q.Bind(QStringLiteral("pflugnr"), FlugNr)
            .Bind(QStringLiteral("pstart"), start)
            .Bind(QStringLiteral("pdatum"), SqlStorage::Datum(Datum))
            .Bind(QStringLiteral("pposition"), Posi);
        q.Exec();
        const bool vorhanden = q.Next();
        q.Finish();
        TSqlQuery w(db);
        if (vorhanden)
            w.Prepare(QStringLiteral("update flugcrew set PkNr = :pPkNr, Fkt = :pFkt, Von = :pVon, Nach = :pNach, "
                                     "Platz = :pPlatz where (FlugNr = :pFlugNr) and (Start = :pStart) and "
                                     "(Datum = :pDatum) and (Position = :pPosition)"));
        else
            w.Prepare(QStringLiteral("insert into flugcrew (PkNr, Fkt, FlugNr, Start, Datum, Von, Nach, Position, Platz) "
                                     "values (:pPkNr, :pFkt, :pFlugNr, :pStart, :pDatum, :pVon, :pNach, :pPosition, :pPlatz)"));
        w.Bind(QStringLiteral("pPkNr"), pknr)
            .Bind(QStringLiteral("pFkt"), Fkt.left(6))
            .Bind(QStringLiteral("pFlugNr"), FlugNr)
            .Bind(QStringLiteral("pStart"), start)
            .Bind(QStringLiteral("pDatum"), SqlStorage::Datum(Datum))
            .Bind(QStringLiteral("pVon"), Von)
            .Bind(QStringLiteral("pNach"), Nach)
            .Bind(QStringLiteral("pPosition"), Posi)
            .Bind(QStringLiteral("pPlatz"), Platz);
        w.Exec();
        ta.Commit();
    }
    // 0 would clear the earliest changed day instead of noting one.
    if (aNotieren && Datum > 0)
        Aktuell().SetLastModified(Datum);
}

void TDataCrew::DeleteFlugcrew(const QString& FlugNr, const QString& start, TDateTime Datum, bool aNotieren)
{
    TSqlQuery q(Priv()->Connection(), {QStringLiteral("DELETE FROM flugcrew"),
                                       QStringLiteral("WHERE  (FlugNr = :pFlugnr) and (Start = :pStart) and (Datum = :pDatum)")});
    q.Bind(QStringLiteral("pFlugnr"), FlugNr).Bind(QStringLiteral("pStart"), start).Bind(QStringLiteral("pDatum"), SqlStorage::Datum(Datum));
    q.Exec();
    if (aNotieren && Datum > 0)
        Aktuell().SetLastModified(Datum);
}

void TDataCrew::FillUpCrewname(const QString& PkNr, QString& Vorname, QString& Nachname, QString& Fkt)
{
    if (PkNr.isEmpty())
        return;
    // The given names are upper-cased first, so for a number not in the register the caller gets
    // them back upper-cased.
    Vorname = Vorname.toUpper();
    Nachname = Nachname.toUpper();
    TSqlQuery q(Priv()->Connection(), {QStringLiteral("select * from crew"), QStringLiteral("where PkNr = :pPkNr")});
    q.Bind(QStringLiteral("pPkNr"), PkNr.toUpper());
    q.Exec();
    if (!q.Next())
        return;
    // A register row replaces both names even when they were given; a given function is kept.
    Vorname = q.Value(QStringLiteral("Vorname")).toString();
    Nachname = q.Value(QStringLiteral("Name")).toString();
    if (Fkt.isEmpty())
        Fkt = q.Value(QStringLiteral("Fkt")).toString();
}

TDateTime TDataCrew::LetztGeflogenAm(const QString& PkNr, TDateTime Datum)
{
    // Only flights that also have a leg in flugdat with the same number, day and departure count.
    TSqlQuery q(Priv()->Connection(), {QStringLiteral("SELECT DISTINCT Datum, PkNr, Start, flugcrew.FlugNr, flug.von, flug.nach, flug.tag"),
                                       QStringLiteral("FROM \"FlugCrew\" Flugcrew"),
                                       QStringLiteral("INNER JOIN \"flugdat\" flug"),
                                       QStringLiteral("WHERE (flug.flugnr = flugcrew.flugnr)"),
                                       QStringLiteral("     AND (flug.tag = Datum)"),
                                       QStringLiteral("     AND (flug.von = Start)"),
                                       QStringLiteral("     AND (PkNr = :pPknr)"),
                                       QStringLiteral("     AND (Datum < :pDatum)"),
                                       QStringLiteral("ORDER BY PkNr, Datum")});
    q.Bind(QStringLiteral("pPknr"), PkNr).Bind(QStringLiteral("pDatum"), SqlStorage::Datum(Datum));
    q.Exec();
    TDateTime letzt = 0;
    // Rows come ordered by date, so the last one read is the latest day before Datum; no row
    // leaves 0.
    while (q.Next())
        letzt = SqlStorage::ToDateTime(q.Value(QStringLiteral("Datum")));
    return letzt;
}

TCrew* TDataCrew::GetCrew(const QString* vorFlugNr, const QString* nachFlugNr, const TCrewZeile& row)
{
    auto* crew = new TCrew;
    crew->PkNr = row.PkNr;
    crew->Fkt = row.Fkt;
    // An empty function falls back to SFkt.
    if (crew->Fkt.isEmpty())
        crew->Fkt = row.SFkt;
    crew->Von = row.Von;
    crew->Nach = row.Nach;
    crew->Position = row.Position;
    crew->Platz = row.Platz;
    crew->FlugNr = row.FlugNr;
    crew->Datum = row.Datum;
    if (row.MitCrew) {
        crew->Vorname = row.Vorname;
        crew->Name = row.Name;
        crew->Geburtstag = row.Geburtstag;
        crew->Kurs = row.Kurs;
        // The second seniority date is taken when set or when the function starts with "C",
        // otherwise the first: "CP" with SenDatum2 0 gets 0.
        crew->Einstellung = row.SenDatum2 > 0 || crew->Fkt.startsWith(QLatin1Char('C')) ? row.SenDatum2 : row.SenDatum1;
    }
    if (crew->Einstellung == 0)
        crew->Einstellung = Clock::Now();
    // Kommt is set with no previous flight or when the member came from another flight number:
    // previous flight LH400 and Von "LH400" give false. geht works the same way with the next
    // flight and Nach.
    crew->Kommt = !vorFlugNr || row.Von != *vorFlugNr;
    crew->geht = !nachFlugNr || row.Nach != *nachFlugNr;
    // The caller owns the new member.
    return crew;
}

std::unique_ptr<TCrewList> TDataCrew::GetCrewlist(const QString* vorFlugNr, const TCrewFlug& flug, const QString* nachFlugNr)
{
    auto liste = std::make_unique<TCrewList>();
    // The inner join leaves out members without a register row.
    TSqlQuery q(Priv()->Connection(), {QStringLiteral("SELECT Flugcrew.FlugNr,Flugcrew.Von, Flugcrew.Datum,"),
                                       QStringLiteral("Flugcrew.\"Position\",Flugcrew.PkNr, Crew.Name, Crew.Vorname,"),
                                       QStringLiteral("Crew.Geburtstag, crew.sendatum1,crew.sendatum2,crew.kurs,"),
                                       QStringLiteral("FlugCrew.Fkt,FlugCrew.Von,FlugCrew.Nach,Flugcrew.Platz"),
                                       QStringLiteral("FROM \"FlugCrew\" Flugcrew"),
                                       QStringLiteral(" INNER JOIN \"crew\" Crew"),
                                       QStringLiteral("  ON  (Flugcrew.PkNr = Crew.PkNr)"),
                                       QStringLiteral("WHERE (Flugcrew.FlugNr = :ParamFlugNr)"),
                                       QStringLiteral("  AND (Flugcrew.Start = :ParamVon)"),
                                       QStringLiteral("  AND (Flugcrew.Datum = :ParamTag)"),
                                       QStringLiteral("  AND (Crew.PkNr <> '')"),
                                       QStringLiteral("ORDER BY Flugcrew.\"Position\", Flugcrew.PkNr")});
    q.Bind(QStringLiteral("ParamFlugNr"), flug.FlugNr)
        .Bind(QStringLiteral("ParamVon"), flug.Start)
        .Bind(QStringLiteral("ParamTag"), SqlStorage::Datum(flug.Datum));
    q.Exec();
    QVector<TCrewZeile> zeilen;
    while (q.Next())
        zeilen << TCrewZeile::Aus(q);
    // All rows are read and the query finished before the per-member LetztGeflogenAm queries run
    // on the same connection.
    q.Finish();
    for (const TCrewZeile& z : std::as_const(zeilen)) {
        std::unique_ptr<TCrew> crew(GetCrew(vorFlugNr, nachFlugNr, z));
        crew->LetztGeflogenam = LetztGeflogenAm(crew->PkNr, flug.Datum);
        // A member with an empty number is kept only at position 0; a rejected one is freed by the
        // unique_ptr.
        if (!crew->PkNr.isEmpty() || crew->Position == 0)
            liste->AddCrew(crew.release());
    }
    // Sorted by rank and then crew row, captains first.
    liste->Sort(CompareCrew);
    return liste;
}

void TDataCrew::PreloadCrewlisten(TDateTime aSD, TDateTime aED, bool doit)
{
    TDataPriv* priv = Priv();
    // The database state is taken before locking; a changed state forces a reload even for the
    // same range.
    const TPrivDatabase::TStand stand = priv->Stand();
    QMutexLocker lock(&m_mutex);
    // Skips reading when the same range was loaded against the same database state, unless doit
    // forces it.
    if (!doit && m_geladen && aSD == m_von && aED == m_bis && stand == m_stand)
        return;

    // The rows are dated by their day: a day counts from its start, so a
    // range ending during a day holds that day and one starting during a day
    // begins with the next.
    const QVariant vonTag = SqlStorage::Datum(ErsterGanzerTag(aSD));
    const QVariant bisTag = SqlStorage::Datum(ErsterGanzerTag(aED));
    QHash<QString, QString> ausruestung;
    {
        TSqlQuery q(priv->Connection(), {QStringLiteral("SELECT FlugNr, Start, Datum, PkNr, Von, Nach, \"Position\", Platz"),
                                         QStringLiteral("FROM \"FlugCrew\" Flugcrew"),
                                         QStringLiteral("WHERE   (position=0)"),
                                         QStringLiteral("   AND  (Datum >= :Vondatum)"),
                                         QStringLiteral("   AND  (Datum < :BisDatum)")});
        q.Bind(QStringLiteral("Vondatum"), vonTag).Bind(QStringLiteral("BisDatum"), bisTag);
        q.Exec();
        while (q.Next()) {
            const TCrewZeile z = TCrewZeile::Aus(q);
            const QString key = Schluessel({z.FlugNr, z.Start, z.Datum});
            // When several position 0 rows share a key, the first one read wins.
            if (!ausruestung.contains(key))
                ausruestung.insert(key, z.Nach);
        }
    }
    QVector<TCrewZeile> monat;
    QHash<QString, QVector<int>> index;
    {
        // The left join keeps members without a register row; their names stay empty.
        TSqlQuery q(priv->Connection(), {QStringLiteral("SELECT Flugcrew.FlugNr, Flugcrew.Datum, Flugcrew.Start,"),
                                         QStringLiteral("       Flugcrew.\"Position\", Flugcrew.PkNr,"),
                                         QStringLiteral("       Crew.Name, Crew.Vorname, Crew.Geburtstag,"),
                                         QStringLiteral("       Crew.sendatum1, Crew.sendatum2, Crew.kurs,"),
                                         QStringLiteral("       Flugcrew.Fkt, FlugCrew.Von, Flugcrew.Nach, Flugcrew.Platz"),
                                         QStringLiteral("FROM \"FlugCrew\" Flugcrew"),
                                         QStringLiteral("LEFT OUTER JOIN \"crew\" Crew"),
                                         QStringLiteral("  ON  (Flugcrew.PkNr = Crew.PkNr)"),
                                         QStringLiteral("WHERE   (Flugcrew.Datum >= :vondatum)"),
                                         QStringLiteral("   AND  (Flugcrew.Datum < :bisdatum)"),
                                         QStringLiteral("ORDER BY Flugcrew.Datum, Flugcrew.FlugNr, Flugcrew.Start,"),
                                         QStringLiteral("         Flugcrew.\"Position\", Flugcrew.PkNr")});
        q.Bind(QStringLiteral("vondatum"), vonTag).Bind(QStringLiteral("bisdatum"), bisTag);
        q.Exec();
        while (q.Next()) {
            const TCrewZeile z = TCrewZeile::Aus(q);
            // The index maps each flight key to the positions of its rows in m_monat, in query
            // order.
            index[Schluessel({z.FlugNr, z.Start, z.Datum})].append(monat.size());
            monat.append(z);
        }
    }
    // The members change only after both queries have run, so a query that throws leaves the
    // previous preload in place.
    m_ausruestung = std::move(ausruestung);
    m_monat = std::move(monat);
    m_monatIndex = std::move(index);
    m_von = aSD;
    m_bis = aED;
    m_stand = stand;
    m_geladen = true;
}

void TDataCrew::GetPreloadRange(TDateTime& aSD, TDateTime& aED) const
{
    QMutexLocker lock(&m_mutex);
    // The range as last requested, not the whole-day bounds actually read.
    aSD = m_von;
    aED = m_bis;
}

std::unique_ptr<TCrewList> TDataCrew::GetMonthCrewlist(const QString* vorFlugNr, const TCrewFlug& flug,
                                                       const QString* nachFlugNr)
{
    auto liste = std::make_unique<TCrewList>();
    QMutexLocker lock(&m_mutex);
    // A flight that is not preloaded gives an empty list, since value() yields an empty vector.
    for (int i : m_monatIndex.value(Schluessel(flug))) {
        const TCrewZeile& z = m_monat.at(i);
        // Position 0 is the equipment row, not a member; the full comparison is applied again to
        // every row found by the key.
        if (z.Position == 0 || z.PkNr.isEmpty() || !GleicherFlug(z, flug))
            continue;
        // Unlike GetCrewlist, no last-flown date is looked up, so LetztGeflogenam stays 0, and
        // members without register data are kept.
        liste->AddCrew(GetCrew(vorFlugNr, nachFlugNr, z));
    }
    // The list belongs to the caller alone, so it is sorted after the lock is released.
    lock.unlock();
    liste->Sort(CompareCrew);
    return liste;
}

bool TDataCrew::PreloadAusruestung(const TCrewFlug& flug, QString& ac) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_ausruestung.constFind(Schluessel(flug));
    if (it == m_ausruestung.constEnd())
        return false;
    // The stored code passes through MusterVonAusruestung: "346" gives "A346".
    ac = MusterVonAusruestung(it.value());
    return true;
}

TDataCrew* DataCrew()
{
    // nullptr while no instance is registered.
    return TDataCrew::Instance();
}

// ---------------------------------------------------------------- legs

namespace {
const QString* FlugNrVon(const TFlugbuchitem* f)
{
    // No neighbouring leg gives nullptr, which marks every member as joining or leaving.
    return f ? &f->FlugNr() : nullptr;
}
}   // namespace

TCrewFlug TDataCrew::FlugVon(const TFlugbuchitem& Flug)
{
    // Crew rows are looked up by the leg's flight number, departure and the UTC start date of its
    // plan.
    return {Flug.FlugNr(), Flug.Von, Flug.Plan()->UTCStartdatum()};
}

TCrew* TDataCrew::GetCrew(const TFlugbuchitem* VorFlug, const TFlugbuchitem* NachFlug, const TSqlQuery& DS)
{
    return GetCrew(FlugNrVon(VorFlug), FlugNrVon(NachFlug), TCrewZeile::Aus(DS));
}

std::unique_ptr<TCrewList> TDataCrew::GetCrewlist(const TFlugbuchitem* VorFlug, const TFlugbuchitem& Flug,
                                                  const TFlugbuchitem* NachFlug)
{
    return GetCrewlist(FlugNrVon(VorFlug), FlugVon(Flug), FlugNrVon(NachFlug));
}

std::unique_ptr<TCrewList> TDataCrew::GetMonthCrewlist(const TFlugbuchitem* VorFlug, const TFlugbuchitem& Flug,
                                                       const TFlugbuchitem* NachFlug)
{
    return GetMonthCrewlist(FlugNrVon(VorFlug), FlugVon(Flug), FlugNrVon(NachFlug));
}

bool TDataCrew::CheckCrewVorhanden(TFlugbuchitem& Flug) const
{
    QString ac;
    // Without an equipment row in the preload the leg stays as it is.
    if (!PreloadAusruestung(FlugVon(Flug), ac))
        return false;
    Flug.AC = ac;
    // The type replaces Muster only for a leg without a registration, not a simulator, and a type
    // starting with A or B: "346" becomes "A346" and is taken, while an unknown code "E90" is kept
    // as AC but leaves Muster alone.
    if (Flug.AC != Flug.Muster && Flug.KZ.isEmpty() && Flug.Typ != etSimulator
        && (Flug.AC.startsWith(QLatin1Char('A')) || Flug.AC.startsWith(QLatin1Char('B'))))
        Flug.Muster = Flug.AC;
    return true;
}

bool TDataCrew::RichtigerFlug(TDateTime& SD, const QString& aFlugNr, const QString& aVon, const QString& aNach)
{
    TDataPriv* priv = Priv();
    QList<QSqlRecord> zeilen;
    {
        TSqlQuery q(priv->Connection(), {QStringLiteral("SELECT * FROM flugdat"), QStringLiteral("WHERE"),
                                         QStringLiteral("(Tag >= :Startdatum AND Tag <=:Enddatum)"), QStringLiteral("ORDER BY Tag, Leg")});
        // A window of one day on each side is read, and each leg's date is corrected against the
        // leg read before it (the first against none), so a leg stored under a neighbouring day
        // can still match.
        q.Bind(QStringLiteral("Startdatum"), SqlStorage::Datum(SD - 1)).Bind(QStringLiteral("Enddatum"), SqlStorage::Datum(SD + 1));
        q.Exec();
        while (q.Next())
            zeilen << q.Record();
    }
    const TDateTime gesucht = DateOf(SD);
    bool gefunden = false;
    std::unique_ptr<TFlugbuchitem> vorher;
    for (const QSqlRecord& z : std::as_const(zeilen)) {
        std::unique_ptr<TFlugbuchitem> f = priv->ReadFlug(z);
        f->KorrigiereDatum(vorher.get());
        // Departure, destination and flight number must match exactly, case included.
        if (f->Von == aVon && f->Nach == aNach && f->FlugNr() == aFlugNr) {
            gefunden = true;
            // Every match moves SD to its UTC start date; a match on the searched day ends the
            // search, otherwise the last match read stays, so matches on the 14th and 16th for a
            // search on the 15th leave SD on the 16th.
            SD = f->Plan()->UTCStartdatum();
            if (DateOf(SD) == gesucht)
                break;
        }
        vorher = std::move(f);
    }
    // Without a match SD is unchanged and the result is false.
    return gefunden;
}
