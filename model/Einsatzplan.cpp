#include "model/Einsatzplan.h"

#include "core/Aktuell.h"
#include "core/EinsatzTyp.h"
#include "core/GanzerTag.h"
#include "core/Profil.h"
#include "core/QuarnException.h"
#include "core/SqlQuery.h"
#include "core/SqlStorage.h"
#include "core/SqlTransaction.h"
#include "model/DataCrew.h"
#include "model/DataPriv.h"
#include "model/FlugbuchZeilen.h"

#include <QCoreApplication>
#include <QDate>
#include <QLoggingCategory>
#include <QThread>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcEinsatzplan, "quarn.einsatzplan")

using FlugbuchZeilen::Spalte;

namespace {

qint64 Ms(TDateTime v)
{
    return DurationToMSecs(v);
}

TDataPriv& Priv()
{
    TDataPriv* priv = DataPriv();
    if (!priv)
        throw EModelException(QStringLiteral("Die persönliche Datenbank ist nicht geöffnet"));
    return *priv;
}

TDateTime ErsterTag(TDateTime aDate)
{
    return StartOfTheMonth(aDate);
}

TDateTime ErsterTagNaechsterMonat(TDateTime aDate)
{
    return FromQDate(ToQDate(ErsterTag(aDate)).addMonths(1));
}

int TageImMonat(TDateTime aDate)
{
    return ToQDate(aDate).daysInMonth();
}

// Delphi's Round: halves to the even neighbour.
int R(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

// Leave, part time, sickness, unpaid or special leave and short-time work:
// the duties that lessen the days-off entitlement of their month.
bool IstAbwesenheit(int aTyp)
{
    switch (aTyp) {
    case etUrlaub:
    case etTeilzeit:
    case etKrank:
    case etUnbezUrlaub:
    case etSonderurlaub:
    case etKurzarbeit:
        return true;
    default:
        return false;
    }
}

// The days-off entitlement of a month of aTage days of which aUTK rows of
// leave and the like touch it.
int Anspruch(int aTage, int aUTK, int aBasis)
{
    // Products before quotients, so that a half (2.5, 13.5) is exactly one
    // and rounds to the even neighbour as meant.
    const int zehntel = R(double(aTage - aUTK) * 10.0 / double(aTage));
    return R(double(zehntel * aBasis) / 10.0);
}

// The place of the month whose first day is aGrenzen[i] and that ends before
// aGrenzen[i + 1], for a stored date; -1 outside them. Only a text can lie
// between two texts, and it is compared byte by byte as the database
// compares it: a number or NULL lies in no month.
int MonatDesTexts(const std::vector<QByteArray>& aGrenzen, const QVariant& aWert)
{
    if (aWert.isNull() || aWert.typeId() != QMetaType::QString)
        return -1;
    const QByteArray text = aWert.toString().toUtf8();
    const auto nach = std::upper_bound(aGrenzen.begin(), aGrenzen.end(), text);
    if (nach == aGrenzen.begin() || nach == aGrenzen.end())
        return -1;
    return int(nach - aGrenzen.begin()) - 1;
}

// The rows of one statement, read before anything else runs on the connection.
QList<QSqlRecord> Zeilen(TSqlQuery& q)
{
    QList<QSqlRecord> result;
    q.Exec();
    while (q.Next())
        result << q.Record();
    q.Finish();
    return result;
}

// The rows starting or ending in [aStart, aEnde), all columns, in the order
// of their start; only flight, simulator and training duties with nurFlug.
// Without mitEnddatum rows of the same start come in no particular order.
QString EinsatzSql(bool nurFlug, const QString& spalten = QStringLiteral("*"), bool mitEnddatum = true)
{
    QStringList sql{QStringLiteral("SELECT ") + spalten + QStringLiteral(" FROM flugbuch"), QStringLiteral("WHERE"),
                    QStringLiteral("((Startdatum >= :Startdatum1 AND Startdatum <:Enddatum1)"),
                    QStringLiteral("  OR(Enddatum >= :Startdatum1 AND Enddatum <:Enddatum1))")};
    if (nurFlug)
        sql << QStringLiteral(" and ((Typ=:pEinsatz) or (Typ=:pSimulator) or (Typ=:pAusbildung))");
    sql << (mitEnddatum ? QStringLiteral("ORDER BY Startdatum, Startzeit, Enddatum")
                        : QStringLiteral("ORDER BY Startdatum, Startzeit"));
    return sql.join(QLatin1Char('\n'));
}

void BindeEinsatz(TSqlQuery& q, TDateTime aStart, TDateTime aEnde, bool nurFlug)
{
    if (aEnde == 0)
        aEnde = EncodeDate(2100, 12, 31);
    q.Bind(QStringLiteral("Startdatum1"), SqlStorage::Datum(aStart))
        .Bind(QStringLiteral("Enddatum1"), SqlStorage::Datum(aEnde));
    if (nurFlug)
        q.Bind(QStringLiteral("pEinsatz"), etEinsatz)
            .Bind(QStringLiteral("pSimulator"), etSimulator)
            .Bind(QStringLiteral("pAusbildung"), etAusbildung);
}

QList<TEinsatzZeile> EinsatzZeilen(TDateTime aStart, TDateTime aEnde, bool nurFlug)
{
    TSqlQuery q(Priv().Connection(), EinsatzSql(nurFlug));
    BindeEinsatz(q, aStart, aEnde, nurFlug);
    QList<TEinsatzZeile> result;
    for (const QSqlRecord& r : Zeilen(q))
        result << TEinsatzZeile::Aus(r);
    return result;
}

// Whether two values of a column may be equal as the database compares
// them: both NULL, numbers of the same value, or the same value of one
// type. Values it calls different are different there too.
bool VielleichtGleich(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    const auto zahl = [](const QVariant& v) {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Double:
            return true;
        default:
            return false;
        }
    };
    if (zahl(a) && zahl(b))
        return a.toDouble() == b.toDouble();
    return a.typeId() == b.typeId() && a == b;
}

// The rotations of the rows EinsatzZeilen chooses, each as TUmlObj(row, 2)
// reads it. A long range holds thousands of rows: their columns are found
// once for the whole result instead of by name in a copy of every row.
std::unique_ptr<TUmlaufList> EinsatzUmlaeufe(TDateTime aStart, TDateTime aEnde, bool nurFlug)
{
    // Only the columns a rotation reads, those of them the table has (an
    // older logbook has no Typ): the driver hands out every column of every
    // row, and a range of years has thousands of rows.
    const QSqlRecord tabelle = Priv().Connection().record(QStringLiteral("flugbuch"));
    QStringList gelesen;
    for (const char* name : {"UmlNr", "Typ", "Startdatum", "Startzeit", "EndDatum", "EndZeit", "RZ", "BZWCOC", "BZWCOC2"}) {
        if (const int i = tabelle.indexOf(QLatin1String(name)); i >= 0)
            gelesen << QLatin1Char('"') + tabelle.fieldName(i) + QLatin1Char('"');
    }
    const QString spalten = gelesen.isEmpty() ? QStringLiteral("*") : gelesen.join(QLatin1Char(','));
    // Every row is read before a rotation is made of any of them.
    std::vector<TUmlZeile> zeilen;
    // First in the order of the key (start date and time), which the table's
    // index gives without sorting: sorting by the end date as well, within
    // rows of the same start, took a sort of every row. Only rows of the same
    // start (a key with NULL, or a table without its key) need the end date:
    // with such a pair the rows are read again, sorted by it.
    for (const bool mitEnddatum : {false, true}) {
        zeilen.clear();
        TSqlQuery q(Priv().Connection(), EinsatzSql(nurFlug, spalten, mitEnddatum));
        BindeEinsatz(q, aStart, aEnde, nurFlug);
        q.ForwardOnly().Exec();
        const QSqlRecord felder = q.Record();
        const auto platz = [&felder](const char* name) { return felder.indexOf(QLatin1String(name)); };
        const int iNr = platz("UmlNr"), iTyp = platz("Typ"), iSD = platz("Startdatum"), iSZ = platz("Startzeit"),
                  iED = platz("EndDatum"), iEZ = platz("EndZeit"), iRZ = platz("RZ"), iBZW = platz("BZWCOC"),
                  iBZW2 = platz("BZWCOC2");
        const auto wert = [&q](int i) { return i < 0 ? QVariant() : q.Value(i); };
        bool gleicherStart = false;
        while (q.Next()) {
            TUmlZeile& z = zeilen.emplace_back();
            z.UmlNr = wert(iNr);
            if (iTyp >= 0)
                z.Typ = wert(iTyp);
            z.Startdatum = wert(iSD);
            z.Startzeit = wert(iSZ);
            z.EndDatum = wert(iED);
            z.EndZeit = wert(iEZ);
            z.RZ = wert(iRZ);
            z.BZWCOC = wert(iBZW);
            z.BZWCOC2 = wert(iBZW2);
            if (!mitEnddatum && zeilen.size() > 1) {
                const TUmlZeile& vorige = zeilen[zeilen.size() - 2];
                if (VielleichtGleich(vorige.Startdatum, z.Startdatum) && VielleichtGleich(vorige.Startzeit, z.Startzeit)) {
                    gleicherStart = true;
                    break;
                }
            }
        }
        q.Finish();
        if (!gleicherStart)
            break;
    }
    auto result = std::make_unique<TUmlaufList>();
    for (const TUmlZeile& z : zeilen)
        result->Add(std::make_unique<TUmlObj>(z, 2).release());
    return result;
}

std::unique_ptr<TUmlObj> Umlauf(const std::optional<TEinsatzZeile>& z)
{
    return z ? std::make_unique<TUmlObj>(z->Record, 2) : nullptr;
}

// Legs are read on worker threads too (statistics); there the profile of
// each leg is selected in a copy that ends with the read.
bool IstHauptThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

}   // namespace

