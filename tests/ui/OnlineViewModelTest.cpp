// The online run and its window over a browser stand-in: which jobs the
// options put into the list, that every job runs once (also one added before
// the running one), that a reader's error fails only its job with the
// reason shown, and that nothing changes the list under a running run.
#include "ui/IEOnlineform.h"
#include "ui/OnlineViewModel.h"

#include "Framework/SkinFarben.h"
#include "Framework/SkinManager.h"
#include "core/Einstellungen.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "core/Pfade.h"
#include "core/QuarnException.h"
#include "online/LayoverJobs.h"
#include "online/OAuth2AuthenticatorLH.h"
#include "online/OnlineWeb.h"
#include "online/OpenAPIToDo.h"
#include "online/ScanToDo.h"
#include "tests/model/UmlaufFixture.h"
#include "tests/online/LokalerServer.h"
#include "tests/online/TestWeb.h"
#include "tests/support/TempProgramFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

// Job whose outcome each test sets through its public fields: it counts its runs, can call a hook
// in the middle of its run, can throw, or can fail with a given reason; it never touches the
// network.
class TProbeJob : public TToDoItem {
public:
    TProbeJob(int typ, QString titel)
    {
        FTyp = typ;
        FTitel = std::move(titel);
    }
    // The run is counted first, so a job that throws still counts as run once. The hook runs
    // before the outcome is set, so it sees the view model while this job is still the running
    // one.
    bool Execute(IWebInterface*) override
    {
        ++laeufe;
        if (waehrend)
            waehrend();
        // The exception leaves before SetStatus and SetFehler, so the status 2 and the reason that
        // the tests expect for a throwing job can only come from the view model's own handling of
        // the exception.
        if (wirft)
            throw EQuarnException(QStringLiteral("Die Antwort ist kein JSON."));
        // The reason may be empty; the sign-in test near the end relies on this to reach the
        // window's fallback text.
        if (!ok)
            SetFehler(fehler);
        // 1 marks a job done and 2 marks it failed; the footer counts both as done and counts 2
        // again as an error.
        SetStatus(ok ? 1 : 2);
        SetProgress(100);
        return ok;
    }
    // Runs of this job; every test that checks it expects exactly 1, or 0 for jobs that must not
    // run.
    int laeufe = 0;
    bool ok = true, wirft = false;
    QString fehler;
    // Called inside Execute; tests use it to add jobs, change options or press buttons while a run
    // is in progress.
    std::function<void()> waehrend;
};

// Fixture for the view model and the window; each test gets its own temporary program folder and
// starts on the portal connection with fixed hosts.
class OnlineViewModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitPaths(folder.Path()));
        // Settings and the layover hook are process-wide, so they are saved here and put back in
        // TearDown; tests that switch to connection 5 or replace the hook rely on this.
        m_alt = Einstellungen();
        m_haken = LayoverJobsHook();
        Einstellungen().Online.Via = cViaPortal;
        Einstellungen().Hosts.Portal = QStringLiteral("cp.example");
        Einstellungen().Hosts.Gateway = QStringLiteral("gw.example");
        zugang.Base = QStringLiteral("https://api.example/v1/flight_operations/crew_services");
    }
    void TearDown() override
    {
        LayoverJobsHook() = m_haken;
        Einstellungen() = m_alt;
    }
    // A view model whose sign-in is a probe job.
    std::unique_ptr<TOnlineViewModel> Neu(bool anmeldungOk = true)
    {
        // The view model only borrows the browser and the access data, so both are fixture members
        // that outlive it.
        auto vm = std::make_unique<TOnlineViewModel>(&web, &zugang);
        // The sign-in factory is replaced so the sign-in never touches a server; it is type 2 for
        // connection 5 and 4 otherwise, and the reset test checks the 2.
        vm->AnmeldeJob = [this, anmeldungOk](int via) {
            auto j = std::make_unique<TProbeJob>(via == 5 ? 2 : 4, QStringLiteral("Anmelden"));
            j->ok = anmeldungOk;
            // Points at the latest sign-in job only; the view model owns it, and each Reset asks
            // the factory again and moves this pointer.
            anmeldung = j.get();
            return j;
        };
        // Without this Reset the list would not yet hold the sign-in job; the footer test expects
        // "erledigt: 0/1" straight after Neu.
        vm->Reset();
        return vm;
    }
    // Ownership moves into the view model; the raw pointer is returned only when AddToDo accepted
    // the job and stays usable while the job is in the list, otherwise nullptr comes back.
    TProbeJob* Add(TOnlineViewModel& vm, int typ, const char* titel)
    {
        auto j = std::make_unique<TProbeJob>(typ, QString::fromLatin1(titel));
        TProbeJob* roh = j.get();
        return vm.AddToDo(std::move(j)) ? roh : nullptr;
    }
    // Counts jobs of one type in the list, the sign-in included when its type matches.
    int Anzahl(TOnlineViewModel& vm, int typ)
    {
        int n = 0;
        for (int i = 0; i < vm.ToDoListe().Count(); ++i)
            n += vm.ToDoListe().Item(i)->Typ() == typ ? 1 : 0;
        return n;
    }

    TEinstellungen m_alt;
    TLayoverJobsHook m_haken;
    TTempProgramFolder folder;
    TTestWeb web;
    TApiZugang zugang;
    // Not owned; set by the sign-in factory and used by tests to read or change the sign-in job.
    TProbeJob* anmeldung = nullptr;
};

