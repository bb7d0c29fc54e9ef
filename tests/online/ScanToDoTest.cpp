// Page, download and personal-document jobs over a browser stand-in: their
// addresses, files and date windows, the second address, and that names
// and links from the server never lead outside the documents folder or to
// another host.
#include "online/DownloadToDo.h"
#include "online/MyDocumentsToDo.h"
#include "online/ScanToDo.h"

#include "core/EinsatzTyp.h"
#include "core/QuarnException.h"
#include "core/Einstellungen.h"
#include "core/Pfade.h"
#include "online/OnlineWeb.h"
#include "tests/online/ProbeScan.h"
#include "tests/online/TestWeb.h"
#include "tests/support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

std::unique_ptr<TFlugbuchitem> Leg(TDateTime utcStart, int typ = etEinsatz, const char* flugNr = "LH400")
{
    auto f = std::make_unique<TFlugbuchitem>();
    f->SetFlugNr(QString::fromLatin1(flugNr));
    f->Von = QStringLiteral("FRA");
    f->Nach = QStringLiteral("JFK");
    f->Typ = typ;
    f->Plan()->SetUTCStart(utcStart);
    f->Plan()->SetUTCEnde(utcStart + 0.3);
    return f;
}

// Fixture for the job tests: InitPaths points every Pfade() folder into the temp program folder,
// and the shared settings are saved here and restored in TearDown, so host names set by one test
// never reach the next.
class ScanToDoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT in SetUp stops the test at once if the paths cannot be set, because every
        // expected folder and file name below comes from Pfade().
        ASSERT_TRUE(InitPaths(folder.Path()));
        // Einstellungen() hands out one shared object that the tests assign to, so a full copy is
        // kept for TearDown to put back.
        m_alt = Einstellungen();
        Einstellungen().Hosts.Portal = QStringLiteral("cp.example");
        Einstellungen().Hosts.Gateway = QStringLiteral("gw.example");
        Einstellungen().Hosts.PortalIntern = QStringLiteral("cp.intern");
        // Under cViaGateway the expected addresses go straight to the Portal host (see the first
        // test); cViaPortal, set in a later test, sends them through the Gateway host instead.
        OnlineWeb::SetzeFuerVerbindung(cViaGateway);
    }
    void TearDown() override
    {
        Einstellungen() = m_alt;
        // A default ConnectionType is set again so the connection kind chosen here does not carry
        // into tests outside this fixture.
        OnlineWeb::SetzeFuerVerbindung(OnlineWeb::ConnectionType());
    }
    // Keeps only the file name, so the checks do not depend on where the temp folder lies.
    static QString Name(const QString& pfad) { return QFileInfo(pfad).fileName(); }

    TEinstellungen m_alt;
    // Owns the temporary program folder that InitPaths points at; it lives as long as the test.
    TTempProgramFolder folder;
};

