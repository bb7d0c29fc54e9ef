#pragma once
// The base of every duty leg: the planned and the actual period (UTC), the
// places, the number of the leg within its day, the flight number or duty
// code and the date of the duty day the leg belongs to.
//
//   Plan 14.03.2019 09:00-11:10 UTC, Ist 14.03.2019 09:12-11:05 UTC
//   Aktuell()  -> Ist               (Plan while Ist is 00:00-00:00 UTC)
//   ID()       -> "14.03.2019|LH400|FRA"   (duty day, flight number, departure)
//   SetFlugNr("lh4711abc") -> "LH4711A"    (upper case, at most 7 characters)
//
// The leg owns both periods. The class is the base of TFlug and
// TFlugbuchitem, which the program creates and lists; it is not used alone.

#include "core/ModelBase.h"
#include "model/BasetimeObject.h"

#include <QString>

#include <memory>

class TEinsatz : public TModelBase {
    Q_OBJECT
    Q_PROPERTY(TBasetimeObject* Ist READ Ist NOTIFY Changed)
    Q_PROPERTY(TBasetimeObject* Plan READ Plan NOTIFY Changed)
    Q_PROPERTY(TBasetimeObject* Aktuell READ Aktuell NOTIFY Changed)
    Q_PROPERTY(QString Von MEMBER Von NOTIFY Changed)
    Q_PROPERTY(QString Nach MEMBER Nach NOTIFY Changed)
    Q_PROPERTY(int Leg MEMBER Leg NOTIFY Changed)
    Q_PROPERTY(QString FlugNr READ FlugNr WRITE SetFlugNr NOTIFY Changed)
    Q_PROPERTY(double SchichtDatum MEMBER SchichtDatum NOTIFY Changed)
    Q_PROPERTY(QString ID READ ID NOTIFY Changed)
    Q_PROPERTY(double LTDep READ LTDep NOTIFY Changed)
    Q_PROPERTY(double LTDest READ LTDest NOTIFY Changed)
    Q_PROPERTY(bool OverlapMonth READ OverlapMonth NOTIFY Changed)
    Q_PROPERTY(bool OverlapYear READ OverlapYear NOTIFY Changed)
public:
    // Both periods empty, Leg 1.
    explicit TEinsatz(QObject* parent = nullptr);
    ~TEinsatz() override;

    QString Von;                 // departure, IATA code
    QString Nach;                // destination, IATA code
    int Leg = 1;                 // number of the leg within its day, from 1
    TDateTime SchichtDatum = 0;  // date of the duty day the leg belongs to

    // Copies the duty fields of another TEinsatz (periods by value, the flight
    // number as it stands); any other source is ignored.
    virtual void Assign(const QObject* Source);

    TBasetimeObject* Ist() const { return FIst.get(); }
    TBasetimeObject* Plan() const { return FPlan.get(); }
    // The leg takes the period and frees the one it held; none gives an empty period.
    void SetIst(std::unique_ptr<TBasetimeObject> value);
    void SetPlan(std::unique_ptr<TBasetimeObject> value);

    // The actual period, unless both its UTC times of day are 00:00 (not
    // entered): then the planned one. Not a copy.
    TBasetimeObject* Aktuell() const;

    const QString& FlugNr() const { return FFlugNr; }
    void SetFlugNr(const QString& value);

    // "dd.mm.yyyy|FlugNr|Von" of the duty day.
    QString ID() const;
    // The planned UTC start (end) in the local time of the departure
    // (destination) airport.
    TDateTime LTDep() const;
    TDateTime LTDest() const;

    // The UTC start and end months of Aktuell differ.
    bool OverlapMonth() const;
    // The year of Aktuell's UTC start differs from that of its end in Central
    // European time: 31.12. 22:30-23:30 UTC ends on 01.01. locally.
    bool OverlapYear() const;

protected:
    // The flight number as stored, without the cut of the setter.
    QString FFlugNr;

private:
    std::unique_ptr<TBasetimeObject> FIst;
    std::unique_ptr<TBasetimeObject> FPlan;
};
