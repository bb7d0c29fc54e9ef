#pragma once
// The BLZ68 credit table: the block time credited for a route, by aircraft
// group, schedule season and validity date (table blz68 of the common
// database, filled by the BLZ68 import).
//
// The day type of a row is the aircraft group + 1 in the winter schedule and
// + 7 in the summer schedule (groups: 0 A319/A320/A321, 1 B737, 2 A300/A310,
// 3 E190/E195). A row takes effect on the day after its Datum and holds until
// a later row of the same route and day type takes effect, also past its
// DatumBis:
//
//   FRA JFK  7  Datum 01.04.2019  8:10
//   FRA JFK  7  Datum 30.03.2020  8:20
//   FindBLZ68("FRA", "JFK", 0, 30.03.2020) -> 8:10
//   FindBLZ68("FRA", "JFK", 0, 31.03.2020) -> 8:20
//   FindBLZ68("FRA", "JFK", 0, 15.07.2021) -> 8:20
//   FindBLZ68("FRA", "JFK", 0, 15.12.2019) -> 0    (winter: day type 1)
//
// The table is read once per run into a cache shared by all threads; rows
// imported later are seen after the next start.

#include "core/DateTime.h"

#include <QString>
#include <QStringList>

#include <vector>

// One row of table blz68.
struct TBlz68Item {
    QString Von;          // departure, IATA code
    QString Nach;         // destination, IATA code
    int Typ = 0;          // day type
    int FZTyp = 0;        // aircraft type field; not used by the look-up
    double BLZ68 = 0;     // credited block time, day fraction
    TDateTime dvon = 0;   // first date of the row
    TDateTime dbis = 0;   // last date of the row; not used by the look-up

    // Von, Nach, Typ and dvon as "yyyy-mm-dd" without separators:
    // "FRAJFK72019-04-01".
    QString Suchstr() const;
};

// The BLZ68 credit (day fraction) of the route for the aircraft group at the
// date, 0 when the table has none or the group is -1. Codes are compared
// exactly (letter case matters). Without a common database module the
// result is 0; a database error while the table is read raises
// EModelException and leaves the cache empty, so a later call tries again.
// Safe to call from any thread that may use the common database.
double FindBLZ68(const QString& aVon, const QString& aNach, int aGruppe, TDateTime aDatum);

// What storing imported rows did.
struct TBlz68Speicherung {
    int Neu = 0;            // rows added
    int Geaendert = 0;      // rows of the same route, day type and Datum given the new credit and DatumBis
    int Gleich = 0;         // rows that were there already as they stand
    QStringList Fehler;     // rows the database refused, one text each
};

// Stores imported rows in table blz68 in one transaction (a row the
// database refuses is left out alone). A row of the same Von, Nach, Typ
// and Datum is not added a second time: the stored one takes the row's
// credit and DatumBis. The cache is forgotten, so that look-ups see the
// rows. EModelException without a common database.
TBlz68Speicherung SpeichereBLZ68(const std::vector<TBlz68Item>& aZeilen);

// Forgets the table read so far; the next look-up reads it again. For a
// common database that was replaced (and for tests).
void ClearBLZ68Cache();

// An empty table is asked again at every look-up (rows may have been
// imported since). While a TBLZ68Lauf lives, a table found empty stays
// empty: a walk over thousands of legs (the rotation rebuild) asks once.
class TBLZ68Lauf {
public:
    TBLZ68Lauf();
    ~TBLZ68Lauf();
    TBLZ68Lauf(const TBLZ68Lauf&) = delete;
    TBLZ68Lauf& operator=(const TBLZ68Lauf&) = delete;
};
