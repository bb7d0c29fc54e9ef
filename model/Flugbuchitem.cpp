/*
 * Implements TFlugbuchitem, a logbook leg built on TFlug. It covers the remark text, which holds
 * tagged segments such as Delay(...), BS(...) and Hotel(...) ahead of the free text, plus block,
 * briefing and post-duty times. It also computes the leg's share of a calendar month, corrects its
 * dates against the leg before it, and derives its credit values. Times are day fractions compared
 * at whole milliseconds through Ms, and estimates fall back from the actual times (Ist) to the
 * plan (Plan). BLZ and BLZ68 feed ToBZW and ToLZW, which pick a credit rule by Typ and the
 * profile's company settings.
 */
#include "model/Flugbuchitem.h"

#include "core/Airport.h"
#include "core/Datacom.h"
#include "core/EinsatzTyp.h"
#include "core/GanzerTag.h"
#include "core/Hilfsfunktionen.h"
#include "core/Profil.h"
#include "core/QuarnException.h"
#include "model/Blz68.h"

#include <QLoggingCategory>

#include <algorithm>
#include <atomic>
#include <cstdlib>

Q_LOGGING_CATEGORY(lcFlugbuch, "quarn.flugbuch")

namespace {

// Names of the remark segments. Each is written as name, '(', value, ')' and BemerkungTrenner, as
// TagSegment builds it.
const QString kDelay = QStringLiteral("Delay");
const QString kBS = QStringLiteral("BS");
const QString kHotel = QStringLiteral("Hotel");
const QString kCheckIn = QStringLiteral("CheckIn");
const QString kCheckOut = QStringLiteral("CheckOut");
const QString kCrewlink = QStringLiteral("Crewlink");

QString Tag(const QString& name)
{
    // The text a segment is searched by: Tag(kHotel) is "Hotel(".
    return name + QLatin1Char('(');
}

// Value of the first segment of the tag; the remark itself stays.
QString SegmentValue(const QString& bemerkung, const QString& name)
{
    // CutTag takes the segment out of the string it is given, so a copy is passed.
    QString copy = bemerkung;
    return CutTag(copy, Tag(name));
}

void DropLeadingTrenner(QString& s)
{
    // Counts the separators at the front that are left after segments were cut out, then removes
    // them in one step.
    qsizetype n = 0;
    while (n < s.size() && s.at(n) == BemerkungTrenner)
        ++n;
    s.remove(0, n);
}

// Whole milliseconds: the program's resolution for comparing times and spans.
qint64 Ms(TDateTime v)
{
    return DurationToMSecs(v);
}

// A span cut to whole milliseconds, so that 08:10 to 09:50 is exactly 1:40.
double Spanne(TDateTime ende, TDateTime start)
{
    // 08:10 and 09:50 as day fractions differ by a value that is not exact in binary. Cut to
    // 6,000,000 ms, the result is exactly 6000000 / MSecsPerDay.
    return static_cast<double>(Ms(ende - start)) / DateTimeConst::MSecsPerDay;
}

double Minuten(int minutes)
{
    // Minutes as a day fraction, as the time fields hold them: 30 gives 30/1440.
    return minutes / DateTimeConst::MinsPerDay;
}

qint64 MinutenMs(int minutes)
{
    return qint64(minutes) * 60000;
}

// A simulator session is booked as 4:00 when it ran within 5 minutes of it.
double VierStundenRegel(double d)
{
    // Deviation from 4:00 at ms resolution. 3:57 is 180000 ms off and becomes 4:00; 3:55 is
    // exactly 300000 ms off and stays, because the test is strict.
    const qint64 abweichung = Ms(d) - MinutenMs(240);
    if (std::abs(abweichung) < MinutenMs(5))
        return Minuten(240);
    return d;
}

bool IsIn(const QString& s, std::initializer_list<const char*> list)
{
    // Exact, case-sensitive comparison with each entry.
    for (const char* e : list) {
        if (s == QLatin1String(e))
            return true;
    }
    return false;
}

// First day of the month aM and of the month after it, in the year of the
// reference date; month 1 of a December reference is the January after it.
bool MonatsGrenzen(int aM, TDateTime bezug, TDateTime& m0, TDateTime& m1)
{
    // A month outside 1..12 gives false, and the callers then return 0.
    if (aM < 1 || aM > 12)
        return false;
    // The legs of a rotation ask for the same day and month one after the
    // other: the last answer is kept.
    struct TLetzte {
        double Tag = -1e300;
        int Monat = 0;
        TDateTime M0 = 0, M1 = 0;
    };
    // thread_local, so legs evaluated on different threads neither share nor race on the cache.
    thread_local TLetzte letzte;
    const double tag = DateOf(bezug);   // the day the date functions below see
    // The result depends only on the year and month of the reference. Any time on the same day
    // therefore hits the cache.
    if (tag == letzte.Tag && aM == letzte.Monat) {
        m0 = letzte.M0;
        m1 = letzte.M1;
        return true;
    }
    int jahr = YearOf(bezug);
    // A reference in December of year Y with aM 1 gives 1 January to 1 February of Y+1. With aM 12
    // it gives 1 December of Y to 1 January of Y+1.
    if (MonthOf(bezug) == 12 && aM == 1)
        ++jahr;
    m0 = EncodeDate(jahr, aM, 1);
    m1 = aM == 12 ? EncodeDate(jahr + 1, 1, 1) : EncodeDate(jahr, aM + 1, 1);
    letzte = {tag, aM, m0, m1};
    return true;
}

bool KeineZeile(const TFlugbuchitem* f)
{
    // A null leg, a standby at the airport and a layover have no duty row of their own, so the
    // briefing and post-duty functions give them 0.
    return !f || f->StandbyAirport || f->Layover;
}

}   // namespace

// ---------------------------------------------------------------- construction