TEST_F(ScanToDoTest, AdressenUndDateienDerLegJobs)
{
    // One row per job kind: how to make it, the expected job type, the duty kind given to the leg,
    // and the expected first address, second address and file name.
    struct Fall {
        std::function<std::unique_ptr<TToDoItem>()> neu;
        int typ;
        int dienst;
        const char *adresse, *zweite, *datei;
    };
    // TDateTime counts days, so adding 10/24 puts the start at 10:00 on that day; only the date
    // part shows up in FDate and in the file names.
    const TDateTime start = EncodeDate(2020, 1, 5) + 10.0 / 24;
    // The second address moves FDate one day later for the leg-data job and one day earlier for
    // the others. File names take the start as yymmdd plus flight number and departure station.
    // Simulator and training legs add "SIM", and TCrewScan also changes its type from 121 to 124.
    // A simulator-crew job on an ordinary duty and a delay job on a simulator leg get no address
    // at all, yet still get a file name.
    const Fall faelle[] = {
        {[] { return std::make_unique<TLLEGToDo>(); }, 120, etEinsatz,
         "https://cp.example/imask/document/?FCode=FLIGHTSECTORDATA&FDes=LH400&FDate=05JAN20&DepAirp=FRA",
         "https://cp.example/imask/document/?FCode=FLIGHTSECTORDATA&FDes=LH400&FDate=06JAN20&DepAirp=FRA",
         "LLEG200105_LH400_FRA.txt.txt"},
        {[] { return std::make_unique<TCrewScan>(); }, 121, etEinsatz,
         "https://cp.example/imask/document/?FCode=BDEC2&FDes=LH400&FDate=05JAN20",
         "https://cp.example/imask/document/?FCode=BDEC2&FDes=LH400&FDate=04JAN20", "Crew200105_LH400_FRA.htm"},
        {[] { return std::make_unique<TCrewScan>(); }, 124, etSimulator,
         "https://cp.example/imask/document/?FCode=SIMCR2&SIM_DATE=05JAN20",
         "https://cp.example/imask/document/?FCode=SIMCR2&SIM_DATE=04JAN20", "CrewSIM200105_LH400_FRA.htm"},
        {[] { return std::make_unique<TSimCrewToDo>(); }, 121, etAusbildung,
         "https://cp.example/imask/document/?FCode=SIMCR2&SIM_DATE=05JAN20&PDF=0",
         "https://cp.example/imask/document/?FCode=SIMCR2&SIM_DATE=04JAN20&PDF=0", "SimCrewSIM200105_LH400_FRA.htm"},
        {[] { return std::make_unique<TSimCrewToDo>(); }, 121, etEinsatz, "", "", "SimCrew200105_LH400_FRA.htm"},
        {[] { return std::make_unique<TDelayToDo>(); }, 126, etEinsatz,
         "https://cp.example/imask/document/?FCode=LL&FDes=LH400&FDate=05JAN20&ArrAirp=JFK&DepAirp=FRA&PDF=0",
         "https://cp.example/imask/document/?FCode=LL&FDes=LH400&FDate=04JAN20&ArrAirp=JFK&DepAirp=FRA&PDF=0",
         "Delay200105_LH400_FRA.htm"},
        {[] { return std::make_unique<TDelayToDo>(); }, 126, etSimulator, "", "", "DelaySIM200105_LH400_FRA.htm"},
        {[] { return std::make_unique<TCrewToDo>(); }, 121, etEinsatz,
         "https://cp.example/imask/document/?FCode=BDEC&FDes=LH400&FDate=05JAN20&Complete=0&PDF=1",
         "https://cp.example/imask/document/?FCode=BDEC&FDes=LH400&FDate=04JAN20&Complete=0&PDF=1",
         "Crew200105_LH400_FRA.pdf"},
    };
    // Each case builds a fresh job, so no state from an earlier case can leak into the next.
    for (const Fall& f : faelle) {
        auto job = f.neu();
        job->SetFlug(Leg(start, f.dienst).get());
        // Puts the expected file name into any failure message, so it is clear which row failed.
        SCOPED_TRACE(f.datei);
        EXPECT_EQ(job->Typ(), f.typ);
        EXPECT_EQ(job->htmltext(), QString::fromLatin1(f.adresse));
        EXPECT_EQ(job->htmlalternate, QString::fromLatin1(f.zweite));
        EXPECT_EQ(Name(job->GetFileName()), QString::fromLatin1(f.datei));
        // A job's UID starts with its type number and a '|', e.g. "120|" for the leg-data job.
        EXPECT_TRUE(job->UID().startsWith(QString::number(f.typ) + QLatin1Char('|')));
    }
}

// A flight number and a station as a roster or page may write them: every
// leg job's file is a plain name in its own folder, and the download is kept.
TEST_F(ScanToDoTest, NamenVonAussenBleibenImOrdnerDerDatei)
{
    // Job factory, duty kind, the folder the file must end up in, and the expected plain file
    // name.
    struct Fall {
        std::function<std::unique_ptr<TToDoItem>()> neu;
        int dienst;
        QString ordner;
        const char* datei;
    };
    // In every expected name, "LH4/../" has become "LH4" and "../x" has become "x". Separators and
    // dot segments coming from outside vanish, and the name ends as "..._LH4_x" with the job's own
    // extension.
    const Fall faelle[] = {
        {[] { return std::make_unique<TLLEGToDo>(); }, etEinsatz, Pfade().LLEG, "LLEG200105_LH4_x.txt.txt"},
        {[] { return std::make_unique<TCrewScan>(); }, etEinsatz, Pfade().Crew, "Crew200105_LH4_x.htm"},
        {[] { return std::make_unique<TSimCrewToDo>(); }, etSimulator, Pfade().Crew, "SimCrewSIM200105_LH4_x.htm"},
        {[] { return std::make_unique<TDelayToDo>(); }, etEinsatz, Pfade().Delay, "Delay200105_LH4_x.htm"},
        {[] { return std::make_unique<TBuchungToDo>(); }, etEinsatz, Pfade().Buchung, "Buchung200105_LH4_x.txt"},
        {[] { return std::make_unique<TCrewToDo>(); }, etEinsatz, Pfade().Crew, "Crew200105_LH4_x.pdf"},
    };
    const TDateTime start = EncodeDate(2020, 1, 5) + 10.0 / 24;
    // Both the forward-slash and the backslash forms must give the same names, so neither kind of
    // separator can reach the file system.
    for (const auto& [flugNr, von] : {std::pair{"LH4/../", "../x"}, std::pair{"LH4\\..\\", "..\\x"}}) {
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::string(f.datei) + " " + flugNr + " " + von);
            auto leg = Leg(start, f.dienst, flugNr);
            leg->Von = QString::fromLatin1(von);
            auto job = f.neu();
            job->SetFlug(leg.get());
            // QFileInfo splits the job's path so that the name and the folder can be checked
            // separately.
            const QFileInfo datei(job->GetFileName());
            EXPECT_EQ(datei.fileName(), QString::fromLatin1(f.datei));
            // The absolute folder must equal the job's own folder exactly, so no ".." can have
            // climbed out of it or into a subfolder.
            EXPECT_EQ(datei.absolutePath(), QDir(f.ordner).absolutePath());
        }
        // The crew list's download lands under that name in the crew folder.
        QDir(Pfade().Crew).removeRecursively();
        auto leg = Leg(start, etEinsatz, flugNr);
        leg->Von = QString::fromLatin1(von);
        TCrewToDo job;
        job.SetFlug(leg.get());
        TTestWeb web;
        // The test browser serves the bytes stored under an address in seiten; here the job's own
        // address gets a body that starts like a PDF.
        web.seiten.insert(job.htmltext(), "%PDF-1.4 Crew");
        job.Execute(&web);
        // Exactly one entry with the cleaned name shows the download was neither written under the
        // raw flight number nor put into a subfolder.
        EXPECT_EQ(QDir(Pfade().Crew).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{"Crew200105_LH4_x.pdf"});
    }
}

