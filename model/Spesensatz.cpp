/*
 * Computes the per-diem allowance for one day of a rotation and reads the rates it rests on.
 * Airport rates come from table spesen, and a yearly table for the country code can replace them;
 * a TSpesensatzPuffer alive on the thread caches those reads. SpesenDaten turns a stored rotation
 * into a TSpesenUmlauf. SpesenTag or SpesenTagCLH then price one day of it under the profile valid
 * at the rotation's start. SpesenTag splits the day into parts bounded by the leg helpers and pays
 * each part by its hours through AbschnittSpesen; SpesenTagCLH pays a flat country rate by the
 * length of the absence through TagesPauschale.
 */
#include "model/Spesensatz.h"

#include "core/Basetime.h"
#include "core/CommonSchema.h"
#include "core/Datacom.h"
#include "core/EinsatzTyp.h"
#include "core/Hilfsfunktionen.h"
#include "core/Profil.h"
#include "core/QuarnException.h"
#include "core/SqlQuery.h"
#include "core/SqlStorage.h"
#include "model/BaseSchicht.h"
#include "model/BaseUmlObj.h"
#include "model/Flugbuchitem.h"

#include <algorithm>
#include <optional>

namespace {

constexpr qint64 kStunde = 3600000;   // milliseconds
// One hour as a TDateTime, whose unit is one day.
constexpr double kEineStunde = 1.0 / 24.0;

// Comparisons of date-times on whole milliseconds, so that a local time
// computed as UTC + 2 hours compares equal to the midnight it lands on.
bool Vor(TDateTime a, TDateTime b)
{
    // Vor(a, b) holds when a lies at least one whole millisecond before b.
    return DurationToMSecs(b - a) > 0;
}

bool Gleich(TDateTime a, TDateTime b)
{
    return DurationToMSecs(b - a) == 0;
}

QSqlDatabase Verbindung()
{
    // Every database read in this file goes through this connection; it throws EModelException
    // when no TDatacom instance exists.
    TDatacom* datacom = TDatacom::Instance();
    if (!datacom)
        throw EModelException(QStringLiteral("Keine Verbindung zur Datenbank quarncomm.s3db"));
    return datacom->Connection();
}

double Satz(const TSqlQuery& q, const QString& spalte)
{
    return q.Value(spalte).toDouble();
}

// The companies that pay by the hour with the twelve-hour rule.
bool IsStundenFirma()
{
    return IsLufthansa() || IsCondor() || IsLHI();
}

// While it lives the current-profile values are those valid at the date; the
// caller's values come back afterwards.
class TProfilAmDatum {
public:
    // Only a positive date selects a profile; for 0 or less the current profile stays. The scope
    // is made before SetProfilDatum so that it holds the caller's values to bring back.
    explicit TProfilAmDatum(TDateTime datum)
    {
        if (datum > 0) {
            m_scope.emplace();
            SetProfilDatum(datum);
        }
    }

private:
    std::optional<TProfilStatusScope> m_scope;
};

const TBaseSchicht* FindSchicht(const QList<const TBaseSchicht*>& schichten, TDateTime dt)
{
    // Returns the first non-null duty day whose local start date is the day of dt, or nullptr when
    // none matches.
    const TDateTime tag = DateOf(dt);
    for (const TBaseSchicht* s : schichten)
        if (s && Gleich(s->Datum()->LTStartdatum(), tag))
            return s;
    return nullptr;
}

bool IstEingetragen(const TFlugbuchitem& leg)
{
    // A leg counts as flown once its actual UTC start date is above 0; until then its planned
    // times are used.
    return leg.Ist()->UTCStartdatum() > 0;
}

}   // namespace

// ---- look-ups ------------------------------------------------------------------

