// Addresses built from the configured hosts, the connection type as read,
// and the two date forms of the portal.
#include "online/OnlineWeb.h"

#include "core/Einstellungen.h"

#include <gtest/gtest.h>

namespace {

// Each test starts from the same five distinct host names, so every expected address shows which
// configured host it came from. SetUp first copies the shared settings and TearDown writes that
// copy back. Changes a test makes, such as cleared hosts or a stored connection type, therefore do
// not reach later tests.
class OnlineWebTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_alt = Einstellungen();
        // The reference binds to the shared settings object, so the host names written here are
        // the ones OnlineWeb reads.
        auto& h = Einstellungen().Hosts;
        h.Portal = QStringLiteral("cp.example");
        h.Gateway = QStringLiteral("gw.example");
        h.PortalIntern = QStringLiteral("cp.intern");
        h.API = QStringLiteral("api.example");
        h.Update = QStringLiteral("upd.example");
    }
    void TearDown() override { Einstellungen() = m_alt; }
    TEinstellungen m_alt;
};

TEST_F(OnlineWebTest, DatumsformenDesPortals)
{
    // Traced with 9 Dec 2021: DDMMMYY gives day 09, upper-case month DEC and year 21, and YYMMDD
    // gives 21, 12, 09. The check with 5 Jan 2020 shows the single-digit day padded to 05.
    const TDateTime d = EncodeDate(2021, 12, 9);
    EXPECT_EQ(OnlineWeb::FormatDateDDMMMYY(d), QStringLiteral("09DEC21"));
    EXPECT_EQ(OnlineWeb::FormatDateYYMMDD(d), QStringLiteral("211209"));
    EXPECT_EQ(OnlineWeb::FormatDateDDMMMYY(EncodeDate(2020, 1, 5)), QStringLiteral("05JAN20"));
}

TEST_F(OnlineWebTest, VerbindungsartUnterDreiIstGateway)
{
    // Pairs of stored value and reported type: stored 1 and 2 both read back as 4, while 3, 4 and
    // 5 come back unchanged.
    for (const auto& [gespeichert, erwartet] : std::vector<std::pair<int, int>>{{1, 4}, {2, 4}, {3, 3}, {4, 4}, {5, 5}}) {
        Einstellungen().Online.Via = gespeichert;
        EXPECT_EQ(OnlineWeb::ConnectionType(), erwartet) << gespeichert;
    }
}

TEST_F(OnlineWebTest, SeitenadresseEndetUnterDemGatewayMitDemSuffix)
{
    // With connection 4 the page goes through the gateway host, and the internal portal host, port
    // 4443 and the SSL flag are appended after a comma. With 3 it goes straight to the portal
    // host. The query string is kept unchanged in both forms.
    OnlineWeb::SetzeFuerVerbindung(4);
    EXPECT_EQ(OnlineWeb::PortalSeite(QStringLiteral("/cportal/x.do?a=1&b=2")),
              QStringLiteral("https://gw.example/cportal/x.do?a=1&b=2,DanaInfo=cp.intern,Port=4443,SSL+"));
    OnlineWeb::SetzeFuerVerbindung(3);
    EXPECT_EQ(OnlineWeb::PortalSeite(QStringLiteral("/cportal/x.do?a=1&b=2")),
              QStringLiteral("https://cp.example/cportal/x.do?a=1&b=2"));
    // Sign-on, logout and update addresses are built from the gateway, internal portal and update
    // hosts even though connection 3 is set just before.
    EXPECT_EQ(OnlineWeb::GatewaySignOnURL(),
              QStringLiteral("https://gw.example/dana/home/launch.cgi?url=https://cp.intern:4443/sso-login/login.do"));
    EXPECT_EQ(OnlineWeb::GatewayLogoutURL(), QStringLiteral("https://gw.example/dana-na/auth/logout.cgi"));
    EXPECT_EQ(OnlineWeb::UpdateURL(QStringLiteral("version.txt")), QStringLiteral("https://upd.example/update/version.txt"));
}

TEST_F(OnlineWebTest, GeheimnisseNurAnDieKonfiguriertenHosts)
{
    struct Fall {
        const char* url;
        bool anmelden, api;
    };
    // Cases for the sign-in check: only https on the default port to the portal or gateway host
    // passes, and the host comparison ignores case. Plain http, port 8443, a host that only starts
    // with the configured name, or the name in the query all fail. The API host passes only the
    // API check.
    for (const Fall& f : {Fall{"https://cp.example/login", true, false}, Fall{"https://GW.example/x", true, false},
                          Fall{"http://cp.example/login", false, false}, Fall{"https://cp.example:8443/", false, false},
                          Fall{"https://cp.example.evil/login", false, false}, Fall{"https://evil/?cp.example", false, false},
                          Fall{"https://api.example/v1/x", false, true}, Fall{"https://api.example.evil/v1", false, false}}) {
        EXPECT_EQ(OnlineWeb::IstAnmeldeHost(QUrl(QString::fromLatin1(f.url))), f.anmelden) << f.url;
        EXPECT_EQ(OnlineWeb::IstApiHost(QUrl(QString::fromLatin1(f.url))), f.api) << f.url;
    }
}

TEST_F(OnlineWebTest, OhneHostKeinZiel)
{
    // With both hosts empty, no base address results, and a URL with an empty host must not match
    // an empty configured host.
    Einstellungen().Hosts.API.clear();
    Einstellungen().Hosts.Portal.clear();
    EXPECT_TRUE(OnlineWeb::ApiBaseURL().isEmpty());
    EXPECT_FALSE(OnlineWeb::IstApiHost(QUrl(QStringLiteral("https:///v1"))));
    EXPECT_FALSE(OnlineWeb::IstAnmeldeHost(QUrl(QStringLiteral("https:///"))));
}

} // namespace