// ---------------------------------------------------------------- TEinsatzZeile

TEinsatzZeile TEinsatzZeile::Aus(const QSqlRecord& r)
{
    TEinsatzZeile z;
    z.Record = r;
    z.UmlNr = Spalte(r, "UmlNr").toString();
    z.Typ = r.indexOf(QStringLiteral("Typ")) < 0 ? etEinsatz
                                                 : static_cast<int>(std::lround(Spalte(r, "Typ").toDouble()));
    z.Datum.SetUTCStartdatum(DateOf(SqlStorage::ToDateTime(Spalte(r, "Startdatum"))));
    z.Datum.SetUTCStartzeit(TimeOf(SqlStorage::ToDateTime(Spalte(r, "Startzeit"))));
    z.Datum.SetUTCEnddatum(DateOf(SqlStorage::ToDateTime(Spalte(r, "EndDatum"))));
    z.Datum.SetUTCEndzeit(TimeOf(SqlStorage::ToDateTime(Spalte(r, "EndZeit"))));
    // A whole day is stored under its local date (see TUmlObj::ReadUml).
    TBasetime ganzerTag;
    if (GanzerTagAusZeiten(ganzerTag, DateOf(SqlStorage::ToDateTime(Spalte(r, "Startdatum"))),
                           TimeOf(SqlStorage::ToDateTime(Spalte(r, "Startzeit"))),
                           TimeOf(SqlStorage::ToDateTime(Spalte(r, "EndZeit"))))
        && DurationToMSecs(ganzerTag.UTCEnddatum()) == DurationToMSecs(DateOf(SqlStorage::ToDateTime(Spalte(r, "EndDatum")))))
        z.Datum.Assign(ganzerTag);
    return z;
}

