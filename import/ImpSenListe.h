#pragma once
// The seniority lists of cockpit and cabin and the master data of company
// "CLH" (text files, one member a record; a file written as one line has
// its records separated by line feeds).
//
// Cockpit, ";": rank; name; first name; PkNr; birthday; seniority dates 1
// and 2; company ("LH" when empty); fleet; function
//   12;Meyer;Hans;123456;05.03.70;01.02.40;01.02.41;;A320;FO
//   -> SenRang 12, MEYER, HANS, birthday 05.03.1970, 01.02.2040, 01.02.1941, LH
// Cabin, ";": rank (stored negated); name; first name; PkNr; company;
// birthday; seniority date; course; function; fleet ("PUR" in the fleet
// makes the function "PUR", "FB" in it appends "FB")
//   7;Klein;Anna;345678;LH;02.02.85;01.04.08;K07;PU;A340 FB -> SenRang -7, Fkt "PUFB"
// CLH master data, ",": records after the heading that begins with "ID":
//   rank,-,name,first name,-,-,function,fleet,PkNr,-,-,birthday,-
//
// A date that cannot be read leaves it and the dates after it unset; the
// member is still stored. A rank that is not a whole number makes the whole
// file refused: nothing is stored and the old ranks stay.

#include "core/DateTime.h"
#include "model/FlugbuchService.h"

#include <QString>
#include <QStringList>

#include <vector>

enum class TSenListeArt { Cockpit, Kabine, StammdatenCLH };

// "dd.mm.yy": day from characters 1-2, month 4-5, year the last two
// characters, up to 40 in the 2000s, above in the 1900s. EQuarnConvertError
// for a text that does not fit.
TDateTime SenDatumToDate(const QString& aText);

struct TSenListeGelesen {
    std::vector<TSenEintrag> Eintraege;
    QString Fehler;   // not empty: the list cannot be stored
};

// Reads the records (lines; a line holding line feeds is several records).
TSenListeGelesen LiesSenListe(const QStringList& aZeilen, TSenListeArt aArt);

// Read a file and store it; empty when all went well, else a German
// message naming the file (nothing stored then).
QString ImportSenListeCOC(const QString& fileName);
QString ImportSenListeCAB(const QString& fileName);
QString ImportStammdatenCLH(const QString& fileName);
