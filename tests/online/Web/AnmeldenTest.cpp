// The portal's own sign-in in the browser against servers on 127.0.0.1: the
// number and the typed password reach the form of the configured portal
// whole, and a form on another host gets nothing (the password is not even
// asked for).
#include "online/Web/Anmelden.h"

#include "core/DialogScript.h"
#include "core/Einstellungen.h"
#include "core/Einstellungsdatei.h"
#include "core/Pfade.h"
#include "online/OAuth2AuthenticatorLH.h"
#include "online/OnlineWeb.h"
#include "online/Web/IEWebBase.h"
#include "tests/online/LokalerServer.h"
#include "tests/support/TempProgramFolder.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QUrlQuery>
#include <QWebEngineLoadingInfo>
#include <gtest/gtest.h>

namespace {

// A GET form, so the browser puts the typed values into the request line's query, where Gesendet
// can read them from the server's log.
const QByteArray cFormular =
    "<html><body><form action=\"/angemeldet\" method=\"get\">"
    "<input name=\"userId\"><input type=\"password\" name=\"passCode\">"
    "<input type=\"submit\" name=\"transmit\" value=\"Login\"></form></body></html>";

// Answers the form's target with a welcome page, and every other path, the start page included,
// with the form.
QByteArray Portal(const QByteArray& anfrage)
{
    if (anfrage.startsWith("GET /angemeldet"))
        return TLokalerServer::Html("<html><body>willkommen</body></html>");
    return TLokalerServer::Html(cFormular);
}

class AnmeldenTest : public ::testing::Test {
protected:
    // The global settings are copied first and put back in TearDown, so the personnel number and
    // portal address a test sets never reach the next test.
    void SetUp() override
    {
        m_alt = Einstellungen();
        // Given in lower case; the sign-in test expects "M123456", so the number is sent in
        // capitals.
        Einstellungen().User.PKNr = QStringLiteral("m123456");
        portal.antwort = Portal;
    }
    void TearDown() override { Einstellungen() = m_alt; }
    // Finds the first logged request for the form's target and returns its query: 16 is the length
    // of "GET /angemeldet?", and the query ends at the blank before the HTTP version. If there is
    // no such request it returns an empty query, which the failure tests check.
    QUrlQuery Gesendet(const TLokalerServer& s)
    {
        for (const QByteArray& a : s.anfragen)
            if (a.startsWith("GET /angemeldet?"))
                return QUrlQuery(QString::fromUtf8(a.mid(16, a.indexOf(' ', 16) - 16)));
        return QUrlQuery();
    }

