// The online run and its window over a browser stand-in: which jobs the
// options put into the list, that every job runs once (also one added before
// the running one), that a reader's error fails only its job with the
// reason shown, and that nothing changes the list under a running run.
#include "ui/IEOnlineform.h"
#include "ui/OnlineViewModel.h"

#include "core/Einstellungen.h"
#include "core/Pfade.h"
#include "core/QuarnException.h"
#include "online/LayoverJobs.h"
#include "online/OnlineWeb.h"
#include "online/OpenAPIToDo.h"
#include "online/ScanToDo.h"
#include "tests/online/TestWeb.h"
#include "tests/support/TempProgramFolder.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <gtest/gtest.h>

namespace {

class TProbeJob : public TToDoItem {
public:
    TProbeJob(int typ, QString titel)
    {
        FTyp = typ;
        FTitel = std::move(titel);
    }
    bool Execute(IWebInterface*) override
    {
        ++laeufe;
        if (waehrend)
            waehrend();
        if (wirft)
            throw EQuarnException(QStringLiteral("Die Antwort ist kein JSON."));
        if (!ok)
            SetFehler(fehler);
        SetStatus(ok ? 1 : 2);
        SetProgress(100);
        return ok;
    }
    int laeufe = 0;
    bool ok = true, wirft = false;
    QString fehler;
    std::function<void()> waehrend;
};

class OnlineViewModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitPaths(folder.Path()));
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
        auto vm = std::make_unique<TOnlineViewModel>(&web, &zugang);
        vm->AnmeldeJob = [this, anmeldungOk](int via) {
            auto j = std::make_unique<TProbeJob>(via == 5 ? 2 : 4, QStringLiteral("Anmelden"));
            j->ok = anmeldungOk;
            anmeldung = j.get();
            return j;
        };
        vm->Reset();
        return vm;
    }
    TProbeJob* Add(TOnlineViewModel& vm, int typ, const char* titel)
    {
        auto j = std::make_unique<TProbeJob>(typ, QString::fromLatin1(titel));
        TProbeJob* roh = j.get();
        return vm.AddToDo(std::move(j)) ? roh : nullptr;
    }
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
    TProbeJob* anmeldung = nullptr;
};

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
        EXPECT_EQ(vm->ToDoListe().Item(0), anmeldung);   // the sign-in stays first
    }
}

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
    EXPECT_TRUE(vm->Lauf());
    ASSERT_NE(davor, nullptr);
    for (TProbeJob* j : {anmeldung, dutyplan, davor, crew, lleg})
        EXPECT_EQ(j->laeufe, 1) << j->Titel().toStdString();
    EXPECT_EQ(crew->Status(), 2);
    EXPECT_EQ(crew->Fehler(), QStringLiteral("Die Antwort ist kein JSON."));
    EXPECT_EQ(lleg->Status(), 1);
    EXPECT_EQ(vm->FooterText(), QStringLiteral("erledigt: 5/5<br>Fehler: 1"));
}

TEST_F(OnlineViewModelTest, OhneAnmeldungLaeuftNichts)
{
    auto vm = Neu(false);
    TProbeJob* dutyplan = Add(*vm, 51, "Dutyplan");
    EXPECT_FALSE(vm->Lauf());
    EXPECT_EQ(dutyplan->laeufe, 0);
    vm->ToDoListe().Clear();
    EXPECT_FALSE(vm->Lauf());   // no sign-in job at all
}

TEST_F(OnlineViewModelTest, WaehrendDesLaufsBleibtDieListe)
{
    auto vm = Neu();
    TProbeJob* a = Add(*vm, 51, "a");
    TProbeJob* b = Add(*vm, 52, "b");
    a->waehrend = [&] {
        EXPECT_TRUE(vm->Laeuft());
        vm->SetOption(oDaten, true);
        vm->Reset();
        EXPECT_EQ(vm->ToDoListe().Count(), 3);
        vm->Stop();
    };
    EXPECT_TRUE(vm->Lauf());   // the sign-in had succeeded
    EXPECT_EQ(a->laeufe, 1);
    EXPECT_EQ(b->laeufe, 0);   // stopped after the running job
    EXPECT_TRUE(web.GetStopped());
    EXPECT_FALSE(vm->Laeuft());
    vm->Reset();
    EXPECT_EQ(vm->ToDoListe().Count(), 1);
    EXPECT_FALSE(vm->Stopped());
}

