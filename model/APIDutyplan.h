#pragma once
// The duty plan of the crew REST API as the online job saves it, one class
// per JSON object, filled by member name (missing members stay empty, 0 or
// false). A shortened document:
//
//   {"fromDate":"2024-07-01","toDate":"2024-07-31","pkNumber":"0470815",
//    "rosterDays":[{"day":"2024-07-02","events":[
//      {"eventCategory":"flight","eventDetails":"LH400","startLocation":"FRA","endLocation":"MUC",
//       "startTime":"2024-07-02T06:30:00Z","endTime":"2024-07-02T08:00:00Z","wholeDay":"false",
//       "eventAttributes":{"dayOfShift":1,"rotationId":"R1"},
//       "_links":{"crewList":{"href":"/crew/1"},"landingReport":{"href":"/lleg/1"}}}]}]}
//
// Booleans are read from JSON true as well as from the quoted "true" that
// LoadJsonText (model/Online.h) makes of it.

#include <QJsonObject>
#include <QString>

#include <memory>
#include <vector>

namespace APIDutyplan {

// One link of an event: the address of the linked resource.
struct TLinkClass {
    QString href;
};
struct TCheckInTimesClass : TLinkClass { };
struct TCrewListClass : TLinkClass { };
struct TFlightInfoClass : TLinkClass { };
struct TLandingReportClass : TLinkClass { };

struct T_linksClass {
    TCheckInTimesClass checkInTimes;
    TCrewListClass crewList;
    TFlightInfoClass flightInfo;
    TLandingReportClass landingReport;

    QJsonObject ToJson() const;
    static T_linksClass FromJson(const QJsonObject& o);
};

struct TEventAttributesClass {
    double dayOfShift = 0;
    QString rotationId;

    QJsonObject ToJson() const;
    static TEventAttributesClass FromJson(const QJsonObject& o);
};

struct TEventsClass {
    T_linksClass _links;
    QString endLocation;
    QString endTime;
    double endTimeZoneOffset = 0;
    TEventAttributesClass eventAttributes;
    QString eventCategory;
    QString eventDetails;
    QString eventType;
    QString startLocation;
    QString startTime;
    double startTimeZoneOffset = 0;
    bool wholeDay = false;

    QJsonObject ToJson() const;
    static TEventsClass FromJson(const QJsonObject& o);
};

struct TRosterDay {
    QString day;
    std::vector<TEventsClass> events;

    QJsonObject ToJson() const;
    static TRosterDay FromJson(const QJsonObject& o);
};

class TAPIDutyplan {
public:
    QString fromDate;
    QString pkNumber;
    std::vector<TRosterDay> rosterDays;
    QString toDate;

    QJsonObject ToJson() const;
    // Compact JSON text with the members in camel case.
    QString ToJsonString() const;
    // Empty text or "null": a plan without days. Anything that is no JSON
    // object: EQuarnConvertError "Der Eingabewert ist kein gültiges Objekt".
    static std::unique_ptr<TAPIDutyplan> FromJsonString(const QString& text);
    // FromJsonString over LoadJsonText of the file.
    static std::unique_ptr<TAPIDutyplan> LoadFromFile(const QString& fileName);
};

}   // namespace APIDutyplan
