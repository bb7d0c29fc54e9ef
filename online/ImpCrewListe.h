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
//   "Keine Crew in der Liste Crew240702_LH400_FRA.json: ..."  (nobody on duty)
// Raises EQuarnException only where the readers do.
TImportErgebnis ImportCrewListFile(const QString& fileName);

enum class TAPICrewErgebnis {
    Gespeichert,
    FlugFehlt,   // the logbook does not hold the flight
    KeineCrew,   // nobody on duty in the list (empty, or deadheads only)
};

// Stores the crew of a crew-API list when the logbook holds its flight:
// the members with duty code "OD", in list order. Stores nothing when the
// flight is not in the logbook, nor when nobody in the list is on duty: a
// list not yet filled must not wipe the crew stored before.
// EQuarnConvertError for a file that is no crew list; EQuarnException when
// storing fails.
TAPICrewErgebnis ImportAPICrewList(const QString& fileName);
