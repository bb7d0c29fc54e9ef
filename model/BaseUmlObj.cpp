#include "model/BaseUmlObj.h"

#include "core/Airport.h"
#include "core/Aktuell.h"
#include "core/EinsatzTyp.h"
#include "core/FormatSettings.h"
#include "core/Profil.h"
#include "model/DataCrew.h"

#include <cmath>
#include <vector>

namespace {

// Times compared at the program's resolution, whole milliseconds.
qint64 Ms(TDateTime v)
{
    return DurationToMSecs(v);
}

constexpr int SekundenProTag = 86400;

// The types that never get a rest after them.
bool OhneRuhezeit(int typ)
{
    switch (typ) {
    case etKeiner:
    case etUrlaub:
    case etEmergency:
    case etDienstlich:
    case etOff:
    case etTeilzeit:
    case etMedical:
    case etSonstiges:
    case etKrank:
    case etUnbezUrlaub:
    case etReserve:
    case etSonderurlaub:
    case etOrtstag:
    case etKurzarbeit:
        return true;
    default:
        return false;
    }
}

}   // namespace

TSchichtList::TSchichtList(QObject* parent) : TBaseModelList<TBaseSchicht>(parent) { }

// ---------------------------------------------------------------- TBaseUmlObj

TBaseUmlObj::TBaseUmlObj(QObject* parent) : TModelBase(parent), FDatum(std::make_unique<TBasetimeObject>()) { }

TBaseUmlObj::~TBaseUmlObj()
{
    // The index first, so that it never refers to a leg already freed.
    FFlugList.reset();
    FSchichtList.reset();
    FDatum.reset();
}

void TBaseUmlObj::Listen()
{
    // Made on first use: a chart of many years makes and frees thousands of
    // rotations whose legs are never asked for, and each list is a QObject.
    if (!FFlugList) {
        FFlugList = std::make_unique<TFlugList>();
        FFlugList->SetOwnsObject(false);
    }
    if (!FSchichtList)
        FSchichtList = std::make_unique<TSchichtList>();
}

TFlugList* TBaseUmlObj::FlugList() const
{
    // Loading on first read is what makes a year of rotations cost one query;
    // the lists are a cache of the stored legs, not the rotation's own state.
    auto* self = const_cast<TBaseUmlObj*>(this);
    self->Listen();
    if (FFlugList->Count() == 0)
        self->LoadFlugList();
    // Loading may have emptied and filled them again, never removed them.
    return FFlugList.get();
}

TSchichtList* TBaseUmlObj::SchichtList() const
{
    auto* self = const_cast<TBaseUmlObj*>(this);
    self->Listen();
    if (FSchichtList->Count() == 0)
        self->LoadFlugList();
    return FSchichtList.get();
}

void TBaseUmlObj::LoadFlugList()
{
    throw EAbstractError(QStringLiteral("Abstrakter Fehler: %1 kann keine Flüge laden")
                             .arg(QString::fromLatin1(metaObject()->className())));
}

void TBaseUmlObj::ClearLists()
{
    if (FFlugList)
        FFlugList->Clear();
    if (FSchichtList)
        FSchichtList->Clear();
}

void TBaseUmlObj::Assign(const QObject* Source)
{
    const auto* src = qobject_cast<const TBaseUmlObj*>(Source);
    if (!src)
        return;
    Typ = src->Typ;
    UmlNr = src->UmlNr;
    UmlRZ = src->UmlRZ;
    UmlBZW = src->UmlBZW;
    UmlBZW2 = src->UmlBZW2;
    FUmlRZNachRegel = src->FUmlRZNachRegel;
    FDatum->Assign(*src->Datum());
    // A snapshot of the source's legs: adding to ourselves may be adding to
    // the source when both are the same rotation.
    const QList<TFlugbuchitem*> legs = src->FlugList()->Items()->ToArray();
    for (const TFlugbuchitem* leg : legs) {
        auto copy = std::make_unique<TFlugbuchitem>();
        copy->Assign(leg);
        if (AddFlug(copy.get()))
            copy.release();
    }
}

bool TBaseUmlObj::AddFlug(TFlugbuchitem* aFlug)
{
    if (!aFlug || aFlug->Typ == etKeiner)
        return false;
    Listen();
    TBaseSchicht* ziel = nullptr;
    for (TBaseSchicht* s : *FSchichtList->Items()) {
        if (s->CanAddtoSchicht(aFlug)) {
            ziel = s;
            break;
        }
    }
    if (ziel) {
        ziel->Add(aFlug);
    } else {
        std::unique_ptr<TBaseSchicht> neu = CreateSchicht();
        neu->Add(aFlug);
        AddSchicht(neu.release());
    }
    if (Typ == etKeiner)
        Typ = aFlug->Typ;
    FFlugList->Add(aFlug);
    return true;
}

