#include "ui/OnlineViewModel.h"

#include "core/Aktuell.h"
#include "core/Datacom.h"
#include "core/EinsatzTyp.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "core/Pfade.h"
#include "model/Einsatzplan.h"
#include "model/FlugList.h"
#include "model/Rebuild.h"
#include "model/UmlObj.h"
#include "online/DownloadToDo.h"
#include "online/LayoverJobs.h"
#include "online/MyDocumentsToDo.h"
#include "online/OnlineLauf.h"
#include "online/OnlineWeb.h"
#include "online/OpenAPIToDo.h"
#include "online/ScanToDo.h"
#include "online/Web/Anmelden.h"
#include "online/WebInterface.h"

#include <QCoreApplication>

#include <type_traits>

// Built once, on first use, from the layover job makers; it is returned by reference, so its two
// functions can be replaced later.
TLayoverJobsHook& LayoverJobsHook()
{
    static TLayoverJobsHook hook{NeuerLayoverCheck, LayoverFolgeJob};
    return hook;
}

namespace {

// Today as a QDate, so that months can be stepped with addMonths.
QDate Heute() { return ToQDate(Clock::Date()); }

} // namespace

TOnlineViewModel::TOnlineViewModel(IWebInterface* web, TApiZugang* request)
    : fweb(web)
    , fRequest(request)
{
    // The default sign-in job follows the connection type: TAnmeldenOpenAPI with the OAuth
    // authenticator for cViaApi, TAnmeldenCRAWWW for cViaGateway, and TAnmeldeneBase2Go for any
    // other value.
    AnmeldeJob = [this](int via) -> std::unique_ptr<TToDoItem> {
        switch (via) {
        case cViaApi:
            return std::make_unique<TAnmeldenOpenAPI>(OAuth());
        case cViaGateway:
            return std::make_unique<TAnmeldenCRAWWW>();
        default:
            return std::make_unique<TAnmeldeneBase2Go>();
        }
    };
}

TOnlineViewModel::~TOnlineViewModel() = default;

TOAuth2AuthenticatorLH* TOnlineViewModel::OAuth() const
{
    // nullptr when the model was given no API access.
    return fRequest ? fRequest->Auth : nullptr;
}

bool TOnlineViewModel::ApiVerbindung() const { return OnlineWeb::ConnectionType() == cViaApi; }

bool TOnlineViewModel::AddToDo(std::unique_ptr<TToDoItem> job)
{
    if (!job)
        return false;
    // API jobs get the shared request access before they enter the list, so they have it when the
    // run reaches them.
    if (auto* api = dynamic_cast<TOpenAPIToDo*>(job.get()))
        api->SetRequest(fRequest);
    // The callback captures this, so the view model has to outlive every job in its list.
    job->SetOnNotify([this](TToDoItem* j, TToDoNotification a) { ToDoNotify(j, a); });
    // The raw pointer is taken before Add, which takes over the job.
    TToDoItem* roh = job.get();
    if (!FToDoListe.Add(job))
        return false;
    // The window hears of the job only when the list accepted it.
    Notify(roh, cmAddToDo);
    return true;
}

void TOnlineViewModel::DeleteToDo(const TToDoItem& probe)
{
    // Matching is by UID only, so the probe can be a freshly built job of the same kind and leg.
    TToDoItem* j = FToDoListe.Find(probe.UID());
    // A job the run has taken stays: it may be running, and freeing it would
    // pull it from under the run.
    if (!j || j->Gestartet())
        return;
    FToDoListe.Remove(probe.UID());
    Notify(nullptr, cmDeleteToDo);
}

template<class K>
std::unique_ptr<TToDoItem> TOnlineViewModel::Neu(const TFlugbuchitem* leg)
{
    // Jobs derived from TOpenAPIToDo need the request access in their constructor; all other kinds
    // are built without arguments.
    std::unique_ptr<TToDoItem> job;
    if constexpr (std::is_base_of_v<TOpenAPIToDo, K>)
        job = std::make_unique<K>(fRequest);
    else
        job = std::make_unique<K>();
    // The leg is set here for added jobs and for deletion probes alike, so both are built the same
    // way.
    job->SetFlug(leg);
    return job;
}

