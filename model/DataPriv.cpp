#include "model/DataPriv.h"

#include "core/Aktuell.h"
#include "core/EinsatzTyp.h"
#include "core/Basetime.h"
#include "core/GanzerTag.h"
#include "core/Profil.h"
#include "core/SqlQuery.h"
#include "core/SqlStorage.h"
#include "core/SqlTransaction.h"
#include "model/FlugbuchZeilen.h"
#include "model/LLEG.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace {

std::atomic<TDataPriv::TMusterAusCrew> gMusterAusCrew{nullptr};
std::atomic<TDataPriv::TUmlaufNaechte> gUmlaufNaechte{nullptr};

using TSpalten = QList<std::pair<QString, QVariant>>;

QVariant Spalte(const QSqlRecord& r, const char* name)
{
    const int i = r.indexOf(QLatin1String(name));
    return i < 0 ? QVariant() : r.value(i);
}

// The columns of flugdat that make a leg.
enum TFlugSpalte { fsTyp, fsTag, fsAb, fsLeg, fsUmlNr, fsBez, fsFlugnr, fsVon, fsNach, fsAn, fsDH, fsIstAb, fsIstAn,
                   fsMuster, fsKZ, fsGelandet, fsLVO, fsSpesen, fsBemerkung, fsPIC, fsAnzahl };
constexpr const char* FlugSpaltenNamen[fsAnzahl] = {"Typ", "Tag", "Ab", "Leg", "UmlNr", "Bez", "Flugnr",
                                                     "Von", "Nach", "An", "DH", "IstAb", "IstAn", "Muster",
                                                     "KZ", "Gelandet", "LVO", "Spesen", "Bemerkung", "PIC"};

// A row read by column name (any letter case). The rows of one result share
// their columns: the places of the leg's columns are found once for each
// list of column names met and kept while the next record has the same
// list, name for name (as QSqlRecord::indexOf would find them again).
class TRecordZeile {
public:
    explicit TRecordZeile(const QSqlRecord& r) : m_r(r)
    {
        thread_local TSpaltenPlaetze plaetze;
        if (!plaetze.Gleich(r))
            plaetze.Finde(r);
        std::copy(std::begin(plaetze.Index), std::end(plaetze.Index), m_index);
    }
    QVariant operator()(TFlugSpalte s) const { return m_index[s] < 0 ? QVariant() : m_r.value(m_index[s]); }
    TDateTime Zeitwert(TFlugSpalte s) const { return SqlStorage::ToDateTime((*this)(s)); }

private:
    struct TSpaltenPlaetze {
        QStringList Namen;
        int Index[fsAnzahl] = {};
        bool Gleich(const QSqlRecord& r) const
        {
            if (r.count() != Namen.size() || Namen.isEmpty())
                return false;
            for (int i = 0; i < r.count(); ++i)
                if (r.fieldName(i) != Namen.at(i))
                    return false;
            return true;
        }
        void Finde(const QSqlRecord& r)
        {
            Namen.clear();
            for (int i = 0; i < r.count(); ++i)
                Namen << r.fieldName(i);
            for (int s = 0; s < fsAnzahl; ++s)
                Index[s] = r.indexOf(QLatin1String(FlugSpaltenNamen[s]));
        }
    };
    const QSqlRecord& m_r;
    int m_index[fsAnzahl];
};

QString Text(const QVariant& v)
{
    return v.toString();
}

int Zahl(const QVariant& v)
{
    return qRound(v.toDouble());
}

// A stored time of day; older files may hold a date with it or a day count.
template<class Zeile>
TDateTime Tageszeit(const Zeile& ds, TFlugSpalte s)
{
    return TimeOf(ds.Zeitwert(s));
}

int Zahl(const QSqlRecord& r, const char* name)
{
    return qRound(Spalte(r, name).toDouble());
}

qint64 Ms(TDateTime t)
{
    return DurationToMSecs(t);
}

