/*
 * Converts the duty plan between JSON and its nested structs: a plan holds roster days, a day
 * holds events, and an event holds attributes and four links. ToJson builds each level from the
 * one below. FromJson reads by key through the JsonWert helpers (Text, Zahl, Bool) and recurses
 * into nested objects and arrays. FromJsonString parses the text with JsonObjekt first.
 * LoadFromFile gets the text from LoadJsonText.
 */
#include "model/APIDutyplan.h"

#include "model/Online.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace APIDutyplan {

using namespace JsonWert;

namespace {

// A link is written as an object that holds only "href".
QJsonObject Link(const TLinkClass& l)
{
    return QJsonObject{{QStringLiteral("href"), l.href}};
}

// T is one of the TLinkClass subclasses. A missing or non-object link member reaches Text as an
// empty object, so the link is read from nothing.
template<class T>
T LiesLink(const QJsonObject& o, const char* key)
{
    T l;
    l.href = Text(o.value(QLatin1String(key)).toObject(), "href");
    return l;
}

}   // namespace

// The four link kinds are written under the same keys that FromJson reads, so a plan written here
// reads back with the same links.
QJsonObject T_linksClass::ToJson() const
{
    return {{QStringLiteral("checkInTimes"), Link(checkInTimes)},
            {QStringLiteral("crewList"), Link(crewList)},
            {QStringLiteral("flightInfo"), Link(flightInfo)},
            {QStringLiteral("landingReport"), Link(landingReport)}};
}

T_linksClass T_linksClass::FromJson(const QJsonObject& o)
{
    T_linksClass l;
    l.checkInTimes = LiesLink<TCheckInTimesClass>(o, "checkInTimes");
    l.crewList = LiesLink<TCrewListClass>(o, "crewList");
    l.flightInfo = LiesLink<TFlightInfoClass>(o, "flightInfo");
    l.landingReport = LiesLink<TLandingReportClass>(o, "landingReport");
    return l;
}

QJsonObject TEventAttributesClass::ToJson() const
{
    return {{QStringLiteral("dayOfShift"), dayOfShift}, {QStringLiteral("rotationId"), rotationId}};
}

TEventAttributesClass TEventAttributesClass::FromJson(const QJsonObject& o)
{
    TEventAttributesClass a;
    // dayOfShift is kept as a double, as Zahl returns it. It is not rounded to a whole day here.
    a.dayOfShift = Zahl(o, "dayOfShift");
    a.rotationId = Text(o, "rotationId");
    return a;
}

QJsonObject TEventsClass::ToJson() const
{
    return {{QStringLiteral("_links"), _links.ToJson()},
            {QStringLiteral("endLocation"), endLocation},
            {QStringLiteral("endTime"), endTime},
            {QStringLiteral("endTimeZoneOffset"), endTimeZoneOffset},
            {QStringLiteral("eventAttributes"), eventAttributes.ToJson()},
            {QStringLiteral("eventCategory"), eventCategory},
            {QStringLiteral("eventDetails"), eventDetails},
            {QStringLiteral("eventType"), eventType},
            {QStringLiteral("startLocation"), startLocation},
            {QStringLiteral("startTime"), startTime},
            {QStringLiteral("startTimeZoneOffset"), startTimeZoneOffset},
            {QStringLiteral("wholeDay"), wholeDay}};
}

// Nested members go through toObject, which yields an empty object for a missing or non-object
// value, so the sub-readers always get an object.
TEventsClass TEventsClass::FromJson(const QJsonObject& o)
{
    TEventsClass e;
    e._links = T_linksClass::FromJson(o.value(QLatin1String("_links")).toObject());
    e.endLocation = Text(o, "endLocation");
    e.endTime = Text(o, "endTime");
    e.endTimeZoneOffset = Zahl(o, "endTimeZoneOffset");
    e.eventAttributes = TEventAttributesClass::FromJson(o.value(QLatin1String("eventAttributes")).toObject());
    e.eventCategory = Text(o, "eventCategory");
    e.eventDetails = Text(o, "eventDetails");
    e.eventType = Text(o, "eventType");
    e.startLocation = Text(o, "startLocation");
    e.startTime = Text(o, "startTime");
    e.startTimeZoneOffset = Zahl(o, "startTimeZoneOffset");
    // Bool is used only for wholeDay. ToJson writes it back as a JSON boolean.
    e.wholeDay = Bool(o, "wholeDay");
    return e;
}

QJsonObject TRosterDay::ToJson() const
{
    QJsonArray a;
    for (const TEventsClass& e : events)
        a.append(e.ToJson());
    return {{QStringLiteral("day"), day}, {QStringLiteral("events"), a}};
}

TRosterDay TRosterDay::FromJson(const QJsonObject& o)
{
    TRosterDay d;
    d.day = Text(o, "day");
    // Each array element that is not an object becomes an empty object, so it still adds an event.
    for (const QJsonValue v : o.value(QLatin1String("events")).toArray())
        d.events.push_back(TEventsClass::FromJson(v.toObject()));
    return d;
}

// rosterDays are written in vector order, one object per day, each with its events nested inside.
QJsonObject TAPIDutyplan::ToJson() const
{
    QJsonArray a;
    for (const TRosterDay& d : rosterDays)
        a.append(d.ToJson());
    return {{QStringLiteral("fromDate"), fromDate},
            {QStringLiteral("pkNumber"), pkNumber},
            {QStringLiteral("rosterDays"), a},
            {QStringLiteral("toDate"), toDate}};
}

// Compact output has no whitespace. The string is built from the UTF-8 bytes that QJsonDocument
// produces.
QString TAPIDutyplan::ToJsonString() const
{
    return QString::fromUtf8(QJsonDocument(ToJson()).toJson(QJsonDocument::Compact));
}

// The scalar members are read before the roster days. A missing "rosterDays" gives an empty array,
// so the plan has no days.
std::unique_ptr<TAPIDutyplan> TAPIDutyplan::FromJsonString(const QString& text)
{
    const QJsonObject o = JsonObjekt(text);
    auto p = std::make_unique<TAPIDutyplan>();
    p->fromDate = Text(o, "fromDate");
    p->pkNumber = Text(o, "pkNumber");
    p->toDate = Text(o, "toDate");
    // Elements that are not objects still add a day, read from an empty object.
    for (const QJsonValue v : o.value(QLatin1String("rosterDays")).toArray())
        p->rosterDays.push_back(TRosterDay::FromJson(v.toObject()));
    return p;
}

std::unique_ptr<TAPIDutyplan> TAPIDutyplan::LoadFromFile(const QString& fileName)
{
    return FromJsonString(LoadJsonText(fileName));
}

}   // namespace APIDutyplan
