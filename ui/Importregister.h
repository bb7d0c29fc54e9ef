#pragma once
// The one list of the program's importers.
//
// Every import command that reads files is one row of ImportBefehle():
// folder, filter, progress caption, the routine per file and what the user
// is told. The main view model runs every row (TMainViewModel::Einlesen);
// the main window's menus only hand it the row's name. The routines are
// looked up by name in one table (ImportRoutine), so that an importer that
// is not part of this build reports "nicht verfügbar" instead of pretending
// to have read something, and a later one is wired in one place:
//
//   SetImportRoutine("ImportBDFL", [](const QString& f) { return LiesBDFLFile(f); });
//
// A routine returns its reader's TImportErgebnis (import/Importergebnis.h)
// and shows nothing: the row says whether its messages are shown as the
// file is read or collected for the box after the files. A routine raises
// EQuarnException to stop the command: the remaining files are not read and
// the steps after them do not run.
//
// Adding an importer: its reader in import/ (or online/ for saved pages),
// returning a TImportErgebnis and showing nothing, then in this register
// its routine (EingebauteRoutinen), its command row (ImportBefehle) and its
// menu entry (ImportMenue); nothing else changes.
//
//   EinlesenDutyplaene, dutyplan_2020_12.JSON   -> "ImportAPIDutyplan"
//                       dutyplan_2020_12.html   -> "THTMLParserDutyplan"
//   EinlesenICAL,       roster.pdf              -> "ImportNetLinePDF"
//                       roster.ics              -> "ImportIcalFile"
//
// What a row tells the user, in this order: each file's messages as it is
// read (Sofort), "Fertig" and the rebuild (Nach), then the closing box of
// the collected lines (Bericht):
//
//   EinlesenDelay, two pages, one without a matching leg:
//     "1 von 2 Dateien übernommen.\nDelay201205_LH100_FRA.htm: keine Delays ..."   caption "Delay einlesen"

#include "import/Importergebnis.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// What follows the files of an import command: "Fertig" (caption
// MeldungTitel) and the rebuild of the rotations, in the order named.
enum class TNachImport { Nichts, Reset, Meldung, ResetMeldung, MeldungReset };

// The box after the files and the steps that follow them, captioned
// BerichtTitel (the progress caption when empty). Its lines are the
// collected messages of the files, one a line.
enum class TImportBericht {
    Zeilen,                      // only the lines, only when there are any
    TitelUndZeilen,              // the progress caption, then the lines; always
    Zusammenfassung,             // "n von m Dateien übernommen.", then the lines; always
                                 // (a file is taken over when its result stored anything)
    ZusammenfassungBeiFehlern,   // the same, only when there are lines
};

using TImportRoutine = std::function<TImportErgebnis(const QString& fileName)>;

struct TImportBefehl {
    const char* Name;                    // the command, "EinlesenICAL"
    std::function<QString()> Ordner;     // the dialog's first folder
    QString Filter;                      // "description|masks|description|masks"
    QString Titel;                       // the progress caption
    std::function<QString(const QString& fileName)> Routine;   // the routine's name for a file
    TNachImport Nach = TNachImport::Nichts;
    QString MeldungTitel{};              // caption of "Fertig"
    // Whose messages are shown as the file is read, each in its own box
    // under its own caption; the others' are lines of the closing box.
    // Empty: every file's are collected.
    std::function<bool(const QString& fileName)> Sofort{};
    TImportBericht Bericht = TImportBericht::Zeilen;
    QString BerichtTitel{};
    // Caption of the box of an EQuarnException that stopped the command
    // (raised by a routine or the rebuild). Empty: the message is the last
    // line of the closing box.
    QString FehlerTitel{};
    // The steps after the files run even when the dialog was cancelled.
    bool AuchOhneDateien = false;
};

// The import commands that read files, by name (exact spelling: the text
// crew lists "EinlesenCrewlisten" are not the crew lists "EinlesenCrewListen").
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
// view model; the main window has handlers of its own only for the commands
// that open windows (the take-overs of other logbooks and spreadsheets). An
// entry without either is shown disabled.
enum class TImportMenue { Import, Weitere, Extras, Manuell };

struct TImportMenueEintrag {
    TImportMenue Menue;
    const char* Text;      // UTF-8, "Buchungen einlesen"
    const char* Name;      // the action's object name, "EinlesenBuchung"
    int Taste = 0;         // a shortcut key (Qt::Key), 0 for none
};

const std::vector<TImportMenueEintrag>& ImportMenue();
