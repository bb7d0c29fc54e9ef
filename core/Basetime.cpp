#include "core/Basetime.h"

#include "core/Hilfsfunktionen.h"

#include <cmath>

namespace {

constexpr qint64 kMSecsPerDay = 86400000;
constexpr qint64 kMSecsPerHour = 3600000;
constexpr double kOneHour = 1.0 / 24.0;
constexpr double kWholeDayEnd = 1439.0 / 1440.0;   // 23:59

// Values of the rules are compared in whole milliseconds, the program's
// resolution, so that the same time reached by two sums compares equal.
qint64 Ms(TDateTime v)
{
    return DurationToMSecs(v);
}

// The date part is the value cut toward zero, the time part the rest with the
// value's sign (modf), both at millisecond resolution.
TDateTime DatePart(TDateTime v)
{
    return static_cast<double>(Ms(v) / kMSecsPerDay);
}

TDateTime TimePart(TDateTime v)
{
    return static_cast<double>(Ms(v) % kMSecsPerDay) / DateTimeConst::MSecsPerDay;
}

}   // namespace

TDateTime UTCToLT(TDateTime t)
{
    return IsSommerzeit(t) ? t + 2 * kOneHour : t + kOneHour;
}

TDateTime LTToUTC(TDateTime t)
{
    // Asked of the local value itself, summer time would begin and end two
    // hours early in local terms: local 00:30 of the spring switch day would
    // be 22:30 UTC instead of 23:30.
    const TDateTime sommer = t - 2 * kOneHour;
    return IsSommerzeit(sommer) ? sommer : t - kOneHour;
}

int HoursBetween(TDateTime a, TDateTime b)
{
    return static_cast<int>(DurationToMSecs(b - a) / kMSecsPerHour);
}

int TimeToMin(TDateTime t)
{
    int h = 0, m = 0, s = 0, ms = 0;
    DecodeTime(t, h, m, s, ms);
    return h * 60 + m;
}

bool SameTime(TDateTime a, TDateTime b)
{
    const qint64 d = DurationToMSecs(a - b);
    return (d < 0 ? -d : d) < kMSecsPerDay / 1000;
}

bool IsGanzerTagLT(TDateTime aStart, TDateTime aEnde)
{
    const TDateTime s = UTCToLT(aStart);
    const TDateTime e = UTCToLT(aEnde);
    return Ms(TimePart(s)) == 0 && SameTime(s + kWholeDayEnd, e);
}

// ---- TBasetime --------------------------------------------------------------

void TBasetime::ApplyStart(TDateTime x)
{
    FUTCStart = x;
    if (FUTCEnde == 0)
        FUTCEnde = x;
}

void TBasetime::ApplyEnde(TDateTime x)
{
    FUTCEnde = x;
    if (x == 0)
        return;

    // Over midnight: the end of a span entered as a date and two times of day
    // lies on the next day, unless the pair is one whole local day.
    if (Ms(FUTCEnde) <= Ms(FUTCStart)) {
        if (IsGanzerTagLT(FUTCStart - 1, FUTCEnde))
            FUTCStart -= 1;
        else
            FUTCEnde += 1;
    }

    // Around the autumn switch the local end may read before the local start;
    // LTEnde already accounts for it, so nothing more is rolled.
    TDateTime spring = 0, autumnEnd = 0, springStart = 0, autumnStart = 0;
    SommerzeitDesJahres(FUTCEnde, spring, autumnEnd);
    SommerzeitDesJahres(FUTCStart, springStart, autumnStart);
    if (Ms(LTEnde()) > Ms(autumnEnd) && Ms(autumnStart) > Ms(LTStart() - 1))
        return;

    // Around the spring switch the lost hour can leave the end just before the start.
    if (Ms(FUTCStart - 1) < Ms(spring) && Ms(FUTCEnde) > Ms(spring)) {
        if (Ms(FUTCEnde) >= Ms(FUTCStart) - kMSecsPerHour)
            return;
        FUTCEnde += 1;
        if (Ms(LTStartzeit()) != 0) {
            FUTCStart += 1;
            FUTCEnde += 1;
        }
        return;
    }

    if (Ms(FUTCStart) > Ms(FUTCEnde))
        FUTCEnde += 1;
}

void TBasetime::SetGanzerTag(TDateTime tag)
{
    // Local 00:00 and 23:59 of the day, each converted on its own: the day
    // may have 23 or 25 hours.
    const TDateTime tagLT = DatePart(tag);
    FUTCStart = LTToUTC(tagLT);
    FUTCEnde = LTToUTC(tagLT + kWholeDayEnd);
}

void TBasetime::SetUTCStart(TDateTime value)
{
    ApplyStart(value);
}

void TBasetime::SetUTCEnde(TDateTime value)
{
    ApplyEnde(value);
}

TDateTime TBasetime::UTCStartdatum() const
{
    return DatePart(FUTCStart);
}

void TBasetime::SetUTCStartdatum(TDateTime value)
{
    ApplyStart(TimePart(FUTCStart) + value);
}

TDateTime TBasetime::UTCStartzeit() const
{
    return TimePart(FUTCStart);
}

void TBasetime::SetUTCStartzeit(TDateTime value)
{
    ApplyStart(DatePart(FUTCStart) + TimePart(value));
}

TDateTime TBasetime::UTCEnddatum() const
{
    return DatePart(FUTCEnde);
}

void TBasetime::SetUTCEnddatum(TDateTime value)
{
    FUTCEnde = TimePart(FUTCEnde) + value;
}

TDateTime TBasetime::UTCEndzeit() const
{
    return TimePart(FUTCEnde);
}

void TBasetime::SetUTCEndzeit(TDateTime value)
{
    ApplyEnde(DatePart(FUTCEnde) + TimePart(value));
}

TDateTime TBasetime::LTStart() const
{
    return UTCToLT(FUTCStart);
}

void TBasetime::SetLTStart(TDateTime value)
{
    ApplyStart(LTToUTC(value));
}

TDateTime TBasetime::LTEnde() const
{
    TDateTime e = UTCToLT(FUTCEnde);
    if (Ms(e) < Ms(LTStart()))
        e += 1;
    return e;
}

void TBasetime::SetLTEnde(TDateTime value)
{
    ApplyEnde(LTToUTC(value));
}

TDateTime TBasetime::LTStartdatum() const
{
    return DatePart(LTStart());
}

void TBasetime::SetLTStartdatum(TDateTime value)
{
    ApplyStart(LTToUTC(DatePart(value) + LTStartzeit()));
}

TDateTime TBasetime::LTStartzeit() const
{
    return TimePart(LTStart());
}

void TBasetime::SetLTStartzeit(TDateTime value)
{
    ApplyStart(LTToUTC(LTStartdatum() + TimePart(value)));
}

TDateTime TBasetime::LTEnddatum() const
{
    return DatePart(LTEnde());
}

void TBasetime::SetLTEnddatum(TDateTime value)
{
    FUTCEnde = LTToUTC(DatePart(value) + LTEndzeit());
}

TDateTime TBasetime::LTEndzeit() const
{
    return TimePart(LTEnde());
}

void TBasetime::SetLTEndzeit(TDateTime value)
{
    ApplyEnde(LTToUTC(LTEnddatum() + TimePart(value)));
}

void TBasetime::Clear()
{
    SetLTStart(0);
    SetLTEnde(0);
}

void TBasetime::Assign(const TBasetime& source)
{
    FUTCStart = source.FUTCStart;
    FUTCEnde = source.FUTCEnde;
}