// ---------------------------------------------------------------- legs

TUmlaufFluege::TUmlaufFluege(const std::vector<const TUmlObj*>& aUmlaeufe)
{
    // The days of all of them as few ranges: overlapping and adjacent ones
    // joined, in the order of their first day.
    std::vector<std::pair<TDateTime, TDateTime>> tage;
    tage.reserve(aUmlaeufe.size());
    for (const TUmlObj* uml : aUmlaeufe) {
        if (uml)
            tage.push_back(uml->LadeTage());
    }
    if (tage.empty())
        return;
    std::sort(tage.begin(), tage.end());
    std::vector<std::pair<TDateTime, TDateTime>> bereiche{tage.front()};
    for (const auto& [von, bis] : tage) {
        if (von <= bereiche.back().second + 1)
            bereiche.back().second = std::max(bereiche.back().second, bis);
        else
            bereiche.emplace_back(von, bis);
    }
    // Each range read as LoadFlugList reads its days, by one statement run
    // again for every range: a statement with hundreds of ranges joined by
    // "or" is run by a walk over the whole table, comparing every row with
    // every range, and so took longer the longer the logbook and the more
    // ranges it had. The ranges are apart from each other and in order: the
    // rows follow each other in the order of day and leg, as one query
    // would give them.
    TSqlQuery q(Priv().Connection(), QStringLiteral("SELECT * FROM flugdat WHERE (Tag >= :Von) and (Tag <= :Bis) ORDER BY Tag, Leg"));
    q.ForwardOnly();
    std::vector<int> plaetze;
    bool spaltenBekannt = false;
    for (const auto& [von, bis] : bereiche) {
        q.Bind(QStringLiteral("Von"), SqlStorage::Datum(von)).Bind(QStringLiteral("Bis"), SqlStorage::Datum(bis));
        q.Exec();
        if (!spaltenBekannt) {
            plaetze = TFlugdatZeile::Plaetze(q.Record());
            spaltenBekannt = true;
        }
        while (q.Next())
            TFlugdatZeile::Aus(q, plaetze, m_zeilen.emplace_back());
        q.Finish();
    }
    m_zeiger.reserve(m_zeilen.size());
    for (const TFlugdatZeile& z : m_zeilen)
        m_zeiger.push_back(&z);
    m_vorrat = std::make_unique<TFlugdatVorrat>(m_zeiger, bereiche.front().first);
}

