/*
 * Holds the two crew-list readers as replaceable function-local statics, each starting as a
 * wrapper that reports true only when the file import took over at least one entry.
 */
#include "online/CrewlistenLeser.h"

#include "import/Einlesen.h"

namespace {

bool DateiCrewliste(const QString& datei, bool mitCrew)
{
    return EinlesenCrewliste(datei, mitCrew).Uebernommen > 0;
}

bool DateiSimCrewliste(const QString& datei)
{
    return EinlesenSimCrewliste(datei).Uebernommen > 0;
}

}   // namespace

std::function<bool(const QString&, bool)>& TCrewlistenLeser::Crewliste()
{
    // Initialised on the first call; the returned reference lets a caller put another reader in
    // place, which Standard undoes.
    static std::function<bool(const QString&, bool)> leser = DateiCrewliste;
    return leser;
}

std::function<bool(const QString&)>& TCrewlistenLeser::SimCrewliste()
{
    static std::function<bool(const QString&)> leser = DateiSimCrewliste;
    return leser;
}

void TCrewlistenLeser::Standard()
{
    Crewliste() = DateiCrewliste;
    SimCrewliste() = DateiSimCrewliste;
}
