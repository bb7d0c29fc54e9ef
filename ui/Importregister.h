#pragma once
// The one list of the program's importers.
//
// Every import command is one row of ImportBefehle(): folder, filter,
// progress caption, the routine per file and what follows. The routines
// are looked up by name in one table (ImportRoutine), so that an importer
// that is not part of this build reports "nicht verfügbar" instead of
// pretending to have read something, and a later one is wired in one place:
//
//   SetImportRoutine("ImportBDFL", [](const QString& f) { ... return QString(); });
//
// A routine returns what the user should learn about its file (empty when
// all went well) and raises EQuarnException to stop the command: the
// remaining files are not read and the steps after it do not run.
//
// Adding an importer: its reader in import/ (or online/ for saved pages),
// returning a TImportErgebnis (import/Importergebnis.h) and showing nothing,
// then its routine in EingebauteRoutinen, its command row in ImportBefehle
// and its menu entry in ImportMenue; nothing else changes.
//
//   EinlesenDutyplaene, dutyplan_2020_12.JSON   -> "ImportAPIDutyplan"
//                       dutyplan_2020_12.html   -> "THTMLParserDutyplan"
//   EinlesenICAL,       roster.pdf              -> "ImportNetLinePDF"
//                       roster.ics              -> "ImportIcalFile"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// What follows the files of an import command.
enum class TNachImport { Nichts, Reset, Meldung, ResetMeldung, MeldungReset };

using TImportRoutine = std::function<QString(const QString& fileName)>;

struct TImportBefehl {
    const char* Name;                    // the command, "EinlesenICAL"
    std::function<QString()> Ordner;     // the dialog's first folder
    QString Filter;                      // "description|masks|description|masks"
    QString Titel;                       // the progress caption
    std::function<QString(const QString& fileName)> Routine;   // the routine's name for a file
    TNachImport Nach;
    QString MeldungTitel;                // caption of "Fertig"
};

// The nineteen import commands of the view model, by name.
const std::vector<TImportBefehl>& ImportBefehle();
const TImportBefehl* FindImportBefehl(const QString& aName);

// The routine registered under the name; unknown names report
// "nicht verfügbar". Replacing one is for wiring and tests; an empty
// function restores the built-in one.
TImportRoutine ImportRoutine(const QString& aName);
void SetImportRoutine(const QString& aName, TImportRoutine aRoutine);
// The names of the routines that have no importer in this build.
QStringList NichtVerfuegbareRoutinen();

// Where the main window puts an import command: one entry per menu item, in
// the order of the menus. A command of ImportBefehle() runs through the main
// view model; the main window has handlers of its own for the rest (the
// windows of the take-overs, and the readers it sums up itself). An entry
// without either is shown disabled.
enum class TImportMenue { Import, Weitere, Extras, Manuell };

struct TImportMenueEintrag {
    TImportMenue Menue;
    const char* Text;      // UTF-8, "Buchungen einlesen"
    const char* Name;      // the action's object name, "EinlesenBuchung"
    int Taste = 0;         // a shortcut key (Qt::Key), 0 for none
};

const std::vector<TImportMenueEintrag>& ImportMenue();
