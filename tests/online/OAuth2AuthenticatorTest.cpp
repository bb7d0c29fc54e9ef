// The PKCE sign-in against servers on 127.0.0.1 written here: the verifier
// and challenge, the authorization address, the listener that takes the code
// only with its state, the token request and its answer, and the bearer token
// that goes to the API host alone.
#include "online/OAuth2AuthenticatorLH.h"

#include "core/QuarnException.h"
#include "online/TokenStore.h"
#include "tests/online/LoginFenster.h"
#include "tests/online/LokalerServer.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// RFC 7636 4.1: 43 to 128 characters; a strict server refuses a shorter verifier.
const QRegularExpression cAlphabet(QStringLiteral("^[0-9A-Za-z]{43,128}$"));

// Waits for a reply, at most a few seconds (a hang fails the test, it does not block it).
QByteArray Hole(QNetworkAccessManager& netz, const QString& url)
{
    QNetworkReply* r = netz.get(QNetworkRequest(QUrl(url)));
    QEventLoop loop;
    QObject::connect(r, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // When the timer fires first, readAll returns whatever has arrived, possibly nothing, and the
    // reply is only scheduled for deletion.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    r->deleteLater();
    return r->readAll();
}

class OAuth2Test : public ::testing::Test {
protected:
    // Each test gets its own token store and a local token server that answers every request with
    // the same token pair. The authorization and API addresses are only used to build and compare
    // addresses.
    OAuth2Test()
        : auth(&store)
    {
        auth.ClientId = QStringLiteral("abcdefghijklmnopqrstuvwx");
        auth.ClientSecret = QStringLiteral("Geheimnisx");
        auth.Scope = QStringLiteral("https://crew.example/publicCrewApi");
        auth.AuthorizationEndpoint = QStringLiteral("https://auth.example/dadivu/oauth/authorize");
        auth.TokenEndpoint = token.Url(QStringLiteral("/dadivu/oauth/token"));
        auth.ApiBase = QStringLiteral("https://api.example/v1/flight_operations/crew_services");
        auth.CallbackPort = 0;   // any free port
        token.antwort = [](const QByteArray&) {
            return TLokalerServer::Json(R"({"access_token":"tok1","refresh_token":"ref1","token_type":"x","expires_in":3600})");
        };
    }
    // Plays the browser's redirect to the listener on the port SetupServer bound.
    QString Redirect(const QString& query) { return QStringLiteral("http://127.0.0.1:%1/?%2").arg(auth.ServerPort()).arg(query); }

    // Declared before auth, which is constructed with its address.
    TSpeicherTokenStore store;
    TLokalerServer token;
    TOAuth2AuthenticatorLH auth;
    QNetworkAccessManager browser;
};

TEST(OAuth2, VerifierUndChallenge)
{
    TOAuth2AuthenticatorLH a;
    const QString v = a.GetCodeVerifier();
    EXPECT_TRUE(cAlphabet.match(v).hasMatch()) << v.toStdString();
    EXPECT_EQ(a.GetCodeVerifier(), v);   // kept until a new one is asked for
    // The challenge is the SHA-256 digest in base64url without padding: 32 bytes encode to 43
    // characters, with no '=', '+' or '/'.
    const QString c = TOAuth2AuthenticatorLH::CodeChallenge(v);
    EXPECT_EQ(c.size(), 43);
    EXPECT_FALSE(c.contains(QLatin1Char('=')) || c.contains(QLatin1Char('+')) || c.contains(QLatin1Char('/')));
    // The example of RFC 7636, appendix B.
    EXPECT_EQ(TOAuth2AuthenticatorLH::CodeChallenge(QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
              QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
    // Only NeuerVerifier replaces the verifier; repeated GetCodeVerifier calls above returned the
    // same one.
    a.NeuerVerifier();
    EXPECT_NE(a.GetCodeVerifier(), v);
}

TEST_F(OAuth2Test, AutorisierungsadresseTraegtStateUndChallenge)
{
    // The address carries a 32-character state and the challenge of the current verifier. The
    // scope can be decoded back from it, and the client secret never appears in it.
    const QString uri = auth.BuildAuthURI();
    EXPECT_TRUE(uri.startsWith(QStringLiteral("https://auth.example/dadivu/oauth/authorize?response_type=code&client_id=")));
    EXPECT_TRUE(uri.endsWith(QStringLiteral("&code_challenge_method=S256")));
    const QUrlQuery q{QUrl(uri)};
    EXPECT_EQ(q.queryItemValue(QStringLiteral("state")), auth.State());
    EXPECT_EQ(auth.State().size(), 32);
    EXPECT_EQ(q.queryItemValue(QStringLiteral("code_challenge")), TOAuth2AuthenticatorLH::CodeChallenge(auth.CodeVerifier()));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("scope"), QUrl::FullyDecoded), auth.Scope);
    EXPECT_FALSE(uri.contains(auth.ClientSecret));
}

TEST_F(OAuth2Test, CodeMitRichtigemStateHoltDasToken)
{
    auth.BuildAuthURI();
    auth.SetupServer();
    // The status is 0 before any redirect. The tests below show 2 after a code was exchanged and 1
    // after a redirect without a code.
    EXPECT_EQ(auth.Serverstatus(), 0);
    // The code is sent encoded as c%2B1 and must reach the token form decoded as "c+1"; a raw '+'
    // in a form body would read as a space.
    const QByteArray seite = Hole(browser, Redirect(QStringLiteral("code=c%2B1&state=") + auth.State()));
    EXPECT_TRUE(seite.contains("access code received<br/>token received<br/>processing...")) << seite.constData();
    EXPECT_EQ(auth.Serverstatus(), 2);
    EXPECT_EQ(auth.AccessToken(), QStringLiteral("tok1"));
    EXPECT_EQ(auth.RefreshToken(), QStringLiteral("ref1"));
    // The authorization code is consumed by the exchange and not kept.
    EXPECT_TRUE(auth.AuthCode().isEmpty());
    ASSERT_EQ(token.anfragen.size(), 1);
    const QByteArray anfrage = token.anfragen[0];
    EXPECT_TRUE(anfrage.startsWith("POST /dadivu/oauth/token "));
    // The Basic header carries the base64 of "client_id:client_secret".
    EXPECT_TRUE(anfrage.contains(QByteArray(QByteArray("Authorization: Basic ") + QByteArray("abcdefghijklmnopqrstuvwx:Geheimnisx").toBase64())));
    const QUrlQuery form(QString::fromLatin1(anfrage.mid(anfrage.indexOf("\r\n\r\n") + 4)));
    // The secret travels once, in the Basic header; the form names the client only.
    EXPECT_FALSE(form.hasQueryItem(QStringLiteral("client_secret")));
    EXPECT_FALSE(anfrage.mid(anfrage.indexOf("\r\n\r\n")).contains("Geheimnisx"));
    EXPECT_EQ(form.queryItemValue(QStringLiteral("client_id")), auth.ClientId);
    EXPECT_EQ(form.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded), QStringLiteral("c+1"));
    EXPECT_EQ(form.queryItemValue(QStringLiteral("grant_type")), QStringLiteral("authorization_code"));
    EXPECT_EQ(form.queryItemValue(QStringLiteral("code_verifier")), auth.CodeVerifier());
    QString gespeichert;
    // The access token is persisted in the store under the key access_token.
    store.Lies(QStringLiteral("access_token"), [&](const QString& t) { gespeichert = t; });
    EXPECT_EQ(gespeichert, QStringLiteral("tok1"));
}

