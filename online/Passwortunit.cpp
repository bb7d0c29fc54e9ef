/*
 * Shows the password box with the stored masking choice and stores back whatever choice the user
 * left it in.
 */
#include "online/Passwortunit.h"

#include "core/DialogService.h"
#include "core/Einstellungen.h"

QString AskPortalPassword()
{
    bool verdeckt = Einstellungen().Passwort.verdeckt;
    const QString text = TDialogService::Passwort(QStringLiteral("CRA-Passwort (fester+variabler Teil) eingeben"), verdeckt);
    Einstellungen().Passwort.verdeckt = verdeckt;
    return text;
}
