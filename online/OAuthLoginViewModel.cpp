/*
 * Asks the window to close at most once, on the first title that OnTitel accepts.
 */
#include "online/OAuthLoginViewModel.h"

void TOAuthLoginViewModel::TitelGeaendert(const QString& titel)
{
    if (FSchliessen || !OnTitel || !OnTitel(titel))
        return;
    FSchliessen = true;
    Q_EMIT Schliessen();
}