TEST_F(OAuth2Test, OhneBasicHeaderStehtDasGeheimnisNurImFormular)
{
    // With BasicAuth off, the secret moves into the form body and no Authorization header is sent.
    auth.BasicAuth = false;
    auth.BuildAuthURI();
    auth.SetupServer();
    Hole(browser, Redirect(QStringLiteral("code=c1&state=") + auth.State()));
    ASSERT_EQ(token.anfragen.size(), 1);
    const QByteArray anfrage = token.anfragen[0];
    EXPECT_FALSE(anfrage.contains("Authorization:"));
    const QUrlQuery form(QString::fromLatin1(anfrage.mid(anfrage.indexOf("\r\n\r\n") + 4)));
    EXPECT_EQ(form.queryItemValue(QStringLiteral("client_secret")), auth.ClientSecret);
}

TEST_F(OAuth2Test, NachDemCodeGiltDerStateNichtMehr)
{
    auth.BuildAuthURI();
    auth.SetupServer();
    const QString state = auth.State();
    const QString verifier = auth.CodeVerifier();
    Hole(browser, Redirect(QStringLiteral("code=c1&state=") + state));
    ASSERT_EQ(auth.Serverstatus(), 2);
    // A successful exchange clears the state, which is why the same redirect, replayed below, is
    // refused.
    EXPECT_TRUE(auth.State().isEmpty());
    // The same redirect once more (a reload, or a page that saw the address)
    // is refused: no second token request, the token stays.
    const QByteArray seite = Hole(browser, Redirect(QStringLiteral("code=c2&state=") + state));
    EXPECT_FALSE(seite.contains("access code received"));
    EXPECT_EQ(token.anfragen.size(), 1);
    EXPECT_EQ(auth.AccessToken(), QStringLiteral("tok1"));
    // The next sign-in address has a state of its own again.
    const QUrlQuery q{QUrl(auth.BuildAuthURI())};
    EXPECT_EQ(auth.State().size(), 32);
    EXPECT_NE(auth.State(), state);
    EXPECT_EQ(q.queryItemValue(QStringLiteral("state")), auth.State());
    // BuildAuthURI draws a fresh state but keeps the existing verifier.
    EXPECT_EQ(auth.CodeVerifier(), verifier);   // the job's sign-ins keep their verifier
}

