#include "model/Flugbuchitem.h"

#include "core/Airport.h"
#include "core/Datacom.h"
#include "core/EinsatzTyp.h"
#include "core/Hilfsfunktionen.h"
#include "core/Profil.h"

#include <algorithm>
#include <cstdlib>

namespace {

const QString kDelay = QStringLiteral("Delay");
const QString kBS = QStringLiteral("BS");
const QString kHotel = QStringLiteral("Hotel");
const QString kCheckIn = QStringLiteral("CheckIn");
const QString kCheckOut = QStringLiteral("CheckOut");
const QString kCrewlink = QStringLiteral("Crewlink");

QString Tag(const QString& name)
{
    return name + QLatin1Char('(');
}

// Value of the first segment of the tag; the remark itself stays.
QString SegmentValue(const QString& bemerkung, const QString& name)
{
    QString copy = bemerkung;
    return CutTag(copy, Tag(name));
}

void DropLeadingTrenner(QString& s)
{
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
    return static_cast<double>(Ms(ende - start)) / DateTimeConst::MSecsPerDay;
}

double Minuten(int minutes)
{
    return minutes / DateTimeConst::MinsPerDay;
}

qint64 MinutenMs(int minutes)
{
    return qint64(minutes) * 60000;
}

// A simulator session is booked as 4:00 when it ran within 5 minutes of it.
double VierStundenRegel(double d)
{
    const qint64 abweichung = Ms(d) - MinutenMs(240);
    if (std::abs(abweichung) < MinutenMs(5))
        return Minuten(240);
    return d;
}

bool IsIn(const QString& s, std::initializer_list<const char*> list)
{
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
    if (aM < 1 || aM > 12)
        return false;
    int jahr = YearOf(bezug);
    if (MonthOf(bezug) == 12 && aM == 1)
        ++jahr;
    m0 = EncodeDate(jahr, aM, 1);
    m1 = aM == 12 ? EncodeDate(jahr + 1, 1, 1) : EncodeDate(jahr, aM + 1, 1);
    return true;
}

bool KeineZeile(const TFlugbuchitem* f)
{
    return !f || f->StandbyAirport || f->Layover;
}

}   // namespace

// ---------------------------------------------------------------- construction

// Crew list and booking are QObject children as well (they move with the
// leg), but the leg frees them itself.
TFlugbuchitem::TFlugbuchitem(QObject* parent)
    : TFlug(parent), FCrewListe(std::make_unique<TCrewList>(this)), FBuchung(std::make_unique<TBuchung>(this))
{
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
    FCrewListe->Clear();
    FCrewListe->Assign(s->FCrewListe.get());
    FBuchung->Assign(s->FBuchung.get());
}

void TFlugbuchitem::SetCrewListe(std::unique_ptr<TCrewList> value)
{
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
    s.replace(TelMarker, QStringLiteral("<br>Tel."));
    s.replace(QStringLiteral("Fax"), QStringLiteral("<br>Fax"));
    s.replace(QStringLiteral("E-M"), QStringLiteral("<br>E-M"));
    return s;
}

void TFlugbuchitem::SetHotel(const QString& value)
{
    QString v = value;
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
    for (const QString* name : {&kDelay, &kBS, &kHotel, &kCheckIn, &kCheckOut, &kCrewlink})
        CutTag(s, Tag(*name));
    DropLeadingTrenner(s);
    return s;
}

void TFlugbuchitem::SetOnlyBemerkung(const QString& value)
{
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
    DropLeadingTrenner(s);
    Bemerkung = s;
}

TBuchung* TFlugbuchitem::Buchung() const
{
    FBuchung->SetRawData(SegmentValue(Bemerkung, kBS));
    return FBuchung.get();
}

void TFlugbuchitem::SetBuchung(const QString& value)
{
    FBuchung->SetRawData(value);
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
    switch (Typ) {
    case 1:
    case 14:
        return Spanne(Ist()->UTCEnde(), Ist()->UTCStart());
    case 3:
        return VierStundenRegel(Spanne(Ist()->UTCEnde(), Ist()->UTCStart()));
    default:
        return 0;
    }
}

double TFlugbuchitem::FlugzeitGeschaetzt() const
{
    if (Layover || StandbyAirport || (Typ != 1 && Typ != 14 && Typ != 3))
        return 0;
    double d = Spanne(Ist()->UTCEnde(), Ist()->UTCStart());
    if (Ms(d) == 0)
        d = Spanne(Plan()->UTCEnde(), Plan()->UTCStart());
    if (Typ == 3)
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
    return Ms(Ist()->UTCEnde()) > Ms(Plan()->UTCEnde()) ? Ist()->UTCEnde() : Plan()->UTCEnde();
}

TDateTime TFlugbuchitem::LBAEnde() const
{
    return MTVEnde();
}

