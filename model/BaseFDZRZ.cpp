#include "model/BaseFDZRZ.h"

#include "core/Hilfsfunktionen.h"

#include <array>

namespace {

constexpr qint64 kMSecsPerDay = 86400000;
constexpr qint64 kMSecsPerMinute = 60000;

double Minuten(int m)
{
    return m / DateTimeConst::MinsPerDay;
}

// Point in time plus a duration, on the millisecond grid, so that a period
// of 70 minutes reads exactly 70 minutes and equal ends compare equal.
TDateTime Plus(TDateTime t, double dauer)
{
    return MSecsToDateTime(DateTimeToMSecs(t) + DurationToMSecs(dauer));
}

bool Gleich(TDateTime a, TDateTime b)
{
    return DateTimeToMSecs(a) == DateTimeToMSecs(b);
}

// A fresh span takes its start as its end as well, without any end rule:
// the one way to hold a period of no length.
void LeerAb(TBasetime& t, TDateTime start)
{
    TBasetime leer;
    leer.SetUTCStart(start);
    t.Assign(leer);
}

// Writes a period through the writers of the time base; start and end alike
// give a period of no length instead of one rolled a day on.
void SetzeUTC(TBasetime& t, TDateTime start, TDateTime ende)
{
    t.SetUTCStart(start);
    if (Gleich(ende, start))
        LeerAb(t, t.UTCStart());
    else
        t.SetUTCEnde(ende);
}

void SetzeLT(TBasetime& t, TDateTime start, TDateTime ende)
{
    t.SetLTStart(start);
    if (Gleich(ende, start))
        LeerAb(t, t.UTCStart());
    else
        t.SetLTEnde(ende);
}

// The bands of the report time in minutes of the day: each runs from just
// after the upper limit of the band before (the first from 03:00) up to and
// including its own, with the limits in minutes for 1 to 5 sectors.
struct TMaxFDZBand {
    int bis;
    std::array<int, 5> minuten;
};

constexpr int H(int h, int m = 0)
{
    return h * 60 + m;
}

constexpr int kErsteBandStart = H(3);
constexpr int kRueckfall = H(14);

constexpr std::array<TMaxFDZBand, 15> kMaxFDZBaender = {{
    {H(4), {H(13), H(11), H(10), H(0), H(0)}},
    {H(5), {H(13), H(11), H(11), H(10), H(0)}},
    {H(6), {H(14), H(12, 30), H(11), H(11), H(8)}},
    {H(7), {H(14), H(13, 30), H(12, 45), H(12, 15), H(11, 45)}},
    {H(8), {H(14), H(13, 30), H(13, 15), H(13, 15), H(12, 15)}},
    {H(11), {H(14), H(13, 30), H(13, 30), H(13, 15), H(12, 30)}},
    {H(12), {H(14), H(13, 30), H(13), H(12, 30), H(12, 15)}},
    {H(13), {H(14), H(13, 30), H(13, 15), H(13, 15), H(12, 15)}},
    {H(13, 30), {H(13, 30), H(13, 30), H(12), H(12), H(11, 30)}},
    {H(14), {H(13, 30), H(13), H(12), H(12), H(11, 30)}},
    {H(15), {H(13), H(13), H(11, 30), H(11, 30), H(9, 30)}},
    {H(16), {H(13), H(13), H(10, 30), H(10, 30), H(8, 30)}},
    {H(17), {H(12), H(12), H(10), H(10), H(8)}},
    {H(18), {H(12), H(12), H(10), H(10), H(0)}},
    {H(22), {H(12), H(12), H(10), H(9, 45), H(0)}},
}};

}   // namespace

// ---- TBaseFDZRZ ---------------------------------------------------------------

TBaseFDZRZ::TBaseFDZRZ()
{
    Clear();
}

TBaseFDZRZ::~TBaseFDZRZ() = default;

void TBaseFDZRZ::Clear()
{
    for (TBasetime* t : {&FBriefing, &FNacharbeitung, &FFDZ, &FRZ, &FMaxFDZ, &FMinRZ, &FDHZ})
        t->Clear();
    FDHTyp = 0;
    FSchicht = nullptr;
    FNextSchicht = nullptr;
}