// Crew list and booking are QObject children as well (they move with the
// leg), but the leg frees them itself.
namespace {

// A part made on first use belongs to the leg's thread, whichever thread asks.
template <class T>
std::unique_ptr<T> Teil(const TFlugbuchitem* leg)
{
    auto teil = std::make_unique<T>();
    // moveToThread comes before setParent, because a QObject can only take a parent that lives in
    // its own thread. The const_cast lets the const getters create the part.
    teil->moveToThread(leg->thread());
    teil->setParent(const_cast<TFlugbuchitem*>(leg));
    return teil;
}

}   // namespace

TFlugbuchitem::TFlugbuchitem(QObject* parent)
    : TFlug(parent)
{
}

TCrewList* TFlugbuchitem::CrewListe() const
{
    // Made on the first call, so a leg that never asks has no crew list.
    if (!FCrewListe)
        FCrewListe = Teil<TCrewList>(this);
    return FCrewListe.get();
}

TBuchung* TFlugbuchitem::BuchungObjekt() const
{
    if (!FBuchung)
        FBuchung = Teil<TBuchung>(this);
    return FBuchung.get();
}

TFlugbuchitem::~TFlugbuchitem() = default;

void TFlugbuchitem::Assign(const QObject* Source)
{
    TFlug::Assign(Source);
    const auto* s = qobject_cast<const TFlugbuchitem*>(Source);
    if (!s || s == this)
        return;
    umlnr = s->umlnr;
    Muster = s->Muster;
    KZ = s->KZ;
    Gelandet = s->Gelandet;
    LVO = s->LVO;
    Typ = s->Typ;
    PIC = s->PIC;
    AC = s->AC;
    Spesen = s->Spesen;
    Bemerkung = s->Bemerkung;
    Schaetzen = s->Schaetzen;
    // The list is copied only when this leg already has one or the source list has entries, so
    // assigning from a leg without crew creates nothing. Existing entries are cleared first.
    if (FCrewListe || (s->FCrewListe && s->FCrewListe->Count() > 0)) {
        CrewListe()->Clear();
        CrewListe()->Assign(s->CrewListe());
    }
    // The booking is treated the same way, but it is copied as soon as the source has a booking
    // object at all, even an empty one.
    if (FBuchung || s->FBuchung)
        BuchungObjekt()->Assign(s->BuchungObjekt());
}

void TFlugbuchitem::SetCrewListe(std::unique_ptr<TCrewList> value)
{
    // A null value gives an empty list, so FCrewListe is never null after this call. Either way
    // the list becomes a child of the leg.
    FCrewListe = value ? std::move(value) : std::make_unique<TCrewList>();
    FCrewListe->setParent(this);
}

// ---------------------------------------------------------------- remark segments

QString TFlugbuchitem::Delay() const
{
    return SegmentValue(Bemerkung, kDelay);
}

void TFlugbuchitem::SetDelay(const QString& value)
{
    Bemerkung = ReplaceTag(Bemerkung, Tag(kDelay), value);
}

QString TFlugbuchitem::Hotel() const
{
    QString s = SegmentValue(Bemerkung, kHotel);
    // For display, a line break goes before the TelMarker text (shown as "Tel."), before "Fax" and
    // before "E-M".
    s.replace(TelMarker, QStringLiteral("<br>Tel."));
    s.replace(QStringLiteral("Fax"), QStringLiteral("<br>Fax"));
    s.replace(QStringLiteral("E-M"), QStringLiteral("<br>E-M"));
    return s;
}

void TFlugbuchitem::SetHotel(const QString& value)
{
    QString v = value;
    // The segment itself is closed by ')', so round brackets in the value are stored as square
    // ones: "Hotel (Centre)" is stored as "Hotel [Centre]".
    v.replace(QLatin1Char('('), QLatin1Char('['));
    v.replace(QLatin1Char(')'), QLatin1Char(']'));
    Bemerkung = ReplaceTag(Bemerkung, Tag(kHotel), v);
}

QString TFlugbuchitem::CheckIn() const
{
    return SegmentValue(Bemerkung, kCheckIn);
}

void TFlugbuchitem::SetCheckIn(const QString& value)
{
    Bemerkung = ReplaceTag(Bemerkung, Tag(kCheckIn), value);
}

QString TFlugbuchitem::CheckOut() const
{
    return SegmentValue(Bemerkung, kCheckOut);
}

void TFlugbuchitem::SetCheckOut(const QString& value)
{
    Bemerkung = ReplaceTag(Bemerkung, Tag(kCheckOut), value);
}

QString TFlugbuchitem::Crewlink() const
{
    return SegmentValue(Bemerkung, kCrewlink);
}

void TFlugbuchitem::SetCrewlink(const QString& value)
{
    Bemerkung = ReplaceTag(Bemerkung, Tag(kCrewlink), value);
}

QString TFlugbuchitem::OnlyBemerkung() const
{
    QString s = Bemerkung;
    // The first segment of each known name is cut out, wherever it stands; what remains is the
    // free text.
    for (const QString* name : {&kDelay, &kBS, &kHotel, &kCheckIn, &kCheckOut, &kCrewlink})
        CutTag(s, Tag(*name));
    DropLeadingTrenner(s);
    return s;
}

void TFlugbuchitem::SetOnlyBemerkung(const QString& value)
{
    // The segments are cut from a copy and written back in a fixed order: Delay, BS, Hotel,
    // CheckIn, CheckOut, Crewlink, then the new text. TagSegment drops the empty ones. For
    // example, a remark with Hotel(X) and text "a", set to "b", becomes Hotel(X), the separator,
    // then "b".
    QString alt = Bemerkung;
    const QString delay = CutTag(alt, Tag(kDelay));
    const QString bs = CutTag(alt, Tag(kBS));
    const QString hotel = CutTag(alt, Tag(kHotel));
    const QString checkIn = CutTag(alt, Tag(kCheckIn));
    const QString checkOut = CutTag(alt, Tag(kCheckOut));
    const QString crewlink = CutTag(alt, Tag(kCrewlink));
    QString s = TagSegment(delay, kDelay) + TagSegment(bs, kBS) + TagSegment(hotel, kHotel)
                + TagSegment(checkIn, kCheckIn) + TagSegment(checkOut, kCheckOut)
                + TagSegment(crewlink, kCrewlink) + value;
    // Needed when no segment is kept and the new text itself begins with separators.
    DropLeadingTrenner(s);
    Bemerkung = s;
}