TEST_F(ScanToDoTest, UnterDemGatewayEndetJedeSeiteMitDemSuffix)
{
    // With cViaPortal the page is asked from the Gateway host, and after the query comes a suffix
    // holding the PortalIntern host, a port and an SSL marker.
    OnlineWeb::SetzeFuerVerbindung(cViaPortal);
    TLLEGToDo job;
    job.SetFlug(Leg(EncodeDate(2020, 1, 5)).get());
    EXPECT_EQ(job.htmltext(), QStringLiteral("https://gw.example/imask/document/?FCode=FLIGHTSECTORDATA&FDes=LH400"
                                             "&FDate=05JAN20&DepAirp=FRA,DanaInfo=cp.intern,Port=4443,SSL+"));
}

TEST_F(ScanToDoTest, DienstplanseiteNachMonat)
{
    // the fixed clock stands on 15.06.2024
    for (const auto& [datum, seite, datei] :
         {std::tuple{EncodeDate(2024, 6, 1), "dutyplanAkt", "dutyplan2406.html"},
          std::tuple{EncodeDate(2024, 7, 3), "dutyplanNext", "dutyplan2407.html"},
          std::tuple{EncodeDate(2024, 5, 31), "dutyplanPrev", "dutyplan2405.html"}}) {
        // Relative to the month of the fixed clock, a date in the same month picks dutyplanAkt,
        // the next month dutyplanNext and the previous month dutyplanPrev. The file name carries
        // the date's own two-digit year and month.
        TDutyPlanToDo job(datum);
        EXPECT_EQ(job.htmltext(), QStringLiteral("https://cp.example/imask/opsmenu/checkin/crewinfo/") + QLatin1String(seite));
        // Duty-plan jobs have no second address to fall back on.
        EXPECT_TRUE(job.htmlalternate.isEmpty());
        EXPECT_EQ(Name(job.GetFileName()), QLatin1String(datei));
    }
    // The UID is type 10, a '|', and a text followed by the German month name and year of the date
    // given.
    EXPECT_EQ(TDutyPlanToDo(EncodeDate(2024, 7, 3)).UID(), QStringLiteral("10|DutyplanAktuellJuli 2024"));
    // The data-sheet job takes no date; its UID and file name follow the month of the fixed clock.
    EXPECT_EQ(TDatenblattToDo().UID(), QStringLiteral("116|DatenblattCRAJuni 2024"));
    EXPECT_EQ(Name(TDatenblattToDo().GetFileName()), QStringLiteral("BCDM2406.html"));
    // The request-deadline file names the month after the fixed clock's month.
    EXPECT_EQ(Name(TMPGTermineToDo().GetFileName()), QStringLiteral("MPG202407.htm"));
}

TEST_F(ScanToDoTest, WelcheLegsEinenJobBekommen)
{
    // The day of the fixed clock; the offsets below are whole days, plus 0.4 day where the time of
    // day matters.
    const TDateTime heute = EncodeDate(2024, 6, 15);
    // A leg ten days back is still in the delay job's window, one eleven days back is not, so the
    // window ends between those two.
    EXPECT_TRUE(TDelayToDo::CheckOk(Leg(heute - 10 + 0.4).get()));
    EXPECT_FALSE(TDelayToDo::CheckOk(Leg(heute - 11 + 0.4).get()));
    // A leg with flight number "4U123" gets no delay job even two days back, and no booking job
    // either (next checks).
    EXPECT_FALSE(TDelayToDo::CheckOk(Leg(heute - 2, etEinsatz, "4U123").get()));
    EXPECT_TRUE(TBuchungToDo::CheckOk(Leg(heute + 3).get()));
    EXPECT_FALSE(TBuchungToDo::CheckOk(Leg(heute + 3, etEinsatz, "4U123").get()));
    // Booking jobs are only for ordinary duties; a simulator leg is turned down.
    EXPECT_FALSE(TBuchungToDo::CheckOk(Leg(heute + 3, etSimulator).get()));
    EXPECT_TRUE(TCrewScan::CheckOk(Leg(heute + 3).get()));
    EXPECT_FALSE(TCrewScan::CheckOk(Leg(heute + 3, etSimulator).get()));
    // A training leg gets a simulator-crew job but no crew-list PDF job.
    EXPECT_TRUE(TSimCrewToDo::CheckOk(Leg(heute + 3, etAusbildung).get()));
    EXPECT_FALSE(TCrewToDo::CheckOk(Leg(heute + 3, etAusbildung).get()));
}