TUmlaufFluege::~TUmlaufFluege() = default;

void TUmlaufFluege::Lade(TUmlObj& aUml)
{
    if (m_vorrat)
        aUml.LoadFlugListAus(*m_vorrat);
    else
        aUml.LoadFlugList();
}


std::unique_ptr<TFlugList> TEinsatzplan::AlleFluegeVonBis(TDateTime aStart, TDateTime aEnde, bool aWithCrew,
                                                          std::vector<TZeilenSchluessel>* aSchluessel)
{
    const TDateTime ersterTag = DateOf(aStart);
    const TDateTime letzterTag = DateOf(aEnde);
    auto result = std::make_unique<TFlugList>();

    std::optional<TProfilStatusScope> profil;
    if (!IstHauptThread())
        profil.emplace();

    TDataPriv& priv = Priv();
    TDataCrew* crew = aWithCrew ? TDataCrew::Instance() : nullptr;
    if (crew)
        crew->PreloadCrewlisten(ersterTag - 5, letzterTag + 5, false);

    const QString wo = QStringLiteral(" FROM flugdat WHERE (Typ <> :pKeiner) AND (Tag >= :Startdatum) AND (Tag <=:Enddatum)");
    const auto binde = [&](TSqlQuery& q) {
        q.Bind(QStringLiteral("pKeiner"), etKeiner)
            .Bind(QStringLiteral("Startdatum"), SqlStorage::Datum(ersterTag - 1))
            .Bind(QStringLiteral("Enddatum"), SqlStorage::Datum(letzterTag + 1));
    };
    // The rows of a long range are many and each is large: the vector gets
    // their number first, so that it is not moved over and over while it
    // grows (room enough as a rule; it still grows if rows were added since).
    TSqlQuery n(priv.Connection(), QStringLiteral("SELECT count(*)") + wo);
    binde(n);
    n.Exec();
    const qint64 anzahl = n.Next() ? n.Value(0).toLongLong() : 0;
    n.Finish();

    TSqlQuery q(priv.Connection(), QStringLiteral("SELECT *") + wo + QStringLiteral(" ORDER BY Tag, Leg"));
    binde(q);

    // Every row is read before anything else runs on the connection; only
    // the leg's own columns are kept, found once for the whole result, and
    // each is read into its place.
    std::vector<TFlugdatZeile> zeilen;
    zeilen.reserve(size_t(std::max<qint64>(anzahl, 0)));
    q.ForwardOnly().Exec();
    const std::vector<int> plaetze = TFlugdatZeile::Plaetze(q.Record());
    while (q.Next())
        TFlugdatZeile::Aus(q, plaetze, zeilen.emplace_back());
    q.Finish();

    TFlugbuchitem* vorher = nullptr;
    for (const TFlugdatZeile& r : zeilen) {
        std::unique_ptr<TFlugbuchitem> f = priv.ReadFlug(r);
        SetProfilDatum(f->Plan()->UTCStartdatum());
        f->KorrigiereDatum(vorher);
        if (crew && crew->CheckCrewVorhanden(*f))
            f->SetCrewListe(crew->GetMonthCrewlist(vorher, *f, nullptr));
        if (DateOf(f->SchichtDatum) > letzterTag)
            break;
        if (f->Muster.isEmpty())
            f->FindMuster();
        if (aSchluessel)
            aSchluessel->push_back({r.Tag(), r.Leg()});
        vorher = f.release();
        result->Add(vorher);
    }
    return result;
}

