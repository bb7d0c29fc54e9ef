/*
 * Computes a workplace's capacity per day and plans spans of capacity among the bookings on its
 * places. A day's capacity comes from a special entry for its date, else from the weekly work
 * model that Arbeitsmodell returns, else from StandardKapaz. Positions within a day count capacity
 * used, and TKapazPos converts them from and to clock time. The gap searches feed CheckStartEnde,
 * which then calls EndTermin or StartTermin for the other bound.
 */
#include "model/Arbeitsplatz.h"

#include "core/FormatSettings.h"
#include "core/QuarnException.h"
#include "model/CommaText.h"
#include "model/FertAuft.h"

#include <algorithm>
#include <limits>

namespace {

// Index 0 is Sunday; index i stands for bit i+1 of a weekday set, so bit 0 is never used.
const char* const kWochentagKuerzel[7] = {"SO", "MO", "DI", "MI", "DO", "FR", "SA"};

// Combines a date and a position within it into one value, so two points compare with a single <.
double Punkt(int datum, int zeit)
{
    return DatumZeitToDateTime(datum, zeit);
}

QString DatumText(int datum)
{
    return QString::number(datum);
}

}   // namespace

// ---- TKapazPos ----------------------------------------------------------------

int TKapazPos::ZeitToKapa(int zeit) const
{
    // Capacity used by a clock time across three working windows: time inside a window counts,
    // time between windows counts nothing. With windows 480-720 and 780-1020, 800 gives 240 + 20 =
    // 260 and 750 gives 240; a time after the third window's end gives Kapaz.
    const int l1 = bis1 - von1;
    const int l2 = bis2 - von2;
    if (zeit <= bis1)
        return zeit < von1 ? 0 : zeit - von1;
    if (zeit <= bis2)
        return zeit < von2 ? l1 : l1 + zeit - von2;
    if (zeit <= bis3)
        return zeit < von3 ? l1 + l2 : l1 + l2 + zeit - von3;
    return Kapaz;
}

int TKapazPos::KapaToZeit(int aKapa) const
{
    // The reverse walk lays the capacity into the windows in order, so with the windows above 260
    // gives 780 + 20 = 800.
    const int l1 = bis1 - von1;
    const int l2 = bis2 - von2;
    const int l3 = bis3 - von3;
    if (aKapa < l1)
        return von1 + aKapa;
    int rest = aKapa - l1;
    if (rest < l2)
        return von2 + rest;
    rest -= l2;
    if (rest < l3)
        return von3 + rest;
    return rest - l3;
}

// Copies capacity and windows only; the work model's Assign copies PosNr and WT itself.
void TKapazPos::AssignKapaz(const TKapazPos& val)
{
    Kapaz = val.Kapaz;
    von1 = val.von1;
    bis1 = val.bis1;
    von2 = val.von2;
    bis2 = val.bis2;
    von3 = val.von3;
    bis3 = val.bis3;
}

// ---- weekdays and work models -------------------------------------------------

QString WochentageToText(quint8 wt)
{
    // Each set bit from 1 to 7 adds its abbreviation in Sunday-first order, so bits 2 and 4 give
    // "MOMI".
    QString text;
    for (int i = 0; i < 7; ++i) {
        if ((wt >> (i + 1)) & 1)
            text += QLatin1String(kWochentagKuerzel[i]);
    }
    return text;
}

quint8 TextToWochentage(const QString& text)
{
    // Each abbreviation found anywhere in the upper-cased text sets its bit, so separators and
    // order do not matter: "mo,mi" gives bits 2 and 4, text with none gives 0.
    const QString gross = text.toUpper();
    quint8 wt = 0;
    for (int i = 0; i < 7; ++i) {
        if (gross.contains(QLatin1String(kWochentagKuerzel[i])))
            wt |= quint8(1u << (i + 1));
    }
    return wt;
}

// Sunday 1 to Saturday 7, matching the bits above: Monday's dayOfWeek 1 becomes 1 % 7 + 1 = 2,
// Sunday's 7 becomes 1.
int PlanWochentag(int datum)
{
    return ToQDate(datum).dayOfWeek() % 7 + 1;
}

TArmoModell::TArmoModell(const QString& AIDArmo) : idArmo(AIDArmo), DTStamp(Clock::Now())
{
}

