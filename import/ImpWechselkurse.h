#pragma once
// The monthly exchange rates of a workbook into table wuk of the common
// database: row 3 holds one month per column (a date), rows 5, 6, ... up to
// the first empty column 1 one currency each (country, currency, code,
// numeric code), the month's column its rate in units per euro.
//
//   row 3:   |        |      |     |     | 01.03.2005 | 01.04.2005
//   row 5:   | Ghana  | Cedi | GHS | 936 | 2,5        | 1.234,56
//   -> GHS 03/2005 0,25 (the old cedi: /10 up to June 2007, /10000 up to
//      March 2003), GHS 04/2005 123,456; InDM = InEuro / 1,95583
//
// Month and year are the column date's own. A workbook stores whole or not
// at all; storing again updates the same rows (CoAlpha, Jahr, Monat, Land).

#include "import/Arbeitsmappe.h"
#include "import/Importergebnis.h"
#include "model/StammdatenService.h"

#include <QString>

#include <vector>

// "1.234,56" -> 1234.56; empty or no number -> 0.
double WukKurs(const QString& aText);
// The rate as stored: the cedi's old units converted.
double WukKursMonat(double aKurs, const QString& aCoAlpha, int aJahr, int aMonat);

std::vector<TWukEintrag> LiesWechselkurse(const TArbeitsmappe& aMappe);

// Reads and stores one workbook. Uebernommen: the month rates stored; when
// nothing was stored, one German message naming the file, under
// "Wechselkurse Einlesen".
TImportErgebnis EinlesenWechselkurse(const QString& fileName);