TEST_F(OAuth2Test, FehlgeschlageneTokenanfrageGibtTrotzdemStatusZwei)
{
    // The token server answers 500 with a body that is not JSON. The listener still reports the
    // code, and the status becomes 2, but no token is set.
    token.antwort = [](const QByteArray&) { return TLokalerServer::Json("kein json", "500 Internal Server Error"); };
    auth.BuildAuthURI();
    auth.SetupServer();
    const QByteArray seite = Hole(browser, Redirect(QStringLiteral("code=c1&state=") + auth.State()));
    EXPECT_TRUE(seite.contains("access code received"));
    EXPECT_FALSE(seite.contains("token received"));
    EXPECT_EQ(auth.Serverstatus(), 2);
    EXPECT_TRUE(auth.AccessToken().isEmpty());
}

TEST_F(OAuth2Test, FalscherStateBehaeltDasToken)
{
    auth.SetAccessToken(QStringLiteral("alt"));
    auth.BuildAuthURI();
    auth.SetupServer();
    // A wrong state, a code without state and a state without code each leave status 0 and the old
    // token in place, and no token request is sent.
    for (const QString& q : {QStringLiteral("code=c1&state=falsch"), QStringLiteral("code=c1"), QStringLiteral("state=x")}) {
        const QByteArray seite = Hole(browser, Redirect(q));
        EXPECT_FALSE(seite.contains("access code received")) << q.toStdString();
        EXPECT_EQ(auth.Serverstatus(), 0) << q.toStdString();
        EXPECT_EQ(auth.AccessToken(), QStringLiteral("alt"));
    }
    // Another path of the listener is not served either.
    Hole(browser, QStringLiteral("http://127.0.0.1:%1/andere?code=c1&state=%2").arg(auth.ServerPort()).arg(auth.State()));
    EXPECT_EQ(auth.Serverstatus(), 0);
    EXPECT_TRUE(token.anfragen.isEmpty());
}

TEST_F(OAuth2Test, OhneCodeDieListeMaskiertUndStatusEins)
{
    auth.SetAccessToken(QStringLiteral("alt"));
    auth.BuildAuthURI();
    auth.SetupServer();
    // A redirect with the right state but no code is echoed as an HTML page with escaped values.
    // The status becomes 1 and the old token is cleared.
    const QByteArray seite = Hole(browser, Redirect(QStringLiteral("test=%3Cscript%3Ealert(1)%3C/script%3E&state=") + auth.State()));
    EXPECT_TRUE(seite.startsWith("<html><head><title>quarnlog</title></head><body>Command: GET<br/>Host: 127.0.0.1"));
    EXPECT_TRUE(seite.contains("<br/>Test: &lt;script&gt;alert(1)&lt;/script&gt;</body></html>")) << seite.constData();
    EXPECT_FALSE(seite.contains("<script>"));
    EXPECT_EQ(auth.Serverstatus(), 1);
    EXPECT_TRUE(auth.AccessToken().isEmpty());
}