// The model takes ownership of the position, which is shared from here on.
void TArmoModell::AddArmoPos(TArmoModellPos* AArmoPos)
{
    ArmoPosList.append(std::shared_ptr<TArmoModellPos>(AArmoPos));
    DTStamp = Clock::Now();
}

void TArmoModell::AddArmoPos(int iPosNr, const QString& Tagesart, int Kapaz, int von1, int bis1, int von2,
                             int bis2, int von3, int bis3)
{
    auto* p = new TArmoModellPos;
    p->PosNr = iPosNr;
    p->WT = TextToWochentage(Tagesart);
    p->Kapaz = Kapaz;
    p->von1 = von1;
    p->bis1 = bis1;
    p->von2 = von2;
    p->bis2 = bis2;
    p->von3 = von3;
    p->bis3 = bis3;
    AddArmoPos(p);
}

// The first position in list order whose weekday set holds the date's weekday wins; nullptr when
// none does.
const TArmoModellPos* TArmoModell::PosFuer(int datum) const
{
    const int wt = PlanWochentag(datum);
    for (const auto& p : ArmoPosList) {
        if (p->HatWochentag(wt))
            return p.get();
    }
    return nullptr;
}

// Builds new position objects, so the two models share none; the copy is complete before the list
// is replaced.
void TArmoModell::Assign(const TArmoModell& val)
{
    QList<std::shared_ptr<TArmoModellPos>> neu;
    for (const auto& q : val.ArmoPosList) {
        auto p = std::make_shared<TArmoModellPos>();
        p->PosNr = q->PosNr;
        p->WT = q->WT;
        p->AssignKapaz(*q);
        neu.append(p);
    }
    ArmoPosList = neu;
    idArmo = val.idArmo;
    DTStamp = val.DTStamp;
}

QString TArmoModell::CommaText() const
{
    // Layout: id, stamp date, position count, then nine fields per position: PosNr, weekday text,
    // Kapaz and the six window bounds.
    QStringList t{idArmo, DateToStr(DTStamp), QString::number(ArmoPosList.size())};
    for (const auto& p : ArmoPosList) {
        t << QString::number(p->PosNr) << WochentageToText(p->WT);
        for (int v : {p->Kapaz, p->von1, p->bis1, p->von2, p->bis2, p->von3, p->bis3})
            t << QString::number(v);
    }
    return TCommaText::Join(t);
}

void TArmoModell::SetCommaText(const QString& value)
{
    const QStringList t = TCommaText::Split(value);
    idArmo = TCommaText::Item(t, 0);
    DTStamp = TCommaText::Datum(t, 1);
    const int n = TCommaText::Int(t, 2);
    ArmoPosList.clear();
    for (int i = 0; i < n; ++i) {
        // Position i begins at field 3 + 9i, so the second at 12; the count field alone decides
        // how many are read.
        const int b = 3 + i * 9;
        auto p = std::make_shared<TArmoModellPos>();
        p->PosNr = TCommaText::Int(t, b);
        p->WT = TextToWochentage(TCommaText::Item(t, b + 1));
        p->Kapaz = TCommaText::Int(t, b + 2);
        p->von1 = TCommaText::Int(t, b + 3);
        p->bis1 = TCommaText::Int(t, b + 4);
        p->von2 = TCommaText::Int(t, b + 5);
        p->bis2 = TCommaText::Int(t, b + 6);
        p->von3 = TCommaText::Int(t, b + 7);
        p->bis3 = TCommaText::Int(t, b + 8);
        ArmoPosList.append(p);
    }
}

// ---- TArbeitsplatz: lists -----------------------------------------------------

TArbeitsplatz::TArbeitsplatz(const QString& aidPlae)
    : IDPlae(aidPlae), Benennung(aidPlae), DTStamp(Clock::Now())
{
}

TArbeitsplatz::~TArbeitsplatz() = default;

void TArbeitsplatz::SetAnzMitarbeiter(int value)
{
    // Too many places throw; zero or negative become one, and the booking structure is resized to
    // match.
    if (value > kMaxPlatz)
        throw EModelException(
            QStringLiteral("Ein Arbeitsplatz hat höchstens %1 Plätze, nicht %2.").arg(kMaxPlatz).arg(value));
    FAnzMitarbeiter = std::max(value, 1);
    Belegung.SetAnzPlatz(FAnzMitarbeiter);
}