void TFlugbuchitem::UebernimmGetipptes(const TFlugbuchitem& aGespeichert)
{
    // The raw booking text as stored: the seats of an older form stay as they were.
    const QString buchung = SegmentValue(aGespeichert.Bemerkung, kBS);
    const QString freitext = aGespeichert.OnlyBemerkung();
    // The stored leg holds nothing typed, so this leg's remark stays exactly as it is.
    if (buchung.isEmpty() && freitext.isEmpty())
        return;
    // The stored booking segment replaces this leg's only when there is one. Otherwise the leg
    // keeps its own.
    if (!buchung.isEmpty())
        Bemerkung = ReplaceTag(Bemerkung, Tag(kBS), buchung);
    // Written anew, so that every segment is followed by its separator.
    SetOnlyBemerkung(freitext.isEmpty() ? OnlyBemerkung() : freitext);
}

TBuchung* TFlugbuchitem::Buchung() const
{
    // Each call reloads the object from the current BS segment, so it always reflects the remark
    // as it is now.
    BuchungObjekt()->SetRawData(SegmentValue(Bemerkung, kBS));
    return FBuchung.get();
}

void TFlugbuchitem::SetBuchung(const QString& value)
{
    BuchungObjekt()->SetRawData(value);
    // The segment is written from RawData, the text as the booking object keeps it after
    // SetRawData, not from value directly.
    Bemerkung = ReplaceTag(Bemerkung, Tag(kBS), FBuchung->RawData());
}

QString TFlugbuchitem::FormatBuchung() const
{
    return Buchung()->Format();
}

QString TFlugbuchitem::FormatDelay() const
{
    TDatacom* datacom = TDatacom::Instance();
    QString v = Delay();
    QString result;
    // Delay holds entries split by BemerkungTrenner. SplitToken takes the part before the first
    // '/' as the code and leaves the rest, so an entry "C/15" gives "15 min. " followed by the
    // text found for C. Entries whose text is empty are skipped, and lines are joined with '\r'.
    do {
        QString eintrag = SplitToken(v, BemerkungTrenner);
        const QString code = SplitToken(eintrag, QLatin1Char('/'));
        const QString text = datacom ? datacom->Finddelay(code) : code;
        if (!text.isEmpty()) {
            if (!result.isEmpty())
                result += QLatin1Char('\r');
            result += eintrag + QStringLiteral(" min. ") + text;
        }
    } while (!v.isEmpty());
    return result;
}

// ---------------------------------------------------------------- times

double TFlugbuchitem::Flugzeit() const
{
    if (Layover || StandbyAirport)
        return 0;
    // Only flight, training and simulator rows have block time, taken from the actual UTC times.
    // The simulator span also goes through the four-hour rule.
    switch (Typ) {
    case etEinsatz:
    case etAusbildung:
        return Spanne(Ist()->UTCEnde(), Ist()->UTCStart());
    case etSimulator:
        return VierStundenRegel(Spanne(Ist()->UTCEnde(), Ist()->UTCStart()));
    default:
        return 0;
    }
}

double TFlugbuchitem::FlugzeitGeschaetzt() const
{
    if (Layover || StandbyAirport || (Typ != etEinsatz && Typ != etAusbildung && Typ != etSimulator))
        return 0;
    double d = Spanne(Ist()->UTCEnde(), Ist()->UTCStart());
    // With no actual span at ms resolution, the planned span stands in. A deadhead flight or
    // training leg is then estimated as 0, but a simulator session is not.
    if (Ms(d) == 0)
        d = Spanne(Plan()->UTCEnde(), Plan()->UTCStart());
    if (Typ == etSimulator)
        return VierStundenRegel(d);
    return DH ? 0 : d;
}

double TFlugbuchitem::FlugzeitPlanned() const
{
    return Spanne(Plan()->UTCEnde(), Plan()->UTCStart());
}

TDateTime TFlugbuchitem::MTVStart() const
{
    return Plan()->UTCStart();
}

TDateTime TFlugbuchitem::LBAStart() const
{
    return Plan()->UTCStart();
}

TDateTime TFlugbuchitem::MTVEnde() const
{
    // The later of the actual and planned end: planned 14:00 with actual 14:20 gives 14:20. An
    // unset actual end gives the planned one.
    return Ms(Ist()->UTCEnde()) > Ms(Plan()->UTCEnde()) ? Ist()->UTCEnde() : Plan()->UTCEnde();
}

TDateTime TFlugbuchitem::LBAEnde() const
{
    return MTVEnde();
}

double TFlugbuchitem::Briefingzeit() const
{
    // The company tests are tried in this order and the first that holds picks the rule. When none
    // holds, the briefing is 30 minutes.
    if (IsCargo())
        return BriefingCargo(this);
    if (IsLufthansa())
        return BriefingLH(this);
    if (IsCondor())
        return BriefingCondor(this);
    if (IsCityLine())
        return BriefingCityLine(this);
    return Minuten(30);
}

double TFlugbuchitem::Nacharbeitszeit() const
{
    if (KeineZeile(this))
        return 0;
    int m = 0;
    // The first company test gives 30 minutes, or 60 for the cabin on a long-haul leg that starts
    // away from home base. The later IsLHI test sets 15 and overrides whatever came before.
    if (IsLufthansa()) {
        m = 30;
        if (IsLHKabine() && isLangstrecke() && Von != AktHomebase())
            m += 30;
    }
    if (IsLHI())
        m = 15;
    return Minuten(m);
}

// ---------------------------------------------------------------- tests

