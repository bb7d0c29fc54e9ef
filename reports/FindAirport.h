#pragma once
// The nearest airport of the common database to a point clicked on the
// globe, searched on a thread of its own with its own connection, so that
// the globe keeps turning meanwhile.
//
// Airports within 1.8 degrees of latitude and longitude are read, those
// with Status 1 (the airports the crew flies to) first; within 1.5 degrees
// (straight in degrees, calcdist) the nearest with Status 1 wins, and one
// with Status 0 only when nothing better than 1 degree was found before it:
//
//   Status 1 at 0.9, Status 0 at 0.5       the Status 1 airport
//   Status 0 at 1.2, Status 0 at 0.5       the one at 0.5
//   nothing within 1.5                     no result, no signal
//   a click at longitude 0 (Greenwich)     searched like any other
//
// The result reaches the window by the queued signal Gefunden; a window
// closed meanwhile has dropped the connection and hears nothing. The thread
// deletes itself when it ends (Starte).

#include "model/StammdatenService.h"

#include <QString>
#include <QThread>

#include <vector>

class TFindAirport : public QThread {
    Q_OBJECT
public:
    static constexpr double Fenster = 1.8;
    static constexpr double MaxDistanz = 1.5;

    TFindAirport(double aLat, double aLon, QObject* parent = nullptr);

    double lat = 0;
    double lon = 0;

    // Degrees between the click and an airport.
    static double calcdist(double aLat, double aLon, double alat, double alon);
    // The index of the result among rows in reading order (Status
    // descending, then code); -1 when none.
    static int Waehle(const std::vector<TAirportTreffer>& aRows, double aLat, double aLon);
    // The airports of the search window around the point, in reading order,
    // through the calling thread's connection to the common database.
    // Raises ESqlError when the read fails.
    static std::vector<TAirportTreffer> Umgebung(double aLat, double aLon);

    // Creates, starts and lets go a search; the result comes to aEmpfaenger's
    // slot on its thread, unless aEmpfaenger is gone by then.
    template <typename Empfaenger, typename Slot>
    static TFindAirport* Starte(double aLat, double aLon, Empfaenger* aEmpfaenger, Slot aSlot)
    {
        auto* t = new TFindAirport(aLat, aLon);
        QObject::connect(t, &TFindAirport::Gefunden, aEmpfaenger, aSlot, Qt::QueuedConnection);
        QObject::connect(t, &QThread::finished, t, &QObject::deleteLater);
        t->start();
        return t;
    }

Q_SIGNALS:
    // The code of the airport found and the point clicked.
    void Gefunden(const QString& aCode, double aLat, double aLon);

protected:
    void run() override;
};
