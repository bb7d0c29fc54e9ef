/*
 * Searches its own thread for the airport nearest a clicked point. run reads the window of
 * airports through Umgebung, and Waehle picks one of them; only a found index emits Gefunden.
 */
#include "reports/FindAirport.h"

#include "core/QuarnException.h"
#include "model/StammdatenService.h"

#include <cmath>

TFindAirport::TFindAirport(double aLat, double aLon, QObject* parent) : QThread(parent), lat(aLat), lon(aLon) { }

double TFindAirport::calcdist(double aLat, double aLon, double alat, double alon)
{
    return std::sqrt((aLat - alat) * (aLat - alat) + (aLon - alon) * (aLon - alon));
}

int TFindAirport::Waehle(const std::vector<TAirportTreffer>& aRows, double aLat, double aLon)
{
    int best = -1;
    double b = 10000;
    for (int i = 0; i < int(aRows.size()); ++i) {
        const TAirportTreffer& r = aRows[i];
        const double d = calcdist(aLat, aLon, r.Lat, r.Lon);
        // A click right on the airport (d = 0) is the best hit there is.
        if (d >= MaxDistanz)
            continue;
        // A Status 1 row replaces any farther best. A Status 0 row only replaces a best farther
        // than 1 degree, or the start value 10000 when nothing has been kept yet.
        if (d < b && (r.Status == 1 || b > 1)) {
            b = d;
            best = i;
        }
    }
    return best;
}

std::vector<TAirportTreffer> TFindAirport::Umgebung(double aLat, double aLon)
{
    return TStammdatenService::AirportsImFenster(aLat, aLon, Fenster);
}

void TFindAirport::run()
{
    try {
        // Both the read and the choice run on this thread, so the point is searched without
        // blocking the caller.
        const std::vector<TAirportTreffer> rows = Umgebung(lat, lon);
        const int i = Waehle(rows, lat, lon);
        if (i >= 0)
            Q_EMIT Gefunden(rows[i].Code, lat, lon);
    } catch (const EQuarnException&) {
        // A search that cannot read shows nothing, like one that finds nothing.
    }
}
