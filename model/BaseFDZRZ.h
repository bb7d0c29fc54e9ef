#pragma once
// Flight duty time (FDZ) and rest time (RZ) of a duty day under the
// collective agreement (TMTVFDZRZ) and under the legal rules (TLBAFDZRZ),
// with the longest duty period allowed for the report time and the number of
// sectors (MaxFDZ). One calculator of each kind is filled for a day:
//
//   Lufthansa cockpit, home base FRA, A320, winter:
//     FRA-MUC plan 06:00-07:10 UTC, MUC-FRA plan 08:00-09:15 UTC, on block 09:25
//     next duty day: first leg from FRA plan 22:00 UTC
//
//                     collective agreement       legal rules
//     Briefing        04:50-06:00 (70 min)       04:50-06:00
//     Nacharbeitung   09:25-09:55 (30 min)       09:25-09:25 (none)
//     FDZ             04:50-09:55                04:50-09:25
//     RZ              09:55-20:50                09:25-20:50
//     MaxFDZ          report 05:50 LT, 2 sectors: 12:30 long, to 18:20 LT
//
// A period of no length stays one: the post-flight period of the legal
// rules, the rest without a next duty day, a MaxFDZ of 0:00. The end rule of
// the time base would otherwise read such an end as lying past midnight and
// move it a day on.
//
// The company rules read the profile valid on the duty day (the UTC start
// date of its period). The calculators select it in a profile scope of their
// own, so the caller's current-profile values stay as they were.

#include "core/Basetime.h"
#include "core/EinsatzTyp.h"
#include "core/Profil.h"
#include "model/BaseSchicht.h"

#include <QString>

#include <concepts>

class TBaseFDZRZ {
public:
    // The periods cleared, DHTyp 0, no day.
    TBaseFDZRZ();
    virtual ~TBaseFDZRZ();
    TBaseFDZRZ(const TBaseFDZRZ&) = delete;
    TBaseFDZRZ& operator=(const TBaseFDZRZ&) = delete;

    // Every period cleared (TBasetime::Clear), DHTyp 0, and the days given
    // last forgotten, so that no stale day is referred to.
    void Clear();

    // Computes the periods of the duty day; ANextSchicht is the next active
    // duty day or none. Without a day, or for a day without legs, the
    // calculator stays cleared.
    virtual void CalcFDZRZ(const TBaseSchicht* ASchicht, const TBaseSchicht* ANextSchicht);

    // Report time before the day's first leg, post-flight time after its last
    // leg and the neutral time taken off the duty period (day fractions), by
    // the current profile. The base: 30 minutes, 15 minutes, the day's
    // deadhead block time.
    virtual double GetBriefingtime(const TBaseSchicht* ASchicht) const;
    virtual double GetNacharbeit(const TBaseSchicht* ASchicht) const;
    virtual double GetNeutralzeit(const TBaseSchicht* ASchicht) const;

    // From the report time to the planned start of the first leg.
    const TBasetime& Briefing() const { return FBriefing; }
    // After the last on-block.
    const TBasetime& Nacharbeitung() const { return FNacharbeitung; }
    // From the report time to the end of the post-flight period, less the neutral time.
    const TBasetime& FDZ() const { return FFDZ; }
    // From the end of the post-flight period to the report time of the next active duty day.
    const TBasetime& RZ() const { return FRZ; }
    // From the FDZ start for the length MaxFDZLegs gives.
    const TBasetime& MaxFDZ() const { return FMaxFDZ; }
    // Kept cleared: nothing computes them.
    const TBasetime& MinRZ() const { return FMinRZ; }
    const TBasetime& DHZ() const { return FDHZ; }
    int DHTyp() const { return FDHTyp; }

    // The days computed last (not owned); nullptr after Clear.
    const TBaseSchicht* Schicht() const { return FSchicht; }
    const TBaseSchicht* NextSchicht() const { return FNextSchicht; }

private:
    TBasetime FBriefing;
    TBasetime FNacharbeitung;
    TBasetime FFDZ;
    TBasetime FRZ;
    TBasetime FMaxFDZ;
    TBasetime FMinRZ;
    TBasetime FDHZ;
    int FDHTyp = 0;
    const TBaseSchicht* FSchicht = nullptr;
    const TBaseSchicht* FNextSchicht = nullptr;
};

