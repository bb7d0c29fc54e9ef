#include "model/UmlObj.h"

#include "core/EinsatzTyp.h"
#include "core/GanzerTag.h"
#include "core/Hilfsfunktionen.h"
#include "core/Profil.h"
#include "core/SqlQuery.h"
#include "core/SqlStorage.h"
#include "core/SqlTransaction.h"
#include "model/DataPriv.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>
#include <vector>

namespace {

std::atomic<TUmlObj::TSpesenEintragen> gSpesenEintragen{nullptr};

// The days of a rotation row as TDataPriv::NextLayover reads them.
std::vector<std::pair<TDateTime, QString>> UmlaufNaechte(const QSqlRecord& r)
{
    std::vector<std::pair<TDateTime, QString>> naechte;
    const TUmlObj uml(r, 2);
    for (const TBaseSchicht* tag : *uml.SchichtList()->Items())
        naechte.emplace_back(tag->Datum()->LTStartdatum(), tag->Nightstop());
    return naechte;
}

[[maybe_unused]] const bool gNaechteGesetzt = (TDataPriv::SetUmlaufNaechte(&UmlaufNaechte), true);

qint64 Ms(TDateTime v)
{
    return DurationToMSecs(v);
}

// How far a leg may start before or end after the period and still belong
// to the rotation: 0.001 day.
constexpr qint64 ToleranzMs = 86400;

TDataPriv* Priv()
{
    TDataPriv* p = TDataPriv::Instance();
    if (!p)
        throw EModelException(QStringLiteral("Die persönliche Datenbank ist nicht geöffnet."));
    return p;
}

QVariant Spalte(const QSqlRecord& ds, const char* name)
{
    return ds.value(QString::fromLatin1(name));
}

TDateTime DatumSpalte(const QVariant& v)
{
    return DateOf(SqlStorage::ToDateTime(v));
}

TDateTime Zeit(const QVariant& v)
{
    return TimeOf(SqlStorage::ToDateTime(v));
}

}   // namespace

TUmlObj::TUmlObj(QObject* parent) : TBaseUmlObj(parent) { }

TUmlObj::TUmlObj(TDateTime SD, TDateTime SZ, int aart, QObject* parent) : TBaseUmlObj(parent)
{
    PruefeArt(aart);
    art = aart;
    TSqlQuery q(Priv()->Connection(), {QStringLiteral("SELECT * FROM flugbuch"), QStringLiteral("WHERE"),
                                       QStringLiteral("(Startdatum = :Startdatum1) AND (Startzeit =:Startzeit1)"),
                                       QStringLiteral("ORDER BY Startdatum, Startzeit, Enddatum")});
    q.Bind(QStringLiteral("Startdatum1"), SqlStorage::Datum(SD));
    q.Bind(QStringLiteral("Startzeit1"), SqlStorage::Zeit(SZ));
    q.Exec();
    if (q.Next())
        ReadUml(q.Record());
}

TUmlObj::TUmlObj(const TSqlQuery& DS, int aart, QObject* parent) : TUmlObj(DS.Record(), aart, parent) { }

TUmlObj::TUmlObj(const QSqlRecord& DS, int aart, QObject* parent) : TBaseUmlObj(parent)
{
    PruefeArt(aart);
    art = aart;
    ReadUml(DS);
}

TUmlObj::TUmlObj(const TUmlZeile& zeile, int aart, QObject* parent) : TBaseUmlObj(parent)
{
    PruefeArt(aart);
    art = aart;
    ReadUml(zeile);
}

void TUmlObj::PruefeArt(int aart)
{
    if (aart == -3 || aart == -5)
        throw EQuarnException(QStringLiteral("Falscher Konstructor"));
}

void TUmlObj::ReadUml(const QSqlRecord& DS)
{
    TUmlZeile z;
    z.UmlNr = Spalte(DS, "UmlNr");
    if (DS.indexOf(QStringLiteral("Typ")) >= 0)
        z.Typ = Spalte(DS, "Typ");
    z.Startdatum = Spalte(DS, "Startdatum");
    z.Startzeit = Spalte(DS, "Startzeit");
    z.EndDatum = Spalte(DS, "EndDatum");
    z.EndZeit = Spalte(DS, "EndZeit");
    z.RZ = Spalte(DS, "RZ");
    z.BZWCOC = Spalte(DS, "BZWCOC");
    z.BZWCOC2 = Spalte(DS, "BZWCOC2");
    ReadUml(z);
}

