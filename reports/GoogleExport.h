#pragma once
// The export into a calendar of the user's Google account
// (online/GoogleKalender.h): events in Central European local time, marked
// by colour 9, which nothing else of this program uses; before writing, the
// marked events of the range are deleted, every page of them.
//
//   [Export] GoogleKal "Dienst"         the calendar of that title
//   timed entry     {"start":{"dateTime":"2021-01-10T09:05:00","timeZone":"Europe/Berlin"},...}
//   whole-day entry {"start":{"date":"2021-01-20"},"end":{"date":"2021-01-23"}}
//                   (an absence 20.-22.01. ends after its last day)
//   deleted         "10.01.2021 09:05:00 LH400 FRA-JFK gelöscht."
//
// An unknown title reports "No Calendar found" and Connect fails; a sign-in
// that gives no token fails Connect with a German reason (Fehler). Server
// errors throw EQuarnException with a German message and end the run.

#include "reports/ExportItem.h"

#include <QJsonObject>

class TGoogleKalender;

class TGoogleExport : public TCustomExport {
public:
    // The client is not owned.
    explicit TGoogleExport(TGoogleKalender* cal);
    ~TGoogleExport() override;

    // A pause after every change, which keeps a long run within the
    // service's rate of requests.
    int PauseMs = 100;

    bool Connect() override;
    void Loeschen() override;
    void SaveIt(TExportItem& item) override;
    void Disconnect() override;
    QString Fehler() const override { return FFehler; }

    QString KalenderID() const { return FKalenderID; }
    // The event of an entry as the calendar interface takes it.
    static QJsonObject Termin(TExportItem& item);

private:
    void Pause() const;

    TGoogleKalender* FCal;
    QString FKalenderID;
    QString FFehler;
};