// Both connections are run through: ticking, unticking, then ticking twice leaves one job of that
// connection's type, and two more options of the same family add two more of that type, so the
// count is 3.
TEST_F(OnlineViewModelTest, EinsatzplanAnAusAnGibtEinenJob)
{
    for (int via : {cViaPortal, 5}) {
        Einstellungen().Online.Via = via;
        auto vm = Neu();
        const int typ = via == 5 ? 51 : 10;
        vm->SetOption(oEinsatzAkt, true);
        vm->SetOption(oEinsatzAkt, false);
        EXPECT_EQ(Anzahl(*vm, typ), 0);
        vm->SetOption(oEinsatzAkt, true);
        vm->SetOption(oEinsatzAkt, true);
        EXPECT_EQ(Anzahl(*vm, typ), 1) << via;
        vm->SetOption(oEinsatzNext, true);
        vm->SetOption(oEinsatzPrior, true);
        EXPECT_EQ(Anzahl(*vm, typ), 3);
        // However many jobs are added, the sign-in keeps position 0.
        EXPECT_EQ(vm->ToDoListe().Item(0), anmeldung);   // the sign-in stays first
    }
}

// Three options give three jobs plus the sign-in, so 4; unticking one removes its job, so 3. After
// switching to connection 5, Reset keeps only the new connection's sign-in and sends the browser
// to a blank page.
TEST_F(OnlineViewModelTest, ResetLaesstNurDieAnmeldungDerVerbindung)
{
    auto vm = Neu();
    vm->SetOption(oDaten, true);
    vm->SetOption(oRequest, true);
    vm->SetOption(oMyDocuments, true);
    EXPECT_EQ(vm->ToDoListe().Count(), 4);
    vm->SetOption(oRequest, false);
    EXPECT_EQ(vm->ToDoListe().Count(), 3);
    Einstellungen().Online.Via = 5;
    vm->Reset();
    ASSERT_EQ(vm->ToDoListe().Count(), 1);
    EXPECT_EQ(vm->ToDoListe().Item(0)->Typ(), 2);
    EXPECT_EQ(web.navigiert.last(), QStringLiteral("about:blank"));
}

// Only the sign-in is there at first, so 0 of 1. Afterwards sign-in 1, a 1 and b 2 are done, c and
// d are open: 3 of 5 done, 1 error.
TEST_F(OnlineViewModelTest, FusszeileZaehltErledigteUndFehler)
{
    auto vm = Neu();
    EXPECT_EQ(vm->FooterText(), QStringLiteral("erledigt: 0/1"));
    Add(*vm, 116, "a")->SetStatus(1);
    Add(*vm, 117, "b")->SetStatus(2);
    Add(*vm, 120, "c");
    Add(*vm, 121, "d");
    anmeldung->SetStatus(1);
    EXPECT_EQ(vm->FooterText(), QStringLiteral("erledigt: 3/5<br>Fehler: 1"));
}

// Five jobs run once each, in this order of the loop below; the job added during the run sorts
// before the running one and must still run, and crew's exception must not stop lleg.
TEST_F(OnlineViewModelTest, JederJobLaeuftEinmalUndEinFehlerTrifftNurSeinenJob)
{
    auto vm = Neu();
    TProbeJob* dutyplan = Add(*vm, 51, "Dutyplan");
    TProbeJob* crew = Add(*vm, 52, "Crew");
    TProbeJob* lleg = Add(*vm, 53, "LLEG");
    crew->wirft = true;
    TProbeJob* davor = nullptr;
    // a job that sorts before the running one, added while it runs
    dutyplan->waehrend = [&] { davor = Add(*vm, 10, "Aktuell"); };
    // The run reports success because the sign-in succeeded; the single failed job does not make
    // it false.
    EXPECT_TRUE(vm->Lauf());
    ASSERT_NE(davor, nullptr);
    for (TProbeJob* j : {anmeldung, dutyplan, davor, crew, lleg})
        EXPECT_EQ(j->laeufe, 1) << j->Titel().toStdString();
    EXPECT_EQ(crew->Status(), 2);
    EXPECT_EQ(crew->Fehler(), QStringLiteral("Die Antwort ist kein JSON."));
    EXPECT_EQ(lleg->Status(), 1);
    // All 5 jobs end done, the thrown one counted as the one error.
    EXPECT_EQ(vm->FooterText(), QStringLiteral("erledigt: 5/5<br>Fehler: 1"));
}

// A failed sign-in ends the run before any other job, so the duty plan job runs 0 times and the
// run returns false.
TEST_F(OnlineViewModelTest, OhneAnmeldungLaeuftNichts)
{
    auto vm = Neu(false);
    TProbeJob* dutyplan = Add(*vm, 51, "Dutyplan");
    EXPECT_FALSE(vm->Lauf());
    EXPECT_EQ(dutyplan->laeufe, 0);
    vm->ToDoListe().Clear();
    // With an empty list there is no sign-in to succeed, so the run is false as well.
    EXPECT_FALSE(vm->Lauf());   // no sign-in job at all
}

// While a is running, SetOption and Reset must leave the list as it was, and Stop must end the run
// after a.
TEST_F(OnlineViewModelTest, WaehrendDesLaufsBleibtDieListe)
{
    auto vm = Neu();
    TProbeJob* a = Add(*vm, 51, "a");
    TProbeJob* b = Add(*vm, 52, "b");
    a->waehrend = [&] {
        EXPECT_TRUE(vm->Laeuft());
        vm->SetOption(oDaten, true);
        vm->Reset();
        // 3 is the sign-in, a and b: the ticked option added no job and Reset cleared nothing.
        EXPECT_EQ(vm->ToDoListe().Count(), 3);
        vm->Stop();
    };
    EXPECT_TRUE(vm->Lauf());   // the sign-in had succeeded
    EXPECT_EQ(a->laeufe, 1);
    EXPECT_EQ(b->laeufe, 0);   // stopped after the running job
    // Stopping the run also stops the browser.
    EXPECT_TRUE(web.GetStopped());
    EXPECT_FALSE(vm->Laeuft());
    // Once the run is over, Reset works again, leaving the sign-in alone, and clears the stopped
    // flag.
    vm->Reset();
    EXPECT_EQ(vm->ToDoListe().Count(), 1);
    EXPECT_FALSE(vm->Stopped());
}

