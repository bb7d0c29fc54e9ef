#pragma once
// The crew of one flight and the crew texts by function that the logbook
// grid, the month views, printing and export show.
//
//   CP MEIER, CP SCHULZ (the user), FO BAUER, P1 KRAUSE, P2 LANGE
//   Cpt()    -> "CP MEIER"             the user's own entry left out
//   FO()     -> "FO BAUER"
//   Purser() -> "P2 LANGE"             the last purser in list order
//   All()    -> "MEIER, SCHULZ, BAUER, KRAUSE, LANGE"
//
// The user is recognised by [User] PKNr (and CrewPKNr) of the settings and,
// for SFOFO, by the surname [User] Name; additional crew (isAC) by the
// position of the current profile. Both are read afresh on every call.

#include "core/BaseModelList.h"
#include "core/DateTime.h"
#include "core/ModelBase.h"

#include <QString>

// One crew member as he flew on one flight. The fields are public; their
// properties (of the same names) are what views bind to.
class TCrew : public TModelBase {
    Q_OBJECT
    Q_PROPERTY(QString FlugNr MEMBER FlugNr NOTIFY Changed)
    Q_PROPERTY(double Datum MEMBER Datum NOTIFY Changed)
    Q_PROPERTY(QString PkNr MEMBER PkNr NOTIFY Changed)
    Q_PROPERTY(QString Vorname MEMBER Vorname NOTIFY Changed)
    Q_PROPERTY(QString Name MEMBER Name NOTIFY Changed)
    Q_PROPERTY(QString Fkt MEMBER Fkt NOTIFY Changed)
    Q_PROPERTY(QString Von MEMBER Von NOTIFY Changed)
    Q_PROPERTY(QString Nach MEMBER Nach NOTIFY Changed)
    Q_PROPERTY(bool Kommt MEMBER Kommt NOTIFY Changed)
    Q_PROPERTY(bool geht MEMBER geht NOTIFY Changed)
    Q_PROPERTY(int Position MEMBER Position NOTIFY Changed)
    Q_PROPERTY(QString Platz MEMBER Platz NOTIFY Changed)
    Q_PROPERTY(double Geburtstag MEMBER Geburtstag NOTIFY Changed)
    Q_PROPERTY(double Einstellung MEMBER Einstellung NOTIFY Changed)
    Q_PROPERTY(QString Kurs MEMBER Kurs NOTIFY Changed)
    Q_PROPERTY(double LetztGeflogenam MEMBER LetztGeflogenam NOTIFY Changed)
public:
    explicit TCrew(QObject* parent = nullptr);

    QString FlugNr;                // flight number
    TDateTime Datum = 0;           // UTC date of the flight
    QString PkNr;                  // personnel number, upper case
    QString Vorname;
    QString Name;
    QString Fkt;                   // function code as the crew source gives it
    QString Von;                   // flight number of the member's previous flight; empty: starts here
    QString Nach;                  // flight number of the member's next flight; empty: ends here
    bool Kommt = false;            // joins the user at this flight
    bool geht = false;             // leaves the user after this flight
    int Position = 0;              // crew row within the flight, from 1
    QString Platz;                 // seat
    TDateTime Geburtstag = 0;      // 0: unknown
    TDateTime Einstellung = 0;     // seniority date
    QString Kurs;
    TDateTime LetztGeflogenam = 0; // last flight with the user before this one; 0: never or not looked up

    // Copies every field of another crew member; any other source is ignored.
    void Assign(const QObject* Source);

    // Function tests on Fkt (case-sensitive). A code may pass several: "SFO"
    // is a first officer, not a senior first officer.
    Q_INVOKABLE bool isCPT() const;      // contains "CC" or "KA", or begins with "CP"
    Q_INVOKABLE bool isSFO() const;      // contains "SF" and not "FO"
    Q_INVOKABLE bool isFO() const;       // contains "FO"
    Q_INVOKABLE bool isFE() const;       // contains "FE"
    Q_INVOKABLE bool isPurser() const;   // begins with "P", or contains "CK"
    // Contains "AC" and the current profile's position (false while that is empty).
    Q_INVOKABLE bool isAC() const;
};

// The crew list as rotation printing and the crew tables module see it.
// Holders that share a list keep it through std::shared_ptr<ICrewList>.
class ICrewList {
public:
    using TComparer = IBaseModelList<TCrew>::TComparer;
    virtual ~ICrewList() = default;