// Every column of a leg's row in its stored form. Dates are "YYYY-MM-DD",
// times of day "HH:MM:SS" (UTC), Booleans 0/1, through SqlStorage, whose
// reader also takes what older files hold (fractions of seconds, day counts,
// "Y"/"N", "True"/"False"); Leg is a whole number in a FLOAT column.
TSpalten AlleSpalten(const TFlugbuchitem& f, TDateTime tag)
{
    return {{QStringLiteral("Tag"), SqlStorage::Datum(tag)},
            {QStringLiteral("Leg"), f.Leg},
            {QStringLiteral("UmlNr"), f.umlnr},
            {QStringLiteral("Bez"), f.Bez},
            {QStringLiteral("Flugnr"), f.FlugNr()},
            {QStringLiteral("Von"), f.Von},
            {QStringLiteral("Nach"), f.Nach},
            {QStringLiteral("Ab"), SqlStorage::Zeit(f.Plan()->UTCStartzeit())},
            {QStringLiteral("An"), SqlStorage::Zeit(f.Plan()->UTCEndzeit())},
            {QStringLiteral("IstAb"), SqlStorage::Zeit(f.Ist()->UTCStartzeit())},
            {QStringLiteral("IstAn"), SqlStorage::Zeit(f.Ist()->UTCEndzeit())},
            {QStringLiteral("DH"), SqlStorage::Bool(f.DH)},
            {QStringLiteral("Muster"), f.Muster},
            {QStringLiteral("KZ"), f.KZ},
            {QStringLiteral("Gelandet"), f.Gelandet},
            {QStringLiteral("LVO"), SqlStorage::Bool(f.LVO)},
            {QStringLiteral("Spesen"), f.Spesen},
            {QStringLiteral("Typ"), f.Typ},
            {QStringLiteral("Bemerkung"), f.Bemerkung},
            {QStringLiteral("PIC"), f.PIC}};
}

// Inserts the row (Tag, Leg) or updates the given columns of it.
void SchreibeZeile(const QSqlDatabase& db, bool vorhanden, TDateTime tag, int leg, const TSpalten& spalten)
{
    QStringList namen, platzhalter, set;
    for (int i = 0; i < spalten.size(); ++i) {
        namen << spalten.at(i).first;
        platzhalter << QStringLiteral(":p%1").arg(i);
        set << spalten.at(i).first + QStringLiteral(" = ") + platzhalter.last();
    }
    TSqlQuery w(db);
    if (vorhanden) {
        w.Prepare(QStringLiteral("update flugdat set ") + set.join(QStringLiteral(", "))
                  + QStringLiteral(" where (Tag = :pAltTag) and (Leg = :pAltLeg)"));
        w.Bind(QStringLiteral("pAltTag"), SqlStorage::Datum(tag)).Bind(QStringLiteral("pAltLeg"), leg);
    } else {
        w.Prepare(QStringLiteral("insert into flugdat (") + namen.join(QStringLiteral(", ")) + QStringLiteral(") values (")
                  + platzhalter.join(QStringLiteral(", ")) + QLatin1Char(')'));
    }
    for (int i = 0; i < spalten.size(); ++i)
        w.Bind(platzhalter.at(i), spalten.at(i).second);
    w.Exec();
}

// The stored row (Tag, Leg), if any.
std::optional<QSqlRecord> LeseZeile(const QSqlDatabase& db, TDateTime tag, int leg)
{
    TSqlQuery q(db, {QStringLiteral("select * from flugdat"), QStringLiteral("where (Tag = :ptag) and (Leg = :pleg)")});
    q.Bind(QStringLiteral("ptag"), SqlStorage::Datum(tag)).Bind(QStringLiteral("pleg"), leg);
    q.Exec();
    if (!q.Next())
        return std::nullopt;
    return q.Record();
}

// Notes a changed day; 0 would clear the earliest changed day instead.
void NotiereTag(TDateTime tag)
{
    if (tag > 0)
        Aktuell().SetLastModified(tag);
}

}   // namespace

TDataPriv::TDataPriv(const QString& fileName, QObject* parent) : TPrivDatabase(fileName, parent) { }

TDataPriv::~TDataPriv() = default;

TDataPriv* TDataPriv::Instance()
{
    return qobject_cast<TDataPriv*>(TPrivDatabase::Instance());
}

TDataPriv* DataPriv()
{
    return TDataPriv::Instance();
}

void TDataPriv::SetMusterAusCrew(TMusterAusCrew aFunktion)
{
    gMusterAusCrew = aFunktion;
}

void TDataPriv::SetUmlaufNaechte(TUmlaufNaechte aFunktion)
{
    gUmlaufNaechte = aFunktion;
}