void TUmlObj::ReadUml(const TUmlZeile& z)
{
    UmlNr = z.UmlNr.toString();
    Typ = z.Typ ? static_cast<int>(z.Typ->toDouble()) : etEinsatz;
    // Through the writers in this order, so that the end rolls past midnight
    // and a whole local day stored under its local date comes back whole.
    FDatum->SetUTCStartdatum(DatumSpalte(z.Startdatum));
    FDatum->SetUTCStartzeit(Zeit(z.Startzeit));
    FDatum->SetUTCEnddatum(DatumSpalte(z.EndDatum));
    FDatum->SetUTCEndzeit(Zeit(z.EndZeit));
    // A whole day is stored under its local date; on the autumn switch day
    // the writers would read it as an hour from local 23:00.
    TBasetime ganzerTag;
    if (GanzerTagAusZeiten(ganzerTag, DatumSpalte(z.Startdatum), Zeit(z.Startzeit), Zeit(z.EndZeit))
        && Ms(ganzerTag.UTCEnddatum()) == Ms(DatumSpalte(z.EndDatum)))
        FDatum->Assign(ganzerTag);
    UmlRZ = static_cast<int>(RoundHalfEven(z.RZ.toDouble()));
    UmlBZW = z.BZWCOC.toDouble();
    UmlBZW2 = z.BZWCOC2.toDouble();
    CalcUmlRZ();
}

void TUmlObj::Assign(const QObject* Source)
{
    TBaseUmlObj::Assign(Source);
    if (const auto* src = qobject_cast<const TUmlObj*>(Source))
        art = src->art;
}

std::unique_ptr<TBaseSchicht> TUmlObj::CreateSchicht() const
{
    return std::make_unique<TSchicht>();
}

TSchicht* TUmlObj::GetSchicht(int idx) const
{
    return static_cast<TSchicht*>(TBaseUmlObj::GetSchicht(idx));
}

TSchicht* TUmlObj::FindSchicht(TDateTime dt) const
{
    return static_cast<TSchicht*>(TBaseUmlObj::FindSchicht(dt));
}

TSchicht* TUmlObj::NextSchicht(const TBaseSchicht* MSchicht) const
{
    return static_cast<TSchicht*>(TBaseUmlObj::NextSchicht(MSchicht));
}

std::pair<TDateTime, TDateTime> TUmlObj::LadeTage() const
{
    if (IsFreiTyp(Typ))
        return {FDatum->LTStartdatum(), FDatum->LTEnddatum()};
    return {FDatum->UTCStartdatum(), FDatum->UTCEnddatum() + 1};
}

void TUmlObj::LoadFlugList()
{
    const auto [von, bis] = LadeTage();
    std::vector<TFlugdatZeile> zeilen;
    {
        TSqlQuery q(Priv()->Connection(), {QStringLiteral("SELECT * FROM flugdat"),
                                           QStringLiteral("WHERE (Tag >=:StartD) and (Tag <=:EndeD)"),
                                           QStringLiteral("ORDER BY Tag, Leg")});
        q.Bind(QStringLiteral("StartD"), SqlStorage::Datum(von));
        q.Bind(QStringLiteral("EndeD"), SqlStorage::Datum(bis));
        q.Exec();
        const std::vector<int> plaetze = TFlugdatZeile::Plaetze(q.Record());
        while (q.Next())
            zeilen.push_back(TFlugdatZeile::Aus(q, plaetze));
    }
    std::vector<const TFlugdatZeile*> zeiger;
    zeiger.reserve(zeilen.size());
    for (const TFlugdatZeile& z : zeilen)
        zeiger.push_back(&z);
    LadeFluege(zeiger);
}

void TUmlObj::LoadFlugListAus(TFlugdatVorrat& vorrat, bool ruhezeit)
{
    const auto [von, bis] = LadeTage();
    std::span<const TFlugdatZeile* const> zeilen;
    if ((vorrat.Typ() != etKeiner && vorrat.Typ() != Typ) || !vorrat.Zeilen(von, bis, zeilen)) {
        LoadFlugList();
        return;
    }
    LadeFluege(zeilen, ruhezeit);
}

