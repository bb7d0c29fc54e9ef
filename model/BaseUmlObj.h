#pragma once
// A rotation: a trip of one or more duty days from the home base and back,
// or a single duty or absence entry of the roster (leave, a day off, a
// simulator duty). The rotation keeps its period, type, number, credits and
// the rest after it, and groups its legs into duty days as they are added.
// TUmlObj (model/UmlObj.h) is the rotation as stored in table flugbuch; it
// loads its legs on first use.
//
// The legs are owned by the duty days; FlugList is an index over them in the
// order they were added. The days are kept in the order of their local start:
//
//   AddFlug  FRA-MUC  14.03. 06:00-07:00 UTC     day 0
//   AddFlug  MUC-FRA  14.03. 17:00-18:00 UTC     10 hours later: day 1
//   AddFlug  HAM-FRA  13.03. 08:00-09:00 UTC     earlier: a new day 0, the others 1 and 2
//
// What the rotation derives (home base FRA, company LH):
//
//   Key            local start "yymmdd-hhnn": 14.03.2019 06:35 UTC -> "190314-0735"
//   Beschreibung   FRA-JFK (day 1), JFK-FRA (day 2) -> "FRA-JFK-FRA"; FRA-MUC, MUC-FRA -> "FRA-FRA"
//   Einsatztage    local end date - local start date + 1
//   UmlRZ          rest after the rotation in seconds: 5 days 172800, 6 days 259200,
//                  otherwise 43200, or 8 hours per hour of the largest winter time
//                  difference to the home base above 3 (FRA-JFK: 6 -> 172800);
//                  a stored value below 10 counts days (2 -> 172800); 0 for other
//                  companies and for absences
//   UmlBZW         credit hours of the legs that fall into the rotation's start month,
//   UmlBZW2        the rest of them (a rotation 30.04. - 02.05. splits its credits)
//
// The rest and the time differences follow the profile valid at the
// rotation's own start date; working them out leaves the current-profile
// values of the caller as they were.

#include "core/BaseModelList.h"
#include "core/EinsatzTyp.h"
#include "core/ModelBase.h"
#include "model/BaseSchicht.h"
#include "model/BasetimeObject.h"
#include "model/FlugList.h"

#include <QString>

#include <memory>

// The duty days of a rotation, owned, in the order of their local start.
class TSchichtList : public TBaseModelList<TBaseSchicht> {
    Q_OBJECT
    Q_PROPERTY(int Count READ Count NOTIFY Changed)
public:
    explicit TSchichtList(QObject* parent = nullptr);
    int Count() const { return TBaseModelList::Count(); }
};

class TBaseUmlObj : public TModelBase {
    Q_OBJECT
    Q_PROPERTY(TBasetimeObject* Datum READ Datum NOTIFY Changed)
    Q_PROPERTY(int UmlRZ MEMBER UmlRZ NOTIFY Changed)
    Q_PROPERTY(int Typ MEMBER Typ NOTIFY Changed)
    Q_PROPERTY(QString UmlNr MEMBER UmlNr NOTIFY Changed)
    Q_PROPERTY(double UmlBZW MEMBER UmlBZW NOTIFY Changed)
    Q_PROPERTY(double UmlBZW2 MEMBER UmlBZW2 NOTIFY Changed)
    Q_PROPERTY(TFlugList* FlugList READ FlugList NOTIFY Changed)
    Q_PROPERTY(TSchichtList* SchichtList READ SchichtList NOTIFY Changed)
    Q_PROPERTY(int Einsatztage READ Einsatztage NOTIFY Changed)
    Q_PROPERTY(int Legs READ Legs NOTIFY Changed)
    Q_PROPERTY(QString Beschreibung READ Beschreibung NOTIFY Changed)
    Q_PROPERTY(QString Key READ Key NOTIFY Changed)
    Q_PROPERTY(QString StartBase READ StartBase NOTIFY Changed)
public:
    // An empty rotation: type -1, no number, no rest, no credits, an empty period.
    explicit TBaseUmlObj(QObject* parent = nullptr);
    // The leg index, then the days with their legs, then the period.
    ~TBaseUmlObj() override;
    TBaseUmlObj(const TBaseUmlObj&) = delete;
    TBaseUmlObj& operator=(const TBaseUmlObj&) = delete;

    int UmlRZ = 0;        // rest after the rotation in seconds (CalcUmlRZ)
    int Typ = etKeiner;   // duty type (core/EinsatzTyp.h)
    QString UmlNr;        // rotation number
    double UmlBZW = 0;    // credit hours within the start month
    double UmlBZW2 = 0;   // credit hours outside it