void TArbeitsplatz::AddKapaz(const QString& AArmoModellID)
{
    // Only the id is kept; the model is looked up through Arbeitsmodell each time a capacity is
    // needed.
    ArmoModellID = AArmoModellID;
    DTStamp = Clock::Now();
}

void TArbeitsplatz::AddKapaz(int ADatum, TKapazPos* AKP)
{
    // AKP belongs to this object after the call: the list keeps it or, when Add returns a negative
    // value, it is deleted here.
    if (KapaSonderList.Add(DatumText(ADatum), AKP) < 0)
        delete AKP;
    DTStamp = Clock::Now();
}

void TArbeitsplatz::ClearKapasonderlist()
{
    KapaSonderList.Clear();
}

void TArbeitsplatz::Assign(const TArbeitsplatz& val)
{
    // Bookings and rough bookings are not copied; SetAnzMitarbeiter checks the count and resizes
    // the booking structure, and each special capacity becomes a new object.
    IDPlae = val.IDPlae;
    Benennung = val.Benennung;
    Platzgruppe = val.Platzgruppe;
    AuswPlatzVon = val.AuswPlatzVon;
    SetAnzMitarbeiter(val.AnzMitarbeiter());
    Ueberzeit = val.Ueberzeit;
    ArmoModellID = val.ArmoModellID;
    StandardKapaz = val.StandardKapaz;
    DTStamp = val.DTStamp;
    ClearKapasonderlist();
    for (int i = 0; i < val.KapaSonderList.Count(); ++i) {
        auto* k = new TKapazPos;
        k->AssignKapaz(*val.KapaSonderList.Objects(i));
        KapaSonderList.Put(val.KapaSonderList.Keys(i), k);
    }
}

int TArbeitsplatz::GetKapazitaet(int ADatum) const
{
    // A model without a position for the date's weekday also falls through to StandardKapaz.
    if (const TKapazPos* k = KapaSonderList.Get(DatumText(ADatum)))
        return k->Kapaz;
    if (!ArmoModellID.isEmpty() && Arbeitsmodell) {
        if (const TArmoModell* m = Arbeitsmodell(ArmoModellID)) {
            if (const TArmoModellPos* p = m->PosFuer(ADatum))
                return p->Kapaz;
        }
    }
    return StandardKapaz;
}

int TArbeitsplatz::TimeToKapa(int datum, int zeit) const
{
    // Same order of sources as GetKapazitaet, but with no special day and no model position the
    // result is 0.
    if (const TKapazPos* k = KapaSonderList.Get(DatumText(datum)))
        return k->ZeitToKapa(zeit);
    if (!ArmoModellID.isEmpty() && Arbeitsmodell) {
        if (const TArmoModell* m = Arbeitsmodell(ArmoModellID)) {
            if (const TArmoModellPos* p = m->PosFuer(datum))
                return p->ZeitToKapa(zeit);
        }
    }
    return 0;
}

TDateTime TArbeitsplatz::TimeToKapa(TDateTime Dt) const
{
    int datum = 0;
    int zeit = 0;
    // Splits the point, converts its time to a capacity position and puts that back in the time's
    // place.
    DateTimeToDatumZeit(Dt, datum, zeit);
    return DatumZeitToDateTime(datum, TimeToKapa(datum, zeit));
}

void TArbeitsplatz::SetGrobBelegung(int ADatum, int Value)
{
    // Entries read "date=value"; any entry of the date is dropped first, so this call leaves one
    // for it, and the new one goes where a case-insensitive text order puts it.
    const QString name = DatumText(ADatum) + QLatin1Char('=');
    GrobBelegungList.removeIf([&](const QString& zeile) { return zeile.startsWith(name, Qt::CaseInsensitive); });
    const QString zeile = name + QString::number(Value);
    auto it = std::lower_bound(GrobBelegungList.begin(), GrobBelegungList.end(), zeile,
                               [](const QString& a, const QString& b) {
                                   return QString::compare(a, b, Qt::CaseInsensitive) < 0;
                               });
    GrobBelegungList.insert(it, zeile);
}