namespace {

// The innermost buffer alive on this thread, or nullptr. Buffers stack through m_vorher, so they
// must end in the reverse order of their creation.
thread_local TSpesensatzPuffer* tPuffer = nullptr;

std::unique_ptr<TSqlQuery> SatzAbfrage()
{
    // One statement for the airport row; LeseSatz binds it again for each airport.
    return std::make_unique<TSqlQuery>(Verbindung(), QStringLiteral("select * from spesen where iata = :pIata"));
}

// The airport's row, by a statement of SatzAbfrage.
std::optional<TSpesensatz> LeseSatz(TSqlQuery& q, const QString& iata)
{
    q.Bind(QStringLiteral("pIata"), iata);
    q.Exec();
    // The statement is finished on both paths so that the buffer can bind and run it again for the
    // next airport.
    if (!q.Next()) {
        q.Finish();
        return std::nullopt;
    }
    TSpesensatz satz;
    satz.Land = q.Value(QStringLiteral("Land")).toString();
    satz.Country = q.Value(QStringLiteral("Country")).toString();
    satz.Code = q.Value(QStringLiteral("Landcode")).toString();
    satz.Europa = SqlStorage::ToBool(q.Value(QStringLiteral("Europa")));
    satz.Spesen8 = Satz(q, QStringLiteral("SP814"));
    satz.Spesen14 = Satz(q, QStringLiteral("SP1424"));
    satz.Spesen24 = Satz(q, QStringLiteral("SP24"));
    satz.SpesenNacht = Satz(q, QStringLiteral("SPNacht"));
    // A row whose 8-hour rate is 0 is kept but marked not valid; TagesPauschale then falls back to
    // another airport.
    satz.Valid = satz.Spesen8 != 0;
    q.Finish();
    return satz;
}

// The table name goes into the statement as text, so only the names of the
// yearly tables themselves are taken.
QString JahresTabelle(const QString& tabelle)
{
    // The match ignores letter case, and the schema's own spelling is what goes into the
    // statement.
    const QStringList tabellen = CommonSchema::SpesenJahresTabellen();
    const auto it = std::find_if(tabellen.cbegin(), tabellen.cend(),
                                 [&](const QString& t) { return t.compare(tabelle, Qt::CaseInsensitive) == 0; });
    if (it == tabellen.cend())
        throw EModelException(QStringLiteral("Keine Spesentabelle: ") + tabelle);
    return *it;
}

// SP814, SP1424, SP24, SPNacht
std::optional<QList<double>> LeseJahrSaetze(const QString& tabelle, const QString& code)
{
    // Both callers pass a name that JahresTabelle has already checked.
    TSqlQuery q(Verbindung(), QStringLiteral("select * from %1 where LandCode = :pCode").arg(tabelle));
    q.Bind(QStringLiteral("pCode"), code);
    q.Exec();
    if (!q.Next())
        return std::nullopt;
    // SpesenJahrLesen reads this list by index 0 to 3, so this order must stay.
    return QList<double>{Satz(q, QStringLiteral("SP814")), Satz(q, QStringLiteral("SP1424")),
                         Satz(q, QStringLiteral("SP24")), Satz(q, QStringLiteral("SPNacht"))};
}

}   // namespace

// Pushes itself as the thread's active buffer and remembers the one it hides.
TSpesensatzPuffer::TSpesensatzPuffer() : m_vorher(tPuffer) { tPuffer = this; }

// Makes the buffer that was active before current again.
TSpesensatzPuffer::~TSpesensatzPuffer() { tPuffer = m_vorher; }

TSpesensatzPuffer* TSpesensatzPuffer::Aktiv() { return tPuffer; }

const std::optional<TSpesensatz>& TSpesensatzPuffer::Satz(const QString& iata)
{
    // The two places asked for last are checked first, without a map look-up.
    for (const TZuletzt& z : m_zuletzt) {
        if (z.Satz && z.Iata == iata)
            return *z.Satz;
    }
    auto it = m_saetze.find(iata);
    if (it == m_saetze.end()) {
        // Prepared once for all the places a run asks for.
        if (!m_satzAbfrage)
            m_satzAbfrage = SatzAbfrage();
        // A missing row is stored as nullopt as well, so an unknown airport is read only once per
        // buffer.
        it = m_saetze.insert(iata, LeseSatz(*m_satzAbfrage, iata));
        m_zuletzt = {};   // the rows may have moved
    }
    // The newest place goes to slot 0 and the older one moves to slot 1. A hit found in the slots
    // leaves their order as it is. The reference returned points into m_saetze.
    m_zuletzt[1] = std::move(m_zuletzt[0]);
    m_zuletzt[0] = {iata, &*it};
    return *it;
}