TEST_F(ScanToDoTest, ZweiteAdresseWennDieErsteNichtsTaugt)
{
    TTestWeb web;
    // "a" loads but lacks the marker; "b" loads and holds it. Addresses not in seiten do not load
    // at all.
    web.seiten.insert(QStringLiteral("http://a"), "<html>leer</html>");
    web.seiten.insert(QStringLiteral("http://b"), "<html>gut</html>");
    // The probe saves the page and counts it as good only if it holds "gut".
    TProbeScan job(QStringLiteral("http://a"), QStringLiteral("http://b"), "gut");
    QList<int> fortschritt;
    // Every notification records the job's progress at that moment.
    job.SetOnNotify([&](TToDoItem* j, TToDoNotification) { fortschritt << j->Progress(); });
    EXPECT_TRUE(job.Execute(&web));
    // Throughout these tests status 1 goes with an empty error text and status 2 with a message.
    EXPECT_EQ(job.Status(), 1);
    EXPECT_EQ(web.navigiert, (QStringList{QStringLiteral("http://a"), QStringLiteral("http://b")}));
    // Progress passes 70 along the way and ends at 100 once the second address has been tried.
    EXPECT_TRUE(fortschritt.contains(70));
    EXPECT_EQ(fortschritt.last(), 100);

    // the first page does not load: the second is tried and counts
    web.navigiert.clear();
    TProbeScan zweite(QStringLiteral("http://x"), QStringLiteral("http://b"), "gut");
    zweite.Execute(&web);
    EXPECT_EQ(zweite.Status(), 1);
    EXPECT_EQ(web.navigiert, (QStringList{QStringLiteral("http://x"), QStringLiteral("http://b")}));
    EXPECT_TRUE(zweite.Fehler().isEmpty());

    // Neither address loads, so the job fails with the page-not-loaded message.
    TProbeScan nichts(QStringLiteral("http://x"), QStringLiteral("http://y"), "gut");
    nichts.Execute(&web);
    EXPECT_EQ(nichts.Status(), 2);
    EXPECT_EQ(nichts.Fehler(), QStringLiteral("Die Seite wurde nicht geladen."));

    // The same address twice loads but never holds the marker, so the job fails with an error.
    TProbeScan beide(QStringLiteral("http://a"), QStringLiteral("http://a"), "gut");
    beide.Execute(&web);
    EXPECT_EQ(beide.Status(), 2);
    EXPECT_FALSE(beide.Fehler().isEmpty());
}

TEST_F(ScanToDoTest, EinDownloadVersuchtDieZweiteAdresseAuchWennDieErsteNichtLaedt)
{
    TTestWeb web;
    web.seiten.insert(QStringLiteral("http://a"), "%PDF leer");
    web.seiten.insert(QStringLiteral("http://b"), "%PDF gut");
    // First and second address, expected status and expected error text for a download probe.
    struct Fall {
        const char *erste, *zweite;
        int status;
        const char* fehler;
    };
    // Cases: the first does not load and the second is good; the first loads without the marker
    // and the second is good; neither loads; the first loads without the marker and the second
    // does not load, where the content message of the first wins; and an empty second address.
    for (const Fall& f : {Fall{"http://x", "http://b", 1, ""}, Fall{"http://a", "http://b", 1, ""},
                          Fall{"http://x", "http://y", 2, "Die Datei wurde nicht geladen."},
                          Fall{"http://a", "http://y", 2, "Die geladene Datei enthielt nichts, was übernommen werden konnte."},
                          Fall{"http://x", "", 2, "Die Datei wurde nicht geladen."}}) {
        SCOPED_TRACE(std::string(f.erste) + " " + f.zweite);
        // The list of loads is emptied for each case, so first() and size() count only this job.
        web.geladen.clear();
        TProbeDownload job(QString::fromLatin1(f.erste), QString::fromLatin1(f.zweite), "gut");
        // Execute returns true in every case here; success or failure shows only in Status and
        // Fehler.
        EXPECT_TRUE(job.Execute(&web));
        EXPECT_EQ(job.Status(), f.status);
        EXPECT_EQ(job.Fehler(), QString::fromUtf8(f.fehler));
        EXPECT_EQ(web.geladen.first(), QString::fromLatin1(f.erste));
        // An empty second address is never asked, so only one load happens instead of two.
        EXPECT_EQ(web.geladen.size(), *f.zweite ? 2 : 1);
    }
}

