#pragma once
// The logbook check: repairs the legs themselves (aircraft types, crew
// functions, PIC times, invalid rows and re-typed "Sonstiges" rows) and then
// rebuilds every rotation from them (Rebuild.h).

#include "core/DateTime.h"

#include <QString>

#include <functional>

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
