#include "online/OAuth2AuthenticatorLH.h"

#include "core/Einstellungen.h"
#include "core/QuarnException.h"
#include "online/OnlineWeb.h"
#include "online/TokenStore.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QUrlQuery>

namespace {

// RFC 7636 4.1 allows 43 to 128 characters; a strict server refuses fewer.
constexpr int cVerifierLaenge = 43;
constexpr int cStateLaenge = 32;
const QString cAlphabet = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
const QString cAccessName = QStringLiteral("access_token");
const QString cRefreshName = QStringLiteral("refresh_token");
const QString cSeitenkopf = QStringLiteral("<html><head><title>quarnlog</title></head><body>");
constexpr int cMaxKopf = 16 * 1024;

QString Base(const QUrl& url)
{
    return url.scheme() + QStringLiteral("://") + url.host().toLower() + QLatin1Char(':')
         + QString::number(url.port(url.scheme() == QLatin1String("https") ? 443 : 80));
}

} // namespace

TOAuth2AuthenticatorLH::TOAuth2AuthenticatorLH(ITokenStore* store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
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
    a->ClientId = Einstellungen().Hosts.ClientId;
    a->ClientSecret = Einstellungen().Hosts.ClientSecret;
    a->CallbackPort = Einstellungen().Hosts.CallbackPort;
    a->ApiBase = OnlineWeb::ApiBaseURL();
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
    auto* gen = QRandomGenerator::system();
    for (int i = 0; i < n; ++i)
        s += cAlphabet.at(static_cast<int>(gen->bounded(static_cast<quint32>(cAlphabet.size()))));
    return s;
}

QString TOAuth2AuthenticatorLH::CodeChallenge(const QString& verifier)
{
    const QByteArray hash = QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(hash.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString TOAuth2AuthenticatorLH::GetCodeVerifier()
{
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
    auto enc = [](const QString& v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); };
    return base + QStringLiteral("?response_type=") + enc(QStringLiteral("code")) + QStringLiteral("&client_id=")
         + enc(ClientId) + QStringLiteral("&scope=") + enc(Scope) + QStringLiteral("&redirect_uri=")
         + enc(RedirectionEndpoint) + QStringLiteral("&state=") + enc(m_state) + QStringLiteral("&code_challenge=")
         + enc(CodeChallenge(verifier)) + QStringLiteral("&code_challenge_method=S256");
}

void TOAuth2AuthenticatorLH::SetupServer()
{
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
    m_status.storeRelease(status);
    Q_EMIT StatusGeaendert(status);
}

void TOAuth2AuthenticatorLH::SetAccessToken(const QString& token)
{
    m_accessToken = token;
    if (!m_store)
        return;
    if (token.isEmpty())
        m_store->Loesche(cAccessName);
    else
        m_store->Schreibe(cAccessName, token);
}

void TOAuth2AuthenticatorLH::Verbindung()
{
    while (QTcpSocket* s = m_server->nextPendingConnection()) {
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QTcpSocket::readyRead, this, [this, s] {
            if (s->property("beantwortet").toBool())
                return;
            QByteArray kopf = s->property("kopf").toByteArray() + s->readAll();
            if (kopf.size() > cMaxKopf) {
                s->setProperty("beantwortet", true);
                Antworte(s, "431 Request Header Fields Too Large", QString());
                return;
            }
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
    socket->write("HTTP/1.1 " + status + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
                  + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    socket->disconnectFromHost();
}

void TOAuth2AuthenticatorLH::Anfrage(QTcpSocket* socket, const QByteArray& kopf)
{
    const QList<QByteArray> zeilen = kopf.left(kopf.indexOf("\r\n\r\n")).split('\n');
    const QList<QByteArray> erste = zeilen.value(0).trimmed().split(' ');
    const QByteArray methode = erste.value(0);
    const QUrl ziel(QString::fromLatin1(erste.value(1)));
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
    add(QStringLiteral("code_verifier"), m_codeVerifier);
    QNetworkReply* reply = m_netz.post(request, form.toString(QUrl::FullyEncoded).toLatin1());
    connect(reply, &QNetworkReply::finished, this, [this, reply, fertig = std::move(fertig)] {
        reply->deleteLater();
        if (reply->error() == QNetworkReply::NoError)
            TokenAntwortAuswerten(reply->readAll());
        if (fertig)
            fertig();
    });
}

void TOAuth2AuthenticatorLH::TokenAntwortAuswerten(const QByteArray& json)
{
    const QJsonObject o = QJsonDocument::fromJson(json).object();
    if (o.contains(QStringLiteral("refresh_token"))) {
        m_refreshToken = o.value(QStringLiteral("refresh_token")).toString();
        if (m_store && !m_refreshToken.isEmpty())
            m_store->Schreibe(cRefreshName, m_refreshToken);
    }
    if (o.contains(QStringLiteral("expires_in"))) {
        const QJsonValue v = o.value(QStringLiteral("expires_in"));
        bool ok = v.isDouble();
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
    if (!m_accessToken.isEmpty())
        m_authCode.clear();
}

bool TOAuth2AuthenticatorLH::AuthenticateRequest(QNetworkRequest& request) const
{
    if (m_accessToken.isEmpty() || ApiBase.isEmpty())
        return false;
    const QUrl api(ApiBase);
    if (request.url().scheme() != api.scheme() || Base(request.url()) != Base(api))
        return false;
    request.setRawHeader("Authorization", "Bearer " + m_accessToken.toUtf8());
    return true;
}