TDateTime TDataPriv::SchluesselTag(const TFlugbuchitem& aFlug)
{
    return DateOf(aFlug.Typ == etEinsatz ? aFlug.SchichtDatum : aFlug.Plan()->LTStartdatum());
}

TDateTime TDataPriv::AbgleichSchluesselTag(const TFlugbuchitem& aFlug)
{
    const TDateTime tag = DateOf(aFlug.Plan()->LTStartdatum());
    if (aFlug.Typ == etEinsatz || tag == 0)
        return DateOf(aFlug.SchichtDatum);
    return tag;
}

std::unique_ptr<TFlugbuchitem> TDataPriv::ReadFlug(const TSqlQuery& ds) const
{
    return ReadFlug(ds.Record());
}

std::unique_ptr<TFlugbuchitem> TDataPriv::ReadFlug(const QSqlRecord& ds) const
{
    return LeseFlug(TRecordZeile(ds));
}

namespace {

struct TGehalteneZeile {
    const TFlugdatZeile& z;
    const QVariant& operator()(TFlugSpalte s) const { return z.Werte[s]; }
    TDateTime Zeitwert(TFlugSpalte s) const { return z.Zeitwert(s); }
};

}   // namespace

std::unique_ptr<TFlugbuchitem> TDataPriv::ReadFlug(const TFlugdatZeile& ds) const
{
    return LeseFlug(TGehalteneZeile{ds});
}

template<class Zeile>
std::unique_ptr<TFlugbuchitem> TDataPriv::LeseFlug(const Zeile& ds) const
{
    // FindMuster selects the profile of the leg's day; another thread keeps
    // that to a copy of its own.
    std::optional<TProfilStatusScope> profil;
    if (!IsModulThread())
        profil.emplace();

    auto f = std::make_unique<TFlugbuchitem>();
    TBasetimeObject* plan = f->Plan();
    TBasetimeObject* ist = f->Ist();
    f->Typ = Zahl(ds(fsTyp));
    const TDateTime tag = DateOf(ds.Zeitwert(fsTag));
    const TDateTime ab = Tageszeit(ds, fsAb);
    f->SchichtDatum = tag;
    // A flight is stored under its duty day; any other row under the local
    // date of its start, which is the UTC day before when the start lies
    // late in the UTC evening. Reading undoes what saving did. A whole local
    // day (00:00 to 23:59) is the exception: the end rule moves its start to
    // the day before by itself.
    TDateTime startDatum = tag;
    if (f->Typ != etEinsatz && DateOf(UTCToLT(tag + ab)) > tag && !IsGanzerTagLT(tag - 1 + ab, tag + Tageszeit(ds, fsAn)))
        startDatum = tag - 1;
    plan->SetUTCStartdatum(startDatum);
    f->Leg = Zahl(ds(fsLeg));
    f->umlnr = Text(ds(fsUmlNr));
    f->Bez = Text(ds(fsBez));
    f->SetFlugNr(Text(ds(fsFlugnr)));
    f->Von = Text(ds(fsVon));
    f->Nach = Text(ds(fsNach));

    plan->SetUTCStartzeit(ab);
    plan->SetUTCEndzeit(Tageszeit(ds, fsAn));
    // A whole day (leg 0, an absence) with the times of its local 00:00 and
    // 23:59: on the autumn switch day the rules above would read it as an
    // hour from local 23:00.
    if (f->Leg == 0 || IsFreiTyp(f->Typ))
        GanzerTagAusZeiten(*plan, tag, ab, Tageszeit(ds, fsAn));

    f->DH = SqlStorage::ToBool(ds(fsDH));
    f->Layover = f->Bez.contains(QLatin1String("LAY"));
    if (IsLufthansa())
        f->StandbyAirport = f->FlugNr().contains(QLatin1String("SB"));

    const TDateTime istAb = Tageszeit(ds, fsIstAb);
    const TDateTime istAn = Tageszeit(ds, fsIstAn);
    // A flight without planned times spans 00:00 to 00:00, which reads as a
    // whole day; its actual times are all it has and must not be dropped
    // (the next save of the month would lose them): the plan takes them below.
    const bool ohnePlan = f->Typ == etEinsatz && Ms(plan->UTCStartzeit()) == 0 && Ms(plan->UTCEndzeit()) == 0;
    if ((!f->isGanzerTag() || ohnePlan) && (istAb > 0 || istAn > 0)) {
        ist->SetUTCStartdatum(plan->UTCStartdatum());
        ist->SetUTCEnddatum(plan->UTCStartdatum());
        ist->SetUTCStartzeit(istAb);
        ist->SetUTCEndzeit(istAn);
    }

    f->Muster = Text(ds(fsMuster));
    f->KZ = Text(ds(fsKZ));
    f->Gelandet = Zahl(ds(fsGelandet));
    f->LVO = SqlStorage::ToBool(ds(fsLVO));
    f->Spesen = Text(ds(fsSpesen));
    f->Bemerkung = Text(ds(fsBemerkung));
    f->PIC = f->DH ? 0 : Zahl(ds(fsPIC));

    if (f->Muster.isEmpty()) {
        f->FindMuster();
        if (f->Muster.isEmpty())
            if (const TMusterAusCrew ausCrew = gMusterAusCrew.load())
                ausCrew(*f);
    }

    if (ohnePlan && ist->UTCStart() > 0) {
        plan->SetUTCStart(ist->UTCStart());
        plan->SetUTCEnde(ist->UTCEnde());
    }
    if (f->Typ == etSimulator || f->Typ == etAusbildung)
        f->StandbyAirport = false;
    return f;
}