std::unique_ptr<TFlugList> TEinsatzplan::AlleFluegeimMonat(TDateTime aDate)
{
    return AlleFluegeVonBis(ErsterTag(aDate), ErsterTagNaechsterMonat(aDate) - 1, true);
}

std::unique_ptr<TFlugList> TEinsatzplan::FlightWithMissingLLEGs()
{
    const TDateTime heute = Clock::Date();
    const TDateTime start = FromQDate(ToQDate(heute).addMonths(-1));
    const TDateTime jetztLT = UTCToLT(Clock::Now());
    auto result = std::make_unique<TFlugList>();

    TDataPriv& priv = Priv();
    TSqlQuery q(priv.Connection(), {QStringLiteral("SELECT *"), QStringLiteral("FROM flugdat"),
                                    QStringLiteral("WHERE   (Flugnr <> '')"), QStringLiteral("   AND  (Typ = :pEinsatz)"),
                                    QStringLiteral("   AND  (Tag >= :Startdatum) AND (Tag <= :Enddatum)"),
                                    QStringLiteral("ORDER BY Tag, Leg")});
    q.Bind(QStringLiteral("pEinsatz"), etEinsatz)
        .Bind(QStringLiteral("Startdatum"), SqlStorage::Datum(start))
        .Bind(QStringLiteral("Enddatum"), SqlStorage::Datum(heute));

    // The leg read last, kept to correct the next one against it.
    std::unique_ptr<TFlugbuchitem> verworfen;
    TFlugbuchitem* vorher = nullptr;
    for (const QSqlRecord& r : Zeilen(q)) {
        std::unique_ptr<TFlugbuchitem> f = priv.ReadFlug(r);
        f->KorrigiereDatum(vorher);
        const TBasetimeObject* plan = f->Plan();
        const TBasetimeObject* ist = f->Ist();
        const bool offen = f->KZ.isEmpty()
                           || (Ms(ist->UTCStartzeit()) == 0 && Ms(plan->UTCStartzeit()) != 0)
                           || (Ms(ist->UTCEndzeit()) == 0 && Ms(plan->UTCEndzeit()) != 0);
        const bool nimm = !f->Layover && !f->StandbyAirport && plan->UTCStartdatum() > start
                          && Ms(plan->LTEnde()) < Ms(jetztLT) && offen;
        if (nimm) {
            vorher = f.release();
            result->Add(vorher);
            verworfen.reset();
        } else {
            verworfen = std::move(f);
            vorher = verworfen.get();
        }
    }
    return result;
}

