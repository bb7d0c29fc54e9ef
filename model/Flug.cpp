/*
 * Copies the duty fields through TEinsatz, then the six marks only when the source is another
 * TFlug.
 */
#include "model/Flug.h"

TFlug::TFlug(QObject* parent) : TEinsatz(parent) { }

void TFlug::Assign(const QObject* Source)
{
    TEinsatz::Assign(Source);
    const auto* s = qobject_cast<const TFlug*>(Source);
    if (!s || s == this)
        return;
    Bez = s->Bez;
    DH = s->DH;
    ACChange = s->ACChange;
    Nightstop = s->Nightstop;
    Layover = s->Layover;
    StandbyAirport = s->StandbyAirport;
}