int TArbeitsplatz::GetGrobBelegung(int ADatum) const
{
    // The first entry of the date counts; a missing entry or a value that is no number gives 0.
    const QString name = DatumText(ADatum) + QLatin1Char('=');
    for (const QString& zeile : GrobBelegungList) {
        if (zeile.startsWith(name, Qt::CaseInsensitive)) {
            bool ok = false;
            const int v = zeile.mid(name.size()).toInt(&ok);
            return ok ? v : 0;
        }
    }
    return 0;
}

int TArbeitsplatz::GetBelegtFAP(int ADatum, const TFAPItem* AFAP)
{
    // Sums over every place the part of the day each booking covers: a booking from day 10 at 200
    // to day 12 gives day 10 the span from 200 to its capacity and day 11 the whole day. With AFAP
    // only bookings of the same idFert and Pos count.
    int summe = 0;
    for (int p = 1; p <= Belegung.AnzPlatz(); ++p) {
        for (TBelItem* e = Belegung.First(p); e; e = e->Next) {
            const TBelegt& b = e->Item;
            if (b.Startdatum > ADatum || b.Enddatum < ADatum)
                continue;
            if (AFAP && (!b.FAPItem || b.FAPItem->idFert != AFAP->idFert || b.FAPItem->Pos != AFAP->Pos))
                continue;
            const int von = b.Startdatum == ADatum ? b.Startzeit : 0;
            const int bis = b.Enddatum == ADatum ? b.Endzeit : GetKapazitaet(ADatum);
            summe += CalcKapaDiff(ADatum, von, ADatum, bis);
        }
    }
    return summe;
}

int TArbeitsplatz::GetBelegt(int ADatum)
{
    return GetBelegtFAP(ADatum, nullptr);
}

void TArbeitsplatz::KapaBelegen(TFAPItem* AFAPItem)
{
    Belegung.Insert(AFAPItem);
}

void TArbeitsplatz::KapaBelegen(TFAPItem* AFAPItem, int aPlatz, int Startdatum, int Startzeit)
{
    // A null item is ignored; otherwise place and start are written into the item before Insert
    // gets it.
    if (!AFAPItem)
        return;
    AFAPItem->Platz = aPlatz;
    AFAPItem->PlStartDatum = Startdatum;
    AFAPItem->PLStartzeit = Startzeit;
    Belegung.Insert(AFAPItem);
}

void TArbeitsplatz::KapaFreigeben(TFAPItem* FAP)
{
    if (!FAP)
        return;
    Belegung.Delete(FAP);
    FAP->Platz = 0;
}

// ---- TArbeitsplatz: capacity and gaps ------------------------------------------

int TArbeitsplatz::NaechsterArbeitstag(int datum) const
{
    // The day itself counts; after kMaxLeereTage days without capacity, or on reaching
    // kOffenesDatum, the answer is kOffenesDatum.
    for (int n = 0; n < kMaxLeereTage; ++n, ++datum) {
        if (datum >= kOffenesDatum)
            break;
        if (GetKapazitaet(datum) > 0)
            return datum;
    }
    return kOffenesDatum;
}

int TArbeitsplatz::VorigerArbeitstag(int datum) const
{
    // Backwards likewise from the day itself; 0 when no day within kMaxLeereTage, or before day 1,
    // has capacity.
    for (int n = 0; n < kMaxLeereTage; ++n, --datum) {
        if (datum <= 0)
            break;
        if (GetKapazitaet(datum) > 0)
            return datum;
    }
    return 0;
}

qint64 TArbeitsplatz::KapazitaetSumme(int von, int bis) const
{
    if (bis < von)
        return 0;
    // The days without special capacity follow a weekly pattern (or none), so
    // whole weeks count at once and only the special days are looked at one
    // by one: the sum costs the same for a week and for a century.
    const TArmoModell* modell = (!ArmoModellID.isEmpty() && Arbeitsmodell) ? Arbeitsmodell(ArmoModellID) : nullptr;
    const auto grund = [&](int datum) -> qint64 {
        if (modell) {
            if (const TArmoModellPos* p = modell->PosFuer(datum))
                return p->Kapaz;
        }
        return StandardKapaz;
    };
    // Ten days from a Monday count the first seven days once plus Monday to Wednesday again, which
    // share the weekdays of the last three; this holds because PosFuer looks only at the weekday.
    const qint64 tage = qint64(bis) - von + 1;
    qint64 summe = 0;
    if (!modell) {
        summe = tage * StandardKapaz;
    } else {
        qint64 woche = 0;
        for (int i = 0; i < 7; ++i)
            woche += grund(von + i);
        summe = (tage / 7) * woche;
        for (qint64 i = 0; i < tage % 7; ++i)
            summe += grund(int(von + i));
    }
    for (int i = 0; i < KapaSonderList.Count(); ++i) {
        bool ok = false;
        // Each special day inside the span replaces its base value by adding the difference; keys
        // that are no number are skipped.
        const int datum = KapaSonderList.Keys(i).toInt(&ok);
        if (ok && datum >= von && datum <= bis)
            summe += KapaSonderList.Objects(i)->Kapaz - grund(datum);
    }
    return summe;
}