const std::optional<QList<double>>& TSpesensatzPuffer::JahrSaetze(const QString& tabelle, const QString& code)
{
    // The key joins table and code with a newline; like Satz, a missing row is cached as nullopt.
    const QString schluessel = tabelle + QLatin1Char('\n') + code;
    auto it = m_jahr.find(schluessel);
    if (it == m_jahr.end())
        it = m_jahr.insert(schluessel, LeseJahrSaetze(tabelle, code));
    return *it;
}

void SpesenSatzLesen(const QString& iata, TSpesensatz& satz)
{
    // Reset first, so an airport without a row leaves a default TSpesensatz.
    satz = TSpesensatz();
    std::optional<TSpesensatz> gelesen;
    if (tPuffer) {
        gelesen = tPuffer->Satz(iata);
    } else {
        gelesen = LeseSatz(*SatzAbfrage(), iata);
    }
    if (gelesen)
        satz = *gelesen;
}

void SpesenJahrLesen(const QString& tabelle, TSpesensatz& satz)
{
    // Without a country code, the airport's own rates stay.
    if (satz.Code.isEmpty())
        return;
    // A name that is not one of the schema's yearly tables throws EModelException.
    const QString name = JahresTabelle(tabelle);
    const std::optional<QList<double>> saetze = tPuffer ? tPuffer->JahrSaetze(name, satz.Code)
                                                        : LeseJahrSaetze(name, satz.Code);
    // When the yearly table has no row for the code, the airport's rates stay.
    if (!saetze)
        return;
    satz.Spesen8 = saetze->at(0);
    satz.Spesen14 = saetze->at(1);
    satz.Spesen24 = saetze->at(2);
    satz.SpesenNacht = saetze->at(3);
}

QString SpesenJahrTabelle(TDateTime datum)
{
    // A year inside a shared range takes the table named after the range's first year. A year
    // listed on its own takes its own table. A year outside every range gives an empty name, and
    // TagesPauschale then keeps the airport's rates.
    const int jahr = YearOf(datum);
    int tabelle = 0;
    if (jahr == 2000 || jahr == 2001 || jahr == 2005 || jahr == 2009 || (jahr >= 2012 && jahr <= 2018)
        || (jahr >= 2023 && jahr <= 2026))
        tabelle = jahr;
    else if (jahr >= 2002 && jahr <= 2004)
        tabelle = 2002;
    else if (jahr == 2010 || jahr == 2011)
        tabelle = 2010;
    else if (jahr >= 2019 && jahr <= 2022)
        tabelle = 2019;
    return tabelle ? QStringLiteral("spesen%1").arg(tabelle) : QString();
}

bool IsAussereuropa(const QString& iata)
{
    // With a buffer, the cached row decides. On both paths an airport without a row counts as
    // outside Europe.
    if (tPuffer) {
        const std::optional<TSpesensatz>& satz = tPuffer->Satz(iata);
        return !satz || !satz->Europa;
    }
    TSqlQuery q(Verbindung(), QStringLiteral("select Europa from spesen where iata = :pIata"));
    q.Bind(QStringLiteral("pIata"), iata);
    q.Exec();
    if (!q.Next())
        return true;
    return !SqlStorage::ToBool(q.Value(0));
}

bool IsAusland(const QString& iata)
{
    TSpesensatz satz;
    SpesenSatzLesen(iata, satz);
    // An unknown airport has an empty code and so counts as abroad as well.
    return satz.Code != QLatin1String("DE");
}

// ---- rates ---------------------------------------------------------------------

double TagessatzAlternativ(bool europa)
{
    // Only the companies of IsStundenFirma have an alternative day rate; it depends on whether the
    // profile is a captain's and on Europe.
    if (!IsStundenFirma())
        return 0;
    if (IsProfilCpt())
        return europa ? 73.00 : 90.00;
    return europa ? 71.00 : 86.00;
}

double Tagessatz(bool europa, bool alternativ, TDateTime datum)
{
    // The full day rate caps each day in SpesenTag, and AbschnittSpesen scales it by the hour
    // share. Because the checks use Vor, the switch day itself already takes the later rates.
    if (alternativ)
        return TagessatzAlternativ(europa);
    const bool cpt = IsProfilCpt();
    if (IsLHKabine()) {
        if (!Vor(datum, EncodeDate(2011, 2, 1)))
            return europa ? 42.00 : 48.00;
        return europa ? 36.30 : 43.97;
    }
    if (IsLufthansa()) {
        if (!Vor(datum, EncodeDate(2011, 4, 1))) {
            if (cpt)
                return europa ? 43.00 : 50.00;
            return europa ? 42.00 : 48.00;
        }
        if (cpt)
            return europa ? 37.32 : 46.02;
        return europa ? 36.30 : 43.97;
    }
    if (IsCondor() || IsLHI()) {
        if (cpt)
            return europa ? 37.32 : 46.02;
        return europa ? 36.30 : 43.97;
    }
    // Under IsGermanwings one rate holds for every place; any other company gets 0.
    if (IsGermanwings())
        return 54.00;
    return 0;
}