QString TFlugbuchitem::FormatCaption() const
{
    // For types that may carry their own code: the flight number when it is set, otherwise the
    // fixed word.
    auto oder = [this](const char* ersatz) {
        return FlugNr().isEmpty() ? QString::fromUtf8(ersatz) : FlugNr();
    };
    switch (Typ) {
    case etEinsatz:
        return Layover ? QStringLiteral("Layover") : FlugNr();
    case etUrlaub:
        return QStringLiteral("Urlaub");
    case etOff:
        return QStringLiteral("OFF");
    case etTeilzeit:
        return oder("Teilzeit");
    case etMedical:
        return QStringLiteral("MED");
    case etKrank:
        return QStringLiteral("Krank");
    case etUnbezUrlaub:
        return oder("Unbez. Urlaub");
    case etSonderurlaub:
        return oder("sond.Urlaub");
    case etOrtstag:
        return QStringLiteral("frei");
    default:
        return FlugNr();
    }
}

bool TFlugbuchitem::isGanzerTag() const
{
    // From local 00:00 to 23:59 of its day, which is 23 or 25 hours long on
    // the days of the clock change.
    return IsFreierTagLT(Typ, Plan()->UTCStart(), Plan()->UTCEnde());
}

bool TFlugbuchitem::isLangstrecke() const
{
    // Without a type code, the profile's long-haul setting decides, or for the cabin any leg with
    // an end outside Europe. With a type code, its first three or two characters are matched, so
    // "744" matches "74".
    if (Muster.isEmpty()) {
        if (AktLangstrecke())
            return true;
        return IsLHKabine() && (!TAirport::isEuropa(Von) || !TAirport::isEuropa(Nach));
    }
    return IsIn(Muster.left(3), {"A33", "A34", "A35", "A38", "B74", "B77", "MD1"})
           || IsIn(Muster.left(2), {"11", "33", "34", "35", "38", "74", "77"});
}

bool TFlugbuchitem::isManuellBearbeitet() const
{
    // Follows the same cases as IsManuelleZeile in FlugbuchZeilen, applied to the loaded leg:
    // actual start or end times, landings or a registration mark it as edited.
    switch (Typ) {
    case etEinsatz:
    case etSimulator:
    case etDienstlich:
    case etAusbildung:
        return Ms(Ist()->UTCStartzeit()) != 0 || Ms(Ist()->UTCEndzeit()) != 0 || Gelandet > 0 || !KZ.isEmpty();
    case etSonstiges:
        return true;
    default:
        return false;
    }
}

bool TFlugbuchitem::isSchnellstrecke() const
{
    if (!isLangstrecke())
        return false;
    // Duty span is MTVEnde minus the planned start, plus briefing and post-duty time. It must
    // exceed 11:50 and the column-1 limit for the departure time. A 12:30 duty departing at 10:00
    // meets the day-row limit of 14:00, so it is not fast.
    const qint64 d = Ms(MTVEnde() - MTVStart() + Briefingzeit() + Nacharbeitszeit());
    return d > MinutenMs(11 * 60 + 50) && d > Ms(MaxFDZSchnellstrecke(1, LTDep()));
}

bool TFlugbuchitem::isVorschnellStrecke() const
{
    return false;
}

// ---------------------------------------------------------------- months

int TFlugbuchitem::LandungofMonth(int aM) const
{
    TDateTime m0 = 0, m1 = 0;
    if (!MonatsGrenzen(aM, Plan()->UTCStartdatum(), m0, m1))
        return 0;
    // Landings count in the month in which the leg ends. That is the actual end when an actual
    // start date is set, else the planned end; the month bounds come from the planned start date.
    const TDateTime ende = Ist()->UTCStartdatum() != 0 ? Ist()->UTCEnde() : Plan()->UTCEnde();
    return Ms(ende) >= Ms(m0) && Ms(ende) < Ms(m1) ? Gelandet : 0;
}

double TFlugbuchitem::ZeitOfMonth(int aM, double aZeit) const
{
    return aZeit * MonatsAnteil(aM);
}

double TFlugbuchitem::MonatsAnteil(int aM) const
{
    // Start, end and local start come from Aktuell(), and the month bounds from the year of that
    // start.
    const TBasetimeObject* a = Aktuell();
    const TDateTime s = a->UTCStart();
    const TDateTime e = a->UTCEnde();
    TDateTime m0 = 0, m1 = 0;
    if (!MonatsGrenzen(aM, s, m0, m1))
        return 0;
    // A leg wholly outside [m0, m1] has a share of 0.
    if (Ms(m0) > Ms(e) || Ms(m1) < Ms(s))
        return 0;

    if (IsFreierTagLT(Typ, s, e)) {
        // The day belongs to the month of its local start; its UTC start may
        // still lie in the month before.
        const qint64 lokal = Ms(a->LTStart());
        return Ms(m0) <= lokal && lokal < Ms(m1) ? 1 : 0;
    }

    // Share of the span inside the month. For a leg from 23:00 on the last day to 03:00 on the 1st
    // (UTC), the later month gets r = 3h/4h = 0.75 and the earlier month 1h/4h = 0.25. A leg
    // inside the month keeps r = 1.
    const qint64 dauer = Ms(e - s);
    auto anteil = [dauer](TDateTime teil) {
        if (dauer == 0)
            return 0.0;
        return std::clamp(static_cast<double>(Ms(teil)) / static_cast<double>(dauer), 0.0, 1.0);
    };
    double r = 1;
    if (Ms(s) < Ms(m0) && Ms(m0) <= Ms(e))
        r = anteil(e - m0);
    if (Ms(m1) < Ms(e) && Ms(m1) >= Ms(s))
        r = anteil(m1 - s);
    return r;
}

// ---------------------------------------------------------------- registration, duty day

QString TFlugbuchitem::FindMuster()
{
    // Other types return empty without touching Muster.
    if (Typ != etEinsatz && Typ != etSimulator && Typ != etAusbildung && !Layover && !StandbyAirport)
        return {};
    // Sets the profile date to the leg's planned start date before the registration is completed
    // from the profile's settings.
    SetProfilDatum(Plan()->UTCStartdatum());
    QString result;
    // The registration is completed on a copy, so KZ stays as typed. With no registration or no
    // datacom, Muster is cleared.
    QString k = KZ;
    if (!k.isEmpty()) {
        FormatKennzeichen(k);
        if (TDatacom* datacom = TDatacom::Instance())
            result = datacom->FindMuster(k, Aktuell()->LTStartdatum());
    }
    Muster = result;
    return result;
}

