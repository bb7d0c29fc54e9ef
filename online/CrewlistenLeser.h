#pragma once
// The crew-list page parsers write a crew-list text file and hand it to the
// crew-list text readers of the file imports (EinlesenCrewliste,
// EinlesenSimCrewliste), reached through these so that tests can put a
// stand-in in their place; with none set, a page's text file is written and
// reading it gives false.

#include <QString>

#include <functional>

struct TCrewlistenLeser {
    // A flight's crew-list text file (the flag: the crew tables are
    // updated, as the file import does); true when read.
    static std::function<bool(const QString& aFileName, bool aMitCrew)>& Crewliste();
    // A simulator duty's crew-list text file.
    static std::function<bool(const QString& aFileName)>& SimCrewliste();
    // Puts the file imports' readers back.
    static void Standard();
};
