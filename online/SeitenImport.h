#pragma once
// Saved portal pages chosen by the user: each runs its page parser without
// a browser and says in German what did not work. Nothing is shown here;
// the calling command shows the messages. A broken or foreign page stores
// nothing.
//
//   ImportDutyplanSeite("bdfl/dutyplan_2020_12.html")   roster merged, rotations rebuilt
//   ImportDelaySeite("Delay/Delay240702_LH400_FRA.htm") delay entries into LH400 of 02.07.2024
//   ImportDatenblattSeite("bdfl/BCDM_2025_03.html")     names and dates into the settings

#include "import/Importergebnis.h"

#include <QString>

// Each gives Uebernommen 1 when the page was stored; else 0 and, when there
// is something to say, one message naming the file, under the command's
// caption ("Dutyplan einlesen", "Delay einlesen", "Datenblatt einlesen",
// "LOA Einlesen"):
//   ImportDelaySeite("Delay/Delay201205_LH100_FRA.htm").Texte()
//     {"Delay201205_LH100_FRA.htm: keine Delays gefunden oder kein passender Flug im Flugbuch."}
TImportErgebnis ImportDutyplanSeite(const QString& aFileName);
TImportErgebnis ImportDelaySeite(const QString& aFileName);
TImportErgebnis ImportDatenblattSeite(const QString& aFileName);
// An airport operating-information page ("LOA/loaEDDF.htm") into the common database.
TImportErgebnis ImportLOASeite(const QString& aFileName);
