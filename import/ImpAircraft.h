#pragma once
// The aircraft register of one aircraft family (a workbook whose file name
// tells the family, "BOEING-737.xls") into table aircraft of the common
// database: which German registration carried which type for which
// operator from when to when.
//
// Row 3 names the columns ("C/N", "F/F", "REGI...", "OPERATOR", "TYPE",
// "ST", "D/D" or "DEL/DATE"); from row 4 on a construction number starts
// an airframe, a row with an operator but no construction number a new
// period of it:
//
//   C/N    REGISTRATION  OPERATOR   TYPE  ST   D/D       F/F
//   24937  D-ABEA        Lufthansa  330         02.91     s12.01.91
//          D-ABEA        Condor               15.03.2010
//   -> D-ABEA B733 Lufthansa 01.02.1991 - 14.03.2010
//      D-ABEA B733 Condor    15.03.2010 - 01.01.2100
//
// A status "C", "SCR", "STD" or "W/O" (0, 2, 4, 5) ends the airframe at
// once. Registrations outside "D-" are not stored.

#include "core/DateTime.h"
#include "import/Arbeitsmappe.h"
#include "import/Importergebnis.h"
#include "model/StammdatenService.h"

#include <QString>

#include <vector>

// The ICAO type code of a register's type text (family key: the file name
// upper-cased; heading type: the last heading row's text without "-").
QString MapAircraftType(const QString& aFamilie, const QString& aTyp, const QString& aKopfTyp);
// "s12.05.98", "r05.98", "98", "120598" -> a date; 0 for none.
TDateTime AircraftDate(const QString& aText);
int AircraftStatus(const QString& aText);

// The periods to store, in order (only "D-" registrations with a start).
std::vector<TAircraft> LiesAircraft(const TArbeitsmappe& aMappe, const QString& aFamilie);

// Reads and stores one workbook. Uebernommen: the periods stored; when
// nothing was stored, one German message naming the file, under "Aircraft
// einlesen".
TImportErgebnis EinlesenAircraft(const QString& fileName);