double TagesPauschale(const QString& iata, QString& code, bool firstOrLastDay, double laenge, TDateTime datum)
{
    TSpesensatz satz;
    // An empty place is read as a fixed default airport. A row that is not valid is replaced by a
    // second fixed airport's row.
    SpesenSatzLesen(iata.isEmpty() ? QStringLiteral("FRA") : iata, satz);
    if (!satz.Valid)
        SpesenSatzLesen(QStringLiteral("LUX"), satz);
    // The yearly table for the date, if there is one, overrides the rates just read.
    const QString tabelle = SpesenJahrTabelle(datum);
    if (!tabelle.isEmpty())
        SpesenJahrLesen(tabelle, satz);
    // The country code goes back to the caller, even when the rates came from the fallback row.
    code = satz.Code;

    // The length picks the rate: 10 hours gives Spesen8, 20 hours Spesen14 and 30 hours Spesen24.
    // Under 8 hours only a first or last day gets Spesen8; a middle day gets 0.
    const qint64 ms = DurationToMSecs(laenge);
    if (ms < 8 * kStunde)
        return firstOrLastDay ? satz.Spesen8 : 0;
    if (ms < 14 * kStunde)
        return satz.Spesen8;
    if (ms < 24 * kStunde)
        return satz.Spesen14;
    return satz.Spesen24;
}

// ---- a day of a rotation ----------------------------------------------------------

QString OrtDesTages(const TBaseSchicht& schicht, TDateTime tag)
{
    // The result starts as the first leg's departure. Any foreign airport that a leg leaves or
    // reaches after this midnight, up to and including the next, replaces it. The last one in leg
    // order wins, with a leg's arrival checked after its departure.
    tag = DateOf(tag);
    QString ort = schicht.FirstFlug() ? schicht.FirstFlug()->Von : QString();
    for (int i = 0; i < schicht.Count(); ++i) {
        const TFlugbuchitem* leg = schicht.GetFlug(i);
        const TBasetime* a = leg->Aktuell();
        if (Vor(tag, a->LTStart()) && !Vor(tag + 1, a->LTStart()) && IsAusland(leg->Von))
            ort = leg->Von;
        if (Vor(tag, a->LTEnde()) && !Vor(tag + 1, a->LTEnde()) && IsAusland(leg->Nach))
            ort = leg->Nach;
    }
    return ort;
}

TDateTime LegBeginnAmTag(const TFlugbuchitem& leg, TDateTime tag)
{
    tag = DateOf(tag);
    const TBasetime* plan = leg.Plan();
    // A leg that started the day before and lands on this day opens the day at midnight.
    if (Vor(plan->LTStart(), tag) && Gleich(DateOf(plan->LTEnde()), tag))
        return tag;
    if (Gleich(DateOf(plan->LTStart()), tag)) {
        // A leg leaving from anywhere but the home base means the crew was already away, so the
        // day counts from midnight.
        if (leg.Von != AktHomebase())
            return tag;
        if (IsGermanwings() && !leg.DH)
            return plan->LTStart() - kEineStunde;   // reporting time before the flight
        return plan->LTStart();
    }
    // -1 means the leg neither begins on this day nor lands on it after an earlier start;
    // SpesenTag skips such legs.
    return -1;
}

TDateTime LegEndeAmTag(const TFlugbuchitem& leg, TDateTime tag)
{
    tag = DateOf(tag);
    const TBasetime* plan = leg.Plan();
    // For an overnight leg landing on this day, the actual end is used once the leg is flown,
    // otherwise the planned end.
    if (Vor(plan->LTStart(), tag) && Gleich(DateOf(plan->LTEnde()), tag))
        return IstEingetragen(leg) ? leg.Ist()->LTEnde() : plan->LTEnde();
    if (Gleich(DateOf(plan->LTEnde()), tag)) {
        if (!IstEingetragen(leg))
            return plan->LTEnde();
        if (IsGermanwings() && !leg.DH)
            return leg.Ist()->LTEnde() + 30 * DateTimeConst::OneMinute;   // time after the flight
        return leg.Ist()->LTEnde();
    }
    return tag + 1;   // the leg runs past midnight
}