double TFlugbuchitem::GetEntfernung(double& nm) const
{
    return TAirport::GetAirport(Von)->Entfernung(*TAirport::GetAirport(Nach), nm);
}

bool TFlugbuchitem::IsSameSchicht(const TFlugbuchitem* P) const
{
    if (!P || P->Layover || Layover)
        return false;
    if (!TypenVertraeglich(Typ, P->Typ))
        return false;
    // The same duty when the types go together and the gap from P's end to this leg's start is at
    // most 8 whole hours either way.
    return std::abs(StundenZwischen(P, this)) <= 8;
}

void TFlugbuchitem::KorrigiereDatum(const TFlugbuchitem* P)
{
    TBasetimeObject* plan = Plan();
    TBasetimeObject* ist = Ist();

    // Free days and layovers span the whole local day of SchichtDatum, which is taken from the
    // planned start date while it is still 0. The actual dates follow the plan and any nightstop
    // is cleared.
    if (IsFreiTyp(Typ) || Layover) {
        if (SchichtDatum == 0)
            SchichtDatum = plan->UTCStartdatum();
        plan->SetGanzerTag(SchichtDatum);
        ist->SetUTCStartdatum(plan->UTCStartdatum());
        ist->SetUTCEnddatum(plan->UTCEnddatum());
        Nightstop.clear();
        return;
    }

    // Day-less actual times took the planned day; a difference of more than
    // half a day means they belong to the day before or after. The setters
    // keep the end after the start.
    if (ist->UTCStartdatum() > 0) {
        const int h = HoursBetween(ist->UTCStart(), plan->UTCStart());
        if (h > 12) {
            // TDateTime counts days, so adding or subtracting 1 moves a time by one day.
            ist->SetUTCStart(ist->UTCStart() + 1);
            const int h2 = HoursBetween(ist->UTCEnde(), plan->UTCEnde());
            if (h2 > 12 || Ms(ist->UTCEnde()) < Ms(ist->UTCStart()))
                ist->SetUTCEnde(ist->UTCEnde() + 1);
        } else if (h < -12) {
            ist->SetUTCStart(ist->UTCStart() - 1);
            const int h2 = HoursBetween(ist->UTCEnde(), plan->UTCEnde());
            if (h2 < 12 || Ms(ist->UTCEnde()) < Ms(ist->UTCStart()))
                ist->SetUTCEnde(ist->UTCEnde() - 1);
        }
    }

    if (!P || Layover)
        return;

    // When P starts later than this leg, this leg belongs to the next day. The plan moves one day
    // on, and so do the actual times when they have a date.
    if (Ms(P->Aktuell()->UTCStart()) > Ms(Aktuell()->UTCStart())) {
        plan->SetUTCStart(plan->UTCStart() + 1);
        plan->SetUTCEnde(plan->UTCEnde() + 1);
        if (ist->UTCStartdatum() > 0) {
            ist->SetUTCStart(ist->UTCStart() + 1);
            ist->SetUTCEnde(ist->UTCEnde() + 1);
        }
    }

    // A leg that starts on the same local day as P continues its leg numbering.
    if (Ms(plan->LTStartdatum()) == Ms(P->Plan()->LTStartdatum()))
        Leg = P->Leg + 1;

    // In the same duty the leg takes P's duty date and the next leg number. Otherwise a leg still
    // carrying P's duty date gets a duty date of its own, its local start day.
    if (IsSameSchicht(P)) {
        SchichtDatum = P->SchichtDatum;
        Leg = P->Leg + 1;
    } else if (Ms(SchichtDatum) == Ms(P->SchichtDatum)) {
        SchichtDatum = plan->LTStartdatum();
    }
}

// ---------------------------------------------------------------- unit functions

QString Bemerkungsteile(const QString& bemerkung)
{
    QStringList teile;
    // Splits at every separator and drops empty and blank parts, so "x", separator, " ",
    // separator, "y" gives "x; y".
    for (const QString& teil : bemerkung.split(BemerkungTrenner)) {
        const QString t = teil.trimmed();
        if (!t.isEmpty())
            teile << t;
    }
    return teile.join(QStringLiteral("; "));
}

QString TagSegment(const QString& value, const QString& name)
{
    // An empty value gives no segment at all, which is how SetOnlyBemerkung drops unused segments.
    if (value.isEmpty())
        return {};
    return name + QLatin1Char('(') + value + QLatin1Char(')') + BemerkungTrenner;
}

int StundenZwischen(const TFlugbuchitem* P, const TFlugbuchitem* L)
{
    if (!P || !L)
        return 0;
    return HoursBetween(L->Aktuell()->UTCStart(), P->Aktuell()->UTCEnde());
}

QString KennzeichenPrefix(const QString& K)
{
    const QString& muster = AktMuster();
    // The tests run in order and each match overwrites the prefix found before it. When nothing
    // matches, the prefix stays empty.
    QString p;
    if (muster.startsWith(QLatin1String("B7")))
        p = QStringLiteral("D-AB");
    if (muster.startsWith(QLatin1String("A3")))
        p = !K.isEmpty() && K.startsWith(QLatin1Char('E')) ? QStringLiteral("D-AN") : QStringLiteral("D-AI");
    if (muster.startsWith(QLatin1String("MD")))
        p = QStringLiteral("D-AL");
    if (IsGermanwings()) {
        if (K.startsWith(QLatin1Char('W')))
            p = QStringLiteral("D-AG");
        else if (K.startsWith(QLatin1Char('N')))
            p = QStringLiteral("D-AK");
    }
    if (IsCityLine()) {
        if (muster.startsWith(QLatin1Char('E')))
            p = QStringLiteral("D-AE");
        else if (muster.startsWith(QLatin1String("AR")))
            p = QStringLiteral("D-AV");
        else if (muster.startsWith(QLatin1String("CR")))
            p = QStringLiteral("D-AC");
    }
    if (IsDCS())
        p = QStringLiteral("D-C");
    return p;
}