void TUmlObj::LadeFluege(std::span<const TFlugdatZeile* const> zeilen, bool ruhezeit)
{
    ClearLists();
    {
        // Reading a leg looks at the profile (stand-by rows of Lufthansa,
        // the aircraft type by registration); it is the rotation's day that
        // counts, and the caller's profile must not change by reading.
        TProfilStatusScope profil;
        SetProfilDatum(FDatum->UTCStartdatum());
        ReadFluege(zeilen);
    }
    if (!ruhezeit)
        return;
    // A rest worked out by the rule before the legs were there is worked out
    // again now that the destinations are known.
    if (FUmlRZNachRegel >= 0 && UmlRZ == FUmlRZNachRegel)
        UmlRZ = 0;
    CalcUmlRZ();
}

void TUmlObj::ReadFluege(std::span<const TFlugdatZeile* const> zeilen)
{
    static const int zTag = TFlugdatZeile::Platz(QLatin1String("Tag"));
    TDataPriv* priv = Priv();
    const qint64 endeDatum = Ms(FDatum->UTCEnddatum());
    const qint64 start = Ms(FDatum->UTCStart());
    const qint64 ende = Ms(FDatum->UTCEnde());
    const TFlugbuchitem* P = nullptr;
    for (const TFlugdatZeile* zeile : zeilen) {
        const TFlugdatZeile& row = *zeile;
        if (Ms(DateOf(row.Zeitwert(zTag))) > endeDatum)
            break;
        if (row.MitTyp) {
            const int typ = static_cast<int>(row.Typ().toDouble());
            if (Typ == etEinsatz ? !TypenVertraeglich(etEinsatz, typ) : typ != Typ)
                continue;
        }
        std::unique_ptr<TFlugbuchitem> f = priv->ReadFlug(row);
        f->KorrigiereDatum(P);
        if (f->Typ == etKeiner || start - Ms(f->Plan()->UTCStart()) > ToleranzMs
            || Ms(f->Aktuell()->UTCEnde()) - ende > ToleranzMs)
            continue;
        if (AddFlug(f.get()))
            P = f.release();
    }
}

int TUmlObj::AbzugAnspruch() const
{
    if (!IsCondor())
        return 0;
    int layover = 0;
    for (const TBaseSchicht* s : *SchichtList()->Items()) {
        if (s->Layover())
            ++layover;
    }
    return layover > 4 ? 2 : 0;
}

TDateTime TUmlObj::SchluesselDatum() const
{
    if (IsFreierTagLT(Typ, FDatum->UTCStart(), FDatum->UTCEnde()))
        return FDatum->LTStartdatum();
    return FDatum->UTCStartdatum();
}

bool TUmlObj::Speichern()
{
    QSqlDatabase db = Priv()->Connection();
    const TDateTime tag = SchluesselDatum();
    const TDateTime zeit = FDatum->UTCStartzeit();
    TSqlTransaction ta(db);
    {
        TSqlQuery q(db, {QStringLiteral("select * from flugbuch"),
                         QStringLiteral("where (Startdatum =:psd) and (Startzeit =:pst)")});
        q.Bind(QStringLiteral("psd"), SqlStorage::Datum(tag));
        q.Bind(QStringLiteral("pst"), SqlStorage::Zeit(zeit));
        q.Exec();
        if (q.Next())
            return false;
    }
    // The legs held, without loading: storing writes what was built.
    int legs = 0;
    if (FSchichtList) {
        for (const TBaseSchicht* s : *FSchichtList->Items())
            legs += s->Legs();
    }

    TSqlQuery ins(db, {QStringLiteral("insert into flugbuch (Startdatum, Startzeit, UmlNr, EndDatum, EndZeit,"),
                       QStringLiteral(" Typ, Legs, Tage, BZWCOC, BZWCOC2)"),
                       QStringLiteral("values (:pStartdatum, :pStartzeit, :pUmlNr, :pEndDatum, :pEndZeit,"),
                       QStringLiteral(" :pTyp, :pLegs, :pTage, :pBZWCOC, :pBZWCOC2)")});
    ins.Bind(QStringLiteral("pStartdatum"), SqlStorage::Datum(tag));
    ins.Bind(QStringLiteral("pStartzeit"), SqlStorage::Zeit(zeit));
    ins.Bind(QStringLiteral("pUmlNr"), UmlNr);
    ins.Bind(QStringLiteral("pEndDatum"), SqlStorage::Datum(FDatum->UTCEnddatum()));
    ins.Bind(QStringLiteral("pEndZeit"), SqlStorage::Zeit(FDatum->UTCEndzeit()));
    ins.Bind(QStringLiteral("pTyp"), Typ);
    ins.Bind(QStringLiteral("pLegs"), legs);
    ins.Bind(QStringLiteral("pTage"), Einsatztage());
    ins.Bind(QStringLiteral("pBZWCOC"), UmlBZW);
    ins.Bind(QStringLiteral("pBZWCOC2"), UmlBZW2);
    ins.Exec();

    // The legs in the database carry the number; the legs in memory keep theirs.
    TSqlQuery upd(db, {QStringLiteral("update flugdat set UmlNr = :pUmlNr"),
                       QStringLiteral("where (Tag = :pTag) and (Leg = :pLeg)")});
    const QList<TFlugbuchitem*> fluege = FFlugList ? FFlugList->Items()->ToArray() : QList<TFlugbuchitem*>();
    for (const TFlugbuchitem* f : fluege) {
        if (f->umlnr == UmlNr)
            continue;
        upd.Bind(QStringLiteral("pUmlNr"), UmlNr);
        upd.Bind(QStringLiteral("pTag"), SqlStorage::Datum(f->SchichtDatum));
        upd.Bind(QStringLiteral("pLeg"), f->Leg);
        upd.Exec();
    }
    ta.Commit();
    return true;
}

