#pragma once
// The analysis of one flight leg: great-circle distance, average ground
// speed, sunrise and sunset at both ends, and where along the great circle
// (flown at constant ground speed) the aircraft meets sunrise or sunset at
// its altitude, with the night part of the flight time.
//
//   TFlugdaten fd;
//   fd.SetAbflug(50.0333, 8.5706);     // FRA
//   fd.SetZiel(40.6398, -73.7789);     // JFK
//   fd.SetFL(0);
//   fd.CalcTime(leg);                  // Ist 15.01.2024 10:00-18:20 UTC
//   fd.Werte().distnm  -> 3,340 nm, distkm 6,189 km, Geschwnm 401 kt
//   fd.Werte().Typ     -> TT: day at take-off and landing, no change on the way
//
// Day and night at an instant t, with sunrise R and sunset S of t's UTC day:
//   R < S: day for R < t < S;   R > S (the local day straddles UTC midnight):
//   day for t < S or t > R;     R = S: night. t = R or t = S is night, so a
//   take-off exactly at sunrise is a take-off at night.
//
// The change points are found by bisection along the route down to one
// nautical mile or one minute of the sun times. The climb and descent follow
// 300 ft per nautical mile up to the cruise level FL (FL 0: every probe on
// the ground).
//
// Each calculation starts from cleared results (only the two places stay):
// one that ends early (no flight time, the same place at both ends) shows
// the distance and what it reached, never the pattern of the leg before. Polar day or
// night at either end raises ESonnenFehler ("No rises or sets calculable");
// any failure further along the route is swallowed with the values reached.

#include "core/DateTime.h"
#include "core/QuarnException.h"

#include <QString>

#include <memory>

class TFlugbuchitem;

class ESonnenFehler : public EQuarnException {
public:
    explicit ESonnenFehler(QString message) : EQuarnException(std::move(message)) { }
};

// The day/night pattern of a flight.
enum class TagNachtTyp {
    TT,    // day at take-off and landing ("Tagflug")
    TN,    // day at take-off, night at landing
    NN,    // night at both ends ("Nachtflug")
    NT,    // night at take-off, day at landing
    TNT,   // day at both ends, night in between
    NTN    // night at both ends, day in between
};

// The results of an analysis. Angles ending in "dg" are degrees (north and
// east positive), the other positions radians; distances without a unit
// are central angles from the departure; date-times are UTC.
struct TFlugAnalyseWerte {
    double dist = 0;
    double dist3 = 0, dist3nm = 0, dist3km = 0;
    double dist4 = 0, dist4nm = 0, dist4km = 0;
    double distkm = 0, distnm = 0;
    double Geschwkm = 0, Geschwnm = 0;
    double lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
    double lat1dg = 0, lon1dg = 0, lat2dg = 0, lon2dg = 0;
    double lat3 = 0, lon3 = 0, lat3dg = 0, lon3dg = 0;
    double lat4 = 0, lon4 = 0, lat4dg = 0, lon4dg = 0;
    bool NachtLand = false;
    bool NachtStart = false;
    double NightFlight = 0;   // day fraction
    TDateTime sunrise1 = 0, sunset1 = 0;   // departure, UTC day of take-off
    TDateTime sunrise2 = 0, sunset2 = 0;   // destination, UTC day of landing
    TDateTime sunrise3 = 0, sunset3 = 0;   // the last probe, at its altitude
    int TA1 = 0, TA2 = 0, TA3 = 0;         // 1 day, 0 night
    TDateTime Time3 = 0, Time4 = 0;
    TagNachtTyp Typ = TagNachtTyp::TT;
    double flugzeit = 0;                   // day fraction
};

class TFlugdaten {
public:
    TFlugdaten();
    virtual ~TFlugdaten();
    TFlugdaten(const TFlugdaten&) = delete;
    TFlugdaten& operator=(const TFlugdaten&) = delete;

    // Positions in degrees and the cruise level, set before CalcTime.
    void SetAbflug(double latdg, double londg);
    void SetZiel(double latdg, double londg);
    void SetFL(int aFL) { m_fl = aFL; }
    int FL() const { return m_fl; }

    // Analyses a copy of the leg; the leg stays the caller's.
    void CalcTime(const TFlugbuchitem& aFlug);
    // Every value back to 0, the pattern TT, FL 0.
    void Clear();

    const TFlugAnalyseWerte& Werte() const { return w; }

    // Day flag at t for the sun events R and S of t's UTC day: 1 day, 0 night.
    static int IsTag(TDateTime t, TDateTime R, TDateTime S);
    // The UTC sunrise (sunset) of t's UTC day at the place, seen from flight
    // level aFL; ESonnenFehler when the sun does not reach that altitude.
    static TDateTime Sonnenaufgang(TDateTime t, double latdg, double londg, double aFL);
    static TDateTime Sonnenuntergang(TDateTime t, double latdg, double londg, double aFL);

private:
    void CalcTagNacht();
    void FindWechsel(int aTag, double aFrom, double aTo);
    void CalcPosition(double x, double& lat, double& lon) const;
    bool HasWechsel() const;
    // The period the ends are judged by: Ist, or Plan while Ist has no date.
    void Endzeiten(TDateTime& start, TDateTime& ende) const;

    TFlugAnalyseWerte w;
    int m_fl = 0;
    std::unique_ptr<TFlugbuchitem> m_flug;
};

// A central angle in nautical miles (one per arc minute) and kilometres.
double WinkelNachNm(double angle);
double WinkelNachKm(double angle);

// The leg the analysis window builds from its input: planned period on
// aDatum from off-block to on-block (an on-block not after the off-block is
// on the next day), the actual period the same with its start moved by the
// taxi minutes, so that 23:30 to 01:10 with 10 taxi minutes flies 1:30.
std::unique_ptr<TFlugbuchitem> AnalyseFlug(const QString& aVon, const QString& aNach, TDateTime aDatum,
                                           TDateTime aOffBlock, TDateTime aOnBlock, int aRollzeit);

// Night flying time of a stored leg in hours at FL 340, and whether it
// landed at night; 0 (and false) when either airport is not known. Polar day
// or night at an end raises ESonnenFehler.
double CalcNightFlight(const TFlugbuchitem& aFlug, bool& aNachtLand);

// The airport coordinates that CalcNightFlight reads, kept for the run and
// guarded for the statistics thread. Codes are IATA or ICAO, any letter case.
struct TAPObj {
    bool Europa = false;
    QString Iata;
    QString ICAO;
    double lat = 0;
    double lon = 0;
};
// (Re)reads the coordinates from the common database of this thread.
void LoadAirportCoords();
bool FindAirportCoords(const QString& aCode, TAPObj& aAirport);