TDateTime LegDauerAmTag(const TFlugbuchitem& leg, TDateTime tag)
{
    tag = DateOf(tag);
    const TBasetime* plan = leg.Plan();
    const TBasetime* akt = leg.Aktuell();
    // A leg that started before the day and lands on it counts from midnight to the landing.
    if (Vor(plan->LTStart(), tag) && Gleich(DateOf(akt->LTEnde()), tag))
        return akt->LTEnde() - DateOf(akt->LTEnde());
    if (Gleich(DateOf(plan->LTStart()), tag))
        return std::min(akt->LTEnde(), tag + 1) - plan->LTStart();
    return akt->LTEnde() - plan->LTStart();
}

double AbschnittSpesen(const QString& von, const QString& at, bool europa, TDateTime tag, TDateTime ps,
                       TDateTime le, TDateTime dhFirst, TDateTime dhLater, double& used, bool alternativ)
{
    tag = DateOf(tag);
    const QString& home = AktHomebase();
    // When le equals ps there is no part, and the whole day counts.
    TDateTime start = tag;
    TDateTime ende = tag + 1;
    if (!Gleich(le, ps)) {
        // The part counts from its start, but not before midnight, and from midnight when it did
        // not leave from home. It ends at its end, or at the next midnight when it did not end at
        // home. Deadhead time on its first leg moves the start later; on later legs it moves the
        // end earlier.
        start = std::max(ps, tag);
        if (von != home)
            start = tag;
        ende = le;
        if (at != home)
            ende = tag + 1;
        if (dhFirst > 0)
            start += dhFirst;
        if (dhLater > 0)
            ende -= dhLater;
    }
    // The end never passes the next midnight.
    ende = std::min(ende, tag + 1);

    const bool gw = IsGermanwings();
    // Under IsGermanwings the result is a share of the day, rounded to whole minutes. For the
    // others it is whole hours, rounded half-even after adding 0.015: 9 h 30 min gives 9.515 and
    // so 10, and 8 h gives 8.
    double v = gw ? static_cast<double>(RoundHalfEven((ende - start) * DateTimeConst::MinsPerDay)) / DateTimeConst::MinsPerDay
                  : static_cast<double>(RoundHalfEven((ende - start) * DateTimeConst::HoursPerDay + 0.015));
    if (v < 0)
        v = 0;

    double faktor = 0;
    if (IsStundenFirma()) {
        // Hours are shared across the parts of a day through used, up to 12. With 8 already used,
        // a 6-hour part counts 4 and reaches 12, so its factor is 1/3 of the day rate.
        if (used + v > 12)
            v = 12 - used;
        used += v;
        faktor = v >= 12 ? 1.0 : v / 12.0;
        // Before the switch day, the factor itself is rounded by RoundKaufm before the rate is
        // applied.
        if (Vor(tag, EncodeDate(2011, 4, 1)))
            faktor = RoundKaufm(faktor);
    } else if (gw) {
        // Here v is a share of a day, so the day rate is paid in proportion to the time.
        faktor = v;
    }
    // Any other company has factor 0 and so gets nothing.
    return RoundKaufm(Tagessatz(europa, alternativ, tag) * faktor);
}

