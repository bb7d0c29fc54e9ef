// Crew REST API jobs against a server on 127.0.0.1: addresses and file names,
// the token that goes to the API host alone, and the failed answer that fails
// its own job.
#include "online/OpenAPIToDo.h"

#include "core/EinsatzTyp.h"
#include "core/Pfade.h"
#include "online/OAuth2AuthenticatorLH.h"
#include "model/UmlObj.h"
#include "tests/model/UmlaufFixture.h"
#include "tests/online/LoginFenster.h"
#include "tests/online/LokalerServer.h"
#include "tests/support/Golden.h"
#include "tests/support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <gtest/gtest.h>

namespace {

// Builds an LH400 FRA–JFK logbook item at the given UTC start. The crew link is set only when one
// is passed, so a leg built without one has none, and CrewlisteNurMitCrewlinkUndNichtImSimulator
// expects such a leg to be rejected.
std::unique_ptr<TFlugbuchitem> Leg(TDateTime utcStart, const QString& crewlink = QString(), int typ = etEinsatz)
{
    auto f = std::make_unique<TFlugbuchitem>();
    f->SetFlugNr(QStringLiteral("LH400"));
    f->Von = QStringLiteral("FRA");
    f->Nach = QStringLiteral("JFK");
    f->Typ = typ;
    f->Plan()->SetUTCStart(utcStart);
    if (!crewlink.isEmpty())
        f->SetCrewlink(crewlink);
    return f;
}

// Wires one API access to the local server's crew-services path, with token "tok" and a 5000 ms
// timeout. The bdfl, Crew and LLEG output folders are placed inside a temporary program folder, so
// saved answers can be read back from there.
class OpenAPITest : public ::testing::Test {
protected:
    OpenAPITest()
    {
        auth.ApiBase = server.Url(QStringLiteral("/v1/flight_operations/crew_services"));
        auth.SetAccessToken(QStringLiteral("tok"));
        zugang.Netz = &netz;
        zugang.Auth = &auth;
        zugang.Base = auth.ApiBase;
        zugang.TimeoutMs = 5000;
        Pfade().Bdfl = folder.Path() + QStringLiteral("bdfl/");
        Pfade().Crew = folder.Path() + QStringLiteral("Crew/");
        Pfade().LLEG = folder.Path() + QStringLiteral("LLEG/");
    }
    TTempProgramFolder folder{false};
    TLokalerServer server;
    QNetworkAccessManager netz;
    TOAuth2AuthenticatorLH auth;
    TApiZugang zugang;
};

TEST_F(OpenAPITest, DutyplanEinesMonats)
{
    // The date 17 Jan 2021 selects the whole month. The query runs from 2021-01-01 to 2021-01-31
    // with a Z suffix, and the file is dutyplan2101.json (year, month) in the bdfl folder. The UID
    // joins type 51, "DutyplanOpenAPI" and the display text.
    TOADutyplanToDo job(&zugang, EncodeDate(2021, 1, 17));
    EXPECT_EQ(job.Typ(), 51);
    EXPECT_EQ(job.Anzeige(), QStringLiteral("Januar 2021"));
    EXPECT_EQ(job.UID(), QStringLiteral("51|DutyplanOpenAPIJanuar 2021"));
    EXPECT_EQ(job.GetFileName(), QDir(Pfade().Bdfl).filePath(QStringLiteral("dutyplan2101.json")));
    EXPECT_EQ(job.Adresse(), zugang.Base + QStringLiteral("/COMMON_DUTY_EVENTS?fromDate=2021-01-01Z&toDate=2021-01-31Z"));
}

TEST_F(OpenAPITest, LlegFragtNachDemLokalenDatum)
{
    TAPILLEG job(&zugang);
    // 23.5/24 adds 23:30 to 31 Mar 2021 UTC. The file name keeps the UTC date 210331, but the
    // query asks for 2021-04-01, because in Frankfurt summer time (UTC+2) the departure is at
    // 01:30 on 1 April.
    job.SetFlug(Leg(EncodeDate(2021, 3, 31) + 23.5 / 24).get());
    EXPECT_EQ(job.Typ(), 53);
    EXPECT_EQ(QFileInfo(job.GetFileName()).fileName(), QStringLiteral("LLEG210331_LH400_FRA.json"));
    EXPECT_EQ(job.Adresse(), zugang.Base + QStringLiteral("/COMMON_LANDING_REPORT?flightDesignator=LH400"
                                                         "&flightDate=2021-04-01Z&departureAirport=FRA"));
}

TEST_F(OpenAPITest, CrewlisteNurMitCrewlinkUndNichtImSimulator)
{
    // Fixes "now" to 15 March so the leg on the 14th is judged against a known day. Only EXPECT
    // checks follow, so Reset is always reached.
    Clock::SetFixed(EncodeDate(2021, 3, 15));
    // Three cases: no crew link is rejected, a crew link on a simulator duty is rejected, and a
    // crew link on a normal duty is accepted.
    EXPECT_FALSE(TAPICrewlist::CheckOk(Leg(EncodeDate(2021, 3, 14)).get()));
    EXPECT_FALSE(TAPICrewlist::CheckOk(Leg(EncodeDate(2021, 3, 14), QStringLiteral("crew/1"), etSimulator).get()));
    EXPECT_TRUE(TAPICrewlist::CheckOk(Leg(EncodeDate(2021, 3, 14), QStringLiteral("crew/1")).get()));
    Clock::Reset();
}

TEST_F(OpenAPITest, AntwortWirdGespeichertUndDasTokenGehtMit)
{
    // The answer is valid JSON with an empty crew array. The HTTP request succeeds, but the job
    // ends with status 2.
    server.antwort = [](const QByteArray&) { return TLokalerServer::Json(R"({"crew":[]})"); };
    TAPICrewlist job(&zugang);
    // The crew link is a full URL on the API server itself, so the bearer token may be sent with
    // it.
    job.SetFlug(Leg(EncodeDate(2020, 1, 5), server.Url(QStringLiteral("/v1/flight_operations/crew_services/crew/7"))).get());
    // A list that brings no crew fails its job; the answer is kept all the same.
    EXPECT_FALSE(job.Execute(nullptr));
    EXPECT_EQ(job.Status(), 2);
    ASSERT_EQ(server.anfragen.size(), 1);
    EXPECT_TRUE(server.anfragen[0].startsWith("GET /v1/flight_operations/crew_services/crew/7 "));
    EXPECT_TRUE(server.anfragen[0].contains("Authorization: Bearer tok"));
    QFile f(job.GetFileName());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The saved file holds the answer body followed by CRLF.
    EXPECT_EQ(f.readAll(), QByteArray("{\"crew\":[]}\r\n"));
}

// The duty plan gives crew links as the server writes them, mostly from the
// root of the API ("/crew/lh400"); each form reaches the same resource below
// the API address, and the server sees exactly that path.
TEST_F(OpenAPITest, CrewlinkWirdUnterDerApiAdresseAufgeloest)
{
    server.antwort = [](const QByteArray&) { return TLokalerServer::Json(R"({"crew":[]})"); };
    const QString api = QStringLiteral("/v1/flight_operations/crew_services");
    struct Fall {
        QString link;
        QString pfad;
    };
    // Link forms: root-relative, relative, already carrying the API path, full URL,
    // scheme-relative with host and port, and a query string that must survive. Each should reach
    // the same resource below the API address.
    const Fall faelle[] = {
        {QStringLiteral("/crew/lh400"), api + QStringLiteral("/crew/lh400")},
        {QStringLiteral("crew/lh400"), api + QStringLiteral("/crew/lh400")},
        {api + QStringLiteral("/crew/lh400"), api + QStringLiteral("/crew/lh400")},
        {server.Url(api + QStringLiteral("/crew/7")), api + QStringLiteral("/crew/7")},
        {QStringLiteral("//127.0.0.1:%1%2/crew/8").arg(server.Port()).arg(api), api + QStringLiteral("/crew/8")},
        {QStringLiteral("/crew/lh400?date=2024-07-02"), api + QStringLiteral("/crew/lh400?date=2024-07-02")},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.link.toStdString());
        // Cleared per case, so the count of one belongs to this job's request alone.
        server.anfragen.clear();
        TAPICrewlist job(&zugang);
        job.SetFlug(Leg(EncodeDate(2020, 1, 5), f.link).get());
        EXPECT_EQ(job.Adresse().toStdString(), server.Url(f.pfad).toStdString());
        // The result is ignored: an empty crew list fails the job anyway, and only the request
        // line is checked here.
        job.Execute(nullptr);
        ASSERT_EQ(server.anfragen.size(), 1);
        // Only the request line, up to the first CRLF, is compared.
        EXPECT_EQ(server.anfragen[0].left(server.anfragen[0].indexOf("\r\n")).toStdString(),
                  "GET " + f.pfad.toStdString() + " HTTP/1.1");
    }
}