int TArbeitsplatz::CalcKapaDiff(int Startdatum, int Startzeit, int Enddatum, int Endzeit) const
{
    // A span within one day is the difference, never negative; it is checked before the open
    // bounds.
    if (Startdatum == Enddatum)
        return std::max(Endzeit - Startzeit, 0);
    // An open end or a start on day 0 reports kOffenesDatum as its size.
    if (Enddatum == kOffenesDatum || Startdatum == 0)
        return kOffenesDatum;
    if (Enddatum < Startdatum)
        return 0;
    // Day 10 from 300 with capacity 480, day 11 with 480 and day 12 up to 100 give 180 + 480 + 100
    // = 760; the sum is clamped to int.
    const qint64 summe = qint64(GetKapazitaet(Startdatum)) - Startzeit + Endzeit +
                         KapazitaetSumme(Startdatum + 1, Enddatum - 1);
    return int(std::clamp<qint64>(summe, 0, std::numeric_limits<int>::max()));
}

void TArbeitsplatz::CalcEndTermin(int dlz, int Startdatum, int Startzeit, int& Enddatum, int& Endzeit) const
{
    // The result of EndTermin is dropped: an endless span shows only as Enddatum kOffenesDatum.
    EndTermin(dlz, Startdatum, Startzeit, Enddatum, Endzeit);
}

// dlz 600 from day 10 at 300 with 480 a day: 600 - 180 = 420, then 420 - 480 = -60, so the end is
// day 11 at 480 - 60 = 420.
bool TArbeitsplatz::EndTermin(int dlz, int Startdatum, int Startzeit, int& Enddatum, int& Endzeit) const
{
    Enddatum = Startdatum;
    Endzeit = Startzeit;
    if (dlz <= 0)
        return true;
    int zeit = Startzeit;
    int c = 0;
    // leer counts empty days in a row; a day with capacity sets it back.
    int leer = 0;
    while (dlz > 0) {
        c = GetKapazitaet(Enddatum);
        if (c <= 0 && ++leer >= kMaxLeereTage) {
            // No capacity for years: the span never ends.
            Enddatum = kOffenesDatum;
            Endzeit = 0;
            return false;
        }
        if (c > 0)
            leer = 0;
        dlz -= c - zeit;
        if (dlz > 0) {
            if (Enddatum >= kOffenesDatum - 1) {
                Enddatum = kOffenesDatum;
                Endzeit = 0;
                return false;
            }
            ++Enddatum;
            zeit = 0;
        }
    }
    Endzeit = c + dlz;
    return true;
}

// The failure result is dropped; a start that cannot be reached shows as day 0.
void TArbeitsplatz::CalcStartTermin(int dlz, int& Startdatum, int& Startzeit, int Enddatum, int Endzeit) const
{
    StartTermin(dlz, Startdatum, Startzeit, Enddatum, Endzeit);
}

// The end day gives at most Endzeit, each earlier day its whole capacity. dlz 600 ending day 12 at
// 100 with 480 a day: 600 - 100 = 500, 500 - 480 = 20, 20 - 480 = -460, so the start is day 10 at
// 460.
bool TArbeitsplatz::StartTermin(int dlz, int& Startdatum, int& Startzeit, int Enddatum, int Endzeit) const
{
    Startdatum = Enddatum;
    Startzeit = Endzeit;
    if (dlz <= 0)
        return true;
    int zeit = Endzeit;
    int leer = 0;
    while (dlz > 0) {
        const int c = GetKapazitaet(Startdatum);
        if (c <= 0 && ++leer >= kMaxLeereTage) {
            Startdatum = 0;
            Startzeit = 0;
            return false;
        }
        if (c > 0)
            leer = 0;
        dlz -= std::min(zeit, c);
        if (dlz > 0) {
            --Startdatum;
            zeit = GetKapazitaet(Startdatum);
        }
    }
    Startzeit = -dlz;
    return true;
}

