#pragma once
// Every kind of crew-list file handed to its reader, and the crew list of
// the crew REST API:
//
//   Crew240702_LH400_FRA.json    -> ImportAPICrewList (whatever the name holds)
//   SimCrew180718_CHECK_FRA.htm  -> the simulator crew page parser
//   crewSim180718.txt            -> EinlesenSimCrewliste
//   Crew240702_LH400_FRA.htm     -> the crew-list page parser
//   crew240702.txt               -> EinlesenCrewliste (with check)
//   anything else                -> ImportBCRLPDF
//
// "SIM" is looked for in the file name alone (letter case counts): a
// folder called "SIM" does not make every list in it a simulator's.

#include "import/Importergebnis.h"

#include <QString>

// Reads one crew-list file. Uebernommen 1 when it was read and stored (a
// crew-API list of a flight not in the logbook: 0 and no message), else a
// German message naming the file, under "Crewliste einlesen":
//   "crew240702.txt: keine Crewliste übernommen."
// Raises EQuarnException only where the readers do.
TImportErgebnis ImportCrewListFile(const QString& fileName);

// Stores the crew of a crew-API list when the logbook holds its flight:
// the members with duty code "OD", in list order. False, storing nothing,
// when the flight is not in the logbook; EQuarnConvertError for a file
// that is no crew list; EQuarnException when storing fails.
bool ImportAPICrewList(const QString& fileName);