// A flight number and a station from a roster are only names: the answer
// is saved in the crew or leg-log folder under a plain name and kept.
TEST_F(OpenAPITest, NamenVonAussenBleibenImOrdnerUndDieAntwortWirdGespeichert)
{
    server.antwort = [](const QByteArray&) { return TLokalerServer::Json(R"({"crew":[]})"); };
    auto leg = Leg(EncodeDate(2020, 1, 5), server.Url(QStringLiteral("/v1/flight_operations/crew_services/crew/7")));
    // The flight number and the station carry slashes and dot segments. The expected name
    // Crew200105_LH4_x.json shows them cut to LH4 and x. The folder listing must hold exactly that
    // one entry.
    leg->SetFlugNr(QStringLiteral("LH4/../"));
    leg->Von = QStringLiteral("../x");
    TAPICrewlist crew(&zugang);
    crew.SetFlug(leg.get());
    EXPECT_FALSE(crew.Execute(nullptr));   // no crew in it: failed, but kept
    EXPECT_EQ(QDir(Pfade().Crew).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"Crew200105_LH4_x.json"});
    QFile f(QDir(Pfade().Crew).filePath(QStringLiteral("Crew200105_LH4_x.json")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("{\"crew\":[]}\r\n"));

    TAPILLEG lleg(&zugang);
    lleg.SetFlug(leg.get());
    EXPECT_EQ(QFileInfo(lleg.GetFileName()).fileName(), QStringLiteral("LLEG200105_LH4_x.json"));
    // The leg-log name is built the same way, and its directory is the LLEG folder itself.
    EXPECT_EQ(QFileInfo(lleg.GetFileName()).absolutePath(), QDir(Pfade().LLEG).absolutePath());
}