// Returns the free gap on place Platz around the asked start in the four arguments; 1 only when it
// begins exactly at the asked start and lasts at least to the asked end.
int TArbeitsplatz::CheckLuecke(int& Startdatum, int& Startzeit, int& Enddatum, int& Endzeit, int Platz)
{
    const int sd = Startdatum;
    const int sz = Startzeit;
    const int ed = Enddatum;
    const int ez = Endzeit;
    int lsd = sd;
    int lsz = sz;
    int led = sd;
    int lez = sz;

    if (TBelItem* vor = Belegung.GetPrior(sd, sz, Platz)) {
        const TBelegt& b = vor->Item;
        // A booking before the start that reaches into it moves the gap start to its end, or to
        // the next working day when it ends at the day's capacity.
        if (b.Enddatum > sd || (b.Enddatum == sd && b.Endzeit >= sz)) {
            lsd = b.Enddatum;
            lsz = b.Endzeit;
            if (lsz >= GetKapazitaet(lsd)) {
                lsd = NaechsterArbeitstag(lsd + 1);
                lsz = 0;
            }
        }
    }

    if (TBelItem* nach = Belegung.GetNext(sd, sz, Platz)) {
        const TBelegt& b = nach->Item;
        if (b.Startdatum > led || (b.Startdatum == led && b.Startzeit >= lez)) {
            led = b.Startdatum;
            lez = b.Startzeit;
            // A booking starting at 0 ends the gap at the previous working day's capacity instead
            // of at the booking's day start.
            if (lez == 0) {
                led = VorigerArbeitstag(led - 1);
                lez = led > 0 ? GetKapazitaet(led) : 0;
            }
        }
    } else {
        led = kOffenesDatum;
        lez = 0;
    }

    if (Punkt(led, lez) < Punkt(lsd, lsz)) {
        led = lsd;
        lez = lsz;
    }
    Startdatum = lsd;
    Startzeit = lsz;
    Enddatum = led;
    Endzeit = lez;
    return (lsd == sd && lsz == sz && Punkt(led, lez) >= Punkt(ed, ez)) ? 1 : 0;
}

// Only the asked end is read; the gap ends where no booking covers the end and starts after the
// booking before it, or on day 0 when none is.
int TArbeitsplatz::CheckLueckeVEnde(int& Startdatum, int& Startzeit, int& Enddatum, int& Endzeit, int Platz)
{
    // Walks back booking by booking instead of recursing: a long logbook has
    // thousands of them.
    int led = Enddatum;
    int lez = Endzeit;
    int lsd = 0;
    int lsz = 0;
    for (;;) {
        TBelItem* vor = Belegung.GetPrior(led, lez, Platz);
        if (!vor) {
            lsd = 0;
            lsz = 0;
            break;
        }
        const TBelegt& b = vor->Item;
        // A booking ending strictly before the current end bounds the gap from below; otherwise
        // the end lies inside it and moves to its start.
        if (Punkt(b.Enddatum, b.Endzeit) < Punkt(led, lez)) {
            lsd = b.Enddatum;
            lsz = b.Endzeit;
            if (lsz >= GetKapazitaet(lsd)) {
                lsd = NaechsterArbeitstag(lsd + 1);
                lsz = 0;
            }
            break;
        }
        const double vorher = MakeKey(led, lez);
        led = b.Startdatum;
        lez = b.Startzeit;
        if (lez == 0) {
            led = VorigerArbeitstag(led - 1);
            lez = led > 0 ? GetKapazitaet(led) : 0;
        }
        if (MakeKey(led, lez) >= vorher) {
            // A booking that started before its own key (started early):
            // nothing earlier to find from here.
            lsd = led;
            lsz = lez;
            break;
        }
    }
    if (Punkt(led, lez) < Punkt(lsd, lsz)) {
        lsd = led;
        lsz = lez;
    }
    Startdatum = lsd;
    Startzeit = lsz;
    Enddatum = led;
    Endzeit = lez;
    return 0;
}

