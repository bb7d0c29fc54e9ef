// The browser access's own sign-in against servers on 127.0.0.1: the crew
// portal's form (number and typed password, then the page the form brings),
// the gateway's form with its user name made from the personnel number and
// then the portal through the gateway's single sign-on, the gateway's
// sign-out, and what never happens: a password asked for a page of another
// host, a form sent after a cancelled password, a password in the log.
#include "online/Web/IEWebBase.h"

#include "core/DialogScript.h"
#include "core/Einstellungen.h"
#include "core/Einstellungsdatei.h"
#include "core/Pfade.h"
#include "online/OnlineWeb.h"
#include "tests/online/LokalerServer.h"
#include "tests/support/TempProgramFolder.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

const QByteArray cPortalFormular =
    "<html><body><form action=\"/angemeldet\" method=\"get\">"
    "<input name=\"userId\"><input type=\"password\" name=\"passCode\">"
    "<input type=\"submit\" name=\"transmit\" value=\"Login\"></form></body></html>";

const QByteArray cGatewayFormular =
    "<html><body><form action=\"/dana/home/index.cgi\" method=\"get\">"
    "<input name=\"username\"><input type=\"password\" name=\"password\">"
    "<input type=\"submit\" name=\"btnSubmit\" value=\"Sign In\"></form></body></html>";

QByteArray Portal(const QByteArray& anfrage)
{
    if (anfrage.startsWith("GET /angemeldet"))
        return TLokalerServer::Html("<html><body>willkommen im Crewportal</body></html>");
    return TLokalerServer::Html(cPortalFormular);
}

QByteArray Gateway(const QByteArray& anfrage)
{
    if (anfrage.startsWith("GET /dana/home/index.cgi"))
        return TLokalerServer::Html("<html><body>Gateway</body></html>");
    if (anfrage.startsWith("GET /dana/home/launch.cgi"))
        return TLokalerServer::Html("<html><body>Crewportal</body></html>");
    if (anfrage.startsWith("GET /dana-na/auth/logout.cgi"))
        return TLokalerServer::Html("<html><body>abgemeldet</body></html>");
    return TLokalerServer::Html(cGatewayFormular);
}

// The query of the first request for `pfad` (decoded), and whether there was one.
std::optional<QUrlQuery> Anfrage(const TLokalerServer& s, const QByteArray& pfad)
{
    for (const QByteArray& a : s.anfragen) {
        // "+" in a form's query is a blank
        const QByteArray ziel = a.split(' ').value(1).replace('+', "%20");
        if (ziel == pfad || ziel.startsWith(QByteArray(pfad + '?')))
            return QUrlQuery(QUrl::fromEncoded("http://x" + ziel));
    }
    return std::nullopt;
}

QString Wert(const QUrlQuery& q, const char* name)
{
    return q.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded);
}

QStringList& Protokoll()
{
    static QStringList p;
    return p;
}

class IEWebAnmeldenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitPaths(folder.Path()));
        m_alt = Einstellungen();
        Einstellungen().User.PKNr = QStringLiteral("m123456");
        Einstellungen().Hosts.Portal = portal.Url();
        Einstellungen().Hosts.Gateway = gateway.Url();
        Einstellungen().Hosts.PortalIntern = QStringLiteral("cp.intern");
        portal.antwort = Portal;
        gateway.antwort = Gateway;
        Protokoll().clear();
        m_handler = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { Protokoll() << text; });
    }
    void TearDown() override
    {
        qInstallMessageHandler(m_handler);
        Einstellungen() = m_alt;
        OnlineWeb::SetzeFuerVerbindung(OnlineWeb::ConnectionType());
    }
    int Passwortfragen() { return int(folder.Dialogs().PasswortVerdeckt().size()); }

    TEinstellungen m_alt;
    QtMessageHandler m_handler = nullptr;
    TTempProgramFolder folder;
    TLokalerServer portal, gateway;
    TIEWebBase web;
};