TEST_F(OpenAPITest, FehlerantwortOhneJsonScheitertNurDieserJob)
{
    // A 502 answer with a plain-text body is expected to end the job with status 2, progress 100
    // and an error naming 502. The body is still saved to the file.
    server.antwort = [](const QByteArray&) { return TLokalerServer::Json("Gateway kaputt", "502 Bad Gateway"); };
    TAPICrewlist job(&zugang);
    job.SetFlug(Leg(EncodeDate(2020, 1, 5), QStringLiteral("crew/7")).get());
    EXPECT_FALSE(job.Execute(nullptr));
    EXPECT_EQ(job.Status(), 2);
    EXPECT_EQ(job.Progress(), 100);
    EXPECT_TRUE(job.Fehler().contains(QStringLiteral("502")));
    QFile f(job.GetFileName());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("Gateway kaputt"));
}

TEST_F(OpenAPITest, CrewlinkAufFremdenHostOderOhneTokenBleibtUngesendet)
{
    // A second local server on its own port stands for a host other than the API host.
    TLokalerServer fremd;
    TAPICrewlist job(&zugang);
    job.SetFlug(Leg(EncodeDate(2020, 1, 5), fremd.Url(QStringLiteral("/crew/7"))).get());
    EXPECT_FALSE(job.Execute(nullptr));
    EXPECT_EQ(job.Status(), 2);
    // No request reaches it, so the token never leaves for that host.
    EXPECT_TRUE(fremd.anfragen.isEmpty());

    // Without a token the sign-in window comes; closed without signing in,
    // the request stays unsent.
    TSkriptLoginFenster fenster;
    auth.SetAccessToken(QString());
    auth.CallbackPort = 0;
    TAPICrewlist ohne(&zugang);
    ohne.SetFlug(Leg(EncodeDate(2020, 1, 5), QStringLiteral("crew/7")).get());
    EXPECT_FALSE(ohne.Execute(nullptr));
    EXPECT_EQ(ohne.Status(), 2);
    // The sign-in window was opened once.
    EXPECT_EQ(fenster.adressen.size(), 1);
    // The API server saw no request at all, neither from this job nor from the one above.
    EXPECT_TRUE(server.anfragen.isEmpty());
}

