/*
 * Converts the landing report of one leg between JSON and its structs. The top class holds flight
 * data as text and an events object. Each event block (aircraft, flight log, tango) holds times as
 * text. Nested objects are reached through Teil, and FromJsonString records whether the parsed
 * document was empty or "null".
 */
#include "model/APILLEG.h"

#include "model/Online.h"

#include <QJsonDocument>

namespace APILLEG {

using JsonWert::Text;

namespace {

// value gives undefined for a missing key, and toObject gives an empty object for that or for any
// non-object. Callers therefore never need to check whether a part exists.
QJsonObject Teil(const QJsonObject& o, const char* key)
{
    return o.value(QLatin1String(key)).toObject();
}

}   // namespace

QJsonObject TAircraftClass::ToJson() const
{
    return {{QStringLiteral("in"), in}, {QStringLiteral("off"), off}, {QStringLiteral("on"), on}, {QStringLiteral("out"), out}};
}

TAircraftClass TAircraftClass::FromJson(const QJsonObject& o)
{
    // The braced order in, off, on, out must match the field declaration order QString in, off,
    // on, out. Swapping them would put times into the wrong fields without any error.
    return {Text(o, "in"), Text(o, "off"), Text(o, "on"), Text(o, "out")};
}

QJsonObject TFlightLogClass::ToJson() const
{
    return {{QStringLiteral("in"), in}, {QStringLiteral("out"), out}};
}

TFlightLogClass TFlightLogClass::FromJson(const QJsonObject& o)
{
    // Again the order must follow the declaration: in, then out.
    return {Text(o, "in"), Text(o, "out")};
}

QJsonObject TTangoClass::ToJson() const
{
    return {{QStringLiteral("off"), off}, {QStringLiteral("out"), out}};
}

TTangoClass TTangoClass::FromJson(const QJsonObject& o)
{
    // The declaration order is off, then out.
    return {Text(o, "off"), Text(o, "out")};
}

QJsonObject TEventsClass::ToJson() const
{
    return {{QStringLiteral("aircraft"), aircraft.ToJson()},
            {QStringLiteral("flightLog"), flightLog.ToJson()},
            {QStringLiteral("tango"), tango.ToJson()}};
}

// A missing "aircraft", "flightLog" or "tango" gives that block read from an empty object. The
// other blocks are unaffected.
TEventsClass TEventsClass::FromJson(const QJsonObject& o)
{
    TEventsClass e;
    e.aircraft = TAircraftClass::FromJson(Teil(o, "aircraft"));
    e.flightLog = TFlightLogClass::FromJson(Teil(o, "flightLog"));
    e.tango = TTangoClass::FromJson(Teil(o, "tango"));
    return e;
}

QJsonObject TAPILLEGClass::ToJson() const
{
    // Leer is not written, so a round trip through ToJson loses the mark for an empty document.
    return {{QStringLiteral("departureAirport"), departureAirport},
            {QStringLiteral("destinationAirport"), destinationAirport},
            {QStringLiteral("events"), events.ToJson()},
            {QStringLiteral("flightDate"), flightDate},
            {QStringLiteral("flightDesignator"), flightDesignator},
            {QStringLiteral("landingPerformed"), landingPerformed},
            {QStringLiteral("lowVisibilityApproach"), lowVisibilityApproach},
            {QStringLiteral("pkNumber"), pkNumber},
            {QStringLiteral("tailsign"), tailsign}};
}

QString TAPILLEGClass::ToJsonString() const
{
    return QString::fromUtf8(QJsonDocument(ToJson()).toJson(QJsonDocument::Compact));
}

std::unique_ptr<TAPILLEGClass> TAPILLEGClass::FromJsonString(const QString& text)
{
    bool leer = false;
    // JsonObjekt reports through the pointer whether the text was an empty document. The parsing
    // itself comes from that call.
    const QJsonObject o = JsonObjekt(text, &leer);
    auto r = std::make_unique<TAPILLEGClass>();
    r->Leer = leer;
    r->departureAirport = Text(o, "departureAirport");
    r->destinationAirport = Text(o, "destinationAirport");
    r->flightDate = Text(o, "flightDate");
    r->flightDesignator = Text(o, "flightDesignator");
    r->landingPerformed = Text(o, "landingPerformed");
    r->lowVisibilityApproach = Text(o, "lowVisibilityApproach");
    r->pkNumber = Text(o, "pkNumber");
    r->tailsign = Text(o, "tailsign");
    // events is read last, from the nested object, through Teil.
    r->events = TEventsClass::FromJson(Teil(o, "events"));
    return r;
}

std::unique_ptr<TAPILLEGClass> TAPILLEGClass::LoadFromFile(const QString& fileName)
{
    return FromJsonString(LoadJsonText(fileName));
}

}   // namespace APILLEG
