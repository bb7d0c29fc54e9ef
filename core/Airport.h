#pragma once
// An airport of the common database's table "airports": codes, names,
// country, Europe flag and time zone, looked up by code through one cache
// for the whole run.
//
//   const TAirport* jfk = TAirport::GetAirport("JFK");   // or by "KJFK"
//   jfk->Timezone()                                   -> "America/New_York"
//   jfk->UTCDiffWinter(), UTCDiffSommer()             -> -5, -4 (year of Aktuell's day)
//   jfk->UTCtoLT(15.01.2024 12:00)                    -> 15.01.2024 07:00
//   jfk->GetTimeDiff2HomeBase(15.01.2024)             -> -6 (home base FRA: -5 - +1)
//   TAirport::GetAirport("XXX")                       -> UnknownAirport(): empty, offsets -20
//
// An airport without a zone has the offsets UnknownUTCDiff (-20) and shows
// Central European time. A cached airport keeps the winter and summer offsets
// of the year in which it was loaded; offsets at other dates are asked anew.
//
// The cache is shared by every thread (the globe looks up its nearest airport
// on a thread of its own) and guarded; it hands out const airports, which stay
// valid until FreeAirportCache. Unknown codes are not cached, so a row added
// later is found by the next look-up.

#include "core/Ort.h"
#include "core/TimezoneList.h"

#include <QString>

#include <memory>

class TAirport : public TOrt {
public:
    TAirport() = default;
    TAirport(const TAirport&) = delete;
    TAirport& operator=(const TAirport&) = delete;

    QString IATA;        // column AIRPKurz
    QString ICAO;        // column AIRPLang
    QString Name;
    QString Stadt;
    QString Land;
    QString EmFieldNo;   // not read from the table; Assign copies it
    QString Variation;   // not read from the table; Assign copies it
    QString iso;         // country code, column ISO
    bool Europa = false;

    // IANA zone name; setting it computes the offsets at 1 January and 1 June
    // of the year of Aktuell's current day. An unknown name throws
    // ETimezoneException after the name is stored.
    const QString& Timezone() const { return FTimeZone; }
    void SetTimezone(const QString& value);
    double UTCDiffWinter() const { return FUTCWinter; }
    double UTCDiffSommer() const { return FUTCSommer; }

    // The place, and from an airport also the zone (offsets recomputed), the
    // texts and the Europe flag.
    void Assign(const TOrt& source) override;

    // The airport with that IATA or ICAO code, cached under the code as given
    // (case-sensitive); UnknownAirport() when the table has no such row.
    // Never nullptr. An unknown zone name of the row throws, nothing cached.
    static const TAirport* GetAirport(const QString& aCode);
    // The one empty airport for unknown codes; never in the cache.
    static const TAirport* UnknownAirport();
    // Frees the cached airports; only when no one holds one any more.
    static void FreeAirportCache();

    // Offset of the airport's zone at D, in hours (TimezoneList().GetUTCDiff).
    double GetAirpUTCDiff(TDateTime D) const;
    // Hours between the airport and the home base of the profile valid at D:
    // own offset minus the home base's, or the own offset (maybe -20) when
    // either is unknown.
    // Side effect: selects the profile valid at D with SetProfilDatum, so the
    // current-profile values of this thread stay at D afterwards. A caller
    // that must keep its own profile state works inside a TProfilStatusScope.
    double GetTimeDiff2HomeBase(TDateTime D) const;
    static double GetTimeDiff2HB(const QString& aCode, TDateTime D);
    static bool isEuropa(const QString& aCode);
    // Local time at the airport of the UTC value DT; Central European time
    // when the offset is not known (no zone, or DT falls into the zone's
    // spring gap when read as a local time).
    TDateTime UTCtoLT(TDateTime DT) const;

private:
    static std::unique_ptr<TAirport> LoadAirport(const QString& aCode);

    QString FTimeZone;
    double FUTCWinter = UnknownUTCDiff;
    double FUTCSommer = UnknownUTCDiff;
};
