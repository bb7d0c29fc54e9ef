#pragma once
// The crew list of one flight as the crew REST API gives it, one class per
// JSON object, filled by member name (missing members stay empty or 0):
//
//   {"flightDesignator":"LH 400","flightDate":"2024-07-02","departureAirport":"FRA",
//    "arrivalAirport":"JFK","crewMembers":[
//      {"pkNumber":"","lastName":"Meyer","firstName":"Anna","courseNumber":7,
//       "crewPosition":"FO","posPrefix":"","dutyCode":"OD",
//       "exFlight":{"flightDesignator":"LH 399","flightDate":"...","dutyCode":"OD","legSequenceNo":1},
//       "toFlight":{"flightDesignator":"LH 401", ...}}]}
//
// CrewMemberKey gives the member above "MeAn0007": the personnel number,
// or without one two letters of each name and the course with four digits.

#include <QJsonObject>
#include <QString>

#include <memory>
#include <vector>

namespace APICrewList {

struct TFlightClass {
    QString dutyCode;
    QString flightDate;
    QString flightDesignator;
    int legSequenceNo = 0;

    QJsonObject ToJson() const;
    static TFlightClass FromJson(const QJsonObject& o);
};
struct TExFlightClass : TFlightClass { };
struct TToFlightClass : TFlightClass { };

struct TCrewMember {
    double courseNumber = 0;
    QString crewPosition;
    QString dutyCode;
    TExFlightClass exFlight;
    QString firstName;
    QString lastName;
    QString pkNumber;
    QString posPrefix;
    TToFlightClass toFlight;

    QJsonObject ToJson() const;
    static TCrewMember FromJson(const QJsonObject& o);
};

class TAPICrewlist {
public:
    QString arrivalAirport;
    std::vector<TCrewMember> crewMembers;
    QString departureAirport;
    QString flightDate;
    QString flightDesignator;

    QString ToJsonString() const;
    // EQuarnConvertError for a text that is no JSON object.
    static std::unique_ptr<TAPICrewlist> FromJsonString(const QString& text);
    // FromJsonString over LoadJsonText of the file.
    static std::unique_ptr<TAPICrewlist> LoadFromFile(const QString& fileName);
};

QString CrewMemberKey(const TCrewMember& aMember);

}   // namespace APICrewList
