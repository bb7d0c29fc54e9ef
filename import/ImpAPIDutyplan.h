#pragma once
// The crew REST API's duty plan (model/APIDutyplan.h) read into an imported
// roster (ImportEinsatzplan.h), one item per event of every roster day:
//
//   flight  "LH400"     FRA-MUC 06:30Z-08:00Z     -> flight LH400, leg of its duty day
//   flight  "DH LH401"  MUC-FRA                   -> deadhead LH401
//   sim     "SIM A320"                            -> simulator, type A320
//   off     wholeDay, details ""                  -> day off, local 00:00-23:59 of the day
//   sb      ""                                    -> dropped (standby without code)
//   sb      "SB1" 04:00Z-16:00Z                   -> standby
//   hotel, briefing                               -> dropped
//
// Reading touches neither the database nor the user; ImportAPIDutyplanFile
// puts reading, the roster's merge and the messages together.

#include "import/ImportEinsatzplan.h"

#include <QString>

#include <memory>

namespace APIDutyplan {
class TAPIDutyplan;
struct TEventsClass;
}

class TImpAPIDutyplan {
public:
    TImpAPIDutyplan();
    ~TImpAPIDutyplan();
    TImpAPIDutyplan(const TImpAPIDutyplan&) = delete;
    TImpAPIDutyplan& operator=(const TImpAPIDutyplan&) = delete;

    // Reads the file into a fresh roster. A text that is no JSON object
    // throws EQuarnConvertError "Der Eingabewert ist kein gültiges Objekt";
    // a day or time that is no ISO 8601 throws EQuarnConvertError (the items
    // before it stay in the roster).
    void Import(const QString& fileName);
    // The same on a document read already. Stops once the roster holds more
    // than Dienstplandatei::GrenzeEintraege items.
    void Import(const APIDutyplan::TAPIDutyplan& plan);

    // The roster, for its Save.
    TImportEinsatzplan& Einsatzplan() { return *FEinsatzplan; }

private:
    void ImportEvent(const APIDutyplan::TEventsClass& event, TDateTime day);
    void FinishEvent();

    std::unique_ptr<TImpFlug> FImpFlug;
    std::unique_ptr<TImportEinsatzplan> FEinsatzplan;
};

// The whole import of one file: read, merge into the logbook (one
// transaction), rebuild. A file that cannot be read, and one beyond
// Dienstplandatei::GrenzeAPIDutyplan (refused before it is read) or with more
// than Dienstplandatei::GrenzeEintraege entries, is named
// in a message (caption "Import") and changes nothing. True when the roster was stored
// (also when it held nothing).
bool ImportAPIDutyplanFile(const QString& fileName);
// The same with its messages (and the roster save's) added to aErgebnis
// instead of shown.
bool LiesAPIDutyplanFile(const QString& fileName, TImportErgebnis& aErgebnis);