// ---------------------------------------------------------------- duties and rotations

QList<TEinsatzZeile> TEinsatzplan::EinsatzZeilenVonBis(TDateTime aStart, TDateTime aEnde)
{
    return EinsatzZeilen(aStart, aEnde, false);
}

QList<TEinsatzZeile> TEinsatzplan::FlugEinsatzZeilenVonBis(TDateTime aStart, TDateTime aEnde)
{
    return EinsatzZeilen(aStart, aEnde, true);
}

QList<TEinsatzZeile> TEinsatzplan::EinsatzZeilenImMonat(TDateTime aDate)
{
    return EinsatzZeilen(ErsterTag(aDate), ErsterTagNaechsterMonat(aDate), false);
}

QList<TEinsatzZeile> TEinsatzplan::FlugEinsatzZeilenImMonat(TDateTime aDate)
{
    return EinsatzZeilen(ErsterTag(aDate), ErsterTagNaechsterMonat(aDate), true);
}

std::optional<TEinsatzZeile> TEinsatzplan::LastUmlaufZeile()
{
    const TDateTime heute = Clock::Date();
    std::optional<TEinsatzZeile> result;
    for (const TEinsatzZeile& z : FlugEinsatzZeilenVonBis(heute - 31, heute)) {
        if (z.Typ == etEinsatz)
            result = z;
    }
    return result;
}

std::optional<TEinsatzZeile> TEinsatzplan::NextUmlaufZeile()
{
    for (const TEinsatzZeile& z : FlugEinsatzZeilenVonBis(Clock::Date(), 0)) {
        if (z.Typ == etEinsatz)
            return z;
    }
    return std::nullopt;
}

std::unique_ptr<TUmlaufList> TEinsatzplan::AlleEinsaetzeVonBis(TDateTime aStart, TDateTime aEnde)
{
    return EinsatzUmlaeufe(aStart, aEnde, false);
}

std::unique_ptr<TUmlaufList> TEinsatzplan::AlleFlugEinsaetzeVonBis(TDateTime aStart, TDateTime aEnde)
{
    return EinsatzUmlaeufe(aStart, aEnde, true);
}

std::unique_ptr<TUmlaufList> TEinsatzplan::AlleEinsaetzeImMonat(TDateTime aDate)
{
    return EinsatzUmlaeufe(ErsterTag(aDate), ErsterTagNaechsterMonat(aDate), false);
}

std::unique_ptr<TUmlaufList> TEinsatzplan::AlleFlugEinsaetzeImMonat(TDateTime aDate)
{
    return EinsatzUmlaeufe(ErsterTag(aDate), ErsterTagNaechsterMonat(aDate), true);
}

std::unique_ptr<TUmlObj> TEinsatzplan::LastUmlauf()
{
    return Umlauf(LastUmlaufZeile());
}

std::unique_ptr<TUmlObj> TEinsatzplan::NextUmlauf()
{
    return Umlauf(NextUmlaufZeile());
}

// ---------------------------------------------------------------- deletions

bool TEinsatzplan::IsManuelleZeile(const QSqlRecord& r)
{
    return FlugbuchZeilen::IsManuelleZeile(r);
}

