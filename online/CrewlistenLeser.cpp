#include "online/CrewlistenLeser.h"

#include "import/Einlesen.h"

std::function<bool(const QString&, bool)>& TCrewlistenLeser::Crewliste()
{
    static std::function<bool(const QString&, bool)> leser = [](const QString& datei, bool mitCrew) {
        return EinlesenCrewliste(datei, mitCrew);
    };
    return leser;
}

std::function<bool(const QString&)>& TCrewlistenLeser::SimCrewliste()
{
    static std::function<bool(const QString&)> leser = [](const QString& datei) { return EinlesenSimCrewliste(datei); };
    return leser;
}
