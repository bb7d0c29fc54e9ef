#pragma once
// Keeps the data derived from the logbook legs right: the rotations and
// duties of table flugbuch, the generated layover rows of flugdat and the
// automatic allowances are rebuilt from the legs (RebuildEinsaetze). The
// logbook check, which repairs the legs themselves and ends with a rebuild
// of everything, is in FlugbuchPruefung.h.
//
// Grouping the legs, in order of day and leg, with home base FRA:
//
//   FRA-JFK  01.03. 10:00 UTC     first leg of type 1: a new rotation
//   JFK-FRA  03.03. 18:00 UTC     48 hours later, neither leg touches FRA
//                                 in between: the same rotation; 02.03.
//                                 becomes a layover row "LAY" at JFK
//   FRA-MUC  05.03. 06:00 UTC     departs from the home base: a new rotation
//   JFK-FRA  9 days 1 hour after FRA-JFK (216 hours or more): a new rotation
//
// A rebuild from a changed day D starts from the first day of the month
// before D's month. So that it gives exactly what a rebuild of the whole
// logbook gives, the legs are grouped from an earlier point where the whole
// rebuild necessarily begins a new rotation (a leg that shares no duty day
// with the leg before, and that leg or the one before touches the home base,
// their types may not share a day, or 216 hours lie between them). Every
// stored rotation from the first one that reaches that first day is deleted
// and written again, so a rotation across the boundary is stored once and
// whole; layover rows written before are never read back as legs.
//
// Deleting and writing are one transaction, and the allowances of an active
// expense account are entered in it: when storing fails, the stored
// rotations stay as they were, the user is told, and no reload is sent; when
// the allowances fail, the rotations and the allowances stay as they were
// and the error goes to the caller.

#include "core/DateTime.h"

#include <QString>

#include <functional>

class TBaseUmlObj;
class TFlugbuchitem;
class TUmlaufList;
struct TZeilenBild;

// Rebuilds the rotations from aDate on (0: all). Sends TCheckUpdatesPending
// first; on success clears LastModified of Aktuell() and sends
// TReloadMessage. Unless silent a progress window follows the steps. A call
// while a rebuild runs (from a bus listener or from the events the progress
// window lets through) is ignored: false, nothing sent. False as well without
// an open personal database, and when storing failed (shown to the user).
// The allowances of an active expense account ([Spesen] Start set) are
// entered again for every rotation rebuilt (from the first rebuilt key date's
// month on; for a rebuild of everything, all of them), each rotation paid
// with the profile of its own start. Their error (ESpesenException) reaches
// the caller, with nothing of the rebuild stored, LastModified kept and no
// reload sent.
bool RebuildEinsaetze(bool silent, TDateTime aDate);
// Whether a rebuild is running.
bool RebuildLaeuft();
// The first day a rebuild from aDate replaces: the first of the month
// before aDate's month (15.03. gives 01.02.); 0 (everything) for 0.
TDateTime RebuildStart(TDateTime aDate);
// Clears the stored day from which the rotations must be rebuilt
// (FlugbuchZeilen::GespeicherterNeuaufbau) when a rebuild from aStart (0:
// everything) covers it; inside the rebuild's storing transaction. Nothing
// without an open personal database.
void RebuildErledigt(TDateTime aStart);

// Whether the leg continues the rotation being built (previous: the leg
// handled before it, nullptr for the first). Reads the current profile
// (home base); the caller selects the one of the leg's planned start.
bool GehoertZumUmlauf(const TFlugbuchitem* leg, const TFlugbuchitem* previous, const TBaseUmlObj& uml);

// The candidate, or - when a rotation of the list carries it - the
// milliseconds since midnight followed by "A" (then "B", ... "Z", "AA",
// "AB", ... "ZZ", "AAA") at each clash with the rotations after it.
QString EindeutigeUmlNr(const QString& candidate, const TUmlaufList& list);

// The rows of flugdat the logbook check has just read (Zeilenbild.h), for
// its rebuild of everything to take instead of reading the table again;
// nullptr: none. Set only for the life of that rebuild.
void SetRebuildBild(TZeilenBild* bild);