double SpesenTag(const TSpesenUmlauf& umlauf, bool alternativ, TDateTime tag)
{
    // The profile of the rotation's start holds for the whole call and is restored on return.
    const TProfilAmDatum profil(umlauf.ProfilDatum);
    tag = DateOf(tag);
    if (umlauf.Typ != etEinsatz && umlauf.Typ != etSimulator)
        return 0;
    if (IsCityLine()) {
        double laenge = 0;
        QString code;
        QString ort;
        // This profile pays by absence through SpesenTagCLH, with no time added before or after.
        return SpesenTagCLH(umlauf, laenge, code, ort, 0, 0, tag);
    }
    if (!(IsLufthansa() || IsCondor() || IsGermanwings() || IsLHI()) || umlauf.Legs.isEmpty())
        return 0;

    const bool stundenFirma = IsStundenFirma();
    const QString home = AktHomebase();
    double result = 0;
    TDateTime ps = -1;
    TDateTime le = 0;
    TDateTime dhFirst = 0;
    TDateTime dhLater = 0;
    QString von;
    QString at;
    const TFlugbuchitem* ersterLeg = nullptr;   // the part's first leg
    double used = 0;
    bool europa = true;

    // halt ends as the first leg starting after the day, or as the last leg. It is never null,
    // because Legs is not empty here.
    const TFlugbuchitem* halt = nullptr;   // the leg at which the walk stopped
    for (const TFlugbuchitem* leg : umlauf.Legs) {
        halt = leg;
        // Legs are in order, so the first one starting after the day ends the walk.
        if (Vor(tag, DateOf(leg->Plan()->LTStart())))
            break;
        const TDateTime s = LegBeginnAmTag(*leg, tag);
        if (s == -1)
            continue;
        if (!ersterLeg)
            ersterLeg = leg;
        if (ps == -1)
            ps = s;
        if (von.isEmpty())
            von = leg->Von;
        if (at.isEmpty())
            at = leg->Nach;
        // Any airport of the day outside Europe makes the day non-European.
        if (IsAussereuropa(leg->Von))
            europa = false;
        // A standby-airport leg counts for the start and for Europe, but leaves the end, the
        // arrival and the deadhead times as they were.
        if (leg->StandbyAirport)
            continue;
        // Back at base with two hours or more on the ground: a new part begins.
        if (stundenFirma && at == home && leg->Von == home && le != 0
            && DurationToMSecs(leg->Plan()->LTStart() - le) >= 2 * kStunde) {
            // At this point, at still holds the previous leg's arrival. Example: landed at base at
            // 10:00, next departure at 12:30: the morning part is paid now, and used carries its
            // hours into the new part.
            result += AbschnittSpesen(von, at, europa, tag, ps, le, dhFirst, dhLater, used, alternativ);
            ps = LegBeginnAmTag(*leg, tag);
            dhFirst = 0;
            dhLater = 0;
            von = leg->Von;
            // Europe is judged afresh for the new part from its departure; its arrival is checked
            // below.
            europa = !IsAussereuropa(leg->Von);
            ersterLeg = leg;
        }
        le = LegEndeAmTag(*leg, tag);
        at = leg->Nach;
        if (IsAussereuropa(leg->Nach))
            europa = false;
        if (stundenFirma && leg->DH) {
            // Deadhead time on the part's first leg delays its start; on later legs it advances
            // its end (see AbschnittSpesen).
            if (leg == ersterLeg)
                dhFirst += LegDauerAmTag(*leg, tag);
            else
                dhLater += LegDauerAmTag(*leg, tag);
        }
    }
    if (ps == -1) {
        // No leg on the day: a day at the place where the next leg leaves.
        von = halt->Von;
        at = halt->Von;
        if (IsAussereuropa(halt->Von))
            europa = false;
    }
    // A simulator duty of Lufthansa and Lufthansa Italia pays only the parts
    // that ended back at base.
    if (!((IsLufthansa() || IsLHI()) && umlauf.Typ != etEinsatz))
        result += AbschnittSpesen(von, at, europa, tag, ps, le, dhFirst, dhLater, used, alternativ);
    // However many parts there are, a day never pays more than the full day rate for its Europe
    // status.
    return std::min(result, Tagessatz(europa, alternativ, tag));
}

