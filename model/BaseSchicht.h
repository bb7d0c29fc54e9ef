#pragma once
// A duty day (shift): the legs one duty period covers, from report to
// release, or a single whole-day entry such as leave or a day off. The day
// owns its legs and knows its period, whether it is a layover day, where the
// crew spends the night, and which legs may still join it.
//
// A leg joins a day when a leg of the day lies less than 9 whole hours
// before it (or overlaps it by less than 9 hours), both duty types may share
// a day, and neither is a layover row:
//
//   day:  LH100 FRA-MUC  06:00-07:00 UTC
//   LH101 MUC-FRA off 15:59 UTC   07:00 -> 15:59 is 8 whole hours   joins
//   LH101 MUC-FRA off 16:00 UTC   9 whole hours                     a new day
//
// The period (Datum) runs from the earliest planned departure to the latest
// current arrival (actual once entered, else planned) of the legs added:
//
//   FRA-JFK  Plan 10:00-18:30, Ist 10:20-18:45 UTC   ->  Datum 10:00-18:45 UTC
//
// Datum only grows; taking a leg out of the list does not shrink it.

#include "model/BasetimeObject.h"
#include "model/FlugList.h"

#include <QString>

#include <memory>

class TBaseSchicht : public TFlugList {
    Q_OBJECT
    Q_PROPERTY(TBasetimeObject* Datum READ Datum NOTIFY Changed)
    Q_PROPERTY(int nr MEMBER nr NOTIFY Changed)
    Q_PROPERTY(int Legs READ Legs NOTIFY Changed)
    Q_PROPERTY(bool Layover READ Layover NOTIFY Changed)
    Q_PROPERTY(QString Nightstop READ Nightstop NOTIFY Changed)
    Q_PROPERTY(double DHTime READ DHTime NOTIFY Changed)
    Q_PROPERTY(int Typ READ GetTyp NOTIFY Changed)
public:
    // An empty day owning the legs it will hold, nr 0, an empty period.
    explicit TBaseSchicht(QObject* parent = nullptr);
    ~TBaseSchicht() override;

    // Position of the day within its rotation, 0 for the first; the rotation keeps it.
    int nr = 0;

    TBasetimeObject* Datum() const { return FDatum.get(); }
    // The day takes the period and frees the one it held; none gives an empty period.
    void SetDatum(std::unique_ptr<TBasetimeObject> value);

    // Takes the leg and widens the period to cover it; always true for a leg.
    // No leg (nullptr) is not taken: false.
    bool Add(TFlugbuchitem* aFlug) override;

    // Whether the leg belongs to this day: an empty day takes any leg,
    // otherwise some leg of the day must be one it shares a day with
    // (TFlugbuchitem::IsSameSchicht, that leg taken as the one before).
    Q_INVOKABLE bool CanAddtoSchicht(const TFlugbuchitem* aFlug) const;

    // The legs flown or deadheaded: neither layover nor standby-at-airport rows.
    int Legs() const;
    // The day is a layover day: its first leg is a layover row.
    bool Layover() const;
    // The destination of the last leg when it is not the home base the
    // profile gives for the day's date (the UTC start date of Datum); else
    // empty. The current-profile values of the caller stay as they were.
    QString Nightstop() const;
    // Block time of the deadhead legs, a day fraction.
    Q_INVOKABLE double DHTime() const;
    // The type of the first leg that is not a flight duty (type 1); 1 for a
    // day of flights only or without legs.
    Q_INVOKABLE int GetTyp() const;

private:
    std::unique_ptr<TBasetimeObject> FDatum;
};
