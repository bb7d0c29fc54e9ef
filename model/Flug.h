#pragma once
// A flight duty row: a duty leg (TEinsatz) with the marks the logbook keeps
// for it. The logbook leg TFlugbuchitem derives from it.

#include "model/Einsatz.h"

class TFlug : public TEinsatz {
    Q_OBJECT
    Q_PROPERTY(bool ACChange MEMBER ACChange NOTIFY Changed)
    Q_PROPERTY(QString Bez MEMBER Bez NOTIFY Changed)
    Q_PROPERTY(bool DH MEMBER DH NOTIFY Changed)
    Q_PROPERTY(bool Layover MEMBER Layover NOTIFY Changed)
    Q_PROPERTY(QString Nightstop MEMBER Nightstop NOTIFY Changed)
    Q_PROPERTY(bool StandbyAirport MEMBER StandbyAirport NOTIFY Changed)
public:
    explicit TFlug(QObject* parent = nullptr);

    bool ACChange = false;        // the crew changes aircraft on this leg
    QString Bez;                  // free designation; "LAY" in it marks a layover row when read
    bool DH = false;              // deadhead: travels as a passenger on duty
    bool Layover = false;         // a layover day at an outstation, not a flown leg
    QString Nightstop;            // IATA code of the night stop away from home base
    bool StandbyAirport = false;  // standby at the airport

    // The duty fields, and the marks when the source is a TFlug.
    void Assign(const QObject* Source) override;
};
