#pragma once
// How dates, times and Booleans are stored in the SQLite databases and how a
// stored value is read back. Writing uses one form; reading also accepts what
// older files hold.
//
//   SqlStorage::Datum(45292.75)            "2024-01-01"
//   SqlStorage::Zeit(0.75)                 "18:00:00"
//   SqlStorage::DatumZeit(45292.75)        "2024-01-01 18:00:00"
//   SqlStorage::Bool(true)                 1
//
//   SqlStorage::ToDateTime("2024-01-01 18:00:00.5")   45292.75 + half a second
//   SqlStorage::ToDateTime("18:00")                   0.75
//   SqlStorage::ToDateTime(45292.75)                  45292.75 (a day count)
//   SqlStorage::ToBool("Y"), ToBool("True"), ToBool(1) true; "N", "False", 0, NULL false

#include "core/DateTime.h"

#include <QVariant>

namespace SqlStorage {

QVariant Datum(TDateTime d);       // the day only
QVariant Zeit(TDateTime t);        // the time of day only, whole seconds
QVariant DatumZeit(TDateTime dt);  // whole seconds
QVariant Bool(bool b);

// 0 for NULL, an empty text or a text that is no date, time or number.
TDateTime ToDateTime(const QVariant& value);
bool ToBool(const QVariant& value);

}   // namespace SqlStorage
