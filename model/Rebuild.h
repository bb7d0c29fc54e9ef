#pragma once
// Keeps the data derived from the logbook legs right: the rotations and
// duties of table flugbuch, the generated layover rows of flugdat and the
// automatic allowances are rebuilt from the legs (RebuildEinsaetze), and the
// logbook check repairs the legs themselves (CheckDatabase: aircraft types,
// crew functions, PIC times, invalid rows and re-typed "Sonstiges" rows).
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

// ---- the logbook check

// Compacts the personal database when a quarter of its file is free pages
// (VACUUM rewrites the whole file, longer than the rest of the check takes),
// then CheckMuster, CheckCrewFkt (both with progress), FillPICZeiten and
// KorrigiereEintraege (with progress). CheckMuster and FillPICZeiten share
// one walk over the legs; what they store is what each stores alone.
void CheckDatabase();
// Past flight, simulator and training rows get their aircraft type again
// from the registration; without one a bare type code ("320", "744") is
// completed to "A320", "B744".
void CheckMuster(bool progress);
// Crew rows without a function get it (and the names) from table crew.
void CheckCrewFkt(bool progress);
// Captain legs without PIC time get their block time in minutes.
void FillPICZeiten();
// Non-captain legs from aDate on lose their PIC time.
void ClearPICZeiten(TDateTime aDate);
// Deletes rows of type 0 or less and second rows of a day of the one-a-day
// absence types; a "Sonstiges" row (9) gets the type its code names in the
// duty-plan format. A hand-made row of type 9 without a code stays 9.
void KorrigiereEintraege(bool progress);
// "320" -> "A320", "744" -> "B744", anything else -> "".
QString ACNormieren(const QString& code);

// The check notes a rebuild of everything (FlugbuchZeilen::
// VormerkenNeuaufbau) in the transaction of its first write: a program ended
// between its steps leaves legs changed and rotations not yet rebuilt, and
// the next start rebuilds them (the closing rebuild clears the note).
//
// Test hook: called after each step of the check has committed (1 aircraft
// types, 2 crew functions, 3 PIC times, 4 corrections); a test ends the
// process there.
void SetPruefungsHook(std::function<void(int)> hook);

// The whole check as the logbook command runs it after the user agreed:
// CheckDatabase, the rebuild of everything with progress, the allowances of
// all rotations (SpesenEintragenAlle, when the expense account is active;
// entered by that rebuild in its transaction, once), and version 1. The
// rebuild and the allowances take the rows of flugdat that the check's walk
// read, with what the check and the rebuild wrote into them, instead of
// reading the table again; when anything else wrote meanwhile (another
// change on the connection, a commit of another connection) they read it.
// False when the rebuild did not complete; ESpesenException when the
// allowances could not be entered (the rebuild is undone then, no version).
bool FlugbuchPruefungAusfuehren();
