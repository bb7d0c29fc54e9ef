#pragma once
// The BDFL roster: a monthly text roster whose lines are divided into fields
// by ":". Rotations come as pairs of lines with legs in 12-character
// columns, duties and absences as lines of the day table:
//
//   BDFL: 01.06.2024 - 30.06.2024             the period (reference for dates)
//   PK-NR 0 123456                            the personnel number (third word)
//   UMLNR: 4711                               the rotation number of what follows
//   : : LH0400      LH0401                    information line: airline code in
//                                             characters 3-4, number in 5-9;
//                                             "DH"/"GT" deadhead, "SB" standby
//   10JUN: : FRA0800 0930MUC1030 1200FRA      date line: two legs FRA-MUC, MUC-FRA
//   12JUN:x:OFF:x:   :x:FRA: 0800 1600:...    a day-table line (more than nine
//                                             fields): codes in fields 2 and 4,
//                                             place and time text in 6/7 and 8/9
//
// A duty without times covers its whole local day. A date that cannot be
// read stops the file with a message naming the line (a day 0 would let the
// merge delete every automatic row back to 1899).
//
// Lies reads lines into the roster and touches neither database nor user;
// Import reads the file, hands the roster to the logbook's merge and tells
// the user what failed.

#include "import/ImportEinsatzplan.h"

#include <QString>
#include <QStringList>

class TBDFL {
public:
    TBDFL();
    ~TBDFL();
    TBDFL(const TBDFL&) = delete;
    TBDFL& operator=(const TBDFL&) = delete;

    // The whole import of one file; true when its roster was stored (also
    // when it held nothing). Rotations are rebuilt by the roster's Save. A
    // file beyond Dienstplandatei::GrenzeBDFL is refused before it is read,
    // one of more than Dienstplandatei::GrenzeEintraege entries before
    // anything is stored.
    bool Import(const QString& fileName);
    // The same with its messages (and the roster save's) added to aErgebnis
    // instead of shown.
    bool Import(const QString& fileName, TImportErgebnis& aErgebnis);

    // ---- reading: no database, no messages

    // Reads the lines into the roster; false and Fehler() naming the line
    // when a date or time cannot be read (the items before it are dropped).
    // Stops once it holds more than Dienstplandatei::GrenzeEintraege items.
    bool Lies(const QStringList& lines);
    // One day-table line (fields split at ":").
    void ImportEvent(const QStringList& fields);
    const QString& Fehler() const { return FFehler; }

    // Merges the roster into the logbook (TImportEinsatzplan::Save).
    bool Save();

    TImportEinsatzplan::TImpFlights& ImpFlights() { return FPlan.ImpFlights(); }
    const QString& PkNr() const { return FPlan.PkNr; }
    TBasetime& VonBis() { return FVonBis; }
    QString UmlNr;

private:
    void LiesPaar(const QStringList& info, const QStringList& datum);
    TDateTime Datum(const QString& text) const;

    TImportEinsatzplan FPlan;
    TBasetime FVonBis;
    QString FFehler;
};

// Imports one BDFL roster file (TBDFL::Import); always 1, as the callers of
// every importer expect.
int ImportBDFLFile(const QString& fileName);
// The same with its messages in the result, not shown.
TImportErgebnis LiesBDFLFile(const QString& fileName);
