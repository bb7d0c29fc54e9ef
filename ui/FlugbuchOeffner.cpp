/*
 * Keeps one set of window openers per run, made on first call, and the message for a missing
 * window.
 */
#include "ui/FlugbuchOeffner.h"

#include "core/DialogService.h"

TFlugbuchOeffner& FlugbuchOeffner()
{
    static TFlugbuchOeffner oeffner;
    return oeffner;
}

void NochNichtVerfuegbar(const QString& aWas)
{
    TDialogService::Meldung(aWas + QStringLiteral(" ist noch nicht verfügbar."), aWas);
}