// With the layover hook emptied, ticking the option adds nothing; with CheckJob set, the option
// adds and removes one check job of type 172.
TEST_F(OnlineViewModelTest, LayoverinfoRuftDenHaken)
{
    auto vm = Neu();
    LayoverJobsHook() = TLayoverJobsHook();
    vm->SetOption(oLayover, true);   // no hook: nothing
    EXPECT_EQ(vm->ToDoListe().Count(), 1);
    QStringList texte;
    LayoverJobsHook().CheckJob = [] { return std::make_unique<TProbeJob>(172, QStringLiteral("Layover")); };
    // Each call records the notification's number followed by its text, and returns a job of type
    // 171.
    LayoverJobsHook().FolgeJob = [&](TToDoNotification a, const QString& text) -> std::unique_ptr<TToDoItem> {
        texte << QString::number(a) + text;
        return std::make_unique<TProbeJob>(171, text);
    };
    vm->SetOption(oLayover, true);
    EXPECT_EQ(Anzahl(*vm, 172), 1);
    vm->SetOption(oLayover, false);
    EXPECT_EQ(Anzahl(*vm, 172), 0);

    // A check job added by hand passes its rest text to FolgeJob when it notifies.
    TProbeJob* melder = Add(*vm, 172, "Check");
    melder->rest = QStringLiteral("FRA");
    melder->DoNotify(cnAddAPILayover);
    melder->rest.clear();
    // An empty text does not reach the hook, so only the first notification is recorded and only
    // one follow-up job is in the list.
    melder->DoNotify(cnAddLayover);   // nothing for an empty text
    EXPECT_EQ(texte, QStringList{QStringLiteral("4FRA")});
    EXPECT_EQ(Anzahl(*vm, 171), 1);
}

// Uses the layover hook the fixture found at start, not one set by the test, so this checks the
// real check job and follow-up jobs.
TEST_F(OnlineViewModelTest, LayoverinfoGibtDieLayoverJobs)
{
    auto vm = Neu();
    const int vorher = vm->ToDoListe().Count();
    vm->SetOption(oLayover, true);
    ASSERT_EQ(vm->ToDoListe().Count(), vorher + 1);
    // Jobs are found by UID; a freshly made check job has the same UID as the one in the list.
    TToDoItem* check = vm->ToDoListe().Find(NeuerLayoverCheck()->UID());
    ASSERT_NE(check, nullptr);

    // The check announces a destination; a code that is no station adds nothing.
    check->rest = QStringLiteral("DUS\t5a1b");
    check->DoNotify(cnAddAPILayover);
    check->rest = QStringLiteral("../x\t77");
    check->DoNotify(cnAddAPILayover);
    EXPECT_EQ(vm->ToDoListe().Count(), vorher + 2);
    EXPECT_NE(vm->ToDoListe().Find(LayoverFolgeJob(cnAddAPILayover, QStringLiteral("DUS\t5a1b"))->UID()), nullptr);

    // Unticking the option removes the check job again.
    vm->SetOption(oLayover, false);
    EXPECT_EQ(vm->ToDoListe().Find(NeuerLayoverCheck()->UID()), nullptr);
}

// Signing off logs out once and broadcasts one layover reset message; it does not clear the job
// list.
TEST_F(OnlineViewModelTest, AbmeldenMeldetDenLayoversEinenNeuanfang)
{
    auto vm = Neu();
    QList<TLayoverState> meldungen;
    auto& bus = TMyMessageManager::Instance();
    const int id = bus.SubscribeToMessage<TLayoverMessage>(
        [&meldungen](const QObject*, TLayoverMessage& m) { meldungen << m.State(); });
    vm->Abmelden();
    // Unsubscribed before the checks so the handler, which holds a reference to the local list, is
    // no longer called afterwards.
    bus.Unsubscribe<TLayoverMessage>(id);
    EXPECT_EQ(web.abgemeldet, 1);
    EXPECT_EQ(meldungen, QList<TLayoverState>{TLayoverState::ly_Reset});
    EXPECT_TRUE(vm->Connect());
    EXPECT_TRUE(vm->Disconnect());
    EXPECT_EQ(vm->ToDoListe().Count(), 1);   // the list is not touched
}

// The next month's plan can be loaded from the 27th at 12:00 on: 27th 11:59 is false and 27th
// 12:00 true; any later day in the month is true at any hour.
TEST_F(OnlineViewModelTest, NaechsterMonatAbDem27MittagsLadbar)
{
    struct Fall {
        int tag, stunde, minute;
        bool ladbar;
    };
    for (const Fall& f : {Fall{1, 12, 0, false}, Fall{26, 23, 59, false}, Fall{27, 11, 59, false}, Fall{27, 12, 0, true},
                          Fall{28, 0, 0, true}, Fall{30, 8, 0, true}}) {
        Clock::SetFixed(EncodeDate(2024, 6, f.tag) + EncodeTime(f.stunde, f.minute, 0, 0));
        EXPECT_EQ(TOnlineViewModel::CanLoadNextMonthBDFL(), f.ladbar) << f.tag << " " << f.stunde << ":" << f.minute;
    }
    // February 29 of a leap year is past the 27th, so 9:00 already counts.
    Clock::SetFixed(EncodeDate(2024, 2, 29) + EncodeTime(9, 0, 0, 0));
    EXPECT_TRUE(TOnlineViewModel::CanLoadNextMonthBDFL());
    // The fixed clock is process-wide and is released here; an EXPECT failing above does not skip
    // this line.
    Clock::Reset();
}