TEST_F(ScanToDoTest, DienstplanFolgtDemDruckrahmenNurAufDemPortal)
{
    const QString seite = QStringLiteral("https://cp.example/imask/opsmenu/checkin/crewinfo/dutyplanAkt");
    // A relative frame source is resolved against the portal host and followed. A source on
    // another host, written out in full or protocol-relative with "//", is not followed.
    for (const auto& [src, erwartet] : {std::pair{"/print/dp.html", "https://cp.example/print/dp.html"},
                                        std::pair{"https://fremd.example/x", ""},
                                        std::pair{"//fremd.example/x", ""}}) {
        TTestWeb web;
        // The duty-plan page holds only an iframe with id "print" and the given src.
        web.seiten.insert(seite, QByteArray("<html><body><iframe id=\"print\" src=\"") + src + "\"></iframe></body></html>");
        TDutyPlanToDo job(EncodeDate(2024, 6, 1));
        // Scan is called without Execute, so the page is loaded into the browser by hand first.
        ASSERT_TRUE(web.Navigate(seite));
        // Scan throws when the frame it followed holds no duty plan; catching that keeps the test
        // on the navigation count.
        try {
            job.Scan(&web);
        } catch (const EQuarnException&) {
            // the frame holds no duty plan; only the way there counts here
        }
        // One navigation means the frame was not followed; two means it was, and the last address
        // is the resolved one.
        EXPECT_EQ(web.navigiert.size(), QString::fromLatin1(erwartet).isEmpty() ? 1 : 2) << src;
        EXPECT_EQ(web.navigiert.last(), QString::fromLatin1(erwartet).isEmpty() ? seite : QString::fromLatin1(erwartet));
    }
}

TEST_F(ScanToDoTest, FlughafeninformationenZeigenIhrenFortschritt)
{
    TTestWeb web;
    TLOALoadAll job;
    // Three airports, so each finished airport adds a third to the progress.
    job.SetLOAs({QStringLiteral("EDDF"), QStringLiteral("EDDM"), QStringLiteral("KJFK")});
    QList<int> fortschritt;
    job.SetOnNotify([&](TToDoItem* j, TToDoNotification) {
        // Only changes are recorded, so repeated notifications with the same value collapse into
        // one entry.
        if (fortschritt.isEmpty() || fortschritt.last() != j->Progress())
            fortschritt << j->Progress();
    });
    // None of the pages are served, so Execute returns false. Progress still moves in integer
    // thirds, 0, 33, 66 and 100, and the last load is KJFK's page, so a failing airport does not
    // stop the rest.
    EXPECT_FALSE(job.Execute(&web));
    EXPECT_EQ(fortschritt, (QList<int>{0, 33, 66, 100}));
    EXPECT_EQ(job.Status(), 2);
    EXPECT_EQ(web.geladen.last(), QStringLiteral("https://cp.example/cportal-library/limasdoc/lhomc/loaKJFK.htm"));
    // An empty airport list also ends in failure with status 2.
    TLOALoadAll leer;
    EXPECT_FALSE(leer.Execute(&web));
    EXPECT_EQ(leer.Status(), 2);
}

// ---- personal documents

class MyDocumentsTest : public ScanToDoTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so the settings it saves, and TearDown later restores, come
        // from before this override.
        ScanToDoTest::SetUp();
        // A gateway with its own port is the documents service itself.
        Einstellungen().Hosts.Gateway = QStringLiteral("http://127.0.0.1:5");
    }
};