void TUmlObj::SetSpesenEintragen(TSpesenEintragen aFunktion)
{
    gSpesenEintragen = aFunktion;
}

bool TUmlObj::Loeschen()
{
    TDataPriv* priv = Priv();
    // The legs first: they are found by the period, not by the row.
    const QList<TFlugbuchitem*> legs = FlugList()->Items()->ToArray();
    QSqlDatabase db = priv->Connection();
    TSqlTransaction ta(db);
    TSqlQuery q(db, {QStringLiteral("DELETE FROM flugbuch"),
                     QStringLiteral("WHERE (Startdatum = :pDate) and (Startzeit = :pTime)")});
    q.Bind(QStringLiteral("pDate"), SqlStorage::Datum(SchluesselDatum()));
    q.Bind(QStringLiteral("pTime"), SqlStorage::Zeit(FDatum->UTCStartzeit()));
    q.Exec();
    for (const TFlugbuchitem* f : legs)
        priv->DeleteFlug(f->SchichtDatum, f->Leg);
    // The rotation's allowance goes with it (unless reconciled); entered in
    // the same transaction so that a failure leaves the rotation and its
    // allowance both in place.
    const TSpesenEintragen spesen = gSpesenEintragen.load();
    Q_ASSERT_X(spesen, "TUmlObj::Loeschen", "the expense account's unit is linked and has registered itself");
    if (spesen)
        spesen(FDatum->UTCStartdatum());
    ta.Commit();
    return true;
}

// ---------------------------------------------------------------- TFlugdatVorrat

QList<int> TFlugdatVorrat::Weg(int typ)
{
    // The types left out: those of the known numbers that ReadFluege would
    // pass over for a rotation of this type. A row is left out only when its
    // type equals one of them as a number, as ReadFluege reads it; anything
    // else (an unknown number, a text) is read and judged there as before.
    QList<int> weg;
    if (typ != etKeiner) {
        for (int t = etKeiner; t < 64; ++t) {
            if (!(typ == etEinsatz ? TypenVertraeglich(etEinsatz, t) : t == typ))
                weg << t;
        }
    }
    return weg;
}

TFlugdatVorrat::TFlugdatVorrat(std::span<const TFlugdatZeile* const> alle, TDateTime ab, int typ)
    : m_ab(SqlStorage::Datum(ab).toString()), m_typ(typ), m_ende(true)
{
    TWegMenge weg;
    for (const int t : Weg(typ))
        weg.set(static_cast<size_t>(t - etKeiner));
    for (const TFlugdatZeile* z : alle)
        Waehle(*z, weg);
}