// ---------------------------------------------------------------- TFlugdatZeile

static_assert(TFlugdatZeile::Spalten == fsAnzahl);

QVariant TFlugdatZeile::Tag() const
{
    return Werte[fsTag];
}

QVariant TFlugdatZeile::Leg() const
{
    return Werte[fsLeg];
}

QVariant TFlugdatZeile::Typ() const
{
    return Werte[fsTyp];
}

bool TFlugdatZeile::IstText(const QVariant& v)
{
    return !v.isNull() && v.typeId() == QMetaType::QString;
}

const QString& TFlugdatZeile::Text(const QVariant& v)
{
    return *static_cast<const QString*>(v.constData());
}

bool TFlugdatZeile::IstBlob(const QVariant& v)
{
    return !v.isNull() && v.typeId() == QMetaType::QByteArray;
}

bool TFlugdatZeile::IstZahl(const QVariant& v)
{
    const int art = v.typeId();
    return !v.isNull() && (art == QMetaType::LongLong || art == QMetaType::Int || art == QMetaType::Double);
}

int TFlugdatZeile::Platz(QLatin1String name)
{
    for (int i = 0; i < fsAnzahl; ++i)
        if (name == QLatin1String(FlugSpaltenNamen[i]))
            return i;
    return -1;
}

std::vector<int> TFlugdatZeile::Plaetze(const QSqlRecord& spalten)
{
    std::vector<int> index(fsAnzahl);
    for (int i = 0; i < fsAnzahl; ++i)
        index[i] = spalten.indexOf(QLatin1String(FlugSpaltenNamen[i]));
    return index;
}

TFlugdatZeile TFlugdatZeile::Aus(const TSqlQuery& q, const std::vector<int>& plaetze)
{
    TFlugdatZeile z;
    Aus(q, plaetze, z);
    return z;
}

void TFlugdatZeile::Aus(const TSqlQuery& q, const std::vector<int>& plaetze, TFlugdatZeile& ziel)
{
    for (int i = 0; i < fsAnzahl; ++i)
        ziel.Werte[i] = plaetze[i] >= 0 ? q.Value(plaetze[i]) : QVariant();
    ziel.MitTyp = plaetze[fsTyp] >= 0;
    ziel.m_zeitenDa = 0;
}

TDateTime TFlugdatZeile::Zeitwert(int platz) const
{
    int fach = -1;
    switch (platz) {
    case fsTag: fach = 0; break;
    case fsAb: fach = 1; break;
    case fsAn: fach = 2; break;
    case fsIstAb: fach = 3; break;
    case fsIstAn: fach = 4; break;
    default: return SqlStorage::ToDateTime(Werte[static_cast<size_t>(platz)]);
    }
    const unsigned bit = 1u << fach;
    if (!(m_zeitenDa & bit)) {
        m_zeiten[static_cast<size_t>(fach)] = SqlStorage::ToDateTime(Werte[static_cast<size_t>(platz)]);
        m_zeitenDa |= bit;
    }
    return m_zeiten[static_cast<size_t>(fach)];
}