double SpesenTagCLH(const TSpesenUmlauf& umlauf, double& laenge, QString& code, QString& ort, double vorher,
                    double nachher, TDateTime tag)
{
    const TProfilAmDatum profil(umlauf.ProfilDatum);
    // The out-values are emptied first, so a result of 0 leaves them empty.
    laenge = 0;
    code.clear();
    ort.clear();
    tag = DateOf(tag);

    // A rotation without legs has no absence.
    const TBaseSchicht* erste = umlauf.Schichten.isEmpty() ? nullptr : umlauf.Schichten.first();
    const TBaseSchicht* letzte = umlauf.Schichten.isEmpty() ? nullptr : umlauf.Schichten.last();
    if (!erste || !letzte || !erste->FirstFlug() || !letzte->LastFlug())
        return 0;
    const TFlugbuchitem* ersterLeg = erste->FirstFlug();
    const TFlugbuchitem* letzterLeg = letzte->LastFlug();

    // The absence runs from the first planned start minus vorher to the last current end plus
    // nachher.
    TDateTime start = ersterLeg->Plan()->LTStart() - vorher;
    TDateTime ende = letzterLeg->Aktuell()->LTEnde() + nachher;
    // Under IsCityLine the end is the planned landing, unless the actual landing is more than 30
    // minutes later.
    if (IsCityLine()) {
        ende = letzterLeg->Plan()->LTEnde();
        if (DurationToMSecs(letzterLeg->Ist()->LTEnde() - ende) > 30 * 60000)
            ende = letzterLeg->Ist()->LTEnde();
    }
    // A day outside the absence, or an absence of 8 hours or less, pays nothing.
    if (Vor(tag, DateOf(start)) || Vor(DateOf(ende), tag) || DurationToMSecs(ende - start) <= 8 * kStunde)
        return 0;
    const bool firstOrLastDay = Gleich(tag, DateOf(start)) || Gleich(tag, DateOf(ende));

    if (umlauf.Schichten.size() == 1) {
        ort = OrtDesTages(*erste, tag);
        laenge = ende - start;
        // The whole per-diem belongs to the date on which most of the absence lies.
        const TDateTime mitternacht = DateOf(ende);
        // Example: out at 20:00 and back at 06:00 the next day gives 4 hours before midnight and 6
        // after, so the second date gets the allowance. A tie also goes to the end date.
        const TDateTime datum = DurationToMSecs(mitternacht - start) > DurationToMSecs(ende - mitternacht)
                                    ? DateOf(start)
                                    : DateOf(ende);
        return Gleich(tag, datum) ? TagesPauschale(ort, code, false, laenge, datum) : 0;
    }

    // With several duty days, the length is only the part of the absence that falls on this day.
    if (Vor(DateOf(start), tag))
        start = tag;
    if (Vor(tag, DateOf(ende)))
        ende = tag + 1;
    // A day without its own duty day takes the previous day's, as after an overnight leg; with
    // neither, the day pays 0.
    const TBaseSchicht* schicht = FindSchicht(umlauf.Schichten, tag);
    if (!schicht)
        schicht = FindSchicht(umlauf.Schichten, tag - 1);
    if (!schicht)
        return 0;
    ort = OrtDesTages(*schicht, tag);
    laenge = ende - start;
    // Only the first and last day of the absence get the 8-hour rate for under 8 hours.
    return TagesPauschale(ort, code, firstOrLastDay, laenge, tag);
}

// ---- a stored or rebuilt rotation ------------------------------------------------

TSpesenUmlauf SpesenDaten(const TBaseUmlObj& umlauf)
{
    TSpesenUmlauf daten;
    daten.Typ = umlauf.Typ;
    // The result holds pointers into the rotation, not copies, so the rotation must outlive it.
    const TSchichtList* schichten = umlauf.SchichtList();
    for (int i = 0; i < schichten->Count(); ++i)
        daten.Schichten << umlauf.GetSchicht(i);
    const TFlugList* legs = umlauf.FlugList();
    for (int i = 0; i < legs->Count(); ++i)
        daten.Legs << legs->GetFlug(i);
    // The rotation's own start decides whose rates apply, not the profile the
    // caller happens to have selected (after a rebuild: today's).
    daten.ProfilDatum = umlauf.Datum()->UTCStartdatum();
    if (daten.ProfilDatum <= 0 && !daten.Legs.isEmpty())
        daten.ProfilDatum = daten.Legs.first()->Plan()->UTCStartdatum();
    return daten;
}

double SpesenUmlauf(const TBaseUmlObj& umlauf, bool alternativ, TDateTime tag)
{
    // Prices one day of a stored rotation with the rates of its own start.
    return SpesenTag(SpesenDaten(umlauf), alternativ, tag);
}

double SpesenUmlaufCLH(const TBaseUmlObj& umlauf, double& laenge, QString& code, QString& ort, double vorher,
                       double nachher, TDateTime tag)
{
    return SpesenTagCLH(SpesenDaten(umlauf), laenge, code, ort, vorher, nachher, tag);
}
