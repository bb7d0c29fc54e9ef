#pragma once
// Jobs that fetch one crew-portal page: the browser loads the address, the
// loaded page is saved below the program folder and the file goes to the
// reader of its kind. A leg job knows a second address one day off and tries
// it when the first page does not load or gives nothing usable.
//
//   TLLEGToDo(LH400 FRA, 05.01.2020 UTC):
//     <base>/imask/document/?FCode=FLIGHTSECTORDATA&FDes=LH400&FDate=05JAN20&DepAirp=FRA<suffix>
//     then FDate=06JAN20 -> LLEG/LLEG200105_LH400_FRA.txt.txt
//   TDutyPlanToDo(a day of this month) -> ".../checkin/crewinfo/dutyplanAkt",
//     of a later month "dutyplanNext", of an earlier one "dutyplanPrev"
//     -> bdfl/dutyplan2101.html for January 2021
//   TLOALoadAll over EDDF, EDDM, KJFK: progress 33, 66, 100; every airport
//     counts: one that does not load or read fails the job, which names it
//     ("... nicht übernommen: EDDF (nicht geladen)") while the others are stored
//
// A reader that raises is the run's business (the job is marked failed with
// the reason); a page that does not load or save fails the job with a reason.

#include "online/ToDoItem.h"

#include <QStringList>

class TScanToDo : public TToDoItem {
public:
    bool Execute(IWebInterface* web) override;
    // Saves the loaded page and reads it: true (status 1) when both worked.
    virtual bool Scan(IWebInterface* web);
    bool SaveAll() const { return FSaveAll; }

    // prefix + "yymm" + ".txt": MonthFileName("BCDM", 15.03.2021) = "BCDM2103.txt"
    static QString MonthFileName(const QString& prefix, TDateTime date);

protected:
    bool FSaveAll = false;
};

class TDutyPlanToDo : public TScanToDo {
public:
    explicit TDutyPlanToDo(TDateTime date);
    QString GetFileName() const override;
    bool Scan(IWebInterface* web) override;
    bool Analyse(IWebInterface* web) override;
    TDateTime DutyDate() const { return FDutyDate; }

private:
    TDateTime FDutyDate;
};

class TDatenblattToDo : public TScanToDo {
public:
    TDatenblattToDo();
    bool Analyse(IWebInterface* web) override;
};

class TMPGTermineToDo : public TScanToDo {
public:
    TMPGTermineToDo();
    bool Analyse(IWebInterface* web) override;
};

class TLLEGToDo : public TScanToDo {
public:
    TLLEGToDo();
    QString GetFileName() const override;
    void CreateHtml() override;
    QString SubCreateHtml(TDateTime date) override;
    bool Analyse(IWebInterface* web) override;
};

// The crew list page of a leg: kind 121, or 124 for a simulator or training leg.
class TCrewScan : public TScanToDo {
public:
    TCrewScan();
    QString GetFileName() const override;
    QString SubCreateHtml(TDateTime date) override;
    bool Analyse(IWebInterface* web) override;
    static bool CheckOk(const TFlugbuchitem* leg);
};

class TSimCrewToDo : public TScanToDo {
public:
    TSimCrewToDo();
    QString GetFileName() const override;
    QString SubCreateHtml(TDateTime date) override;
    bool Analyse(IWebInterface* web) override;
    static bool CheckOk(const TFlugbuchitem* leg);
};

class TBuchungToDo : public TScanToDo {
public:
    TBuchungToDo();
    QString GetFileName() const override;
    void CreateHtml() override;
    QString SubCreateHtml(TDateTime date) override;
    bool Analyse(IWebInterface* web) override;
    static bool CheckOk(const TFlugbuchitem* leg);
};

class TDelayToDo : public TScanToDo {
public:
    TDelayToDo();
    QString GetFileName() const override;
    QString SubCreateHtml(TDateTime date) override;
    bool Analyse(IWebInterface* web) override;
    static TDateTime StartRange();
    static TDateTime EndRange();
    static bool CheckOk(const TFlugbuchitem* leg);
};

class TLOALoadAll : public TScanToDo {
public:
    TLOALoadAll();
    bool Execute(IWebInterface* web) override;
    const QStringList& LOAs() const { return FLOAs; }
    void SetLOAs(const QStringList& codes) { FLOAs = codes; }

private:
    QStringList FLOAs;
};