void FormatKennzeichen(QString& K)
{
    const QString p = KennzeichenPrefix(K);
    // A short registration is padded in front with as much of the prefix as makes six characters.
    // With prefix "D-AI", "IBC" takes "D-A" and becomes "D-AIBC"; "AIBC" takes "D-".
    if (K.size() < 5)
        K = p.left(6 - K.size()) + K;
    // Only a registration written without its dash gets one: the prefix
    // "D-C" already brings it, and "D--CWA" is no registration.
    if (K.size() == 5 && !K.contains(QLatin1Char('-')))
        K.insert(1, QLatin1Char('-'));
}

double MaxFDZSchnellstrecke(int n, TDateTime t)
{
    // Columns n = 1..6; -1: no value, the fall-back applies.
    static const int kNacht[6] = {11 * 60 + 50, 11 * 60, 10 * 60 + 15, 9 * 60 + 30, -1, -1};
    static const int kFrueh[6] = {13 * 60 + 50, 13 * 60, 12 * 60 + 15, 11 * 60 + 30, 10 * 60, -1};
    static const int kTag[6] = {14 * 60, 13 * 60 + 30, 13 * 60 + 15, 12 * 60 + 30, 11 * 60, 9 * 60};
    static const int kNachmittag[6] = {13 * 60 + 50, 13 * 60, 12 * 60 + 15, 11 * 60 + 30, 10 * 60, 8 * 60};
    static const int kAbend[6] = {12 * 60 + 50, 12 * 60, 11 * 60 + 15, 10 * 60 + 30, 9 * 60, 7 * 60};
    constexpr int kFallback = 14 * 60;

    // Outside columns 1..6, the fall-back of 14:00 hours applies.
    if (n < 1 || n > 6)
        return Minuten(kFallback);
    const qint64 tm = Ms(TimeOf(t));
    auto h = [](int stunde) { return MinutenMs(stunde * 60); };
    const int* zeile = nullptr;
    // The time of day picks the row. The bounds are strict, so exactly 06:00, 07:00, 15:00, 18:00
    // and 23:00 find no row and use the fall-back.
    if (tm < h(6) || tm > h(23))
        zeile = kNacht;
    else if (tm > h(6) && tm < h(7))
        zeile = kFrueh;
    else if (tm > h(7) && tm < h(15))
        zeile = kTag;
    else if (tm > h(15) && tm < h(18))
        zeile = kNachmittag;
    else if (tm > h(18) && tm < h(23))
        zeile = kAbend;
    // Column n of the row, in minutes: n = 1 at 16:30 gives 13:50. n = 5 at 02:00 holds -1 and
    // gives 14:00.
    const int wert = zeile ? zeile[n - 1] : -1;
    return Minuten(wert < 0 ? kFallback : wert);
}

double BriefingLH(const TFlugbuchitem* aFlug)
{
    if (KeineZeile(aFlug))
        return 0;
    const QString& von = aFlug->Von;
    // Away from home base, the two listed stations give 100 minutes on long-haul or 70/75
    // otherwise, and any other station gives 60. From home base a deadhead gets 60.
    if (von != AktHomebase()) {
        if (IsIn(von, {"MUC", "FRA"})) {
            if (aFlug->isLangstrecke())
                return Minuten(100);
            return Minuten(IsLHKabine() ? 75 : 70);
        }
        return Minuten(60);
    }
    if (aFlug->DH)
        return Minuten(60);
    // From home base the base is 90 on long-haul, or 65 for the cabin and 60 otherwise. Ten is
    // added for the cabin or the listed stations, so a cabin long-haul leg gets 100.
    int m = aFlug->isLangstrecke() ? 90 : (IsLHKabine() ? 65 : 60);
    if (IsLHKabine() || IsIn(von, {"FRA", "MUC", "MXP"}))
        m += 10;
    return Minuten(m);
}

double BriefingCargo(const TFlugbuchitem* aFlug)
{
    if (KeineZeile(aFlug))
        return 0;
    // 90 minutes only for a working leg from FRA, otherwise 75.
    return Minuten(aFlug->Von == QLatin1String("FRA") && !aFlug->DH ? 90 : 75);
}

double BriefingCondor(const TFlugbuchitem* aFlug)
{
    if (KeineZeile(aFlug))
        return 0;
    return Minuten(aFlug->Von == QLatin1String("FRA") && !aFlug->DH ? 85 : 60);
}

double BriefingCityLine(const TFlugbuchitem* aFlug)
{
    if (KeineZeile(aFlug))
        return 0;
    // The deadhead test comes before the station lists, so a deadhead from FRA gets 45.
    if (aFlug->DH)
        return Minuten(45);
    if (IsIn(aFlug->Von, {"FRA", "MUC"}))
        return Minuten(80);
    if (IsIn(aFlug->Von, {"CGN", "DUS", "HAM", "TXL"}))
        return Minuten(70);
    return Minuten(60);
}

// ---------------------------------------------------------------- credit values