TEST_F(OAuth2Test, LauschtNurAufDerLoopbackAdresse)
{
    auth.SetupServer();
    QTcpSocket s;
    // The listener's address is 127.0.0.1; any other address of the machine is refused.
    s.connectToHost(QHostAddress::LocalHostIPv6, auth.ServerPort());
    EXPECT_FALSE(s.waitForConnected(1000));
}

TEST(OAuth2Token, ExpiresIn)
{
    struct Fall {
        const char* json;
        bool gesetzt, geloescht;
    };
    // Positive seconds set the expiry about an hour ahead. A negative or non-numeric value clears
    // it to 0. A missing field keeps the expiry set from the first 60-second answer.
    for (const Fall& f : {Fall{R"({"expires_in":3600})", true, false}, Fall{R"({"expires_in":-1})", false, true},
                          Fall{R"({"expires_in":"x"})", false, true}, Fall{R"({})", false, false}}) {
        TOAuth2AuthenticatorLH a;
        a.TokenAntwortAuswerten(R"({"expires_in":60})");
        const TDateTime vorher = a.AccessTokenExpiry();
        const TDateTime jetzt = Clock::NowUTC();
        a.TokenAntwortAuswerten(f.json);
        if (f.gesetzt)
            EXPECT_NEAR((a.AccessTokenExpiry() - jetzt) * 86400.0, 3600.0, 5.0) << f.json;
        else if (f.geloescht)
            EXPECT_EQ(a.AccessTokenExpiry(), 0) << f.json;
        else
            EXPECT_EQ(a.AccessTokenExpiry(), vorher) << f.json;
    }
}

TEST_F(OAuth2Test, TokenNurAnDenApiHost)
{
    auth.SetAccessToken(QStringLiteral("tok"));
    // Only the https address under the configured API base gets the header. Plain http, a host
    // that merely extends api.example and an unrelated host all get none.
    for (const auto& [url, erwartet] : std::vector<std::pair<const char*, bool>>{
             {"https://api.example/v1/flight_operations/crew_services/duty", true},
             {"http://api.example/v1/x", false},
             {"https://api.example.evil/v1", false},
             {"https://andere.example/v1", false}}) {
        QNetworkRequest r{QUrl(QString::fromLatin1(url))};
        EXPECT_EQ(auth.AuthenticateRequest(r), erwartet) << url;
        EXPECT_EQ(r.hasRawHeader("Authorization"), erwartet) << url;
    }
}

TEST(OAuth2, BelegterPortMeldetEinenFehler)
{
    TLokalerServer belegt;
    TOAuth2AuthenticatorLH a;
    a.CallbackPort = belegt.Port();
    // The port is already held by a local server, so SetupServer throws.
    EXPECT_THROW(a.SetupServer(), EQuarnException);
}

// ---- the sign-in that an API request without a token asks for

class OAuth2AnmeldungTest : public OAuth2Test {
protected:
    // The API base is moved to the local api server, so the requests that ask for a sign-in go to
    // a loopback host.
    OAuth2AnmeldungTest() { auth.ApiBase = api.Url(QStringLiteral("/v1/flight_operations/crew_services")); }
    QNetworkRequest ApiAnfrage() { return QNetworkRequest(QUrl(api.Url(QStringLiteral("/v1/flight_operations/crew_services/x")))); }
    // The listener's address with the query, for the state of the address the window shows.
    QString Weiterleitung(const TOAuthLoginViewModel& vm, const QString& query)
    {
        // The state is read from the address the window shows, so the redirect carries exactly
        // what that window was given.
        return Redirect(query + QStringLiteral("&state=") + QUrlQuery(QUrl(vm.Url())).queryItemValue(QStringLiteral("state")));
    }
    QUrlQuery TokenFormular(int i) const
    {
        const QByteArray a = token.anfragen.value(i);
        return QUrlQuery(QString::fromLatin1(a.mid(a.indexOf("\r\n\r\n") + 4)));
    }

    TLokalerServer api;
    TSkriptLoginFenster fenster;
};

