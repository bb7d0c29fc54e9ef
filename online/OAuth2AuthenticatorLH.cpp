/*
 * Carries out an OAuth2 authorization-code sign-in with a PKCE proof key, using a loopback
 * listener, and attaches the resulting bearer token to API requests. GetAuthCodeLH makes a fresh
 * verifier and state, opens the listener, and shows the authorization address in a modal window or
 * the system browser. The redirect reaches Verbindung and Anfrage, which check the state and start
 * the token exchange; window page titles can also deliver the code through BrowserTitleChanged.
 * Token answers pass through TokenAntwortAuswerten into the members and the optional token store.
 * AuthenticateRequest drives this whole path on the window thread when a request to the API host
 * has no token.
 */
#include "online/OAuth2AuthenticatorLH.h"

#include "core/Einstellungen.h"
#include "core/QuarnException.h"
#include "core/ViewFactory.h"
#include "online/OAuthLoginViewModel.h"
#include "online/OnlineWeb.h"
#include "online/TokenStore.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QThread>
#include <QUrlQuery>

#include <exception>

namespace {

// RFC 7636 4.1 allows 43 to 128 characters; a strict server refuses fewer.
constexpr int cVerifierLaenge = 43;
constexpr int cStateLaenge = 32;
// 62 characters, so bounded(62) gives each one an equal chance; none of them needs
// percent-encoding, so verifier and state appear unchanged in the address.
const QString cAlphabet = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
const QString cAccessName = QStringLiteral("access_token");
const QString cRefreshName = QStringLiteral("refresh_token");
const QString cSeitenkopf = QStringLiteral("<html><head><title>quarnlog</title></head><body>");
// A connection that sends a request head larger than 16 KiB before its blank line gets 431 and
// nothing more.
constexpr int cMaxKopf = 16 * 1024;

QString Base(const QUrl& url)
{
    return url.scheme() + QStringLiteral("://") + url.host().toLower() + QLatin1Char(':')
         + QString::number(url.port(url.scheme() == QLatin1String("https") ? 443 : 80));
}

// Runs `arbeit` on the thread that owns the windows, the calling thread
// waiting; an error reaches the caller.
void ImFensterThread(const std::function<void()>& arbeit)
{
    // Without an application object, or when already on its thread, the work runs directly,
    // because a blocking queued call to the calling thread itself would never return.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        arbeit();
        return;
    }
    // Capturing by reference holds because BlockingQueuedConnection keeps this frame waiting until
    // the work has finished on the other thread.
    std::exception_ptr fehler;
    QMetaObject::invokeMethod(
        app,
        [&] {
            try {
                arbeit();
            } catch (...) {
                fehler = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (fehler)
        std::rethrow_exception(fehler);
}

// Each value is percent-encoded before it is added, and the whole form is then emitted fully
// encoded as a request body; keys are taken as given.
QByteArray Formular(const QList<QPair<QString, QString>>& felder)
{
    QUrlQuery form;
    for (const auto& [k, v] : felder)
        form.addQueryItem(k, QString::fromLatin1(QUrl::toPercentEncoding(v)));
    return form.toString(QUrl::FullyEncoded).toLatin1();
}

} // namespace

TOAuth2AuthenticatorLH::TOAuth2AuthenticatorLH(ITokenStore* store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
    // Uses CallbackPort's value at construction; setting CallbackPort afterwards leaves this
    // address as it is, and AusEinstellungen replaces it outright.
    RedirectionEndpoint = QStringLiteral("http://127.0.0.1:%1").arg(CallbackPort);
}

TOAuth2AuthenticatorLH::~TOAuth2AuthenticatorLH() = default;

std::unique_ptr<TOAuth2AuthenticatorLH> TOAuth2AuthenticatorLH::AusEinstellungen(bool neu, ITokenStore* store)
{
    auto a = std::make_unique<TOAuth2AuthenticatorLH>(store);
    a->AuthorizationEndpoint = OnlineWeb::OAuthAuthorizeURL(neu);
    a->TokenEndpoint = OnlineWeb::OAuthTokenURL(neu);
    a->RedirectionEndpoint = OnlineWeb::OAuthRedirectURL();
    a->Scope = OnlineWeb::OAuthScope();
    a->LogoutEndpoint = OnlineWeb::OAuthLogoutBackendURL();
    a->ClientId = Einstellungen().Hosts.ClientId;
    a->ClientSecret = Einstellungen().Hosts.ClientSecret;
    a->CallbackPort = Einstellungen().Hosts.CallbackPort;
    a->ApiBase = OnlineWeb::ApiBaseURL();
    // The stored refresh token arrives through the store's callback. The QPointer drops it if the
    // authenticator is gone by the time the callback runs, and a refresh token already taken from
    // a token answer is not overwritten.
    if (store) {
        auto* roh = a.get();
        QPointer<TOAuth2AuthenticatorLH> wache(roh);
        store->Lies(cRefreshName, [wache](const QString& t) {
            if (wache && wache->m_refreshToken.isEmpty())
                wache->m_refreshToken = t;
        });
    }
    return a;
}

QString TOAuth2AuthenticatorLH::RandomCodeString(int n)
{
    QString s;
    s.reserve(n);
    // The system generator draws from the operating system's secure source, as verifier and state
    // must not be guessable.
    auto* gen = QRandomGenerator::system();
    for (int i = 0; i < n; ++i)
        s += cAlphabet.at(static_cast<int>(gen->bounded(static_cast<quint32>(cAlphabet.size()))));
    return s;
}

QString TOAuth2AuthenticatorLH::CodeChallenge(const QString& verifier)
{
    // S256 from RFC 7636: SHA-256 of the verifier, base64url-encoded. The 32-byte digest gives 44
    // base64 characters ending in one "=", so 43 remain once it is dropped.
    const QByteArray hash = QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(hash.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString TOAuth2AuthenticatorLH::GetCodeVerifier()
{
    // Verifier and state are made together and kept until NeuerVerifier, so repeated calls return
    // the same verifier that the token request later sends.
    if (m_codeVerifier.isEmpty()) {
        m_codeVerifier = RandomCodeString(cVerifierLaenge);
        m_state = RandomCodeString(cStateLaenge);
    }
    return m_codeVerifier;
}

void TOAuth2AuthenticatorLH::NeuerVerifier()
{
    m_codeVerifier.clear();
    m_state.clear();
}

QString TOAuth2AuthenticatorLH::BuildUniversalAuthURI(const QString& base)
{
    const QString verifier = GetCodeVerifier();
    // A state is good for one code: after a code came, the next address
    // (the job's next sign-in with the same verifier) gets a new one.
    if (m_state.isEmpty())
        m_state = RandomCodeString(cStateLaenge);
    // Every value is percent-encoded, so a scope such as "openid profile" goes out as
    // "openid%20profile".
    auto enc = [](const QString& v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); };
    return base + QStringLiteral("?response_type=") + enc(QStringLiteral("code")) + QStringLiteral("&client_id=")
         + enc(ClientId) + QStringLiteral("&scope=") + enc(Scope) + QStringLiteral("&redirect_uri=")
         + enc(RedirectionEndpoint) + QStringLiteral("&state=") + enc(m_state) + QStringLiteral("&code_challenge=")
         + enc(CodeChallenge(verifier)) + QStringLiteral("&code_challenge_method=S256");
}

void TOAuth2AuthenticatorLH::SetupServer()
{
    // The server is made once and reused; closing it before listen lets a repeated sign-in rebind
    // the port. It listens only on the loopback address.
    if (!m_server) {
        m_server = new QTcpServer(this);
        connect(m_server, &QTcpServer::newConnection, this, &TOAuth2AuthenticatorLH::Verbindung);
    }
    m_server->close();
    if (!m_server->listen(QHostAddress::LocalHost, static_cast<quint16>(CallbackPort)))
        throw EQuarnException(QStringLiteral("Der Anmeldeempfänger auf Port %1 kann nicht geöffnet werden: %2")
                                  .arg(CallbackPort)
                                  .arg(m_server->errorString()));
    SetzeStatus(Listening);
}

quint16 TOAuth2AuthenticatorLH::ServerPort() const { return m_server ? m_server->serverPort() : 0; }

void TOAuth2AuthenticatorLH::ServerSchliessen()
{
    if (m_server)
        m_server->close();
}

void TOAuth2AuthenticatorLH::SetzeStatus(int status)
{
    // Release order pairs with the acquire in Serverstatus, which another thread may read.
    m_status.storeRelease(status);
    Q_EMIT StatusGeaendert(status);
}

void TOAuth2AuthenticatorLH::SetAccessToken(const QString& token)
{
    m_accessToken = token;
    if (!m_store)
        return;
    // An empty token removes the stored one instead of storing an empty value.
    if (token.isEmpty())
        m_store->Loesche(cAccessName);
    else
        m_store->Schreibe(cAccessName, token);
}

void TOAuth2AuthenticatorLH::Verbindung()
{
    // Takes every pending connection; each socket deletes itself once it has disconnected.
    while (QTcpSocket* s = m_server->nextPendingConnection()) {
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QTcpSocket::readyRead, this, [this, s] {
            // Dynamic properties keep per-socket state: "kopf" collects the bytes read so far
            // across readyRead signals, and "beantwortet" makes each socket get one answer, with
            // anything sent afterwards ignored.
            if (s->property("beantwortet").toBool())
                return;
            QByteArray kopf = s->property("kopf").toByteArray() + s->readAll();
            if (kopf.size() > cMaxKopf) {
                s->setProperty("beantwortet", true);
                Antworte(s, "431 Request Header Fields Too Large", QString());
                return;
            }
            // The head is complete at the blank line; until then the bytes are kept and the next
            // readyRead appends to them.
            if (!kopf.contains("\r\n\r\n")) {
                s->setProperty("kopf", kopf);
                return;
            }
            s->setProperty("beantwortet", true);
            Anfrage(s, kopf);
        });
    }
}

void TOAuth2AuthenticatorLH::Antworte(QTcpSocket* socket, const QByteArray& status, const QString& html)
{
    const QByteArray body = html.toUtf8();
    // "Connection: close" and disconnectFromHost end the exchange after one answer; Content-Length
    // counts UTF-8 bytes, not characters.
    socket->write("HTTP/1.1 " + status + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
                  + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    socket->disconnectFromHost();
}

void TOAuth2AuthenticatorLH::Anfrage(QTcpSocket* socket, const QByteArray& kopf)
{
    // Only the head up to the blank line is parsed; splitting on "\n" and trimming also drops each
    // "\r". For "GET /?code=abc&state=XYZ HTTP/1.1" the method is "GET" and the target
    // "/?code=abc&state=XYZ".
    const QList<QByteArray> zeilen = kopf.left(kopf.indexOf("\r\n\r\n")).split('\n');
    const QList<QByteArray> erste = zeilen.value(0).trimmed().split(' ');
    const QByteArray methode = erste.value(0);
    const QUrl ziel(QString::fromLatin1(erste.value(1)));
    // Finds a header by case-insensitive name, skipping the request line; a missing header gives
    // an empty string.
    auto feld = [&zeilen](const QByteArray& name) {
        for (int i = 1; i < zeilen.size(); ++i) {
            const QByteArray z = zeilen[i].trimmed();
            const int p = z.indexOf(':');
            if (p > 0 && z.left(p).trimmed().compare(name, Qt::CaseInsensitive) == 0)
                return QString::fromLatin1(z.mid(p + 1).trimmed());
        }
        return QString();
    };
    const QUrlQuery query(ziel);
    // Only the redirect itself is served: GET on "/" carrying our state. A
    // page of another site that sends the browser here gets nothing.
    if (methode != "GET" || (ziel.path() != QLatin1String("/") && !ziel.path().isEmpty())) {
        Antworte(socket, "404 Not Found", QString());
        return;
    }
    // An empty state refuses every redirect, as happens before any address was built or after a
    // code was already taken.
    if (m_state.isEmpty() || query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) != m_state) {
        Antworte(socket, "403 Forbidden", cSeitenkopf + QStringLiteral("falsche Anfrage</body></html>"));
        return;
    }
    const QString code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    m_authCode = code;
    // The state has done its work once a code came: the same redirect again
    // (a reload, or an address seen by someone else) finds no sign-in to end.
    if (!code.isEmpty())
        m_state.clear();
    // A redirect with the right state but no code clears the access token, echoes what arrived
    // (escaped) and sets status 1.
    if (code.isEmpty()) {
        auto esc = [](const QString& s) { return s.toHtmlEscaped(); };
        const QString seite = cSeitenkopf + QStringLiteral("Command: ") + esc(QString::fromLatin1(methode))
                            + QStringLiteral("<br/>Host: ") + esc(feld("Host")) + QStringLiteral("<br/>URI: ")
                            + esc(ziel.path()) + QStringLiteral("<br/>Params: ") + esc(query.toString(QUrl::FullyDecoded))
                            + QStringLiteral("<br/>UserAgent: ") + esc(feld("User-Agent")) + QStringLiteral("<br/>Param: ")
                            + QStringLiteral("<br/>Test: ")
                            + esc(query.queryItemValue(QStringLiteral("test"), QUrl::FullyDecoded))
                            + QStringLiteral("</body></html>");
        SetAccessToken(QString());
        Antworte(socket, "200 OK", seite);
        SetzeStatus(OhneCode);
        return;
    }
    // The answer page waits for the token request, which may outlast the connection; the QPointer
    // skips the answer when the socket has been deleted meanwhile. Status 2 is set whether or not
    // a token came.
    QPointer<QTcpSocket> wache(socket);
    GetAccesTokenfromAuthCode([this, wache] {
        QString seite = cSeitenkopf + QStringLiteral("<br/>access code received");
        if (!m_accessToken.isEmpty())
            seite += QStringLiteral("<br/>token received<br/>processing...");
        seite += QStringLiteral("</body></html>");
        if (wache)
            Antworte(wache, "200 OK", seite);
        SetzeStatus(CodeErhalten);
    });
}

void TOAuth2AuthenticatorLH::GetAccesTokenfromAuthCode(std::function<void()> fertig)
{
    if (m_authCode.isEmpty())
        throw EQuarnException(QStringLiteral("Für die Anmeldung fehlt der Autorisierungscode."));
    QNetworkRequest request{QUrl(TokenEndpoint)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    // The token request gives up after 60 seconds without data; finished still fires then, so the
    // callback runs.
    request.setTransferTimeout(60000);
    // The secret goes in one place only: a server may refuse a request that
    // authenticates the client twice (RFC 6749 2.3).
    if (BasicAuth)
        request.setRawHeader("Authorization", "Basic " + (ClientId + QLatin1Char(':') + ClientSecret).toUtf8().toBase64());
    QUrlQuery form;
    auto add = [&form](const QString& k, const QString& v) {
        form.addQueryItem(k, QString::fromLatin1(QUrl::toPercentEncoding(v)));
    };
    add(QStringLiteral("code"), m_authCode);
    add(QStringLiteral("client_id"), ClientId);
    if (!BasicAuth)
        add(QStringLiteral("client_secret"), ClientSecret);
    add(QStringLiteral("redirect_uri"), RedirectionEndpoint);
    add(QStringLiteral("grant_type"), QStringLiteral("authorization_code"));
    // This must be the verifier whose challenge went out in the address that produced the code.
    add(QStringLiteral("code_verifier"), m_codeVerifier);
    QNetworkReply* reply = m_netz.post(request, form.toString(QUrl::FullyEncoded).toLatin1());
    // The flag is set once the request is posted, so WarteAufToken sees it running until the
    // finished handler clears it.
    m_tokenAnfrageLaeuft = true;
    connect(reply, &QNetworkReply::finished, this, [this, reply, fertig = std::move(fertig)] {
        // An error reply is not parsed, but fertig and the signal still run, so a caller waiting
        // in WarteAufToken is released on failure too.
        reply->deleteLater();
        if (reply->error() == QNetworkReply::NoError)
            TokenAntwortAuswerten(reply->readAll());
        if (fertig)
            fertig();
        // The flag is cleared before the signal, so code woken by it sees no request running.
        m_tokenAnfrageLaeuft = false;
        Q_EMIT TokenAnfrageFertig();
    });
}

void TOAuth2AuthenticatorLH::TokenAntwortAuswerten(const QByteArray& json)
{
    // An answer that is not a JSON object yields an empty object, and nothing below changes.
    const QJsonObject o = QJsonDocument::fromJson(json).object();
    if (o.contains(QStringLiteral("refresh_token"))) {
        m_refreshToken = o.value(QStringLiteral("refresh_token")).toString();
        if (m_store && !m_refreshToken.isEmpty())
            m_store->Schreibe(cRefreshName, m_refreshToken);
    }
    if (o.contains(QStringLiteral("expires_in"))) {
        const QJsonValue v = o.value(QStringLiteral("expires_in"));
        bool ok = v.isDouble();
        // A number or a numeric string is read; 3600 becomes NowUTC plus 3600/86400, about 0.0417
        // days.
        int sekunden = ok ? v.toInt(-1) : -1;
        if (v.isString()) {
            sekunden = v.toString().trimmed().toInt(&ok);
            if (!ok)
                sekunden = -1;
        }
        m_expiry = sekunden < 0 ? 0 : Clock::NowUTC() + sekunden / 86400.0;
    }
    if (o.contains(QStringLiteral("access_token")))
        SetAccessToken(o.value(QStringLiteral("access_token")).toString());
    // The code is cleared only once a token exists, so after a failed exchange AuthenticateRequest
    // can try the same code again.
    if (!m_accessToken.isEmpty())
        m_authCode.clear();
}

void TOAuth2AuthenticatorLH::WarteAufToken()
{
    // Returns at once when no token request is running; otherwise a local event loop runs until
    // TokenAnfrageFertig, keeping the listener and the network served meanwhile.
    if (!m_tokenAnfrageLaeuft)
        return;
    QEventLoop loop;
    connect(this, &TOAuth2AuthenticatorLH::TokenAnfrageFertig, &loop, &QEventLoop::quit);
    loop.exec();
}

bool TOAuth2AuthenticatorLH::IstEmpfaengerAdresse(const QString& titel) const
{
    QStringList adressen;
    if (const quint16 port = ServerPort())
        adressen << QStringLiteral("127.0.0.1:%1").arg(port) << QStringLiteral("localhost:%1").arg(port);
    const QUrl redirect(RedirectionEndpoint);
    if (!redirect.host().isEmpty() && redirect.port() > 0)
        adressen << redirect.host() + QLatin1Char(':') + QString::number(redirect.port());
    for (const QString& a : std::as_const(adressen))
        if (titel.contains(a, Qt::CaseInsensitive))
            return true;
    return false;
}

bool TOAuth2AuthenticatorLH::BrowserTitleChanged(const QString& titel)
{
    // The listener's answer page: it has taken the code and asked for the token.
    if (titel.trimmed() == QLatin1String("quarnlog"))
        return true;
    const int p = titel.indexOf(QLatin1String("code="));
    // While the redirect to the listener loads, the browser shows its address
    // as the title: that code is the listener's, which checks its state.
    if (p < 0 || IstEmpfaengerAdresse(titel))
        return false;
    // The code runs from just after "code=" up to the next "&": "Success code=4711&x=1" gives
    // "4711".
    const QString code = titel.mid(p + 5).section(QLatin1Char('&'), 0, 0).trimmed();
    if (code.isEmpty())
        return false;
    m_authCode = code;
    return true;
}

bool TOAuth2AuthenticatorLH::GetAuthCodeLH()
{
    bool code = false;
    ImFensterThread([this, &code] {
        // Each sign-in gets a fresh verifier and state, and the old code is cleared so that the
        // result below reflects only this sign-in.
        NeuerVerifier();
        m_authCode.clear();
        SetupServer();
        const QString adresse = BuildAuthURI();
        // With the external browser nothing is awaited here: the result is false, and the
        // still-open listener takes the redirect later.
        if (ExternalBrowser) {
            if (BrowserOeffnen)
                BrowserOeffnen(QUrl(adresse));
            return;
        }
        auto* vm = new TOAuthLoginViewModel;
        vm->SetUrl(adresse);
        QPointer<TOAuth2AuthenticatorLH> wache(this);
        // The title callback answers false once the authenticator is gone.
        vm->OnTitel = [wache](const QString& titel) { return wache && wache->BrowserTitleChanged(titel); };
        auto fenster = CreateView<TOAuthLoginViewModel>(QString::fromLatin1(TOAuthLoginViewModel::cViewName), nullptr, vm, true);
        fenster->ExecuteModal();
        // The code is set by a title or by the listener, whose redirect is served in this thread's
        // event loop while the modal window runs. It is empty again if the listener's token answer
        // has already arrived, which is why AuthenticateRequest checks the token rather than this
        // result.
        code = !m_authCode.isEmpty();
    });
    return code;
}

bool TOAuth2AuthenticatorLH::ZumApiHost(const QUrl& url) const
{
    if (ApiBase.isEmpty())
        return false;
    const QUrl api(ApiBase);
    // The token goes only to the same scheme, host and effective port as ApiBase; an empty ApiBase
    // gives it to no host.
    return url.scheme() == api.scheme() && Base(url) == Base(api);
}

bool TOAuth2AuthenticatorLH::AuthenticateRequest(QNetworkRequest& request)
{
    if (!ZumApiHost(request.url()))
        return false;
    if (m_accessToken.isEmpty() && AnmeldungBeiBedarf) {
        // Runs on the window thread, so the ImFensterThread call inside GetAuthCodeLH then runs
        // directly.
        ImFensterThread([this] {
            const bool code = GetAuthCodeLH();
            // A token request of the listener still on its way ends first.
            WarteAufToken();
            // The exchange runs here only when a code came but no token, as with a code taken from
            // a title or a failed listener exchange.
            if (code && m_accessToken.isEmpty() && !m_authCode.isEmpty()) {
                GetAccesTokenfromAuthCode();
                WarteAufToken();
            }
        });
    }
    if (m_accessToken.isEmpty())
        return false;
    request.setRawHeader("Authorization", "Bearer " + m_accessToken.toUtf8());
    return true;
}

bool TOAuth2AuthenticatorLH::BackEndLogout()
{
    if (LogoutEndpoint.isEmpty())
        return false;
    // Stays 0 when no HTTP status arrived, for example on a network error, which gives false like
    // any answer other than 200.
    int status = 0;
    ImFensterThread([this, &status] {
        QNetworkRequest request{QUrl(LogoutEndpoint)};
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
        request.setTransferTimeout(60000);
        QNetworkReply* reply = m_netz.post(request, Formular({{QStringLiteral("access_token"), m_accessToken},
                                                              {QStringLiteral("client_id"), ClientId},
                                                              {QStringLiteral("client_secret"), ClientSecret}}));
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Checking isFinished first avoids waiting for a finished signal that has already been
        // emitted.
        if (!reply->isFinished())
            loop.exec();
        status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
    });
    return status == 200;
}