namespace {

bool IstBlockTyp(int typ)
{
    return typ == etEinsatz || typ == etSimulator || typ == etAusbildung;
}

// Companies whose code begins with "C" credit neither deadhead nor simulator duties.
bool KeinCreditFuerDHUndSim()
{
    return AktFirma().startsWith(QLatin1Char('C'));
}

bool Vor(TDateTime d, int jahr, int monat, int tag)
{
    return Ms(d) < Ms(EncodeDate(jahr, monat, tag));
}

bool BisEinschliesslich(TDateTime d, int jahr, int monat, int tag)
{
    return Ms(d) <= Ms(EncodeDate(jahr, monat, tag));
}

// Credits of the ground duties "MO..." and "L8/TK", by the day of the duty.
double MOCredit(TDateTime datum)
{
    if (Vor(datum, 2007, 7, 1))
        return 3.75;
    if (Vor(datum, 2010, 7, 1))
        return 3.55;
    // From the second cut-off day on, the credit is a twentieth of that day's MonatsSollStunden,
    // rounded by RoundKaufm.
    return RoundKaufm(MonatsSollStunden(datum) / 20);
}

bool IstMOCode(const QString& c)
{
    return c.startsWith(QLatin1String("MO")) || c == QLatin1String("L8/TK");
}

// A day of leave, part-time or special leave is credited as a 30th of the month.
double TagesCredit(const TFlugbuchitem* f)
{
    // With 70 target hours this is 70 / 30 = 2.333…, then rounded by RoundKaufm.
    return RoundKaufm(MonatsSollStunden(f->Plan()->UTCStartdatum()) / 30);
}

double Stunden(double x)
{
    // Day fraction to hours through the minute count of TimeToMin.
    return TimeToMin(x) / 60.0;
}

// Cut to 5 decimals with an allowance for binary noise: 2 x 1.15 stays 2.3.
double Credit(double a)
{
    return TruncDecimals(a, 5);
}

// A broken BLZ68 table is reported once, not on every leg that asks; a
// successful look-up arms the report again.
std::atomic<bool> gBlz68FehlerGemeldet{false};

double SucheBLZ68(const QString& von, const QString& nach, int gruppe, TDateTime datum)
{
    try {
        const double v = FindBLZ68(von, nach, gruppe, datum);
        gBlz68FehlerGemeldet.store(false, std::memory_order_relaxed);
        return v;
    } catch (const EQuarnException& e) {
        if (!gBlz68FehlerGemeldet.exchange(true, std::memory_order_relaxed))
            qCWarning(lcFlugbuch).noquote() << "BLZ68 nicht gefunden, Blockzeit verwendet:" << e.Message();
        // 0 stands for no table value, and BLZ68Mit then falls back to block time.
        return 0;
    }
}

}   // namespace

double TFlugbuchitem::BLZ() const
{
    if (!IstBlockTyp(Typ) || Layover || StandbyAirport)
        return 0;
    // Schaetzen chooses the estimate, which falls back to the plan, over the actual block time.
    // The result is in hours.
    return Stunden(Schaetzen ? FlugzeitGeschaetzt() : Flugzeit());
}

double TFlugbuchitem::BLZ68() const
{
    return BLZ68Mit(Schaetzen);
}

double TFlugbuchitem::BLZ68Mit(bool schaetzen) const
{
    // Unlike BLZ, an airport standby is looked up here; only a layover that is not a standby gives
    // 0.
    if (!IstBlockTyp(Typ) || (Layover && !StandbyAirport))
        return 0;
    // A deadhead leg without registration tells nothing about the fleet it sat in.
    const int gruppe = DH && KZ.isEmpty() ? -1 : GetMusterGruppe();
    const double v = SucheBLZ68(Von, Nach, gruppe, Plan()->UTCStartdatum());
    // No table value: the block time is used, estimated or actual as schaetzen says.
    if (v == 0)
        return schaetzen ? FlugzeitGeschaetzt() : Flugzeit();
    return v;
}

double TFlugbuchitem::BZW() const
{
    // BLZ is in hours, and / 24 turns it back into the day fraction that ToBZW expects.
    return ToBZW(BLZ() / 24);
}

double TFlugbuchitem::LZW() const
{
    return ToLZW(FlugzeitPlanned());
}

namespace {
// A flight is never credited below its actual block time less 10 minutes.
double Blz68MitZehnMinuten(const TFlugbuchitem& f, double blz68)
{
    if (f.Typ != etEinsatz)
        return blz68;
    // Block 2:00 against a table value of 1:45: block less ten minutes is 1:50, and that is
    // credited.
    const double block = f.Flugzeit() - Minuten(10);
    return Ms(block) > Ms(blz68) ? block : blz68;
}
}

double TFlugbuchitem::BZW68() const
{
    return BZW68Mit(Schaetzen);
}

double TFlugbuchitem::BZW68Mit(bool schaetzen) const
{
    return ToBZW(Blz68MitZehnMinuten(*this, BLZ68Mit(schaetzen)));
}

double TFlugbuchitem::LZW68() const
{
    return ToLZW(Blz68MitZehnMinuten(*this, BLZ68()));
}

double TFlugbuchitem::ToBZW(double x) const
{
    if (Layover || StandbyAirport)
        return 0;
    double a = 0;
    switch (Typ) {
    case etEinsatz:
        // Flights go through BZWKurve. For the cabin under the first company test, fast long-haul
        // legs get ×1.2 and short-haul legs the profile's short-haul factor.
        a = BZWKurve(AktLHCockpit(), x);
        if (IsLufthansa() && IsLHKabine()) {
            if (isLangstrecke()) {
                if (isSchnellstrecke() || isVorschnellStrecke())
                    a *= 1.2;
            } else {
                a *= AktKurzfaktor();
            }
        }
        // A deadhead gets half the credit, or nothing under the rule of KeinCreditFuerDHUndSim.
        if (DH)
            a = KeinCreditFuerDHUndSim() ? 0 : a / 2;
        break;
    case etUrlaub:
    case etTeilzeit:
    case etSonderurlaub:
        a = TagesCredit(this);
        break;
    case etSimulator:
        a = KeinCreditFuerDHUndSim() ? 0 : Stunden(x);
        break;
    case etDienstlich:
        a = DienstBZW(this);
        break;
    case etAusbildung:
        a = Stunden(x) * AktBZWFaktor();
        break;
    default:
        break;
    }
    return Credit(a);
}

double TFlugbuchitem::ToLZW(double x) const
{
    if (Layover || StandbyAirport)
        return 0;
    double a = 0;
    switch (Typ) {
    case etEinsatz:
        // Unlike ToBZW, a deadhead earns 0 and there is no cabin factor. Training falls to default
        // and earns 0.
        a = DH ? 0 : BZWKurve(AktLHCockpit(), x);
        break;
    case etUrlaub:
    case etTeilzeit:
    case etKrank:
    case etSonderurlaub:
        // Sick days earn the daily credit here as well, and under the IsCondor test none of these
        // days earn anything.
        a = IsCondor() ? 0 : TagesCredit(this);
        break;
    case etSimulator:
        a = KeinCreditFuerDHUndSim() ? 0 : Stunden(x);
        break;
    case etDienstlich:
        a = DienstLZW(this);
        break;
    default:
        break;
    }
    return Credit(a);
}