TEST_F(MyDocumentsTest, NeueDokumenteWerdenAngekuendigtUndBleibenImOrdner)
{
    // The documents list is fetched from the gateway address itself, as the check of
    // liste.htmltext() shows.
    const QString dienst = QStringLiteral("http://127.0.0.1:5");
    TTestWeb web;
    // Four entries: an ordinary one, one whose title and folder hold "..", one linking to another
    // host, and one dated before the last check.
    web.seiten.insert(dienst,
                      "<html><body><ul class=\"list-group doclist_group\">"
                      "<li><a class=\"doclist_link\" title=\"Lizenz\" href=\"about:/docs/show/7\">L</a>"
                      "<span class=\"docattrib_meta\">03.06.2024</span><p class=\"docattrib_meta\">Crew</p></li>"
                      "<li><a class=\"doclist_link\" title=\"../../../boese\" href=\"about:/docs/show/8\">B</a>"
                      "<span class=\"docattrib_meta\">04.06.2024</span><p class=\"docattrib_meta\">../..</p></li>"
                      "<li><a class=\"doclist_link\" title=\"Fremd\" href=\"https://fremd.example/docs/show/9\">F</a>"
                      "<span class=\"docattrib_meta\">05.06.2024</span><p class=\"docattrib_meta\">Crew</p></li>"
                      "<li><a class=\"doclist_link\" title=\"Alt\" href=\"about:/docs/show/1\">A</a>"
                      "<span class=\"docattrib_meta\">01.01.2024</span><p class=\"docattrib_meta\">Crew</p></li>"
                      "</ul></body></html>");
    // The last check lies before every entry except "Alt".
    Einstellungen().MyDocument.LastCheck = EncodeDate(2024, 5, 1);
    TMyDocumentsToDo liste;
    EXPECT_EQ(liste.htmltext(), dienst);
    std::vector<std::unique_ptr<TMyDocToDo>> jobs;
    // Each cnAddMyDocument notification carries the document's link text in j->rest; the test
    // turns each one into its own download job.
    liste.SetOnNotify([&](TToDoItem* j, TToDoNotification a) {
        if (a == cnAddMyDocument) {
            jobs.push_back(std::make_unique<TMyDocToDo>());
            jobs.back()->SetMyDoclink(j->rest);
        }
    });
    liste.Execute(&web);
    EXPECT_EQ(liste.Status(), 1);
    // LastCheck moves to the newest date in the list, which is that of the foreign-host entry.
    EXPECT_EQ(Einstellungen().MyDocument.LastCheck, EncodeDate(2024, 6, 5));
    ASSERT_EQ(jobs.size(), 3u);   // "Alt" is older than the last check

    // The trailing '/' makes the startsWith check below fail for a sibling folder whose name
    // merely starts the same.
    const QString ordner = QDir(Pfade().MyDocuments).absolutePath() + QLatin1Char('/');
    EXPECT_EQ(jobs[0]->GetFileName(), ordner + QStringLiteral("Crew/Lizenz.pdf"));
    // The "about:" link's path is put on the service host, and "show" becomes "download".
    EXPECT_EQ(jobs[0]->htmltext(), dienst + QStringLiteral("/docs/download/7"));
    EXPECT_EQ(jobs[0]->Anzeige(), QStringLiteral("Lizenz"));
    // The entry with ".." in its title and folder still gets a path under the documents folder.
    EXPECT_TRUE(jobs[1]->GetFileName().startsWith(ordner)) << jobs[1]->GetFileName().toStdString();
    EXPECT_TRUE(jobs[2]->htmltext().isEmpty());   // another host is never asked

    // Only document 7 has a download served; the other jobs find nothing to load.
    web.seiten.insert(dienst + QStringLiteral("/docs/download/7"), "%PDF-1.4");
    for (auto& j : jobs)
        j->Execute(&web);
    EXPECT_EQ(jobs[0]->Status(), 1);
    EXPECT_TRUE(QFile::exists(ordner + QStringLiteral("Crew/Lizenz.pdf")));
    // The foreign-host job has no address, so it fails with status 2.
    EXPECT_EQ(jobs[2]->Status(), 2);
    // No load ever names the foreign host.
    EXPECT_FALSE(web.geladen.join(QLatin1Char(' ')).contains(QStringLiteral("fremd")));
}

TEST_F(MyDocumentsTest, ZweiDokumenteMitSchraegstrichImTitelBleibenZweiDateien)
{
    const QString dienst = QStringLiteral("http://127.0.0.1:5");
    TTestWeb web;
    web.seiten.insert(dienst,
                      "<html><body><ul class=\"list-group doclist_group\">"
                      "<li><a class=\"doclist_link\" title=\"Crew_Info_03/2021\" href=\"about:/docs/show/21\">A</a>"
                      "<span class=\"docattrib_meta\">03.06.2024</span><p class=\"docattrib_meta\">Crew</p></li>"
                      "<li><a class=\"doclist_link\" title=\"Crew_Info_03/2022\" href=\"about:/docs/show/22\">B</a>"
                      "<span class=\"docattrib_meta\">04.06.2024</span><p class=\"docattrib_meta\">Crew</p></li>"
                      "</ul></body></html>");
    web.seiten.insert(dienst + QStringLiteral("/docs/download/21"), "%PDF-1.4 2021");
    web.seiten.insert(dienst + QStringLiteral("/docs/download/22"), "%PDF-1.4 2022");
    Einstellungen().MyDocument.LastCheck = EncodeDate(2024, 5, 1);
    TMyDocumentsToDo liste;
    std::vector<std::unique_ptr<TMyDocToDo>> jobs;
    liste.SetOnNotify([&](TToDoItem* j, TToDoNotification a) {
        if (a == cnAddMyDocument) {
            jobs.push_back(std::make_unique<TMyDocToDo>());
            jobs.back()->SetMyDoclink(j->rest);
        }
    });
    liste.Execute(&web);
    ASSERT_EQ(jobs.size(), 2u);
    const QString ordner = QDir(Pfade().MyDocuments).absolutePath() + QLatin1Char('/');
    // The "/" in each title becomes "_", so "03/2021" makes no subfolder and the two titles stay
    // two different names.
    EXPECT_EQ(jobs[0]->GetFileName(), ordner + QStringLiteral("Crew/Crew_Info_03_2021.pdf"));
    EXPECT_EQ(jobs[1]->GetFileName(), ordner + QStringLiteral("Crew/Crew_Info_03_2022.pdf"));
    // The two jobs have different UIDs, so they stay two separate jobs.
    EXPECT_NE(jobs[0]->UID(), jobs[1]->UID());
    for (auto& j : jobs) {
        j->Execute(&web);
        EXPECT_EQ(j->Status(), 1) << j->GetFileName().toStdString();
    }
    // the second download did not overwrite the first
    EXPECT_EQ(folder.ReadFile(QStringLiteral("MyDocuments/Crew/Crew_Info_03_2021.pdf")), QByteArray("%PDF-1.4 2021"));
    EXPECT_EQ(folder.ReadFile(QStringLiteral("MyDocuments/Crew/Crew_Info_03_2022.pdf")), QByteArray("%PDF-1.4 2022"));
    // a later start keeps both names
    TMyDocumentsToDo spaeter;
    EXPECT_EQ(QDir(ordner + QStringLiteral("Crew")).entryList(QDir::Files),
              (QStringList{QStringLiteral("Crew_Info_03_2021.pdf"), QStringLiteral("Crew_Info_03_2022.pdf")}));
}