// Jobs of the BDFL kinds have no leg, so each kind is accepted once and the second add is refused.
TEST_F(OnlineViewModelTest, BDFLJobsOhneFlugKommenUndGehen)
{
    auto vm = Neu();
    QList<TToDoAction> meldungen;
    vm->OnNotify = [&meldungen](TToDoItem*, TToDoAction a) { meldungen << a; };
    for (const auto& art : {TOnlineViewModel::Art<TDatenblattToDo>(), TOnlineViewModel::Art<TMPGTermineToDo>()}) {
        EXPECT_TRUE(vm->AddBDFL(art));
        EXPECT_FALSE(vm->AddBDFL(art));   // one job of a kind without a leg
    }
    EXPECT_EQ(Anzahl(*vm, 116), 1);
    EXPECT_EQ(Anzahl(*vm, 117), 1);
    // The data sheet job is found by the UID of a fresh one, and its Info is the text "CRA".
    EXPECT_EQ(vm->ToDoListe().Find(TDatenblattToDo().UID())->Info(), QStringLiteral("CRA"));
    vm->DeleteBDFL(TOnlineViewModel::Art<TDatenblattToDo>());
    EXPECT_EQ(Anzahl(*vm, 116), 0);
    EXPECT_EQ(Anzahl(*vm, 117), 1);
    // Only two adds and one delete were announced: refused adds send no notification.
    EXPECT_EQ(meldungen, (QList<TToDoAction>{cmAddToDo, cmAddToDo, cmDeleteToDo}));
    // A null kind is refused on add and ignored on delete, leaving the sign-in and the 117 job, so
    // 2.
    EXPECT_FALSE(vm->AddBDFL(nullptr));
    vm->DeleteBDFL(nullptr);
    EXPECT_EQ(vm->ToDoListe().Count(), 2);
}

// SetProgress sets the job's progress and tells the window with cmSetProgress.
TEST_F(OnlineViewModelTest, SetProgressMeldetDemFenster)
{
    auto vm = Neu();
    TProbeJob* job = Add(*vm, 116, "Datenblatt");
    QList<std::pair<TToDoItem*, TToDoAction>> meldungen;
    vm->OnNotify = [&meldungen](TToDoItem* j, TToDoAction a) { meldungen << std::make_pair(j, a); };
    vm->SetProgress(40, job);
    EXPECT_EQ(job->Progress(), 40);
    EXPECT_EQ(job->Status(), 0);
    // Reaching 100 while the status is still 0 marks the job failed (2); both calls notify, so two
    // notifications.
    vm->SetProgress(100, job);   // done without having said so: failed
    EXPECT_EQ(job->Status(), 2);
    EXPECT_EQ(meldungen.size(), 2);
    EXPECT_EQ(meldungen.first(), std::make_pair(static_cast<TToDoItem*>(job), cmSetProgress));
    // A job outside the list, or null, is ignored: its progress stays 0 and no third notification
    // arrives.
    TProbeJob fremd(117, QStringLiteral("fremd"));   // not in the list
    vm->SetProgress(50, &fremd);
    vm->SetProgress(50, nullptr);
    EXPECT_EQ(fremd.Progress(), 0);
    EXPECT_EQ(meldungen.size(), 2);
}

// The sign-in of the crew API through the run: a browser stand-in whose
// authorization page sends the browser to the listener, or does not load,
// or is closed by the crew member.
class TOAuthWeb : public TTestWeb {
public:
    // Weiterleiten leads the browser to the listener, LaedtNicht makes navigation fail,
    // Geschlossen stops loading as if the window were closed.
    enum { Weiterleiten, LaedtNicht, Geschlossen } art = Weiterleiten;
    QNetworkAccessManager netz;
    bool Navigate(const QString& aUrl) override
    {
        // Only the sign-in host is handled here; every other address goes through the base class
        // and its list of visited addresses.
        if (!aUrl.startsWith(QStringLiteral("https://auth.example/")))
            return TTestWeb::Navigate(aUrl);
        navigiert << aUrl;
        if (art == LaedtNicht)
            return false;
        if (art == Geschlossen) {
            StopLoading();
            return true;
        }
        // The crew member signs in; the server sends the browser to the listener.
        const QUrlQuery q{QUrl(aUrl)};
        netz.get(QNetworkRequest(QUrl(q.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded)
                                      + QStringLiteral("/?code=c1&state=") + q.queryItemValue(QStringLiteral("state")))));
        return true;
    }
};