    TEinstellungen m_alt;
    TTempProgramFolder folder;
    TLokalerServer portal;
    TIEWebBase web;
};

TEST_F(AnmeldenTest, NummerUndPasswortKommenUnverfaelschtAn)
{
    Einstellungen().Hosts.Portal = portal.Url();
    // Quotes, a backslash, a closing script tag and a non-ASCII letter must all arrive as typed,
    // without breaking the script that fills the form.
    const QString passwort = QStringLiteral("a\"b'c\\d</script>ü");
    folder.Dialogs().PushPasswort(passwort);
    TAnmeldenCRAWWW job;
    EXPECT_TRUE(job.Execute(&web));
    EXPECT_EQ(job.Status(), 1);
    const QUrlQuery q = Gesendet(portal);
    EXPECT_EQ(q.queryItemValue(QStringLiteral("userId"), QUrl::FullyDecoded), QStringLiteral("M123456"));
    // Form encoding writes blanks as '+', which FullyDecoded leaves alone, so they are turned back
    // before the compare.
    EXPECT_EQ(q.queryItemValue(QStringLiteral("passCode"), QUrl::FullyDecoded).replace(QLatin1Char('+'), QLatin1Char(' ')),
              passwort);
    // Signing in straight at the portal leaves the suffix empty.
    EXPECT_EQ(OnlineWeb::PortalURLSuffix(), QString());
    // the page the sent form brought has loaded before the sign-in ends
    EXPECT_TRUE(web.DocumentSource().contains(QStringLiteral("willkommen")));
}

// A portal that is still signed in shows no password field: that counts as
// signed in at once, no password is asked and no page awaited.
TEST_F(AnmeldenTest, OhnePasswortfeldIstDieAnmeldungSofortFertig)
{
    Einstellungen().Hosts.Portal = portal.Url();
    struct Fall {
        const char* name;
        QByteArray seite;
    };
    const Fall faelle[] = {
        {"Startseite des Portals", "<html><body>willkommen zurück</body></html>"},
        {"Formular ohne Passwortfeld",
         "<html><body><form action=\"/angemeldet\" method=\"get\"><input name=\"userId\">"
         "<input type=\"submit\" name=\"transmit\" value=\"Weiter\"></form></body></html>"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // f is captured by reference, which holds because faelle outlives the loop and each pass
        // replaces the answer before signing in.
        portal.antwort = [&f](const QByteArray& a) {
            return a.startsWith("GET /angemeldet") ? TLokalerServer::Html("<html><body>willkommen</body></html>")
                                                   : TLokalerServer::Html(f.seite);
        };
        TAnmeldenCRAWWW job;
        // A wait that never ends would hang the test: it is broken off.
        QTimer::singleShot(10000, &web, [this] { web.StopLoading(); });
        QElapsedTimer uhr;
        uhr.start();
        EXPECT_TRUE(job.Execute(&web)) << qPrintable(job.Fehler());
        EXPECT_LT(uhr.elapsed(), 1000);
        EXPECT_EQ(job.Status(), 1);
        EXPECT_TRUE(folder.Dialogs().PasswortVerdeckt().isEmpty());   // never asked
        // Clears the stop flag so a stop from one case cannot end the next case early.
        web.SetStopped(false);
    }
}

TEST_F(AnmeldenTest, AbgebrochenesPasswortScheitert)
{
    Einstellungen().Hosts.Portal = portal.Url();
    // An empty string means the password box was cancelled: the job must fail with status 2 and
    // the form must never be sent.
    folder.Dialogs().PushPasswort(QString());
    TAnmeldenCRAWWW job;
    EXPECT_FALSE(job.Execute(&web));
    EXPECT_EQ(job.Status(), 2);
    EXPECT_TRUE(Gesendet(portal).isEmpty());
}

TEST_F(AnmeldenTest, FormularAufFremdemHostBekommtNichts)
{
    TLokalerServer fremd;
    fremd.antwort = Portal;
    // The configured portal sends the browser on to another host's form.
    portal.antwort = [&fremd](const QByteArray&) -> QByteArray {
        // Connection: close with an empty body ends the redirect at once, so the browser goes on
        // to the other host's start page, which shows the form.
        return QByteArray("HTTP/1.1 302 Found\r\nLocation: ") + fremd.Url(QStringLiteral("/")).toUtf8()
             + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    };
    Einstellungen().Hosts.Portal = portal.Url();
    folder.Dialogs().PushPasswort(QStringLiteral("geheim"));
    TAnmeldenCRAWWW job;
    EXPECT_FALSE(job.Execute(&web));
    EXPECT_EQ(job.Status(), 2);
    // The other host's form got nothing, and the password box never opened, though a password was
    // queued.
    EXPECT_TRUE(Gesendet(fremd).isEmpty());
    EXPECT_TRUE(folder.Dialogs().PasswortVerdeckt().isEmpty());   // never asked
}

// Only a capture-free lambda converts to QtMessageHandler, so the messages go into this
// function-local static list instead of a captured one.
QStringList& Protokoll()
{
    static QStringList p;
    return p;
}

TEST_F(AnmeldenTest, PasswortWederInDenEinstellungenNochImProtokoll)
{
    // Points the paths at the temporary folder, so the settings file saved below lands there and
    // can be read back.
    ASSERT_TRUE(InitPaths(folder.Path()));
    Einstellungen().Hosts.Portal = portal.Url();
    const QString passwort = QStringLiteral("Geheim-4711");
    folder.Dialogs().PushPasswort(passwort);
    Protokoll().clear();
    const QtMessageHandler alt = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { Protokoll() << text; });
    TAnmeldenCRAWWW job;
    EXPECT_TRUE(job.Execute(&web));
    // The old handler is restored before the ASSERT below, which would otherwise return early and
    // leave this handler catching later messages.
    qInstallMessageHandler(alt);
    ASSERT_TRUE(SpeicherEinstellungen());
    EXPECT_FALSE(folder.ReadFile(SettingsFileName()).contains(passwort.toUtf8()));
    // Every Qt message logged during the sign-in is searched for the password.
    EXPECT_FALSE(Protokoll().join(QLatin1Char('\n')).contains(passwort));
    // the box came up masked
    EXPECT_EQ(folder.Dialogs().PasswortVerdeckt(), QList<bool>{true});
}

TEST(FormularSkript, WerteAlsJsonLiterale)
{
    // A value that would close a single-quoted string and run code must come out as a JSON string
    // literal, and the submit button's name as a JSON object.
    const QString s = FormularSkript({{QStringLiteral("passCode"), QStringLiteral("x');alert(1);//")}}, QStringLiteral("transmit"));
    EXPECT_TRUE(s.contains(QStringLiteral("{\"passCode\":\"x');alert(1);//\"}")));
    EXPECT_TRUE(s.contains(QStringLiteral("{\"k\":\"transmit\"}")));
}

} // namespace

