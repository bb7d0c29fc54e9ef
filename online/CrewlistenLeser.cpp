#include "online/CrewlistenLeser.h"

std::function<bool(const QString&, bool)>& TCrewlistenLeser::Crewliste()
{
    static std::function<bool(const QString&, bool)> leser;
    return leser;
}

std::function<bool(const QString&)>& TCrewlistenLeser::SimCrewliste()
{
    static std::function<bool(const QString&)> leser;
    return leser;
}
