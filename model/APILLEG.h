#pragma once
// The leg log (landing report) of one leg as the crew REST API delivers it,
// one class per JSON object, filled by member name:
//
//   {"flightDesignator":"LH400","departureAirport":"FRA","destinationAirport":"JFK",
//    "flightDate":"2024-07-03","tailsign":"DAIPA","landingPerformed":"true",
//    "lowVisibilityApproach":"false","pkNumber":"0470815",
//    "events":{"aircraft":{"out":"2024-07-03T09:12:00Z","off":"...","on":"...","in":"2024-07-03T17:42:00Z"},
//              "flightLog":{"out":"2024-07-03T09:14:00Z","in":"2024-07-03T17:40:00Z"},
//              "tango":{"out":"...","off":"..."}}}

#include <QJsonObject>
#include <QString>

#include <memory>

namespace APILLEG {

struct TAircraftClass {
    QString in, off, on, out;
    QJsonObject ToJson() const;
    static TAircraftClass FromJson(const QJsonObject& o);
};

struct TFlightLogClass {
    QString in, out;
    QJsonObject ToJson() const;
    static TFlightLogClass FromJson(const QJsonObject& o);
};

struct TTangoClass {
    QString off, out;
    QJsonObject ToJson() const;
    static TTangoClass FromJson(const QJsonObject& o);
};

struct TEventsClass {
    TAircraftClass aircraft;
    TFlightLogClass flightLog;
    TTangoClass tango;
    QJsonObject ToJson() const;
    static TEventsClass FromJson(const QJsonObject& o);
};

class TAPILLEGClass {
public:
    QString departureAirport;
    QString destinationAirport;
    QString flightDate;
    QString flightDesignator;
    QString landingPerformed;
    QString lowVisibilityApproach;
    QString pkNumber;
    QString tailsign;
    TEventsClass events;

    // True for a document that was empty or "null".
    bool Leer = false;

    QJsonObject ToJson() const;
    QString ToJsonString() const;
    // Empty text or "null": an empty record (Leer). Anything that is no JSON
    // object: EQuarnConvertError "Der Eingabewert ist kein gültiges Objekt".
    static std::unique_ptr<TAPILLEGClass> FromJsonString(const QString& text);
    static std::unique_ptr<TAPILLEGClass> LoadFromFile(const QString& fileName);
};

}   // namespace APILLEG
