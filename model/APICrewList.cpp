/*
 * Converts the crew list of one flight between JSON and the nested crew structs. Each struct
 * writes its own object in ToJson and reads back by key in FromJson, using the Text and Zahl
 * helpers. TAPICrewlist sits at the top and holds the array of crew members; each member holds two
 * flight objects. LoadFromFile gets the file's text through LoadJsonText and hands it to
 * FromJsonString. CrewMemberKey gives each member an identifying key.
 */
#include "model/APICrewList.h"

#include "model/Online.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace APICrewList {

using JsonWert::Text;
using JsonWert::Zahl;

QJsonObject TFlightClass::ToJson() const
{
    return {{QStringLiteral("dutyCode"), dutyCode},
            {QStringLiteral("flightDate"), flightDate},
            {QStringLiteral("flightDesignator"), flightDesignator},
            {QStringLiteral("legSequenceNo"), legSequenceNo}};
}

TFlightClass TFlightClass::FromJson(const QJsonObject& o)
{
    // The braced values must follow the field order dutyCode, flightDate, flightDesignator,
    // legSequenceNo. The int() cast drops any fraction, so a legSequenceNo of 2.7 becomes 2.
    return {Text(o, "dutyCode"), Text(o, "flightDate"), Text(o, "flightDesignator"), int(Zahl(o, "legSequenceNo"))};
}

QJsonObject TCrewMember::ToJson() const
{
    // exFlight and toFlight are written by the TFlightClass::ToJson they inherit, so both nested
    // objects have the same four keys.
    return {{QStringLiteral("courseNumber"), courseNumber},   {QStringLiteral("crewPosition"), crewPosition},
            {QStringLiteral("dutyCode"), dutyCode},           {QStringLiteral("exFlight"), exFlight.ToJson()},
            {QStringLiteral("firstName"), firstName},         {QStringLiteral("lastName"), lastName},
            {QStringLiteral("pkNumber"), pkNumber},           {QStringLiteral("posPrefix"), posPrefix},
            {QStringLiteral("toFlight"), toFlight.ToJson()}};
}

TCrewMember TCrewMember::FromJson(const QJsonObject& o)
{
    TCrewMember m;
    m.courseNumber = Zahl(o, "courseNumber");
    m.crewPosition = Text(o, "crewPosition");
    m.dutyCode = Text(o, "dutyCode");
    // The outer braces turn the base TFlightClass result into the derived TExFlightClass by
    // aggregate initialisation. A missing or non-object "exFlight" reaches FromJson as an empty
    // object.
    m.exFlight = {TFlightClass::FromJson(o.value(QLatin1String("exFlight")).toObject())};
    m.firstName = Text(o, "firstName");
    m.lastName = Text(o, "lastName");
    m.pkNumber = Text(o, "pkNumber");
    m.posPrefix = Text(o, "posPrefix");
    m.toFlight = {TFlightClass::FromJson(o.value(QLatin1String("toFlight")).toObject())};
    return m;
}

QString TAPICrewlist::ToJsonString() const
{
    QJsonArray crew;
    for (const TCrewMember& m : crewMembers)
        crew.append(m.ToJson());
    // This writes the crew members under "crewMembers", the same key that FromJsonString reads
    // back.
    const QJsonObject o{{QStringLiteral("arrivalAirport"), arrivalAirport},
                        {QStringLiteral("crewMembers"), crew},
                        {QStringLiteral("departureAirport"), departureAirport},
                        {QStringLiteral("flightDate"), flightDate},
                        {QStringLiteral("flightDesignator"), flightDesignator}};
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

std::unique_ptr<TAPICrewlist> TAPICrewlist::FromJsonString(const QString& text)
{
    const QJsonObject o = JsonObjekt(text);
    auto r = std::make_unique<TAPICrewlist>();
    r->arrivalAirport = Text(o, "arrivalAirport");
    r->departureAirport = Text(o, "departureAirport");
    r->flightDate = Text(o, "flightDate");
    r->flightDesignator = Text(o, "flightDesignator");
    // toObject turns an array element that is not an object into an empty object, so such an
    // element still adds a crew member, filled from nothing.
    for (const QJsonValue& v : o.value(QLatin1String("crewMembers")).toArray())
        r->crewMembers.push_back(TCrewMember::FromJson(v.toObject()));
    return r;
}

std::unique_ptr<TAPICrewlist> TAPICrewlist::LoadFromFile(const QString& fileName)
{
    return FromJsonString(LoadJsonText(fileName));
}

QString CrewMemberKey(const TCrewMember& aMember)
{
    // A non-empty personnel number is used as it is. The composite key below is only built when
    // the number is empty.
    if (!aMember.pkNumber.isEmpty())
        return aMember.pkNumber;
    // The course number is truncated toward zero, so 7.9 gives 7 and "0007". The width of 4 is
    // only a minimum: a course of 12345 keeps all five digits.
    const auto kurs = static_cast<long long>(std::trunc(aMember.courseNumber));
    // left(2) takes at most two characters, so a last name "O" gives one letter. Example: Meyer,
    // Anna, course 7 gives "Me" + "An" + "0007".
    return aMember.lastName.left(2) + aMember.firstName.left(2) + QStringLiteral("%1").arg(kurs, 4, 10, QLatin1Char('0'));
}

}   // namespace APICrewList