bool TEinsatzplan::LoescheAutoEinsaetzeVonBis(TDateTime aVon, TDateTime aBis)
{
    try {
        // The same way as the logbook service's deletion: the personal
        // database must be open.
        TDataPriv* priv = DataPriv();
        if (!priv || !priv->IsConnected())
            throw ESqlError(QStringLiteral("Die persönliche Datenbank ist nicht geöffnet."));
        const TDateTime ersterTag = FlugbuchZeilen::LoescheAutomatische(priv->Connection(), aVon, aBis);
        if (ersterTag > 0)
            Aktuell().SetLastModified(ersterTag);
        return true;
    } catch (const std::exception& e) {
        qCWarning(lcEinsatzplan) << "automatische Einträge nicht gelöscht:" << e.what();
        return false;
    }
}

bool TEinsatzplan::LoescheAutoEinsaetzeimMonat(TDateTime aDate)
{
    return LoescheAutoEinsaetzeVonBis(ErsterTag(aDate), ErsterTagNaechsterMonat(aDate) - 1);
}

bool TEinsatzplan::LoescheFluegeimMonat(TDateTime aDate)
{
    const TDateTime erster = ErsterTag(aDate);
    TSqlQuery q(Priv().Connection(),
                {QStringLiteral("DELETE FROM flugdat"), QStringLiteral("WHERE (Tag >= :pstart) and (Tag <= :pende)")});
    q.Bind(QStringLiteral("pstart"), SqlStorage::Datum(erster))
        .Bind(QStringLiteral("pende"), SqlStorage::Datum(ErsterTagNaechsterMonat(aDate) - 1));
    q.Exec();
    if (q.NumRowsAffected() > 0)
        Aktuell().SetLastModified(erster);
    return true;
}

// ---------------------------------------------------------------- month figures

int TEinsatzplan::GetUTK(TDateTime aDate)
{
    int n = 0;
    for (const TEinsatzZeile& z : EinsatzZeilenImMonat(aDate)) {
        if (IstAbwesenheit(z.Typ))
            ++n;
    }
    return n;
}

std::vector<int> TEinsatzplan::GetUTKs(TDateTime aVon, int aAnzahl)
{
    std::vector<int> result(size_t(std::max(aAnzahl, 0)), 0);
    if (aAnzahl <= 0)
        return result;
    // The first days of the months and of the month after them, as stored
    // and compared: a month holds the texts from its first day up to the
    // next month's first day, that one excluded.
    std::vector<QByteArray> grenzen;
    grenzen.reserve(result.size() + 1);
    TDateTime monat = ErsterTag(aVon);
    for (size_t i = 0; i <= result.size(); ++i, monat = ErsterTagNaechsterMonat(monat))
        grenzen.push_back(SqlStorage::Datum(monat).toString().toUtf8());

    // Only the rows that can be absences are handed out: a range of years
    // has thousands of rows, few of them leave. A number is kept when it
    // rounds to an absence type (within half of it), anything else (a text,
    // NULL) is judged below as before.
    std::vector<int> abwesenheiten;
    for (int t = etKeiner; t < 64; ++t) {
        if (IstAbwesenheit(t))
            abwesenheiten.push_back(t);
    }
    QStringList typen{QStringLiteral("typeof(Typ) NOT IN ('integer', 'real')")};
    for (size_t i = 0; i < abwesenheiten.size(); ++i)
        typen << QStringLiteral("Typ BETWEEN :pVon%1 AND :pBis%1").arg(i);
    TSqlQuery q(Priv().Connection(),
                {QStringLiteral("SELECT Typ, Startdatum, EndDatum FROM flugbuch"), QStringLiteral("WHERE"),
                 QStringLiteral("((Startdatum >= :Startdatum1 AND Startdatum <:Enddatum1)"),
                 QStringLiteral("  OR(Enddatum >= :Startdatum1 AND Enddatum <:Enddatum1))"),
                 QStringLiteral("  AND (") + typen.join(QStringLiteral(" OR ")) + QLatin1Char(')')});
    q.Bind(QStringLiteral("Startdatum1"), QString::fromUtf8(grenzen.front()))
        .Bind(QStringLiteral("Enddatum1"), QString::fromUtf8(grenzen.back()));
    for (size_t i = 0; i < abwesenheiten.size(); ++i) {
        q.Bind(QStringLiteral("pVon%1").arg(i), abwesenheiten[i] - 0.5)
            .Bind(QStringLiteral("pBis%1").arg(i), abwesenheiten[i] + 0.5);
    }
    q.ForwardOnly().Exec();
    while (q.Next()) {
        if (!IstAbwesenheit(static_cast<int>(std::lround(q.Value(0).toDouble()))))
            continue;
        // A row counts once in the month of its start and once in the month
        // of its end, as the statement of each month alone finds it.
        const int start = MonatDesTexts(grenzen, q.Value(1));
        const int ende = MonatDesTexts(grenzen, q.Value(2));
        if (start >= 0)
            ++result[size_t(start)];
        if (ende >= 0 && ende != start)
            ++result[size_t(ende)];
    }
    q.Finish();
    return result;
}