void TFlugdatZeile::ZeitenVorweg() const
{
    for (const int platz : {fsTag, fsAb, fsAn, fsIstAb, fsIstAn})
        Zeitwert(platz);
}

// ---------------------------------------------------------------- TFlugdatLeser

namespace {

// A row of a result whose columns were found once.
struct TIndexZeile {
    const TSqlQuery& q;
    const int* index;
    QVariant operator()(TFlugSpalte s) const { return index[s] < 0 ? QVariant() : q.Value(index[s]); }
    TDateTime Zeitwert(TFlugSpalte s) const { return SqlStorage::ToDateTime((*this)(s)); }
};

}   // namespace

TFlugdatLeser::TFlugdatLeser(const TDataPriv& priv, const TSqlQuery& q) : m_priv(priv), m_q(q), m_spalten(q.Record())
{
    m_index.resize(fsAnzahl);
    for (int i = 0; i < fsAnzahl; ++i)
        m_index[i] = m_spalten.indexOf(QLatin1String(FlugSpaltenNamen[i]));
}

std::unique_ptr<TFlugbuchitem> TFlugdatLeser::Lies() const
{
    return m_priv.LeseFlug(TIndexZeile{m_q, m_index.data()});
}

int TFlugdatLeser::Spalte(const QString& name) const
{
    return m_spalten.indexOf(name);
}

bool TDataPriv::SaveFlug(const TFlugbuchitem& aFlug)
{
    if (aFlug.Leg < 0)
        return false;
    NotiereTag(SchreibeFlug(aFlug));
    return true;
}

TDateTime TDataPriv::SchreibeFlug(const TFlugbuchitem& aFlug)
{
    if (aFlug.Leg < 0)
        return 0;
    const TDateTime tag = SchluesselTag(aFlug);
    QSqlDatabase db = Connection();
    TSqlTransaction ta(db);
    const bool vorhanden = LeseZeile(db, tag, aFlug.Leg).has_value();
    SchreibeZeile(db, vorhanden, tag, aFlug.Leg, AlleSpalten(aFlug, tag));
    ta.Commit();
    return tag;
}

TFlugSchreiber::TFlugSchreiber(const QSqlDatabase& db)
{
    const TSpalten spalten = AlleSpalten(TFlugbuchitem(), 0);
    QStringList namen, platzhalter, set;
    for (int i = 0; i < spalten.size(); ++i) {
        namen << spalten.at(i).first;
        platzhalter << QStringLiteral(":p%1").arg(i);
        set << spalten.at(i).first + QStringLiteral(" = ") + platzhalter.last();
    }
    m_lesen = std::make_unique<TSqlQuery>(db, QStringLiteral("select 1 from flugdat where (Tag = :ptag) and (Leg = :pleg)"));
    m_einfuegen = std::make_unique<TSqlQuery>(db, QStringLiteral("insert into flugdat (") + namen.join(QStringLiteral(", "))
                                                      + QStringLiteral(") values (") + platzhalter.join(QStringLiteral(", "))
                                                      + QLatin1Char(')'));
    m_aendern = std::make_unique<TSqlQuery>(db, QStringLiteral("update flugdat set ") + set.join(QStringLiteral(", "))
                                                    + QStringLiteral(" where (Tag = :pAltTag) and (Leg = :pAltLeg)"));
}

TFlugSchreiber::~TFlugSchreiber() = default;

TDateTime TFlugSchreiber::Schreibe(const TFlugbuchitem& aFlug)
{
    if (aFlug.Leg < 0)
        return 0;
    const TDateTime tag = TDataPriv::SchluesselTag(aFlug);
    m_lesen->Bind(QStringLiteral("ptag"), SqlStorage::Datum(tag)).Bind(QStringLiteral("pleg"), aFlug.Leg);
    m_lesen->Exec();
    const bool vorhanden = m_lesen->Next();
    m_lesen->Finish();
    TSqlQuery& w = vorhanden ? *m_aendern : *m_einfuegen;
    if (vorhanden)
        w.Bind(QStringLiteral("pAltTag"), SqlStorage::Datum(tag)).Bind(QStringLiteral("pAltLeg"), aFlug.Leg);
    const TSpalten spalten = AlleSpalten(aFlug, tag);
    for (int i = 0; i < spalten.size(); ++i)
        w.Bind(QStringLiteral("p%1").arg(i), spalten.at(i).second);
    w.Exec();
    return tag;
}