    virtual TEnumerable<TCrew>* GetEnumerable() const = 0;
    virtual bool Contains(const TCrew* aItem) const = 0;
    virtual int Count() const = 0;
    virtual void Sort(const TComparer& Compare) = 0;
    virtual void Sort() = 0;
    virtual bool Add(TCrew* aItem) = 0;
    virtual bool Delete(const TCrew* aItem) = 0;
    virtual bool Remove(const TCrew* aItem) = 0;
    virtual TCrew* NewItem() = 0;
    virtual bool OwnsObject() const = 0;
    virtual void SetOwnsObject(bool value) = 0;

    virtual QString Cpt() const = 0;
    virtual QString Purser() const = 0;
    virtual QString FO() const = 0;
    virtual QString SFO() const = 0;
    virtual QString SFOFO() const = 0;
    virtual QString FE() const = 0;
    virtual QString AC() const = 0;
    virtual TCrew* GetCrewPkNr(const QString& aPkNr) const = 0;
    virtual QString All() const = 0;
    virtual bool IsSameCrew(const ICrewList* aCrewList) const = 0;
};

// The crew members of one flight, in the order the crew tables module sorted
// them. The list owns its members and finds them by identity.
class TCrewList : public TBaseModelList<TCrew>, public ICrewList {
    Q_OBJECT
    Q_PROPERTY(int Count READ Count NOTIFY Changed)
    Q_PROPERTY(QString Cpt READ Cpt NOTIFY Changed)
    Q_PROPERTY(QString SFO READ SFO NOTIFY Changed)
    Q_PROPERTY(QString FO READ FO NOTIFY Changed)
    Q_PROPERTY(QString SFOFO READ SFOFO NOTIFY Changed)
    Q_PROPERTY(QString Purser READ Purser NOTIFY Changed)
    Q_PROPERTY(QString FE READ FE NOTIFY Changed)
    Q_PROPERTY(QString AC READ AC NOTIFY Changed)
    Q_PROPERTY(QString All READ All NOTIFY Changed)
public:
    using TComparer = ICrewList::TComparer;

    explicit TCrewList(QObject* parent = nullptr);

    // A new empty member, appended.
    TCrew* NewItem() override;
    // Appends the member, which the list owns from then on. Raises
    // ENilParamException for none and EDuplicateCrewException for a member
    // object already in the list; the list is unchanged then.
    void AddCrew(TCrew* aCrew);
    // A deep copy of the other list's members, in its order; nothing for none.
    void Assign(const TCrewList* Source);

    // The first member whose PkNr equals the number exactly; nullptr for an
    // empty number or none.
    TCrew* GetCrewPkNr(const QString& aPkNr) const override;
    // Whether the member is the user: PkNr equals [User] PKNr, or CrewPKNr
    // when that is set; never while PKNr is empty.
    bool IsItMe(const TCrew* aCrew) const;
    // Same count, and every personnel number of this list found in the other
    // (one way; order, functions and names do not matter).
    bool IsSameCrew(const ICrewList* aCrewList) const override;

    // "Fkt Name" of every captain, senior first officer or first officer who
    // is not the user, joined by ";".
    QString Cpt() const override;
    QString SFO() const override;
    QString FO() const override;
    // SFO(), or empty when the user's surname occurs in it.
    QString SFOFO() const override;
    // "Fkt Name" of the last purser, flight engineer or additional crew
    // member in list order (the user's entry included).
    QString Purser() const override;
    QString FE() const override;
    QString AC() const override;
    // The surnames, joined by ", "; empty surnames are left out.
    QString All() const override;

    // The operations of the list, for the interface.
    TEnumerable<TCrew>* GetEnumerable() const override { return TBaseModelList<TCrew>::GetEnumerable(); }
    bool Contains(const TCrew* aItem) const override { return TBaseModelList<TCrew>::Contains(aItem); }
    int Count() const override { return TBaseModelList<TCrew>::Count(); }
    void Sort(const TComparer& Compare) override { TBaseModelList<TCrew>::Sort(Compare); }
    void Sort() override { TBaseModelList<TCrew>::Sort(); }
    bool Add(TCrew* aItem) override { return TBaseModelList<TCrew>::Add(aItem); }
    bool Delete(const TCrew* aItem) override { return TBaseModelList<TCrew>::Delete(aItem); }
    bool Remove(const TCrew* aItem) override { return TBaseModelList<TCrew>::Remove(aItem); }
    bool OwnsObject() const override { return TBaseModelList<TCrew>::OwnsObject(); }
    void SetOwnsObject(bool value) override { TBaseModelList<TCrew>::SetOwnsObject(value); }

private:
    QString Liste(bool (TCrew::*test)() const) const;
    QString Letzter(bool (TCrew::*test)() const) const;
};