void TFlugdatVorrat::Waehle(const TFlugdatZeile& z, const TWegMenge& weg)
{
    static const int zTag = TFlugdatZeile::Platz(QLatin1String("Tag"));
    static const int zTyp = TFlugdatZeile::Platz(QLatin1String("Typ"));
    // What the query compares: the day bound as text (a day stored in
    // another form never reaches the rows kept), and the type as a
    // number (NULL, a text or a blob is no number of the list).
    const QVariant& tag = z.Werte[static_cast<size_t>(zTag)];
    if (!TFlugdatZeile::IstText(tag))
        return;
    const QString& t = TFlugdatZeile::Text(tag);
    if (t < m_ab)
        return;
    if (z.MitTyp) {
        const QVariant& art = z.Werte[static_cast<size_t>(zTyp)];
        if (TFlugdatZeile::IstZahl(art)) {
            // Equal to a number of the list: a whole number in its range.
            const double wert = art.toDouble();
            if (wert >= static_cast<int>(etKeiner) && wert <= 63 && wert == std::floor(wert)
                && weg.test(static_cast<size_t>(static_cast<int>(wert) - etKeiner)))
                return;
        }
    }
    m_tage.push_back(t);
    m_zeilen.push_back(&z);
}

TFlugdatVorrat::TFlugdatVorrat(const QSqlDatabase& db, TDateTime ab, int typ)
    : m_ab(SqlStorage::Datum(ab).toString()), m_typ(typ)
{
    const QList<int> weg = Weg(typ);
    QStringList platzhalter;
    for (qsizetype i = 0; i < weg.size(); ++i)
        platzhalter << QStringLiteral(":pTyp%1").arg(i);
    const QString auswahl = weg.isEmpty()
        ? QString()
        : QStringLiteral(" and (Typ is null or Typ not in (%1))").arg(platzhalter.join(QLatin1Char(',')));
    m_q = std::make_unique<TSqlQuery>(db, std::initializer_list<QString>{QStringLiteral("SELECT * FROM flugdat"),
                                                                         QStringLiteral("WHERE (Tag >=:StartD)") + auswahl,
                                                                         QStringLiteral("ORDER BY Tag, Leg")});
    m_q->Bind(QStringLiteral("StartD"), m_ab);
    for (qsizetype i = 0; i < weg.size(); ++i)
        m_q->Bind(platzhalter.at(i).mid(1), weg.at(i));
    m_q->ForwardOnly().Exec();
    m_plaetze = TFlugdatZeile::Plaetze(m_q->Record());
}

TFlugdatVorrat::~TFlugdatVorrat() = default;

void TFlugdatVorrat::LiesBis(const QString& letzter)
{
    // Up to the first row after the last day (it stays for the next rotation).
    while (!m_ende && (m_tage.size() == m_anfang || m_tage.back() <= letzter)) {
        if (!m_q->Next()) {
            m_ende = true;
            m_q->Finish();
            break;
        }
        TFlugdatZeile z = TFlugdatZeile::Aus(*m_q, m_plaetze);
        const QVariant tag = z.Tag();
        // Only a day stored as text can compare within a range of text days.
        if (!TFlugdatZeile::IstText(tag))
            continue;
        m_tage.push_back(tag.toString());
        m_gelesen.push_back(std::move(z));
        m_zeilen.push_back(&m_gelesen.back());
    }
}

bool TFlugdatVorrat::Zeilen(TDateTime von, TDateTime bis, std::span<const TFlugdatZeile* const>& zeilen)
{
    const QString erster = SqlStorage::Datum(von).toString();
    if (erster < m_ab)
        return false;
    const QString letzter = SqlStorage::Datum(bis).toString();
    // Let go of the days before; the first row kept then bounds what can still be answered.
    while (m_anfang < m_tage.size() && m_tage[m_anfang] < erster)
        ++m_anfang;
    m_ab = erster;
    if (m_anfang > 0 && m_anfang * 2 >= m_tage.size()) {
        m_tage.erase(m_tage.begin(), m_tage.begin() + static_cast<std::ptrdiff_t>(m_anfang));
        m_zeilen.erase(m_zeilen.begin(), m_zeilen.begin() + static_cast<std::ptrdiff_t>(m_anfang));
        // Rows read from the query are held one for one with their places
        // (rows kept by the caller stay the caller's).
        if (!m_gelesen.empty())
            m_gelesen.erase(m_gelesen.begin(), m_gelesen.begin() + static_cast<std::ptrdiff_t>(m_anfang));
        m_anfang = 0;
    }
    LiesBis(letzter);
    const auto beginn = m_tage.cbegin() + static_cast<std::ptrdiff_t>(m_anfang);
    const auto anfang = std::lower_bound(beginn, m_tage.cend(), erster);
    const auto ende = std::upper_bound(anfang, m_tage.cend(), letzter);
    zeilen = std::span<const TFlugdatZeile* const>(m_zeilen.data() + (anfang - m_tage.cbegin()), ende - anfang);
    return true;
}
