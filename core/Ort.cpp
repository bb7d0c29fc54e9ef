#include "core/Ort.h"

#include <libnova/precession.h>
#include <libnova/rise_set.h>
#include <libnova/solar.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

constexpr double kErdradiusKm = 6371.0;
// Julian day of 30.12.1899 00:00, the zero of the date-time values.
constexpr double kJulianDayOfZero = 2415018.5;

// The astronomy library keeps the last values it computed in statics.
std::mutex gAstroMutex;

// The library gives the sun's place against the equator and equinox of
// 01.01.2000, but measures the hour angle with the sidereal time of the day
// itself. The equinox moves about 50 arc seconds a year, so the sun would
// pass the meridian about 3.5 seconds earlier for every year since 2000
// (76 seconds in 2021). Its place is therefore carried to the equinox of the
// day before the rise and set are sought.
void SonneZumTag(double JD, ln_equ_posn* position)
{
    ln_equ_posn j2000{};
    ln_get_solar_equ_coords(JD, &j2000);
    ln_get_equ_prec(&j2000, JD, position);
}

// Altitude of the sun's centre at rise and set seen from the flight level:
// refraction and semi-diameter, and the dip of the horizon above the ground.
double Horizont(double aFL)
{
    double horizon = LN_SOLAR_STANDART_HORIZON;
    if (aFL > 0)
        horizon -= RadNachGrad(std::acos(212206.0 / (212206.0 + aFL)));
    return horizon;
}

TDateTime SunEvent(double latDG, double lonDG, TDateTime D, double aFL, bool rise)
{
    const double horizon = Horizont(aFL);
    ln_lnlat_posn observer{lonDG, latDG};   // east positive
    ln_rst_time rst{};
    int rc = 0;
    {
        const std::lock_guard<std::mutex> lock(gAstroMutex);
        rc = ln_get_body_rst_horizon(std::floor(D) + kJulianDayOfZero, &observer, SonneZumTag, horizon, &rst);
    }
    // 1: the sun stays above that altitude all day, -1: below.
    if (rc != 0 || !std::isfinite(horizon))
        return 0;
    const double jd = rise ? rst.rise : rst.set;
    if (!std::isfinite(jd))
        return 0;
    return jd - kJulianDayOfZero;
}

}   // namespace

TOrt::TOrt(double aLat, double aLon)
{
    SetLat(aLat);
    SetLon(aLon);
}

void TOrt::SetLat(double value)
{
    fLatDG = value;
    fLatR = GradNachRad(value);
}

void TOrt::SetLon(double value)
{
    fLonDG = value;
    fLonR = GradNachRad(value);
}

void TOrt::Assign(const TOrt& source)
{
    SetLat(source.Lat());
    SetLon(source.Lon());
}

double TOrt::Mittelpunktswinkel(double lat1R, double lon1R, double lat2R, double lon2R)
{
    const double x = std::sin(lat1R) * std::sin(lat2R) + std::cos(lat1R) * std::cos(lat2R) * std::cos(lon1R - lon2R);
    // Rounding may carry the cosine just beyond 1 for places a few metres
    // apart, and beyond -1 for opposite ones; both are still answerable.
    return std::acos(std::clamp(x, -1.0, 1.0));
}

double TOrt::Entfernung(const TOrt& other, double& nm) const
{
    nm = 0;
    // The cosine formula leaves a few centimetres of rounding between a place
    // and itself (or carries its argument past 1); the same place is 0 away.
    if (fLatR == other.fLatR && fLonR == other.fLonR)
        return 0;
    const double c = Mittelpunktswinkel(fLatR, fLonR, other.fLatR, other.fLonR);
    if (!std::isfinite(c))
        return 0;
    nm = c * 180.0 * 60.0 / M_PI;
    return c * kErdradiusKm;
}

TDateTime TOrt::Sunrise(TDateTime D, double aFL) const
{
    return SunEvent(fLatDG, fLonDG, D, aFL, true);
}

TDateTime TOrt::SunSet(TDateTime D, double aFL) const
{
    return SunEvent(fLatDG, fLonDG, D, aFL, false);
}