template<class K>
void TOnlineViewModel::AddFlug(const TFlugbuchitem* leg)
{
    AddToDo(Neu<K>(leg));
}

template<class K>
void TOnlineViewModel::DeleteFlug(const TFlugbuchitem* leg)
{
    DeleteToDo(*Neu<K>(leg));
}

template<class K>
void TOnlineViewModel::AddFlugFromUmlauf(TUmlObj* uml)
{
    // A null rotation, or one without a flight list, adds nothing; only legs that pass K::CheckOk
    // get a job.
    if (!uml)
        return;
    TFlugList* legs = uml->FlugList();
    for (int i = 0; legs && i < legs->Count(); ++i) {
        const TFlugbuchitem* f = legs->GetFlug(i);
        if (K::CheckOk(f))
            AddFlug<K>(f);
    }
}

template<class K>
void TOnlineViewModel::DeleteFlugFromUmlauf(TUmlObj* uml)
{
    // No CheckOk test here: a leg that never got a job has no UID in the list, so deleting it does
    // nothing.
    if (!uml)
        return;
    TFlugList* legs = uml->FlugList();
    for (int i = 0; legs && i < legs->Count(); ++i)
        DeleteFlug<K>(legs->GetFlug(i));
}

// ---- options

void TOnlineViewModel::SetOption(TOnlineOption option, bool an)
{
    // During a run the list stays as it is.
    if (Laeuft())
        return;
    // Prior and next month are today's date moved by one month; addMonths clamps to the month's
    // end, so 31.05.2024 minus one month gives 30.04.2024.
    const QDate heute = Heute();
    switch (option) {
    case oEinsatzAkt:
        an ? AddDutyplan(Clock::Date()) : DeleteDutyplan(Clock::Date());
        break;
    case oEinsatzPrior:
        an ? AddDutyplan(FromQDate(heute.addMonths(-1))) : DeleteDutyplan(FromQDate(heute.addMonths(-1)));
        break;
    case oEinsatzNext:
        an ? AddDutyplan(FromQDate(heute.addMonths(1))) : DeleteDutyplan(FromQDate(heute.addMonths(1)));
        break;
    case oNext:
        an ? AddNextUmlauf() : DeleteNextUmlauf();
        break;
    case oLast:
        an ? AddLastUmlauf() : DeleteLastUmlauf();
        break;
    case oDaten:
        // The (void) casts give both branches of ?: the type void, because AddToDo returns bool
        // and DeleteToDo returns nothing.
        an ? (void)AddToDo(std::make_unique<TDatenblattToDo>()) : DeleteToDo(TDatenblattToDo());
        break;
    case oRequest:
        an ? (void)AddToDo(std::make_unique<TMPGTermineToDo>()) : DeleteToDo(TMPGTermineToDo());
        break;
    case oLayover:
        // With no CheckJob maker the option does nothing. Unticking builds a probe from the same
        // maker and removes the job with its UID; a null probe removes nothing.
        if (const auto& neu = LayoverJobsHook().CheckJob) {
            if (an)
                AddToDo(neu());
            else if (auto probe = neu())
                DeleteToDo(*probe);
        }
        break;
    case oLOA:
        an ? AddLOAAll() : DeleteToDo(TLOALoadAll());
        break;
    case oMyDocuments:
        an ? (void)AddToDo(std::make_unique<TMyDocumentsToDo>()) : DeleteToDo(TMyDocumentsToDo());
        break;
    }
}

void TOnlineViewModel::AddDutyplan(TDateTime date)
{
    // The kind is chosen from the connection type at the time of the call; a delete made after the
    // type changed looks for the other kind.
    if (ApiVerbindung())
        AddToDo(std::make_unique<TOADutyplanToDo>(fRequest, date));
    else
        AddToDo(std::make_unique<TDutyPlanToDo>(date));
}