// A page that does not load or is closed fails the sign-in even with an old token present; only a
// completed redirect signs in, and the token server's "neu" then replaces any token.
TEST_F(OnlineViewModelTest, AnmeldungGiltNurMitFertigerAutorisierung)
{
    Einstellungen().Online.Via = 5;
    TLokalerServer token;
    // Every request to the local server gets a token with one hour's lifetime.
    token.antwort = [](const QByteArray&) { return TLokalerServer::Json(R"({"access_token":"neu","expires_in":3600})"); };
    struct Fall {
        decltype(TOAuthWeb::art) art;
        bool alterToken, angemeldet;
    };
    for (const Fall& f : {Fall{TOAuthWeb::LaedtNicht, true, false}, Fall{TOAuthWeb::Geschlossen, true, false},
                          Fall{TOAuthWeb::Weiterleiten, false, true}}) {
        SCOPED_TRACE(static_cast<int>(f.art));
        TOAuth2AuthenticatorLH auth;
        auth.AuthorizationEndpoint = QStringLiteral("https://auth.example/dadivu/oauth/authorize");
        auth.TokenEndpoint = token.Url(QStringLiteral("/dadivu/oauth/token"));
        auth.ClientId = QStringLiteral("abcdefghijklmnopqrstuvwx");
        auth.ClientSecret = QStringLiteral("Geheimnisx");
        auth.ApiBase = QStringLiteral("https://api.example/v1/flight_operations/crew_services");
        // Port 0 lets the system pick a free port for the listener, so the redirect address is
        // only known once it listens.
        auth.CallbackPort = 0;
        auth.RedirectionEndpoint.clear();
        if (f.alterToken)
            auth.SetAccessToken(QStringLiteral("alt"));
        TApiZugang api;
        api.Auth = &auth;
        TOAuthWeb browser;
        browser.art = f.art;
        TOnlineViewModel vm(&browser, &api);
        vm.Reset();
        // The sign-in factory is not replaced here, so this is the real connection-5 sign-in job
        // of type 2.
        ASSERT_EQ(vm.ToDoListe().Item(0)->Typ(), 2);
        // The listener's port is known once it listens; the address sent is built after.
        QObject::connect(&auth, &TOAuth2AuthenticatorLH::StatusGeaendert, &auth, [&auth](int s) {
            if (s == TOAuth2AuthenticatorLH::Listening)
                auth.RedirectionEndpoint = QStringLiteral("http://127.0.0.1:%1").arg(auth.ServerPort());
        });
        // After 5 seconds loading is stopped, so a sign-in that never completes ends as a failure
        // instead of hanging the test.
        QTimer::singleShot(5000, &auth, [&browser] { browser.StopLoading(); });   // a hang fails, it does not block
        EXPECT_EQ(vm.Lauf(), f.angemeldet);
        // Status 1 for a successful sign-in, 2 for a failed one.
        EXPECT_EQ(vm.ToDoListe().Item(0)->Status(), f.angemeldet ? 1 : 2);
        if (f.angemeldet) {
            EXPECT_EQ(auth.AccessToken(), QStringLiteral("neu"));
        }
    }
}

// ---- the crew API's duty plan through the run, against a server on 127.0.0.1

class OnlineApiLaufTest : public umlauftest::UmlaufTest {
protected:
    // Fixes the clock and the current day at 2024-07-20 and points the data paths into the
    // temporary folder so the run's files stay there.
    void SetUp() override
    {
        UmlaufTest::SetUp();
        m_alt = Einstellungen();
        Einstellungen().Online.Via = 5;
        Clock::SetFixed(umlauftest::DT(2024, 7, 20, 12, 0));
        Aktuell().SetAktDay(umlauftest::D(2024, 7, 20));
        Pfade().Bdfl = folder.Path() + QStringLiteral("bdfl/");
        Pfade().Crew = folder.Path() + QStringLiteral("Crew/");
        Pfade().LLEG = folder.Path() + QStringLiteral("LLEG/");
        // The API base points at the local server; the preset token means the requests carry a
        // token without a browser sign-in.
        auth.ApiBase = server.Url(QStringLiteral("/v1/flight_operations/crew_services"));
        auth.SetAccessToken(QStringLiteral("tok"));
        zugang.Netz = &netz;
        zugang.Auth = &auth;
        zugang.Base = auth.ApiBase;
        zugang.TimeoutMs = 5000;
    }
    void TearDown() override
    {
        Einstellungen() = m_alt;
        UmlaufTest::TearDown();
    }
    // One flight event of the duty plan JSON; the crew list link is given relative, as the server
    // below expects.
    static QByteArray Event(const char* flug, const char* von, const char* nach, const char* start, const char* ende,
                            const char* crewlink)
    {
        return QStringLiteral(R"({"eventCategory":"flight","eventDetails":"%1","wholeDay":false,"startLocation":"%2",)"
                              R"("endLocation":"%3","startTime":"%4","endTime":"%5",)"
                              R"("_links":{"crewList":{"href":"%6"},"landingReport":{"href":""}}})")
            .arg(QLatin1String(flug), QLatin1String(von), QLatin1String(nach), QLatin1String(start), QLatin1String(ende),
                 QLatin1String(crewlink))
            .toUtf8();
    }
    // A crew list answer with one member; the flight number is written with a space, unlike the
    // duty plan.
    static QByteArray Crew(const char* flug, const char* von, const char* nach, const char* pk, const char* name)
    {
        return QStringLiteral(R"({"flightDesignator":"%1","flightDate":"2024-07-02","departureAirport":"%2",)"
                              R"("arrivalAirport":"%3","crewMembers":[{"pkNumber":"%4","lastName":"%5","firstName":"Eva",)"
                              R"("courseNumber":1,"crewPosition":"CP","dutyCode":"OD"}]})")
            .arg(QLatin1String(flug), QLatin1String(von), QLatin1String(nach), QLatin1String(pk), QLatin1String(name))
            .toUtf8();
    }

    TEinstellungen m_alt;
    TLokalerServer server;
    QNetworkAccessManager netz;
    TOAuth2AuthenticatorLH auth;
    TApiZugang zugang;
    TTestWeb web;
};