TEST_F(OAuth2AnmeldungTest, OhneTokenMeldetSichDieAnfrageImFensterAn)
{
    struct Fall {
        const char* name;
        std::function<void(TOAuthLoginViewModel&)> crew;
        bool angemeldet;
        const char* code;   // of the one token request; none when null
    };
    const Fall faelle[] = {
        {"the page title carries the code",
         [](TOAuthLoginViewModel& vm) {
             vm.TitelGeaendert(QStringLiteral("Anmeldung"));
             EXPECT_FALSE(vm.SchliessenVerlangt());
             // A title of this form hands the code over, and the view model asks for the window to
             // close.
             vm.TitelGeaendert(QStringLiteral("Success code=c7"));
             EXPECT_TRUE(vm.SchliessenVerlangt());
         },
         true, "c7"},
        {"the redirect reaches the listener, its page closes the window",
         [this](TOAuthLoginViewModel& vm) {
             // While the redirect loads, the browser shows its address as the title.
             vm.TitelGeaendert(Weiterleitung(vm, QStringLiteral("code=c8")).mid(7));
             // Showing the redirect address as the title does not close the window; the listener
             // handles this code itself.
             EXPECT_FALSE(vm.SchliessenVerlangt());
             const QByteArray seite = Hole(browser, Weiterleitung(vm, QStringLiteral("code=c8")));
             EXPECT_TRUE(seite.contains("token received"));
             // The listener's page title makes the view model ask to close.
             vm.TitelGeaendert(QStringLiteral("quarnlog"));
             EXPECT_TRUE(vm.SchliessenVerlangt());
         },
         true, "c8"},
        {"closed by the crew member", [](TOAuthLoginViewModel&) {}, false, nullptr},
        {"a redirect without code, then closed",
         [this](TOAuthLoginViewModel& vm) {
             Hole(browser, Weiterleitung(vm, QStringLiteral("test=1")));
             vm.TitelGeaendert(QStringLiteral("quarnlog"));
             EXPECT_TRUE(vm.SchliessenVerlangt());
         },
         false, nullptr},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Each case starts with no token, no token requests and no shown addresses. The old
        // verifier is saved so the case can check that a fresh one was drawn.
        auth.SetAccessToken(QString());
        token.anfragen.clear();
        fenster.adressen.clear();
        const QString alterVerifier = auth.GetCodeVerifier();
        fenster.skript = f.crew;
        QNetworkRequest r = ApiAnfrage();
        // The sign-in window is shown during this call, and the result says whether the request
        // got a bearer token.
        EXPECT_EQ(auth.AuthenticateRequest(r), f.angemeldet);
        ASSERT_EQ(fenster.adressen.size(), 1);
        const QString adresse = fenster.adressen[0];
        EXPECT_TRUE(adresse.startsWith(auth.AuthorizationEndpoint + QStringLiteral("?response_type=code&")));
        EXPECT_TRUE(adresse.endsWith(QStringLiteral("&code_challenge_method=S256")));
        // Every window signs in with a verifier of its own.
        EXPECT_NE(auth.CodeVerifier(), alterVerifier);
        EXPECT_EQ(QUrlQuery(QUrl(adresse)).queryItemValue(QStringLiteral("code_challenge")),
                  TOAuth2AuthenticatorLH::CodeChallenge(auth.CodeVerifier()));
        if (f.angemeldet) {
            EXPECT_EQ(r.rawHeader("Authorization"), QByteArray("Bearer tok1"));
            EXPECT_EQ(auth.AccessToken(), QStringLiteral("tok1"));
        } else {
            EXPECT_FALSE(r.hasRawHeader("Authorization"));
            EXPECT_TRUE(auth.AccessToken().isEmpty());
        }
        // There is exactly one token request when the case delivers a code, and none when the
        // window closed without one.
        ASSERT_EQ(token.anfragen.size(), f.code ? 1 : 0);
        if (f.code) {
            EXPECT_EQ(TokenFormular(0).queryItemValue(QStringLiteral("code")), QString::fromLatin1(f.code));
            EXPECT_EQ(TokenFormular(0).queryItemValue(QStringLiteral("code_verifier")), auth.CodeVerifier());
        }
    }
}

TEST_F(OAuth2AnmeldungTest, MitTokenOderFuerEinenFremdenHostKeinFenster)
{
    auth.SetAccessToken(QStringLiteral("tok"));
    QNetworkRequest r = ApiAnfrage();
    EXPECT_TRUE(auth.AuthenticateRequest(r));
    EXPECT_EQ(r.rawHeader("Authorization"), QByteArray("Bearer tok"));
    // A request the token would never go with asks for no sign-in either.
    auth.SetAccessToken(QString());
    QNetworkRequest fremd{QUrl(QStringLiteral("https://andere.example/v1/x"))};
    // A request for a foreign host without a token opens no window, and the status stays Erzeugt.
    EXPECT_FALSE(auth.AuthenticateRequest(fremd));
    EXPECT_TRUE(fenster.adressen.isEmpty());
    EXPECT_EQ(auth.Serverstatus(), TOAuth2AuthenticatorLH::Erzeugt);
}