// Keeps the earliest gap start, on a tie the later end, on a full tie the lower place; returns
// that place, or 0 with the arguments untouched when no place beats the starting bound.
int TArbeitsplatz::CheckMaxLuecke(int& Startdatum, int& Startzeit, int& Enddatum, int& Endzeit)
{
    double besterStart = double(kOffenesDatum);
    double bestesEnde = 0;
    int result = 0;
    for (int p = 1; p <= AnzMitarbeiter(); ++p) {
        int sd = Startdatum;
        int sz = Startzeit;
        int ed = Enddatum;
        int ez = Endzeit;
        CheckLuecke(sd, sz, ed, ez, p);
        const double ks = MakeKey(sd, sz);
        const double ke = MakeKey(ed, ez);
        if (ks < besterStart || (ks == besterStart && ke > bestesEnde)) {
            besterStart = ks;
            bestesEnde = ke;
            result = p;
        }
    }
    if (result > 0) {
        DecodeKey(besterStart, Startdatum, Startzeit);
        DecodeKey(bestesEnde, Enddatum, Endzeit);
    }
    return result;
}

// The latest gap end wins. On an equal end a place takes over when dlz is 0 and its gap starts
// earlier, or when its gap starts later yet holds more than dlz.
int TArbeitsplatz::CheckMaxLueckeVEnde(int& Startdatum, int& Startzeit, int& Enddatum, int& Endzeit, int dlz)
{
    double besterStart = MakeKey(Enddatum, Endzeit);
    double bestesEnde = 0;
    int result = 0;
    for (int p = 1; p <= AnzMitarbeiter(); ++p) {
        int sd = Startdatum;
        int sz = Startzeit;
        int ed = Enddatum;
        int ez = Endzeit;
        CheckLueckeVEnde(sd, sz, ed, ez, p);
        const double ks = MakeKey(sd, sz);
        const double ke = MakeKey(ed, ez);
        const int kap = CalcKapaDiff(sd, sz, ed, ez);
        if (ke > bestesEnde) {
            besterStart = ks;
            bestesEnde = ke;
            result = p;
        } else if (ke == bestesEnde && ((dlz == 0 && ks < besterStart) || (ks > besterStart && kap > dlz))) {
            besterStart = ks;
            result = p;
        }
    }
    if (result > 0) {
        DecodeKey(besterStart, Startdatum, Startzeit);
        DecodeKey(bestesEnde, Enddatum, Endzeit);
    }
    return result;
}

// Art 'B' plans forward from the start, anything else backwards from the end; each gap too small
// for dlz is stepped over, and the place is returned, 0 when none fits.
int TArbeitsplatz::CheckStartEnde(char Art, int dlz, int& Startdatum, int& Startzeit, int& Enddatum, int& Endzeit)
{
    if (Art == 'B') {
        for (;;) {
            if (Startdatum >= kOffenesDatum)
                return 0;
            // A start at or past the day's capacity means the day is used up; search on from the
            // next working day.
            if (Startzeit >= GetKapazitaet(Startdatum)) {
                Startdatum = NaechsterArbeitstag(Startdatum + 1);
                Startzeit = 0;
                continue;
            }
            int sd = Startdatum;
            int sz = Startzeit;
            int ed = Enddatum;
            int ez = Endzeit;
            const int platz = CheckMaxLuecke(sd, sz, ed, ez);
            if (platz <= 0)
                return 0;
            if (CalcKapaDiff(sd, sz, ed, ez) < dlz) {
                if (Punkt(ed, ez) > Punkt(Startdatum, Startzeit)) {
                    Startdatum = ed;
                    Startzeit = ez + 1;
                } else {
                    // The gap ends where the search began: a booking starts
                    // right there (at 00:00 its start reads as the end of
                    // the day before). Going on after that end would come
                    // back to the same point for ever; one second on, the
                    // booking is the one the point lies in, and the next
                    // gap begins at its end.
                    ++Startzeit;
                }
                continue;
            }
            Startdatum = sd;
            Startzeit = sz;
            return EndTermin(dlz, sd, sz, Enddatum, Endzeit) ? platz : 0;
        }
    }
    for (;;) {
        if (Enddatum <= 0)
            return 0;
        // An end at 0 leaves nothing of that day; move to the end of the previous working day.
        if (Endzeit <= 0) {
            Enddatum = VorigerArbeitstag(Enddatum - 1);
            Endzeit = Enddatum > 0 ? GetKapazitaet(Enddatum) : 0;
            continue;
        }
        int sd = Startdatum;
        int sz = Startzeit;
        int ed = Enddatum;
        int ez = Endzeit;
        const int platz = CheckMaxLueckeVEnde(sd, sz, ed, ez, dlz);
        if (CalcKapaDiff(sd, sz, ed, ez) < dlz) {
            if (platz <= 0)
                return 0;
            if (Punkt(sd, sz) < Punkt(Enddatum, Endzeit)) {
                Enddatum = sd;
                Endzeit = sz - 1;
            } else {
                // Likewise backwards: never a step that does not lead back.
                --Endzeit;
            }
            continue;
        }
        Enddatum = ed;
        Endzeit = ez;
        return StartTermin(dlz, Startdatum, Startzeit, ed, ez) ? platz : 0;
    }
}