// The run gets July's duty plan and then, for each of its two legs, a crew list job and a leg log
// job; the crew lists are found, the leg logs are not.
TEST_F(OnlineApiLaufTest, DerDienstplanBringtDieCrewlistenUndLeglogsSeinerUmlaeufe)
{
    const QByteArray plan = R"({"rosterDays":[{"day":"2024-07-02","events":[)"
                            + Event("LH400", "FRA", "MUC", "2024-07-02T06:30:00Z", "2024-07-02T08:00:00Z", "/crew/lh400") + ","
                            + Event("LH401", "MUC", "FRA", "2024-07-02T09:00:00Z", "2024-07-02T10:00:00Z", "/crew/lh401")
                            + "]}]}";
    server.antwort = [&](const QByteArray& anfrage) {
        // The second word of the request line is the path, e.g. "GET /v1/... HTTP/1.1" gives
        // "/v1/...".
        const QByteArray pfad = anfrage.split(' ').value(1);
        // The plan is asked for the whole month of the day given to AddDutyplan, 1st to 31st.
        if (pfad.contains("/COMMON_DUTY_EVENTS?fromDate=2024-07-01Z&toDate=2024-07-31Z"))
            return TLokalerServer::Json(plan);
        // The links as the duty plan gives them, below the API address.
        if (pfad == "/v1/flight_operations/crew_services/crew/lh400")
            return TLokalerServer::Json(Crew("LH 400", "FRA", "MUC", "222", "Bauer"));
        if (pfad == "/v1/flight_operations/crew_services/crew/lh401")
            return TLokalerServer::Json(Crew("LH 401", "MUC", "FRA", "333", "Roth"));
        // Every other path, the leg logs among them, gets 404, which the expected list shows as
        // status 2 for both LLEG jobs.
        return TLokalerServer::Json("{}", "404 Not Found");
    };
    TOnlineViewModel vm(&web, &zugang);
    // The sign-in is a probe that succeeds, so only the duty plan and its follow-up jobs talk to
    // the server.
    vm.AnmeldeJob = [](int) {
        auto j = std::make_unique<TProbeJob>(2, QStringLiteral("Anmelden"));
        return j;
    };
    vm.Reset();
    vm.AddDutyplan(umlauftest::D(2024, 7, 5));
    // Before the run only the sign-in and the duty plan job are listed; the crew and leg log jobs
    // appear during the run.
    ASSERT_EQ(vm.ToDoListe().Count(), 2);
    EXPECT_TRUE(vm.Lauf());

    QStringList jobs;
    for (int i = 0; i < vm.ToDoListe().Count(); ++i) {
        const TToDoItem* j = vm.ToDoListe().Item(i);
        // Type, title, flight number and status; a job without a flight leaves an empty field,
        // hence the double space in the expected lines.
        jobs << QStringLiteral("%1 %2 %3 %4").arg(j->Typ()).arg(j->Titel(), j->Flug() ? j->Flug()->FlugNr() : QString()).arg(j->Status());
    }
    EXPECT_EQ(jobs, (QStringList{"2 Anmelden  1", "51 Dutyplan  1", "52 Crew (API) LH400 1", "52 Crew (API) LH401 1",
                                 "53 LLEG (API) LH400 2", "53 LLEG (API) LH401 2"}));
    // Each leg is stored with an empty row at position 0 and the crew member at position 1, joined
    // to a crew row whose name is upper case.
    EXPECT_EQ(Rows(QStringLiteral("select f.FlugNr, f.Start, f.Datum, f.Position, f.PkNr, c.Name from flugcrew f "
                                  "left join crew c on c.PkNr = f.PkNr order by f.FlugNr, f.Position")),
              (QStringList{"LH400|FRA|2024-07-02|0||", "LH400|FRA|2024-07-02|1|222|BAUER", "LH401|MUC|2024-07-02|0||",
                           "LH401|MUC|2024-07-02|1|333|ROTH"}));
}

// ---- the window

class OnlineFensterTest : public OnlineViewModelTest {
protected:
    // The window gets the fixture's browser; the sign-in factory is replaced before Aktivieren,
    // which builds the list, so the list starts with the probe sign-in.
    void SetUp() override
    {
        OnlineViewModelTest::SetUp();
        form = std::make_unique<TIEOnlineform>(nullptr, &web);
        form->ViewModel()->AnmeldeJob = [this](int via) {
            auto j = std::make_unique<TProbeJob>(via == 5 ? 2 : 4, QStringLiteral("Anmelden"));
            anmeldung = j.get();
            return j;
        };
        form->Aktivieren();
    }
    void TearDown() override
    {
        // The window goes first, so it is gone before the base fixture puts the settings back.
        form.reset();
        OnlineViewModelTest::TearDown();
    }
    std::unique_ptr<TIEOnlineform> form;
};

// Two options and the sign-in give 3 rows; moving the slider to 1 selects connection 5, unticks
// the options, disables the portal-only option and leaves 1 row after reloading; moving it back
// restores the portal.
TEST_F(OnlineFensterTest, OptionenFuellenDieListeUndDerSchieberSetztZurueck)
{
    form->Option(oDaten)->setChecked(true);
    form->Option(oEinsatzAkt)->setChecked(true);
    form->ReloadList();
    EXPECT_EQ(form->ToDoList()->count(), 3);
    EXPECT_EQ(form->Footer()->text(), QStringLiteral("erledigt: 0/3"));
    form->Slider()->setValue(1);
    EXPECT_EQ(Einstellungen().Online.Via, 5);
    EXPECT_FALSE(form->Option(oDaten)->isChecked());
    EXPECT_FALSE(form->Option(oEinsatzAkt)->isChecked());
    EXPECT_FALSE(form->Option(oDaten)->isEnabled());
    EXPECT_TRUE(form->Option(oEinsatzNext)->isEnabled());
    form->ReloadList();
    EXPECT_EQ(form->ToDoList()->count(), 1);
    form->Slider()->setValue(0);
    EXPECT_EQ(Einstellungen().Online.Via, cViaPortal);
    EXPECT_TRUE(form->Option(oDaten)->isEnabled());
}

