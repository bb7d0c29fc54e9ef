#pragma once
// A place on the earth: latitude and longitude in degrees (north and east
// positive), with the great-circle distance to another place and the sun's
// rise and set seen from a flight level above it.
//
//   TOrt fra(50.0333, 8.5706), jfk(40.6397, -73.7789);
//   double nm = 0;
//   fra.Entfernung(jfk, nm)              -> 6189.4 km, nm 3339.8
//   fra.Sunrise(21.06.2024, 0)           -> 21.06.2024 03:16:22 UTC
//   fra.Sunrise(21.06.2024, 350)         -> 21.06.2024 02:48:39 UTC (the horizon dips at FL 350)
//   TOrt(78.25, 15.46).Sunrise(21.06.2024, 0) -> 0 (midnight sun)
//
// Sun events are those of the UTC day of the date given (the astronomy
// library's convention): west of Greenwich the evening's sunset may belong
// to the UTC day before.
//
// Rise and set are those of the sun's upper limb with refraction (its
// centre 0.8333 degrees below the horizon), within a few seconds of the
// published tables.

#include "core/DateTime.h"

#include <numbers>

// Degrees to radians and back, as every place on the earth is turned.
inline double GradNachRad(double dg)
{
    return dg * std::numbers::pi / 180.0;
}
inline double RadNachGrad(double rad)
{
    return rad * 180.0 / std::numbers::pi;
}

class TOrt {
public:
    TOrt() = default;
    TOrt(double aLat, double aLon);
    virtual ~TOrt() = default;
    TOrt(const TOrt&) = default;
    TOrt& operator=(const TOrt&) = default;

    double Lat() const { return fLatDG; }
    void SetLat(double value);
    double Lon() const { return fLonDG; }
    void SetLon(double value);
    double LatDG() const { return fLatDG; }
    double LonDG() const { return fLonDG; }
    double LatR() const { return fLatR; }
    double LonR() const { return fLonR; }

    // Takes the position of the source.
    virtual void Assign(const TOrt& source);

    // Great-circle distance in kilometres (earth radius 6371 km); nm gets the
    // nautical miles (arc minutes). Both are 0 when it cannot be computed.
    double Entfernung(const TOrt& other, double& nm) const;
    // The angle between two places at the earth's centre (radians, latitude
    // and longitude in radians), by the cosine formula; rounding that carries
    // the cosine past 1 or -1 is taken back. NaN when a value is no number.
    static double Mittelpunktswinkel(double lat1R, double lon1R, double lat2R, double lon2R);

    // UTC date-time of sunrise (sunset) on the day of D seen from flight level
    // aFL (hundreds of feet) above the place; 0 when the sun does not rise
    // (set) that day.
    TDateTime Sunrise(TDateTime D, double aFL) const;
    TDateTime SunSet(TDateTime D, double aFL) const;

protected:
    double fLatDG = 0;
    double fLonDG = 0;
    double fLatR = 0;
    double fLonR = 0;
};