bool TArbeitsplatz::IsLueckeFrei(int Startdatum, int Startzeit, int Enddatum, int Endzeit, int Platz)
{
    if (Platz < 1 || Platz > AnzMitarbeiter())
        return false;
    int sd = Startdatum;
    int sz = Startzeit;
    int ed = Enddatum;
    int ez = Endzeit;
    return CheckLuecke(sd, sz, ed, ez, Platz) == 1;
}

// ---- text form ------------------------------------------------------------------

QString TArbeitsplatz::CommaText() const
{
    // Ten head fields, then eight per special day: the date key, Kapaz and the six window bounds.
    QStringList t{IDPlae,
                  TCommaText::NullText(Benennung),
                  TCommaText::NullText(Platzgruppe),
                  TCommaText::NullText(AuswPlatzVon),
                  QString::number(Ueberzeit),
                  QString::number(AnzMitarbeiter()),
                  TCommaText::NullText(ArmoModellID),
                  QString::number(StandardKapaz),
                  DateToStr(DTStamp),
                  QString::number(KapaSonderList.Count())};
    for (int i = 0; i < KapaSonderList.Count(); ++i) {
        const TKapazPos* k = KapaSonderList.Objects(i);
        t << KapaSonderList.Keys(i);
        for (int v : {k->Kapaz, k->von1, k->bis1, k->von2, k->bis2, k->von3, k->bis3})
            t << QString::number(v);
    }
    return TCommaText::Join(t);
}

void TArbeitsplatz::SetCommaText(const QString& value)
{
    const QStringList t = TCommaText::Split(value);
    IDPlae = TCommaText::Item(t, 0);
    Benennung = TCommaText::TextNull(TCommaText::Item(t, 1));
    Platzgruppe = TCommaText::TextNull(TCommaText::Item(t, 2));
    AuswPlatzVon = TCommaText::TextNull(TCommaText::Item(t, 3));
    Ueberzeit = TCommaText::Int(t, 4);
    SetAnzMitarbeiter(TCommaText::Int(t, 5));
    ArmoModellID = TCommaText::TextNull(TCommaText::Item(t, 6));
    StandardKapaz = TCommaText::Int(t, 7);
    DTStamp = TCommaText::Datum(t, 8);
    const int n = TCommaText::Int(t, 9);
    ClearKapasonderlist();
    for (int i = 0; i < n; ++i) {
        // Special day i begins at field 10 + 8i, so the second at 18.
        const int b = 10 + i * 8;
        auto* k = new TKapazPos;
        // Until Add takes it, k belongs here: a throw while reading frees it and passes on.
        try {
            const QString key = TCommaText::Item(t, b);
            k->Kapaz = TCommaText::Int(t, b + 1);
            k->von1 = TCommaText::Int(t, b + 2);
            k->bis1 = TCommaText::Int(t, b + 3);
            k->von2 = TCommaText::Int(t, b + 4);
            k->bis2 = TCommaText::Int(t, b + 5);
            k->von3 = TCommaText::Int(t, b + 6);
            k->bis3 = TCommaText::Int(t, b + 7);
            if (KapaSonderList.Add(key, k) < 0)
                delete k;
        } catch (...) {
            delete k;
            throw;
        }
    }
}