TEST_F(OAuth2AnmeldungTest, ImExternenBrowserKommtDasTokenMitDerNaechstenAnfrage)
{
    // In external-browser mode the authorization address goes to BrowserOeffnen instead of the
    // window, the first request fails and the listener stays up. Once the code arrives, the next
    // request gets the token without opening the browser again.
    auth.ExternalBrowser = true;
    QStringList geoeffnet;
    auth.BrowserOeffnen = [&geoeffnet](const QUrl& url) {
        geoeffnet << url.toString(QUrl::FullyEncoded);
        return true;
    };
    QNetworkRequest r = ApiAnfrage();
    EXPECT_FALSE(auth.AuthenticateRequest(r));
    EXPECT_TRUE(fenster.adressen.isEmpty());
    ASSERT_EQ(geoeffnet.size(), 1);
    EXPECT_TRUE(geoeffnet[0].startsWith(auth.AuthorizationEndpoint + QStringLiteral("?response_type=code&")));
    EXPECT_EQ(auth.Serverstatus(), TOAuth2AuthenticatorLH::Listening);
    // The crew member signs in in the browser; the listener takes the code.
    const QString state = QUrlQuery(QUrl(geoeffnet[0])).queryItemValue(QStringLiteral("state"));
    Hole(browser, Redirect(QStringLiteral("code=c9&state=") + state));
    QNetworkRequest naechste = ApiAnfrage();
    EXPECT_TRUE(auth.AuthenticateRequest(naechste));
    EXPECT_EQ(naechste.rawHeader("Authorization"), QByteArray("Bearer tok1"));
    EXPECT_EQ(geoeffnet.size(), 1);
}

TEST_F(OAuth2AnmeldungTest, DasFensterErscheintImThreadDerFenster)
{
    fenster.skript = [](TOAuthLoginViewModel& vm) { vm.TitelGeaendert(QStringLiteral("code=c5")); };
    QNetworkRequest r = ApiAnfrage();
    bool ok = false;
    // Atomic because the worker thread writes it while the main thread polls it.
    std::atomic<bool> fertig = false;
    std::thread arbeiter([&] {
        ok = auth.AuthenticateRequest(r);
        fertig = true;
    });
    // The main thread goes on with its events, as the program's window does.
    while (!fertig)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    arbeiter.join();
    EXPECT_TRUE(ok);
    EXPECT_EQ(fenster.imHauptThread, QList<bool>{true});
    EXPECT_EQ(r.rawHeader("Authorization"), QByteArray("Bearer tok1"));
}

TEST_F(OAuth2Test, BackEndLogout)
{
    auth.LogoutEndpoint = token.Url(QStringLiteral("/dadivu/logout_backend"));
    auth.SetAccessToken(QStringLiteral("tok"));
    // Only 200 counts as a successful logout; 204 and 401 return false. Every attempt posts the
    // token, client id and secret as a form.
    for (const auto& [status, abgemeldet] : std::vector<std::pair<QByteArray, bool>>{{"200 OK", true},
                                                                                    {"204 No Content", false},
                                                                                    {"401 Unauthorized", false}}) {
        SCOPED_TRACE(status.constData());
        token.anfragen.clear();
        token.antwort = [status](const QByteArray&) { return TLokalerServer::Json("{}", status); };
        EXPECT_EQ(auth.BackEndLogout(), abgemeldet);
        ASSERT_EQ(token.anfragen.size(), 1);
        const QByteArray a = token.anfragen[0];
        EXPECT_TRUE(a.startsWith("POST /dadivu/logout_backend "));
        const QUrlQuery form(QString::fromLatin1(a.mid(a.indexOf("\r\n\r\n") + 4)));
        EXPECT_EQ(form.queryItemValue(QStringLiteral("access_token")), QStringLiteral("tok"));
        EXPECT_EQ(form.queryItemValue(QStringLiteral("client_id")), auth.ClientId);
        EXPECT_EQ(form.queryItemValue(QStringLiteral("client_secret")), auth.ClientSecret);
    }
}

} // namespace