TEST_F(IEWebAnmeldenTest, DasPortalformularBekommtNummerUndPasswortUndDieFolgeseiteIstDa)
{
    Einstellungen().Online.Via = 3;
    const QString passwort = QStringLiteral("a\"b'c\\d</script>ü");
    folder.Dialogs().PushPasswort(passwort);
    web.SetStopped(true);
    EXPECT_TRUE(web.Anmelden());
    EXPECT_FALSE(web.GetStopped());
    const auto q = Anfrage(portal, "/angemeldet");
    ASSERT_TRUE(q.has_value());
    EXPECT_EQ(Wert(*q, "userId"), QStringLiteral("M123456"));
    EXPECT_EQ(Wert(*q, "passCode"), passwort);
    // the page the form brought has loaded before the sign-in returns
    EXPECT_TRUE(web.DocumentSource().contains(QStringLiteral("willkommen im Crewportal")));
    EXPECT_EQ(OnlineWeb::PortalBaseURL(), portal.Url());
    EXPECT_EQ(OnlineWeb::PortalURLSuffix(), QString());
    EXPECT_TRUE(gateway.anfragen.isEmpty());
    // the password box came up masked; the password is in no log and in no
    // settings file
    EXPECT_EQ(folder.Dialogs().PasswortVerdeckt(), QList<bool>{true});
    EXPECT_FALSE(Protokoll().join(QLatin1Char('\n')).contains(passwort));
    ASSERT_TRUE(SpeicherEinstellungen());
    EXPECT_FALSE(folder.ReadFile(SettingsFileName()).contains(passwort.toUtf8()));
}

// The gateway's user name: "U" and the personnel number without its last
// character, filled with zeros in front to six characters.
TEST_F(IEWebAnmeldenTest, DasGatewayformularBekommtDenBenutzernamenAusDerPersonalnummer)
{
    Einstellungen().Online.Via = 4;
    struct Fall {
        const char* pkNr;
        const char* benutzer;
    };
    const Fall faelle[] = {
        {"1234567", "U123456"},
        {"12345", "U001234"},
        {"1", "U000000"},
        {"m123456", "UM12345"},
        {"123456789", "U12345678"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.pkNr);
        gateway.anfragen.clear();
        Einstellungen().User.PKNr = QString::fromLatin1(f.pkNr);
        const QString passwort = QStringLiteral("Geheim-4711 &=+");
        folder.Dialogs().PushPasswort(passwort);
        EXPECT_TRUE(web.Anmelden());
        const auto q = Anfrage(gateway, "/dana/home/index.cgi");
        ASSERT_TRUE(q.has_value());
        EXPECT_EQ(Wert(*q, "username"), QString::fromLatin1(f.benutzer));
        EXPECT_EQ(Wert(*q, "password"), passwort);
        // then the portal through the gateway's single sign-on
        const auto sso = Anfrage(gateway, "/dana/home/launch.cgi");
        ASSERT_TRUE(sso.has_value());
        EXPECT_EQ(Wert(*sso, "url"), QStringLiteral("https://cp.intern:4443/sso-login/login.do"));
        EXPECT_TRUE(web.DocumentSource().contains(QStringLiteral("Crewportal")));
        EXPECT_EQ(OnlineWeb::PortalBaseURL(), OnlineWeb::GatewayBase());
        EXPECT_EQ(OnlineWeb::PortalURLSuffix(), OnlineWeb::GatewaySuffix());
        EXPECT_FALSE(Protokoll().join(QLatin1Char('\n')).contains(passwort));
    }
    EXPECT_TRUE(portal.anfragen.isEmpty());
}