// The file names a document list gives: the dots of a title part it like
// "_" and "/" do, and no part of a title is left out.
TEST_F(MyDocumentsTest, DateinamenAusDenTitelnDerListe)
{
    struct Fall {
        const char* titel;
        const char* datei;
    };
    // Dots split a title like "_" and "/" do. A month/year pair at the end comes out as year then
    // month ("Info.12.2020" gives Info_2020_12). After a space, "12/2020" keeps its order, and a
    // dot inside "v1.2" stays.
    const Fall faelle[] = {
        {"a.b.c", "a_b_c.pdf"},
        {"a.b.c.d", "a_b_c_d.pdf"},
        {"Crew.Info.03.2021", "Crew_Info_03_2021.pdf"},
        {"Info.12.2020", "Info_2020_12.pdf"},
        {"Rundschreiben_01/2024.Anlage.2", "Rundschreiben_2024_01_Anlage_2.pdf"},
        {"Crew_Info_03/2021", "Crew_Info_03_2021.pdf"},
        {"word_12/2020", "word_2020_12.pdf"},
        {"word 12/2020", "word 12_2020.pdf"},
        {"Handbuch v1.2", "Handbuch v1.2.pdf"},
        {"kurz", "kurz.pdf"},
        {"A\\B", "A_B.pdf"},
    };
    const QString dienst = QStringLiteral("http://127.0.0.1:5");
    TTestWeb web;
    // Builds a list page with one entry per case, links numbered 1, 2, ..., all dated after the
    // last check set below.
    QByteArray seite = "<html><body><ul class=\"list-group doclist_group\">";
    int n = 0;
    for (const Fall& f : faelle)
        seite += "<li><a class=\"doclist_link\" title=\"" + QByteArray(f.titel) + "\" href=\"about:/docs/show/"
               + QByteArray::number(++n) + "\">D</a><span class=\"docattrib_meta\">03.06.2024</span>"
               + "<p class=\"docattrib_meta\">Crew</p></li>";
    web.seiten.insert(dienst, seite + "</ul></body></html>");
    // The last check lies before every entry date, so every entry is announced.
    Einstellungen().MyDocument.LastCheck = EncodeDate(2024, 5, 1);
    TMyDocumentsToDo liste;
    QStringList dateien;
    liste.SetOnNotify([&](TToDoItem* j, TToDoNotification a) {
        if (a == cnAddMyDocument) {
            // The job is only asked for its file name; nothing is downloaded.
            TMyDocToDo job;
            job.SetMyDoclink(j->rest);
            dateien << Name(job.GetFileName());
        }
    });
    liste.Execute(&web);
    // Checks the count first, so the indexed loop below stays inside dateien.
    ASSERT_EQ(dateien.size(), qsizetype(std::size(faelle)));
    for (size_t i = 0; i < std::size(faelle); ++i)
        EXPECT_EQ(dateien.at(qsizetype(i)).toStdString(), faelle[i].datei) << faelle[i].titel;
}

// Documents stored under an earlier name get the name the list gives them at
// the next start; a name the list gives stays as it is.
TEST_F(MyDocumentsTest, GespeicherteDokumenteBekommenDenNamenDerListe)
{
    struct Fall {
        const char* gespeichert;
        const char* danach;
    };
    const Fall faelle[] = {
        {"a.b.c.pdf", "a_b_c.pdf"},
        {"Crew.Info.03.2021.pdf", "Crew_Info_03_2021.pdf"},
        {"Info_12_2020.pdf", "Info_2020_12.pdf"},
        {"a_b_c_d.pdf", "a_b_c_d.pdf"},
        {"word_2020_12.pdf", "word_2020_12.pdf"},
        {"Handbuch v1.2.pdf", "Handbuch v1.2.pdf"},
    };
    // Each stored file holds its own old name as content, so after renaming the content shows
    // which file moved where.
    for (const Fall& f : faelle)
        folder.WriteFile(QStringLiteral("MyDocuments/Crew/") + QString::fromUtf8(f.gespeichert), f.gespeichert);
    // Making the list job is enough to rename the stored files; nothing is fetched.
    TMyDocumentsToDo liste;
    for (const Fall& f : faelle)
        EXPECT_EQ(folder.ReadFile(QStringLiteral("MyDocuments/Crew/") + QString::fromUtf8(f.danach)), QByteArray(f.gespeichert))
            << f.gespeichert;
    // The file count stays the same, so no file was lost or doubled by renaming.
    EXPECT_EQ(QDir(Pfade().MyDocuments + QStringLiteral("/Crew")).entryList(QDir::Files).size(), qsizetype(std::size(faelle)));
}