// Collective agreement: the company report time of the first leg and
// post-flight time of the last leg (TFlugbuchitem), no neutral time.
class TMTVFDZRZ : public TBaseFDZRZ {
public:
    double GetBriefingtime(const TBaseSchicht* ASchicht) const override;
    double GetNacharbeit(const TBaseSchicht* ASchicht) const override;
    double GetNeutralzeit(const TBaseSchicht* ASchicht) const override;
};

// Legal rules: the same report time, but the duty period ends at the last
// on-block and the rest period starts there.
class TLBAFDZRZ : public TMTVFDZRZ {
public:
    double GetNacharbeit(const TBaseSchicht* ASchicht) const override;
};

// The longest flight duty period (day fraction) for n sectors by the local
// time of day of the report t. Bands run from just after their first limit
// up to and including the second:
//
//   report      1      2      3      4      5
//   05:50     14:00  12:30  11:00  11:00   8:00   (after 05:00, to 06:00)
//   06:00     the same band;  06:10: 14:00 13:30 12:45 12:15 11:45
//   03:30     13:00  11:00  10:00   0:00   0:00   (0:00: no duty allowed)
//
// Reports after 22:00 up to 03:00, n of 0 or below and n of 6 or more give 14:00.
double MaxFDZLegs(int n, TDateTime t);

// A UTC time of day written as text ("0730" or "7:30") put on the date of
// aTag and given in Central European time: "0730" on 15.07.2020 is
// 15.07.2020 09:30. A text without a time (empty, unreadable, "0000") gives
// aTag unchanged.
TDateTime ZeitAmDatum(const QString& aText, TDateTime aTag);

// ---- both calculators for a duty day of a rotation ---------------------------
//
// The rotation needs its type (Typ, a field or a function), FindSchicht
// (date: the duty day starting on that local date, or none) and
// NextAktivSchicht (day: the next day that is not a layover day, or none).
// Only flight rotations (type 1) and simulator duties (type 3) have duty
// periods; for any other rotation, a date without a duty day or a layover day
// both calculators stay cleared.

template <class U>
concept FDZRZUmlauf = requires(U& u, TDateTime d, TBaseSchicht* s) {
    { u.FindSchicht(d) } -> std::convertible_to<TBaseSchicht*>;
    { u.NextAktivSchicht(s) } -> std::convertible_to<TBaseSchicht*>;
};

namespace FDZRZDetail {

template <class U>
int UmlaufTyp(U& u)
{
    if constexpr (requires { { u.Typ() } -> std::convertible_to<int>; })
        return u.Typ();
    else
        return u.Typ;
}

template <class U>
bool HatDienstzeiten(U& u)
{
    const int typ = UmlaufTyp(u);
    return typ == etEinsatz || typ == etSimulator;
}

inline void ClearBoth(TBaseFDZRZ* aMTV, TBaseFDZRZ* aLBA)
{
    if (aMTV)
        aMTV->Clear();
    if (aLBA)
        aLBA->Clear();
}

}   // namespace FDZRZDetail

// Both calculators for the given duty day of the rotation, with the next
// active day of the rotation as the end of the rest period.
template <FDZRZUmlauf U>
void CalcFDZRZSchicht(U* aUml, TBaseSchicht* aSchicht, TMTVFDZRZ* aMTV, TLBAFDZRZ* aLBA)
{
    FDZRZDetail::ClearBoth(aMTV, aLBA);
    if (!aUml || !aSchicht || !FDZRZDetail::HatDienstzeiten(*aUml) || aSchicht->Layover())
        return;
    // Loading the rotation's legs reads the profile too; the caller's stays.
    TProfilStatusScope scope;
    SetProfilDatum(aSchicht->Datum()->UTCStartdatum());
    const TBaseSchicht* next = aUml->NextAktivSchicht(aSchicht);
    if (aMTV)
        aMTV->CalcFDZRZ(aSchicht, next);
    if (aLBA)
        aLBA->CalcFDZRZ(aSchicht, next);
}

// Both calculators for the duty day of the rotation that starts on the
// (local) date of D.
template <FDZRZUmlauf U>
void CalcFDZRZAmTag(U* aUml, TMTVFDZRZ* aMTV, TLBAFDZRZ* aLBA, TDateTime D)
{
    FDZRZDetail::ClearBoth(aMTV, aLBA);
    if (!aUml || !FDZRZDetail::HatDienstzeiten(*aUml))
        return;
    TProfilStatusScope scope;
    SetProfilDatum(D);
    if (TBaseSchicht* S = aUml->FindSchicht(D))
        CalcFDZRZSchicht(aUml, S, aMTV, aLBA);
}