namespace {

// A sign-in that fails says why in German: no connection to the portal, the
// portal's error status, no password, no address.
TEST_F(AnmeldenTest, EineGescheiterteAnmeldungSagtWarum)
{
    // A port on 127.0.0.1 where nothing listens.
    QString frei;
    {
        // This server only lends its URL; its scope ends before the cases run.
        TLokalerServer weg;
        frei = weg.Url();
    }
    struct Fall {
        const char* name;
        std::function<void()> vorher;
        const char* grund;
    };
    // The cases run in order and each sets everything it relies on; for example, "kein Passwort"
    // restores the normal answer after the 503 case. Each failure must start its message with the
    // German reason, naming the host 127.0.0.1.
    const Fall faelle[] = {
        {"keine Verbindung", [&] { Einstellungen().Hosts.Portal = frei; }, "Keine Verbindung zum Server 127.0.0.1"},
        {"Status des Servers",
         [&] {
             Einstellungen().Hosts.Portal = portal.Url();
             portal.antwort = [](const QByteArray&) {
                 return TLokalerServer::Html("<html><body>Wartung</body></html>", "503 Service Unavailable");
             };
         },
         "Der Server 127.0.0.1 antwortete mit dem Status 503"},
        {"kein Passwort",
         [&] {
             Einstellungen().Hosts.Portal = portal.Url();
             portal.antwort = Portal;
             folder.Dialogs().PushPasswort(QString());
         },
         "Es wurde kein Passwort eingegeben."},
        {"keine Adresse", [&] { Einstellungen().Hosts.Portal.clear(); }, "Die Adresse des Crewportals ist nicht eingestellt"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        f.vorher();
        TAnmeldenCRAWWW job;
        EXPECT_FALSE(job.Execute(&web));
        EXPECT_EQ(job.Status(), 2);
        EXPECT_TRUE(job.Fehler().startsWith(QString::fromUtf8(f.grund))) << qPrintable(job.Fehler());
    }
}

TEST(LadeFehlerText, NenntVerbindungStatusUndZeitueberschreitung)
{
    // The host in the message is taken from this URL, and the detail text comes last, in
    // parentheses.
    const QUrl url(QStringLiteral("https://cp.example/portal"));
    struct Fall {
        int domain, code;
        const char* text;
    };
    // The connection and DNS domains give the no-connection text. -118 in the connection domain
    // and -7 in the internal domain give the timeout text, and the HTTP domain gives its status
    // code.
    for (const Fall& f : {Fall{QWebEngineLoadingInfo::ConnectionErrorDomain, -102, "Keine Verbindung zum Server cp.example (x)."},
                          Fall{QWebEngineLoadingInfo::DnsErrorDomain, -105, "Keine Verbindung zum Server cp.example (x)."},
                          Fall{QWebEngineLoadingInfo::ConnectionErrorDomain, -118,
                               "Zeitüberschreitung: der Server cp.example antwortet nicht (x)."},
                          Fall{QWebEngineLoadingInfo::InternalErrorDomain, -7,
                               "Zeitüberschreitung: der Server cp.example antwortet nicht (x)."},
                          Fall{QWebEngineLoadingInfo::HttpStatusCodeDomain, 401,
                               "Der Server cp.example antwortete mit dem Status 401 (x)."}}) {
        SCOPED_TRACE(f.code);
        EXPECT_EQ(TIEWebBase::LadeFehlerText(url, f.domain, f.code, QStringLiteral("x")), QString::fromUtf8(f.text));
    }
}

}   // namespace

namespace {

// The crew API's sign-in with a host or the client left out of the settings
// fails at once and names the setting; the browser loads nothing.
TEST_F(AnmeldenTest, DieCrewApiAnmeldungOhneEinstellungNenntSieSofort)
{
    struct Fall {
        const char* name;
        std::function<void()> vorher;
        const char* grund;
    };
    // The all-empty case reports the sign-in server's address, so that one is named ahead of the
    // client ID and the crew API's address. The other two cases each leave just one setting empty.
    const Fall faelle[] = {
        {"alle Adressen leer",
         [] {
             Einstellungen().Hosts.OAuth.clear();
             Einstellungen().Hosts.API.clear();
             Einstellungen().Hosts.ClientId.clear();
         },
         "Die Adresse des Anmeldeservers der Crew-API ist nicht eingestellt (Einstellungen, "},
        {"keine Client-ID",
         [] {
             Einstellungen().Hosts.OAuth = QStringLiteral("auth.example");
             Einstellungen().Hosts.API = QStringLiteral("api.example");
             Einstellungen().Hosts.ClientId.clear();
         },
         "Die Client-ID der Crew-API ist nicht eingestellt (Einstellungen, "},
        {"keine Adresse der Crew-API",
         [] {
             Einstellungen().Hosts.OAuth = QStringLiteral("auth.example");
             Einstellungen().Hosts.API.clear();
             Einstellungen().Hosts.ClientId = QStringLiteral("abcdefghijklmnopqrstuvwx");
         },
         "Die Adresse der Crew-API ist nicht eingestellt (Einstellungen, "},
    };
    // Set once before the loop and kept for every case.
    Einstellungen().Online.Via = 5;
    Einstellungen().Hosts.CallbackPort = 0;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        f.vorher();
        // The authenticator is built from the settings that the case changed just before.
        const auto auth = TOAuth2AuthenticatorLH::AusEinstellungen(true, nullptr);
        TAnmeldenOpenAPI job(auth.get());
        // A wait that never ends would hang the test: it is broken off.
        QTimer::singleShot(10000, &web, [this] { web.StopLoading(); });
        QElapsedTimer uhr;
        uhr.start();
        EXPECT_FALSE(job.Execute(&web));
        // Under 1 s: the missing setting must be found without waiting on any page.
        EXPECT_LT(uhr.elapsed(), 1000);
        EXPECT_EQ(job.Status(), 2);
        EXPECT_TRUE(job.Fehler().startsWith(QString::fromUtf8(f.grund))) << qPrintable(job.Fehler());
        EXPECT_EQ(auth->Serverstatus(), TOAuth2AuthenticatorLH::Erzeugt);   // no listener opened
        // Clears the stop flag so a stop from one case cannot end the next.
        web.SetStopped(false);
    }
}

}   // namespace
