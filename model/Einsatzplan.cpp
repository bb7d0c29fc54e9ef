#include "model/Einsatzplan.h"

#include "core/Aktuell.h"
#include "core/EinsatzTyp.h"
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

QList<TEinsatzZeile> EinsatzZeilen(TDateTime aStart, TDateTime aEnde, bool nurFlug)
{
    if (aEnde == 0)
        aEnde = EncodeDate(2100, 12, 31);
    QStringList sql{QStringLiteral("SELECT * FROM flugbuch"), QStringLiteral("WHERE"),
                    QStringLiteral("((Startdatum >= :Startdatum1 AND Startdatum <:Enddatum1)"),
                    QStringLiteral("  OR(Enddatum >= :Startdatum1 AND Enddatum <:Enddatum1))")};
    if (nurFlug)
        sql << QStringLiteral(" and ((Typ=:pEinsatz) or (Typ=:pSimulator) or (Typ=:pAusbildung))");
    sql << QStringLiteral("ORDER BY Startdatum, Startzeit, Enddatum");
    TSqlQuery q(Priv().Connection(), sql.join(QLatin1Char('\n')));
    q.Bind(QStringLiteral("Startdatum1"), SqlStorage::Datum(aStart))
        .Bind(QStringLiteral("Enddatum1"), SqlStorage::Datum(aEnde));
    if (nurFlug)
        q.Bind(QStringLiteral("pEinsatz"), etEinsatz)
            .Bind(QStringLiteral("pSimulator"), etSimulator)
            .Bind(QStringLiteral("pAusbildung"), etAusbildung);
    QList<TEinsatzZeile> result;
    for (const QSqlRecord& r : Zeilen(q))
        result << TEinsatzZeile::Aus(r);
    return result;
}

std::unique_ptr<TUmlaufList> Umlaeufe(const QList<TEinsatzZeile>& zeilen)
{
    auto result = std::make_unique<TUmlaufList>();
    for (const TEinsatzZeile& z : zeilen)
        result->Add(std::make_unique<TUmlObj>(z.Record, 2).release());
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
    return z;
}

// ---------------------------------------------------------------- legs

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

    TSqlQuery q(priv.Connection(),
                {QStringLiteral("SELECT * FROM flugdat"), QStringLiteral("WHERE"), QStringLiteral("(Typ <> :pKeiner)"),
                 QStringLiteral(" AND (Tag >= :Startdatum)"), QStringLiteral(" AND (Tag <=:Enddatum)"),
                 QStringLiteral("ORDER BY Tag, Leg")});
    q.Bind(QStringLiteral("pKeiner"), etKeiner)
        .Bind(QStringLiteral("Startdatum"), SqlStorage::Datum(ersterTag - 1))
        .Bind(QStringLiteral("Enddatum"), SqlStorage::Datum(letzterTag + 1));

    // Every row is read before anything else runs on the connection; only
    // the leg's own columns are kept, found once for the whole result.
    std::vector<TFlugdatZeile> zeilen;
    q.ForwardOnly().Exec();
    const std::vector<int> plaetze = TFlugdatZeile::Plaetze(q.Record());
    while (q.Next())
        zeilen.push_back(TFlugdatZeile::Aus(q, plaetze));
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
    return Umlaeufe(EinsatzZeilenVonBis(aStart, aEnde));
}

std::unique_ptr<TUmlaufList> TEinsatzplan::AlleFlugEinsaetzeVonBis(TDateTime aStart, TDateTime aEnde)
{
    return Umlaeufe(FlugEinsatzZeilenVonBis(aStart, aEnde));
}

std::unique_ptr<TUmlaufList> TEinsatzplan::AlleEinsaetzeImMonat(TDateTime aDate)
{
    return Umlaeufe(EinsatzZeilenImMonat(aDate));
}

std::unique_ptr<TUmlaufList> TEinsatzplan::AlleFlugEinsaetzeImMonat(TDateTime aDate)
{
    return Umlaeufe(FlugEinsatzZeilenImMonat(aDate));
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
        switch (z.Typ) {
        case etUrlaub:
        case etTeilzeit:
        case etKrank:
        case etUnbezUrlaub:
        case etSonderurlaub:
        case etKurzarbeit:
            ++n;
            break;
        default:
            break;
        }
    }
    return n;
}

int TEinsatzplan::GetAnspruch(TDateTime aDate)
{
    const int tage = TageImMonat(aDate);
    const int base = AktFreieTageBasis();
    // Products before quotients, so that a half (2.5, 13.5) is exactly one
    // and rounds to the even neighbour as meant.
    const int zehntel = R(double(tage - GetUTK(aDate)) * 10.0 / double(tage));
    return R(double(zehntel * base) / 10.0);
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
