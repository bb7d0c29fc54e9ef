#pragma once
// The one way into the common database (airports, aircraft register,
// exchange rates, layover files) for the readers, the online parts and the
// reports: they hand over what they read and get rows back, and never see a
// statement. The logbook has its own door (model/FlugbuchService.h).
//
//   if (!TStammdatenService::Verbunden()) ... tell the user, store nothing
//   TStammdatenService::SpeichereAircraft(liste);     one transaction, all or none
//   TStammdatenService::AirportsImFenster(51.5, 0, 1.8)
//       -> the airports within 1.8 degrees, Status 1 first, then by code
//
//   {
//       TStammdatenTransaktion ta;   // the writes of a scan reach the file together
//       ... RepositoryLayover()->RegisterFile(...) ...
//       ta.Commit();
//   }
//
// Every call uses the calling thread's connection of the common database
// module (TDatacom). Database errors are ESqlError unless a call says
// otherwise.

#include "core/DateTime.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class TSqlTransaction;

// One period of an airframe in table aircraft.
struct TAircraft {
    QString Tailsign;
    QString AType;
    QString Owner;
    TDateTime erstflug = 0;
    TDateTime von = 0;
    TDateTime bis = 0;
    int Status = 1;
};

// One currency's rate of one month in table wuk.
struct TWukEintrag {
    int Numcode = 0;
    int Jahr = 0;
    int Monat = 0;
    QString Land;
    QString Waehrung;
    QString CoAlpha;
    double InEuro = 0;
};

// An airport near a point (code, position, Status 1 for the airports the
// crew flies to).
struct TAirportTreffer {
    QString Code;
    double Lat = 0;
    double Lon = 0;
    int Status = 0;
};

// The position of an airport under both its codes.
struct TAirportKoordinate {
    QString ICAO;
    QString Iata;
    double Lat = 0;
    double Lon = 0;
    bool Europa = false;
};

// Writes to the common database that belong together: begun when the module
// is connected, otherwise nothing happens (and Commit does nothing either).
// Without Commit everything written since is undone.
class TStammdatenTransaktion {
public:
    // ESqlError when the database refuses to begin.
    TStammdatenTransaktion();
    ~TStammdatenTransaktion();
    TStammdatenTransaktion(const TStammdatenTransaktion&) = delete;
    TStammdatenTransaktion& operator=(const TStammdatenTransaktion&) = delete;

    // ESqlError when the database cannot write; undone then.
    void Commit();

private:
    std::unique_ptr<TSqlTransaction> FTransaktion;
};

class TStammdatenService {
public:
    // The module exists and is connected.
    static bool Verbunden();

    // Inserts or updates each period (the row of the same Tailsign and Von),
    // all in one transaction. ESqlError as well when the module is not
    // connected (callers ask Verbunden first to say so in their words).
    static void SpeichereAircraft(const std::vector<TAircraft>& aListe);
    // Inserts or updates each rate (the row of the same CoAlpha, Jahr, Monat
    // and Land), all in one transaction; InDM is InEuro / 1.95583.
    static void SpeichereWechselkurse(const std::vector<TWukEintrag>& aKurse);

    // The airports with a code strictly inside aFenster degrees of latitude
    // and longitude around the point, Status descending, then code. Empty
    // without the module.
    static std::vector<TAirportTreffer> AirportsImFenster(double aLat, double aLon, double aFenster);
    // Every airport's position; none without the module, an empty list when
    // the read fails.
    static std::optional<std::vector<TAirportKoordinate>> AirportKoordinaten();
};
