#pragma once
// What the window "Crewportal" works on: the job list of one online run, the
// options that fill it, and the run itself.
//
//   vm.Reset()                  list: the sign-in job of [Online] Via alone
//   vm.SetOption(oEinsatzAkt, true)   + "Dutyplan" of this month (portal or API)
//   vm.SetOption(oEinsatzAkt, false)  - that job again; tick, untick, tick: one job
//   vm.Lauf()                   sign-in, then every job once in list order
//   vm.FooterText()             "erledigt: 3/5<br>Fehler: 1"
//
// The run takes the next job it has not run yet, so a job that a running
// job adds (the crew lists of an imported duty plan) runs in the same pass
// whether it sorts before or after the running one. A job whose reader
// raises fails alone, with its reason. While a run is in progress the
// options cannot change and Reset does nothing: the list is not freed
// under the running job.

#include "online/ToDoItem.h"

#include <QString>

#include <functional>
#include <memory>

class IWebInterface;
class TOAuth2AuthenticatorLH;
class TOnlineLauf;
class TUmlObj;
struct TApiZugang;

enum TToDoAction { cmAddToDo = 0, cmSetProgress, cmDeleteToDo, cmReset };

// The options of the window, in the order of its check boxes.
enum TOnlineOption {
    oEinsatzAkt, oEinsatzPrior, oEinsatzNext, oNext, oLast, oDaten, oRequest, oLayover, oLOA, oMyDocuments
};

// The layover jobs are made in online/LayoverJobs.h; the hook starts with
// them and tests put their own in. An empty hook adds nothing.
struct TLayoverJobsHook {
    // "Layoverinfo" ticked: the layover check job (kind 172). Unticking
    // removes the list's job with the UID of a fresh one.
    std::function<std::unique_ptr<TToDoItem>()> CheckJob;
    // Answer to cnAddLayover, cnAddHtmlLayover and cnAddAPILayover: the job
    // for the announcing job's `rest` text (never called with an empty one);
    // none for nothing to add.
    std::function<std::unique_ptr<TToDoItem>(TToDoNotification action, const QString& text)> FolgeJob;
};
// The process's hook, read by every online view model when it needs it.
TLayoverJobsHook& LayoverJobsHook();

class TOnlineViewModel {
public:
    TOnlineViewModel(IWebInterface* web, TApiZugang* request);
    ~TOnlineViewModel();

    std::function<void(TToDoItem* item, TToDoAction action)> OnNotify;
    // The sign-in job of a connection type; the tests give their own.
    std::function<std::unique_ptr<TToDoItem>(int via)> AnmeldeJob;

    TToDoListe& ToDoListe() { return FToDoListe; }
    IWebInterface* iWeb() const { return fweb; }
    TOAuth2AuthenticatorLH* OAuth() const;

    // False (and the job freed) when its UID is in the list already.
    bool AddToDo(std::unique_ptr<TToDoItem> job);
    void DeleteToDo(const TToDoItem& probe);

    void SetOption(TOnlineOption option, bool an);

    void AddDutyplan(TDateTime date);
    void DeleteDutyplan(TDateTime date);
    void AddCrewList(TUmlObj* uml);
    void DeleteCrewList(TUmlObj* uml);
    void AddNextUmlauf();
    void DeleteNextUmlauf();
    void AddLastUmlauf();
    void DeleteLastUmlauf();
    void AddLLEGs();
    void DeleteLLEGs();
    void AddUmlauf(TUmlObj* uml);
    void AddLOAAll();
    void AddMyDocument(const QString& text);
    void AddLayover(TToDoNotification action, const QString& text);

    // The whole run: true when the sign-in succeeded (then every job ran
    // once, or the run was stopped after one of them).
    bool Lauf();
    // Why the last run ended before its jobs, in German: the sign-in job's
    // reason (no connection, the server's answer, time-out, no password ...).
    QString Abbruchgrund() const { return FAbbruchgrund; }
    bool Laeuft() const { return FLauf != nullptr; }

    // Operations the window does not use; an online run never signs out.
    // Signs the browser out and tells the layover views to start afresh.
    void Abmelden();
    bool Connect() { return true; }
    bool Disconnect() { return true; }
    // Next month's duty plan is out from the 28th, and on the 27th from noon.
    static bool CanLoadNextMonthBDFL();
    // A kind of job taken as a value: it makes a fresh job of its kind.
    using TToDoArt = std::function<std::unique_ptr<TToDoItem>()>;
    template<class K>
    static TToDoArt Art()
    {
        return [] { return std::make_unique<K>(); };
    }
    // A job of the kind without a leg; false when the list holds one already.
    bool AddBDFL(const TToDoArt& art);
    void DeleteBDFL(const TToDoArt& art);
    // Sets a job's progress (it tells the window); a job of another list is left alone.
    void SetProgress(int value, TToDoItem* job);

    void Stop();
    bool Stopped() const { return FStopped; }
    void Reset();
    void InformRebuild();
    QString FooterText() const;

private:
    template<class K>
    std::unique_ptr<TToDoItem> Neu(const TFlugbuchitem* leg);
    template<class K>
    void AddFlug(const TFlugbuchitem* leg);
    template<class K>
    void DeleteFlug(const TFlugbuchitem* leg);
    template<class K>
    void AddFlugFromUmlauf(TUmlObj* uml);
    template<class K>
    void DeleteFlugFromUmlauf(TUmlObj* uml);
    void ToDoNotify(TToDoItem* job, TToDoNotification action);
    void Notify(TToDoItem* job, TToDoAction action);
    bool ApiVerbindung() const;

    IWebInterface* fweb;
    TApiZugang* fRequest;
    TToDoListe FToDoListe;
    TOnlineLauf* FLauf = nullptr;
    bool FStopped = false;
    QString FAbbruchgrund;
};