bool TBaseUmlObj::AddSchicht(TBaseSchicht* aSchicht)
{
    // Days in the order of their local start. A day that starts later on the
    // same local date goes behind the days already there, so that the route,
    // the next day and the rest between days follow the order flown.
    Listen();
    TObjectList<TBaseSchicht>* tage = FSchichtList->Items();
    const qint64 start = Ms(aSchicht->Datum()->LTStart());
    int p = 0;
    while (p < tage->Count() && Ms(tage->Items(p)->Datum()->LTStart()) <= start)
        ++p;
    tage->Insert(p, aSchicht);
    for (int i = p; i < tage->Count(); ++i)
        tage->Items(i)->nr = i;
    return true;
}

std::unique_ptr<TBaseSchicht> TBaseUmlObj::CreateSchicht() const
{
    return std::make_unique<TBaseSchicht>();
}

TBaseSchicht* TBaseUmlObj::GetSchicht(int idx) const
{
    if (idx < 0)
        throw EModelException(QStringLiteral("Listenindex außerhalb des gültigen Bereichs (%1)").arg(idx));
    const TSchichtList* tage = SchichtList();
    if (idx >= tage->Count())
        return nullptr;
    return tage->Items()->Items(idx);
}

TBaseSchicht* TBaseUmlObj::FirstSchicht() const
{
    return SchichtList()->Items()->First();
}

TBaseSchicht* TBaseUmlObj::LastSchicht() const
{
    return SchichtList()->Items()->Last();
}

TBaseSchicht* TBaseUmlObj::FindSchicht(TDateTime dt) const
{
    const qint64 tag = Ms(DateOf(dt));
    for (TBaseSchicht* s : *SchichtList()->Items()) {
        if (Ms(s->Datum()->LTStartdatum()) == tag)
            return s;
    }
    return nullptr;
}

TBaseSchicht* TBaseUmlObj::NextSchicht(const TBaseSchicht* MSchicht) const
{
    const TObjectList<TBaseSchicht>* tage = SchichtList()->Items();
    if (!MSchicht || tage->Count() < 2)
        return nullptr;
    for (int i = 0; i < tage->Count(); ++i) {
        if (tage->Items(i)->nr == MSchicht->nr)
            return i + 1 < tage->Count() ? tage->Items(i + 1) : nullptr;
    }
    return nullptr;
}

TBaseSchicht* TBaseUmlObj::NextAktivSchicht(const TBaseSchicht* MSchicht) const
{
    TBaseSchicht* s = NextSchicht(MSchicht);
    while (s && s->Layover())
        s = NextSchicht(s);
    return s;
}

int TBaseUmlObj::Einsatztage() const
{
    const double tage = std::trunc(FDatum->LTEnddatum() - FDatum->LTStartdatum());
    return static_cast<int>(tage) + 1;
}

int TBaseUmlObj::GetEinsatztageMonat(TDateTime aDate) const
{
    if (Typ == etReserve)
        return 1;
    if (Typ == etOff || Typ == etSonstiges || Typ == etOrtstag)
        return 0;
    const int jahr = YearOf(aDate);
    const int monat = MonthOf(aDate);
    const int von = static_cast<int>(DateOf(FDatum->LTStartdatum()));
    const int bis = static_cast<int>(DateOf(FDatum->LTEnddatum()));
    int n = 0;
    for (int d = von; d <= bis; ++d) {
        if (YearOf(d) == jahr && MonthOf(d) == monat)
            ++n;
    }
    return n;
}

int TBaseUmlObj::Legs() const
{
    int n = 0;
    for (const TBaseSchicht* s : *SchichtList()->Items())
        n += s->Legs();
    return n;
}

QString TBaseUmlObj::Beschreibung() const
{
    const TBaseSchicht* erste = FirstSchicht();
    const TBaseSchicht* letzte = LastSchicht();
    if (!erste || !erste->FirstFlug() || !letzte->LastFlug())
        return {};
    QString text = erste->FirstFlug()->Von + QLatin1Char('-');
    for (const TBaseSchicht* s : *SchichtList()->Items()) {
        const QString ns = s->Nightstop();
        if (!ns.isEmpty())
            text += ns + QLatin1Char('-');
    }
    return text + letzte->LastFlug()->Nach;
}

QString TBaseUmlObj::Key() const
{
    // FormatDateTime("yymmdd-hhnn") written out: a chart asks it of every
    // rotation it draws, and the general formatter reads its pattern each time.
    const TDateTime start = FDatum->LTStart();
    int jahr = 0, monat = 0, tag = 0, stunde = 0, minute = 0, sekunde = 0, ms = 0;
    DecodeDate(start, jahr, monat, tag);
    DecodeTime(start, stunde, minute, sekunde, ms);
    char16_t text[11];
    const auto zwei = [&text](int stelle, int wert) {
        text[stelle] = char16_t(u'0' + wert / 10 % 10);
        text[stelle + 1] = char16_t(u'0' + wert % 10);
    };
    zwei(0, jahr % 100);
    zwei(2, monat);
    zwei(4, tag);
    text[6] = u'-';
    zwei(7, stunde);
    zwei(9, minute);
    return QString(reinterpret_cast<const QChar*>(text), 11);
}

