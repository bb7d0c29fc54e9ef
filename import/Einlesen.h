#pragma once
// The logbook as a tab-separated text file, and the crew-list text files the
// crew portal's pages are saved as.
//
// "Flugbuch.txt" (Windows-1252, CR LF, TAB between fields): the heading
//   Datum Typ UmlNr FlugNr Von PlanAB PlanAN Nach KZ AB AN DH LVO gelandet PIC Bemerkung
// then one line per row in day and leg order:
//   10.06.2024  1  4711  LH400  FRA  08:00:00  09:30:00  MUC  D-AIBC  08:05:00  09:28:00    LVO  1  85  Nice trip
//   12.06.2024  2  ""    Urlaub  0  ""            (leave: one word instead of the leg's fields)
// A line break or TAB inside a remark is written as a blank, so that every
// row stays one line (TImpTxt reads the file back); the remark's parts are
// joined by "; " as in the workbooks ("Delay(93/60); Pax medical").
//
// BCIL (one or more flights):
//   BCIL LH400 X-12/10JUN24 FRA0800-0930MUC A/C: A320      flight LH400, 10.06.2024, FRA-MUC
//   FKT  NAME ...                                          the column heading
//   CP     MEIER, HANS              12345678   LH399           LH401     fixed columns
//   FO<TAB>BAUER, EVA<TAB>23456<TAB>LH399-x<TAB>LH401-y      or TAB-separated
// BCRL (sections of table, row and field lines):
//   BCRL / t FLIGHTDATA / r 1 / f 1 LH400 / f 2 10JUN24 / f 3 FRA 0800/.. / f 4 MUC 0930/.. / f 5 A/C: A320
//   t COCPIT / r 1 / f 0 CP / f 1 MEIER, HANS / f 2 12345
//   t CABIN  / r 1 / f 0 3 (a number: "FB") / f 3 KLEIN, ANNA / f 4 34567 / f 9 LH399-x / f 10 LH401-y
// SIMCR (simulator):
//   SIMCR<TAB>Sim180718_CHECK O_FRA.htm                     18.07.2018, simulator code "CHECK O"
//   1<TAB>CP<TAB>L<TAB>MEIER, HANS<TAB>12345                 function, seat, name, personnel number
//
// The readers (Lies...) turn lines into flights with crews and touch neither
// database nor user; EinlesenCrewliste and EinlesenSimCrewliste find each
// flight in the logbook and hand the crews to the logbook service.

#include "import/Importergebnis.h"
#include "model/FlugbuchService.h"

#include <QString>
#include <QStringList>

#include <vector>

// One flight of a crew-list file as read.
struct TCrewlisteBlock {
    QString FlugNr;
    QString Von;
    QString Nach;
    TDateTime Datum = 0;
    QString Strecke;   // "FRA0800-0930MUC"; "SIM" for a simulator
    QString AC;        // aircraft; the simulator code for a simulator
    std::vector<TCrewEintrag> Crew;
};

// ---- the logbook text export

// A row writes the leg's own fields (FlugNr to gelandet) when its type has
// them (MitFlugfeldern); TImpTxt reads the export back by the same test.
// The heading line (without line end).
QString FlugdatTextKopf();
// The line of one stored row (without line end).
QString FlugdatTextZeile(const TFlugbuchitem& flug, TDateTime tag);
// Writes the whole logbook; false and fehler when the file cannot be written.
bool ExportFlugdatText(const QString& fileName, QString* fehler = nullptr);

// ---- crew lists

// The readers. Dates without a year take the year of refTag.
std::vector<TCrewlisteBlock> LiesBCIL(const QStringList& lines, TDateTime refTag);
std::vector<TCrewlisteBlock> LiesBCRL(const QStringList& lines, TDateTime refTag);
std::vector<TCrewlisteBlock> LiesSimCrewliste(const QStringList& lines, TDateTime refTag);
// "Sim180718_CHECK O_FRA.htm" -> 18.07.2018 and "CHECK O".
void SimName(const QString& name, TDateTime refTag, TDateTime& datum, QString& code);

// The crew-list files give Uebernommen 1 when the list was taken, else 0
// and the one message, under "Crewliste":
//   "Aus crew240702.txt wurde keine Crew übernommen."

// Reads a BCIL or BCRL file (first line exactly "BCRL") and replaces the
// crews of every flight found in the logbook, up to the flight on which the
// user's own personnel number occurs: its crew is stored whole, the flights
// after it are left as they are. Taken when the user's own personnel number
// occurred or check is set (also when no flight of the file is in the
// logbook); otherwise not, and the crew of the flight found last is removed
// again. Every error: not taken.
TImportErgebnis EinlesenCrewliste(const QString& fileName, bool check);
// Reads a simulator crew list; taken when it held a SIMCR line. Raises
// EQuarnException when the file cannot be read or stored.
TImportErgebnis EinlesenSimCrewliste(const QString& fileName);
