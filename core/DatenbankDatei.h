#pragma once
// A SQLite file as the program finds it on disk, judged before SQLite opens
// it, and a damaged file put aside under a name of its own.
//
// SQLite makes a database of an empty file without a word and, once it has
// a connection, may write into a file it cannot read whole; so the first 100
// bytes (the file header) are read by hand first:
//
//   0 bytes                                      -> Leer
//   "xxxx..." (no "SQLite format 3" header)      -> Fremd
//   header: 615 pages of 4096 bytes, file 1.2 MB -> Abgeschnitten (a copy cut in the middle)
//   header: 615 pages of 4096 bytes, file 2.5 MB -> Sqlite (the content is SQLite's to judge)
//
// The page count of the header counts only when the header marks it valid
// (SQLite writes it so since 2010) and no write-ahead log lies beside the
// file: pages of the log are not in the file yet.
//
// Beiseitelegen("…/Data/quarncomm.s3db", 15.06.2024 12:00:05 UTC) renames the
// file to "…/Data/quarncomm.s3db.beschaedigt-20240615-120005" and its journal
// files ("-wal", "-shm", "-journal") to that name with the same endings; a name
// taken already gets "-2", "-3", … added, so that an earlier kept file is
// never overwritten.

#include "core/DateTime.h"

#include <QSqlError>
#include <QString>

namespace DatenbankDatei {

enum class TKopf {
    Fehlt,           // no file of that name
    Leer,            // 0 bytes
    Fremd,           // no SQLite header
    Abgeschnitten,   // shorter than the pages its header counts
    Sqlite,          // a header SQLite will read
};
TKopf PruefeKopf(const QString& file);

// Whether SQLite's error says the file is no database or is malformed.
bool IstBeschaedigt(const QSqlError& error);

// Whether the file (when it exists) or its folder (when that exists) refuses
// writing: SQLite needs both, the folder for its journal files.
bool Schreibgeschuetzt(const QString& file);

// Moves the file and its journal files aside (see above); the new name of
// the file, or empty when it could not be moved (nothing was moved then).
QString Beiseitelegen(const QString& file, TDateTime jetzt);
// Moves a file put aside back to its name; false when that name is taken
// or a move failed (nothing was moved then).
bool Zuruecklegen(const QString& beiseite, const QString& file);

}   // namespace DatenbankDatei