// ---- the answers imported into a personal database

class OpenAPIImportTest : public umlauftest::UmlaufTest {
protected:
    // The base SetUp runs first and provides the database and the temporary folder. The API access
    // is then wired as in OpenAPITest.
    void SetUp() override
    {
        UmlaufTest::SetUp();
        auth.ApiBase = server.Url(QStringLiteral("/v1/flight_operations/crew_services"));
        auth.SetAccessToken(QStringLiteral("tok"));
        zugang.Netz = &netz;
        zugang.Auth = &auth;
        zugang.Base = auth.ApiBase;
        zugang.TimeoutMs = 5000;
        Pfade().Bdfl = folder.Path() + QStringLiteral("bdfl/");
        Pfade().Crew = folder.Path() + QStringLiteral("Crew/");
        Pfade().LLEG = folder.Path() + QStringLiteral("LLEG/");
    }
    // Reads flugcrew joined with crew by PkNr, in position order. Each row reads as
    // Position|FlugNr|Start|Datum|PkNr|Fkt|Von|Nach|Vorname|Name, and a member with no crew entry
    // gets empty names.
    QStringList Flugcrew()
    {
        return Rows(QStringLiteral("select f.Position, f.FlugNr, f.Start, f.Datum, f.PkNr, f.Fkt, f.Von, f.Nach, c.Vorname, c.Name "
                                   "from flugcrew f left join crew c on c.PkNr = f.PkNr order by f.Position"));
    }
    TLokalerServer server;
    QNetworkAccessManager netz;
    TOAuth2AuthenticatorLH auth;
    TApiZugang zugang;
};

// Three members: Meyer with no pkNumber (course 7, FO, on duty, arriving from LH 399), Gast as a
// deadhead, and Bauer (222, CP, on duty, going on to LH 401). The expected rows store Meyer as
// MEAN0007, that is ME, AN and course 7 padded to four digits. Names are upper-cased, exFlight
// goes to Von and toFlight to Nach, and the deadhead is left out.
QByteArray CrewJson(const char* datum)
{
    return QByteArray(R"({"flightDesignator":"LH 400","flightDate":")") + datum
           + R"(","departureAirport":"FRA","arrivalAirport":"JFK","crewMembers":[
        {"pkNumber":"","lastName":"Meyer","firstName":"Anna","courseNumber":7,"crewPosition":"FO",
         "dutyCode":"OD","exFlight":{"flightDesignator":"LH 399"}},
        {"pkNumber":"111","lastName":"Gast","firstName":"Max","courseNumber":1,"crewPosition":"CP","dutyCode":"DH"},
        {"pkNumber":"222","lastName":"Bauer","firstName":"Eva","courseNumber":2,"crewPosition":"CP",
         "dutyCode":"OD","toFlight":{"flightDesignator":"LH 401"}}]})";
}

