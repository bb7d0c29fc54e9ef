/*
 * Tests the layover pipeline against fixture files and a loopback server. The HTML parsers read
 * the archive index and station pages into the layinfo table. The pending registry scans the
 * layover folder and uses the layover table rows to decide which files still await analysis. The
 * download jobs build portal addresses and complete in one online run. Each test builds its own
 * TLayoverUmgebung for SQL, files and dialog messages. The pending tests reach TPendingLayover
 * only through messages sent via the message manager singleton, so a check has to come before any
 * update can find a file.
 */
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "core/Pfade.h"
#include "core/Profil.h"
#include "model/Layobj.h"
#include "online/HTMLLayoverAnalyzer.h"
#include "online/LayoverJobs.h"
#include "online/LayoverToDo.h"
#include "online/OnlineLauf.h"
#include "online/OnlineWeb.h"
#include "online/DateiWeb.h"
#include "online/PendingLayover.h"
#include "tests/online/LokalerServer.h"
#include "tests/support/Golden.h"
#include "tests/support/LayoverUmgebung.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <gtest/gtest.h>

namespace {

// A browser access that downloads over the network and reads saved files
// with gumbo: the part of the online window's access the layover jobs use.
class TNetzWeb : public TDateiWeb {
public:
    // Fetches synchronously: it records the address, starts the GET and runs a local event loop
    // until the reply finishes. The isFinished check avoids waiting on a reply that is already
    // done. Any reply error, an HTTP error status included, returns false and leaves aFileName
    // untouched.
    bool Download(const QString& aUrl, const QString& aFileName) override
    {
        downloads << aUrl;
        QNetworkReply* r = netz.get(QNetworkRequest(QUrl(aUrl)));
        QEventLoop loop;
        QObject::connect(r, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!r->isFinished())
            loop.exec();
        // deleteLater only schedules the deletion, so the reply's error and body stay readable
        // below until control returns to an event loop.
        r->deleteLater();
        if (r->error() != QNetworkReply::NoError)
            return false;
        // QSaveFile writes to a temporary file and replaces aFileName only on commit, so a failed
        // write leaves an earlier download in place; a write result of -1 stops the chain before
        // commit.
        QSaveFile f(aFileName);
        return f.open(QIODevice::WriteOnly) && f.write(r->readAll()) >= 0 && f.commit();
    }
    QNetworkAccessManager netz;
    // Every requested address in call order, failed ones included; tests use it to see which jobs
    // reached the network.
    QStringList downloads;
};

// Maps a fixture name to its path in the layover golden folder; the name is read as Latin-1.
QString Golden(const char* name)
{
    return GoldenPfad(QStringLiteral("online/golden/layover/") + QString::fromLatin1(name));
}

// ---- page parsers ----

TEST(LayoverParser, ArchiveRevisionAndList)
{
    TLayoverUmgebung u;
    THtmlLayoverRevisionParser rev;
    EXPECT_TRUE(rev.Parse(Golden("archiv.html")));
    EXPECT_EQ(rev.Rev(), EncodeDate(2017, 1, 27));   // the later cell wins

    THtmlLayoverListeParser liste;
    // The revision has to be set before Parse: with it, each listed file name ends in the
    // revision's day, while the parser below without SetRev produces names with a different day.
    liste.SetRev(rev.Rev());
    EXPECT_TRUE(liste.Parse(Golden("archiv.html")));
    QStringList namen;
    for (const auto& o : liste.LayListe())
        namen << o->FileName() + QLatin1Char(' ') + o->Path();
    // Each entry is rendered as "file path", so the comparison checks both the file name and the
    // archive folder.
    EXPECT_EQ(namen, QStringList({QStringLiteral("DUS170127.html /lay/dus/"), QStringLiteral("JFK170127.html /lay/jfk/"),
                                  QStringLiteral("MUC170127.html /lay/muc/")}));

    THtmlLayoverListeParser ohneRev;
    // The result of Parse is ignored here; only the first generated file name matters.
    ohneRev.Parse(Golden("archiv.html"));
    ASSERT_FALSE(ohneRev.LayListe().empty());
    EXPECT_EQ(ohneRev.LayListe().front()->FileName(), QStringLiteral("DUS991230.html"));
}

TEST(LayoverParser, PageChaptersIntoLayinfo)
{
    TLayoverUmgebung u;
    // A row already stored for DUS is seeded so that the golden comparison also covers what
    // parsing the DUS page does to existing rows of that code.
    u.Sql(QStringLiteral("insert into layinfo (IATA, Section, SubSection, pos, info) values ('DUS', 'Alt', '', 9, 'weg')"));
    THtmlLayoverAnalyzer a;
    EXPECT_TRUE(a.Parse(Golden("DUS170127.html")));
    EXPECT_EQ(a.IATA(), QStringLiteral("DUS"));
    const QStringList rows = u.Zeilen(QStringLiteral("select IATA, Section, SubSection, pos, info from layinfo order by pos"));
    // Table rows and the analyzer's protocol are joined into one text, separated by a "--" line,
    // so one golden file covers both.
    QString text = rows.join(QLatin1Char('\n')) + QStringLiteral("\n--\n") + a.Protokoll().join(QLatin1Char('\n'));
    // Carriage returns are written as the two characters \r so that they stay visible and
    // comparable in the golden text.
    const QByteArray aus = text.replace(QLatin1Char('\r'), QStringLiteral("\\r")).toUtf8();
    ExpectGolden(QStringLiteral("online/golden/layover/DUS170127.txt"), aus + '\n');
    // Parsing a station page also leaves a protocol file named test_<code>.txt in the temp folder.
    EXPECT_TRUE(QFile::exists(Pfade().Temp + QStringLiteral("test_DUS.txt")));

    THtmlLayoverAnalyzer ohne;
    // The index page is not a station page; Parse returns false for it.
    EXPECT_FALSE(ohne.Parse(Golden("archiv.html")));

    // a code that is no plain code names no protocol file
    const QString seite = u.Datei(QStringLiteral("X.html"), "<h4 class=\"l1item\">../</h4><h4 class=\"listlvl2title\">K</h4>"
                                                             "<p class=\"para\">t</p>");
    // The folder listing is taken before parsing. Comparing it afterwards shows that the code
    // "../" created no file, and the temp check below shows that only the DUS protocol exists.
    const QStringList vorher = QDir(u.folder.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    THtmlLayoverAnalyzer boese;
    EXPECT_TRUE(boese.Parse(seite));
    EXPECT_EQ(QDir(u.folder.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), vorher);
    EXPECT_EQ(QDir(Pfade().Temp).entryList({QStringLiteral("test_*")}), QStringList({QStringLiteral("test_DUS.txt")}));
}

// ---- pending files ----

class PendingLayoverTest : public ::testing::Test {
protected:
    // Check, Reset and Update are sent as TLayoverMessage broadcasts with a null sender; the
    // fixture's pending object reacts to them as the tests show.
    void Check() { TMyMessageManager::Instance().Send<TLayoverMessage>(nullptr, TLayoverState::ly_Check, QString()); }
    void Reset() { TMyMessageManager::Instance().Send<TLayoverMessage>(nullptr, TLayoverState::ly_Reset, QString()); }
    void Update(const QString& c) { TMyMessageManager::Instance().Send<TLayoverMessage>(nullptr, TLayoverState::ly_update, c); }
    QStringList Layover()
    {
        // Rows come back as pipe-joined columns ordered by code, which the expectations compare as
        // whole strings.
        return u.Zeilen(QStringLiteral("select IATA, Datname, Datum, Vorhanden, Pending from layover order by IATA"));
    }
    QStringList Wartend()
    {
        QStringList r;
        // The waiting file names are sorted so that the comparison does not depend on the
        // registry's order.
        for (int i = 0; i < pending.Count(); ++i)
            r << pending.Item(i)->FileName();
        r.sort();
        return r;
    }
    // Fixed 09:00 UTC timestamps keep the day that is stored as Datum independent of the local
    // time zone.
    static QDateTime Tag(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(9, 0), Qt::UTC); }

    // Declared before pending, so the environment is built before it and destroyed after it.
    TLayoverUmgebung u;
    TPendingLayover pending;
};

TEST_F(PendingLayoverTest, ScanRegistersJsonFilesOnce)
{
    u.Datei(QStringLiteral("DUS.json"), "{}", Tag(2024, 6, 1));
    u.Datei(QStringLiteral("LayAll.json"), "{}", Tag(2024, 6, 2));
    u.Datei(QStringLiteral("JFK170127.html"), "<html/>");
    QDir(Pfade().Layover).mkdir(QStringLiteral("ordner.json"));
    QFile::link(Pfade().Layover + QStringLiteral("DUS.json"), Pfade().Layover + QStringLiteral("link.json"));
    // The HTML file, the folder named like a .json file and the symlink are all ignored. Only the
    // two regular .json files are registered, and LayAll.json is filed under the code LAY.
    Check();
    EXPECT_TRUE(pending.ScanDone());
    // A new file gets Vorhanden=1 and Pending=1, and its Datum is the day of the file's
    // modification time.
    EXPECT_EQ(Layover(), QStringList({QStringLiteral("DUS|DUS.json|2024-06-01|1|1"),
                                      QStringLiteral("LAY|LayAll.json|2024-06-02|1|1")}));
    EXPECT_EQ(Wartend(), QStringList({QStringLiteral("DUS.json"), QStringLiteral("LayAll.json")}));

    // a second check without a reset does nothing
    u.Datei(QStringLiteral("MUC.json"), "{}", Tag(2024, 6, 3));
    // MUC.json exists now, but the scan has already run; only Reset re-arms it, so the next Check
    // finds the third file.
    Check();
    EXPECT_EQ(Layover().size(), 2);
    Reset();
    Check();
    EXPECT_EQ(Layover().size(), 3);
}

TEST_F(PendingLayoverTest, RowsDecideWhatWaits)
{
    u.Sql(QStringLiteral("insert into layover (IATA, Datname, Datum, Vorhanden, Pending) values "
                         "('DUS', 'DUS.json', '2024-06-01', 0, 0),"      // same name and day, analysed
                         "('FRA', 'FRA.json', '2024-06-10', 1, 0),"      // the file is older
                         "('MUC', 'MUC170101.html', '2017-01-01', 1, 0),"   // taken over by the new name
                         "('ZRH', 'ZRH.json', '2024-01-01', 1, 0)"));    // its file has gone
    u.Datei(QStringLiteral("DUS.json"), "{}", Tag(2024, 6, 1));
    u.Datei(QStringLiteral("FRA.json"), "{}", Tag(2024, 6, 5));
    u.Datei(QStringLiteral("MUC.json"), "{}", Tag(2024, 6, 5));
    // Traced outcomes: DUS has the same name and day and turns present without waiting. FRA's file
    // is older than its row, so the file is deleted and the row marked absent. MUC's newer name
    // replaces the html name and date and waits. ZRH has no file, so Vorhanden drops to 0.
    Check();
    EXPECT_EQ(Layover(), QStringList({QStringLiteral("DUS|DUS.json|2024-06-01|1|0"),
                                      QStringLiteral("FRA|FRA.json|2024-06-10|0|0"),
                                      QStringLiteral("MUC|MUC.json|2024-06-05|1|1"),
                                      QStringLiteral("ZRH|ZRH.json|2024-01-01|0|0")}));
    EXPECT_FALSE(QFile::exists(Pfade().Layover + QStringLiteral("FRA.json")));
    EXPECT_EQ(Wartend(), QStringList({QStringLiteral("MUC.json")}));
}

TEST_F(PendingLayoverTest, AReadOfTheStationAnalysesItsFileOnce)
{
    u.Datei(QStringLiteral("DUS.json"),
            R"({"response":[{"category":"accommodation_LH","sections":[{"title":"Maritim"}]}]})", Tag(2024, 6, 1));
    Check();
    EXPECT_TRUE(pending.isPending(QStringLiteral("DUS")));
    // Codes are compared exactly, so the lower-case update matches nothing and DUS keeps waiting.
    Update(QStringLiteral("dus"));   // codes compare exactly
    EXPECT_TRUE(pending.isPending(QStringLiteral("DUS")));
    // Asking the repository for the hotel analyses the waiting file on demand. The hotel comes
    // from the accommodation section title, and afterwards DUS no longer waits and its row has
    // Pending 0.
    EXPECT_EQ(RepositoryLayover()->GetHotel(QStringLiteral("DUS")), QStringLiteral("Maritim"));
    EXPECT_FALSE(pending.isPending(QStringLiteral("DUS")));
    EXPECT_EQ(Layover(), QStringList({QStringLiteral("DUS|DUS.json|2024-06-01|1|0")}));
    // With layinfo emptied, a further update adds nothing back, which shows the file is analysed
    // once and not on each update.
    u.Sql(QStringLiteral("delete from layinfo"));
    Update(QStringLiteral("DUS"));
    EXPECT_TRUE(u.Zeilen(QStringLiteral("select * from layinfo")).isEmpty());
}

TEST_F(PendingLayoverTest, ATruncatedDocumentIsReportedAndChangesNothing)
{
    u.Sql(QStringLiteral("insert into layinfo (IATA, Section, SubSection, pos, info) values ('DUS', 'Ankunft', '', 0, 'alt')"));
    u.Datei(QStringLiteral("DUS.json"), R"({"response":[{"category":"arrival_LH","sections":[{"tit)", Tag(2024, 6, 1));
    Check();
    // The cut JSON yields exactly one dialog message saying it is incomplete. The old layinfo row
    // survives, and the file stays pending.
    Update(QStringLiteral("DUS"));
    ASSERT_EQ(u.folder.Dialogs().Meldungen().size(), 1);
    EXPECT_TRUE(u.folder.Dialogs().Meldungen().at(0).contains(QStringLiteral("unvollständig")));
    EXPECT_EQ(u.Zeilen(QStringLiteral("select info from layinfo")), QStringList({QStringLiteral("alt")}));
    EXPECT_EQ(Layover(), QStringList({QStringLiteral("DUS|DUS.json|2024-06-01|1|1")}));
}

TEST_F(PendingLayoverTest, AnArchivePageOf2020IsDatedByItsName)
{
    // written five days after the day its name gives
    u.Datei(QStringLiteral("DUS200315.html"),
            "<html><body><h4 class=\"l1item\">DUS Duesseldorf</h4><h4 class=\"listlvl2title\">\xc3\x9c" "bernachtung</h4>"
            "<p class=\"para\">Maritim</p></body></html>",
            Tag(2020, 3, 20));
    // The page is registered directly; the scan itself registers only .json files, as the first
    // test shows.
    pending.Add(std::make_unique<TLayobj>(QStringLiteral("DUS200315.html")));
    Update(QStringLiteral("DUS"));
    EXPECT_FALSE(pending.isPending(QStringLiteral("DUS")));
    // Datum comes from the six digits in the file name, not from the file's modification time five
    // days later.
    EXPECT_EQ(Layover(), QStringList({QStringLiteral("DUS|DUS200315.html|2020-03-15|1|0")}));
    EXPECT_EQ(RepositoryLayover()->GetHotel(QStringLiteral("DUS")), QStringLiteral("Maritim"));
}

// ---- jobs ----

TEST(LayoverJobs, AddressesAndFiles)
{
    TLayoverUmgebung u;
    // A fixed base and an empty suffix make the job addresses below predictable.
    OnlineWeb::SetPortalBaseURL(QStringLiteral("https://portal.example"));
    OnlineWeb::SetPortalURLSuffix(QString());
    TToDoListe liste;
    // The argument is "code<TAB>destination id". The id is percent-encoded into the query
    // (id%201%2F%26x) and kept unchanged in rest.
    EXPECT_TRUE(AddAPILayover(liste, QStringLiteral("DUS\tid 1/&x"), {}));
    EXPECT_TRUE(AddLayover(liste, QStringLiteral("/lay/dus/\tDUS170127.html"), {}));
    // Adds the single job for the whole archive: it is shown as "Alle" and saved as Alle.zip,
    // whatever path is given.
    EXPECT_TRUE(AddHtmlLayover(liste, QStringLiteral("/lay/"), {}));
    // Jobs are identified by code, so a second DUS job with another id is refused.
    EXPECT_FALSE(AddAPILayover(liste, QStringLiteral("DUS\tanders"), {}));   // same job
    // Refused inputs: a code with path characters, a lower-case code, an empty code and an empty
    // line.
    for (const char* boese : {"../x\t1", "dus\t1", "\t1", ""})
        EXPECT_FALSE(AddAPILayover(liste, QString::fromLatin1(boese), {})) << boese;
    EXPECT_FALSE(AddLayover(liste, QString(), {}));
    // A page name containing ../ is accepted, but only its base name boese.html becomes the file,
    // so the download still lands in the layover folder, as the loop below checks.
    EXPECT_TRUE(AddLayover(liste, QStringLiteral("/p/\t../../boese.html"), {}));
    ASSERT_EQ(liste.Count(), 4);
    QStringList aus;
    for (int i = 0; i < liste.Count(); ++i) {
        const TToDoItem* j = liste.Item(i);
        // Removing the layover folder prefix from GetFileName leaves the bare file name.
        aus << QStringLiteral("%1 %2 %3 %4").arg(j->Anzeige(), j->htmltext(), j->GetFileName().mid(Pfade().Layover.size()), j->rest);
    }
    EXPECT_EQ(aus, QStringList({
        QStringLiteral("Alle https://portal.example/cportal-library/limasdoc/1280/0/1/1_alle_als_pdf.zip Alle.zip Alle.zip"),
        QStringLiteral("DUS https://portal.example/LayoverApp/api/document/getDocuments?destinationId=id%201%2F%26x DUS.json id 1/&x"),
        QStringLiteral("DUS170127.html https://portal.example/cportal-library/limasdoc/1280/0/1//lay/dus/node.htm DUS170127.html /lay/dus/\tDUS170127.html"),
        QStringLiteral("boese.html https://portal.example/cportal-library/limasdoc/1280/0/1//p/node.htm boese.html /p/\t../../boese.html"),
    }));
    for (int i = 0; i < liste.Count(); ++i)
        EXPECT_EQ(QFileInfo(liste.Item(i)->GetFileName()).absolutePath() + QLatin1Char('/'), Pfade().Layover);

    // The index check job is added once; a second add is refused.
    EXPECT_TRUE(AddLayoverCheck(liste, {}));
    EXPECT_FALSE(AddLayoverCheck(liste, {}));
    const TToDoItem* check = liste.Find(QStringLiteral("172|LayoverCheck APIUpdate"));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->htmltext(), QStringLiteral("https://portal.example/LayoverApp/api/destination/getDestinations"));
    EXPECT_EQ(check->GetFileName(), Pfade().Layover + QStringLiteral("LayAll.json"));
    // Removing the check leaves exactly the four jobs added earlier.
    EXPECT_TRUE(RemoveLayoverCheck(liste));
    EXPECT_EQ(liste.Count(), 4);
}

