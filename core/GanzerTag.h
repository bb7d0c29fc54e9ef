#pragma once
// Whole local days. A whole day runs from local 00:00 to local 23:59 of its
// day, however long the day is: 23 hours on the day summer time begins, 25
// on the day it ends. Whatever reads whole days knows them by their local
// start and end (IsGanzerTagLT, core/Basetime.h), never by their length.
//
//   day                   UTC start           UTC end             length
//   14.03.2026 (winter)   13.03. 23:00        14.03. 22:59        23:59
//   29.03.2026 (spring)   28.03. 23:00        29.03. 21:59        22:59
//   26.10.2025 (autumn)   25.10. 22:00        26.10. 22:59        24:59
//
// A row of the logbook holds a span as its day and two UTC times of day. On
// the autumn day the whole day's times, 22:00 and 22:59, are also those of a
// duty from local 23:00 to 23:59 of that day: the end rules of TBasetime read
// them so, and only the reader that knows the row for a whole day (leg 0, an
// absence) gives the day back with GanzerTagAusZeiten:
//
//   TBasetime t;
//   GanzerTagAusZeiten(t, 26.10.2025, 22:00, 22:59)   true, 25.10. 22:00 - 26.10. 22:59 UTC
//   GanzerTagAusZeiten(t, 14.03.2026, 23:00, 23:00)   true, 13.03. 23:00 - 14.03. 23:00 UTC
//                                                     (to the next local 00:00)
//   GanzerTagAusZeiten(t, 14.03.2026, 08:00, 16:00)   false, t unchanged

#include "core/DateTime.h"

class TBasetime;

// UTC start (local 00:00) and UTC end (local 23:59) of the whole local day
// of tag (its date part), as TBasetime::SetGanzerTag sets them.
TDateTime GanzerTagStart(TDateTime tag);
TDateTime GanzerTagEnde(TDateTime tag);

// When ab and an (UTC times of day) are those of the whole local day tag,
// ending at local 23:59 or at the next local 00:00 (a whole-day event of the
// crew API for a type that is no absence): zeit becomes that day and the
// result is true. Otherwise zeit stays as it was.
bool GanzerTagAusZeiten(TBasetime& zeit, TDateTime tag, TDateTime ab, TDateTime an);

// IsFreierTag (core/EinsatzTyp.h) of a planned span instead of a length: an
// absence, or a duty of type 1, 5, 9 or 13 from local 00:00 to local 23:59 of
// one day (IsGanzerTagLT), whatever the day's length.
bool IsFreierTagLT(int typ, TDateTime aStart, TDateTime aEnde);
