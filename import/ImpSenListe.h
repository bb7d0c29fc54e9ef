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
// member is still stored. A record whose values do not fit their fields (a
// rank that is no whole number, a personnel number without a digit or
// missing, a name without a letter, a birthday after today) is refused with
// a line that says why, and the others are stored. When half of the records
// or more are refused the file is of another layout: a list whose records
// begin with a running number ("0001;12;Meyer;Anna;123034;...") is read one
// field off, giving the personnel number "ANNA" and the birthday 12.03.2034.
// Then nothing is stored and the old ranks stay.

#include "core/DateTime.h"
#include "import/Importergebnis.h"
#include "model/FlugbuchService.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

enum class TSenListeArt { Cockpit, Kabine, StammdatenCLH };

// "dd.mm.yy": day from characters 1-2, month 4-5, year the last two
// characters, up to 40 in the 2000s, above in the 1900s. EQuarnConvertError
// for a text that does not fit.
TDateTime SenDatumToDate(const QString& aText);

struct TSenListeGelesen {
    std::vector<TSenEintrag> Eintraege;
    int Saetze = 0;            // records read (blank ones and those before a heading not counted)
    QStringList Abgewiesen;    // one line per refused record: "Satz 4: die Personalnummer fehlt."
    QString Fehler;            // not empty: the list cannot be stored
};

// Reads the records (lines; a line holding line feeds is several records).
// aGelesen, when given, is told the number of each line read (from 1).
TSenListeGelesen LiesSenListe(const QStringList& aZeilen, TSenListeArt aArt,
                              const std::function<void(int zeile)>& aGelesen = {});

// Read a file and store it. Uebernommen: the members stored; one message
// naming the file when not all went well: why nothing was stored, or which
// records were refused while the others were stored. Caption "Senliste
// Einlesen", for the master data "CLH Stammdaten einlesen".
// The seniority lists show their progress while they are read: the window
// "ProgressView" titled "Senliste einlesen", at 0 of 100 until the file is
// read, then one step per line of it.
//
//   ImportSenListeCOC("sen.txt")   12 taken, no message
//                                  or 11 taken, {"sen.txt: 1 von 12 Sätzen abgewiesen, die übrigen gespeichert:\n
//                                                 Satz 4: die Personalnummer fehlt."}
TImportErgebnis ImportSenListeCOC(const QString& fileName);
TImportErgebnis ImportSenListeCAB(const QString& fileName);
TImportErgebnis ImportStammdatenCLH(const QString& fileName);