TEST_F(OnlineFensterTest, LaufSperrtOptionenUndZeigtDenFehlerDesJobs)
{
    form->Option(oDaten)->setChecked(true);
    // Owned by the view model from the AddToDo below; the raw pointer is kept for the hook.
    auto* job = new TProbeJob(52, QStringLiteral("Crew (API)"));
    job->wirft = true;
    bool gesperrt = false;
    // During the run the options, the slider and the sign-in button must be disabled; updating the
    // job's row here must not fail.
    job->waehrend = [&] {
        gesperrt = !form->Option(oEinsatzAkt)->isEnabled() && !form->Slider()->isEnabled()
                   && !form->Knopf(QStringLiteral("Anmelden"))->isEnabled();
        form->UpdateListItem(job);
    };
    form->ViewModel()->AddToDo(std::unique_ptr<TToDoItem>(job));
    QString bild, text;
    // the items are read when the run is over, before the list starts afresh
    auto alt = form->ViewModel()->OnNotify;
    // The rows are read on cmReset, at the end of the run and before the list starts again; the
    // previous handler is still called so the window keeps working.
    form->ViewModel()->OnNotify = [&, alt](TToDoItem* j, TToDoAction a) {
        for (int i = 0; a == cmReset && bild.isEmpty() && i < form->ToDoList()->count(); ++i)
            if (form->ToDoList()->item(i)->text().startsWith(QStringLiteral("Crew (API)"))) {
                bild = TIEOnlineform::BildName(form->ToDoList()->item(i));
                text = form->ToDoList()->item(i)->text();
            }
        alt(j, a);
    };
    form->AnmeldenClick();
    EXPECT_TRUE(gesperrt);
    EXPECT_EQ(bild, QStringLiteral("fault"));
    EXPECT_TRUE(text.contains(QStringLiteral("Die Antwort ist kein JSON."))) << text.toStdString();
    // One closing message titled "CRA Online" follows the run, even though one job failed.
    EXPECT_EQ(folder.Dialogs().Meldungen(), QStringList{QStringLiteral("Übertragung abgeschlossen")});
    EXPECT_EQ(folder.Dialogs().Calls().last().Titel, QStringLiteral("CRA Online"));
    EXPECT_TRUE(form->Option(oEinsatzAkt)->isEnabled());
    // After the run the options are enabled again, the ticked option is unticked and only the
    // sign-in remains.
    EXPECT_FALSE(form->Option(oDaten)->isChecked());
    EXPECT_EQ(form->ViewModel()->ToDoListe().Count(), 1);
}

TEST_F(OnlineFensterTest, SchliessenBeendetDenLaufNachDemLaufendenJob)
{
    // Showing the window activates it and starts the list again, so the jobs are added only after
    // the events are processed.
    form->show();   // its activation starts the list afresh
    QCoreApplication::processEvents();
    TProbeJob* a = Add(*form->ViewModel(), 51, "a");
    TProbeJob* b = Add(*form->ViewModel(), 53, "b");
    int laeufe = 0;
    // Closing the window during a ends the run after a, so b never runs, and the closing message
    // still appears.
    a->waehrend = [&] {
        ++laeufe;
        form->Knopf(QStringLiteral("Schließen"))->click();
    };
    b->waehrend = [&] { ++laeufe; };
    form->AnmeldenClick();
    EXPECT_EQ(laeufe, 1);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(folder.Dialogs().Meldungen(), QStringList{QStringLiteral("Übertragung abgeschlossen")});
}

// The window makes two authenticators from the OAuth host, one with and one without the dadivu
// path, sharing redirect address, scope and client id.
TEST_F(OnlineFensterTest, ZweiAuthentisiererDieApiNimmtDenNeuen)
{
    // The window reads the hosts when it makes its authenticators.
    Einstellungen().Hosts.OAuth = QStringLiteral("login.example");
    TIEOnlineform fenster(nullptr, &web);
    TOAuth2AuthenticatorLH* alt = fenster.CrewAuthProd();
    TOAuth2AuthenticatorLH* neu = fenster.CrewAuthProdNew();
    ASSERT_NE(alt, nullptr);
    ASSERT_NE(neu, nullptr);
    EXPECT_NE(alt, neu);
    EXPECT_EQ(alt->AuthorizationEndpoint, QStringLiteral("https://login.example/oauth/authorize"));
    EXPECT_EQ(alt->TokenEndpoint, QStringLiteral("https://login.example/oauth/token"));
    EXPECT_EQ(neu->AuthorizationEndpoint, QStringLiteral("https://login.example/dadivu/oauth/authorize"));
    EXPECT_EQ(neu->TokenEndpoint, QStringLiteral("https://login.example/dadivu/oauth/token"));
    EXPECT_EQ(neu->LogoutEndpoint, QStringLiteral("https://login.example/dadivu/logout_backend"));
    for (TOAuth2AuthenticatorLH* a : {alt, neu}) {
        EXPECT_EQ(a->RedirectionEndpoint, neu->RedirectionEndpoint);
        EXPECT_EQ(a->Scope, neu->Scope);
        EXPECT_EQ(a->ClientId, Einstellungen().Hosts.ClientId);
        // No listener exists until a sign-in starts.
        EXPECT_EQ(a->Serverstatus(), TOAuth2AuthenticatorLH::Erzeugt);   // no listener until a sign-in
    }
    // The crew API and its sign-in use the new one.
    EXPECT_EQ(fenster.ViewModel()->OAuth(), neu);
}