QString TBaseUmlObj::StartBase() const
{
    const TBaseSchicht* erste = FirstSchicht();
    if (!erste || !erste->FirstFlug())
        return {};
    return erste->FirstFlug()->Von;
}

void TBaseUmlObj::CalcUmlRZ()
{
    if (OhneRuhezeit(Typ)) {
        UmlRZ = 0;
        FUmlRZNachRegel = -1;
        return;
    }
    if (UmlRZ == 0) {
        // The company and home base of the rotation's own day, not of
        // whatever profile was selected last; the caller's stay as they were.
        TProfilStatusScope profil;
        SetProfilDatum(FDatum->UTCStartdatum());
        int rz = 0;
        if (AktFirma() == QLatin1String("LH")) {
            switch (Einsatztage()) {
            case 5:
                rz = 2 * SekundenProTag;
                break;
            case 6:
                rz = 3 * SekundenProTag;
                break;
            default: {
                rz = SekundenProTag / 2;
                const double h = GetMaxTimezoneDiffWinter();
                if (h > 3)
                    rz = static_cast<int>(std::trunc(h * 28800.0));
                break;
            }
            }
        }
        UmlRZ = rz;
        FUmlRZNachRegel = rz;
        return;
    }
    FUmlRZNachRegel = -1;
    if (UmlRZ < 10)
        UmlRZ *= SekundenProTag;
}

double TBaseUmlObj::GetMaxTimezoneDiffWinter() const
{
    // Without legs there is no destination: no profile to select for it.
    if (!FFlugList || FFlugList->Count() == 0)
        return 0;
    const TDateTime winter = EncodeDate(YearOf(Aktuell().AktDay()), 1, 1);
    TProfilStatusScope profil;
    SetProfilDatum(FDatum->UTCStartdatum());
    // The home base of the rotation's day; asking the airport for its
    // difference to "the" home base would select the profile of 1 January.
    const double heimat = TAirport::GetAirport(AktHomebase())->GetAirpUTCDiff(winter);
    double result = 0;
    for (const TFlugbuchitem* f : *FFlugList->Items()) {
        if (f->Nach.isEmpty())
            continue;
        const double ziel = TAirport::GetAirport(f->Nach)->GetAirpUTCDiff(winter);
        double d = ziel;
        if (ziel != UnknownUTCDiff && heimat != UnknownUTCDiff)
            d = ziel - heimat;
        if (d == UnknownUTCDiff)
            continue;
        result = std::max(result, std::fabs(d));
    }
    return result;
}

void TBaseUmlObj::CalcBZW()
{
    UmlBZW = 0;
    UmlBZW2 = 0;
    if (!FFlugList)
        return;
    const int monat = MonthOf(FDatum->LTStartdatum());
    const bool mit68 = IsLHKabineOderKurzstrecke();
    for (TFlugbuchitem* f : *FFlugList->Items()) {
        f->Schaetzen = true;
        const double v = mit68 ? f->BZW68() : f->BZW();
        const double a = f->ZeitOfMonth(monat, v);
        UmlBZW += a;
        UmlBZW2 += v - a;
        f->Schaetzen = false;
    }
}

void TBaseUmlObj::GetAllCrews()
{
    TDataCrew* crew = TDataCrew::Instance();
    if (!crew)
        throw EModelException(QStringLiteral("Die Crewlisten können nicht gelesen werden: keine Datenbank geöffnet."));
    // The legs in the order flown over all days; a member who stays with the
    // crew over a layover has the leg of the day before as previous flight.
    std::vector<TFlugbuchitem*> legs;
    for (TBaseSchicht* s : *SchichtList()->Items()) {
        for (TFlugbuchitem* f : *s->Items())
            legs.push_back(f);
    }
    auto nachbar = [&legs](int i, int schritt) -> const TFlugbuchitem* {
        for (int j = i + schritt; j >= 0 && j < static_cast<int>(legs.size()); j += schritt) {
            if (!legs[static_cast<size_t>(j)]->Layover)
                return legs[static_cast<size_t>(j)];
        }
        return nullptr;
    };
    for (int i = 0; i < static_cast<int>(legs.size()); ++i) {
        TFlugbuchitem* f = legs[static_cast<size_t>(i)];
        f->SetCrewListe(crew->GetMonthCrewlist(nachbar(i, -1), *f, nachbar(i, 1)));
    }
}