bool TDataPriv::AbgleichFlug(const TFlugbuchitem& aFlug)
{
    const TDateTime tag = GleicheFlugAb(aFlug);
    NotiereTag(tag);
    return tag > 0;
}

TDateTime TDataPriv::GleicheFlugAb(const TFlugbuchitem& aFlug)
{
    if (aFlug.Leg < 0)
        return 0;
    const TDateTime tag = AbgleichSchluesselTag(aFlug);
    if (tag == 0)
        return 0;

    QSqlDatabase db = Connection();
    TSqlTransaction ta(db);
    const std::optional<QSqlRecord> zeile = LeseZeile(db, tag, aFlug.Leg);
    std::unique_ptr<TFlugbuchitem> vergleich = zeile ? ReadFlug(*zeile) : std::make_unique<TFlugbuchitem>();

    // A row edited by hand (actual times, landings, registration; type 9
    // always) keeps all its values.
    if (!vergleich->isManuellBearbeitet()) {
        // The planned data; actual times, registration, landings, LVO and
        // allowance mark are never the import's.
        static const QStringList geplant{"Tag", "Leg", "UmlNr", "Bez", "Flugnr", "Von", "Nach", "Ab", "An", "DH", "Muster", "Typ"};
        TSpalten spalten;
        for (const auto& spalte : AlleSpalten(aFlug, tag)) {
            if (geplant.contains(spalte.first))
                spalten << spalte;
        }
        if (aFlug.PIC > 0)
            spalten << std::pair{QStringLiteral("PIC"), QVariant(aFlug.PIC)};
        // The imported segments with what was typed into the stored row.
        TFlugbuchitem gemischt;
        gemischt.Bemerkung = aFlug.Bemerkung;
        gemischt.UebernimmGetipptes(*vergleich);
        if (!gemischt.Bemerkung.isEmpty())
            spalten << std::pair{QStringLiteral("Bemerkung"), QVariant(gemischt.Bemerkung)};
        if (!zeile) {
            // A new row starts with the neutral values SaveFlug would write.
            const TFlugbuchitem leer;
            for (const auto& spalte : AlleSpalten(leer, tag)) {
                bool gesetzt = false;
                for (const auto& s : std::as_const(spalten))
                    gesetzt = gesetzt || s.first == spalte.first;
                if (!gesetzt)
                    spalten << spalte;
            }
        }
        SchreibeZeile(db, zeile.has_value(), tag, aFlug.Leg, spalten);
    }
    ta.Commit();
    return aFlug.SchichtDatum > 0 ? aFlug.SchichtDatum : tag;
}

bool TDataPriv::UebernimmGetipptes(const TFlugbuchitem& aFlug, const QString& aGespeicherteBemerkung)
{
    const TDateTime tag = AbgleichSchluesselTag(aFlug);
    if (aFlug.Leg < 0 || tag == 0)
        return false;
    QSqlDatabase db = Connection();
    TSqlTransaction ta(db);
    const std::optional<QSqlRecord> zeile = LeseZeile(db, tag, aFlug.Leg);
    // A row edited by hand is not the import's: the merge left it as it was.
    if (!zeile || FlugbuchZeilen::IsManuelleZeile(*zeile))
        return false;
    TFlugbuchitem gespeichert, f;
    gespeichert.Bemerkung = aGespeicherteBemerkung;
    f.Bemerkung = Spalte(*zeile, "Bemerkung").toString();
    const QString vorher = f.Bemerkung;
    f.UebernimmGetipptes(gespeichert);
    if (f.Bemerkung == vorher)
        return false;
    SchreibeZeile(db, true, tag, aFlug.Leg, {{QStringLiteral("Bemerkung"), f.Bemerkung}});
    ta.Commit();
    return true;
}

void TDataPriv::LegsEinesTages(TDateTime aTag, std::vector<std::unique_ptr<TFlugbuchitem>>& legs)
{
    QList<QSqlRecord> zeilen;
    {
        TSqlQuery q(Connection(), {QStringLiteral("select * from flugdat"), QStringLiteral("where Tag = :pTag"),
                                   QStringLiteral("order by Tag, Leg")});
        q.Bind(QStringLiteral("pTag"), SqlStorage::Datum(aTag));
        q.Exec();
        while (q.Next())
            zeilen << q.Record();
    }
    for (const QSqlRecord& z : std::as_const(zeilen))
        legs.push_back(ReadFlug(z));
}

