#pragma once
// Booking figures of one flight from the reservation system's printouts, in
// two layouts. Both start with a header naming flight, date and departure:
//
//   BO LH400/15JUL/ FRAJFK                BOP LH400/15JUL/ FRAJFK
//   (one line skipped)                    CL  BKD ...         <- "BKD" opens the class lines
//   CAP 8F(8) 30C(30) 0E(0) 200M(200)      F X 4 0 4            first, booked 4, seats 4+4
//   T/B 4F 20C 0E 150M                    J X 12 3 20          business, booked 12, seats 32
//                                         Y X 150 0 40         economy
//                                         (empty line closes them)
//
// BO: seats offered per class F, C, E, M on the second line after the
// header, booked seats summed over every "T/B" line. BOP: booked and seats
// added up per class letter (first F; business C D I J P R Z; premium
// economy E G N; economy B H K L M Q S T U V W X Y; other letters count
// nowhere). A class with no seats given takes its booked figure as seats.
//
// The figures go into the booking segment "BS(" of the leg's remark
// (TBuchung raw text). Reading touches neither the database nor the user.

#include "core/DateTime.h"
#include "import/Importergebnis.h"

#include <QString>
#include <QStringList>

// What a printout gave.
struct TBuchungsdaten {
    bool Kopf = false;     // a header was found
    bool BOP = false;      // the BOP layout
    QString FlugNr;
    QString Von;
    TDateTime Datum = 0;
    int Gebucht = 0;       // booked seats of all classes
    QString RawData;       // TBuchung raw text of the figures
};

class TBuchungImport {
public:
    // The layout of the first header from the top decides; no header: Kopf false.
    static TBuchungsdaten Lies(const QStringList& zeilen, TDateTime tag);
    static TBuchungsdaten LiesBO(const QStringList& zeilen, TDateTime tag);
    static TBuchungsdaten LiesBOP(const QStringList& zeilen, TDateTime tag);
    // Leading "0" removed, then a whole number; anything else counts 0.
    static int BookingNumber(const QString& text);
};

// Reads the file against the day (the year of a date without one) and stores
// the figures in the leg through the logbook service (its day noted for the
// rebuild in the same transaction). Uebernommen is 1 when figures were found
// and, for the BO layout, whether or not the leg is in the logbook; for BOP
// only when the leg took them. Otherwise it is 0 and the one message, under
// "Buchung einlesen", is "buch.txt: keine Buchungszahlen übernommen.". A file
// that cannot be read or a database that refuses throws EQuarnException
// naming the file, so that the command can stop; nothing is stored then.
TImportErgebnis EinlesenBuchungAmTag(const QString& fileName, TDateTime tag);
// The same for the current day of TAktuell.
TImportErgebnis EinlesenBuchung(const QString& fileName);