// A cancelled password box ends either sign-in as failed, and no form is sent.
TEST_F(IEWebAnmeldenTest, EinAbgebrochenesPasswortSendetKeinFormular)
{
    for (const int via : {3, 4}) {
        SCOPED_TRACE(via);
        Einstellungen().Online.Via = via;
        portal.anfragen.clear();
        gateway.anfragen.clear();
        folder.Dialogs().PushPasswort(QString());
        const int vorher = Passwortfragen();
        EXPECT_FALSE(web.Anmelden());
        EXPECT_EQ(Passwortfragen(), vorher + 1);
        EXPECT_FALSE(Anfrage(portal, "/angemeldet").has_value());
        EXPECT_FALSE(Anfrage(gateway, "/dana/home/index.cgi").has_value());
        EXPECT_FALSE(Anfrage(gateway, "/dana/home/launch.cgi").has_value());
        // the form's page alone (and perhaps the browser's look for an icon)
        for (const QByteArray& a : (via == 3 ? portal : gateway).anfragen)
            EXPECT_TRUE(a.startsWith("GET / ") || a.startsWith("GET /favicon.ico ")) << a.toStdString();
    }
}

// The form of a page the configured host sent the browser on to, on another
// host, gets nothing: the password is not even asked for. A page that does
// not load, or loads with an error status, ends the sign-in as failed as well.
TEST_F(IEWebAnmeldenTest, EinFremderHostOderKeineSeiteBekommtKeinPasswort)
{
    TLokalerServer fremd;
    fremd.antwort = [](const QByteArray& a) { return a.contains("dana") ? Gateway(a) : Portal(a); };
    const auto weiter = [&fremd](const QByteArray&) -> QByteArray {
        return QByteArray("HTTP/1.1 302 Found\r\nLocation: ") + fremd.Url(QStringLiteral("/")).toUtf8()
             + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    };
    QString frei;
    {
        TLokalerServer weg;
        frei = weg.Url();
    }
    struct Fall {
        const char* name;
        int via;
        std::function<void()> vorher;
    };
    const Fall faelle[] = {
        {"Portal leitet weiter", 3, [&] { portal.antwort = weiter; }},
        {"Gateway leitet weiter", 4, [&] { gateway.antwort = weiter; }},
        {"Portal nicht erreichbar", 3, [&] { Einstellungen().Hosts.Portal = frei; }},
        {"Gateway nicht erreichbar", 4, [&] { Einstellungen().Hosts.Gateway = frei; }},
        // a server's error page, even one with the form on it
        {"Portal antwortet mit 503", 3,
         [&] {
             Einstellungen().Hosts.Portal = portal.Url();
             portal.antwort = [](const QByteArray&) { return TLokalerServer::Html(cPortalFormular, "503 Service Unavailable"); };
         }},
        {"Gateway antwortet mit 503", 4,
         [&] {
             Einstellungen().Hosts.Gateway = gateway.Url();
             gateway.antwort = [](const QByteArray&) { return TLokalerServer::Html(cGatewayFormular, "503 Service Unavailable"); };
         }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Einstellungen().Online.Via = f.via;
        f.vorher();
        folder.Dialogs().PushPasswort(QStringLiteral("geheim"));
        EXPECT_FALSE(web.Anmelden());
        EXPECT_EQ(Passwortfragen(), 0);
        EXPECT_FALSE(Anfrage(fremd, "/angemeldet").has_value());
        EXPECT_FALSE(Anfrage(fremd, "/dana/home/index.cgi").has_value());
    }
}

// The sign-out goes to the gateway's sign-out address under the gateway, and
// nowhere under the portal's own sign-in.
TEST_F(IEWebAnmeldenTest, AbmeldenNurBeimGateway)
{
    Einstellungen().Online.Via = 4;
    web.Abmelden();
    EXPECT_TRUE(Anfrage(gateway, "/dana-na/auth/logout.cgi").has_value());
    EXPECT_TRUE(web.DocumentSource().contains(QStringLiteral("abgemeldet")));
    gateway.anfragen.clear();
    Einstellungen().Online.Via = 3;
    web.Abmelden();
    EXPECT_TRUE(gateway.anfragen.isEmpty());
    EXPECT_TRUE(portal.anfragen.isEmpty());
}

}   // namespace