    // The period, UTC start and end; owned.
    TBasetimeObject* Datum() const { return FDatum.get(); }

    // All legs in the order they were added, and the duty days. Both load
    // the rotation first while they are empty (LoadFlugList).
    TFlugList* FlugList() const;
    TSchichtList* SchichtList() const;

    // From a rotation: the values, the period, then a copy of every leg of
    // the source (loaded when needed) added with AddFlug. Legs already held
    // stay.
    virtual void Assign(const QObject* Source);

    // Adds the leg to the first day that takes it, else to a new day; the
    // rotation owns it then. A leg of type -1 is refused (false); the caller
    // keeps it.
    bool AddFlug(TFlugbuchitem* aFlug);
    // Inserts the day before the first day that starts later and renumbers
    // the days from there; the rotation owns it then. Always true.
    bool AddSchicht(TBaseSchicht* aSchicht);
    // A new empty duty day of the kind this rotation keeps.
    virtual std::unique_ptr<TBaseSchicht> CreateSchicht() const;

    // The day at idx (loads first); nullptr past the last day; a negative
    // index raises EModelException.
    virtual TBaseSchicht* GetSchicht(int idx) const;
    TBaseSchicht* FirstSchicht() const;
    TBaseSchicht* LastSchicht() const;
    // The first day whose local start date is the date of dt; nullptr when none.
    virtual TBaseSchicht* FindSchicht(TDateTime dt) const;
    // The day after MSchicht (found by its nr); nullptr for the last day, a
    // day not found, or a rotation of fewer than two days.
    virtual TBaseSchicht* NextSchicht(const TBaseSchicht* MSchicht) const;
    // The next day after MSchicht that is not a layover day; nullptr when none.
    virtual TBaseSchicht* NextAktivSchicht(const TBaseSchicht* MSchicht) const;

    // Local end date - local start date of the period, + 1.
    int Einsatztage() const;
    // The calendar days of the local period within the month of aDate; a
    // standby entry (13) counts 1 in any month, a day off, "Sonstiges" and a
    // local day (6, 9, 16) none.
    Q_INVOKABLE int GetEinsatztageMonat(TDateTime aDate) const;
    // Legs flown or deadheaded over all days (no layover or standby rows).
    int Legs() const;
    // The route: the first departure, each day's nightstop, the last
    // destination, joined by "-". Empty for a rotation without legs.
    QString Beschreibung() const;
    // The local start as "yymmdd-hhnn".
    QString Key() const;
    // The departure of the first leg of the first day; empty without legs.
    QString StartBase() const;
    bool isSimOrAusb() const { return Typ == etSimulator || Typ == etAusbildung; }
    bool isUmlauf() const { return Typ == etEinsatz; }

    // Works out UmlRZ (see the head of this file) with the company and home
    // base of the profile valid at the UTC start date. Types -1, 2, 4 to 9,
    // 11 to 13 and 15 to 17 get 0.
    void CalcUmlRZ();
    // The largest absolute winter time difference (1 January of the views'
    // current year) between a destination of the legs held and the home base
    // valid at the rotation's start; unknown airports are skipped; 0 without
    // legs. Does not load.
    double GetMaxTimezoneDiffWinter() const;
    // Sums the credits of the legs held (estimated block times; BZW68 for
    // Lufthansa cabin and short-haul profiles, else BZW) into UmlBZW (share
    // in the month of the local start) and UmlBZW2 (the rest). Reads the
    // caller's current profile. Does not load.
    void CalcBZW();
    // Gives every leg the crew preloaded for its month (TDataCrew), with the
    // legs before and after it in the rotation deciding who joins and leaves.
    void GetAllCrews();

    // Loads the legs; a rotation that is not stored has nothing to load and
    // raises EAbstractError.
    virtual void LoadFlugList();

protected:
    // Empties both lists (the days free their legs).
    void ClearLists();

    // Makes the lists when they are not there yet.
    void Listen();

    std::unique_ptr<TBasetimeObject> FDatum;
    // Both made on first use (Listen): null until then, which reads as empty.
    std::unique_ptr<TFlugList> FFlugList;        // not owning
    std::unique_ptr<TSchichtList> FSchichtList;  // owning

    // The rest as the rule last worked it out (not read from a row); -1 when
    // it was not. A rotation loaded later works the rule out again with its legs.
    int FUmlRZNachRegel = -1;
};
