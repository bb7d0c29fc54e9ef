#pragma once
// The tables of the personal database "quarnpers.s3db" and how an older or
// empty file is brought up to them. The personal database module runs
// CheckBuildDB after every connect, so an empty file becomes a working
// database and a file of an older version gets what it lacks:
//
//   empty file      -> user, uparam, crew, flugbuch, flugcrew (+ idxpknr,
//                      IdxFlugcrewDatum), flugdat (+ IdxVon, IdxNach, Idxflugnr), geburtstag,
//                      kontoeuro (+ IdxSpesenDatum)
//   complete file   -> nothing changes
//   flugcrew without IdxFlugcrewDatum -> gets the index (older files)
//   old flugcrew    -> rebuilt with the departure column Start, taken from
//   (no "Start")       the leg of the same flight number on the same day;
//                      crew rows of flights without such a leg, and rows
//                      that would repeat a key, are not carried over
//
// CheckBuildDB runs as one transaction: a crash or an error on the way leaves
// the file as it was, and the error reaches the caller (ESqlError).
//
// The columns are declared in the form existing files have them; values are
// stored as SqlStorage.h gives them.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace PrivSchema {

// The statements, lines joined by line breaks: the table first, then its indexes.
QStringList TblCrew();
QStringList TblFlugbuch();
QStringList TblFlugcrew();
QStringList TblFlugdat();
QStringList TblGeburtstag();
QStringList TblKontoeuro();
QStringList TblUser();
QStringList TblUparam();

// Whether a table of that name (any letter case) is one of the tables above:
// a file that holds none of them is no logbook of this program.
bool IstEigeneTabelle(const QString& name);

}   // namespace PrivSchema

// Creates the missing tables and rebuilds an old flugcrew (see above).
void CheckBuildDB(const QSqlDatabase& db);

void CreateTblCrew(const QSqlDatabase& db);
void CreateTblFlugbuch(const QSqlDatabase& db);
void CreateTblFlugcrew(const QSqlDatabase& db);
void CreateTblFlugdat(const QSqlDatabase& db);
void CreateTblGeburtstag(const QSqlDatabase& db);
void CreateTblKontoeuro(const QSqlDatabase& db);
void CreateTblUser(const QSqlDatabase& db);
void CreateTblUparam(const QSqlDatabase& db);

// Rebuilds flugcrew when it has no column "Start" (any letter case); shows
// the progress window "Update Datenbank" / "flugcrew" while it copies, when
// one is registered and this is the user-interface thread. Runs inside the
// caller's transaction when there is one, else in one of its own.
void MigrateTblFlugcrew(const QSqlDatabase& db);