// Run once with the colours as the window's palette and once as an application style sheet whose
// list colours the window's colours must override.
TEST_F(OnlineFensterTest, ListeInDenFarbenDesSkins)
{
    // A skin given as palette, and one as the application's style sheet,
    // whose own list colour the window's colours must win against.
    const QColor global(0x2e, 0x31, 0x36), schrift(0xe6, 0xe6, 0xe6), edit(0x60, 0x80, 0xa0);
    const QString blatt = QStringLiteral("QWidget { background-color: #2e3136; color: #e6e6e6; }\n"
                                         "QListView, QLineEdit { background-color: #6080a0; color: #ffffff; }\n"
                                         "QLabel { background-color: #ff0000; }");
    for (bool alsBlatt : {false, true}) {
        SCOPED_TRACE(alsBlatt ? "style sheet" : "palette");
        // Clears the application style sheet when the loop round ends, also when an ASSERT leaves
        // the round early.
        struct Zurueck {
            ~Zurueck() { qApp->setStyleSheet(QString()); }
        } zurueck;
        TIEOnlineform fenster(nullptr, &web);
        if (alsBlatt) {
            qApp->setStyleSheet(blatt);
        } else {
            QPalette p;
            for (auto gruppe : {QPalette::Active, QPalette::Inactive}) {
                p.setColor(gruppe, QPalette::Window, global);
                p.setColor(gruppe, QPalette::WindowText, schrift);
                p.setColor(gruppe, QPalette::Base, edit);
                p.setColor(gruppe, QPalette::Text, Qt::white);
            }
            fenster.setPalette(p);
        }
        fenster.Aktivieren();
        fenster.Option(oDaten)->setChecked(true);
        fenster.ReloadList();
        fenster.resize(900, 600);
        fenster.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
        // The skin's colours as every window reads them: from the form's palette.
        const TSkinFarben skin = TSkinFarben::Von(&fenster);
        EXPECT_EQ(skin.Global, global);
        const QColor mischung = skin.Mischung();
        if (!alsBlatt) {
            // Mixes global and edit colours by 125/256 and 130/256 per channel, rounded down: red
            // (0x2e·125 + 0x60·130)/256 = 18230/256 gives 71, green 88, blue 107.
            EXPECT_EQ(mischung, QColor((0x2e * 125 + 0x60 * 130) / 256, (0x31 * 125 + 0x80 * 130) / 256,
                                       (0x36 * 125 + 0xa0 * 130) / 256));
        }
        // Samples a pixel 3 in from the bottom right corner of the widget's image.
        auto grund = [](QWidget* w) {
            const QImage bild = w->grab().toImage();
            return bild.pixelColor(bild.width() - 3, bild.height() - 3);
        };
        EXPECT_EQ(grund(fenster.Header()), mischung);
        EXPECT_EQ(grund(fenster.Footer()), mischung);
        EXPECT_EQ(grund(fenster.ToDoList()->viewport()), global);
        // The sign-in and the one ticked option.
        EXPECT_EQ(fenster.ToDoList()->count(), 2);
        for (int i = 0; i < fenster.ToDoList()->count(); ++i) {
            EXPECT_EQ(fenster.ToDoList()->item(i)->foreground().color(), schrift);
            EXPECT_EQ(fenster.ToDoList()->item(i)->background().color(), global);
        }
    }
}

} // namespace

namespace {

// "Abbruch" names why the sign-in failed: the job's reason, or that there was
// no reason to give.
TEST_F(OnlineFensterTest, AbbruchNenntDenGrundDerAnmeldung)
{
    // A given reason is shown after "Abbruch" and a blank line; an empty reason gives the fixed
    // sign-in failure text.
    for (const auto& [grund, text] :
         {std::pair{QStringLiteral("Keine Verbindung zum Server cp.example (net::ERR_CONNECTION_REFUSED)."),
                    QStringLiteral("Abbruch\n\nKeine Verbindung zum Server cp.example (net::ERR_CONNECTION_REFUSED).")},
          {QString(), QStringLiteral("Abbruch\n\nDie Anmeldung ist fehlgeschlagen.")}}) {
        SCOPED_TRACE(grund.toStdString());
        // Dialogs from the previous round are cleared so each round checks its own single message.
        folder.Dialogs().Clear();
        // Aktivieren builds the list again, so anmeldung then points at this round's sign-in job.
        form->Aktivieren();
        ASSERT_NE(anmeldung, nullptr);
        anmeldung->ok = false;
        anmeldung->fehler = grund;
        form->AnmeldenClick();
        EXPECT_EQ(folder.Dialogs().Meldungen(), QStringList{text});
        EXPECT_EQ(folder.Dialogs().Calls().last().Titel, QStringLiteral("CRA Online"));
    }
}

}   // namespace

namespace {

// A skin chosen while the window is open (in the settings of the main
// window, or during a run) recolours the job list at once.
TEST_F(OnlineFensterTest, EinGewaehlterSkinFaerbtDieListeSofort)
{
    // A skin is applied before the window exists; applying another while the window is shown must
    // recolour the rows and the header at once.
    ASSERT_TRUE(TSkinManager::Anwenden(QStringLiteral("Snow Leopard (internal)")));
    TIEOnlineform fenster(nullptr, &web);
    fenster.Aktivieren();
    fenster.Option(oDaten)->setChecked(true);
    fenster.ReloadList();
    fenster.resize(900, 600);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    ASSERT_GT(fenster.ToDoList()->count(), 0);
    const QColor vorher = fenster.ToDoList()->item(0)->background().color();

    ASSERT_TRUE(TSkinManager::Anwenden(QStringLiteral("Standard (internal)")));
    // Lets the skin change reach the window before the colours are read.
    QCoreApplication::processEvents();
    const TSkinFarben skin = TSkinFarben::Von(&fenster);
    // The two skins must differ in this colour, otherwise the loop below could not show a change.
    ASSERT_NE(skin.Global, vorher);
    for (int i = 0; i < fenster.ToDoList()->count(); ++i) {
        EXPECT_EQ(fenster.ToDoList()->item(i)->background().color(), skin.Global);
        EXPECT_EQ(fenster.ToDoList()->item(i)->foreground().color(), skin.GlobalFont);
    }
    const QImage kopf = fenster.Header()->grab().toImage();
    EXPECT_EQ(kopf.pixelColor(kopf.width() - 3, kopf.height() - 3), skin.Mischung());
}

}   // namespace