void TOnlineViewModel::DeleteDutyplan(TDateTime date)
{
    if (ApiVerbindung())
        DeleteToDo(TOADutyplanToDo(fRequest, date));
    else
        DeleteToDo(TDutyPlanToDo(date));
}

void TOnlineViewModel::AddCrewList(TUmlObj* uml)
{
    // Over the API there is one crew list job per leg; otherwise there are two per leg,
    // TSimCrewToDo and TCrewScan.
    if (ApiVerbindung()) {
        AddFlugFromUmlauf<TAPICrewlist>(uml);
    } else {
        AddFlugFromUmlauf<TSimCrewToDo>(uml);
        AddFlugFromUmlauf<TCrewScan>(uml);
    }
}

void TOnlineViewModel::DeleteCrewList(TUmlObj* uml)
{
    if (ApiVerbindung()) {
        DeleteFlugFromUmlauf<TAPICrewlist>(uml);
    } else {
        DeleteFlugFromUmlauf<TSimCrewToDo>(uml);
        DeleteFlugFromUmlauf<TCrewScan>(uml);
    }
}

void TOnlineViewModel::AddNextUmlauf()
{
    std::unique_ptr<TUmlObj> uml = TEinsatzplan::NextUmlauf();
    if (!uml)
        return;
    AddCrewList(uml.get());
    // Booking jobs are added only without the API and only for rotations of type etEinsatz.
    if (!ApiVerbindung() && uml->Typ == etEinsatz)
        AddFlugFromUmlauf<TBuchungToDo>(uml.get());
}

void TOnlineViewModel::DeleteNextUmlauf()
{
    std::unique_ptr<TUmlObj> uml = TEinsatzplan::NextUmlauf();
    if (!uml)
        return;
    DeleteCrewList(uml.get());
    // Booking jobs are deleted whatever the connection or type; when there are none, nothing
    // happens.
    DeleteFlugFromUmlauf<TBuchungToDo>(uml.get());
}

void TOnlineViewModel::AddLastUmlauf()
{
    if (std::unique_ptr<TUmlObj> uml = TEinsatzplan::LastUmlauf()) {
        AddCrewList(uml.get());
        if (!ApiVerbindung() && uml->Typ == etEinsatz)
            AddFlugFromUmlauf<TDelayToDo>(uml.get());
    }
    // The LLEG jobs are added even when there is no last rotation.
    AddLLEGs();
}

void TOnlineViewModel::DeleteLastUmlauf()
{
    if (std::unique_ptr<TUmlObj> uml = TEinsatzplan::LastUmlauf()) {
        DeleteCrewList(uml.get());
        DeleteFlugFromUmlauf<TDelayToDo>(uml.get());
    }
    DeleteLLEGs();
}

void TOnlineViewModel::AddLLEGs()
{
    // One job per flight that FlightWithMissingLLEGs returns, of the API or the non-API kind.
    std::unique_ptr<TFlugList> legs = TEinsatzplan::FlightWithMissingLLEGs();
    for (int i = 0; legs && i < legs->Count(); ++i) {
        if (ApiVerbindung())
            AddFlug<TAPILLEG>(legs->GetFlug(i));
        else
            AddFlug<TLLEGToDo>(legs->GetFlug(i));
    }
}

void TOnlineViewModel::DeleteLLEGs()
{
    std::unique_ptr<TFlugList> legs = TEinsatzplan::FlightWithMissingLLEGs();
    for (int i = 0; legs && i < legs->Count(); ++i) {
        if (ApiVerbindung())
            DeleteFlug<TAPILLEG>(legs->GetFlug(i));
        else
            DeleteFlug<TLLEGToDo>(legs->GetFlug(i));
    }
}

