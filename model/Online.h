#pragma once
// Reading the crew REST API's saved answers. The readers of the duty plan,
// the leg log and the crew list take Boolean members as the texts "true" and
// "false", so a file is read through LoadJsonText, which quotes the Boolean
// literals that stand as member values:
//
//   {"wholeDay": true, "x":false}          -> {"wholeDay":"true", "x":"false"}
//   {"eventDetails": "a:true b"}           -> unchanged: text inside a string stays
//   [true, false]                          -> unchanged: no member value
//
// Times of the API are ISO 8601 and read as UTC:
//
//   IsoZeitUTC("2024-07-02T06:30:00Z")       -> 02.07.2024 06:30
//   IsoZeitUTC("2024-07-02T08:30:00+02:00")  -> 02.07.2024 06:30
//   IsoZeitUTC("2024-07-02")                 -> 02.07.2024 00:00

#include "core/DateTime.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The file's text (byte-order mark recognised, Windows-1252 without one),
// every line ended by CR LF, the Boolean member values quoted. An unreadable
// file throws EQuarnException naming it.
QString LoadJsonText(const QString& fileName);
// The same quoting on a text.
QString QuoteJsonBooleans(const QString& text);

// The object of a JSON text. Empty text and "null" give an empty object and
// set leer; anything that is no JSON object (another value, a cut-off or
// broken text) throws EQuarnConvertError "Der Eingabewert ist kein gültiges
// Objekt".
QJsonObject JsonObjekt(const QString& text, bool* leer = nullptr);

// An ISO 8601 date or date-time as a UTC value; EQuarnConvertError for any
// other text (also an empty one).
TDateTime IsoZeitUTC(const QString& text);
// A UTC value as ISO 8601 ("2024-07-02T06:30:00Z").
QString IsoText(TDateTime utc);

// Member readers that take a value as the API or the quoting leaves it.
namespace JsonWert {
QString Text(const QJsonObject& o, const char* key);
double Zahl(const QJsonObject& o, const char* key);
// JSON true, or a text "true" in any letter case.
bool Bool(const QJsonObject& o, const char* key);
}
