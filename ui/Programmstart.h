#pragma once
// The steps of the program's start that come before any window: formats,
// folders, the temporary folder, the window-state file, the settings and the
// converter folder; and the start picture. main() runs them in this order.

#include "core/Datacom.h"
#include "model/DataCrew.h"
#include "model/DataPriv.h"
#include "online/PendingLayover.h"

#include <QString>

#include <memory>

class TSplashform;
class QApplication;

// The modules the start creates. They live until the program ends and go in
// the reverse order of their creation.
struct TProgrammModule {
    TSplashform* Startbild = nullptr;          // shown or nullptr; the main window closes it
    std::unique_ptr<TDataPriv> DataPriv;       // the personal database, first of all modules
    std::unique_ptr<TDataCrew> DataCrew;       // its crew tables
    std::unique_ptr<TDatacom> Datacom;         // the common database
    // Registers the layover folder's files and analyses them on demand
    // (listens to TLayoverMessage from its creation on).
    std::unique_ptr<TPendingLayover> PendingLayover;
};

// Fixes the formats, lays out the folders (the program folder given, or the
// default one), empties the temporary folder, repairs the window-state file,
// loads the settings and sets the converter folder. False when the data folder
// is missing: the user has been told, and the program must end.
bool ProgrammVorbereiten(const QString& programmOrdner = QString());

// The default font "Segoe UI" (or its stand-in) at 12 pixels scaled to the screen.
void SetzeStandardSchrift(QApplication& app);

// The start picture when [Einstell] Startbild asks for it and "start.bmp" loads;
// otherwise nullptr. The form is shown, not modal.
TSplashform* ZeigeStartbild();

// The steps between the settings and the main window: the personal database
// (a failure to connect is shown, the start goes on), the default font, the
// start picture and the program's other modules, with the status texts "Update..."
// and "Start" on the message bus. The data folder gets the shipped common
// database when it has none yet or its own is damaged (empty, without the
// program's tables or unreadable: it is kept beside under a new name and the
// user told where, caption "Common"); a good one is never replaced. A common
// database that is missing, or damaged without a shipped one to take its
// place, is reported and the start goes on.
TProgrammModule ProgrammModuleErzeugen(QApplication& app);