void TOnlineViewModel::AddUmlauf(TUmlObj* uml)
{
    if (!uml)
        return;
    // Reached through cnAddUmlauf, when a running job announces a rotation; its jobs join the same
    // pass.
    AddCrewList(uml);
    if (!ApiVerbindung() && uml->Typ == etEinsatz) {
        AddFlugFromUmlauf<TBuchungToDo>(uml);
        AddFlugFromUmlauf<TDelayToDo>(uml);
    }
    // The LLEG jobs are removed and then added again from the current list of flights. Started
    // jobs are not removed, and adding them again is refused as a duplicate UID.
    DeleteLLEGs();
    AddLLEGs();
}

void TOnlineViewModel::AddLOAAll()
{
    auto job = std::make_unique<TLOALoadAll>();
    // Without a TDatacom instance the job is added with no LOA list.
    if (TDatacom* dc = TDatacom::Instance())
        job->SetLOAs(dc->GetLOAIATAList());
    AddToDo(std::move(job));
}

void TOnlineViewModel::AddMyDocument(const QString& text)
{
    if (text.isEmpty())
        return;
    auto job = std::make_unique<TMyDocToDo>();
    job->SetMyDoclink(text);
    AddToDo(std::move(job));
}

void TOnlineViewModel::AddLayover(TToDoNotification action, const QString& text)
{
    // Empty text or a missing FolgeJob adds nothing; a null job from the maker is refused by
    // AddToDo.
    if (text.isEmpty() || !LayoverJobsHook().FolgeJob)
        return;
    AddToDo(LayoverJobsHook().FolgeJob(action, text));
}

// ---- notifications

void TOnlineViewModel::ToDoNotify(TToDoItem* job, TToDoNotification action)
{
    // Progress goes on to the window; the other notifications turn the announcing job's Uml or
    // rest text into new jobs. Any other value is ignored.
    switch (action) {
    case cnSetProgress:
        Notify(job, cmSetProgress);
        break;
    case cnAddUmlauf:
        AddUmlauf(job->Uml());
        break;
    case cnAddLayover:
    case cnAddHtmlLayover:
    case cnAddAPILayover:
        AddLayover(action, job->rest);
        break;
    case cnAddMyDocument:
        AddMyDocument(job->rest);
        break;
    }
}

void TOnlineViewModel::Notify(TToDoItem* job, TToDoAction action)
{
    // With no observer set, the message is dropped.
    if (OnNotify)
        OnNotify(job, action);
}

// ---- the run

bool TOnlineViewModel::Lauf()
{
    // A second run while one is active returns false at once.
    if (Laeuft())
        return false;
    // The run lives on the stack. The Ende guard clears FLauf on every way out, exceptions
    // included, so Laeuft() is false again after the call.
    TOnlineLauf lauf(FToDoListe);
    FLauf = &lauf;
    struct Ende {
        TOnlineViewModel* vm;
        ~Ende() { vm->FLauf = nullptr; }
    } ende{this};
    FAbbruchgrund.clear();
    // A stop during the sign-in counts as a failed sign-in.
    const bool angemeldet = lauf.Anmelden(fweb) && !FStopped;
    QCoreApplication::processEvents();
    if (!angemeldet) {
        // The reason is read from the first job, which Reset puts there as the sign-in. The checks
        // run in this order: no sign-in job, stopped, the job's own error, then a generic text.
        const TToDoItem* anmeldung = FToDoListe.Count() > 0 ? FToDoListe.Item(0) : nullptr;
        if (!anmeldung || !TOnlineLauf::IstAnmeldung(anmeldung))
            FAbbruchgrund = QStringLiteral("In der Liste steht keine Anmeldung.");
        else if (FStopped)
            FAbbruchgrund = QStringLiteral("Die Anmeldung wurde abgebrochen.");
        else if (!anmeldung->Fehler().isEmpty())
            FAbbruchgrund = anmeldung->Fehler();
        else
            FAbbruchgrund = QStringLiteral("Die Anmeldung ist fehlgeschlagen.");
    }
    // Stopped right after a good sign-in: returns true, runs no job, and leaves FAbbruchgrund
    // empty.
    if (!angemeldet || FStopped)
        return angemeldet;
    lauf.Run(fweb);
    return true;
}