int TEinsatzplan::GetAnspruch(TDateTime aDate)
{
    return Anspruch(TageImMonat(aDate), GetUTK(aDate), AktFreieTageBasis());
}

std::vector<int> TEinsatzplan::GetAnsprueche(TDateTime aVon, int aAnzahl)
{
    std::vector<int> result = GetUTKs(aVon, aAnzahl);
    TDateTime monat = ErsterTag(aVon);
    for (int& n : result) {
        n = Anspruch(TageImMonat(monat), n, AktFreieTageBasis());
        monat = ErsterTagNaechsterMonat(monat);
    }
    return result;
}

int TEinsatzplan::GetFreieTage(TDateTime aDate)
{
    int belegt = 0;
    const std::unique_ptr<TUmlaufList> umlaeufe = AlleEinsaetzeImMonat(aDate);
    for (const TUmlObj* uml : *umlaeufe->Items())
        belegt += uml->GetEinsatztageMonat(aDate);
    return TageImMonat(aDate) - belegt;
}

double TEinsatzplan::GetBZW(TDateTime aDate)
{
    return MonatsSumme(aDate, [](TFlugbuchitem& f) { return f.BZW68(); });
}

double TEinsatzplan::MonatsSumme(TDateTime aDate, const TWertFunc& aWert)
{
    const TDateTime erster = ErsterTag(aDate);
    const TDateTime naechster = ErsterTagNaechsterMonat(aDate);
    const int monat = MonthOf(erster);
    double summe = 0;
    const std::unique_ptr<TFlugList> legs = AlleFluegeimMonat(aDate);
    for (TFlugbuchitem* f : *legs->Items()) {
        SetProfilDatum(f->SchichtDatum);
        const TBasetimeObject* plan = f->Plan();
        const qint64 startLT = Ms(plan->LTStart());
        const qint64 startUTC = Ms(plan->UTCStart());
        const bool imMonat = startLT >= Ms(erster) && startLT < Ms(naechster);
        const bool ueberDenErsten = startUTC < Ms(erster) && Ms(plan->UTCEnde()) > Ms(erster);
        // The share below is that of the UTC month: a leg leaving late on
        // the last evening (local time already the next month) has its share
        // here and none in the next month, so it counts here as well.
        const bool utcImMonat = startUTC >= Ms(erster) && startUTC < Ms(naechster);
        if (!imMonat && !ueberDenErsten && !utcImMonat)
            continue;
        f->Schaetzen = true;
        const double wert = aWert ? aWert(*f) : 0;
        summe += f->ZeitOfMonth(monat, wert);
    }
    return summe;
}