TEST_F(MyDocumentsTest, DokumentlinkVonHand)
{
    // The trailing '/' is part of every expected path below.
    const QString ordner = QDir(Pfade().MyDocuments).absolutePath() + QLatin1Char('/');
    struct Fall {
        QString text, datei, adresse;
    };
    // Link text is a path, a tab, and a link. An "about:" link or a bare path goes onto the
    // service host. A name not ending in lower-case ".pdf" gets ".pdf" added (A.PDF becomes
    // A.PDF.pdf). A path that leaves the documents folder gives an empty file name. A "//" link to
    // another host gives an empty address.
    for (const Fall& f : {Fall{ordner + QStringLiteral("Crew/Lizenz\tabout:/d/1"), ordner + QStringLiteral("Crew/Lizenz.pdf"),
                               QStringLiteral("http://127.0.0.1:5/d/1")},
                          Fall{ordner + QStringLiteral("Crew/A.PDF\t/d/2"), ordner + QStringLiteral("Crew/A.PDF.pdf"),
                               QStringLiteral("http://127.0.0.1:5/d/2")},
                          Fall{ordner + QStringLiteral("../../etc/x.pdf\t/d/3"), QString(), QStringLiteral("http://127.0.0.1:5/d/3")},
                          Fall{ordner + QStringLiteral("Crew/B.pdf\t//fremd.example/d"), ordner + QStringLiteral("Crew/B.pdf"),
                               QString()}}) {
        TMyDocToDo job;
        job.SetMyDoclink(f.text);
        EXPECT_EQ(job.GetFileName(), f.datei) << f.text.toStdString();
        EXPECT_EQ(job.htmltext(), f.adresse) << f.text.toStdString();
    }
}

TEST_F(MyDocumentsTest, GespeicherteDokumenteBekommenIhrenNormalnamen)
{
    const QDir ordner(Pfade().MyDocuments);
    QDir().mkpath(ordner.filePath(QStringLiteral("Crew")));
    // Dienstplan_12_2020 is renamed to its normal name. Plan_12_2020 is left in place because
    // Plan_2020_12 already exists and is not overwritten.
    folder.WriteFile(QStringLiteral("MyDocuments/Crew/Dienstplan_12_2020.pdf"), "x");
    folder.WriteFile(QStringLiteral("MyDocuments/Crew/Plan_12_2020.pdf"), "alt");
    folder.WriteFile(QStringLiteral("MyDocuments/Crew/Plan_2020_12.pdf"), "neu");
    TMyDocumentsToDo job;
    EXPECT_TRUE(QFile::exists(ordner.filePath(QStringLiteral("Crew/Dienstplan_2020_12.pdf"))));
    EXPECT_FALSE(QFile::exists(ordner.filePath(QStringLiteral("Crew/Dienstplan_12_2020.pdf"))));
    // the normal name is taken: nothing is overwritten
    EXPECT_EQ(folder.ReadFile(QStringLiteral("MyDocuments/Crew/Plan_2020_12.pdf")), QByteArray("neu"));
    EXPECT_TRUE(QFile::exists(ordner.filePath(QStringLiteral("Crew/Plan_12_2020.pdf"))));
}

TEST_F(MyDocumentsTest, EinGestoppterBrowserBeendetDieListeOhneDokumente)
{
    TTestWeb web;
    // the gateway shows its own page first; the list never comes
    web.seiten.insert(QStringLiteral("http://127.0.0.1:5"), "<html>anmelden</html>");
    // nachNavigation runs after every navigation; stopping the load there means the list page is
    // never read.
    web.nachNavigation = [&](const QString&) { web.StopLoading(); };
    TMyDocumentsToDo job;
    // Fails the test if any document is announced.
    job.SetOnNotify([&](TToDoItem*, TToDoNotification a) { EXPECT_NE(a, cnAddMyDocument); });
    job.Execute(&web);
    EXPECT_EQ(job.Status(), 2);
    // Nothing was saved by the browser for this job.
    EXPECT_TRUE(web.gespeichert.isEmpty());
}

TEST_F(ScanToDoTest, CrewPdfMitSeiteStattPdfWirdGezeigt)
{
    TTestWeb web;
    TCrewToDo job;
    job.SetFlug(Leg(EncodeDate(2024, 6, 14)).get());
    // The address that should give a PDF gives an HTML page instead.
    web.seiten.insert(job.htmltext(), "<!DOCTYPE html><html>Zeichenkombination</html>");
    job.Execute(&web);
    EXPECT_EQ(job.Status(), 2);
    ASSERT_FALSE(web.gezeigt.isEmpty());
    // The saved file is handed to the browser to show, and it is the job's own file.
    EXPECT_EQ(web.gezeigt.first(), job.GetFileName());
}

} // namespace