void TOnlineViewModel::Abmelden()
{
    if (fweb)
        fweb->Abmelden();
    // The layover reset is sent even when there is no browser.
    TMyMessageManager::Instance().Send<TLayoverMessage>(nullptr, TLayoverState::ly_Reset, QString());
}

bool TOnlineViewModel::CanLoadNextMonthBDFL()
{
    const TDateTime jetzt = Clock::Now();
    const int tag = ToQDate(jetzt).day();
    // For example, the 27th at 11:59 gives false, the 27th at 12:00 gives true, and the 28th to
    // the 31st give true at any hour; days 1 to 26 give false.
    return tag >= 28 || (tag == 27 && ToQTime(jetzt).hour() >= 12);
}

bool TOnlineViewModel::AddBDFL(const TToDoArt& art)
{
    // An empty kind gives false without building a job.
    return art && AddToDo(art());
}

void TOnlineViewModel::DeleteBDFL(const TToDoArt& art)
{
    if (!art)
        return;
    // The probe is used only for its UID and is freed at the end of the block.
    if (std::unique_ptr<TToDoItem> probe = art())
        DeleteToDo(*probe);
}

void TOnlineViewModel::SetProgress(int value, TToDoItem* job)
{
    // Only the very job object the list holds is changed; another object with the same UID is left
    // alone.
    if (job && FToDoListe.Find(job->UID()) == job)
        job->SetProgress(value);
}

void TOnlineViewModel::Stop()
{
    // FStopped stays set until Reset clears it; it also makes the next Lauf fail its sign-in.
    FStopped = true;
    if (FLauf)
        FLauf->Stop();
    if (fweb)
        fweb->StopLoading();
}

void TOnlineViewModel::Reset()
{
    if (Laeuft())
        return;
    TMyMessageManager::Instance().Send<TCheckUpdatesPending>(nullptr, Aktuell().AktDay());
    OnlineWeb::SetzeFuerVerbindung(OnlineWeb::ConnectionType());
    Notify(nullptr, cmReset);
    // A rebuild runs only when the old list held a job, even if that was only the sign-in job.
    if (FToDoListe.Count() > 0)
        InformRebuild();
    FToDoListe.Clear();
    // The sign-in job must be the list's first entry, because Lauf reads Item(0) for its reason.
    if (AnmeldeJob)
        AddToDo(AnmeldeJob(OnlineWeb::ConnectionType()));
    FStopped = false;
    if (fweb) {
        fweb->SetStopped(false);
        fweb->Navigate(QStringLiteral("about:blank"));
    }
}

void TOnlineViewModel::InformRebuild()
{
    // Rebuilds from 50 days before Aktuell().firstday(), then asks for the tail sign and layover
    // checks.
    RebuildEinsaetze(true, Aktuell().firstday() - 50);
    auto& bus = TMyMessageManager::Instance();
    bus.Send<TCheckMessage>(nullptr, TCheckTyp::Tailsign);
    bus.Send<TLayoverMessage>(nullptr, TLayoverState::ly_Check, QString());
}

QString TOnlineViewModel::FooterText() const
{
    int erledigt = 0, fehler = 0;
    for (int i = 0; i < FToDoListe.Count(); ++i) {
        erledigt += FToDoListe.Item(i)->Erledigt() ? 1 : 0;
        // Status 2 counts as an error; the line "<br>Fehler: n" appears only when n > 0.
        fehler += FToDoListe.Item(i)->Status() == 2 ? 1 : 0;
    }
    QString text = QStringLiteral("erledigt: %1/%2").arg(erledigt).arg(FToDoListe.Count());
    if (fehler > 0)
        text += QStringLiteral("<br>Fehler: %1").arg(fehler);
    return text;
}