int TDataPriv::GetSetTagLeg(TFlugbuchitem& Flug)
{
    if (Flug.isGanzerTag()) {
        Flug.Leg = 0;
        return 0;
    }
    const TDateTime t = Flug.Plan()->UTCStart();
    Flug.Leg = -1;
    if (Flug.SchichtDatum == 0)
        Flug.SchichtDatum = Flug.Plan()->UTCStartdatum();
    // The rows of the day the leg will be stored under.
    const TDateTime tag = SchluesselTag(Flug);

    QSqlDatabase db = Connection();
    TSqlTransaction ta(db);
    std::vector<std::unique_ptr<TFlugbuchitem>> alle;
    LegsEinesTages(tag, alle);

    // The numbered legs in their order with their starts and ends as flown.
    // A row holds a UTC time of day only: a start earlier than the one before
    // lies on the next UTC day (a duty day across 00:00 UTC).
    struct TStart {
        int Leg;
        TDateTime Start;
        TDateTime Ende;
    };
    std::vector<TStart> starts;
    int maxLeg = 0;
    for (const auto& leg : alle) {
        if (leg->Leg <= 0)
            continue;   // whole-day rows are not numbered
        TDateTime s = leg->Plan()->UTCStart();
        if (!starts.empty())
            for (int i = 0; i < 2 && Ms(s) < Ms(starts.back().Start); ++i)
                s += 1;
        TDateTime dauer = leg->Plan()->UTCEnde() - leg->Plan()->UTCStart();
        while (dauer < 0)
            dauer += 1;
        starts.push_back({leg->Leg, s, s + dauer});
        maxLeg = std::max(maxLeg, leg->Leg);
    }
    // Which day the stored duty day began on is open (its day is the duty
    // day or a local date). As they are read, the stored legs and the new
    // one are taken for one duty day whenever together they last less than
    // a day: a standby from 03:00 to 15:00 and a flight at 16:00 are one day
    // in that order, though 16:00 lies nearer to 03:00 of the day after.
    // Only when they would last longer is the duty day read a day earlier or
    // later, whichever makes it shortest.
    TDateTime dauerNeu = Flug.Plan()->UTCEnde() - t;
    if (dauerNeu < 0)
        dauerNeu = 0;
    const auto spanne = [&starts, t, dauerNeu](TDateTime v) {
        qint64 von = Ms(t), bis = Ms(t + dauerNeu);
        for (const TStart& s : starts) {
            von = std::min(von, Ms(s.Start + v));
            bis = std::max(bis, Ms(s.Ende + v));
        }
        return bis - von;
    };
    TDateTime versatz = 0;
    constexpr qint64 kEinTag = 24LL * 3600 * 1000;
    if (!starts.empty() && spanne(0) >= kEinTag) {
        qint64 kuerzeste = spanne(0);
        for (const TDateTime v : {-1.0, 1.0}) {
            const qint64 d = spanne(v);
            if (d < kuerzeste) {
                kuerzeste = d;
                versatz = v;
            }
        }
    }

    // The new leg goes before the first stored leg that starts later, and
    // after every leg that starts at the same time.
    int neu = maxLeg + 1;
    for (const TStart& s : starts) {
        if (Ms(s.Start + versatz) > Ms(t)) {
            neu = s.Leg;
            break;
        }
    }
    // Make room, from the last leg backwards so that no key is taken twice.
    for (auto it = alle.rbegin(); it != alle.rend(); ++it) {
        const int leg = (*it)->Leg;
        if (leg < neu)
            continue;
        TSqlQuery u(db, QStringLiteral("update flugdat set Leg = :pNeu where (Tag = :pTag) and (Leg = :pLeg)"));
        u.Bind(QStringLiteral("pNeu"), leg + 1).Bind(QStringLiteral("pTag"), SqlStorage::Datum(tag)).Bind(QStringLiteral("pLeg"), leg);
        u.Exec();
    }
    ta.Commit();
    Flug.Leg = neu;
    return neu;
}