void TBaseFDZRZ::CalcFDZRZ(const TBaseSchicht* ASchicht, const TBaseSchicht* ANextSchicht)
{
    Clear();
    // A day without legs has no report time to start from.
    if (!ASchicht || !ASchicht->FirstFlug())
        return;
    FSchicht = ASchicht;
    FNextSchicht = ANextSchicht && ANextSchicht->FirstFlug() ? ANextSchicht : nullptr;

    TProfilStatusScope scope;
    SetProfilDatum(ASchicht->Datum()->UTCStartdatum());

    const TDateTime erstStart = ASchicht->FirstFlug()->MTVStart();
    SetzeUTC(FBriefing, Plus(erstStart, -GetBriefingtime(ASchicht)), erstStart);

    const TDateTime letztEnde = ASchicht->LastFlug()->LBAEnde();
    SetzeUTC(FNacharbeitung, letztEnde, Plus(letztEnde, GetNacharbeit(ASchicht)));

    SetzeUTC(FFDZ, FBriefing.UTCStart(), Plus(FNacharbeitung.UTCEnde(), -GetNeutralzeit(ASchicht)));

    // Without a next duty day the rest period has no length.
    TDateTime rzEnde = FNacharbeitung.UTCEnde();
    if (FNextSchicht)
        rzEnde = Plus(FNextSchicht->FirstFlug()->MTVStart(), -GetBriefingtime(FNextSchicht));
    SetzeUTC(FRZ, FNacharbeitung.UTCEnde(), rzEnde);

    const TDateTime lt = FFDZ.LTStart();
    SetzeLT(FMaxFDZ, lt, Plus(lt, MaxFDZLegs(ASchicht->Legs(), lt)));
}

double TBaseFDZRZ::GetBriefingtime(const TBaseSchicht*) const
{
    return Minuten(30);
}

double TBaseFDZRZ::GetNacharbeit(const TBaseSchicht*) const
{
    return Minuten(15);
}

double TBaseFDZRZ::GetNeutralzeit(const TBaseSchicht* ASchicht) const
{
    return ASchicht ? ASchicht->DHTime() : 0;
}

// ---- TMTVFDZRZ / TLBAFDZRZ ------------------------------------------------------

double TMTVFDZRZ::GetBriefingtime(const TBaseSchicht* ASchicht) const
{
    const TFlugbuchitem* erst = ASchicht ? ASchicht->FirstFlug() : nullptr;
    return erst ? erst->Briefingzeit() : 0;
}

double TMTVFDZRZ::GetNacharbeit(const TBaseSchicht* ASchicht) const
{
    const TFlugbuchitem* letzt = ASchicht ? ASchicht->LastFlug() : nullptr;
    return letzt ? letzt->Nacharbeitszeit() : 0;
}

double TMTVFDZRZ::GetNeutralzeit(const TBaseSchicht*) const
{
    return 0;
}

double TLBAFDZRZ::GetNacharbeit(const TBaseSchicht*) const
{
    return 0;
}

// ---- helpers --------------------------------------------------------------------

double MaxFDZLegs(int n, TDateTime t)
{
    qint64 ms = DateTimeToMSecs(t) % kMSecsPerDay;
    if (ms < 0)
        ms += kMSecsPerDay;
    const qint64 erstStart = kErsteBandStart * kMSecsPerMinute;
    if (n < 1 || n > 5 || ms <= erstStart)
        return Minuten(kRueckfall);
    for (const TMaxFDZBand& band : kMaxFDZBaender) {
        if (ms <= band.bis * kMSecsPerMinute)
            return Minuten(band.minuten[static_cast<size_t>(n - 1)]);
    }
    return Minuten(kRueckfall);
}

TDateTime ZeitAmDatum(const QString& aText, TDateTime aTag)
{
    // StrToZeit reads an unreadable text as 0, which leaves the day as it is.
    const TDateTime t = StrToZeit(aText);
    if (DurationToMSecs(t) == 0)
        return aTag;
    return UTCToLT(DateOf(aTag) + t);
}