TEST(LayoverJobs, CargoCrewsHaveNoIndexAddress)
{
    TLayoverUmgebung u;
    // The profile's company is switched for this test and set back at its end, because the profile
    // status is shared beyond this test.
    ProfilStatus().AktFirma = QStringLiteral("RARO");
    TAPILayoverCheck check;
    // With no index address the check job has an empty address. Execute fails with status 2 and a
    // message before any download is attempted.
    EXPECT_TRUE(check.htmltext().isEmpty());
    TNetzWeb web;
    EXPECT_FALSE(check.Execute(&web));
    EXPECT_EQ(check.Status(), 2);
    EXPECT_FALSE(check.Fehler().isEmpty());
    EXPECT_TRUE(web.downloads.isEmpty());
    TLayoverToDo seite;
    seite.SetLayover(QStringLiteral("/lay/\tDUS170127.html"));
    // The page job for this company points into a different archive tree; on failure the address
    // itself is printed.
    EXPECT_TRUE(seite.htmltext().contains(QStringLiteral("/archiv/pub/VA_Riviv/OPERATIONAL/Area & Destinations/2_Layover aktuell//lay/node.htm")))
        << qPrintable(seite.htmltext());
    ProfilStatus().AktFirma = QStringLiteral("LH");
}

TEST(LayoverJobs, AnIndexOfThreeDestinationsRunsThreeDownloadsInTheSameRun)
{
    TLayoverUmgebung u;
    TLokalerServer server;
    // The index lists four destinations: one with the code "../x", which must produce no job, and
    // one whose id contains a space. Every other request gets an empty list that echoes two
    // characters of the requested id.
    server.antwort = [](const QByteArray& anfrage) -> QByteArray {
        if (anfrage.contains("getDestinations"))
            return TLokalerServer::Json(R"({"response":[{"code":"DUS","_id":"a1"},{"code":"JFK","_id":"b 2"},)"
                                        R"({"code":"../x","_id":"c3"},{"code":"MUC","_id":"d4"}]})");
        const int i = anfrage.indexOf("destinationId=");
        // 14 is the length of "destinationId=", so mid starts right after it.
        return TLokalerServer::Json("{\"response\":[],\"servertime\":\"" + anfrage.mid(i + 14, 2) + "\"}");
    };
    OnlineWeb::SetPortalBaseURL(server.Url());
    OnlineWeb::SetPortalURLSuffix(QString());
    TToDoListe liste;
    TToDoNotifyEvent notify;
    // notify captures itself by reference, so LayoverNotify can hand the same callback to the
    // station jobs it adds to the running list from the index.
    notify = [&](TToDoItem* job, TToDoNotification action) { LayoverNotify(liste, job, action, notify); };
    ASSERT_TRUE(AddLayoverCheck(liste, notify));
    TNetzWeb web;
    TOnlineLauf lauf(liste);
    // A single Run completes the check and the three station jobs it spawned.
    EXPECT_TRUE(lauf.Run(&web));
    QStringList jobs;
    for (int i = 0; i < liste.Count(); ++i)
        jobs << liste.Item(i)->Anzeige() + QLatin1Char(' ') + QString::number(liste.Item(i)->Status());
    // "../x" produced no job, and the check job is shown as Update; every job ends with status 1.
    EXPECT_EQ(jobs, QStringList({QStringLiteral("DUS 1"), QStringLiteral("JFK 1"), QStringLiteral("MUC 1"),
                                 QStringLiteral("Update 1")}));
    EXPECT_EQ(lauf.Zusammenfassung(), QStringLiteral("erledigt: 4/4<br>Fehler: 0"));
    for (const char* f : {"DUS.json", "JFK.json", "MUC.json", "LayAll.json"})
        EXPECT_TRUE(QFile::exists(Pfade().Layover + QString::fromLatin1(f))) << f;
    // Exactly four files exist: nothing was written for the refused code, and no x.json appears in
    // the environment's folder either.
    EXPECT_EQ(QDir(Pfade().Layover).entryList(QDir::Files).size(), 4);
    EXPECT_FALSE(QFile::exists(u.folder.Path() + QStringLiteral("x.json")));
    // The id "b 2" goes out percent-encoded as b%202.
    EXPECT_TRUE(web.downloads.join(QLatin1Char(' ')).contains(QStringLiteral("destinationId=b%202")));
}

TEST(LayoverJobs, AFailedDownloadFailsOnlyItsJob)
{
    TLayoverUmgebung u;
    TLokalerServer server;
    // Any request containing a1 is answered with a 500 and an empty body.
    server.antwort = [](const QByteArray& anfrage) -> QByteArray {
        if (anfrage.contains("a1"))
            return "HTTP/1.1 500 Fehler\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        return TLokalerServer::Json("{}");
    };
    OnlineWeb::SetPortalBaseURL(server.Url());
    TToDoListe liste;
    // The return values are ignored; both jobs are expected to be added.
    AddAPILayover(liste, QStringLiteral("DUS\ta1"), {});
    AddAPILayover(liste, QStringLiteral("JFK\tb2"), {});
    TNetzWeb web;
    TOnlineLauf lauf(liste);
    lauf.Run(&web);
    // Only the DUS job fails, with status 2 and a message. JFK still completes with status 1, so
    // one failure does not stop the other jobs of the run.
    EXPECT_EQ(liste.Item(0)->Status(), 2);
    EXPECT_FALSE(liste.Item(0)->Fehler().isEmpty());
    EXPECT_EQ(liste.Item(1)->Status(), 1);
}

}   // namespace
