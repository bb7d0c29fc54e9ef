#pragma once
// The rows of flugdat that the logbook check hands to its rebuild of
// everything (FlugbuchPruefungAusfuehren, SetRebuildBild).

#include "model/DataPriv.h"
#include "model/UmlObj.h"

#include <QSqlDatabase>

#include <utility>
#include <vector>

// The rows of flugdat as the logbook check read them, kept up to date with
// what the check wrote itself, so that its rebuild of everything reads them
// from memory instead of asking the database for every row again. Valid only
// as long as the connection made no other change and no other connection
// wrote (the marks taken when the check was done).
struct TZeilenBild {
    std::vector<TFlugdatZeile> Zeilen;   // every row, in order of day and leg
    qint64 Aenderungen = -1;             // total_changes() of the connection
    qint64 Version = -1;                 // data_version: commits of other connections
    // The rebuild has written its rotations into the rows too: Reihe holds
    // the rows as stored, in the rebuild's transaction, in order of day and
    // leg (those of Zeilen still stored, and the layover rows written, kept
    // in Layover). The rows stay where they are: moving twenty thousand of
    // them into a new table cost more than the allowances read from it.
    bool Gespeichert = false;
    std::vector<TFlugdatZeile> Layover;
    std::vector<const TFlugdatZeile*> Reihe;
    // The rows of the flight rotations written, as SQLite gives them back
    // (the dates and times texts, Typ an integer, RZ NULL), for the allowances.
    std::vector<TUmlZeile> Fluege;
};

// The connection's total_changes() and the database's data_version, the
// marks an image is valid for; {-1, -1} when they cannot be read.
std::pair<qint64, qint64> BildStand(const QSqlDatabase& db);
