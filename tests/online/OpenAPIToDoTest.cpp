// Crew REST API jobs against a server on 127.0.0.1: addresses and file names,
// the token that goes to the API host alone, and the failed answer that fails
// its own job.
#include "online/OpenAPIToDo.h"

#include "core/EinsatzTyp.h"
#include "core/Pfade.h"
#include "online/OAuth2AuthenticatorLH.h"
#include "tests/online/LokalerServer.h"
#include "tests/support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <gtest/gtest.h>

namespace {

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
    job.SetFlug(Leg(EncodeDate(2021, 3, 31) + 23.5 / 24).get());
    EXPECT_EQ(job.Typ(), 53);
    EXPECT_EQ(QFileInfo(job.GetFileName()).fileName(), QStringLiteral("LLEG210331_LH400_FRA.json"));
    EXPECT_EQ(job.Adresse(), zugang.Base + QStringLiteral("/COMMON_LANDING_REPORT?flightDesignator=LH400"
                                                         "&flightDate=2021-04-01Z&departureAirport=FRA"));
}

TEST_F(OpenAPITest, CrewlisteNurMitCrewlinkUndNichtImSimulator)
{
    Clock::SetFixed(EncodeDate(2021, 3, 15));
    EXPECT_FALSE(TAPICrewlist::CheckOk(Leg(EncodeDate(2021, 3, 14)).get()));
    EXPECT_FALSE(TAPICrewlist::CheckOk(Leg(EncodeDate(2021, 3, 14), QStringLiteral("crew/1"), etSimulator).get()));
    EXPECT_TRUE(TAPICrewlist::CheckOk(Leg(EncodeDate(2021, 3, 14), QStringLiteral("crew/1")).get()));
    Clock::Reset();
}

TEST_F(OpenAPITest, AntwortWirdGespeichertUndDasTokenGehtMit)
{
    server.antwort = [](const QByteArray&) { return TLokalerServer::Json(R"({"crew":[]})"); };
    TAPICrewlist job(&zugang);
    job.SetFlug(Leg(EncodeDate(2020, 1, 5), server.Url(QStringLiteral("/v1/flight_operations/crew_services/crew/7"))).get());
    EXPECT_TRUE(job.Execute(nullptr));
    EXPECT_EQ(job.Status(), 1);
    ASSERT_EQ(server.anfragen.size(), 1);
    EXPECT_TRUE(server.anfragen[0].startsWith("GET /v1/flight_operations/crew_services/crew/7 "));
    EXPECT_TRUE(server.anfragen[0].contains("Authorization: Bearer tok"));
    QFile f(job.GetFileName());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("{\"crew\":[]}\r\n"));
}

// A flight number and a station from a roster are only names: the answer
// is saved in the crew or leg-log folder under a plain name and kept.
TEST_F(OpenAPITest, NamenVonAussenBleibenImOrdnerUndDieAntwortWirdGespeichert)
{
    server.antwort = [](const QByteArray&) { return TLokalerServer::Json(R"({"crew":[]})"); };
    auto leg = Leg(EncodeDate(2020, 1, 5), server.Url(QStringLiteral("/v1/flight_operations/crew_services/crew/7")));
    leg->SetFlugNr(QStringLiteral("LH4/../"));
    leg->Von = QStringLiteral("../x");
    TAPICrewlist crew(&zugang);
    crew.SetFlug(leg.get());
    EXPECT_TRUE(crew.Execute(nullptr));
    EXPECT_EQ(QDir(Pfade().Crew).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"Crew200105_LH4_x.json"});
    QFile f(QDir(Pfade().Crew).filePath(QStringLiteral("Crew200105_LH4_x.json")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("{\"crew\":[]}\r\n"));

    TAPILLEG lleg(&zugang);
    lleg.SetFlug(leg.get());
    EXPECT_EQ(QFileInfo(lleg.GetFileName()).fileName(), QStringLiteral("LLEG200105_LH4_x.json"));
    EXPECT_EQ(QFileInfo(lleg.GetFileName()).absolutePath(), QDir(Pfade().LLEG).absolutePath());
}

TEST_F(OpenAPITest, FehlerantwortOhneJsonScheitertNurDieserJob)
{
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
    TLokalerServer fremd;
    TAPICrewlist job(&zugang);
    job.SetFlug(Leg(EncodeDate(2020, 1, 5), fremd.Url(QStringLiteral("/crew/7"))).get());
    EXPECT_FALSE(job.Execute(nullptr));
    EXPECT_EQ(job.Status(), 2);
    EXPECT_TRUE(fremd.anfragen.isEmpty());

    auth.SetAccessToken(QString());
    TAPICrewlist ohne(&zugang);
    ohne.SetFlug(Leg(EncodeDate(2020, 1, 5), QStringLiteral("crew/7")).get());
    EXPECT_FALSE(ohne.Execute(nullptr));
    EXPECT_TRUE(server.anfragen.isEmpty());
}

} // namespace