double TFlugbuchitem::Briefingzeit() const
{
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
    auto oder = [this](const char* ersatz) {
        return FlugNr().isEmpty() ? QString::fromUtf8(ersatz) : FlugNr();
    };
    switch (Typ) {
    case 1:
        return Layover ? QStringLiteral("Layover") : FlugNr();
    case 2:
        return QStringLiteral("Urlaub");
    case 6:
        return QStringLiteral("OFF");
    case 7:
        return oder("Teilzeit");
    case 8:
        return QStringLiteral("MED");
    case 11:
        return QStringLiteral("Krank");
    case 12:
        return oder("Unbez. Urlaub");
    case 15:
        return oder("sond.Urlaub");
    case 16:
        return QStringLiteral("frei");
    default:
        return FlugNr();
    }
}

bool TFlugbuchitem::isGanzerTag() const
{
    return IsFreierTag(Typ, FlugzeitPlanned());
}

bool TFlugbuchitem::isLangstrecke() const
{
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
    switch (Typ) {
    case 1:
    case 3:
    case 5:
    case 14:
        return Ms(Ist()->UTCStartzeit()) != 0 || Ms(Ist()->UTCEndzeit()) != 0 || Gelandet > 0 || !KZ.isEmpty();
    case 9:
        return true;
    default:
        return false;
    }
}

bool TFlugbuchitem::isSchnellstrecke() const
{
    if (!isLangstrecke())
        return false;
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
    const TDateTime ende = Ist()->UTCStartdatum() != 0 ? Ist()->UTCEnde() : Plan()->UTCEnde();
    return Ms(ende) >= Ms(m0) && Ms(ende) < Ms(m1) ? Gelandet : 0;
}

double TFlugbuchitem::ZeitOfMonth(int aM, double aZeit) const
{
    return aZeit * MonatsAnteil(aM);
}

double TFlugbuchitem::MonatsAnteil(int aM) const
{
    const TBasetimeObject* a = Aktuell();
    const TDateTime s = a->UTCStart();
    const TDateTime e = a->UTCEnde();
    TDateTime m0 = 0, m1 = 0;
    if (!MonatsGrenzen(aM, s, m0, m1))
        return 0;
    if (Ms(m0) > Ms(e) || Ms(m1) < Ms(s))
        return 0;

    if (IsFreierTag(Typ, e - s)) {
        // The day belongs to the month of its local start; its UTC start may
        // still lie in the month before.
        const qint64 lokal = Ms(a->LTStart());
        return Ms(m0) <= lokal && lokal < Ms(m1) ? 1 : 0;
    }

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
    if (Typ != 1 && Typ != 3 && Typ != 14 && !Layover && !StandbyAirport)
        return {};
    SetProfilDatum(Plan()->UTCStartdatum());
    QString result;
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
    return std::abs(StundenZwischen(P, this)) <= 8;
}

void TFlugbuchitem::KorrigiereDatum(const TFlugbuchitem* P)
{
    TBasetimeObject* plan = Plan();
    TBasetimeObject* ist = Ist();

    if (IsFreiTyp(Typ) || Layover) {
        if (SchichtDatum == 0)
            SchichtDatum = plan->UTCStartdatum();
        plan->SetLTStart(SchichtDatum);
        plan->SetLTEnde(plan->LTStart() + Minuten(1439));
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

    if (Ms(P->Aktuell()->UTCStart()) > Ms(Aktuell()->UTCStart())) {
        plan->SetUTCStart(plan->UTCStart() + 1);
        plan->SetUTCEnde(plan->UTCEnde() + 1);
        if (ist->UTCStartdatum() > 0) {
            ist->SetUTCStart(ist->UTCStart() + 1);
            ist->SetUTCEnde(ist->UTCEnde() + 1);
        }
    }

    if (Ms(plan->LTStartdatum()) == Ms(P->Plan()->LTStartdatum()))
        Leg = P->Leg + 1;

    if (IsSameSchicht(P)) {
        SchichtDatum = P->SchichtDatum;
        Leg = P->Leg + 1;
    } else if (Ms(SchichtDatum) == Ms(P->SchichtDatum)) {
        SchichtDatum = plan->LTStartdatum();
    }
}

// ---------------------------------------------------------------- unit functions

QString TagSegment(const QString& value, const QString& name)
{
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

    if (n < 1 || n > 6)
        return Minuten(kFallback);
    const qint64 tm = Ms(TimeOf(t));
    auto h = [](int stunde) { return MinutenMs(stunde * 60); };
    const int* zeile = nullptr;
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
    const int wert = zeile ? zeile[n - 1] : -1;
    return Minuten(wert < 0 ? kFallback : wert);
}

double BriefingLH(const TFlugbuchitem* aFlug)
{
    if (KeineZeile(aFlug))
        return 0;
    const QString& von = aFlug->Von;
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
    int m = aFlug->isLangstrecke() ? 90 : (IsLHKabine() ? 65 : 60);
    if (IsLHKabine() || IsIn(von, {"FRA", "MUC", "MXP"}))
        m += 10;
    return Minuten(m);
}

double BriefingCargo(const TFlugbuchitem* aFlug)
{
    if (KeineZeile(aFlug))
        return 0;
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
    if (aFlug->DH)
        return Minuten(45);
    if (IsIn(aFlug->Von, {"FRA", "MUC"}))
        return Minuten(80);
    if (IsIn(aFlug->Von, {"CGN", "DUS", "HAM", "TXL"}))
        return Minuten(70);
    return Minuten(60);
}