std::unique_ptr<TFlugbuchitem> TDataPriv::LoadFlug(TDateTime aDatum, const QString& aFlugnr, const QString& aVon)
{
    QList<QSqlRecord> zeilen;
    {
        TSqlQuery q(Connection(), {QStringLiteral("select * from flugdat"),
                                   QStringLiteral("where (Tag >= :pTag1) and (Tag <= :pTag2)"), QStringLiteral("order by Tag, Leg")});
        q.Bind(QStringLiteral("pTag1"), SqlStorage::Datum(aDatum - 1)).Bind(QStringLiteral("pTag2"), SqlStorage::Datum(aDatum));
        q.Exec();
        while (q.Next())
            zeilen << q.Record();
    }
    std::unique_ptr<TFlugbuchitem> vorher;
    for (const QSqlRecord& z : std::as_const(zeilen)) {
        std::unique_ptr<TFlugbuchitem> f = ReadFlug(z);
        f->KorrigiereDatum(vorher.get());
        if (DateOf(f->SchichtDatum) == DateOf(aDatum) && f->FlugNr() == aFlugnr && (aVon.isEmpty() || f->Von == aVon)) {
            // The correction numbers the legs by their order and may move a
            // flight to the duty day before; the caller saves the leg again,
            // which must update its own row, not write a second one beside
            // it (a day numbered 1, 3 after a deletion).
            f->Leg = Zahl(z, "Leg");
            if (f->Typ == etEinsatz)
                f->SchichtDatum = DateOf(SqlStorage::ToDateTime(Spalte(z, "Tag")));
            return f;
        }
        vorher = std::move(f);
    }
    return nullptr;
}

std::unique_ptr<TFlugbuchitem> TDataPriv::TryLoadFlug(TDateTime aDatum, const QString& aFlugnr, const QString& aVon)
{
    const TDateTime monatVorher = FromQDate(ToQDate(aDatum).addMonths(-1));
    for (const TDateTime tag : {aDatum, aDatum - 1, aDatum + 1, monatVorher}) {
        if (auto f = LoadFlug(tag, aFlugnr, aVon))
            return f;
    }
    return nullptr;
}

TTryLoadFlugFunc TDataPriv::LLEGFinder()
{
    return [this](TDateTime aDatum, const QString& aFlugnr, const QString& aVon) {
        std::unique_ptr<TFlugbuchitem> f = TryLoadFlug(aDatum, aFlugnr, aVon);
        // Reading a row selects a profile only when the row has no aircraft
        // type; otherwise the thread would keep whatever an earlier call left
        // selected, and the leg's PIC time would depend on that.
        if (f)
            SetProfilDatum(f->Plan()->UTCStartdatum());
        return f;
    };
}

bool TDataPriv::LLEGInsFlugbuch(TLLEG& LLEG)
{
    if (!LLEG.isOK())
        return false;
    TProfilStatusScope profil;
    const bool gefunden = LLEG.PrepareFlug(LLEGFinder());
    if (!gefunden)
        return false;
    return SaveFlug(*LLEG.Flug());
}

QString TDataPriv::NextLayover()
{
    if (!IsConnected())
        return {};
    const TDateTime heute = Clock::Date();
    const TDateTime heuteLT = DateOf(UTCToLT(Clock::Now()));
    QList<QSqlRecord> umlaeufe;
    {
        TSqlQuery q(Connection(), {QStringLiteral("select * from flugbuch"),
                                   QStringLiteral("where (startdatum > :pstart) and (startdatum < :pende) and (typ=1)"),
                                   QStringLiteral("order by startdatum")});
        q.Bind(QStringLiteral("pstart"), SqlStorage::Datum(heute - 10)).Bind(QStringLiteral("pende"), SqlStorage::Datum(heute + 20));
        q.Exec();
        while (q.Next())
            umlaeufe << q.Record();
    }
    // The rotation reads its legs, and each day its home base, with the
    // profile of their own day; the caller's stays as it was.
    QString result;
    const TUmlaufNaechte naechte = gUmlaufNaechte.load();
    Q_ASSERT_X(naechte, "TDataPriv::NextLayover", "the rotations' unit is linked and has registered itself");
    if (!naechte)
        return result;
    for (const QSqlRecord& r : std::as_const(umlaeufe)) {
        for (const auto& [startLT, nightstop] : naechte(r)) {
            if (DateOf(startLT) <= heuteLT)
                result = nightstop;
            else if (result.isEmpty())
                result = nightstop;
        }
    }
    return result;
}