TEST_F(OnlineViewModelTest, LayoverinfoRuftDenHaken)
{
    auto vm = Neu();
    LayoverJobsHook() = TLayoverJobsHook();
    vm->SetOption(oLayover, true);   // no hook: nothing
    EXPECT_EQ(vm->ToDoListe().Count(), 1);
    QStringList texte;
    LayoverJobsHook().CheckJob = [] { return std::make_unique<TProbeJob>(172, QStringLiteral("Layover")); };
    LayoverJobsHook().FolgeJob = [&](TToDoNotification a, const QString& text) -> std::unique_ptr<TToDoItem> {
        texte << QString::number(a) + text;
        return std::make_unique<TProbeJob>(171, text);
    };
    vm->SetOption(oLayover, true);
    EXPECT_EQ(Anzahl(*vm, 172), 1);
    vm->SetOption(oLayover, false);
    EXPECT_EQ(Anzahl(*vm, 172), 0);

    TProbeJob* melder = Add(*vm, 172, "Check");
    melder->rest = QStringLiteral("FRA");
    melder->DoNotify(cnAddAPILayover);
    melder->rest.clear();
    melder->DoNotify(cnAddLayover);   // nothing for an empty text
    EXPECT_EQ(texte, QStringList{QStringLiteral("4FRA")});
    EXPECT_EQ(Anzahl(*vm, 171), 1);
}

TEST_F(OnlineViewModelTest, LayoverinfoGibtDieLayoverJobs)
{
    auto vm = Neu();
    const int vorher = vm->ToDoListe().Count();
    vm->SetOption(oLayover, true);
    ASSERT_EQ(vm->ToDoListe().Count(), vorher + 1);
    TToDoItem* check = vm->ToDoListe().Find(NeuerLayoverCheck()->UID());
    ASSERT_NE(check, nullptr);

    // The check announces a destination; a code that is no station adds nothing.
    check->rest = QStringLiteral("DUS\t5a1b");
    check->DoNotify(cnAddAPILayover);
    check->rest = QStringLiteral("../x\t77");
    check->DoNotify(cnAddAPILayover);
    EXPECT_EQ(vm->ToDoListe().Count(), vorher + 2);
    EXPECT_NE(vm->ToDoListe().Find(LayoverFolgeJob(cnAddAPILayover, QStringLiteral("DUS\t5a1b"))->UID()), nullptr);

    vm->SetOption(oLayover, false);
    EXPECT_EQ(vm->ToDoListe().Find(NeuerLayoverCheck()->UID()), nullptr);
}

// ---- the window

class OnlineFensterTest : public OnlineViewModelTest {
protected:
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
        form.reset();
        OnlineViewModelTest::TearDown();
    }
    std::unique_ptr<TIEOnlineform> form;
};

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
    auto* job = new TProbeJob(52, QStringLiteral("Crew (API)"));
    job->wirft = true;
    bool gesperrt = false;
    job->waehrend = [&] {
        gesperrt = !form->Option(oEinsatzAkt)->isEnabled() && !form->Slider()->isEnabled()
                   && !form->Knopf(QStringLiteral("Anmelden"))->isEnabled();
        form->UpdateListItem(job);
    };
    form->ViewModel()->AddToDo(std::unique_ptr<TToDoItem>(job));
    QString bild, text;
    // the items are read when the run is over, before the list starts afresh
    auto alt = form->ViewModel()->OnNotify;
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
    EXPECT_EQ(folder.Dialogs().Meldungen(), QStringList{QStringLiteral("Übertragung abgeschlossen")});
    EXPECT_EQ(folder.Dialogs().Calls().last().Titel, QStringLiteral("CRA Online"));
    EXPECT_TRUE(form->Option(oEinsatzAkt)->isEnabled());
    EXPECT_FALSE(form->Option(oDaten)->isChecked());
    EXPECT_EQ(form->ViewModel()->ToDoListe().Count(), 1);
}

TEST_F(OnlineFensterTest, SchliessenBeendetDenLaufNachDemLaufendenJob)
{
    form->show();   // its activation starts the list afresh
    QCoreApplication::processEvents();
    TProbeJob* a = Add(*form->ViewModel(), 51, "a");
    TProbeJob* b = Add(*form->ViewModel(), 53, "b");
    int laeufe = 0;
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

} // namespace

namespace {

// "Abbruch" names why the sign-in failed: the job's reason, or that there was
// no reason to give.
TEST_F(OnlineFensterTest, AbbruchNenntDenGrundDerAnmeldung)
{
    for (const auto& [grund, text] :
         {std::pair{QStringLiteral("Keine Verbindung zum Server cp.example (net::ERR_CONNECTION_REFUSED)."),
                    QStringLiteral("Abbruch\n\nKeine Verbindung zum Server cp.example (net::ERR_CONNECTION_REFUSED).")},
          {QString(), QStringLiteral("Abbruch\n\nDie Anmeldung ist fehlgeschlagen.")}}) {
        SCOPED_TRACE(grund.toStdString());
        folder.Dialogs().Clear();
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
