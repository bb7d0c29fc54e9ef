#pragma once
// One job of the online window and the list a run works through. A job's
// identity is its kind and ID: UID "116|DatenblattCRADezember 2021" for a
// data-sheet job of December 2021; a leg job's ID is its file name:
//   FlugBaseFile of LH400 FRA-JFK on 05.01.2020 -> "200105_LH400_FRA.txt"
//   flight number "LH4/../" from "../x"          -> "200105_LH4_x.txt"
// (flight number and station as DateinameVonAussen leaves them).
// The list keeps the jobs sorted by kind and UID (the run order) and takes no
// second job with a UID it already holds.
//
// A job ends as failed unless it set status 1 before its final progress 100.

#include "core/DateTime.h"
#include "model/Flugbuchitem.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class IWebInterface;
class TUmlObj;

enum TToDoNotification { cnSetProgress = 0, cnAddUmlauf, cnAddLayover, cnAddHtmlLayover, cnAddAPILayover, cnAddMyDocument };

class TToDoItem;
using TToDoNotifyEvent = std::function<void(TToDoItem* sender, TToDoNotification action)>;

class TToDoItem {
public:
    TToDoItem();
    virtual ~TToDoItem();

    QString ID() const;
    void SetID(const QString& id) { fID = id; }
    QString UID() const { return QString::number(FTyp) + QLatin1Char('|') + ID(); }

    int Typ() const { return FTyp; }
    const QString& Titel() const { return FTitel; }
    const QString& Info() const { return FInfo; }
    const QString& Anzeige() const { return FAnzeige; }
    void SetAnzeige(const QString& v) { FAnzeige = v; }
    const QString& htmltext() const { return Fhtmltext; }
    void Sethtmltext(const QString& v) { Fhtmltext = v; }
    int Status() const { return fStatus; }
    void SetStatus(int value);
    int Progress() const { return fProgress; }
    void SetProgress(int value);
    bool Erledigt() const { return fStatus == 1 || fStatus == 2; }
    // Why a job failed, in German; shown with its "fault" picture.
    const QString& Fehler() const { return FFehler; }
    // Set by the run when it takes the job, so that each job runs once.
    bool Gestartet() const { return FGestartet; }
    void SetGestartet() { FGestartet = true; }
    void SetFehler(const QString& text) { FFehler = text; }

    TFlugbuchitem* Flug() const { return FFlug.get(); }
    void SetFlug(const TFlugbuchitem* leg);
    TUmlObj* Uml() const { return FUml; }
    void SetUml(TUmlObj* uml) { FUml = uml; }
    void SetOnNotify(TToDoNotifyEvent e) { FOnNotify = std::move(e); }

    virtual QString GetFileName() const { return FFileName; }
    virtual void CreateHtml();
    virtual QString SubCreateHtml(TDateTime) { return QString(); }
    virtual void DoNotify(TToDoNotification action);
    virtual bool Analyse(IWebInterface*) { return false; }
    virtual bool Execute(IWebInterface*) { return false; }

    // The kind's date window; a kind with other bounds hides these.
    static TDateTime StartRange();
    static TDateTime EndRange();
    static bool CheckOk(const TFlugbuchitem* leg, TDateTime start, TDateTime ende);
    static bool CheckOk(const TFlugbuchitem* leg) { return CheckOk(leg, StartRange(), EndRange()); }

    QString FlugAnzeige() const;
    QString FlugBaseFile() const;

    QString htmlalternate;
    QString rest;

protected:
    // A leg with a planned UTC start; jobs for other legs have nothing to fetch.
    static bool HatFlug(const TFlugbuchitem* f);
    // Simulator and training duties, which have their own portal pages.
    static bool IstSim(const TFlugbuchitem* f);

    QString fID;
    QString Fhtmltext;
    QString FAnzeige;
    int FTyp = 9999;
    QString FTitel;
    QString FInfo;
    QString FFileName;
    int fProgress = 0;
    int fStatus = 0;
    std::unique_ptr<TFlugbuchitem> FFlug;
    TUmlObj* FUml = nullptr;
    TToDoNotifyEvent FOnNotify;
    QString FFehler;
    bool FGestartet = false;
};

// Orders by kind, then by UID in code-unit order: -1, 0 or 1.
int TToDoCompare(const TToDoItem* a, const TToDoItem* b);

class TToDoListe {
public:
    // False (the job stays the caller's) when its UID is present already.
    bool Add(std::unique_ptr<TToDoItem>& job);
    TToDoItem* Find(const QString& uid) const;
    bool Remove(const QString& uid);
    void Clear() { FItems.clear(); }
    int Count() const { return static_cast<int>(FItems.size()); }
    TToDoItem* Item(int i) const { return FItems[static_cast<size_t>(i)].get(); }
    // The first job the run has not taken yet, in list order, or none.
    TToDoItem* NaechsterOffener() const;

private:
    std::vector<std::unique_ptr<TToDoItem>> FItems;
};