// The crew list of the API lands in crew and flugcrew; a list that stores
// no crew fails its job with the reason, so that "ok" means crew arrived.
TEST_F(OpenAPIImportTest, CrewlisteLandetInDerCrewSonstScheitertDerJob)
{
    // The flight must already be in the logbook, or the import fails with "nicht im Flugbuch".
    Speichere(umlauftest::Flight("FRA", "JFK", umlauftest::DT(2024, 7, 2, 10, 0), 480, "LH400"));
    struct Fall {
        const char* name;
        QByteArray antwort;
        bool ok;
        QStringList flugcrew;
        const char* fehler;
    };
    // Cases: a matching date stores the three rows. A date the logbook lacks, or a truncated body,
    // fails with its own reason and stores nothing.
    const Fall faelle[] = {
        {"the flight is in the logbook", CrewJson("2024-07-02"), true,
         {"0|LH400|FRA|2024-07-02||||||", "1|LH400|FRA|2024-07-02|MEAN0007|FO|LH 399||ANNA|MEYER",
          "2|LH400|FRA|2024-07-02|222|CP||LH 401|EVA|BAUER"},
         ""},
        {"a flight the logbook does not hold", CrewJson("2024-07-09"), false, {}, "nicht im Flugbuch"},
        {"no crew list", R"({"flightDate":)", false, {}, "ist keine Crewliste"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Emptied per case, so the rows compared come from this case alone.
        Exec(QStringLiteral("delete from flugcrew"));
        server.antwort = [&f](const QByteArray&) { return TLokalerServer::Json(f.antwort); };
        auto leg = std::unique_ptr<TFlugbuchitem>(umlauftest::Flight("FRA", "JFK", umlauftest::DT(2024, 7, 2, 10, 0), 480, "LH400"));
        leg->SetCrewlink(QStringLiteral("crew/lh400"));
        TAPICrewlist job(&zugang);
        job.SetFlug(leg.get());
        EXPECT_EQ(job.Execute(nullptr), f.ok);
        EXPECT_EQ(job.Status(), f.ok ? 1 : 2);
        EXPECT_EQ(job.Progress(), 100);
        // For the successful case the expected text is empty, and contains("") holds for any
        // message.
        EXPECT_TRUE(job.Fehler().contains(QString::fromUtf8(f.fehler))) << qPrintable(job.Fehler());
        EXPECT_EQ(Flugcrew(), f.flugcrew);
        ASSERT_FALSE(server.anfragen.isEmpty());
        EXPECT_TRUE(server.anfragen.last().startsWith("GET /v1/flight_operations/crew_services/crew/lh400 "));
    }
    // Failures are reported only through each job's Fehler; no dialog message may appear.
    EXPECT_TRUE(folder.Dialogs().Meldungen().isEmpty()) << qPrintable(folder.Dialogs().Meldungen().join('\n'));
}

// A list that names nobody on duty (none yet, or deadheads only) keeps the
// crew stored before: the job fails and says why.
TEST_F(OpenAPIImportTest, EineLeereCrewlisteLaesstDieGespeicherteCrewStehen)
{
    Speichere(umlauftest::Flight("FRA", "JFK", umlauftest::DT(2024, 7, 2, 10, 0), 480, "LH400"));
    const QByteArray kopf = R"({"flightDesignator":"LH 400","flightDate":"2024-07-02","departureAirport":"FRA",)"
                            R"("arrivalAirport":"JFK","crewMembers":)";
    const QStringList gespeichert{"0|LH400|FRA|2024-07-02||||||", "1|LH400|FRA|2024-07-02|MEAN0007|FO|LH 399||ANNA|MEYER",
                                  "2|LH400|FRA|2024-07-02|222|CP||LH 401|EVA|BAUER"};
    struct Schritt {
        const char* name;
        QByteArray antwort;
        bool ok;
        const char* fehler;
    };
    // The first step stores the full list. Each later step (empty array, deadheads only, null)
    // must fail with the same reason. After every step the rows must still equal the list stored
    // first.
    const Schritt schritte[] = {
        {"full list", CrewJson("2024-07-02"), true, ""},
        {"empty list", kopf + "[]}", false, "Keine Crew in der Liste "},
        {"deadheads only",
         kopf + R"([{"pkNumber":"111","lastName":"Gast","firstName":"Max","courseNumber":1,"crewPosition":"CP",)"
                R"("dutyCode":"DH"}]})",
         false, "Keine Crew in der Liste "},
        {"no member list at all", kopf + "null}", false, "Keine Crew in der Liste "},
    };
    for (const Schritt& s : schritte) {
        SCOPED_TRACE(s.name);
        server.antwort = [&s](const QByteArray&) { return TLokalerServer::Json(s.antwort); };
        auto leg = std::unique_ptr<TFlugbuchitem>(umlauftest::Flight("FRA", "JFK", umlauftest::DT(2024, 7, 2, 10, 0), 480, "LH400"));
        leg->SetCrewlink(QStringLiteral("/crew/lh400"));
        TAPICrewlist job(&zugang);
        job.SetFlug(leg.get());
        EXPECT_EQ(job.Execute(nullptr), s.ok);
        EXPECT_EQ(job.Status(), s.ok ? 1 : 2);
        if (s.ok)
            EXPECT_TRUE(job.Fehler().isEmpty()) << qPrintable(job.Fehler());
        else
            EXPECT_TRUE(job.Fehler().startsWith(QString::fromUtf8(s.fehler))) << qPrintable(job.Fehler());
        EXPECT_EQ(Flugcrew().join('\n').toStdString(), gespeichert.join('\n').toStdString());
    }
    EXPECT_TRUE(folder.Dialogs().Meldungen().isEmpty()) << qPrintable(folder.Dialogs().Meldungen().join('\n'));
}

// The month's duty plan is stored, the rotations rebuilt, and each flight
// rotation of the month announced, so that the window adds its crew lists
// and leg logs.
TEST_F(OpenAPIImportTest, DutyplanMeldetJedenFlugumlaufDesMonats)
{
    // The July duty plan is read from a golden file and served unchanged for the one request.
    const QByteArray plan = LiesGolden(QStringLiteral("import/golden/api/dienstplan-juli.json"));
    server.antwort = [&plan](const QByteArray&) { return TLokalerServer::Json(plan); };
    // 17 July selects the request for 1 to 31 July.
    TOADutyplanToDo job(&zugang, umlauftest::D(2024, 7, 17));
    QStringList umlaeufe;
    // Only cnAddUmlauf notifications are recorded. Each is written as its local start day and its
    // flight numbers joined by commas.
    job.SetOnNotify([&umlaeufe](TToDoItem* j, TToDoNotification a) {
        if (a != cnAddUmlauf)
            return;
        ASSERT_NE(j->Uml(), nullptr);
        QStringList legs;
        TFlugList* fl = j->Uml()->FlugList();
        for (int i = 0; fl && i < fl->Count(); ++i)
            legs << fl->GetFlug(i)->FlugNr();
        umlaeufe << FormatDateTime(QStringLiteral("dd.mm."), j->Uml()->Datum()->LTStart()) + QLatin1Char(' ') + legs.join(QLatin1Char(','));
    });
    EXPECT_TRUE(job.Execute(nullptr));
    EXPECT_EQ(job.Status(), 1);
    ASSERT_EQ(server.anfragen.size(), 1);
    EXPECT_TRUE(server.anfragen[0].startsWith("GET /v1/flight_operations/crew_services/COMMON_DUTY_EVENTS"
                                              "?fromDate=2024-07-01Z&toDate=2024-07-31Z "));
    // Three rotations in the month, in order, including the simulator duty on the 4th.
    EXPECT_EQ(umlaeufe, (QStringList{"02.07. LH400,LH401", "04.07. SIM A32", "09.07. LH402,LH403"}));
    // Once Execute returns, the job holds no rotation.
    EXPECT_EQ(job.Uml(), nullptr);
    // The flugbuch table is not empty, so the plan was stored.
    EXPECT_FALSE(Rows(QStringLiteral("select * from flugbuch")).isEmpty());
}

} // namespace