int TFlugbuchitem::GetMusterGruppe() const
{
    if (KZ.size() >= 3) {
        // Third-last and second-last letter: the same in "D-AIBC", "AIBC" and "IBC".
        const QChar x = KZ.at(KZ.size() - 3);
        const QChar y = KZ.at(KZ.size() - 2);
        auto yIn = [y](const char* letters) { return QString::fromLatin1(letters).contains(y); };
        // "D-AIBC" gives x 'I' and y 'B', so group 0. "D-ABIX" gives x 'B' and y 'I', so group 1.
        if (x == QLatin1Char('B'))
            return yIn("EIJWX") ? 1 : -1;
        if (x == QLatin1Char('I')) {
            if (yIn("BDLNPQRSUZ"))
                return 0;
            return y == QLatin1Char('A') ? 2 : -1;
        }
        if (x == QLatin1Char('E'))
            return yIn("BC") ? 3 : -1;
        return -1;
    }
    // Once the registration has three characters it alone decides, even when that gives -1. Only a
    // shorter one falls through to the type code and then to the profile's current type.
    if (!Muster.isEmpty()) {
        const QString m3 = Muster.left(3);
        if (m3 == QLatin1String("E19"))
            return 3;
        if (m3 == QLatin1String("A30") || Muster.left(4) == QLatin1String("A310"))
            return 2;
        if (m3 == QLatin1String("A32") || Muster.left(2) == QLatin1String("32") || m3 == QLatin1String("A31"))
            return 0;
        if (m3 == QLatin1String("B73"))
            return 1;
        return -1;
    }
    const QString& akt = AktMuster();
    if (akt == QLatin1String("B737"))
        return 1;
    if (akt == QLatin1String("A320"))
        return 0;
    if (IsIn(akt, {"A300", "A310"}))
        return 2;
    if (IsIn(akt, {"E190", "E195"}))
        return 3;
    return -1;
}

double MonatsSollStunden(TDateTime D)
{
    // Fixed hours for the company tests come first; only the remaining case uses the dated bands.
    if (IsLHKabine())
        return 70;
    if (IsCondor()) {
        if (Vor(D, 2005, 1, 1))
            return 75;
        if (BisEinschliesslich(D, 2006, 6, 30))
            return 80;
        if (BisEinschliesslich(D, 2006, 12, 1))
            return IsCondorAlt() ? 75 : 80;
        if (Vor(D, 2011, 2, 1))
            return IsCondorAlt() ? 74 : 79;
        return 75;
    }
    if (IsGermanwings())
        return 72;

    struct Band {
        int jahr, monat, tag;
        double stunden;
    };
    // Newest first; each band holds from its day (inclusive) on.
    static const Band kBaender[] = {
        {2018, 1, 1, 74.5},  {2015, 4, 1, 71},    {2014, 11, 1, 71.05}, {2014, 4, 1, 71.57},
        {2013, 11, 1, 71.68}, {2013, 4, 1, 72.52}, {2012, 11, 1, 72.6},  {2012, 4, 1, 72.93},
        {2011, 4, 1, 72.37}, {2010, 11, 1, 72.23}, {2010, 7, 1, 72.13},  {2007, 4, 1, 71},
        {2006, 11, 1, 72},   {2006, 7, 1, 73},     {2005, 1, 1, 75},     {2004, 5, 1, 73},
    };
    // The list runs newest first, so the first band whose start day is not after D gives the
    // hours.
    for (const Band& b : kBaender) {
        if (!Vor(D, b.jahr, b.monat, b.tag))
            return b.stunden;
    }
    // The band of 2001 begins only after the 1st of April.
    if (!BisEinschliesslich(D, 2001, 4, 1))
        return 75;
    // Before the oldest band of the list, the two older periods decide, with 75 as the last case.
    if (!Vor(D, 2000, 2, 1))
        return 73;
    return 75;
}

double DienstBZW(const TFlugbuchitem* aFlug)
{
    if (!aFlug)
        return 0;
    const QString& c = aFlug->FlugNr();
    // The codes are tested in order. MOD2 is taken out before the MO prefix test would match it.
    if (c == QLatin1String("MOD2"))
        return 0;
    // Under the IsCondor test, any L8 code gets a fixed 3.75 before the MO and L8/TK rule is
    // reached.
    if (c.startsWith(QLatin1String("L8")) && IsCondor())
        return 3.75;
    if (IstMOCode(c))
        return MOCredit(aFlug->Plan()->UTCStartdatum());
    if (c == QLatin1String("TV"))
        return 2.5;
    if (c.startsWith(QLatin1String("L4")))
        return 4;
    if (c.startsWith(QLatin1String("D2")))
        return 2;
    if (c.startsWith(QLatin1String("D4")))
        return 4;
    if (IsIn(c, {"CA", "DS"}))
        return 3.5;
    if (IsIn(c, {"PX_2C", "PX"}))
        return 5;
    return 0;
}

double DienstLZW(const TFlugbuchitem* aFlug)
{
    if (!aFlug)
        return 0;
    const QString& c = aFlug->FlugNr();
    // Fewer codes than DienstBZW: only MO, L8/TK, CA, DS, PX and PX_2C earn a value here.
    if (c == QLatin1String("MOD2"))
        return 0;
    if (IstMOCode(c))
        return MOCredit(aFlug->Plan()->UTCStartdatum());
    if (IsIn(c, {"CA", "DS"}))
        return 3.5;
    if (IsIn(c, {"PX_2C", "PX"}))
        return 5;
    return 0;
}

double BZWKurve(bool flag, double x)
{
    const int m = TimeToMin(x);
    double f = 1;
    // With flag set, legs under 280 minutes get a factor above 1 that falls with length. 60
    // minutes gives 1.3 − 60/933.33 = 1.235714 after truncation to 6 decimals, times RoundKaufm(1)
    // hour. From 280 minutes on, f stays 1.
    if (flag && m < 280)
        f = 1.3 - m / 933.33;
    f = TruncDecimals(f, 6);
    return RoundKaufm(m / 60.0) * f;
}
